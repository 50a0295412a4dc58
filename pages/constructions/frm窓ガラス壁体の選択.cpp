/*
 * Lets the user pick a direction, a construction and, depending on the kind of construction, one
 * further setting for a wall of a room. Choosing a direction rebuilds the construction list,
 * choosing a construction switches the area on the right, and both end by deciding whether OK is
 * enabled. The owner passes a wall in through LoadRoomWall and takes the choice out through
 * StoreRoomWall, while its callbacks do the registering and the step to the next wall from
 * OkClick. The program selects rows with the list signals blocked, so code that changes a
 * selection has to run the follow-up steps itself. m_group and m_area carry the current direction
 * group and setting area between the methods.
 */
#include "pages/constructions/frm窓ガラス壁体の選択.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "data/clsDataDocument.h"
#include "data/clsRegistry.h"
#include "data/modDataConstants.h"
#include "data/modProjectModule.h"
#include "data/modUtilityMath.h"
#include "model/WallTypeID.h"
#include "model/clsRoomWall.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "pages/constructions/frm窓ガラス壁体の情報.h"
#include "platform/DaoRecordset.h"
#include "ui/modUtilityControl.h"
#include "ui/modHelp.h"
#include "ui/modProjectModuleWidgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// Role in column 0 under which addItem stores the row's key; findKey and SelectedKey read it back.
constexpr int KeyRole = Qt::UserRole;

QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

// Turns an ID into the text key of a row. selectedID reverses it with ParseKey.
QString key(std::int32_t ID)
{
    return modProjectModule::MakeKey(ID, QStringLiteral("K"));
}

// The dialog's own list picture.
QIcon listPicture()
{
    return QIcon(QStringLiteral(":/icons/item-icon.svg"));
}

// The construction group of a direction and the kinds it lists, in order.
int groupOfDirection(std::int32_t DirectionID)
{
    // The eight compass directions, 3 to 10, share one group, so moving among them offers the same
    // constructions. Direction 0, the inner wall row, falls through to group 3. The result also
    // indexes m_remembered.
    if (DirectionID >= 3 && DirectionID <= 10)
        return 0;
    if (DirectionID == 2)
        return 1;
    if (DirectionID == 1)
        return 2;
    return 3;
}

// The order is the display order, as fillWallList adds the kinds one after another. It also
// decides the default, because the first row is taken when no remembered one is found.
std::vector<std::int32_t> kindsOfGroup(int Group)
{
    switch (Group) {
    case 0: return {WallTypeWindowGlass, WallTypeOuterWall};
    case 1: return {WallTypeRoof, WallTypeWindowGlass, WallTypeOuterWall};
    case 2: return {WallTypePilotiFloor, WallTypeWindowGlass, WallTypeOuterWall};
    default: return {WallTypeInnerWall, WallTypeCeilingFloor, WallTypeUndergroundWall, WallTypeSlabOnGrade};
    }
}

// A null field reads as empty text, so callers have a single case for "no value".
QString fieldText(const DaoRecordset& rs, const QString& Field)
{
    const DaoValue v = rs.Value(Field);
    return v.IsNull() ? QString() : v.ToText();
}

std::int32_t fieldLong(const DaoRecordset& rs, const QString& Field)
{
    const DaoValue v = rs.Value(Field);
    return v.IsNull() ? 0 : v.ToLong();
}

// Common setup of the dialog's lists. Single selection is what lets selectedItem take the first
// entry as the whole answer, and the last column is not stretched so that column widths stay as
// designed or stored; the one-column lists turn stretching on again.
QTreeWidget* newList(QWidget* Parent, const char* Name, std::initializer_list<const char*> Headers)
{
    auto* list = new QTreeWidget(Parent);
    list->setObjectName(QString::fromLatin1(Name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    QStringList headers;
    for (const char* h : Headers)
        headers << U(h);
    list->setHeaderLabels(headers);
    list->header()->setSectionsClickable(false);
    list->header()->setStretchLastSection(false);
    return list;
}

// The ID may be 0, which is a real row in several lists, such as "(なし)" or the inner walls. The
// item is returned so that the caller can add alignment or a tool tip.
QTreeWidgetItem* addItem(QTreeWidget* List, std::int32_t ID, const QStringList& Texts, const QIcon& Icon = QIcon())
{
    auto* item = new QTreeWidgetItem(List, Texts);
    item->setData(0, KeyRole, key(ID));
    if (!Icon.isNull())
        item->setIcon(0, Icon);
    return item;
}

// Returns nullptr for an unknown key. An empty key finds nothing either, which fillWallList relies
// on for a group without a remembered choice.
QTreeWidgetItem* findKey(const QTreeWidget* List, const QString& Key)
{
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        if (List->topLevelItem(i)->data(0, KeyRole).toString() == Key)
            return List->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem* selectedItem(const QTreeWidget* List)
{
    const QList<QTreeWidgetItem*> items = List->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

// Every list of the dialog selects through here: the item highlighted is
// also the list's current item, the one the arrow keys move from and Enter
// takes. Both are set at once through the selection model, also for a
// greyed item (the view's own setCurrentItem refuses a disabled item and
// would leave the keys on the item current before). Nothing selected
// leaves no current item either.
void selectItem(QTreeWidget* List, QTreeWidgetItem* Item)
{
    // Silences the list's own signals, so itemSelectionChanged does not reach dirClicked,
    // wallClicked or refreshOkButton. Callers run these themselves when the change matters. The
    // selection model is not blocked, so the view still repaints.
    const QSignalBlocker block(List);
    // Marks the current item as set by the program, so that the focus
    // coming in does not make the first item current unselected.
    List->setCurrentItem(nullptr);
    // A null item gives row -1 and with it an invalid index, which clears the selection.
    const int row = Item ? List->indexOfTopLevelItem(Item) : -1;
    const QModelIndex index = row < 0 ? QModelIndex() : List->model()->index(row, 0);
    List->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Selects the item with Key and scrolls it into view; when the list lacks
// it, nothing stays selected (the entry's item is not there to show).
void selectKey(QTreeWidget* List, const QString& Key)
{
    QTreeWidgetItem* item = findKey(List, Key);
    selectItem(List, item);
    if (item)
        List->scrollToItem(item);
}

// Selects the first item of a list that has items but no selection.
void selectFirst(QTreeWidget* List)
{
    if (!selectedItem(List) && List->topLevelItemCount() > 0)
        selectItem(List, List->topLevelItem(0));
}

// Registry names paired by position with the lists[] arrays in the constructor and the destructor.
// The three must keep the same order, or the column widths of one list would be applied to
// another.
const char* const kSettingLists[] = {"DirList", "WallList", "GlassRoofList", "UnAirConRoomTempGapList",
                                     "UnAirConRoomTempList", "GroundList", "OuterWallList"};
constexpr int kPaneWidths[] = {1800, 4200}; // twips, designed widths of the first two panes

} // namespace

// The controls must exist before the stored layout can be applied to them, and the lists are
// filled last.
frm窓ガラス壁体の選択::frm窓ガラス壁体の選択(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frm窓ガラス壁体の選択"));
    setWindowTitle(U("窓ガラス・壁体の選択"));
    setModal(true);
    buildControls();
    modHelp::SetHelpContext(this, 54);

    clsRegistry& registry = clsRegistry::Program();
    resize(13200 / 15, 6000 / 15);
    // Comes after the default size of 880 by 400, which it may replace, and before width() is used
    // for the third pane.
    registry.LoadWindowPosition(this, QString(), nullptr, true);
    QList<int> sizes;
    int used = 0;
    for (int pane = 1; pane <= 2; ++pane) {
        // With the designed values the panes get 1800 / 15 = 120 and 4200 / 15 = 280 pixels. A
        // negative stored width counts as 0.
        const int w = std::max(0, registry.GetFormSettingLong(this, QStringLiteral("PaneWidth%1").arg(pane),
                                                               kPaneWidths[pane - 1]) / 15);
        sizes << w;
        used += w;
    }
    // The third pane takes what is left, 880 - 400 = 480 at the default size, but at least 60.
    sizes << std::max(60, width() - used);
    sprPane->setSizes(sizes);
    const QTreeWidget* lists[] = {lvwDirList, lvwWallList, lvwGlassRoofList, lvwUnAirConRoomTempGapList,
                                  lvwUnAirConRoomTempList, lvwGroundList, lvwOuterWallGlassCalcList};
    for (int i = 0; i < 7; ++i)
        registry.LoadColumnWidths(this, QString::fromLatin1(kSettingLists[i]), lists[i]->header());

    fillLists();
}

frm窓ガラス壁体の選択::~frm窓ガラス壁体の選択()
{
    // A dialog that was created but not shown leaves the stored layout untouched.
    if (!m_shownOnce)
        return;
    clsRegistry& registry = clsRegistry::Program();
    registry.SaveWindowPosition(this);
    const QList<int> sizes = sprPane->sizes();
    // Just the first two panes are stored; the constructor works out the third from the window
    // width.
    for (int pane = 1; pane <= 2; ++pane)
        registry.SaveFormSettingLong(this, QStringLiteral("PaneWidth%1").arg(pane), sizes.value(pane - 1) * 15);
    const QTreeWidget* lists[] = {lvwDirList, lvwWallList, lvwGlassRoofList, lvwUnAirConRoomTempGapList,
                                  lvwUnAirConRoomTempList, lvwGroundList, lvwOuterWallGlassCalcList};
    for (int i = 0; i < 7; ++i)
        registry.SaveColumnWidths(this, QString::fromLatin1(kSettingLists[i]), lists[i]->header());
}

// ================================================================= controls

void frm窓ガラス壁体の選択::buildControls()
{
    // Creates the widgets, then the connections. Rows are added later by fillLists, so nothing
    // here depends on a project being open.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    sprPane = new QSplitter(Qt::Horizontal, this);
    sprPane->setObjectName(QStringLiteral("sprPane"));
    sprPane->setChildrenCollapsible(false);
    layout->addWidget(sprPane, 1);

    lvwDirList = newList(sprPane, "lvwDirList", {"方位"});
    lvwDirList->header()->setStretchLastSection(true);
    lvwWallList = newList(sprPane, "lvwWallList", {"記号", "種類"});
    lvwWallList->setColumnWidth(0, 2700 / 15);
    lvwWallList->setColumnWidth(1, 1200 / 15);

    // The third pane stacks the four setting areas in one layout. switchArea shows at most one of
    // them, and the hidden ones take up no room.
    fraSpecialPane = new QWidget(sprPane);
    fraSpecialPane->setObjectName(QStringLiteral("fraSpecialPane"));
    auto* special = new QVBoxLayout(fraSpecialPane);
    special->setContentsMargins(0, 0, 0, 0);
    special->setSpacing(0);

    lvwGlassRoofList = newList(fraSpecialPane, "lvwGlassRoofList", {"庇", "庇タイプ名"});
    lvwGlassRoofList->setColumnWidth(0, 1800 / 15);
    lvwGlassRoofList->setColumnWidth(1, 2400 / 15);
    special->addWidget(lvwGlassRoofList);

    fraUnAirConRoom = new QWidget(fraSpecialPane);
    fraUnAirConRoom->setObjectName(QStringLiteral("fraUnAirConRoom"));
    auto* unAir = new QVBoxLayout(fraUnAirConRoom);
    unAir->setContentsMargins(0, 0, 0, 0);
    unAir->setSpacing(0);
    // A bare tab bar with two ordinary widgets below it; the pages change through the
    // currentChanged connection further down, not by the bar itself.
    tabPageUnAir = new QTabBar(fraUnAirConRoom);
    tabPageUnAir->setObjectName(QStringLiteral("tabPageUnAir"));
    tabPageUnAir->addTab(U("隣室温度差係数"));
    tabPageUnAir->addTab(U("隣室温度"));
    tabPageUnAir->setExpanding(false);
    unAir->addWidget(tabPageUnAir);
    for (int i = 0; i < 2; ++i) {
        auto* page = new QWidget(fraUnAirConRoom);
        page->setObjectName(QStringLiteral("fraUnAirConRoomPage%1").arg(i));
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(4, 4, 4, 4);
        // The page index equals the tab index, which the tab handler depends on.
        fraUnAirConRoomPage[size_t(i)] = page;
        unAir->addWidget(page, 1);
    }
    lvwUnAirConRoomTempGapList = newList(fraUnAirConRoomPage[0], "lvwUnAirConRoomTempGapList",
                                         {"非空調室", "温度差Δt(冷房)[℃]", "温度差Δt(暖房)[℃]"});
    lvwUnAirConRoomTempGapList->setColumnWidth(0, 2700 / 15);
    lvwUnAirConRoomTempGapList->setColumnWidth(1, 1800 / 15);
    lvwUnAirConRoomTempGapList->setColumnWidth(2, 1800 / 15);
    fraUnAirConRoomPage[0]->layout()->addWidget(lvwUnAirConRoomTempGapList);
    lvwUnAirConRoomTempList = newList(fraUnAirConRoomPage[1], "lvwUnAirConRoomTempList",
                                      {"隣室", "隣室温度(夏)[℃]", "隣室温度(秋)[℃]", "隣室温度(冬)[℃]"});
    lvwUnAirConRoomTempList->setColumnWidth(0, 2700 / 15);
    for (int c = 1; c < 4; ++c)
        lvwUnAirConRoomTempList->setColumnWidth(c, 1500 / 15);
    fraUnAirConRoomPage[1]->layout()->addWidget(lvwUnAirConRoomTempList);
    special->addWidget(fraUnAirConRoom);

    lvwGroundList = newList(fraSpecialPane, "lvwGroundList", {"地中深さ", "地中温度[℃]"});
    lvwGroundList->setColumnWidth(0, 2100 / 15);
    lvwGroundList->setColumnWidth(1, 1300 / 15);
    special->addWidget(lvwGroundList);
    lvwOuterWallGlassCalcList = newList(fraSpecialPane, "lvwOuterWallGlassCalcList", {"面積計算条件"});
    lvwOuterWallGlassCalcList->header()->setStretchLastSection(true);
    special->addWidget(lvwOuterWallGlassCalcList);

    // The order of adding gives the pane indexes used for the stretch factor and for PaneWidth1
    // and PaneWidth2.
    sprPane->addWidget(lvwDirList);
    sprPane->addWidget(lvwWallList);
    sprPane->addWidget(fraSpecialPane);
    sprPane->setStretchFactor(2, 1);

    // The etched separator above the buttons.
    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("linPageNavi%1").arg(i));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(i == 0 ? QFrame::Sunken : QFrame::Plain);
        line->setFixedHeight(1);
        linPageNavi[size_t(i)] = line;
    }
    linPageNavi[1]->setVisible(false); // the sunken line draws both edges
    layout->addWidget(linPageNavi[0]);

    cmdShowWallInfo = new QPushButton(U("窓ガラス・壁体情報の表示"), this);
    cmdShowWallInfo->setObjectName(QStringLiteral("cmdShowWallInfo"));
    cmdOk = new QPushButton(U("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(U("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // No button is the window's default; Enter presses the button that has
    // the focus.
    for (QPushButton* b : {cmdShowWallInfo, cmdOk, cmdCancel}) {
        b->setAutoDefault(true);
        b->setDefault(false);
    }
    cmdOk->setMinimumWidth(1335 / 15 + 20);
    cmdCancel->setMinimumWidth(1335 / 15);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdShowWallInfo);
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addSpacing(8);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    for (QTreeWidget* list : {lvwDirList, lvwWallList, lvwGlassRoofList, lvwUnAirConRoomTempGapList,
                              lvwUnAirConRoomTempList, lvwGroundList, lvwOuterWallGlassCalcList}) {
        // The filter gives the lists their arrow and Enter keys. A double click on a row of any of
        // them acts as OK.
        list->installEventFilter(this);
        connect(list, &QTreeWidget::itemDoubleClicked, this,
                [this, list](QTreeWidgetItem* item) { DoubleClickItem(list, item); });
    }
    // Three lists have a selection handler, because their choice decides what else is shown or
    // whether OK is enabled. The eaves, neighbouring room and ground choices are read when they
    // are needed.
    connect(lvwDirList, &QTreeWidget::itemSelectionChanged, this, [this] { dirClicked(); });
    connect(lvwWallList, &QTreeWidget::itemSelectionChanged, this, [this] { wallClicked(); });
    connect(lvwOuterWallGlassCalcList, &QTreeWidget::itemSelectionChanged, this, [this] { refreshOkButton(); });
    // The tab shown changes by a click, by the keys on the tabs or by an
    // entry loaded on the other tab (the next wall in continuous mode): a
    // focus in the list of the page left goes to the list of the page
    // shown, never on to the buttons.
    connect(tabPageUnAir, &QTabBar::currentChanged, this, [this](int index) {
        // The focus is read before a page changes, because hiding the page would already have
        // moved it. The new page is then shown, takes the focus, and the old one is hidden last.
        QWidget* focused = QApplication::focusWidget();
        bool listHadFocus = false;
        for (QWidget* page : fraUnAirConRoomPage)
            listHadFocus = listHadFocus || (focused && page->isAncestorOf(focused));
        for (int i = 0; i < 2; ++i)
            if (i == index)
                fraUnAirConRoomPage[size_t(i)]->setVisible(true);
        if (listHadFocus && isVisible())
            (index == 1 ? lvwUnAirConRoomTempList : lvwUnAirConRoomTempGapList)->setFocus();
        for (int i = 0; i < 2; ++i)
            if (i != index)
                fraUnAirConRoomPage[size_t(i)]->setVisible(false);
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(cmdShowWallInfo, &QPushButton::clicked, this, [this] { ShowWallInfoClick(); });
}

// ===================================================================== load

void frm窓ガラス壁体の選択::fillLists()
{
    // No group is current yet, so the first fillWallList does not save an old selection under a
    // group number.
    m_group = -1;
    m_area = 0;
    SetContinuousMode(true);
    m_pageType = 1;
    for (QWidget* w : {fraUnAirConRoom, fraUnAirConRoomPage[0], fraUnAirConRoomPage[1]}) {
        w->setAutoFillBackground(true);
        w->setBackgroundRole(QPalette::Button);
    }
    {
        // With the signal blocked the tab handler does not run, which is why the visibility of
        // both pages is set by hand right after.
        const QSignalBlocker block(tabPageUnAir);
        tabPageUnAir->setCurrentIndex(0);
    }
    fraUnAirConRoomPage[0]->setVisible(true);
    fraUnAirConRoomPage[1]->setVisible(false);

    // Directions: code list 1001 from N round to NW, then horizontal and
    // shade, then the inner walls.
    {
        const QSignalBlocker block(lvwDirList);
        lvwDirList->clear();
        // The IDs are listed in display order, not by number: compass directions first, then 2 and
        // 1. Row 0 is therefore ID 3, and that row is the initial choice.
        for (std::int32_t id : {3, 4, 5, 6, 7, 8, 9, 10, 2, 1})
            addItem(lvwDirList, id, {QLatin1Char(' ') + modDataConstants::ConstantName(1001, id)}, listPicture());
        // ID 0 is no compass direction; groupOfDirection sends it to the inner wall group.
        addItem(lvwDirList, 0, {U(" 内壁類")}, listPicture());
    }
    {
        const QSignalBlocker block(lvwWallList);
        lvwWallList->clear();
    }

    clsWalls* walls = ProjectModel::Current().Walls.get();
    lvwGlassRoofList->clear();
    // ID 0 stands for no eaves. switchArea falls back to this row when a glass's default eaves are
    // not in the list.
    addItem(lvwGlassRoofList, 0, {U("(なし)")});
    if (walls)
        for (const auto& wall : walls->ItemEnum())
            if (wall->WallTypeID() == WallTypeEaves)
                addItem(lvwGlassRoofList, wall->ID(),
                        {wall->Name(), modDataConstants::ConstantName(1004, wall->GlassRoofTypeID())},
                        modProjectModule::WallTypeIcon(WallTypeEaves));

    lvwUnAirConRoomTempGapList->clear();
    lvwUnAirConRoomTempList->clear();
    lvwGroundList->clear();
    // The column count in the test keeps this from running twice: after the change there are three
    // columns, and the winter heading has moved from index 3 to 2.
    if (!AutumnSwitch && lvwUnAirConRoomTempList->columnCount() == 4) {
        // Drop the autumn column.
        QTreeWidgetItem* header = lvwUnAirConRoomTempList->headerItem();
        header->setText(2, header->text(3));
        lvwUnAirConRoomTempList->setColumnCount(3);
    }
    // Taken from the columns rather than from the switch, so that the number of texts in a row
    // matches the header.
    const bool autumn = lvwUnAirConRoomTempList->columnCount() == 4;
    clsDataDocument* document = clsDataDocument::Current();
    if (document) {
        const QString id = QStringLiteral("ID"), name = QStringLiteral("Name");
        // Reads a table in the order of its "Order" index, starting at the first entry of 0 or
        // more, and passes each record to read. The moves are made on a clone, not on the
        // document's recordset. A closed table or one without a match adds no rows.
        auto ordered = [](const DaoRecordset& table, auto read) {
            if (!table.IsOpen())
                return;
            DaoRecordset rs = table.Clone();
            rs.SetIndex(QStringLiteral("Order"));
            rs.Seek(QStringLiteral(">="), 0);
            if (rs.NoMatch())
                return;
            for (; !rs.Eof(); rs.MoveNext())
                read(rs);
        };
        ordered(document->rs非空調室条件_隣室温度差係数, [&](const DaoRecordset& rs) {
            addItem(lvwUnAirConRoomTempGapList, fieldLong(rs, id),
                    {fieldText(rs, name), fieldText(rs, QStringLiteral("Expression1")),
                     fieldText(rs, QStringLiteral("Expression2"))});
        });
        ordered(document->rs非空調室条件_隣室温度, [&](const DaoRecordset& rs) {
            QStringList texts{fieldText(rs, name)};
            for (int season : {1, 2, 3}) {
                // With autumn dropped a row holds the name, summer and winter, which fits the
                // three remaining columns.
                if (season == 2 && !autumn)
                    continue;
                const QString t = fieldText(rs, QStringLiteral("AdjoiningRoomTemp%1").arg(season));
                texts << (t.isEmpty() ? QStringLiteral("-") : t);
            }
            auto* item = addItem(lvwUnAirConRoomTempList, fieldLong(rs, id), texts);
            for (int c = 1; c < texts.size(); ++c)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        });
        const DaoRecordset& groundTable = document->rs設計用地中温度;
        if (groundTable.IsOpen()) {
            DaoRecordset rs = groundTable.Clone();
            rs.SetIndex(QStringLiteral("Main"));
            rs.Seek(QStringLiteral(">="), 0);
            // One record supplies the whole list: its fields Value1 to Value8 become eight rows.
            if (!rs.NoMatch() && !rs.Eof()) {
                const char* depths[] = {"  1 ｍ", "  2 ｍ", "  3 ｍ", "  4 ｍ", "  5 ｍ", "  6 ｍ", "  8 ｍ", " 10 ｍ"};
                // The row ID is the field number, not the depth. The depths skip 7 and 9 metres,
                // so ID 7 is 8 m and ID 8 is 10 m.
                for (int i = 1; i <= 8; ++i) {
                    const QString value = fieldText(rs, QStringLiteral("Value%1").arg(i));
                    // A blank field stays blank instead of showing as 0.0, while a value of 15 is
                    // shown as 15.0.
                    const QString shown = value.trimmed().isEmpty()
                                              ? QString()
                                              : QString::number(modUtilityMath::ValDouble(value), 'f', 1);
                    auto* item = addItem(lvwGroundList, i, {U("地中深さ") + U(depths[i - 1]), shown}, listPicture());
                    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
                }
            }
        }
    }
    for (QTreeWidget* list : {lvwUnAirConRoomTempGapList, lvwUnAirConRoomTempList})
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setIcon(0, listPicture());
    // Added outside the document test, so the ground list has a row even without ground data. Its
    // ID 0 is what a wall without a depth number selects.
    auto* perimeter = addItem(lvwGroundList, 0, {U("(外気接周長計算)"), QStringLiteral("-")}, listPicture());
    perimeter->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);

    lvwOuterWallGlassCalcList->clear();
    const QIcon calc(QStringLiteral(":/icons/item-icon.svg"));
    // The IDs 1 and 2 are the rule numbers that LoadRoomWall and StoreRoomWall exchange with the
    // wall. applyGlassCalcCheck expects rule 1 in the first row.
    addItem(lvwOuterWallGlassCalcList, 1, {U("窓ガラス面積を差引く")}, calc);
    addItem(lvwOuterWallGlassCalcList, 2, {U("窓ガラス面積を差引かない")}, calc);

    // Gives the lists that have rows a selection, so that a setting is in place before the user
    // touches its area.
    for (QTreeWidget* list : {lvwGlassRoofList, lvwUnAirConRoomTempGapList, lvwUnAirConRoomTempList, lvwGroundList,
                              lvwOuterWallGlassCalcList})
        selectFirst(list);

    // selectItem raises no signal, so dirClicked is called to fill the construction list and set
    // the area and the OK button.
    selectItem(lvwDirList, lvwDirList->topLevelItem(0));
    dirClicked();
}

// ============================================================= lists and areas

std::int32_t frm窓ガラス壁体の選択::selectedID(const QTreeWidget* List) const
{
    // Returns 0 both for no selection and for a row whose ID is 0. Callers that must tell these
    // apart test selectedItem first.
    const QString k = SelectedKey(List);
    if (k.isEmpty())
        return 0;
    QString prefix;
    return modProjectModule::ParseKey(k, prefix);
}

QString frm窓ガラス壁体の選択::SelectedKey(const QTreeWidget* List)
{
    const QTreeWidgetItem* item = List ? selectedItem(List) : nullptr;
    return item ? item->data(0, KeyRole).toString() : QString();
}

// Rebuilds the construction list for the selected direction and remembers one choice per direction
// group. Going from north to east stays in group 0, so the same construction is found and selected
// again.
void frm窓ガラス壁体の選択::fillWallList()
{
    // The old choice has to be saved before the list is cleared and while m_group still names the
    // group it belongs to.
    if (m_group != -1 && selectedItem(lvwWallList))
        m_remembered[size_t(m_group)] = SelectedKey(lvwWallList);
    {
        const QSignalBlocker block(lvwWallList);
        lvwWallList->clear();
        if (!selectedItem(lvwDirList)) {
            // Without a direction the list stays empty, and -1 keeps the next call from saving
            // under a group.
            m_group = -1;
        } else {
            m_group = groupOfDirection(selectedID(lvwDirList));
            if (clsWalls* walls = ProjectModel::Current().Walls.get()) {
                for (std::int32_t kind : kindsOfGroup(m_group)) {
                    const QString kindName = clsWalls::WallTypeName(kind);
                    // ItemByIndex counts from 1 to Count().
                    for (std::int32_t i = 1; i <= walls->Count(); ++i) {
                        const auto wall = walls->ItemByIndex(i);
                        if (wall->WallTypeID() != kind)
                            continue;
                        auto* item = addItem(lvwWallList, wall->ID(), {wall->Name(), kindName},
                                             modProjectModule::WallTypeIcon(kind));
                        if (kind == WallTypeOuterWall)
                            item->setToolTip(0, modUtilityControl::PlainToolTip(wall->Name() + QLatin1Char('\n') + wall->Name()));
                    }
                }
            }
            // The remembered construction may be gone or may never have been set; then the first
            // row is taken. An empty list gives nullptr, which leaves nothing selected.
            QTreeWidgetItem* remembered = findKey(lvwWallList, m_remembered[size_t(m_group)]);
            selectItem(lvwWallList, remembered ? remembered : lvwWallList->topLevelItem(0));
        }
    }
    // The selection changed with signals blocked, so the area has to be brought into line here.
    switchArea();
}

// Derives m_area from the kind of the selected construction and shows the matching area: 1 window
// glass, 2 neighbouring room, 3 ground, 4 window area rule, 0 none. It also resets the eaves when
// glass is selected, so a caller with eaves of its own must set them afterwards.
void frm窓ガラス壁体の選択::switchArea()
{
    m_area = 0;
    bool eaves = false;
    std::int32_t kind = WallTypeNone;
    if (selectedItem(lvwWallList))
        if (clsWalls* walls = ProjectModel::Current().Walls.get())
            if (const auto wall = walls->Item(selectedID(lvwWallList))) {
                kind = wall->WallTypeID();
                if (kind == WallTypeWindowGlass) {
                    const std::int32_t dir = selectedID(lvwDirList);
                    // Choosing a glass proposes its default eaves; a default that is not listed
                    // becomes "(なし)".
                    selectKey(lvwGlassRoofList, key(wall->DefaultGlassRoofID()));
                    if (!selectedItem(lvwGlassRoofList))
                        selectKey(lvwGlassRoofList, key(0));
                    m_area = 1;
                    // Eaves are offered for the compass directions alone. Glass under direction 1
                    // or 2 still has m_area 1, but no list is shown for it.
                    eaves = dir >= 3 && dir <= 10;
                } else if (kind == WallTypeInnerWall || kind == WallTypeCeilingFloor) {
                    m_area = 2;
                } else if (kind == WallTypeUndergroundWall || kind == WallTypeSlabOnGrade) {
                    m_area = 3;
                } else if (kind == WallTypeOuterWall || kind == WallTypeRoof || kind == WallTypePilotiFloor) {
                    m_area = 4;
                }
            }
    // The area of the new kind is shown before the old one is hidden, and a
    // focus in the old one moves to the list shown (else the construction
    // list): hiding the focused list would hand the focus on to the buttons.
    QWidget* focused = QApplication::focusWidget();
    const bool areaHadFocus = isVisible() && focused && fraSpecialPane->isAncestorOf(focused);
    const std::pair<QWidget*, bool> shown[] = {{lvwGlassRoofList, eaves},
                                               {fraUnAirConRoom, m_area == 2},
                                               {lvwGroundList, m_area == 3},
                                               {lvwOuterWallGlassCalcList, m_area == 4}};
    for (const auto& [area, show] : shown)
        if (show)
            area->setVisible(true);
    if (areaHadFocus) {
        bool stays = false;
        // The focus stays where it is when its widget lies in an area that remains visible, for
        // instance when going from one inner wall to another.
        for (const auto& [area, show] : shown)
            stays = stays || (show && (area == focused || area->isAncestorOf(focused)));
        if (!stays) {
            QTreeWidget* list = areaList(m_area, eaves);
            (list ? list : lvwWallList)->setFocus();
        }
    }
    for (const auto& [area, show] : shown)
        if (!show)
            area->setVisible(false);
}

// Gives the list that should take the focus for an area. Eaves tells whether the eaves list is
// shown, since area 1 alone does not say so. Area 2 follows the current tab.
QTreeWidget* frm窓ガラス壁体の選択::areaList(int Area, bool Eaves) const
{
    switch (Area) {
    case 1: return Eaves ? lvwGlassRoofList : nullptr;
    case 2: return tabPageUnAir->currentIndex() == 1 ? lvwUnAirConRoomTempList : lvwUnAirConRoomTempGapList;
    case 3: return lvwGroundList;
    case 4: return lvwOuterWallGlassCalcList;
    default: return nullptr;
    }
}

// Asks the owner whether rule 1, subtracting the window area, is to be barred, and greys its row
// if so. Without a callback the row stays enabled. A greyed row keeps its selection, so
// refreshOkButton has to run after this.
void frm窓ガラス壁体の選択::applyGlassCalcCheck()
{
    bool result = false;
    if (OuterWallGlassCalcCheck)
        OuterWallGlassCalcCheck(result);
    if (QTreeWidgetItem* first = lvwOuterWallGlassCalcList->topLevelItem(0))
        first->setDisabled(result);
}

// OK needs a construction and, in area 4, a rule that is not greyed. With rule 1 selected and
// barred OK is off, and selecting rule 2 turns it on again.
void frm窓ガラス壁体の選択::refreshOkButton()
{
    bool enabled = selectedItem(lvwWallList) != nullptr;
    if (enabled && m_area == 4) {
        const QTreeWidgetItem* rule = selectedItem(lvwOuterWallGlassCalcList);
        enabled = rule && !rule->isDisabled();
    }
    cmdOk->setEnabled(enabled);
}

// The rule row is updated before the button, because the button depends on whether the selected
// rule is greyed.
void frm窓ガラス壁体の選択::dirClicked()
{
    fillWallList();
    applyGlassCalcCheck();
    refreshOkButton();
}

void frm窓ガラス壁体の選択::wallClicked()
{
    switchArea();
    refreshOkButton();
}

// Does from code what a click on a row does. selectItem raises no signal, so the handler belonging
// to the list is called here. Returns false, with nothing changed, for a missing list, an unknown
// key or a greyed row.
bool frm窓ガラス壁体の選択::ClickItem(QTreeWidget* List, const QString& Key)
{
    QTreeWidgetItem* item = List ? findKey(List, Key) : nullptr;
    if (!item || item->isDisabled())
        return false;
    selectItem(List, item);
    List->scrollToItem(item);
    if (List == lvwDirList)
        dirClicked();
    else if (List == lvwWallList)
        wallClicked();
    else if (List == lvwOuterWallGlassCalcList)
        refreshOkButton();
    return true;
}

// Tabs are numbered from 1 here and from 0 in the tab bar; other numbers are ignored.
void frm窓ガラス壁体の選択::SelectUnAirTab(int Tab)
{
    if (Tab == 1 || Tab == 2)
        tabPageUnAir->setCurrentIndex(Tab - 1);
}

// ============================================================ owner members

void frm窓ガラス壁体の選択::LoadRoomWall(const clsRoomWall* Wall)
{
    if (!Wall) {
        // Without a wall the current choices stay and just the area is set up again.
        switchArea();
    } else {
        // The direction comes first, because it decides which constructions fillWallList puts in
        // the list. A construction that is not among them leaves nothing selected, and OK is then
        // disabled.
        selectKey(lvwDirList, key(Wall->DirectionID()));
        fillWallList();
        {
            const QSignalBlocker block(lvwWallList);
            selectKey(lvwWallList, key(Wall->WallID()));
        }
        switchArea();
        // Must follow switchArea, which has just put the glass's default eaves in place; the
        // wall's own eaves replace them.
        selectKey(lvwGlassRoofList, key(Wall->GlassRoofID()));
        // ID 0 means that no room is set. Skipping it keeps the present row selected, while
        // selecting a key that is not listed would clear the selection.
        if (Wall->UnAirConRoomID(0) != 0)
            selectKey(lvwUnAirConRoomTempGapList, key(Wall->UnAirConRoomID(0)));
        if (Wall->UnAirConRoomID(1) != 0)
            selectKey(lvwUnAirConRoomTempList, key(Wall->UnAirConRoomID(1)));
        for (QTreeWidget* list : {lvwUnAirConRoomTempGapList, lvwUnAirConRoomTempList})
            if (QTreeWidgetItem* item = selectedItem(list))
                list->scrollToItem(item);
        // The wall stores 0 or 1, the tabs are numbered 1 and 2: index 1 opens the second tab,
        // other values the first.
        SelectUnAirTab(Wall->UnAirConRoomTypeIndex() == 1 ? 2 : 1);
        selectKey(lvwGroundList, key(Wall->GroundTempID()));
        // Any rule other than 1 does not subtract: it shows as 2.
        selectKey(lvwOuterWallGlassCalcList, key(Wall->OuterWallGlassCalcID() == 1 ? 1 : 2));
    }
    // The owner's flag callback runs before applyGlassCalcCheck calls the check callback, the same
    // order as after MoveNext in OkClick.
    if (SetOuterWallGlassCalcFlg)
        SetOuterWallGlassCalcFlg();
    applyGlassCalcCheck();
    refreshOkButton();
}

// Writes the choice into Wall. Direction and construction are written first, even when the
// construction cannot be found; the further settings follow only for a kind that has them.
void frm窓ガラス壁体の選択::StoreRoomWall(clsRoomWall& Wall) const
{
    const std::int32_t direction = selectedID(lvwDirList);
    Wall.SetDirectionID(direction);
    Wall.SetWallID(selectedID(lvwWallList));
    clsWalls* walls = ProjectModel::Current().Walls.get();
    const auto wall = walls ? walls->Item(Wall.WallID()) : nullptr;
    if (!wall)
        return;
    const std::int32_t kind = wall->WallTypeID();
    if (kind == WallTypeEaves || kind == WallTypeNone)
        return;
    // The settings start from their neutral values, and the switch fills in those of the selected
    // kind. The rest are written back as 0, or 2 for the rule, so nothing remains from a
    // construction of another kind.
    std::int32_t glassRoof = 0, typeIndex = 0, unAir0 = 0, unAir1 = 0, ground = 0, rule = 2;
    switch (kind) {
    case WallTypeWindowGlass:
        // Directions 1 and 2 do not show the eaves list, so its hidden selection must not be
        // stored.
        glassRoof = (direction == 1 || direction == 2) ? 0 : selectedID(lvwGlassRoofList);
        break;
    case WallTypeInnerWall:
    case WallTypeCeilingFloor:
        // The open tab decides. The first stores room 0 with type index 0, the second room 1 with
        // type index 1, and the room of the other tab becomes 0.
        if (tabPageUnAir->currentIndex() == 0) {
            unAir0 = selectedID(lvwUnAirConRoomTempGapList);
        } else {
            typeIndex = 1;
            unAir1 = selectedID(lvwUnAirConRoomTempList);
        }
        break;
    case WallTypeUndergroundWall:
    case WallTypeSlabOnGrade:
        ground = selectedID(lvwGroundList);
        break;
    default: // outer walls, roofs, piloti floors
        rule = selectedID(lvwOuterWallGlassCalcList) == 1 ? 1 : 2;
        break;
    }
    Wall.SetGlassRoofID(glassRoof);
    Wall.SetUnAirConRoomTypeIndex(typeIndex);
    Wall.SetUnAirConRoomID(0, unAir0);
    Wall.SetUnAirConRoomID(1, unAir1);
    Wall.SetGroundTempID(ground);
    Wall.SetOuterWallGlassCalcID(rule);
}

// The text is as displayed, including the leading space that fillLists puts before direction
// names.
QString frm窓ガラス壁体の選択::DirText() const
{
    const QTreeWidgetItem* item = selectedItem(lvwDirList);
    return item ? item->text(0) : QString();
}

QString frm窓ガラス壁体の選択::WallText() const
{
    const QTreeWidgetItem* item = selectedItem(lvwWallList);
    return item ? item->text(0) : QString();
}

// Reads the eaves selection whether or not the list is visible, so under other kinds it still
// returns the last choice.
QString frm窓ガラス壁体の選択::GlassRoofText() const
{
    const QTreeWidgetItem* item = selectedItem(lvwGlassRoofList);
    return item ? item->text(0) : QString();
}

// Text of the choice in areas 2 to 4. Window glass and no area give an empty text; the eaves have
// GlassRoofText.
QString frm窓ガラス壁体の選択::SpecialText() const
{
    const QTreeWidget* list = nullptr;
    switch (m_area) {
    case 2:
        list = tabPageUnAir->currentIndex() == 1 ? lvwUnAirConRoomTempList : lvwUnAirConRoomTempGapList;
        break;
    case 3: list = lvwGroundList; break;
    case 4: list = lvwOuterWallGlassCalcList; break;
    default: return QString();
    }
    const QTreeWidgetItem* item = selectedItem(list);
    return item ? item->text(0) : QString();
}

// Besides the two captions, the mode decides in OkClick whether the dialog closes or stays open
// for the next wall.
void frm窓ガラス壁体の選択::SetContinuousMode(bool Value)
{
    m_continuous = Value;
    cmdOk->setText(Value ? U("設定して次へ") : U("OK"));
    cmdCancel->setText(Value ? U("閉じる") : U("キャンセル"));
}

// While the dialog is hidden the number is just kept; showEvent applies it when the dialog is
// opened.
void frm窓ガラス壁体の選択::SetPageType(std::int32_t Value)
{
    m_pageType = Value;
    if (isVisible())
        applyFocus();
}

void frm窓ガラス壁体の選択::applyFocus()
{
    // isHidden asks about the widget's own flag. isVisible would also be false while a parent is
    // not shown.
    auto shown = [](const QWidget* w) { return !w->isHidden(); };
    switch (m_pageType) {
    case 1: lvwDirList->setFocus(); break;
    case 2: lvwWallList->setFocus(); break;
    // Page 3 is the eaves list; when that is hidden the focus goes to the directions.
    case 3: (shown(lvwGlassRoofList) ? lvwGlassRoofList : lvwDirList)->setFocus(); break;
    case 4:
        // Passing false leaves window glass without a target, so the focus stays where it is.
        if (QTreeWidget* list = areaList(m_area, false))
            list->setFocus();
        break;
    default: break;
    }
}

// ============================================================ registration

void frm窓ガラス壁体の選択::OkClick()
{
    // Tested again because OkClick can be called without the button.
    if (!cmdOk->isEnabled())
        return;
    bool cancel = false;
    // The owner registers the choice and may set cancel, in which case the dialog stays open and
    // unchanged.
    if (Regist)
        Regist(cancel);
    if (cancel)
        return;
    if (!m_continuous) {
        m_ok = true;
        // Marks the next show as a fresh opening, so that showEvent resets m_ok and sets the
        // focus.
        m_pendingActivation = true;
        done(QDialog::Accepted);
        return;
    }
    // Stays false unless the owner's callback sets it, so without one the dialog does not move on.
    bool enabled = false;
    if (EnabledMoveNext)
        EnabledMoveNext(enabled);
    if (enabled) {
        if (MoveNext)
            MoveNext();
        if (SetOuterWallGlassCalcFlg)
            SetOuterWallGlassCalcFlg();
        // The next wall may have a different answer to the rule check, so the row and the button
        // are brought up to date after the move.
        applyGlassCalcCheck();
        refreshOkButton();
    }
    // After a click on OK the focus returns to the direction list for the next wall. After Enter
    // in a list it stays in that list.
    if (cmdOk->hasFocus())
        SetPageType(1);
    // Records in continuous mode that something was registered. CancelClick does not reset it, so
    // it survives closing the dialog with "閉じる".
    m_ok = true;
}

void frm窓ガラス壁体の選択::DoubleClickItem(QTreeWidget*, QTreeWidgetItem* Item)
{
    if (Item && cmdOk->isEnabled())
        OkClick();
}

void frm窓ガラス壁体の選択::CancelClick()
{
    m_pendingActivation = true;
    done(QDialog::Rejected);
}

// Esc arrives here through QDialog. Going through CancelClick sets m_pendingActivation as the
// button does, and done() does not call reject again.
void frm窓ガラス壁体の選択::reject()
{
    CancelClick();
}

void frm窓ガラス壁体の選択::closeEvent(QCloseEvent* Event)
{
    // The close box counts as cancel. done() has hidden the dialog by the time the event is
    // ignored, and a close of an already hidden dialog does not cancel a second time.
    if (isVisible())
        CancelClick();
    Event->ignore();
}

void frm窓ガラス壁体の選択::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Runs once per opening. A further show event during the same opening, for instance after the
    // window was minimised, leaves m_ok and the focus as they are.
    if (m_pendingActivation) {
        m_pendingActivation = false;
        m_ok = false;
        m_shownOnce = true;
        applyFocus();
    }
}

void frm窓ガラス壁体の選択::ShowWallInfoClick()
{
    std::shared_ptr<clsWall> wall;
    // With no construction selected wall stays null and the viewer opens without a start row.
    if (clsWalls* walls = ProjectModel::Current().Walls.get())
        if (selectedItem(lvwWallList))
            wall = walls->Item(selectedID(lvwWallList));
    // Lives on the stack, so its destructor stores the viewer's layout as soon as this method ends
    // after exec().
    frm窓ガラス壁体の情報 viewer(this);
    viewer.NewClass(this, wall);
    viewer.exec();
}

// ================================================================== keys

bool frm窓ガラス壁体の選択::eventFilter(QObject* Watched, QEvent* Event)
{
    // Handles key presses of the seven lists and passes other events on.
    if (Event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(Watched, Event);
    auto* keyEvent = static_cast<QKeyEvent*>(Event);
    // Just Shift, Ctrl and Alt are tested, so arrow keys that carry the keypad modifier still
    // count as plain.
    const bool plain = (keyEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (plain && (keyEvent->key() == Qt::Key_Left || keyEvent->key() == Qt::Key_Right)) {
        const bool right = keyEvent->key() == Qt::Key_Right;
        // Left and Right walk between directions, constructions and the visible area. Left in the
        // direction list has no target and goes on to the list itself.
        if (Watched == lvwDirList && right) {
            lvwWallList->setFocus();
            return true;
        }
        if (Watched == lvwWallList) {
            // Both keys are consumed here even when no area is shown, so Right then does nothing.
            if (!right)
                lvwDirList->setFocus();
            else if (QTreeWidget* list = areaList(m_area, !lvwGlassRoofList->isHidden()))
                list->setFocus();
            return true;
        }
        if (!right && (Watched == lvwGlassRoofList || Watched == lvwUnAirConRoomTempGapList ||
                       Watched == lvwUnAirConRoomTempList || Watched == lvwGroundList ||
                       Watched == lvwOuterWallGlassCalcList)) {
            lvwWallList->setFocus();
            return true;
        }
    }
    if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) {
        // Enter in a list applies the choice, as the OK button
        // ("設定して次へ") and a double-click on an item do. While OK is greyed (no
        // construction chosen, or a window-area rule that may not be
        // chosen) it moves the focus on, and Shift+Enter moves it back.
        if (plain && cmdOk->isEnabled()) {
            // Returning true keeps the key from the list and from the dialog, so one press
            // registers once.
            OkClick();
            return true;
        }
        std::int16_t code = 13;
        // Builds a bit mask with Shift 1, Ctrl 2 and Alt 4, so Shift and Ctrl together give 3.
        const std::int16_t shift = (keyEvent->modifiers() & Qt::ShiftModifier ? 1 : 0) |
                                   (keyEvent->modifiers() & Qt::ControlModifier ? 2 : 0) |
                                   (keyEvent->modifiers() & Qt::AltModifier ? 4 : 0);
        modProjectModule::EnterKeyDown(code, shift);
        // A code of 0 after the call means the key has been used up; otherwise it goes on to the
        // list.
        if (code == 0)
            return true;
    }
    return QDialog::eventFilter(Watched, Event);
}
