// The main window: start-up to the shown window with an empty new document
// (load, first activation with the data files and the new document), and
// opening the 1,000-room document through the file command (unpacking,
// building the model, showing its page). The resident memory with that
// document open is reported as a counter (MB).
//
// Everything runs on a private home folder, registry file and temporary
// folder; the data files come from the program folder (this program's
// folder).

#include "BenchDocuments.h"
#include "app/clsFileOperation.h"
#include "app/frmMain.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsFileAccess.h"
#include "data/clsRegistry.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"
#include "platform/MessageBoxService.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

constexpr int kRooms = BenchDocuments::ThousandRooms;

[[maybe_unused]] const bool application = BenchDocuments::MakeGuiApplication();

// A private environment for the main window; the program's data files are
// taken from the program folder of the benchmark.
struct Environment
{
    QTemporaryDir dir;
    Environment()
    {
        BenchDocuments::UsePrivateEnvironment(dir.path());
    }
};

Environment& environment()
{
    static Environment e;
    return e;
}

// The 1,000-room benchmark document, packed once per run.
QString largeDocument()
{
    static QString packed;
    if (!packed.isEmpty())
        return packed;
    Environment& env = environment();
    const QString database = env.dir.filePath(QStringLiteral("large.db"));
    const QString target = env.dir.filePath(QStringLiteral("large.qvkel"));
    qint64 rows = 0;
    if (!BenchDocuments::WriteThousandRoomDatabase(BenchDocuments::ProgramFolder(), database, rows))
        return QString();
    if (!clsFileAccess().DatabaseToFile(database, target, nullptr))
        return QString();
    packed = target;
    return packed;
}

void BM_StartupToShownWindowWithNewDocument(benchmark::State& state)
{
    environment();
    if (!BenchDocuments::DataFilesPresent()) {
        state.SkipWithError("the data files are not in the program folder");
        return;
    }
    for (auto _ : state) {
        auto window = std::make_unique<frmMain>(clsRegistry::Program());
        window->show();
        const bool started = window->Activate();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!started || !clsDataDocument::Current()) {
            state.SkipWithError("start-up failed");
            break;
        }
        window->close();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToShownWindowWithNewDocument)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenThousandRoomDocument(benchmark::State& state)
{
    environment();
    if (!BenchDocuments::DataFilesPresent()) {
        state.SkipWithError("the data files are not in the program folder");
        return;
    }
    const QString file = largeDocument();
    if (file.isEmpty()) {
        state.SkipWithError("the 1,000-room document could not be built");
        return;
    }
    auto window = std::make_unique<frmMain>(clsRegistry::Program());
    window->show();
    window->Activate();
    double resident = 0;
    for (auto _ : state) {
        window->FileOperation()->FileOpen(file);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!clsDataDocument::Current() || clsDataDocument::Current()->DataAccess().FileName() != file) {
            state.SkipWithError("the document did not open");
            break;
        }
        resident = BenchDocuments::ResidentMemoryMB();
        window->mnuFileNew_Click();
        state.ResumeTiming();
    }
    state.counters["resident_MB"] = resident;
    window->close();
}
BENCHMARK(BM_OpenThousandRoomDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
