// The fixture building (tests/support/FixtureBuilding.h, a three-storey office
// of 40 rooms): opening its document with the model, and the room-load and
// system-load runs over every room. The data files come from the program
// folder (the folder of this program).

#include "support/FixtureBuilding.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

QString programFolder()
{
    return QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}

// The building's document, made once.
struct SavedOffice
{
    QTemporaryDir dir;
    QString file;
    QString error;

    SavedOffice()
    {
        FixtureBuilding building(programFolder());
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
    FixtureBuilding building(programFolder());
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
    FixtureBuilding building(programFolder());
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
