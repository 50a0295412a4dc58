/*
 * Lays all pages of a book in one column on a graphics scene measured in points, with a scrolling
 * view over it. The constructor fixes the column once and records each page's top in m_tops,
 * parallel to m_pages. The current page is not stored: CurrentPage derives it from the scroll
 * position, and the label, leafing and zooming start from that answer. Every zoom goes through
 * SetZoom, which ends in ShowPage to bring the same page back into place.
 */
#include "output/book/BookPreviewDialog.h"

#include "ui/modUtilityFormWidgets.h"

#include <QAction>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Points between two pages and around them.
constexpr double Gap = 16.0;
constexpr double Shadow = 3.0;

// One page on its paper; painted by the renderer, in points.
class PageItem final : public QGraphicsItem
{
public:
    PageItem(const Book& book, const BookPage& page, const QSizeF& paper) : m_book(book), m_page(page), m_paper(paper)
    {
    }

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_paper + QSizeF(Shadow, Shadow)); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const QRectF paper(QPointF(0, 0), m_paper);
        painter->fillRect(paper.translated(Shadow, Shadow), QColor(0, 0, 0, 90));
        painter->fillRect(paper, Qt::white);
        // BookRenderer::PaintPage scales by dpi / 72 itself, so the inverse goes on first: at 96
        // dpi, 0.75 times 1.333 leaves one unit per point. The restore brings the item's own
        // points back for the outline.
        painter->save();
        // The renderer draws in device pixels of the painter's device.
        painter->scale(72.0 / painter->device()->logicalDpiX(), 72.0 / painter->device()->logicalDpiY());
        BookRenderer::PaintPage(*painter, m_book, m_page);
        painter->restore();
        painter->setPen(QPen(Qt::darkGray, 0));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(paper);
    }

private:
    const Book& m_book;
    BookPage m_page;
    QSizeF m_paper;
};

QSizeF paperOf(const Book& book, const BookPage& page)
{
    return BookRenderer::SheetLayout(book.Sheet(page.sheet)).fullRect(QPageLayout::Point).size();
}

} // namespace

BookPreviewDialog::BookPreviewDialog(const Book& Book, const QString& PrinterName, QWidget* Parent)
    : QDialog(Parent), m_book(Book), m_printerName(PrinterName), m_pages(BookRenderer::BookPages(Book))
{
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    auto* scene = new QGraphicsScene(this);
    scene->setBackgroundBrush(QColor(0x80, 0x80, 0x80));
    double widest = 0;
    for (const BookPage& page : m_pages)
        widest = std::max(widest, paperOf(m_book, page).width());
    double top = Gap;
    for (const BookPage& page : m_pages) {
        const QSizeF paper = paperOf(m_book, page);
        auto* item = new PageItem(m_book, page, paper);
        // Narrower paper is centred on the widest: 595 points in a column of 842 start at 16 +
        // 123.5 = 139.5.
        item->setPos(Gap + (widest - paper.width()) / 2, top);
        // The drawn page is kept in device pixels, so scrolling can reuse it, while a new zoom
        // renders it again.
        item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
        scene->addItem(item);
        m_tops.push_back(top);
        top += paper.height() + Gap;
    }
    // A book without pages still gets 32 by 16 points, which keeps FitWidth from dividing by zero.
    scene->setSceneRect(0, 0, widest + 2 * Gap, std::max(top, Gap));

    m_view = new QGraphicsView(scene, this);
    m_view->setDragMode(QGraphicsView::ScrollHandDrag);
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_view->setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updatePageLabel(); });

    auto* tools = new QToolBar(this);
    tools->addAction(QStringLiteral("前のページ"), this, [this] { ShowPage(CurrentPage() - 1); });
    tools->addAction(QStringLiteral("次のページ"), this, [this] { ShowPage(CurrentPage() + 1); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    tools->addWidget(m_pageLabel);
    tools->addSeparator();
    tools->addAction(QStringLiteral("ページ全体"), this, [this] { FitPage(); });
    tools->addAction(QStringLiteral("幅に合わせる"), this, [this] { FitWidth(); });
    tools->addAction(QStringLiteral("拡大"), this, [this] { SetZoom(m_zoom * 1.25); });
    tools->addAction(QStringLiteral("縮小"), this, [this] { SetZoom(m_zoom / 1.25); });
    tools->addSeparator();
    tools->addAction(QStringLiteral("印刷..."), this, [this] { print(); });
    tools->addAction(QStringLiteral("閉じる"), this, [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_view);
    resize(1000, 760);
    updatePageLabel();
}

BookPreviewDialog::~BookPreviewDialog()
{
    // The view is destroyed with the dialog's children, after this object
    // has stopped being a BookPreviewDialog; its scroll bar still reports
    // the range it loses then, which must not reach updatePageLabel.
    modUtilityForm::DetachControls(this);
}

void BookPreviewDialog::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // The window's size is known once it is shown: the first page whole.
    if (!m_fitted) {
        m_fitted = true;
        ShowPage(0);
        FitPage();
    }
}

int BookPreviewDialog::CurrentPage() const
{
    if (m_tops.empty())
        return 0;
    // ShowPage leaves half a gap above a page, so a whole gap is added to get past its top. With
    // tops 16 and 874, showing page 1 puts the window at 866; y is 882, the search ends behind
    // both entries, and 2 - 1 gives 1.
    const double y = m_view->mapToScene(0, 0).y() + Gap;
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end(), y + 0.5);
    return std::max(0, int(it - m_tops.begin()) - 1);
}

void BookPreviewDialog::ShowPage(int Index)
{
    if (m_tops.empty())
        return;
    // Clamping lets the buttons ask for a page before the first or after the last.
    Index = std::clamp(Index, 0, PageCount() - 1);
    const double top = m_tops[size_t(Index)] - Gap / 2;
    // Scroll so that the page's top edge (with half a gap) is the window's.
    const double shown = m_view->viewport()->height() / m_view->transform().m22();
    // centerOn takes the middle of the view, hence half the visible height is added. The label is
    // then set in any case, because valueChanged stays silent when the position does not change.
    m_view->centerOn(m_view->sceneRect().center().x(), top + shown / 2);
    updatePageLabel();
}

QSizeF BookPreviewDialog::PaperSize(int Index) const
{
    return paperOf(m_book, m_pages.at(size_t(Index)));
}

void BookPreviewDialog::SetZoom(double Zoom)
{
    // Read before the transform changes, since the same scroll position then maps to another place
    // in the book.
    const int page = CurrentPage();
    m_zoom = std::clamp(Zoom, 0.05, 8.0);
    // One point of the book on one point of the screen at 1.
    const double scale = m_zoom * logicalDpiX() / 72.0;
    m_view->setTransform(QTransform::fromScale(scale, scale));
    ShowPage(page);
}

void BookPreviewDialog::FitPage()
{
    if (m_pages.empty())
        return;
    const QSizeF paper = PaperSize(CurrentPage()) + QSizeF(Gap, Gap);
    const QSize room = m_view->viewport()->size();
    const double points = 72.0 / logicalDpiX();
    // The ratios are pixels per point; points turns them into a zoom, which SetZoom turns back.
    // For 1000 by 700 pixels at 96 dpi and paper of 611 by 858 with its gap, min(1.64, 0.816) *
    // 0.75 gives 0.61.
    SetZoom(std::min(room.width() / paper.width(), room.height() / paper.height()) * points);
}

void BookPreviewDialog::FitWidth()
{
    const double points = 72.0 / logicalDpiX();
    // The scene is as wide as the widest paper and both gaps, so the zoom is the same whichever
    // page is current.
    SetZoom(m_view->viewport()->width() / m_view->sceneRect().width() * points);
}

void BookPreviewDialog::updatePageLabel()
{
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(m_pages.empty() ? 0 : CurrentPage() + 1).arg(PageCount()));
}

void BookPreviewDialog::print()
{
    QPrinter printer(QPrinter::HighResolution);
    // Full page puts the origin at the paper's corner; the renderer adds the sheet's own margins.
    printer.setFullPage(true);
    if (!m_printerName.isEmpty() && !QPrinterInfo::printerInfo(m_printerName).isNull())
        printer.setPrinterName(m_printerName);
    QPrintDialog dialog(&printer, this);
    // Paint gets all pages whatever the dialog returns, so no range is offered.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() == QDialog::Accepted)
        BookRenderer::Paint(m_book, m_pages, printer);
}
