// Opening and saving a large project document through the document's own
// handle (clsDataAccess), as the program does: the open checks the file's
// header, unpacks the file into a working copy and opens it; the save looks
// at the file (whether another program wrote it meanwhile), packs the
// working copy and replaces the file. The document is rows of rooms (the
// benchmark document's rooms, 9,800 of them: about 70 MB packed), made once
// before the timed runs.

#include "BenchDocuments.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsFileAccess.h"
#include "platform/DaoWorkspace.h"
#include "platform/ScriptedMessageBox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRooms = 9800;

struct LargeDocumentFile
{
    QTemporaryDir dir;
    QString file;
    qint64 rows = 0;
    qint64 bytes = 0;

    LargeDocumentFile()
    {
        QDir().mkpath(dir.filePath(QStringLiteral("tmp")));
        const QString database = dir.filePath(QStringLiteral("rooms.db"));
        if (!BenchDocuments::WriteThousandRoomDatabase(BenchDocuments::ProgramFolder(), database, rows, kRooms))
            return;
        file = dir.filePath(QStringLiteral("rooms.qvkel"));
        if (!clsFileAccess().DatabaseToFile(database, file, nullptr))
            return;
        QFile::remove(database);
        bytes = QFile(file).size();
    }
};

LargeDocumentFile& largeDocument()
{
    static LargeDocumentFile doc;
    return doc;
}

// A handle of the project document, as the program sets it up.
void initialise(clsDataAccess& handle, DaoWorkspace& workspace, const LargeDocumentFile& doc)
{
    handle.InitClass(&workspace, doc.dir.filePath(QStringLiteral("tmp")), QStringLiteral("PrD"),
                     BenchDocuments::ProgramFolder() + QStringLiteral("/KelDocument.qvdat"),
                     QLatin1String(clsDataDocument::DocumentAppName), false, QString());
}

// The open alone (range 0) or the open and then the save onto the same file
// (range 1). The counters give the open's and the save's times apart [s].
void BM_OpenAndSaveLargeDocument(benchmark::State& state)
{
    LargeDocumentFile& doc = largeDocument();
    if (doc.bytes == 0) {
        state.SkipWithError("the benchmark document could not be made");
        return;
    }
    const bool save = state.range(0) != 0;
    DaoWorkspace workspace;
    ScriptedMessageBox box;
    double openSeconds = 0;
    double saveSeconds = 0;
    for (auto _ : state) {
        auto handle = std::make_unique<clsDataAccess>();
        initialise(*handle, workspace, doc);
        QElapsedTimer timer;
        timer.start();
        if (!handle->FileOpen(doc.file, false, false)) {
            state.SkipWithError("the document did not open");
            return;
        }
        openSeconds += timer.nsecsElapsed() / 1e9;
        if (save) {
            timer.restart();
            bool written = false;
            if (!handle->FileSaveAs(doc.file, written, false, false) || !written) {
                state.SkipWithError("the document was not saved");
                return;
            }
            saveSeconds += timer.nsecsElapsed() / 1e9;
        }
        // Closing the handle (its working copy deleted) is not measured.
        state.PauseTiming();
        handle.reset();
        state.ResumeTiming();
    }
    if (!box.Messages().isEmpty())
        state.SkipWithError(qPrintable(box.Messages().front().prompt));
    state.counters["bytes"] = double(doc.bytes);
    state.counters["rows"] = double(doc.rows);
    state.counters["open_s"] = benchmark::Counter(openSeconds, benchmark::Counter::kAvgIterations);
    if (save)
        state.counters["save_s"] = benchmark::Counter(saveSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenAndSaveLargeDocument)->ArgName("save")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
