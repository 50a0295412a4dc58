/*
 * Presents a DoorOpeningTable as a grid from which the user picks one data cell. The constructor
 * builds the widgets, has InitSheet fill and size the grid, and only then restores the window
 * position. The grid's current cell is the only record of the choice: SelectIDs moves it, and the
 * Selected methods turn it back into table indices and ask m_table. OK, Enter and a double click
 * all end in ConfirmOK, while Cancel and the close box end in reject. Cooling and heating share
 * the class and differ in their fixed columns, headers and separator lines.
 */
#include "pages/conditions/DoorOpeningDialog.h"

#include "data/clsRegistry.h"
#include "pages/conditions/GridSeparatorLines.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modHelp.h"
#include "ui/modProjectModuleWidgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

} // namespace

DoorOpeningDialog::DoorOpeningDialog(DoorOpeningTable::Kind Kind, QWidget* parent)
    : QDialog(parent)
    , m_table(Kind)
{
    const bool cooling = Kind == DoorOpeningTable::Cooling;
    setObjectName(cooling ? U("frmすきま風の扉開閉風量の選択_冷房") : U("frmすきま風の扉開閉風量の選択_暖房"));
    // Drops the leading "frm", so the cooling window's position is stored under すきま風の扉開閉風量の選択_冷房.
    // The destructor saves with the same key.
    m_key = objectName().mid(3);
    setWindowTitle(cooling ? U("扉の開閉による室内人員１人当りのすきま風量")
                           : U("煙突効果を考慮した片開き扉により入るすきま風量"));
    auto* layout = new QVBoxLayout(this);
    fgSheet = new FlexGrid(this);
    fgSheet->setObjectName(QStringLiteral("fgSheet"));
    layout->addWidget(fgSheet, 0, Qt::AlignHCenter);
    if (!cooling) {
        lblComment = new QLabel(U("※ 出入人数p は一つの扉当り毎時間の人数、h は建築高[m]、Δt は内外温度差[K]"), this);
        lblComment->setObjectName(QStringLiteral("lblComment"));
        layout->addWidget(lblComment);
    }
    // A table without values offers nothing to choose: the window says so
    // and where the volume is entered instead.
    if (!m_table.HasValues()) {
        lblNoValues = new QLabel(U("※ この表の値はマスターデータに収録されていないため、空欄です。") +
                                     (cooling ? U("１人当りのすきま風量は、「扉開閉・窓面積法によるすきま風の設定」の冷房時の表に直接入力してください。")
                                              : U("扉当りのすきま風量は、「扉開閉・窓面積法によるすきま風の設定」の暖房時の表に直接入力してください。")),
                                 this);
        lblNoValues->setObjectName(QStringLiteral("lblNoValues"));
        lblNoValues->setWordWrap(true);
        layout->addWidget(lblNoValues);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(U("キャンセル"), this);
    cmdOk->setDefault(true);
    cmdOk->setAutoDefault(true);
    // Without auto-default, Cancel does not take over the default role when it has the focus, so
    // Enter still goes to OK.
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    // The manager must exist before InitSheet runs, because InitSheet asks it for the grid's edit
    // wrapper and for the colours.
    mclsEditManager = new clsEditManager(this);
    mclsEditManager->InitClass(this);
    modHelp::SetHelpContext(this, cooling ? 58 : 59);
    // The cooling table is narrower than the caption: the window is at least
    // as wide as the title bar needs to show the caption whole beside its
    // icon and buttons.
    setMinimumWidth(MinimumTitleWidth());
    InitSheet();
    // Placed once the table has given the dialog its size, so that it is
    // centred, and kept on the screen, as large as it opens.
    clsRegistry::Program().LoadWindowPosition(this, m_key, parent);

    connect(cmdOk, &QPushButton::clicked, this, [this] { ConfirmOK(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(fgSheet, &FlexGrid::DblClick, this, [this] {
        // A double click on a header row or column must not confirm, since the current cell would
        // then be accepted without having been clicked.
        if (fgSheet->MouseRow() >= fgSheet->FixedRows() && fgSheet->MouseCol() >= fgSheet->FixedCols())
            ConfirmOK();
    });
    connect(fgSheet, &FlexGrid::KeyDown, this, [this](int& key, int) {
        if (key == 13) {
            // The key is passed by reference; it is cleared before the dialog closes so that the
            // Enter counts as used.
            key = 0;
            ConfirmOK();
        }
    });
}

DoorOpeningDialog::~DoorOpeningDialog()
{
    clsRegistry::Program().SaveWindowPosition(this, m_key);
    if (mclsEditManager)
        mclsEditManager->TermClass();
}

void DoorOpeningDialog::closeEvent(QCloseEvent* event)
{
    // The close box acts as Cancel: the dialog hides and stays loaded.
    event->ignore();
    // The event is ignored first so that Qt does not close the window itself; reject() then hides
    // it and ends the modal loop with the Cancel result.
    reject();
}

void DoorOpeningDialog::InitSheet()
{
    FlexGrid* g = fgSheet;
    const bool cooling = m_table.TableKind() == DoorOpeningTable::Cooling;
    const int fixedCols = cooling ? 1 : 2;
    g->setEditable(0);
    g->setFocusRect(0);
    // Two header rows come before the data. With the minimum table sizes, cooling gets 14 rows and
    // 3 columns (1 fixed), heating 11 rows and 10 columns (2 fixed).
    g->setRows(2 + m_table.DataRows());
    g->setCols(fixedCols + m_table.DataCols());
    g->setFixedRows(2);
    g->setFixedCols(fixedCols);
    g->setMergeCells(2);
    g->setMergeRow(0, true);
    g->setMergeRow(1, true);
    for (int c = 0; c < g->Cols(); ++c)
        g->setMergeCol(c, true);
    if (cooling) {
        g->setColWidth(0, 2040);
        for (int c = 1; c < g->Cols(); ++c)
            g->setColWidth(c, 1005);
        g->setTextMatrix(0, 0, U("室の種類"));
        g->setTextMatrix(1, 0, U("室の種類"));
        for (int c = 0; c < m_table.DataCols(); ++c) {
            // The same title goes into every column so that the merged header row shows it as one
            // wide cell.
            g->setTextMatrix(0, 1 + c, U("扉の種類"));
            const auto h = m_table.ColHeader(c, 1);
            g->setTextMatrix(1, 1 + c, h.Text);
            g->setCell(FlexGrid::CellData, 1, 1 + c, h.ID);
        }
        for (int r = 0; r < m_table.DataRows(); ++r) {
            const auto h = m_table.RowHeader(r, 0);
            g->setTextMatrix(2 + r, 0, h.Text);
            g->setCell(FlexGrid::CellData, 2 + r, 0, h.ID);
        }
        // ColHeader may break a door type's name in two, so this header row gets the height of two
        // lines.
        g->setRowHeight(1, 2 * 285);
    } else {
        g->setColWidth(0, 645);
        g->setColWidth(1, 645);
        for (int c = 2; c < g->Cols(); ++c)
            g->setColWidth(c, 795);
        g->setTextMatrix(0, 0, U("出入人数p"));
        g->setTextMatrix(0, 1, U("出入人数p"));
        g->setTextMatrix(1, 0, QStringLiteral("h"));
        g->setTextMatrix(1, 1, U("Δt"));
        for (int c = 0; c < m_table.DataCols(); ++c) {
            const auto door = m_table.ColHeader(c, 0);
            const auto passer = m_table.ColHeader(c, 1);
            g->setTextMatrix(0, 2 + c, door.Text);
            g->setCell(FlexGrid::CellData, 0, 2 + c, door.ID);
            g->setTextMatrix(1, 2 + c, passer.Text);
            g->setCell(FlexGrid::CellData, 1, 2 + c, passer.ID);
        }
        for (int r = 0; r < m_table.DataRows(); ++r) {
            const auto height = m_table.RowHeader(r, 0);
            const auto diff = m_table.RowHeader(r, 1);
            // A height stands once, in the middle row of its block.
            if (r % m_table.BlockRows() == m_table.BlockRows() / 2)
                g->setTextMatrix(2 + r, 0, height.Text);
            // The ID is stored in every row of the block, although the text stands in one. With 3
            // rows per block the text is in data rows 1, 4 and 7.
            g->setCell(FlexGrid::CellData, 2 + r, 0, height.ID);
            g->setTextMatrix(2 + r, 1, diff.Text);
            g->setCell(FlexGrid::CellData, 2 + r, 1, diff.ID);
        }
    }
    // Merging was switched on for all columns above. It is taken back for the data area, columns
    // here and rows below, or neighbouring cells with equal values would run together and look
    // like one entry.
    for (int c = fixedCols; c < g->Cols(); ++c) {
        g->setMergeCol(c, false);
        g->setColAlignment(c, FlexGrid::AlignCenter);
    }
    // In cooling the two equal title cells of column 0 should merge. In heating the column holds a
    // height with blank cells around it, which stay separate.
    g->setMergeCol(0, cooling);
    for (int r = 2; r < g->Rows(); ++r)
        g->setMergeRow(r, false);
    for (int r = 0; r < m_table.DataRows(); ++r)
        for (int c = 0; c < m_table.DataCols(); ++c)
            g->setTextMatrix(2 + r, fixedCols + c, m_table.CellText(r, c));
    if (clsEditFlexGrid* w = mclsEditManager->GetEditFlexGrid(g)) {
        // The grid shows the whole table without scroll bars. Its size is fitted and then frozen,
        // so this has to follow the setting of the row and column counts, widths and texts.
        g->setScrollBars(0);
        w->AutoFitSize(3);
        g->setFixedSize(g->size());
        w->setKeepSelectionVisible(true);
    }
    mclsEditManager->FlexGridsSetColors(modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignProtectedCell).Color, -1,
                                        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignTitleBack).Color,
                                        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignTitleText).Color, -1, -1, -1);
    // The blocks of the handbook table: cooling after its first door type;
    // heating between its door types and between its building heights.
    std::vector<int> columns, rows;
    // Each listed column gets a line on its right edge. Cooling lists only column 1; heating lists
    // every data column but the last, which is columns 2 to 8 in a grid of 10.
    const int lastColumn = cooling ? fixedCols : g->Cols() - 2;
    for (int c = fixedCols; c <= lastColumn; ++c)
        columns.push_back(c);
    // The line goes below the last row of each block except the final one. With blocks of 3 in 9
    // data rows, r is 3 and 6, giving grid rows 4 and 7.
    if (!cooling)
        for (int r = m_table.BlockRows(); r < m_table.DataRows(); r += m_table.BlockRows())
            rows.push_back(g->FixedRows() + r - 1);
    // The overlay makes itself a child of the grid's viewport, which deletes it, so no pointer is
    // kept.
    new GridSeparatorLines(g, std::move(columns), std::move(rows));
    // Starts on the first data cell, so a choice exists even before SelectIDs is called.
    g->Select(2, fixedCols);
    adjustSize();
}

int DoorOpeningDialog::MinimumTitleWidth() const
{
    QFont font = QApplication::font();
    font.setBold(true);
    const int bar = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), QFontMetrics(font).height());
    // Five bar heights are reserved beside the caption. A caption of 400 pixels and a bar of 30
    // give 550.
    return QFontMetrics(font).horizontalAdvance(windowTitle()) + 5 * bar;
}

int DoorOpeningDialog::dataRow() const
{
    // Grid rows count the headers, table rows do not: grid row 2 is data row 0.
    return fgSheet->Row() - fgSheet->FixedRows();
}

int DoorOpeningDialog::dataCol() const
{
    return fgSheet->Col() - fgSheet->FixedCols();
}

void DoorOpeningDialog::SelectIDs(const std::vector<std::int32_t>& IDs)
{
    int row = 0, col = 0;
    // Find can fail with one index set and the other still -1, so both are reset. A known room
    // with an unknown door type therefore selects the first data cell, not the room's row.
    if (!m_table.Find(IDs, row, col)) {
        row = 0;
        col = 0;
    }
    fgSheet->Select(fgSheet->FixedRows() + row, fgSheet->FixedCols() + col);
    fgSheet->ShowCell(fgSheet->Row(), fgSheet->Col());
}

std::vector<std::int32_t> DoorOpeningDialog::SelectedIDs() const
{
    // The IDs come back in the order SelectIDs accepts, so a stored result can be passed in again.
    return m_table.IDsOf(dataRow(), dataCol());
}

QString DoorOpeningDialog::SelectedNote() const
{
    return m_table.Note(dataRow(), dataCol());
}

QString DoorOpeningDialog::SelectedValue() const
{
    return m_table.Value(dataRow(), dataCol());
}

void DoorOpeningDialog::ConfirmOK()
{
    // Set before accept(), so that anything reacting to the dialog's end already sees OK() as
    // true.
    m_ok = true;
    accept();
}
