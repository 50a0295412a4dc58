// The benchmark program's entry: runs the selected benchmarks, then
// releases what the benchmarks kept for the whole run (windows, open
// documents) while the application still exists, so every selection of
// benchmarks ends with exit code 0.

#include "BenchDocuments.h"
#include "platform/AllocatorPolicy.h"

#include <benchmark/benchmark.h>

#include <clocale>

int main(int argc, char** argv)
{
    AllocatorPolicy::UseProgramDefaults();
    // The benchmark library reads its own flags (--benchmark_min_time=0.01)
    // with the C library's number conversion, which follows the number
    // locale: under a decimal-comma locale it would refuse "0.01". The
    // program's own code does not use the C library's number locale.
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchDocuments::ReleaseAll();
    return 0;
}
