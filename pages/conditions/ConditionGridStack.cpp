/*
 * Builds a page's condition grids from the layout tables in one pass and places them from top to
 * bottom. For each group the column count and header texts come first, then the item columns, then
 * the widths, and only then the size, because each step relies on the one before. The fitted
 * height of one grid decides where the next begins, and the widest grid decides the width of the
 * scrolled content.
 */
#include "pages/conditions/ConditionGridStack.h"

#include "calc/AutumnSwitch.h"
#include "pages/conditions/GridHeaderFit.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/GridColumnFit.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

int px(int twips)
{
    // Rounds to the nearest pixel at 15 twips each, for values of zero or more: 52 gives 3, 53
    // gives 4, and the gap of 60 gives 4.
    return (twips + 7) / 15;
}

} // namespace

void ConditionGridStack::LayOut(const std::array<FlexGrid*, RoomConditionLayout::GroupCount>& Grids,
                                const clsEditManager& Manager, QScrollArea* Viewport, bool RoomsPage,
                                ListTextFunction ListText)
{
    int right = 0;
    int top = 0;
    for (int gi = 0; gi < RoomConditionLayout::GroupCount; ++gi) {
        const auto& group = RoomConditionLayout::GroupOf(gi);
        FlexGrid* g = Grids[size_t(gi)];
        // Each grid must already have its wrapper in Manager; number formats, required marks, row
        // lines and the size fit all go through it.
        clsEditFlexGrid* w = Manager.GetEditFlexGrid(g);
        const bool draft = gi == RoomConditionLayout::GroupDraft;
        // The rooms page needs one more column here, for item 20.
        g->setCols(draft && RoomsPage ? group.Cols + 1 : group.Cols);
        g->setFixedCols(1);
        g->setRows(group.FixedRows + 1);
        g->setFixedRows(group.FixedRows);
        g->setMergeCells(2);
        g->setColWidth(0, 1305);
        // The caption over the fixed column's header rows, merged.
        for (int r = 0; r < group.FixedRows; ++r) {
            g->setMergeRow(r, true);
            g->setTextMatrix(r, 0, QString::fromUtf8(group.PanelCaption));
        }
        g->setMergeCol(0, true);
        for (std::int32_t item = group.FirstItem; item <= group.LastItem; ++item) {
            // Skipped before its PageColumn is used, since the grid has no such column on the
            // other pages.
            if (item == 20 && !RoomsPage)
                continue;
            const auto& itemDef = RoomConditionLayout::Item(item);
            const int col = itemDef.PageColumn;
            // The rooms page's own headers win only where an item has them; the other items share
            // the common ones.
            const QStringList& headers =
                RoomsPage && !itemDef.RoomPageHeaders.isEmpty() ? itemDef.RoomPageHeaders : itemDef.PageHeaders;
            for (int r = 0; r < group.FixedRows; ++r)
                g->setTextMatrix(r, col, RoomConditionLayout::HeaderText(headers, r, group.FixedRows));
            g->setMergeCol(col, true);
            g->setColWidth(col, itemDef.PageWidth);
            g->setColAlignment(col, itemDef.PageLeft ? FlexGrid::AlignLeft : FlexGrid::AlignCenter);
            if (!itemDef.NumberFormat.isEmpty())
                w->setColNumberFormat(col, itemDef.NumberFormat);
            w->setColRequired(col, RoomConditionEntry::RequiredName(item));
            // Each page grid has one data row, so its lists are column lists:
            // a cell holds the chosen entry's ID and shows the entry's text.
            if (itemDef.List != RoomConditionLayout::ListKind::None)
                g->setColComboList(col, ListText(itemDef.List));
            // Hidden rather than left out, so that each item keeps its PageColumn whether the
            // switch is on or off.
            if (itemDef.Autumn && !AutumnSwitch)
                g->setColHidden(col, true);
        }
        w->setDisabledLook(false);
        GridHeaderFit::FitColumns(g);
        // A drop-down cell shows its longest entry whole beside its button.
        QList<int> lists;
        for (int c = g->FixedCols(); c < g->Cols(); ++c)
            if (!g->ColComboList(c).isEmpty())
                lists << c;
        // Column widths must be final from here on, as AutoFitSize below fits the grid to them.
        GridColumnFit::WidenToTexts(*g, lists);
        // The light and human grids take header row 1 whatever their header count. The others take
        // the last but one, so three header rows give 2, and a single header row gets no call.
        if (gi == RoomConditionLayout::GroupLight || gi == RoomConditionLayout::GroupHuman)
            w->SetRowLines(1, 2);
        else if (group.FixedRows >= 2)
            w->SetRowLines(group.FixedRows - 1, 2);
        g->setScrollBars(0);
        w->AutoFitSize(3);
        g->move(0, top);
        // Uses the fitted height: grids 80 and 100 pixels high put the second at 84 and the third
        // at 188.
        top += g->height() + px(60);
        // Pins the fitted size, so that a later layout pass cannot stretch or shrink the grid.
        g->setFixedSize(g->size());
        right = std::max(right, g->x() + g->width());
    }
    Viewport->verticalScrollBar()->setValue(0);
    FlexGrid* last = Grids.back();
    // Measured from the last grid's own bottom edge, because top already includes a gap after it.
    // The 2 extra pixels leave a small margin at the right and below.
    Viewport->widget()->resize(right + 2, last->y() + last->height() + 2);
}
