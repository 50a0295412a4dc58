// The calculation-sheet book of the fixture document: the first printed page
// of every sheet built so far (the cover and the orientation sheet), as the printer gets it.
#include "Gallery.h"
#include "GalleryBook.h"
#include "GalleryFixture.h"

#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "output/book/Book.h"
#include "platform/DaoRecordset.h"

namespace {

// The fixture document opened as the program's, with the project's name,
// the designer and the date of the cover.
std::unique_ptr<GalleryFixture> openFixture(GalleryContext& C)
{
    auto fixture = std::make_unique<GalleryFixture>(C);
    if (!fixture->Open())
        return nullptr;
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
    return fixture;
}

// The first printed page of the sheet named Sheet in the book of every kind.
QImage firstPage(GalleryContext& C, const QString& Sheet)
{
    const auto fixture = openFixture(C);
    if (!fixture)
        return QImage();
    const auto book = GalleryBook::Build(C, GalleryBook::Entries());
    return book ? GalleryBook::Page(C, *book, Sheet) : QImage();
}

void registerViews(Gallery& G)
{
    G.Add(QStringLiteral("book-cover"), [](GalleryContext& C) { return firstPage(C, QStringLiteral("表紙")); });
    G.Add(QStringLiteral("book-orientation"),
          [](GalleryContext& C) { return firstPage(C, QStringLiteral("建物方位・太陽位置・温湿度条件")); });
}

const GalleryRegistration registration(registerViews);

} // namespace
