// The fixture building (tests/support/FixtureBuilding.h, a three-storey office
// of 40 rooms): opening its document with the model, and the room-load and
// system-load runs over every room. The data files come from the program
// folder (the folder of this program).

#include "BenchDocuments.h"
#include "support/FixtureBuilding.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The building's document, made once.
struct SavedOffice
{
    QTemporaryDir dir;
    QString file;
    QString error;

    SavedOffice()
    {
        FixtureBuilding building(BenchDocuments::ProgramFolder());
        const QString path = dir.filePath(QStringLiteral("office.qvkel"));
        if (building.Build() && building.Save(path))
            file = path;
        else
            error = building.Error();
    }
};

SavedOffice& saved()
{
    static SavedOffice office;
    return office;
}

void BM_OpenOfficeDocument(benchmark::State& state)
{
    if (saved().file.isEmpty()) {
        state.SkipWithError(qPrintable(saved().error));
        return;
    }
    FixtureBuilding building(BenchDocuments::ProgramFolder());
    for (auto _ : state) {
        if (!building.Open(saved().file)) {
            state.SkipWithError(qPrintable(building.Error()));
            return;
        }
    }
    state.counters["rooms"] = FixtureBuilding::RoomCount;
}
BENCHMARK(BM_OpenOfficeDocument)->Unit(benchmark::kMillisecond);

void BM_RecalculateOffice(benchmark::State& state)
{
    if (saved().file.isEmpty()) {
        state.SkipWithError(qPrintable(saved().error));
        return;
    }
    FixtureBuilding building(BenchDocuments::ProgramFolder());
    if (!building.Open(saved().file)) {
        state.SkipWithError(qPrintable(building.Error()));
        return;
    }
    for (auto _ : state) {
        if (!building.Recalculate()) {
            state.SkipWithError(qPrintable(building.Error()));
            return;
        }
    }
    state.counters["rooms/s"] =
        benchmark::Counter(FixtureBuilding::RoomCount, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RecalculateOffice)->Unit(benchmark::kMillisecond);

} // namespace
