// The calculation-sheet book of the fixture document: the first printed page
// of the envelope load sheets, of the catalogue lists (window glass, eaves, outer and inner walls), of
// the climate data and of the four indoor-data lists, as the printer gets
// them.
#include "Gallery.h"
#include "GalleryBook.h"
#include "GalleryFixture.h"

#include "output/book/Book.h"
#include "output/book/EavesDiagram.h"

#include <QPainter>

namespace {

// The first page of Sheet in the book of the report Kind, with the
// fixture's model lent to the program while the book is built, as the main
// window's model is during a print run.
QImage firstPage(GalleryContext& C, int Kind, const QString& Sheet)
{
    GalleryFixture fixture(C);
    if (!fixture.Open())
        return QImage();
    fixture.Lend();
    const auto book = GalleryBook::Build(C, GalleryBook::Entries(Kind));
    return book ? GalleryBook::Page(C, *book, Sheet) : QImage();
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
    // The seven eaves diagrams of the eaves list at the size they are made
    // in, four to a row.
    G.Add(QStringLiteral("book-eaves-diagrams"), [](GalleryContext&) {
        const QSize one(EavesDiagram::Width * 2, EavesDiagram::Height * 2);
        QImage sheet(one.width() * 4 + 50, one.height() * 2 + 30, QImage::Format_RGB32);
        sheet.fill(Qt::lightGray);
        QPainter painter(&sheet);
        for (int shape = 1; shape <= 7; ++shape)
            painter.drawImage(QPoint(10 + (shape - 1) % 4 * (one.width() + 10), 10 + (shape - 1) / 4 * (one.height() + 10)),
                              EavesDiagram::Draw(shape));
        return sheet;
    });
}

const GalleryRegistration registration(registerViews);

} // namespace
