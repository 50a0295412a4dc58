#pragma once
// Document page 7, "系統登録": the tree of air-conditioning systems and the
// load zones of the rooms that each system collects.
//
// Left, the tree pane: the buttons 新規作成 / 名前の変更 / 削除... / 階層移動...
// and the move up / down buttons above and beside the tree of systems (root
// "建物集計", ID 1; at most three levels and 1000 systems; unique non-empty
// names; only systems without children collect zones; SeriesTreeRules).
// Right, the list pane for the shown system (the selected node): three tabs
// of the zone list (LoadZoneRows), or the list of its child systems when it
// collects nothing and has children, with the panel "該当する室負荷ゾーンは
// ありません。" over an empty list. Zones are handed to another system by the
// command 室負荷ゾーンの集計先設定... (the system picker, frm系統の選択) or by
// dragging list rows onto a node of the tree.
//
// Every operation changes the model at once (ProjectModel: SeriesSets,
// Rooms) and marks the document modified; a change of zones also marks the
// system loads out of date (through clsRoom::SetSeriesID). DataUpdate
// commits an open rename and stores only the view state (general items
// 801-808); the tree and the zones are written with the document.
//
// Drags carry the page's own MIME type with the text DragMark + tab + the
// focused row's text; the tree takes only drags whose mark is this page's
// in this process, and never onto a system with children.
//
// Dialogs: the system picker runs through ShowSeriesPicker (tests replace
// it), messages through MessageBoxService.
//
// Source files: frm系統登録.cpp (window, life cycle, view state, Edit menu,
// pop-up menus), frm系統登録Tree.cpp (the tree and its operations),
// frm系統登録List.cpp (the list pane, assignment and dragging).

#include "app/DocumentPage.h"

#include <QPixmap>
#include <QPoint>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QMimeData;
class QPushButton;
class QSplitter;
class QTabBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class SeriesDragListView;
class SeriesDropTreeView;
class clsEditManager;
class clsPopupMenu;
class clsRooms;
class clsSeriesSets;
class frm系統の選択;
class ImageList;

class frm系統登録 : public DocumentPage
{
public:
    // The MIME type of the rows dragged from the zone list.
    static const QString DragMimeType;

    // Runs the system picker modally (the default: exec with the main
    // window as parent). Tests install one that answers for the user.
    using SeriesPickerShow = std::function<void(frm系統の選択& Picker)>;
    // Installs a runner (an empty one restores the default) and returns the
    // previous one.
    static SeriesPickerShow SetSeriesPickerShow(SeriesPickerShow Show);

    explicit frm系統登録(QWidget* parent = nullptr);
    ~frm系統登録() override;

    // --- Page protocol ---
    void Load() override;
    void Unload() override;
    void DataUpdate(bool& Cancel) override;
    // A rename the tree refuses (an empty or taken name), also one whose
    // refusal is on screen as the store comes, leaves the system its name
    // and is named; the view is stored all the same.
    QStringList StoreAllItCan() override;

    // --- View state (frm系統登録.cpp) ---
    void InitControls();
    void LoadView();
    void SaveView();
    // Commits an open rename; false when its name was refused.
    bool CommitEdit();
    void RefreshButtons();
    void mclsEditManager_ChengeEditMenu();
    void mclsEditManager_AfterOwnerMenuClick(const QString& MenuKey);
    void mclsEditManager_AfterEditDeleteClick();
    void mclsEditManager_AfterEditModifyClick();
    void ShowTreeMenu();
    void ShowListMenu();

    // --- The tree (frm系統登録Tree.cpp) ---
    void BuildTree(std::int32_t ParentID, QTreeWidgetItem* ParentNode);
    // Clears and builds the tree (SortByTree first when Sort), selects the
    // node of SelectID without running the node click.
    void RebuildTree(std::int32_t SelectID, bool Sort);
    // The ID of the selected node's system, 0 when none.
    std::int32_t SelectedSeriesSetID() const;
    // Selects the node of ID without running the node click; false when
    // there is none.
    bool SelectNode(std::int32_t ID);
    QTreeWidgetItem* NodeOf(std::int32_t ID) const;
    void NodeClick();
    void ShowSeriesSet(std::int32_t ID);
    void cmdTreeCreate_Click();
    void CreateSeriesSet();
    void cmdTreeName_Click();
    // The end of a rename of system ID to NewName: true when the name was
    // taken (the system renamed); false after the refusal's message, and the
    // rename starts again.
    bool tvwTree_AfterLabelEdit(std::int32_t ID, const QString& NewName);
    void cmdTreeDelete_Click();
    void DeleteSeriesSet(std::int32_t TargetID);
    void cmdMoveUp_Click();
    void cmdMoveDown_Click();
    void cmdTreeMove_Click();
    void MoveSeriesSetLevel();
    // Opens the system picker; the chosen ID, 0 after Cancel. OK marks the
    // system loads out of date.
    std::int32_t ChooseSeriesSet(const QString& Caption, const QString& Message, std::int32_t SelectedID,
                                 std::int32_t RemoveID);

    // --- The list pane (frm系統登録List.cpp) ---
    void FillList(std::int32_t SeriesID, std::int32_t Tab);
    void tabList_Click();
    void lvwList_ColumnClick(int Index, int Column);
    void lvwList_DblClick(int Index);
    void cmdListMove_Click();
    void AssignLoadZones();
    // Hands the zones of the visible list's rows (all, or the selected
    // ones) to Target; true when a row named a room.
    bool MoveLoadZones(std::int32_t Target, bool All);
    void ReassignLoadZones(std::int32_t From, std::int32_t To);
    bool HasLoadZones(std::int32_t ID) const;
    // Ties a drag to this page of this running program.
    QString DragMark() const;
    void AllSelect();
    // Dragging rows onto the tree: the data of a new drag (nullptr: no
    // drag), the judgement over a tree position, the drop and the end.
    QMimeData* lvwList_OLEStartDrag();
    Qt::DropAction tvwTree_OLEDragOver(const QMimeData* Data, const QPoint& Position);
    bool tvwTree_OLEDragDrop(const QMimeData* Data, const QPoint& Position);
    void lvwList_OLECompleteDrag(Qt::DropAction Action);

    // --- State ---
    std::int32_t CurrentTab() const { return m_currentTab; }
    std::int32_t ShownSeriesSetID() const { return m_shownID; }
    // 0 the zone list, 1 the child-system list.
    int VisibleList() const { return m_visibleList; }
    QTreeWidget* VisibleListView() const;
    // Per tab 1-3: sort column and order (0 ascending, 1 descending).
    std::int32_t SortColumn(std::int32_t Tab) const { return m_sortColumn[std::size_t(Tab - 1)]; }
    std::int32_t SortOrder(std::int32_t Tab) const { return m_sortOrder[std::size_t(Tab - 1)]; }

    // --- Controls ---
    QSplitter* splPane = nullptr;
    QWidget* fraPaneTree = nullptr;
    QWidget* fraPaneList = nullptr;
    QWidget* fraTreeTool = nullptr;
    QPushButton* cmdTreeCreate = nullptr;
    QPushButton* cmdTreeName = nullptr;
    QPushButton* cmdTreeDelete = nullptr;
    QPushButton* cmdTreeMove = nullptr;
    QToolButton* cmdMoveUp = nullptr;
    QToolButton* cmdMoveDown = nullptr;
    SeriesDropTreeView* tvwTree = nullptr;
    QTabBar* tabList = nullptr;
    // 0 the zone list, 1 the child-system list.
    std::array<SeriesDragListView*, 2> lvwList{};
    QLabel* pnlListNothing = nullptr;
    QPushButton* cmdListMove = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildControls();
    clsSeriesSets* Sets() const;
    clsRooms* Rooms() const;
    void MarkModified();
    void SortList(int Index);
    void SelectFirstRow(QTreeWidget* List);
    QStringList RowKeys(bool All) const;
    void ProcessPendingLabelEdit();
    void tvwTree_ItemChanged(QTreeWidgetItem* Item);
    void StartLabelEdit();
    bool TreeIsActive() const;

    std::unique_ptr<clsEditManager> mclsEditManager;
    std::unique_ptr<clsPopupMenu> mPopupMenu;
    std::unique_ptr<ImageList> ilsLoadZone;
    QPixmap m_dragCursor;
    bool m_loaded = false;
    bool m_unloaded = false;

    std::int32_t m_shownID = 0;
    std::int32_t m_currentTab = 1;
    QString m_fourthCaption;
    std::int32_t m_dragSourceID = 0;
    int m_visibleList = 0;
    std::array<std::int32_t, 3> m_sortColumn{};
    std::array<std::int32_t, 3> m_sortOrder{};
    std::int32_t m_childSortColumn = 0;
    std::int32_t m_childSortOrder = 0;
    // Node selection by the program (rebuilds, drags): no node click.
    int m_quietSelection = 0;
    bool m_itemChangeGuard = false;
    // A finished rename waiting for its check.
    std::int32_t m_pendingRenameID = 0;
    QString m_pendingRenameText;
    bool m_renamePending = false;
    // The refusal of a rename is on screen (its message box waits).
    bool m_renameRefusalShown = false;
    int m_instance = 0;
};
