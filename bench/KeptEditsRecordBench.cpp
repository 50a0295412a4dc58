// The record of kept edits in the settings, read and changed at 100 and
// 1,000 entries: a read of the whole record (as every start makes), and one
// change of it that moves every entry (the first removed, which moves each
// other up one value, and put back at the end). Each reads the settings
// file once and a change writes it once, so their time grows with the
// record's length, not with its square; the settings writes of a change
// are reported as a counter.
//
// The settings are a private file in a temporary folder.

#include "app/modKeptEdits.h"
#include "data/clsRegistry.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

using modKeptEdits::Kind;
using modKeptEdits::Record;
using modKeptEdits::State;

// A private settings file holding a record of Entries kept master files.
class RecordSettings
{
public:
    explicit RecordSettings(int Entries)
    {
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, m_dir.filePath(QStringLiteral("registry.ini")));
        modKeptEdits::ChangeRecords(clsRegistry::Program(), [Entries](QList<Record>& all) {
            for (int i = 0; i < Entries; ++i)
                all << Record{Kind::MasterData, State::Kept,
                              QStringLiteral("/home/user/.local/share/Kel/KelMaster.unsaved-20261201-%1.qvdat").arg(i),
                              QStringLiteral("/home/user/.local/share/Kel/KelMaster.qvdat")};
        });
    }
    ~RecordSettings() { clsRegistry::SetStorageFile(HKEY_CURRENT_USER, QString()); }
    RecordSettings(const RecordSettings&) = delete;
    RecordSettings& operator=(const RecordSettings&) = delete;

private:
    QTemporaryDir m_dir;
};

void BM_ReadKeptEditsRecord(benchmark::State& state)
{
    const RecordSettings settings(int(state.range(0)));
    for (auto _ : state) {
        const QList<Record> all = modKeptEdits::Records(clsRegistry::Program());
        if (all.size() != state.range(0)) {
            state.SkipWithError("the record does not hold its entries");
            return;
        }
        benchmark::DoNotOptimize(all);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadKeptEditsRecord)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ChangeKeptEditsRecord(benchmark::State& state)
{
    const RecordSettings settings(int(state.range(0)));
    const quint64 writes = clsRegistry::StoreWrites();
    for (auto _ : state) {
        modKeptEdits::ChangeRecords(clsRegistry::Program(), [](QList<Record>& all) {
            if (!all.isEmpty())
                all << all.takeFirst();
        });
    }
    state.counters["writes"] =
        benchmark::Counter(double(clsRegistry::StoreWrites() - writes), benchmark::Counter::kAvgIterations);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ChangeKeptEditsRecord)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
