// The benchmark program's entry: runs the selected benchmarks, then
// releases what the benchmarks kept for the whole run (windows, open
// documents) while the application still exists, so every selection of
// benchmarks ends with exit code 0.

#include "BenchDocuments.h"
#include "platform/AllocatorPolicy.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    AllocatorPolicy::UseProgramDefaults();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchDocuments::ReleaseAll();
    return 0;
}
