#include "pages/conditions/ConditionPageFrame.h"

#include "app/IMainWindow.h"
#include "calc/AutumnSwitch.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "model/clsRoomCondition.h"
#include "pages/conditions/ConditionPageToolBar.h"
#include "pages/conditions/GridHeaderFit.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "platform/widgets/ComboListSpec.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/GridColumnFit.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/clsPopupMenu.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modUtilityControl.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

} // namespace

ConditionPageFrame::ConditionPageFrame(const Settings& PageSettings, QWidget* parent)
    : DocumentPage(parent)
    , m_settings(PageSettings)
{
    m_columnMap.assign(size_t(m_settings.ListCols), 0);
    BuildFrame();
}

ConditionPageFrame::~ConditionPageFrame() = default;

clsEditFlexGrid* ConditionPageFrame::Wrapper(const FlexGrid* Grid) const
{
    return mclsEditManager ? mclsEditManager->GetEditFlexGrid(Grid) : nullptr;
}

void ConditionPageFrame::BuildFrame()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ConditionPageToolBar bar(this, m_settings.TitlesLength);
    if (m_settings.CellLegend)
        bar.AddCellLegend();
    tlbToolBar = bar.ToolBar;
    tbPageView = bar.PageView;
    tbListView = bar.ListView;
    tbEnterRight = bar.EnterRight;
    tbEnterDown = bar.EnterDown;
    fraDrawListTitles = bar.TitlesFrame;
    cboDrawListTitles = bar.Titles;
    m_titlesAction = bar.TitlesAction;
    fraCellExp = bar.Legend;
    lblCellExpNormal = bar.LegendNormal;
    lblCellExpLock = bar.LegendLock;
    lblCellExpRefer = bar.LegendRefer;
    layout->addWidget(tlbToolBar);

    splPane = new QSplitter(Qt::Horizontal, this);
    splPane->setObjectName(QStringLiteral("splPane"));
    splPane->setChildrenCollapsible(false);
    layout->addWidget(splPane, 1);

    fraPage = new QWidget(splPane);
    fraPage->setObjectName(QStringLiteral("fraPage"));
    fraPage->setAutoFillBackground(true);
    auto* page = new QVBoxLayout(fraPage);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(6);
    fgRoomNames = new FlexGrid(fraPage);
    fgRoomNames->setObjectName(QStringLiteral("fgRoomNames"));
    page->addWidget(fgRoomNames, 0, Qt::AlignLeft);
    PageBody = new QVBoxLayout;
    PageBody->setSpacing(6);
    page->addLayout(PageBody, 1);

    // The condition grids in their viewport; the page places it.
    vptRoomCondition = new QScrollArea(fraPage);
    vptRoomCondition->setObjectName(QStringLiteral("vptRoomCondition"));
    vptRoomCondition->setWidgetResizable(false);
    vptRoomCondition->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("vptRoomConditionContent"));
    for (int g = 0; g < RoomConditionLayout::GroupCount; ++g) {
        auto* grid = new FlexGrid(content);
        grid->setObjectName(QString::fromUtf8(RoomConditionLayout::GroupOf(g).GridName));
        grid->setEditable(2);
        ConditionGrids[size_t(g)] = grid;
    }
    vptRoomCondition->setWidget(content);

    auto* navi = new QHBoxLayout;
    cmdNavi[0] = new QPushButton(U(m_settings.PreviousText), fraPage);
    cmdNavi[1] = new QPushButton(U(m_settings.NextText), fraPage);
    cmdNavi[0]->setObjectName(QStringLiteral("cmdNavi0"));
    cmdNavi[1]->setObjectName(QStringLiteral("cmdNavi1"));
    navi->addWidget(cmdNavi[0]);
    navi->addWidget(cmdNavi[1]);
    navi->addStretch(1);
    page->addLayout(navi);

    fgList = new FlexGrid(splPane);
    fgList->setObjectName(QStringLiteral("fgList"));
    splPane->addWidget(fraPage);
    splPane->addWidget(fgList);
    splPane->setStretchFactor(0, 3);
    splPane->setStretchFactor(1, 1);
    fgRoomNames->setEditable(2);
    fgList->setEditable(2);
    AddEnterControl(cboDrawListTitles);
}

void ConditionPageFrame::AddNamesFollower(FlexGrid* Grid)
{
    m_namesFollowers.push_back(Grid);
}

void ConditionPageFrame::AddEnterControl(QWidget* Control)
{
    m_enterControls.push_back(Control);
    Control->installEventFilter(this);
    // While a combo's list is open its keys go to the list: Enter there takes
    // the entry and moves on too.
    if (auto* combo = qobject_cast<QComboBox*>(Control)) {
        m_enterLists.emplace_back(combo->view(), combo);
        combo->view()->installEventFilter(this);
    }
}

// ======================================================================= load

void ConditionPageFrame::Load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ConditionPageToolBar::SetIcons(tbPageView, tbListView, tbEnterRight, tbEnterDown);
    mclsEditManager = new clsEditManager(this);
    mPopupMenu = new clsPopupMenu(this);
    mPopupMenu->InitClass();
    fraPage->setBackgroundRole(QPalette::Button);
    SetHelpContextID(m_settings.LoadHelp);

    mclsEditManager->InitClass(this);
    InitPage();
    ConnectFrameEvents();
    if (IMainWindow* main = IMainWindow::Current())
        main->setEditManager(mclsEditManager);
    SetColors();
    LoadPage();
    m_loaded = true;
    QApplication::restoreOverrideCursor();
}

void ConditionPageFrame::LoadPage()
{
    clsEditFlexGrid* list = Wrapper(fgList);
    std::unique_ptr<clsDocumentGeneral> general;
    if (clsDataDocument::Current() != nullptr)
        general = std::make_unique<clsDocumentGeneral>();
    auto item = [&](std::int32_t id) { return general ? general->ValueLong(id) : 0; };
    BeforeLoadPage(general.get());

    list->SetRedraw(false);
    list->EventLock();
    const int stored = modUtilityControl::FindItemData(cboDrawListTitles, item(m_settings.ListItem));
    cboDrawListTitles->setCurrentIndex(stored);
    ShowColumnGroup(modUtilityControl::GetItemData(cboDrawListTitles));
    FillList();
    list->SetDataRowHeight(315);
    list->RowNumberRefresh(-1, 0);

    int row = fgList->FixedRows();
    if (const std::int32_t rowID = item(m_settings.RowItem); rowID > 0)
        for (int r = fgList->FixedRows(); r < fgList->Rows(); ++r)
            if (GetRowID(r) == rowID) {
                row = r;
                break;
            }
    fgList->Select(row, fgList->FixedCols());
    if (fgList->isVisible()) {
        fgList->ShowCell(row, fgList->FixedCols());
    } else {
        // The page loading: the grid is not laid out and its view has no
        // height yet, so that ShowCell would scroll the row above that
        // empty view and the list would open with it hidden. The list
        // opens with the row at its top.
        fgList->setTopRow(row);
    }

    // Only buttons 1 and 2 are views: any other stored value falls back to
    // the page view.
    int view = item(m_settings.ViewItem);
    if (view < 1 || view > 2)
        view = 1;
    (view == 1 ? tbPageView : tbListView)->setChecked(true);
    ToolButtonClick(view);

    int enter = item(m_settings.EnterItem);
    if (enter == 0)
        enter = 1;
    list->setEnterActionMode(enter);
    (enter == 1 ? tbEnterRight : tbEnterDown)->setChecked(true);

    list->EventUnlock();
    list->SetRedraw(true);
    AfterLoadPage(general.get());
}

void ConditionPageFrame::Unload()
{
    if (!m_loaded)
        return;
    // A cell still in edit goes into the page's data now, while the page is
    // whole; one that its checks refuse is dropped.
    FlexGrid::FinishEdits(this);
    m_loaded = false;
    if (IMainWindow* main = IMainWindow::Current())
        if (main->EditManager() == mclsEditManager)
            main->setEditManager(nullptr);
    if (mclsEditManager)
        mclsEditManager->TermClass();
    if (mPopupMenu)
        mPopupMenu->TermClass();
    UnloadPage();
    // The grids outlive the page's own part while the window is torn down:
    // none of their events reaches the page any more.
    for (FlexGrid* g : findChildren<FlexGrid*>())
        disconnect(g, nullptr, this, nullptr);
}

// ==================================================================== events

void ConditionPageFrame::ConnectFrameEvents()
{
    connect(tbPageView, &QAction::triggered, this, [this] { ToolButtonClick(1); });
    connect(tbListView, &QAction::triggered, this, [this] { ToolButtonClick(2); });
    connect(tbEnterRight, &QAction::triggered, this, [this] { ToolButtonClick(4); });
    connect(tbEnterDown, &QAction::triggered, this, [this] { ToolButtonClick(5); });
    connect(cboDrawListTitles, qOverload<int>(&QComboBox::activated), this, [this](int) {
        ShowColumnGroup(modUtilityControl::GetItemData(cboDrawListTitles));
        // A group taken from the open list goes on to the list; one chosen
        // in place by a key or the wheel leaves the focus on the combo, so
        // that the next key chooses again.
        if (!m_titlesChosenInPlace)
            fgList->setFocus();
    });
    connect(cmdNavi[0], &QPushButton::clicked, this, [this] { NaviClick(0); });
    connect(cmdNavi[1], &QPushButton::clicked, this, [this] { NaviClick(1); });

    // The list.
    connect(fgList, &FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        if (newRow != oldRow)
            ShowCurrentItem(newRow);
    });
    connect(fgList, &FlexGrid::KeyDown, this, [this](int& k, int) { ListKeyDown(k); });
    connect(fgList, &FlexGrid::BeforeMouseDown, this,
            [this](int, int, double, double, bool& cancel) { ListBeforeMouseDown(cancel); });
    connect(fgList, &FlexGrid::GotFocus, this, [this] { ListFocus(true); });
    connect(fgList, &FlexGrid::LostFocus, this, [this] { ListFocus(false); });
    connect(fgList, &FlexGrid::ValidateEdit, this, [this](int, int c, bool&) { LightFactorValidate(fgList, c); });

    // The row commands of the list.
    clsEditFlexGrid* list = Wrapper(fgList);
    connect(list, &clsEditFlexGrid::BeforeInsertRows, this,
            [this](int r1, int r2, bool& cancel) { BeforeInsertRows(r1, r2, cancel); });
    connect(list, &clsEditFlexGrid::AfterInsertRows, this, [this](int r1, int r2) { AfterInsertRows(r1, r2); });
    connect(list, &clsEditFlexGrid::QueryDeleteRows, this,
            [this](int r1, int r2, bool& cancel, bool cut) { QueryDeleteRows(r1, r2, cancel, cut); });
    connect(list, &clsEditFlexGrid::BeforeDeleteRows, this, [this](int r1, int r2) { BeforeDeleteRows(r1, r2); });
    connect(list, &clsEditFlexGrid::AfterDeleteRows, this, [this] { AfterDeleteRows(); });
    connect(list, &clsEditFlexGrid::BeforeCopyRow, this,
            [this](int row, bool&, QString&, QVariant& data) { BeforeCopyRow(row, data); });
    connect(list, &clsEditFlexGrid::AfterPasteRows, this,
            [this](int r1, int r2, QList<QVariant>& datas, int) { AfterPasteRows(r1, r2, datas); });

    // The page grids.
    connect(Wrapper(fgRoomNames), &clsEditFlexGrid::Advance, this,
            [this](int key) { FlexGridAdvance(fgRoomNames, key); });
    for (FlexGrid* g : m_namesFollowers)
        connect(Wrapper(g), &clsEditFlexGrid::Advance, this, [this, g](int key) { FlexGridAdvance(g, key); });
    // The page's area scrolls to a grid that gets the focus and to its
    // current cell as it moves by the one rule for every control
    // (FocusScroll, applied by the focus guard the edit manager installs).
    for (FlexGrid* g : ConditionGrids) {
        clsEditFlexGrid* w = Wrapper(g);
        connect(g, &FlexGrid::LostFocus, this, [g] { g->viewport()->update(); });
        connect(g, &FlexGrid::ValidateEdit, this, [this, g](int, int c, bool&) { LightFactorValidate(g, c); });
        // A click on the grid's caption (its fixed column) focuses the grid
        // on its first item.
        connect(g, &FlexGrid::BeforeMouseDown, this, [g](int, int, double, double, bool& cancel) {
            if (g->MouseCol() < 0 || g->MouseCol() >= g->FixedCols())
                return;
            g->setFocus();
            g->Select(g->Row(), g->FixedCols());
            cancel = true;
        });
        connect(w, &clsEditFlexGrid::Advance, this, [this, g](int key) { FlexGridAdvance(g, key); });
    }

    // The pop-up menu of every grid of the page.
    for (FlexGrid* g : findChildren<FlexGrid*>())
        if (clsEditFlexGrid* w = Wrapper(g))
            connect(w, &clsEditFlexGrid::PupupMenuShow, this, [this](int, int) { PopupMenuShow(); });
    connect(mPopupMenu, &clsPopupMenu::Click, this, [this](int, const QString& tag, int) {
        if (MenuClick(tag))
            return;
        if (IMainWindow* main = IMainWindow::Current())
            main->CommandDo(tag);
    });
    // A paste into the frozen columns of the list (name, number) shows the
    // pasted row's item.
    connect(mclsEditManager, &clsEditManager::AfterEditPasteClick, this, [this](QWidget* ctrl) {
        if (ctrl == fgList && fgList->Col() < fgList->FixedCols() + fgList->FrozenCols())
            ShowCurrentItem(fgList->Row());
    });
}

void ConditionPageFrame::StatusNotice(const QString& Message)
{
    if (mclsEditManager)
        mclsEditManager->EntryNotice(Message);
}

void ConditionPageFrame::StatusNotice(const EntryRuling& Ruling)
{
    if (mclsEditManager)
        mclsEditManager->EntryNotice(Ruling);
}

bool ConditionPageFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    // The combo chooses its entry while it handles the event, after this.
    if (Watched == cboDrawListTitles && (Event->type() == QEvent::KeyPress || Event->type() == QEvent::Wheel)) {
        m_titlesChosenInPlace = true;
        QTimer::singleShot(0, this, [this] { m_titlesChosenInPlace = false; });
    }
    if (Event->type() != QEvent::KeyPress)
        return DocumentPage::eventFilter(Watched, Event);
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return DocumentPage::eventFilter(Watched, Event);
    const bool backwards = (key->modifiers() & Qt::ShiftModifier) != 0;
    // Enter in the open list of a combo: the list takes its entry and closes;
    // then the focus moves on like Tab, unless choosing the entry has already
    // sent it elsewhere.
    for (const auto& [list, combo] : m_enterLists) {
        if (list != Watched)
            continue;
        QTimer::singleShot(0, combo, [combo = combo, backwards] {
            // (The window's focus widget: while the list closes, the window
            // may not be active yet.)
            if (combo->window()->focusWidget() != combo || combo->view()->isVisible())
                return;
            QKeyEvent tab(QEvent::KeyPress, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                          backwards ? Qt::ShiftModifier : Qt::NoModifier);
            QCoreApplication::sendEvent(combo, &tab);
        });
        return DocumentPage::eventFilter(Watched, Event);
    }
    if (std::find(m_enterControls.begin(), m_enterControls.end(), Watched) != m_enterControls.end()) {
        std::int16_t code = 13;
        const std::int16_t shift = backwards ? 1 : 0;
        modProjectModule::EnterKeyDown(code, shift);
        if (code == 0)
            return true;
    }
    return DocumentPage::eventFilter(Watched, Event);
}

// ================================================================ row data

std::int32_t ConditionPageFrame::GetRowID(int Row) const
{
    if (Row < fgList->FixedRows() || Row >= fgList->Rows())
        return 0;
    const QVariant data = fgList->RowData(Row);
    return data.isValid() ? data.toInt() : 0;
}

void ConditionPageFrame::SetRowID(int Row, std::int32_t ID)
{
    if (Row >= 0)
        fgList->setRowData(Row, ID);
}

std::int32_t ConditionPageFrame::NextRowID(int Row) const
{
    for (int r = Row + 1; r < fgList->Rows(); ++r)
        if (const std::int32_t id = GetRowID(r); id > 0)
            return id;
    return -1;
}

void ConditionPageFrame::SetUpListGrid(int Cols, int FrozenCols, int MaxRows)
{
    FlexGrid* g = fgList;
    g->setCols(Cols);
    g->setFixedCols(1);
    g->setFrozenCols(FrozenCols);
    g->setRows(4 + 1);
    g->setFixedRows(4);
    g->setMergeCells(2);
    for (int r = 0; r < 4; ++r)
        g->setMergeRow(r, true);
    g->setColWidth(0, 405);
    clsEditFlexGrid* w = Wrapper(g);
    w->setHeaderClickSelect(2);
    w->setRowNumberVisible(true);
    w->setKeepSelectionVisible(true);
    w->setCursorHeaderHighlight(2);
    w->setMaxDataRows(MaxRows);
}

void ConditionPageFrame::SetUpItemColumn(int Col, std::int32_t Item, const QString& ListText)
{
    const RoomConditionLayout::ItemLayout& item = RoomConditionLayout::Item(Item);
    FlexGrid* g = fgList;
    g->setTextMatrix(0, Col, item.ListGroupCaption);
    for (int r = 1; r < 4; ++r)
        g->setTextMatrix(r, Col, RoomConditionLayout::HeaderText(item.ListHeaders, r - 1, 3));
    g->setMergeCol(Col, true);
    g->setColWidth(Col, item.ListWidth);
    g->setColAlignment(Col, item.ListLeft ? FlexGrid::AlignLeft : FlexGrid::AlignCenter);
    if (!item.NumberFormat.isEmpty())
        Wrapper(g)->setColNumberFormat(Col, item.NumberFormat);
    Wrapper(g)->setColRequired(Col, RoomConditionEntry::RequiredName(Item));
    if (!ListText.isEmpty())
        g->setColComboList(Col, ListText);
}

void ConditionPageFrame::FitListHeaders()
{
    fgList->setRowHeight(3, 2 * 285);
    GridHeaderFit::FitColumns(fgList);
    // A drop-down cell shows its longest entry whole beside its button.
    QList<int> lists;
    for (int c = fgList->FixedCols(); c < fgList->Cols(); ++c)
        if (!fgList->ColComboList(c).isEmpty())
            lists << c;
    GridColumnFit::WidenToTexts(*fgList, lists);
}

void ConditionPageFrame::SetModified()
{
    if (clsDataDocument* document = clsDataDocument::Current())
        document->DataAccess().SetModified(true);
}

void ConditionPageFrame::SetModifiedByEntry()
{
    if (!std::exchange(m_entryKept, false))
        SetModified();
}

QStringList ConditionPageFrame::StoredItems(const clsRoomCondition& Condition)
{
    QStringList stored;
    for (std::int32_t item = 1; item <= 53; ++item)
        if (item != rciDraftOtherValue)
            stored << (Condition.IsInherited(item)            ? QStringLiteral("*")
                   : RoomConditionEntry::IsChoiceItem(item) ? QString::number(RoomConditionEntry::ItemID(Condition, item))
                                                            : RoomConditionEntry::ItemText(Condition, item));
    return stored;
}

int ConditionPageFrame::ViewColumn(int ViewKind, int ListColumn) const
{
    if (ViewKind == 1 && ListColumn >= 0 && ListColumn < int(m_columnMap.size()))
        return m_columnMap[size_t(ListColumn)];
    return ListColumn;
}

// ===================================================================== views

void ConditionPageFrame::ShowColumnGroup(int Group)
{
    int first = 1, last = 0;
    ColumnGroupRange(Group, first, last);
    fgList->Select(fgList->Row(), fgList->Col());
    // The frozen columns (name, number) always show.
    for (int c = fgList->FixedCols() + fgList->FrozenCols(); c < fgList->Cols(); ++c) {
        const bool hidden = c < first || c > last || ColumnHiddenInGroup(Group, c);
        if (fgList->ColHidden(c) != hidden)
            fgList->setColHidden(c, hidden);
    }
    if (first <= last && (fgList->ColHidden(fgList->Col()) || fgList->Col() < fgList->FixedCols())) {
        int target = first;
        while (target <= last && fgList->ColHidden(target))
            ++target;
        if (target <= last)
            fgList->setCol(target);
    }
    fgList->Select(fgList->Row(), fgList->Col());
    fgList->setLeftCol(fgList->FixedCols());
    if (fgList->Row() >= fgList->FixedRows() && fgList->Col() >= fgList->FixedCols())
        fgList->ShowCell(fgList->Row(), fgList->Col());
}

bool ConditionPageFrame::SetViewMode(int Mode)
{
    if (Mode == m_viewMode)
        return false;
    if (m_viewMode == 1)
        CommitPageView();
    m_viewMode = Mode;
    // The view buttons follow the view, whoever changed it.
    if (QAction* button = Mode == 1 ? tbPageView : Mode == 2 ? tbListView : nullptr)
        button->setChecked(true);
    if (Mode == 1) {
        fgList->setRowSel(fgList->Row());
        ShowCurrentItem(fgList->Row());
        fraPage->setVisible(true);
        // The tool bar shows and hides its widgets through their actions.
        m_titlesAction->setVisible(false);
        ShowColumnGroup(m_settings.PageViewGroup);
        // Beside the page the list shows its frozen columns whole.
        const int listWidth = fgList->FixedColsWidthPx() + fgList->FrozenColsWidthPx() + 2 * fgList->frameWidth()
                              + fgList->verticalScrollBar()->sizeHint().width();
        fgList->setMinimumWidth(listWidth);
        if (isVisible())
            fgList->setFocus();
    } else {
        fgList->setMinimumWidth(0);
        fraPage->setVisible(false);
        m_titlesAction->setVisible(true);
        ShowColumnGroup(modUtilityControl::GetItemData(cboDrawListTitles));
        // The Enter-direction buttons serve the list, which has the whole
        // page now.
        tbEnterRight->setEnabled(true);
        tbEnterDown->setEnabled(true);
    }
    ViewChanged();
    fgList->ShowCell(fgList->Row(), fgList->Col());
    return true;
}

void ConditionPageFrame::ToolButtonClick(int Button)
{
    switch (Button) {
    case 1:
    case 2:
        if ((Button == 1 ? tbPageView : tbListView)->isChecked())
            SetViewMode(Button);
        SetHelpContextID(m_viewMode == 1   ? m_settings.PageViewHelp
                         : m_viewMode == 2 ? m_settings.ListViewHelp
                                           : m_settings.LoadHelp);
        break;
    case 4:
        if (clsEditFlexGrid* w = Wrapper(fgList))
            w->setEnterActionMode(1);
        break;
    case 5:
        if (clsEditFlexGrid* w = Wrapper(fgList))
            w->setEnterActionMode(4);
        break;
    default: break;
    }
}

void ConditionPageFrame::UpdateNaviButtons()
{
    const bool back = fgList->Row() > fgList->FixedRows();
    const bool next = fgList->Row() < fgList->Rows() - 1;
    if (cmdNavi[0]->isEnabled() != back)
        cmdNavi[0]->setEnabled(back);
    if (cmdNavi[1]->isEnabled() != next)
        cmdNavi[1]->setEnabled(next);
}

void ConditionPageFrame::NaviClick(int Index)
{
    int row = fgList->Row() + (Index == 1 ? 1 : -1);
    row = std::clamp(row, fgList->FixedRows(), fgList->Rows() - 1);
    fgList->setRow(row);
    fgList->ShowCell(row, fgList->Col());
    fgList->Select(row, fgList->FixedCols(), row, fgList->Cols() - 1);
    UpdateNaviButtons();
    if (!HasCurrentItem())
        fgRoomNames->setFocus();
}

// ================================================================== the list

// Down from an item's row into the blank row below lands on its first
// open cell, where a new item is typed.
void ConditionPageFrame::ListKeyDown(int& KeyCode)
{
    if (KeyCode != 40)
        return;
    const int next = fgList->Row() + 1;
    if (next >= fgList->Rows() || GetRowID(next) != 0)
        return;
    if (!Wrapper(fgList)->CellLocked(next, fgList->Col()))
        return;
    fgList->Select(next, fgList->FixedCols());
    KeyCode = 0;
}

// A press on a group caption (above a column's own header rows) makes the
// column current and goes no further.
void ConditionPageFrame::ListBeforeMouseDown(bool& Cancel)
{
    const int row = fgList->MouseRow();
    const int col = fgList->MouseCol();
    if (col < 0)
        return;
    if (row < Wrapper(fgList)->ColHeaderTopRow(col)) {
        if (col >= fgList->FixedCols())
            fgList->setCol(col);
        Cancel = true;
    }
}

// In the page view the Enter-direction buttons serve the list only while it
// has the focus; without it, the list shows its whole current row.
void ConditionPageFrame::ListFocus(bool Got)
{
    if (m_viewMode != 1)
        return;
    // A menu worked by keys holds the focus on the menu bar while its
    // commands act on the list's cell: the list stays as the user left it,
    // its cell current and alone selected, its entry buttons enabled.
    if (!Got && qobject_cast<QMenuBar*>(QApplication::focusWidget()))
        return;
    if (Got) {
        fgList->Select(fgList->Row(), fgList->Col());
    } else {
        fgList->ShowCell(fgList->Row(), fgList->Col());
        fgList->Select(fgList->Row(), fgList->FixedCols(), fgList->Row(), fgList->Cols() - 1);
    }
    tbEnterRight->setEnabled(Got);
    tbEnterDown->setEnabled(Got);
}

// An entry chosen from the lists of the load delay factor and the troffer
// heat removal stands for its factor: the cell receives the factor.
void ConditionPageFrame::LightFactorValidate(FlexGrid* Grid, int Col)
{
    const std::int32_t item = ItemOfCell(Grid, Col);
    if (item != 23 && item != 24 && item != 27 && item != 28)
        return;
    const auto list = RoomConditionLayout::Item(item).List;
    const int index = Grid->ComboIndex();
    if (index < 0)
        return;
    const auto parsed = ParseComboList(RoomConditionLayout::ListText(list));
    if (index >= parsed.Items.size() || parsed.Items.at(index).Text != Grid->EditText())
        return;
    const QString factor = RoomConditionLayout::ListFactor(list, index);
    if (!factor.isEmpty())
        Grid->setEditText(factor);
}

// ====================================================== Enter and arrow keys

void ConditionPageFrame::FocusFirstCell(FlexGrid* Grid)
{
    Grid->Select(Grid->FixedRows(), Grid->FixedCols());
    Grid->ShowCell(Grid->FixedRows(), Grid->FixedCols());
    Grid->setFocus();
}

void ConditionPageFrame::AdvanceFromNames(int KeyCode)
{
    FlexGrid* first = ConditionGrids[0];
    if (KeyCode == 13)
        FocusFirstCell(first);
    else if (KeyCode == 40)
        first->setFocus();
}

void ConditionPageFrame::FlexGridAdvance(FlexGrid* fg, int KeyCode)
{
    if (KeyCode != 13 && KeyCode != 38 && KeyCode != 40)
        return;
    // The column of the target grid that stands under the current column of
    // fg, on its first data row.
    auto aligned = [fg](FlexGrid* g) {
        g->setRow(g->FixedRows());
        const int left = fg->columnViewportPosition(fg->Col()) + fg->mapTo(fg->window(), QPoint(0, 0)).x();
        for (int c = g->Cols() - 1; c >= g->FixedCols(); --c) {
            if (g->ColHidden(c))
                continue;
            const int x = g->columnViewportPosition(c) + g->mapTo(g->window(), QPoint(0, 0)).x();
            if (x <= left) {
                g->Select(g->Row(), c);
                break;
            }
        }
        g->setFocus();
    };
    if (fg == fgRoomNames) {
        if (KeyCode != 38)
            AdvanceFromNames(KeyCode);
        return;
    }
    if (std::find(m_namesFollowers.begin(), m_namesFollowers.end(), fg) != m_namesFollowers.end()) {
        if (KeyCode == 38)
            fgRoomNames->setFocus();
        return;
    }
    const int k = int(std::find(ConditionGrids.begin(), ConditionGrids.end(), fg) - ConditionGrids.begin());
    const int last = int(ConditionGrids.size()) - 1;
    if (k > last)
        return;
    if (KeyCode == 13) {
        if (k < last) {
            FlexGrid* g = ConditionGrids[size_t(k + 1)];
            FocusFirstCell(g);
            if (clsEditFlexGrid* w = Wrapper(g))
                w->EnterAction(true);
        }
    } else if (KeyCode == 38) {
        if (k == 0)
            fgRoomNames->setFocus();
        else
            aligned(ConditionGrids[size_t(k - 1)]);
    } else if (k < last) {
        aligned(ConditionGrids[size_t(k + 1)]);
    }
}

// ================================================================ DataUpdate

// A pending edit of any grid of the page is committed (the active control
// may not be tracked yet while the page has just been shown).
bool ConditionPageFrame::CommitActiveEdit()
{
    for (FlexGrid* g : findChildren<FlexGrid*>())
        if (g->EditWindow() != nullptr)
            g->setCol(g->Col());
    return true;
}

void ConditionPageFrame::DataUpdate(bool& Cancel)
{
    Cancel = false;
    if (!m_loaded)
        return;
    if (!CommitActiveEdit()) {
        Cancel = true;
        return;
    }
    if (m_viewMode == 1)
        CommitPageView();
    SaveViewState();
}

void ConditionPageFrame::SaveViewState()
{
    if (clsDataDocument::Current() == nullptr)
        return;
    clsDocumentGeneral general;
    general.SetValueLong(m_settings.ViewItem, tbPageView->isChecked() ? 1 : 2);
    general.SetValueLong(m_settings.ListItem, std::max(0, modUtilityControl::GetItemData(cboDrawListTitles)));
    general.SetValueLong(m_settings.RowItem, GetRowID(fgList->Row()));
    general.SetValueLong(m_settings.EnterItem, Wrapper(fgList)->EnterActionMode());
    SaveMoreViewState(general);
}

// ==================================================================== colours

void ConditionPageFrame::EnvironmentColorChanged()
{
    if (m_loaded)
        SetColors();
}

void ConditionPageFrame::SetColors()
{
    using namespace modProjectModule;
    mclsEditManager->FlexGridsSetColors(CurrentObjectDesign(ObjectDesignProtectedCell).Color, -1,
                                        CurrentObjectDesign(ObjectDesignTitleBack).Color,
                                        CurrentObjectDesign(ObjectDesignTitleText).Color, -1, -1, -1);
    ColorsChanged();
    if (m_viewMode != 0)
        ShowCurrentItem(fgList->Row());
}

// ============================================================= pop-up menu

void ConditionPageFrame::PopupMenuShow()
{
    clsEditManager* m = mclsEditManager;
    m->StateRefresh();
    mPopupMenu->Clear();
    m->AddPopupMenuCommands(*mPopupMenu);
    AddMenuEntries();
    mPopupMenu->Show(-1, -1);
}
