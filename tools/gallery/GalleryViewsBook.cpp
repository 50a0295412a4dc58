// The calculation-sheet book of the fixture document: the first printed page
// of every sheet built so far (the cover and the orientation sheet), as the printer gets it.
#include "Gallery.h"

#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "output/book/BookPrinters.h"
#include "output/book/BookRenderer.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "platform/DaoRecordset.h"
#include "support/FixtureBuilding.h"

namespace {

// Lays the book out on A4 and neither prints nor previews.
class NoPrinters final : public BookPrinters
{
public:
    bool HasPrinter(const QString&) const override { return false; }
    QString DefaultPrinterName() const override { return QString(); }
    QPageSize::PageSizeId PaperSize(const QString&) const override { return QPageSize::A4; }
    bool PrintSheet(const Book&, int, const QString&) override { return false; }
    void Preview(const Book&, const QString&) override {}
};

// The fixture document opened as the program's, with the project's name,
// the designer and the date of the cover.
std::unique_ptr<FixtureBuilding> openFixture(GalleryContext& C)
{
    const QString document = C.FixtureDocument();
    if (document.isEmpty())
        return nullptr;
    auto building = std::make_unique<FixtureBuilding>(C.ProgramFolder());
    if (!building->Open(document)) {
        C.Fail(building->Error());
        return nullptr;
    }
    DaoRecordset& info = clsDataDocument::Current()->rsInformation;
    info.MoveFirst();
    info.Edit();
    info.SetValue(QStringLiteral("Name"), QStringLiteral("（仮称）中央区本町三丁目事務所ビル新築工事"));
    info.SetValue(QStringLiteral("User"), QStringLiteral("株式会社 設備設計事務所　設計 山田 太郎"));
    info.Update();
    clsDocumentGeneral general;
    general.SetValueText(1001, QStringLiteral("1"));
    general.SetValueText(1002, QStringLiteral("2025"));
    general.SetValueText(1003, QStringLiteral("4"));
    general.SetValueText(1004, QStringLiteral("1"));
    return building;
}

// The first printed page of the sheet named Sheet in the book of every kind.
QImage firstPage(GalleryContext& C, const QString& Sheet)
{
    const auto building = openFixture(C);
    if (!building)
        return QImage();
    PrintItemEntries entries;
    for (int i = 0; i < 25; ++i)
        entries[size_t(i)] = {i + 1, 1};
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
    G.Add(QStringLiteral("book-cover"), [](GalleryContext& C) { return firstPage(C, QStringLiteral("表紙")); });
    G.Add(QStringLiteral("book-orientation"),
          [](GalleryContext& C) { return firstPage(C, QStringLiteral("建物方位・太陽位置・温湿度条件")); });
}

const GalleryRegistration registration(registerViews);

} // namespace
