#include "gallery/WindowTextCheck.h"

#include "platform/widgets/FlexGrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTreeView>

#include <vector>

namespace {

// The height a text takes down to its last line's ink: a line's height is
// the font's, which holds leading above and below the glyphs; what a cell
// must not cut is the ink.
int inkHeight(const QFontMetrics& Metrics, int Height)
{
    const int ink = Metrics.tightBoundingRect(QStringLiteral("国Ag")).height();
    return Height - Metrics.height() + std::min(ink, Metrics.height());
}

QString where(const QWidget& Window, const QWidget& Widget)
{
    QString name = Widget.objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(Widget.metaObject()->className());
    const QString window = Window.objectName().isEmpty() ? Window.windowTitle() : Window.objectName();
    return window + QLatin1Char('/') + name;
}

QString cut(const QString& Where, const QString& Text, QSize Needs, QSize Has)
{
    QString shown = Text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("⏎")).replace(QLatin1Char('\n'), QStringLiteral("⏎"));
    return QStringLiteral("%1: \"%2\" needs %3 x %4, has %5 x %6")
        .arg(Where, shown)
        .arg(Needs.width())
        .arg(Needs.height())
        .arg(Has.width())
        .arg(Has.height());
}

// ------------------------------------------------------------------ grids

// The header cells of one area of a grid (rows by columns), merged as the
// grid draws them: equal neighbouring texts along a row that merges and
// down a column that merges.
void fixedArea(const FlexGrid& Grid, const QList<int>& Rows, const QList<int>& Cols, const QString& Where,
               QStringList& Cuts)
{
    const qsizetype nr = Rows.size(), nc = Cols.size();
    if (nr == 0 || nc == 0)
        return;
    const QFontMetrics metrics(Grid.horizontalHeader()->font());
    std::vector<bool> covered(size_t(nr * nc), false);
    auto at = [&](qsizetype i, qsizetype j) { return bool(covered[size_t(i * nc + j)]); };
    for (qsizetype i = 0; i < nr; ++i) {
        for (qsizetype j = 0; j < nc; ++j) {
            if (at(i, j))
                continue;
            const int r = Rows[i], c = Cols[j];
            const QString text = Grid.TextMatrix(r, c);
            qsizetype i2 = i, j2 = j;
            if (Grid.MergeCells() != 0 && !text.isEmpty()) {
                if (Grid.MergeRow(r))
                    while (j2 + 1 < nc && !at(i, j2 + 1) && Grid.TextMatrix(r, Cols[j2 + 1]) == text)
                        ++j2;
                if (Grid.MergeCol(c)) {
                    for (;;) {
                        if (i2 + 1 >= nr)
                            break;
                        bool same = true;
                        for (qsizetype k = j; k <= j2 && same; ++k)
                            same = !at(i2 + 1, k) && Grid.TextMatrix(Rows[i2 + 1], Cols[k]) == text;
                        if (!same)
                            break;
                        ++i2;
                    }
                }
            }
            int width = 0, height = 0;
            for (qsizetype a = i; a <= i2; ++a) {
                height += Grid.RowHeightPx(Rows[a]);
                for (qsizetype b = j; b <= j2; ++b)
                    covered[size_t(a * nc + b)] = true;
            }
            for (qsizetype b = j; b <= j2; ++b)
                width += Grid.ColWidthPx(Cols[b]);
            if (text.trimmed().isEmpty() || width <= 0 || height <= 0)
                continue;
            QString shown = text;
            shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            const QRect room = QRect(0, 0, width, height).adjusted(2, 1, -2, -1);
            const QRect bounds = metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, shown);
            const QSize needs(bounds.width(), inkHeight(metrics, bounds.height()));
            if (needs.width() > room.width() || needs.height() > room.height())
                Cuts << cut(QStringLiteral("%1 header (%2, %3)").arg(Where).arg(r).arg(c), text, needs,
                            room.size());
        }
    }
}

void grid(const QWidget& Window, const FlexGrid& Grid, QStringList& Cuts)
{
    const QString at = where(Window, Grid);
    QList<int> fixedRows, dataRows, fixedCols, dataCols;
    for (int r = 0; r < Grid.Rows(); ++r)
        if (!Grid.RowHidden(r) && Grid.RowHeightPx(r) > 0)
            (r < Grid.FixedRows() ? fixedRows : dataRows) << r;
    for (int c = 0; c < Grid.Cols(); ++c)
        if (!Grid.ColHidden(c) && Grid.ColWidthPx(c) > 0)
            (c < Grid.FixedCols() ? fixedCols : dataCols) << c;
    // The corner, the column headers and the row headers are drawn apart.
    fixedArea(Grid, fixedRows, fixedCols, at, Cuts);
    fixedArea(Grid, fixedRows, dataCols, at, Cuts);
    fixedArea(Grid, dataRows, fixedCols, at, Cuts);

    const QFontMetrics metrics(Grid.font());
    for (int c : dataCols) {
        if (Grid.ColDataType(c) == FlexGrid::DataTypeBoolean || Grid.ColPictureOnly(c))
            continue;
        const QString list = Grid.ColComboList(c);
        const bool dropButton = Grid.Editable() != 0 && !list.isEmpty();
        const int width = Grid.ColWidthPx(c);
        for (int r : dataRows) {
            const QString text = Grid.DisplayText(r, c);
            if (text.trimmed().isEmpty())
                continue;
            const int height = Grid.RowHeightPx(r);
            // As the grid draws a data cell: a margin of 3 pixels each side,
            // the picture at the left, the button at the right.
            const QRect cell(0, 0, width, height);
            QRect room = cell.adjusted(3, 0, -3, 0);
            if (dropButton)
                room.setRight(cell.right() - std::min(height, 18) + 1 - 2);
            const QIcon picture = Grid.CellPicture(r, c);
            if (!picture.isNull()) {
                const QList<QSize> sizes = picture.availableSizes();
                QSize size = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
                const int fits = std::max(0, height - 2);
                if (size.height() > fits && size.height() > 0)
                    size = QSize(size.width() * fits / size.height(), fits);
                room.setLeft(cell.left() + 2 + size.width() - 1 + 3);
            }
            const QSize needs(metrics.horizontalAdvance(text), inkHeight(metrics, metrics.height()));
            if (needs.width() > room.width() || needs.height() > room.height())
                Cuts << cut(QStringLiteral("%1 cell (%2, %3)").arg(at).arg(r).arg(c), text, needs, room.size());
        }
    }
}

// ------------------------------------------------------------- item views

void itemView(const QWidget& Window, const QAbstractItemView& View, QHeaderView* Header, QStringList& Cuts)
{
    const QAbstractItemModel* model = View.model();
    if (!model)
        return;
    const QString at = where(Window, View);
    const int columns = model->columnCount(View.rootIndex());
    for (int c = 0; c < columns; ++c) {
        int has = View.viewport()->width();
        if (Header) {
            if (Header->isSectionHidden(c))
                continue;
            has = Header->sectionSize(c);
            const QString title = model->headerData(c, Qt::Horizontal).toString();
            const int needs = Header->sectionSizeHint(c);
            // The last column reaches to the view's right edge when the
            // header stretches it, and may be as wide as that edge allows.
            if (!title.isEmpty() && Header->isVisible() && needs > has)
                Cuts << cut(QStringLiteral("%1 column header %2").arg(at).arg(c), title, QSize(needs, 0),
                            QSize(has, 0));
        }
        const int needs = View.sizeHintForColumn(c);
        if (needs > has) {
            // Name the widest text of the column.
            QString widest;
            int widestWidth = -1;
            const QFontMetrics metrics(View.font());
            for (int r = 0; r < model->rowCount(View.rootIndex()); ++r) {
                const QString text = model->index(r, c, View.rootIndex()).data().toString();
                if (metrics.horizontalAdvance(text) > widestWidth) {
                    widestWidth = metrics.horizontalAdvance(text);
                    widest = text;
                }
            }
            Cuts << cut(QStringLiteral("%1 column %2").arg(at).arg(c), widest, QSize(needs, 0), QSize(has, 0));
        }
    }
}

// ------------------------------------------------------- labels, buttons

void label(const QWidget& Window, const QLabel& Label, QStringList& Cuts)
{
    if (Label.text().trimmed().isEmpty() || !Label.pixmap().isNull())
        return;
    if (Label.wordWrap()) {
        const int needs = Label.heightForWidth(Label.width());
        if (needs > Label.height())
            Cuts << cut(where(Window, Label), Label.text(), QSize(Label.width(), needs), Label.size());
        return;
    }
    const QSize needs = Label.sizeHint();
    if (needs.width() > Label.width() || needs.height() > Label.height())
        Cuts << cut(where(Window, Label), Label.text(), needs, Label.size());
}

void button(const QWidget& Window, const QAbstractButton& Button, QStringList& Cuts)
{
    QString text = Button.text();
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    if (text.trimmed().isEmpty())
        return;
    if (const auto* push = qobject_cast<const QPushButton*>(&Button)) {
        // A push button draws its label in the style's contents rectangle:
        // the icon, a gap and the text.
        QStyleOptionButton option;
        option.initFrom(push);
        option.rect = push->rect();
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        const QRect room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        const QFontMetrics metrics(Button.font());
        int width = metrics.horizontalAdvance(text);
        if (!Button.icon().isNull())
            width += Button.iconSize().width() + 4;
        const QSize needs(width, inkHeight(metrics, metrics.height()));
        if (needs.width() > room.width() || needs.height() > room.height())
            Cuts << cut(where(Window, Button), text, needs, room.size());
        return;
    }
    const QSize needs = Button.sizeHint();
    if (needs.width() > Button.width() || needs.height() > Button.height())
        Cuts << cut(where(Window, Button), text, needs, Button.size());
}

void groupBox(const QWidget& Window, const QGroupBox& Box, QStringList& Cuts)
{
    if (Box.title().trimmed().isEmpty())
        return;
    const QFontMetrics metrics(Box.font());
    const int needs = metrics.horizontalAdvance(Box.title()) + 16;
    if (needs > Box.width())
        Cuts << cut(where(Window, Box), Box.title(), QSize(needs, 0), QSize(Box.width(), 0));
}

} // namespace

QStringList WindowTextCheck::CutTexts(const QWidget& Window)
{
    QStringList cuts;
    // The platform's file chooser is Qt's, not the program's.
    if (qobject_cast<const QFileDialog*>(&Window))
        return cuts;
    QList<const QWidget*> widgets{&Window};
    for (const QWidget* w : Window.findChildren<const QWidget*>())
        widgets << w;
    for (const QWidget* w : widgets) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0)
            continue;
        if (const auto* g = qobject_cast<const FlexGrid*>(w))
            grid(Window, *g, cuts);
        else if (const auto* tree = qobject_cast<const QTreeView*>(w))
            itemView(Window, *tree, tree->isHeaderHidden() ? nullptr : tree->header(), cuts);
        else if (const auto* table = qobject_cast<const QTableView*>(w))
            itemView(Window, *table, table->horizontalHeader()->isVisible() ? table->horizontalHeader() : nullptr,
                     cuts);
        else if (const auto* list = qobject_cast<const QListView*>(w)) {
            if (list->viewMode() == QListView::ListMode && !list->isWrapping())
                itemView(Window, *list, nullptr, cuts);
        } else if (const auto* l = qobject_cast<const QLabel*>(w))
            label(Window, *l, cuts);
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            if (qobject_cast<const QPushButton*>(b) || qobject_cast<const QCheckBox*>(b)
                || qobject_cast<const QRadioButton*>(b))
                button(Window, *b, cuts);
        } else if (const auto* box = qobject_cast<const QGroupBox*>(w))
            groupBox(Window, *box, cuts);
    }
    cuts.removeDuplicates();
    return cuts;
}
