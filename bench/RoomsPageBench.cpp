// The rooms page on the 1,000-room benchmark document, opened by the main
// window: making and showing the page in its page view (list of 1,000 rooms, the first
// room's walls, conditions and heat storage), and one step of the
// next-room / previous-room navigation in the page view, which shows the
// next room's walls and conditions.
//
// Everything runs on a private home folder, registry file and temporary
// folder; the data files come from the program folder.

#include "BenchDocuments.h"
#include "app/clsFileOperation.h"
#include "app/frmMain.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsFileAccess.h"
#include "data/clsRegistry.h"
#include "pages/rooms/frm室登録.h"
#include "platform/widgets/FlexGrid.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

namespace {

[[maybe_unused]] const bool application = BenchDocuments::MakeGuiApplication();

// The main window with the 1,000-room document open, made once per run.
struct RoomsWorld
{
    QTemporaryDir dir;
    std::unique_ptr<frmMain> window;
    QString error;

    RoomsWorld()
    {
        BenchDocuments::UsePrivateEnvironment(dir.path());
        if (!BenchDocuments::DataFilesPresent()) {
            error = QStringLiteral("the data files are not in the program folder");
            return;
        }
        const QString database = dir.filePath(QStringLiteral("rooms.db"));
        const QString packed = dir.filePath(QStringLiteral("rooms.qvkel"));
        qint64 rows = 0;
        if (!BenchDocuments::WriteThousandRoomDatabase(BenchDocuments::ProgramFolder(), database, rows) ||
            !clsFileAccess().DatabaseToFile(database, packed, nullptr)) {
            error = QStringLiteral("the 1,000-room document could not be built");
            return;
        }
        window = std::make_unique<frmMain>(clsRegistry::Program());
        window->show();
        window->Activate();
        window->FileOperation()->FileOpen(packed);
        QCoreApplication::processEvents();
        if (!clsDataDocument::Current() || clsDataDocument::Current()->DataAccess().FileName() != packed)
            error = QStringLiteral("the document did not open");
    }
};

RoomsWorld& world()
{
    // Released at the end of the run, while the application still exists:
    // a window destroyed by a static destructor outlives Qt's globals.
    static RoomsWorld* w = [] {
        auto* made = new RoomsWorld;
        BenchDocuments::ReleaseAtEnd([made] {
            if (made->window)
                made->window->close();
            delete made;
            QCoreApplication::processEvents();
        });
        return made;
    }();
    return *w;
}

// Makes, loads and shows the rooms page in its page view, as the main
// window does when the page is chosen, on the main window's open document.
std::unique_ptr<frm室登録> showRoomsPage()
{
    auto page = std::make_unique<frm室登録>();
    page->resize(1280, 760);
    page->Load();
    if (page->ViewMode() != 1) {
        page->tbPageView->setChecked(true);
        page->ToolButtonClick(1);
    }
    page->show();
    return page;
}

void BM_RoomsPageOpenOnThousandRooms(benchmark::State& state)
{
    RoomsWorld& w = world();
    if (!w.error.isEmpty()) {
        state.SkipWithError(w.error.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<frm室登録> page = showRoomsPage();
        QCoreApplication::processEvents();
        state.PauseTiming();
        const bool shown = page->fgList->Rows() - page->fgList->FixedRows() >= BenchDocuments::ThousandRooms &&
                           page->CurrentRoom() != nullptr;
        page->Unload();
        page.reset();
        QCoreApplication::processEvents();
        if (!shown) {
            state.SkipWithError("the rooms page did not show the rooms");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RoomsPageOpenOnThousandRooms)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RoomsPageNextRoom(benchmark::State& state)
{
    RoomsWorld& w = world();
    if (!w.error.isEmpty()) {
        state.SkipWithError(w.error.toUtf8().constData());
        return;
    }
    std::unique_ptr<frm室登録> page = showRoomsPage();
    QCoreApplication::processEvents();
    if (!page->CurrentRoom()) {
        state.SkipWithError("the rooms page shows no room");
        return;
    }
    int step = 1;
    for (auto _ : state) {
        // Back and forth over the first rooms.
        const int row = page->fgList->Row() - page->fgList->FixedRows();
        if (row >= 50)
            step = 0;
        else if (row == 0)
            step = 1;
        page->NaviClick(step);
        QCoreApplication::processEvents();
    }
    if (!page->CurrentRoom())
        state.SkipWithError("navigation left the rooms");
    page->Unload();
}
BENCHMARK(BM_RoomsPageNextRoom)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
