// The frame of the common-conditions page: controls, load and unload, the
// two views, the column groups of the list, navigation, the Enter and arrow
// moves between the page grids, scrolling, view state, colours and the grid
// pop-up menu.
#include "pages/conditions/frm共通室内条件.h"

#include "app/IMainWindow.h"
#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "data/GeneralDataItems.h"
#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRooms.h"
#include "pages/conditions/ConditionPageToolBar.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "platform/ImageList.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/SystemColors.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/clsPopupMenu.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modUtilityControl.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

} // namespace

frm共通室内条件::frm共通室内条件(QWidget* parent)
    : DocumentPage(parent)
{
    setObjectName(QStringLiteral("frm共通室内条件"));
    setWindowTitle(U("共通室内条件"));
    BuildControls();
}

frm共通室内条件::~frm共通室内条件()
{
    if (m_loaded)
        Unload();
}

clsRoomCommons* frm共通室内条件::Commons() const
{
    return ProjectModel::Current().RoomCommons.get();
}

clsEditFlexGrid* frm共通室内条件::Wrapper(const FlexGrid* Grid) const
{
    return mclsEditManager ? mclsEditManager->GetEditFlexGrid(Grid) : nullptr;
}

void frm共通室内条件::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ConditionPageToolBar bar(this, 14);
    tlbToolBar = bar.ToolBar;
    tbPageView = bar.PageView;
    tbListView = bar.ListView;
    tbEnterRight = bar.EnterRight;
    tbEnterDown = bar.EnterDown;
    fraDrawListTitles = bar.TitlesFrame;
    cboDrawListTitles = bar.Titles;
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
    page->setSpacing(8);
    fgRoomNames = new FlexGrid(fraPage);
    fgRoomNames->setObjectName(QStringLiteral("fgRoomNames"));
    page->addWidget(fgRoomNames, 0, Qt::AlignLeft);

    vptRoomCondition = new QScrollArea(fraPage);
    vptRoomCondition->setObjectName(QStringLiteral("vptRoomCondition"));
    vptRoomCondition->setWidgetResizable(false);
    vptRoomCondition->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("vptRoomConditionContent"));
    for (int g = 0; g < RoomConditionLayout::GroupCount; ++g) {
        auto* grid = new FlexGrid(content);
        grid->setObjectName(QString::fromUtf8(RoomConditionLayout::GroupOf(g).GridName));
        ConditionGrids[size_t(g)] = grid;
    }
    vptRoomCondition->setWidget(content);
    page->addWidget(vptRoomCondition, 1);

    auto* navi = new QHBoxLayout;
    cmdNavi[0] = new QPushButton(U("< 前の項目(&B)"), fraPage);
    cmdNavi[1] = new QPushButton(U("次の項目(&N) >"), fraPage);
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

    for (FlexGrid* g : ConditionGrids)
        g->setEditable(2);
    fgRoomNames->setEditable(2);
    fgList->setEditable(2);
}

// ======================================================================= load

void frm共通室内条件::Load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ConditionPageToolBar::SetIcons(tbPageView, tbListView, tbEnterRight, tbEnterDown);
    mclsEditManager = new clsEditManager(this);
    mPopupMenu = new clsPopupMenu(this);
    mPopupMenu->InitClass();
    m_current.reset();
    fraPage->setBackgroundRole(QPalette::Button);
    SetHelpContextID(48);

    mclsEditManager->InitClass(this);
    InitColumnMap();
    InitListGrid();
    InitPageGrids();
    ConnectEvents();
    ConnectRowEvents();
    if (IMainWindow* main = IMainWindow::Current())
        main->setEditManager(mclsEditManager);
    SetColors();
    LoadPage();
    m_loaded = true;
    QApplication::restoreOverrideCursor();
}

void frm共通室内条件::LoadPage()
{
    clsEditFlexGrid* list = Wrapper(fgList);
    std::unique_ptr<clsDocumentGeneral> general;
    if (clsDataDocument::Current() != nullptr)
        general = std::make_unique<clsDocumentGeneral>();
    auto item = [&](qint32 id) { return general ? general->ValueLong(id) : 0; };

    list->SetRedraw(false);
    list->EventLock();
    const int stored = modUtilityControl::FindItemData(cboDrawListTitles, item(gdiCommonPageListID));
    cboDrawListTitles->setCurrentIndex(stored);
    ShowColumnGroup(modUtilityControl::GetItemData(cboDrawListTitles));

    clsRoomCommons* commons = Commons();
    const int count = commons ? commons->Count() : 0;
    // More templates than the list's budget size the list to the data.
    if (count > list->MaxDataRows())
        list->setMaxDataRows(count);
    fgList->setRows(fgList->FixedRows() + list->MaxDataRows());
    list->setCellLocked(fgList->FixedRows(), 2, fgList->Rows() - 1, fgList->Cols() - 1, true);
    for (int n = 1; n <= count; ++n)
        ShowRoomCommonRow(fgList->FixedRows() + n - 1, commons->ItemByIndex(n));
    list->SetDataRowHeight(315);
    list->RowNumberRefresh(-1, 0);

    int row = fgList->FixedRows();
    const std::int32_t rowID = item(gdiCommonPageRowID);
    if (rowID > 0)
        for (int r = fgList->FixedRows(); r < fgList->Rows(); ++r)
            if (GetRowID(r) == rowID) {
                row = r;
                break;
            }
    fgList->Select(row, fgList->FixedCols());
    fgList->ShowCell(row, fgList->FixedCols());

    int view = item(gdiCommonPageView);
    // Only buttons 1 and 2 are views: a smaller or larger stored value falls
    // back to the page view.
    if (view < 1 || view > 2)
        view = 1;
    (view == 1 ? tbPageView : tbListView)->setChecked(true);
    ToolButtonClick(view);

    int enter = item(gdiCommonPageEnterMode);
    if (enter == 0)
        enter = 1;
    list->setEnterActionMode(enter);
    (enter == 1 ? tbEnterRight : tbEnterDown)->setChecked(true);

    list->EventUnlock();
    list->SetRedraw(true);
    mclsEditManager->ChangeCheckReset();
}

void frm共通室内条件::Unload()
{
    if (!m_loaded)
        return;
    m_loaded = false;
    if (IMainWindow* main = IMainWindow::Current())
        if (main->EditManager() == mclsEditManager)
            main->setEditManager(nullptr);
    if (mclsEditManager)
        mclsEditManager->TermClass();
    if (mPopupMenu)
        mPopupMenu->TermClass();
    m_current.reset();
}

// ==================================================================== events

void frm共通室内条件::ConnectEvents()
{
    connect(tbPageView, &QAction::triggered, this, [this] { ToolButtonClick(1); });
    connect(tbListView, &QAction::triggered, this, [this] { ToolButtonClick(2); });
    connect(tbEnterRight, &QAction::triggered, this, [this] { ToolButtonClick(4); });
    connect(tbEnterDown, &QAction::triggered, this, [this] { ToolButtonClick(5); });
    connect(cboDrawListTitles, qOverload<int>(&QComboBox::activated), this, [this](int) {
        ShowColumnGroup(modUtilityControl::GetItemData(cboDrawListTitles));
        fgList->setFocus();
    });
    connect(cmdNavi[0], &QPushButton::clicked, this, [this] { NaviClick(0); });
    connect(cmdNavi[1], &QPushButton::clicked, this, [this] { NaviClick(1); });

    // The list.
    connect(fgList, &FlexGrid::CellChanged, this, [this](int r, int c) { ListCellChanged(r, c); });
    connect(fgList, &FlexGrid::ChangeEdit, this, [this] { ChoiceEditChanged(fgList); });
    connect(fgList, &FlexGrid::ValidateEdit, this, [this](int r, int c, bool&) { LightFactorValidate(fgList, r, c); });
    connect(fgList, &FlexGrid::KeyDown, this, [this](int& k, int s) { ListKeyDown(k, s); });
    connect(fgList, &FlexGrid::BeforeMouseDown, this,
            [this](int, int, double, double, bool& cancel) { ListBeforeMouseDown(cancel); });
    connect(fgList, &FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        if (newRow != oldRow)
            ShowCurrentItem(newRow);
    });
    connect(fgList, &FlexGrid::GotFocus, this, [this] { ListFocus(true); });
    connect(fgList, &FlexGrid::LostFocus, this, [this] { ListFocus(false); });

    // The page grids.
    connect(fgRoomNames, &FlexGrid::CellChanged, this, [this](int r, int c) { PageCellChanged(fgRoomNames, r, c); });
    for (FlexGrid* g : ConditionGrids) {
        connect(g, &FlexGrid::CellChanged, this, [this, g](int r, int c) { PageCellChanged(g, r, c); });
        connect(g, &FlexGrid::ChangeEdit, this, [this, g] { ChoiceEditChanged(g); });
        connect(g, &FlexGrid::ValidateEdit, this, [this, g](int r, int c, bool&) { LightFactorValidate(g, r, c); });
        connect(g, &FlexGrid::GotFocus, this, [this, g] { ScrollGridIntoView(g); });
        connect(g, &FlexGrid::LostFocus, this, [g] { g->viewport()->update(); });
    }
    for (FlexGrid* g : ConditionGrids) {
        clsEditFlexGrid* w = Wrapper(g);
        connect(w, &clsEditFlexGrid::Advance, this, [this, g](int key) { FlexGridAdvance(g, key); });
        connect(w, &clsEditFlexGrid::RowColChange, this, [this, g] {
            if (m_viewMode == 1)
                ScrollToCurrentCell(g);
        });
    }
    connect(Wrapper(fgRoomNames), &clsEditFlexGrid::Advance, this,
            [this](int key) { FlexGridAdvance(fgRoomNames, key); });
    for (FlexGrid* g : {fgList, fgRoomNames})
        connect(Wrapper(g), &clsEditFlexGrid::PupupMenuShow, this, [this](int, int) { PopupMenuShow(); });
    for (FlexGrid* g : ConditionGrids)
        connect(Wrapper(g), &clsEditFlexGrid::PupupMenuShow, this, [this](int, int) { PopupMenuShow(); });
    connect(mPopupMenu, &clsPopupMenu::Click, this, [](int, const QString& tag, int) {
        if (IMainWindow* main = IMainWindow::Current())
            main->CommandDo(tag);
    });
    connect(mclsEditManager, &clsEditManager::AfterEditPasteClick, this, [this](QWidget* ctrl) {
        if (ctrl == fgList && fgList->Col() == fgList->FixedCols())
            ShowCurrentItem(fgList->Row());
    });
    connect(mclsEditManager, &clsEditManager::FlexGridEntryRefused, this,
            [](FlexGrid*, int, int, const QString& message) {
                if (IMainWindow* main = IMainWindow::Current())
                    main->SetStatusMessage(message);
            });
}

// ================================================================ row data

std::int32_t frm共通室内条件::GetRowID(int Row) const
{
    if (Row < 0 || Row >= fgList->Rows())
        return 0;
    const QVariant data = fgList->RowData(Row);
    return data.isValid() ? data.toInt() : 0;
}

void frm共通室内条件::SetRowID(int Row, std::int32_t ID)
{
    if (Row < 0)
        return;
    fgList->setRowData(Row, ID);
}

void frm共通室内条件::ShowCurrentItem(int Row)
{
    if (m_viewMode != 1)
        return;
    const std::int32_t id = GetRowID(Row);
    clsRoomCommons* commons = Commons();
    m_current = id != 0 && commons ? commons->Item(id) : nullptr;
    ShowPageItem();
    UpdateNaviButtons();
}

// ===================================================================== views

void frm共通室内条件::ShowColumnGroup(int Group)
{
    int first = 0, last = 0;
    RoomConditionLayout::CommonViewGroupColumns(Group, first, last);
    for (int c = 2; c < fgList->Cols(); ++c) {
        bool hidden = c < first || c > last;
        if (!hidden && !AutumnSwitch && (c == 10 || c == 11 || c == 12 || c == 35 || c == 36))
            hidden = true;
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
    fgList->ShowCell(fgList->Row(), fgList->Col());
}

void frm共通室内条件::SetViewMode(int Mode)
{
    if (Mode == m_viewMode)
        return;
    m_viewMode = Mode;
    // The view buttons follow the view, whoever changed it.
    if (QAction* button = Mode == 1 ? tbPageView : Mode == 2 ? tbListView : nullptr)
        button->setChecked(true);
    if (Mode == 1) {
        fgList->setRowSel(fgList->Row());
        ShowCurrentItem(fgList->Row());
        fraPage->setVisible(true);
        fraDrawListTitles->setVisible(false);
        ShowColumnGroup(8);
        if (isVisible())
            fgList->setFocus();
    } else {
        fraPage->setVisible(false);
        fraDrawListTitles->setVisible(true);
        ShowColumnGroup(modUtilityControl::GetItemData(cboDrawListTitles));
    }
    fgList->ShowCell(fgList->Row(), fgList->Col());
}

void frm共通室内条件::ToolButtonClick(int Button)
{
    switch (Button) {
    case 1:
    case 2:
        if ((Button == 1 ? tbPageView : tbListView)->isChecked())
            SetViewMode(Button);
        SetHelpContextID(m_viewMode == 1 ? 49 : m_viewMode == 2 ? 50 : 48);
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

void frm共通室内条件::UpdateNaviButtons()
{
    const bool back = fgList->Row() > fgList->FixedRows();
    const bool next = fgList->Row() < fgList->Rows() - 1;
    if (cmdNavi[0]->isEnabled() != back)
        cmdNavi[0]->setEnabled(back);
    if (cmdNavi[1]->isEnabled() != next)
        cmdNavi[1]->setEnabled(next);
}

void frm共通室内条件::NaviClick(int Index)
{
    int row = fgList->Row() + (Index == 1 ? 1 : -1);
    row = std::clamp(row, fgList->FixedRows(), fgList->Rows() - 1);
    fgList->setRow(row);
    fgList->ShowCell(row, fgList->Col());
    fgList->Select(row, fgList->FixedCols(), row, fgList->Cols() - 1);
    UpdateNaviButtons();
    if (!m_current)
        fgRoomNames->setFocus();
}

int frm共通室内条件::ViewColumn(int ViewKind, int ListColumn) const
{
    if (ViewKind == 1 && ListColumn >= 0 && ListColumn < int(m_columnMap.size()))
        return m_columnMap[size_t(ListColumn)];
    return ListColumn;
}

// ====================================================== Enter and arrow keys

void frm共通室内条件::FlexGridAdvance(FlexGrid* fg, int KeyCode)
{
    if (KeyCode != 13 && KeyCode != 38 && KeyCode != 40)
        return;
    auto firstCell = [](FlexGrid* g) { g->Select(g->FixedRows(), g->FixedCols()); };
    auto aligned = [fg](FlexGrid* g, bool setRow) {
        if (setRow)
            g->setRow(g->FixedRows());
        const int left = fg->columnViewportPosition(fg->Col()) + fg->mapTo(fg->window(), QPoint(0, 0)).x();
        for (int c = g->Cols() - 1; c >= g->FixedCols(); --c) {
            if (g->ColHidden(c))
                continue;
            const int x = g->columnViewportPosition(c) + g->mapTo(g->window(), QPoint(0, 0)).x();
            if (x <= left) {
                g->Select(g->Row(), c);
                return;
            }
        }
    };
    auto enterInto = [&](FlexGrid* g) {
        firstCell(g);
        g->setFocus();
        if (clsEditFlexGrid* w = Wrapper(g))
            w->EnterAction(true);
    };
    const int k = int(std::find(ConditionGrids.begin(), ConditionGrids.end(), fg) - ConditionGrids.begin());
    if (fg == fgRoomNames) {
        FlexGrid* first = ConditionGrids[0];
        if (KeyCode == 13) {
            firstCell(first);
            first->setFocus();
        } else if (KeyCode == 40) {
            first->setFocus();
        }
        return;
    }
    if (k >= int(ConditionGrids.size()))
        return;
    const int last = int(ConditionGrids.size()) - 1;
    if (KeyCode == 13) {
        if (k < last)
            enterInto(ConditionGrids[size_t(k + 1)]);
    } else if (KeyCode == 38) {
        if (k == 0) {
            fgRoomNames->setFocus();
        } else {
            FlexGrid* g = ConditionGrids[size_t(k - 1)];
            aligned(g, true);
            g->setFocus();
        }
    } else if (KeyCode == 40) {
        if (k < last) {
            FlexGrid* g = ConditionGrids[size_t(k + 1)];
            aligned(g, true);
            g->setFocus();
        }
    }
}

// =================================================================== scrolling

void frm共通室内条件::ScrollGridIntoView(FlexGrid* Grid)
{
    if (m_viewMode != 1)
        return;
    vptRoomCondition->ensureWidgetVisible(Grid, 0, 4);
    ScrollToCurrentCell(Grid);
    Grid->viewport()->update();
}

void frm共通室内条件::ScrollToCurrentCell(FlexGrid* Grid)
{
    if (m_viewMode != 1)
        return;
    if (Grid->Col() <= Grid->FixedCols()) {
        vptRoomCondition->horizontalScrollBar()->setValue(0);
    } else {
        const int x = Grid->x() + Grid->columnViewportPosition(Grid->Col()) + Grid->verticalHeader()->width();
        const int w = Grid->columnWidth(Grid->Col());
        vptRoomCondition->ensureVisible(x + w / 2, Grid->y() + Grid->height() / 2, w / 2 + 4, 0);
    }
    Grid->viewport()->update();
}

// ================================================================ DataUpdate

bool frm共通室内条件::CommitActiveEdit()
{
    QWidget* active = mclsEditManager ? mclsEditManager->ActiveControl() : nullptr;
    auto* grid = qobject_cast<FlexGrid*>(active);
    if (grid != nullptr && grid->EditWindow() != nullptr) {
        grid->setCol(grid->Col());
        return true;
    }
    // Pending edits of any grid are committed too (the active control may
    // not be tracked yet while the page has just been shown).
    for (FlexGrid* g : {fgList, fgRoomNames})
        if (g->EditWindow() != nullptr)
            g->setCol(g->Col());
    for (FlexGrid* g : ConditionGrids)
        if (g->EditWindow() != nullptr)
            g->setCol(g->Col());
    return true;
}

void frm共通室内条件::DataUpdate(bool& Cancel)
{
    Cancel = false;
    if (!m_loaded)
        return;
    if (!CommitActiveEdit()) {
        Cancel = true;
        return;
    }
    SaveViewState();
}

void frm共通室内条件::SaveViewState()
{
    if (clsDataDocument::Current() == nullptr)
        return;
    clsDocumentGeneral general;
    general.SetValueLong(gdiCommonPageView, tbPageView->isChecked() ? 1 : 2);
    general.SetValueLong(gdiCommonPageListID, modUtilityControl::GetItemData(cboDrawListTitles));
    general.SetValueLong(gdiCommonPageRowID, GetRowID(fgList->Row()));
    general.SetValueLong(gdiCommonPageEnterMode, Wrapper(fgList)->EnterActionMode());
    if (clsRooms* rooms = ProjectModel::Current().Rooms.get())
        rooms->InvalidateCalcValues();
}

// ==================================================================== colours

void frm共通室内条件::EnvironmentColorChanged()
{
    if (m_loaded)
        SetColors();
}

void frm共通室内条件::SetColors()
{
    mclsEditManager->FlexGridsSetColors(modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignProtectedCell).Color, -1,
                                        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignTitleBack).Color,
                                        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignTitleText).Color, -1, -1, -1);
    if (m_viewMode != 0)
        ShowCurrentItem(fgList->Row());
}

// ============================================================= pop-up menu

void frm共通室内条件::PopupMenuShow()
{
    clsEditManager* m = mclsEditManager;
    m->StateRefresh();
    mPopupMenu->Clear();
    m->AddPopupMenuCommands(*mPopupMenu);
    mPopupMenu->Show(-1, -1);
}
