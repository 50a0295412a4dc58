// The whole calculation-sheet book (all 25 report kinds) of the 1,000-room
// benchmark document, every room chosen for printing: the run saving the
// workbook file, and the run followed by writing the book as PDF; and the
// run saving the workbook of the same document with 5,000 rooms. Each
// document is built and opened with its model as the main window opens a
// document, one at a time. Counters: the book's sheets and printed pages,
// the process's memory when the run begins (start_MB, the open document
// included) and its peak during the run (peak_MB).

#include "BenchDocuments.h"
#include "calc/AutumnSwitch.h"
#include "data/clsFileAccess.h"
#include "model/WallTypeID.h"
#include "model/clsRoom.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "output/book/BookPrinters.h"
#include "output/book/BookRenderer.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "platform/ScriptedMessageBox.h"
#include "support/CurrentProjectModel.h"
#include "support/FixtureBuilding.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

namespace {

[[maybe_unused]] const bool guiApplication = BenchDocuments::MakeGuiApplication();

class NoPrinters final : public BookPrinters
{
public:
    bool HasPrinter(const QString&) const override { return false; }
    QString DefaultPrinterName() const override { return QString(); }
    QPageSize::PageSizeId PaperSize(const QString&) const override { return QPageSize::A4; }
    bool PrintSheet(const Book&, int, const QString&) override { return true; }
    void Preview(const Book&, const QString&) override {}
};

// The benchmark document of a number of rooms, open with its model lent to
// the program.
struct RoomsDocument
{
    QTemporaryDir dir;
    std::unique_ptr<FixtureBuilding> building;
    std::unique_ptr<CurrentProjectModel> lent;
    QString error;

    explicit RoomsDocument(int rooms)
    {
        const QString database = dir.filePath(QStringLiteral("large.db"));
        const QString document = dir.filePath(QStringLiteral("large.qvkel"));
        qint64 rows = 0;
        if (!BenchDocuments::WriteThousandRoomDatabase(BenchDocuments::ProgramFolder(), database, rows, rooms)
            || !clsFileAccess().DatabaseToFile(database, document, nullptr)) {
            error = QStringLiteral("the %1-room document could not be built").arg(rooms);
            return;
        }
        building = std::make_unique<FixtureBuilding>(BenchDocuments::ProgramFolder());
        if (!building->Open(document)) {
            error = building->Error();
            building.reset();
            return;
        }
        lent = std::make_unique<CurrentProjectModel>(building->Model());
        addConstructions();
        ProjectModel::Current().Rooms->SetPrintSelect(true);
    }

    // The document's wall entries name constructions 1-8, which its
    // catalogue lacks: windows (even numbers) and outer walls (odd ones) are
    // added and the entries pointed at them.
    static void addConstructions()
    {
        clsWalls& walls = *ProjectModel::Current().Walls;
        std::array<std::int32_t, 9> ids{};
        for (int w = 1; w <= 8; ++w) {
            auto wall = walls.NewItem();
            const bool glass = w % 2 == 0;
            wall->SetWallTypeID(glass ? WallTypeWindowGlass : WallTypeOuterWall);
            if (glass)
                wall->SetGlassTypeID(1);
            wall->SetName(QStringLiteral("%1-%2")
                              .arg(glass ? QStringLiteral("G") : QStringLiteral("OW"))
                              .arg(w, 2, 10, QLatin1Char('0')));
            for (int season = 1; season <= 3; ++season) {
                wall->SetK(season, glass ? QStringLiteral("4.5") : QStringLiteral("0.75"));
                wall->SetSC(season, QStringLiteral("0.7"));
            }
            wall->SetNetGlassRate(QStringLiteral("0.85"));
            wall->SetETDWallTypeID(glass ? 0 : 3);
            walls.Update(wall);
            ids[size_t(w)] = wall->ID();
        }
        for (const auto& room : *ProjectModel::Current().Rooms)
            for (const auto& entry : room->RoomWalls()->ItemEnum())
                if (entry->WallID() >= 1 && entry->WallID() <= 8)
                    entry->SetWallID(ids[size_t(entry->WallID())]);
    }
};

// The document of Rooms rooms, the one open before it closed first.
RoomsDocument& document(int rooms)
{
    static std::unique_ptr<RoomsDocument> held;
    static int heldRooms = 0;
    static const bool registered = [] {
        BenchDocuments::ReleaseAtEnd([] { held.reset(); });
        return true;
    }();
    (void)registered;
    if (!held || heldRooms != rooms) {
        held.reset();
        held = std::make_unique<RoomsDocument>(rooms);
        heldRooms = rooms;
    }
    return *held;
}

// The document when it is open; null, with the benchmark skipped, when not.
RoomsDocument* openDocument(benchmark::State& state, int rooms)
{
    RoomsDocument& doc = document(rooms);
    if (doc.lent)
        return &doc;
    state.SkipWithError(doc.error.toStdString().c_str());
    return nullptr;
}

// The print dialog's request for every kind: the per-room kinds count their
// rooms.
PrintItemEntries everyKind()
{
    PrintItemEntries items;
    const int rooms = ProjectModel::Current().Rooms->Count();
    for (int i = 0; i < 25; ++i) {
        const int kind = i + 1;
        items[size_t(i)] = {kind, kind == 10 || kind == 11 || kind == 16 ? rooms * (AutumnSwitch ? 2 : 1) : 1};
    }
    return items;
}

// Runs the book; false (with the reason in the state) when it failed.
bool runBook(benchmark::State& state, clsExportPrintExcelBook& run, const QString& file)
{
    ScriptedMessageBox box;
    PrintBookListener listener;
    if (run.Run(file, false, PrintRunMode::BookFile, everyKind(), QString(), listener))
        return true;
    const QString why = box.Messages().isEmpty() ? QStringLiteral("the run failed") : box.Messages().front().prompt;
    state.SkipWithError(why.toStdString().c_str());
    return false;
}

void countPages(benchmark::State& state, const Book& book)
{
    std::size_t pages = 0;
    for (int i = 0; i < book.SheetCount(); ++i)
        pages += BookRenderer::SheetPages(book, i).size();
    state.counters["sheets"] = book.SheetCount();
    state.counters["pages"] = double(pages);
}

// The run saving the workbook of the document of Rooms rooms.
void bookXlsx(benchmark::State& state, int rooms)
{
    RoomsDocument* opened = openDocument(state, rooms);
    if (!opened)
        return;
    RoomsDocument& doc = *opened;
    NoPrinters printers;
    for (auto _ : state) {
        const double start = BenchDocuments::ResidentMemoryMB();
        BenchDocuments::ResetPeakMemory();
        clsExportPrintExcelBook run(&printers);
        if (!runBook(state, run, doc.dir.filePath(QStringLiteral("book.xlsx"))))
            break;
        state.PauseTiming();
        state.counters["start_MB"] = start;
        state.counters["peak_MB"] = BenchDocuments::PeakMemoryMB();
        // The run keeps the names of the sheets it wrote.
        state.counters["sheets"] = run.FinishedBook()->SheetCount();
        state.ResumeTiming();
    }
}

void BM_BookAllKindsThousandRoomsXlsx(benchmark::State& state)
{
    bookXlsx(state, 1000);
}
BENCHMARK(BM_BookAllKindsThousandRoomsXlsx)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BookAllKindsFiveThousandRoomsXlsx(benchmark::State& state)
{
    bookXlsx(state, 5000);
}
BENCHMARK(BM_BookAllKindsFiveThousandRoomsXlsx)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BookAllKindsThousandRoomsPdf(benchmark::State& state)
{
    RoomsDocument* opened = openDocument(state, 1000);
    if (!opened)
        return;
    RoomsDocument& doc = *opened;
    NoPrinters printers;
    for (auto _ : state) {
        const double start = BenchDocuments::ResidentMemoryMB();
        BenchDocuments::ResetPeakMemory();
        clsExportPrintExcelBook run(&printers);
        if (!runBook(state, run, QString()))
            break;
        if (!BookRenderer::WritePdf(*run.FinishedBook(), doc.dir.filePath(QStringLiteral("book.pdf")))) {
            state.SkipWithError("the PDF could not be written");
            break;
        }
        state.PauseTiming();
        state.counters["start_MB"] = start;
        state.counters["peak_MB"] = BenchDocuments::PeakMemoryMB();
        countPages(state, *run.FinishedBook());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BookAllKindsThousandRoomsPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
