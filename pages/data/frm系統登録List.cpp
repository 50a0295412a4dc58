// The systems page: the list pane (zone list and child-system list), the
// assignment of zones by command and by dragging rows onto the tree.
#include "pages/data/frm系統登録.h"

#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "data/clsRegistry.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "pages/data/LoadZoneRows.h"
#include "pages/data/SeriesDragListView.h"
#include "pages/data/SeriesDropTreeView.h"
#include "pages/data/SeriesZoneAssignment.h"
#include "pages/data/frm系統の選択.h"
#include "platform/ImageList.h"
#include "platform/MessageBoxService.h"
#include "ui/clsSortEx.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modUtilityControl.h"
#include "ui/modUtilityFormWidgets.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>

namespace {

// Fills the list pane for one system, sorts and focuses its rows, and hands zones over to another
// system. FillList turns the rooms into keyed rows, picks which of the two lists is visible, and
// leaves order and focus to SortList and SelectFirstRow. The command and the drop meet in
// MoveLoadZones, which reads the keys back from the visible rows, so the list may be refilled only
// after the move. A drag moves the tree's selection as feedback, and m_dragSourceID keeps the
// system to return to.
constexpr int KeyRole = Qt::UserRole;

} // namespace

const QString frm系統登録::DragMimeType = QStringLiteral("application/x-kelvane-load-zone-rows");

// m_visibleList is used as an array index without a check, so it must stay 0 or 1.
QTreeWidget* frm系統登録::VisibleListView() const
{
    return lvwList[std::size_t(m_visibleList)];
}

// ====================================================== filling

void frm系統登録::FillList(std::int32_t SeriesID, std::int32_t Tab)
{
    clsSeriesSets* sets = Sets();
    clsRooms* rooms = Rooms();
    const auto system = sets ? sets->Item(SeriesID) : nullptr;
    modUtilityForm::SetBusyPointer(true);
    QTreeWidget* zones = lvwList[0];
    // With sorting on, Qt would reorder the rows while they are being filled. SortList puts them
    // in order once at the end.
    zones->setSortingEnabled(false);
    zones->clear();

    // Tab 3 has no column of the zones other systems collect.
    clsRegistry& registry = clsRegistry::Program();
    // The widths are saved while the fourth column still exists and loaded only after it is back.
    // Both branches test the column count, so a refill within the same kind of tab leaves the
    // header alone.
    if (Tab == 3 && zones->columnCount() > 3) {
        registry.SaveColumnWidths(this, QStringLiteral("RoomListInfo"), zones->header());
        zones->setColumnCount(3);
    } else if (Tab != 3 && zones->columnCount() < 4) {
        zones->setColumnCount(4);
        zones->headerItem()->setText(3, m_fourthCaption);
        registry.LoadColumnWidths(this, QStringLiteral("RoomListInfo"), zones->header());
    }

    // One room can give several rows or none. Each row keeps its key in column 0, and that key is
    // what RowKeys later passes on for the assignment.
    if (system && rooms) {
        for (const auto& room : *rooms) {
            for (const LoadZoneRows::Row& row : LoadZoneRows::RoomRows(*room, SeriesID, Tab)) {
                auto* item = new QTreeWidgetItem(zones);
                item->setData(0, KeyRole, row.Key());
                item->setText(0, LoadZoneRows::RoomText(*room));
                item->setText(1, room->FloorName());
                item->setText(2, row.ZoneText());
                if (Tab != 3)
                    item->setText(3, row.OtherZoneText());
                if (ilsLoadZone)
                    item->setIcon(0, QIcon(QPixmap::fromImage(ilsLoadZone->Picture(row.IconIndex))));
            }
        }
    }

    // The zone list, else the child systems, else the empty zone list.
    if (zones->topLevelItemCount() > 0 || !system || system->ChildCount() == 0) {
        // Zones win over children: a system with two child systems and one zone row shows the zone
        // list, and with no zone row it shows the two children. An unknown system ends here too,
        // with an empty zone list.
        m_visibleList = 0;
    } else {
        m_visibleList = 1;
        QTreeWidget* children = lvwList[1];
        children->setSortingEnabled(false);
        children->clear();
        const QIcon icon = frm系統の選択::SeriesIcon();
        for (auto child = system->FirstChild(); child; child = child->NextSibling()) {
            auto* item = new QTreeWidgetItem(children);
            item->setData(0, KeyRole, modProjectModule::MakeKey(child->ID(), QStringLiteral("S")));
            item->setText(0, child->Name());
            item->setIcon(0, icon);
        }
    }
    lvwList[0]->setVisible(m_visibleList == 0);
    lvwList[1]->setVisible(m_visibleList == 1);
    QTreeWidget* list = VisibleListView();
    // The panel follows the visible list, so this must come after m_visibleList has been decided.
    // raise() keeps it above the list it covers.
    pnlListNothing->setVisible(list->topLevelItemCount() == 0);
    pnlListNothing->raise();

    SortList(m_visibleList);
    SelectFirstRow(list);
    // The button depends on the kind of list and not on its rows, so it is enabled over an empty
    // zone list as well. cmdListMove_Click answers that case with a message.
    cmdListMove->setEnabled(m_visibleList == 0);
    modUtilityForm::SetBusyPointer(false);
}

// The zone list takes its order from m_currentTab, not from the Tab given to FillList, so a caller
// must set m_currentTab before it fills.
void frm系統登録::SortList(int Index)
{
    const clsSortEx sorter;
    if (Index == 1) {
        sorter.SortListView(lvwList[1], m_childSortColumn, m_childSortOrder);
    } else {
        const std::size_t t = std::size_t(m_currentTab - 1);
        // Tab 3 has three columns, so a stored sort column of 3 is cut to 2 for this sort. The
        // stored value itself is left as it is.
        const std::int32_t column = std::min(m_sortColumn[t], std::int32_t(lvwList[0]->columnCount() - 1));
        sorter.SortListView(lvwList[0], column, m_sortOrder[t]);
    }
}

// Moves only the focus: NoUpdate makes the first row current without selecting it, so a fresh list
// has no selected rows for the assignment to pick up.
void frm系統登録::SelectFirstRow(QTreeWidget* List)
{
    if (List->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* first = List->topLevelItem(0);
    if (List->currentItem() == first)
        return;
    if (QTreeWidgetItem* focused = List->currentItem())
        focused->setSelected(false);
    List->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
    List->scrollToItem(first);
}

// ====================================================== tabs, columns, clicks

void frm系統登録::tabList_Click()
{
    const std::int32_t tab = tabList->currentIndex() + 1;
    // currentIndex() is -1 when no tab is current, which gives 0 here and is dropped.
    if (tab < 1 || tab == m_currentTab)
        return;
    m_currentTab = tab;
    FillList(SelectedSeriesSetID(), m_currentTab);
}

void frm系統登録::lvwList_ColumnClick(int Index, int Column)
{
    std::int32_t* column;
    std::int32_t* order;
    if (Index == 0) {
        column = &m_sortColumn[std::size_t(m_currentTab - 1)];
        order = &m_sortOrder[std::size_t(m_currentTab - 1)];
    } else {
        column = &m_childSortColumn;
        order = &m_childSortOrder;
    }
    // A second click on the sorted column flips the order (0 to 1, 1 to 0). Another column starts
    // ascending.
    if (*column == Column) {
        *order = *order == 0 ? 1 : 0;
    } else {
        *column = Column;
        *order = 0;
    }
    QTreeWidget* list = lvwList[std::size_t(Index)];
    SortList(Index);
    // Sorting moves the focused row, so it is brought back into view.
    if (QTreeWidgetItem* focused = list->currentItem())
        list->scrollToItem(focused);
}

void frm系統登録::lvwList_DblClick(int Index)
{
    if (Index == 1) {
        QTreeWidgetItem* focused = lvwList[1]->currentItem();
        const QString key = focused ? focused->data(0, KeyRole).toString() : QString();
        if (!key.startsWith(QLatin1Char('S')))
            return;
        QString prefix;
        // SelectNode is silent, so the node click is run by hand. It refills the pane and may
        // delete the clicked row, which is why only the copied key is used from here on.
        if (SelectNode(modProjectModule::ParseKey(key, prefix)))
            NodeClick();
        return;
    }
    if (cmdListMove->isEnabled())
        cmdListMove_Click();
}

void frm系統登録::AllSelect()
{
    VisibleListView()->selectAll();
}

// ====================================================== assignment

QStringList frm系統登録::RowKeys(bool All) const
{
    // Keys come from whichever list is visible. Child rows carry "S" keys that name systems, so
    // callers make sure the zone list is showing before they ask for zones.
    QStringList keys;
    QTreeWidget* list = VisibleListView();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (All || item->isSelected())
            keys << item->data(0, KeyRole).toString();
    }
    return keys;
}

bool frm系統登録::MoveLoadZones(std::int32_t Target, bool All)
{
    clsRooms* rooms = Rooms();
    if (!rooms)
        return false;
    return SeriesZoneAssignment::AssignRowKeys(*rooms, RowKeys(All), Target);
}

// Works on the model and not on the rows, so neither the tab nor the selection matters. Refilling
// the list and marking the document are left to the caller.
void frm系統登録::ReassignLoadZones(std::int32_t From, std::int32_t To)
{
    clsRooms* rooms = Rooms();
    clsSeriesSets* sets = Sets();
    if (rooms && sets)
        SeriesZoneAssignment::ReassignLoadZones(*rooms, *sets, From, To);
}

bool frm系統登録::HasLoadZones(std::int32_t ID) const
{
    clsRooms* rooms = Rooms();
    return rooms && SeriesZoneAssignment::HasLoadZones(*rooms, ID);
}

void frm系統登録::cmdListMove_Click()
{
    if (modUtilityControl::ListViewSelectedCount(VisibleListView()) == 0) {
        MsgBox(QStringLiteral("室負荷ゾーンが選択されていません。"), MessageBoxService::Exclamation);
        return;
    }
    AssignLoadZones();
}

void frm系統登録::AssignLoadZones()
{
    clsSeriesSets* sets = Sets();
    if (!sets || m_visibleList != 0)
        return;
    const std::int32_t target = ChooseSeriesSet(QStringLiteral("室負荷ゾーンの集計先設定"),
                                                QStringLiteral("室負荷ゾーンを集計する系統を選択してください。"),
                                                SelectedSeriesSetID(), 0);
    const auto system = sets->Item(target);
    // 0 means the picker was cancelled, and the shown system as target would change nothing.
    if (target == 0 || target == m_shownID || !system)
        return;
    if (system->ChildCount() > 0) {
        MsgBox(QStringLiteral("指定した系統には子系統が設定されているため、集計先にすることはできません。"),
               MessageBoxService::Exclamation);
        return;
    }
    if (MoveLoadZones(target, false)) {
        FillList(SelectedSeriesSetID(), m_currentTab);
        MarkModified();
    }
}

// ====================================================== dragging rows onto the tree

QString frm系統登録::DragMark() const
{
    // The program folder, its file name, the process and this page's list.
    return QCoreApplication::applicationDirPath() + QLatin1Char(',')
        + QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QLatin1Char(',')
        + QString::number(QCoreApplication::applicationPid()) + QLatin1Char(',') + QString::number(m_instance)
        + QLatin1Char(':') + QString::number(reinterpret_cast<quintptr>(lvwList[0]));
}

QMimeData* frm系統登録::lvwList_OLEStartDrag()
{
    QTreeWidget* list = VisibleListView();
    QTreeWidgetItem* focused = list->currentItem();
    if (!focused || m_visibleList != 0)
        return nullptr;
    // Noted before the drag starts, because dragging over the tree changes the selection.
    m_dragSourceID = SelectedSeriesSetID();
    const QString text = DragMark() + QLatin1Char('\t') + focused->text(0);
    auto* data = new QMimeData;
    data->setData(DragMimeType, text.toUtf8());
    // The same text is offered as plain text, but dragText reads only the page's own format, so
    // plain text dropped from elsewhere is refused.
    data->setText(text);
    return data;
}

namespace {

// The text of a drag of this program's rows; empty for any other data.
QString dragText(const QMimeData* Data)
{
    if (!Data || !Data->hasFormat(frm系統登録::DragMimeType))
        return QString();
    return QString::fromUtf8(Data->data(frm系統登録::DragMimeType));
}

} // namespace

Qt::DropAction frm系統登録::tvwTree_OLEDragOver(const QMimeData* Data, const QPoint& Position)
{
    const QString text = dragText(Data);
    // Only the part before the first tab is compared: "mark", tab, "row text" yields "mark". The
    // row text after it has no say in the judgement.
    if (text.isEmpty() || text.section(QLatin1Char('\t'), 0, 0) != DragMark())
        return Qt::IgnoreAction;
    clsSeriesSets* sets = Sets();
    QTreeWidgetItem* node = tvwTree->itemAt(Position);
    if (!node) {
        // Off the nodes the selection goes back to where the drag began.
        SelectNode(m_dragSourceID);
        return Qt::IgnoreAction;
    }
    // The node under the pointer is highlighted by making it current. The counter keeps this from
    // counting as a node click, so the list being dragged from stays filled.
    ++m_quietSelection;
    tvwTree->setCurrentItem(node);
    --m_quietSelection;
    const auto target = sets ? sets->Item(SelectedSeriesSetID()) : nullptr;
    if (!target || target->ChildCount() > 0)
        return Qt::IgnoreAction;
    return Qt::CopyAction;
}

bool frm系統登録::tvwTree_OLEDragDrop(const QMimeData* Data, const QPoint& Position)
{
    // Only rows of this page of this program are taken, and only by a
    // system without children, whatever the drag feedback said before.
    if (tvwTree_OLEDragOver(Data, Position) != Qt::CopyAction)
        return false;
    // Read before SelectNode below, which puts the selection back on the source and would lose the
    // target.
    const std::int32_t target = SelectedSeriesSetID();
    bool taken = false;
    if (target != m_dragSourceID) {
        MoveLoadZones(target, false);
        taken = true;
    }
    // The pane returns to the source system and is refilled, since its rows were built before the
    // move. A drop on the source itself ends the same way but reports false.
    SelectNode(m_dragSourceID);
    FillList(m_dragSourceID, m_currentTab);
    if (taken)
        MarkModified();
    return taken;
}

void frm系統登録::lvwList_OLECompleteDrag(Qt::DropAction Action)
{
    // An ignored drag can end with the selection on a node it merely passed over, so it goes back
    // to the source.
    if (Action == Qt::IgnoreAction && SelectedSeriesSetID() != m_dragSourceID)
        SelectNode(m_dragSourceID);
    RefreshButtons();
}
