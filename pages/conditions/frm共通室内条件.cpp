// The common-conditions page's part of the shared frame: its settings, the
// load of its grids and list, its column groups and its view state.
#include "pages/conditions/frm共通室内条件.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "data/GeneralDataItems.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRooms.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

ConditionPageFrame::Settings settings()
{
    ConditionPageFrame::Settings s;
    s.TitlesLength = 14;
    s.CellLegend = false;
    s.PreviousText = "< 前の項目(&B)";
    s.NextText = "次の項目(&N) >";
    s.ViewItem = gdiCommonPageView;
    s.ListItem = gdiCommonPageListID;
    s.RowItem = gdiCommonPageRowID;
    s.EnterItem = gdiCommonPageEnterMode;
    s.LoadHelp = 48;
    s.PageViewHelp = 49;
    s.ListViewHelp = 50;
    s.PageViewGroup = 8;
    // One column of row numbers, one of names and 52 items: 1 + 1 + 52 = 54. InitListGrid passes
    // the same number to SetUpListGrid.
    s.ListCols = 54;
    return s;
}

} // namespace

frm共通室内条件::frm共通室内条件(QWidget* parent)
    : ConditionPageFrame(settings(), parent)
{
    setObjectName(QStringLiteral("frm共通室内条件"));
    setWindowTitle(QString::fromUtf8("共通室内条件"));
    PageBody->addWidget(vptRoomCondition, 1);
}

frm共通室内条件::~frm共通室内条件()
{
    // Done here because a virtual call made from the base destructor would no longer reach this
    // class's UnloadPage.
    if (m_loaded)
        Unload();
}

clsRoomCommons* frm共通室内条件::Commons() const
{
    // Looked up on each call and not owned by the page; the pointer can be null, so callers that
    // may run without a collection test it.
    return ProjectModel::Current().RoomCommons.get();
}

void frm共通室内条件::InitPage()
{
    m_current.reset();
    InitColumnMap();
    InitListGrid();
    InitPageGrids();
    // Connected last, so the cell writes of the grid set-up cannot reach the entry handlers.
    ConnectEntryEvents();
}

void frm共通室内条件::FillList()
{
    clsEditFlexGrid* list = Wrapper(fgList);
    clsRoomCommons* commons = Commons();
    const int count = commons ? commons->Count() : 0;
    // More templates than the list's budget size the list to the data.
    if (count > list->MaxDataRows())
        list->setMaxDataRows(count);
    fgList->setRows(fgList->FixedRows() + list->MaxDataRows());
    // Starts with every row's items locked; column 1 stays open because typing a name there is
    // what creates a template. ShowRoomCommonRow unlocks the rows it fills.
    list->setCellLocked(fgList->FixedRows(), 2, fgList->Rows() - 1, fgList->Cols() - 1, true);
    // Templates count from 1 and rows from 0: with 4 fixed rows, template 1 goes to row 4.
    for (int n = 1; n <= count; ++n)
        ShowRoomCommonRow(fgList->FixedRows() + n - 1, commons->ItemByIndex(n));
}

void frm共通室内条件::AfterLoadPage(clsDocumentGeneral*)
{
    // The loaded page counts as unchanged.
    mclsEditManager->ChangeCheckReset();
}

void frm共通室内条件::SaveMoreViewState(clsDocumentGeneral&)
{
    if (clsRooms* rooms = ProjectModel::Current().Rooms.get())
        rooms->InvalidateCalcValues();
}

void frm共通室内条件::UnloadPage()
{
    m_current.reset();
}

void frm共通室内条件::ShowCurrentItem(int Row)
{
    // Outside view mode 1 the page grids are not redrawn and m_current keeps its value. In mode 1,
    // a row without an ID sets it to null, which ShowPageItem shows as a blank, disabled page.
    if (m_viewMode != 1)
        return;
    const std::int32_t id = GetRowID(Row);
    clsRoomCommons* commons = Commons();
    m_current = id != 0 && commons ? commons->Item(id) : nullptr;
    ShowPageItem();
    UpdateNaviButtons();
}

void frm共通室内条件::ColumnGroupRange(int Group, int& First, int& Last) const
{
    RoomConditionLayout::CommonViewGroupColumns(Group, First, Last);
}

bool frm共通室内条件::ColumnHiddenInGroup(int, int Col) const
{
    // The group is ignored: with AutumnSwitch off, these five columns stay hidden in whichever
    // column group is chosen.
    return !AutumnSwitch && (Col == 10 || Col == 11 || Col == 12 || Col == 35 || Col == 36);
}
