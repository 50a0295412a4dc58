/*
 * Draws the seven eave shapes from SVG resources into keyed image lists and hands a list out in
 * either of two sizes. A request first goes to the main window's named list; when there is no
 * window, no such list or an empty one, a function-static list is filled once and kept for later
 * calls.
 */
#include "pages/constructions/modEavesShapePictures.h"

#include "app/IMainWindow.h"
#include "platform/ImageList.h"

#include <QPainter>
#include <QSvgRenderer>

namespace modEavesShapePictures {

QImage Render(int Shape, const QSize& Size)
{
    if (Shape < 1 || Shape > 7)
        return QImage();
    QImage image(Size, QImage::Format_ARGB32);
    // The fill comes before the SVG is tried, because a new QImage holds undefined pixels. A
    // drawing that fails to load thus gives a plain white picture of the right size.
    image.fill(Qt::white);
    QSvgRenderer renderer(QStringLiteral(":/icons/eave-shape-%1.svg").arg(Shape));
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, Size.width(), Size.height()));
    }
    return image;
}

void Fill(ImageList& List, const QSize& Size)
{
    List.Clear();
    List.setImageWidth(Size.width());
    List.setImageHeight(Size.height());
    List.setUseMaskColor(false);
    for (int shape = 1; shape <= 7; ++shape)
        List.Add(QStringLiteral("K%1").arg(shape), Render(shape, Size));
}

namespace {

const ImageList& listOf(const char* Name, const QSize& Size, ImageList& Own)
{
    // The main window is asked at each call, so its list takes over once it has pictures, even
    // after Own has been filled.
    if (IMainWindow* main = IMainWindow::Current())
        if (const ImageList* list = main->ImageListNamed(QString::fromLatin1(Name)); list && list->Count() > 0)
            return *list;
    if (Own.Count() == 0)
        Fill(Own, Size);
    return Own;
}

} // namespace

const ImageList& PictureList()
{
    static ImageList own;
    return listOf("ilsGlassRoofTypePics", QSize(PictureWidth, PictureHeight), own);
}

const ImageList& IconList()
{
    static ImageList own;
    return listOf("ilsGlassRoofTypeIcons", QSize(IconWidth, IconHeight), own);
}

} // namespace modEavesShapePictures
