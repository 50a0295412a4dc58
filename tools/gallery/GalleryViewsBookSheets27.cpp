// The calculation-sheet book of the fixture document: the first printed page
// of the envelope load sheets, of the catalogue lists (window glass, eaves, outer and inner walls), of
// the climate data and of the four indoor-data lists, as the printer gets
// them.
#include "Gallery.h"

#include "calc/ProjectModel.h"
#include "data/clsDataDocument.h"
#include "output/book/BookPrinters.h"
#include "output/book/BookRenderer.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoomCommons.h"
#include "model/clsRooms.h"
#include "model/clsWalls.h"
#include "calc/clsExpressionCalc.h"
#include "calc/clsSeriesSets.h"
#include "support/FixtureBuilding.h"

#include <utility>

namespace {

class NoPrinters final : public BookPrinters
{
public:
    bool HasPrinter(const QString&) const override { return false; }
    QString DefaultPrinterName() const override { return QString(); }
    QPageSize::PageSizeId PaperSize(const QString&) const override { return QPageSize::A4; }
    bool PrintSheet(const Book&, int, const QString&) override { return false; }
    void Preview(const Book&, const QString&) override {}
};

// Lends the fixture's model to the program while the book is built, as the
// main window's model is during a print run.
class LentModel
{
public:
    explicit LentModel(ProjectModel& Own) : m_own(Own) { swap(); }
    ~LentModel() { swap(); }

private:
    void swap()
    {
        ProjectModel& program = ProjectModel::Current();
        std::swap(program.IndoorHeatSchedules, m_own.IndoorHeatSchedules);
        std::swap(program.Walls, m_own.Walls);
        std::swap(program.RoomCommons, m_own.RoomCommons);
        std::swap(program.Rooms, m_own.Rooms);
        std::swap(program.SeriesSets, m_own.SeriesSets);
        std::swap(program.ExpressionCalc, m_own.ExpressionCalc);
    }
    ProjectModel& m_own;
};

QImage firstPage(GalleryContext& C, int Kind, const QString& Sheet)
{
    const QString document = C.FixtureDocument();
    if (document.isEmpty())
        return QImage();
    FixtureBuilding building(C.ProgramFolder());
    if (!building.Open(document))
        return C.Fail(building.Error());
    LentModel lent(building.Model());
    PrintItemEntries entries;
    for (int i = 0; i < 25; ++i)
        entries[size_t(i)] = {i + 1, i + 1 == Kind ? 1 : 0};
    NoPrinters printers;
    PrintBookListener listener;
    clsExportPrintExcelBook run(&printers);
    if (!run.Run(QString(), false, PrintRunMode::BookFile, entries, QString(), listener))
        return C.Fail(QStringLiteral("the book could not be built"));
    const Book& book = *run.FinishedBook();
    const int index = book.IndexOf(Sheet);
    const auto pages = index < 0 ? decltype(BookRenderer::SheetPages(book, 0))() : BookRenderer::SheetPages(book, index);
    if (pages.empty())
        return C.Fail(QStringLiteral("the sheet %1 has no page").arg(Sheet));
    return BookRenderer::PageImage(book, pages.front(), 100);
}

void registerViews(Gallery& G)
{
    const struct
    {
        const char* view;
        int kind;
        const char* sheet;
    } views[] = {
        {"book-glass-wall-loads", 3, "窓ガラス・壁体負荷"},
        {"book-glass-solar", 4, "窓ガラス日射負荷"},
        {"book-glass-sg", 5, "ガラス面日照面積率(SG)の算定"},
        {"book-glass-list", 6, "窓ガラス一覧"},
        {"book-eaves-list", 7, "庇一覧"},
        {"book-outer-walls", 8, "外壁一覧"},
        {"book-inner-walls", 9, "内壁一覧"},
        {"book-weather-data", 14, "気象データ"},
        {"book-human-heat", 22, "屋内データ 人体発生熱"},
        {"book-adjoining-gap", 23, "屋内データ 非空調室条件 隣室温度差係数"},
        {"book-adjoining-temp", 24, "屋内データ 非空調室条件 隣室温度"},
        {"book-heat-schedules", 25, "屋内データ 室内発熱スケジュール"},
    };
    for (const auto& v : views) {
        const int kind = v.kind;
        const QString sheet = QString::fromUtf8(v.sheet);
        G.Add(QString::fromLatin1(v.view), [kind, sheet](GalleryContext& C) { return firstPage(C, kind, sheet); });
    }
}

const GalleryRegistration registration(registerViews);

} // namespace
