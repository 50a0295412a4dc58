/*
 * Shows the calculated loads of one room as an hourly table and as a graph, for the season of the
 * selected tab. Load builds the controls' contents, calculates the rooms that need it and then
 * selects the first room. From there a click in the list sets mRoom and a tab sets mSeasonID, and
 * both lead to ShowRoomLoad, which refills table and graph together. Calculation and display each
 * lend the rooms a temporary snapshot of the inputs. Unload saves the layout and releases the
 * managers.
 */
#include "output/frm負荷確認.h"

#include "app/IMainWindow.h"
#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "calc/clsHeatCalcFunctions.h"
#include "calc/clsLoadConditionData.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsRegistry.h"
#include "data/modProjectModule.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "platform/ImageList.h"
#include "platform/modUtilityForm.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/SystemColors.h"
#include "ui/ChartTitleBackdrop.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/clsPopupMenu.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modUtilityFormWidgets.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTabBar>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

namespace {

QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

// The first four names belong to the bars and share their index with kBarColors and m_sets; the
// fifth is the temperature line. SeriesValue is read with the same indexes, so the order must stay
// the same in all of them.
const char* const kSeriesNames[] = {"窓ガラス", "壁体", "室内発熱", "外気", "乾球温度"};
const QColor kBarColors[] = {rgb(137, 165, 78), rgb(113, 88, 143), rgb(65, 152, 175), rgb(219, 132, 61)};

// The main window busy for the life of the object.
struct BusyScope
{
    // A null main window is allowed; then neither end of the scope does anything.
    explicit BusyScope(IMainWindow* Main) : main(Main)
    {
        if (main)
            main->SetBusy(true);
    }
    ~BusyScope()
    {
        if (main)
            main->SetBusy(false);
    }
    IMainWindow* main;
};

// A fresh snapshot of the calculation inputs, nullptr when it cannot be made.
std::unique_ptr<clsLoadConditionData> newSnapshot()
{
    clsDataDocument* doc = clsDataDocument::Current();
    if (!doc)
        return nullptr;
    // The constructor may throw; callers only see nullptr and give up without a message. The
    // master data is optional and is passed as null tables when absent.
    try {
        clsDataMaster* master = clsDataMaster::Current();
        return std::make_unique<clsLoadConditionData>(*doc, master ? &master->rs地点 : nullptr,
                                                      master ? &master->rs設計用温湿度 : nullptr);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The snapshot lent to the rooms for the life of the object.
struct SnapshotScope
{
    // The rooms hold a raw pointer while this object lives. Declare it after the snapshot's owner:
    // locals are destroyed in reverse order, so the pointer is reset before the snapshot is freed.
    SnapshotScope(clsRooms& Rooms, clsLoadConditionData* Snapshot) : rooms(Rooms)
    {
        rooms.SetLoadConditionData(Snapshot);
    }
    ~SnapshotScope() { rooms.SetLoadConditionData(nullptr); }
    clsRooms& rooms;
};

} // namespace

frm負荷確認::frm負荷確認(QWidget* parent)
    : DocumentPage(parent)
{
    setObjectName(QStringLiteral("frm負荷確認"));
    setWindowTitle(QStringLiteral("負荷確認"));
    SetHelpContextID(68);

    splPane = new QSplitter(Qt::Horizontal, this);
    splPane->setChildrenCollapsible(false);
    auto* fraPaneList = new QFrame(splPane);
    auto* fraPaneLoad = new QFrame(splPane);

    lvwList = new QTreeWidget(fraPaneList);
    lvwList->setObjectName(QStringLiteral("lvwList"));
    lvwList->setHeaderLabels({QStringLiteral("室番号"), QStringLiteral("室名"), QStringLiteral("階")});
    lvwList->setRootIsDecorated(false);
    lvwList->setSortingEnabled(false);
    lvwList->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    lvwList->setColumnWidth(0, modUtilityForm::TwipsToPixelsX(900));
    lvwList->setColumnWidth(1, modUtilityForm::TwipsToPixelsX(2400));
    lvwList->setColumnWidth(2, modUtilityForm::TwipsToPixelsX(800));
    auto* listLayout = new QVBoxLayout(fraPaneList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(lvwList);

    tabPage = new QTabBar(fraPaneLoad);
    tabPage->setDrawBase(false);
    auto* tabArea = new QFrame(fraPaneLoad);
    tabArea->setFrameShape(QFrame::StyledPanel);

    auto* fraShowSelect = new QGroupBox(QStringLiteral("表示種類"), tabArea);
    // Both buttons share one parent, so Qt keeps exactly one of them checked.
    optShowSelect[0] = new QRadioButton(QStringLiteral("表"), fraShowSelect);
    optShowSelect[1] = new QRadioButton(QStringLiteral("グラフ"), fraShowSelect);
    optShowSelect[0]->setChecked(true);
    auto* showLayout = new QHBoxLayout(fraShowSelect);
    showLayout->addWidget(optShowSelect[0]);
    showLayout->addWidget(optShowSelect[1]);
    showLayout->addStretch(1);

    fraPage[0] = new QFrame(tabArea);
    fgLoadTable = new FlexGrid(fraPage[0]);
    fgLoadTable->setObjectName(QStringLiteral("fgLoadTable"));
    lblNotice = new QLabel(QStringLiteral("※★印は最大負荷となる時刻を表しています。"), fraPage[0]);
    auto* tableLayout = new QVBoxLayout(fraPage[0]);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(fgLoadTable, 1);
    tableLayout->addWidget(lblNotice);

    fraPage[1] = new QFrame(tabArea);
    m_chart = new QChart;
    chLoadGraph = new QChartView(m_chart, fraPage[1]);
    chLoadGraph->setObjectName(QStringLiteral("chLoadGraph"));
    // The chart only shows: it is no Tab stop, which would show no focus.
    chLoadGraph->setFocusPolicy(Qt::NoFocus);
    chLoadGraph->setRenderHint(QPainter::Antialiasing);
    auto* chartLayout = new QVBoxLayout(fraPage[1]);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(chLoadGraph);

    auto* areaLayout = new QVBoxLayout(tabArea);
    areaLayout->addWidget(fraShowSelect, 0, Qt::AlignLeft);
    areaLayout->addWidget(fraPage[0], 1);
    areaLayout->addWidget(fraPage[1], 1);
    // Table and graph share one place in the layout; the graph starts hidden to match the checked
    // 表 button.
    fraPage[1]->hide();

    auto* loadLayout = new QVBoxLayout(fraPaneLoad);
    loadLayout->setContentsMargins(0, 0, 0, 0);
    loadLayout->setSpacing(0);
    loadLayout->addWidget(tabPage);
    loadLayout->addWidget(tabArea, 1);

    splPane->addWidget(fraPaneList);
    splPane->addWidget(fraPaneLoad);
    // Only the right pane has a stretch factor, so it takes the extra width when the page grows.
    splPane->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splPane);

    const QFont gridFont(QStringLiteral("ＭＳ Ｐゴシック"), 9);
    fgLoadTable->setFont(gridFont);
    fgLoadTable->setEditable(0);
}

// Covers a page destroyed without an earlier Unload; after one, m_loaded is false and the call
// returns at once.
frm負荷確認::~frm負荷確認()
{
    Unload();
}

// The order matters. The edit manager must exist before InitTable and SetGridColors use it,
// InitGraph must create the series before ShowRoomLoad fills them, and the rooms are calculated
// before one is selected. The signals of tabs, buttons and list are connected only after the
// controls are filled, so filling them triggers no handler.
void frm負荷確認::Load()
{
    mclsEditManager = new clsEditManager(this);
    if (IMainWindow* main = IMainWindow::Current())
        main->setEditManager(mclsEditManager);
    mclsEditManager->InitClass(this);
    mPopupMenu = new clsPopupMenu(this);
    mPopupMenu->InitClass();
    connect(mclsEditManager, &clsEditManager::FlexGridPupupMenuShow, this, [this](FlexGrid*, int, int) {
        PopupMenuShow();
    });
    connect(mPopupMenu, &clsPopupMenu::Click, this, [](int, const QString& tag, int) {
        if (IMainWindow* main = IMainWindow::Current())
            main->CommandDo(tag);
    });
    // lvwList_ItemClick ignores items until this is set, so it has to precede the selection of the
    // first room below.
    m_loaded = true;

    clsRegistry& registry = clsRegistry::Program();
    // The default is the three columns plus 24 pixels, converted to twips because the setting is
    // stored in twips.
    const int defaultWidth = modUtilityForm::PixelsToTwipsX(lvwList->columnWidth(0) + lvwList->columnWidth(1) +
                                                            lvwList->columnWidth(2) + 24);
    const int width = registry.GetFormSettingLong(this, QStringLiteral("RoomListWidth"), defaultWidth);
    // A negative stored width is raised to 0 before it reaches the splitter.
    splPane->setSizes({std::max(0, modUtilityForm::TwipsToPixelsX(width)), 1000});
    registry.LoadColumnWidths(this, QStringLiteral("RoomListInfo"), lvwList->header());

    InitTabs();
    InitTable();
    InitGraph();
    SetGridColors();
    CalcRoomLoads();
    FillRoomList();

    connect(tabPage, &QTabBar::currentChanged, this, [this](int) { tabPage_Click(); });
    // One connection serves both buttons: 表 going on gives index 0, and going off means グラフ was
    // chosen and gives index 1.
    connect(optShowSelect[0], &QRadioButton::toggled, this, [this](bool on) { optShowSelect_Click(on ? 0 : 1); });
    connect(lvwList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { lvwList_ItemClick(item); });
    connect(lvwList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { lvwList_ItemClick(item); });

    // Called by hand, since InitTabs selects the first tab with signals blocked. No room is chosen
    // yet, so this sets season, titles and colours and leaves the graph empty.
    tabPage_Click();
    optShowSelect_Click(0);
    if (lvwList->topLevelItemCount() > 0) {
        lvwList->setCurrentItem(lvwList->topLevelItem(0));
        // If setCurrentItem has already shown the room through currentItemChanged, this call finds
        // the same room ID and returns.
        lvwList_ItemClick(lvwList->topLevelItem(0));
    }
}

void frm負荷確認::Unload()
{
    if (!m_loaded)
        return;
    // Cleared first, so a list signal arriving during the teardown is ignored by
    // lvwList_ItemClick.
    m_loaded = false;
    // The controls go after the page: none of them reaches it any more.
    modUtilityForm::DetachControls(this);
    clsRegistry& registry = clsRegistry::Program();
    // The pane width and column widths are read back by Load under the same setting names.
    const QList<int> sizes = splPane->sizes();
    if (!sizes.isEmpty())
        registry.SaveFormSettingLong(this, QStringLiteral("RoomListWidth"), modUtilityForm::PixelsToTwipsX(sizes[0]));
    registry.SaveColumnWidths(this, QStringLiteral("RoomListInfo"), lvwList->header());
    mRoom.reset();
    // The main window may meanwhile hold another page's edit manager; only our own is taken out.
    if (IMainWindow* main = IMainWindow::Current())
        if (main->EditManager() == mclsEditManager)
            main->setEditManager(nullptr);
    if (mclsEditManager)
        mclsEditManager->TermClass();
    if (mPopupMenu)
        mPopupMenu->TermClass();
}

void frm負荷確認::EnvironmentColorChanged()
{
    SetGridColors();
}

// Rebuilds the tabs with signals blocked, so tabPage_Click does not run for half-built tabs; Load
// calls it afterwards.
void frm負荷確認::InitTabs()
{
    tabPage->blockSignals(true);
    while (tabPage->count() > 0)
        tabPage->removeTab(0);
    auto add = [this](const QString& caption, int season) {
        // The season travels as tab data because the index does not identify it: without the
        // autumn tab, index 1 is season 3, with it season 2.
        const int i = tabPage->addTab(caption);
        tabPage->setTabData(i, modProjectModule::MakeKey(season, QStringLiteral("K")));
    };
    add(QStringLiteral("冷房負荷"), 1);
    if (AutumnSwitch)
        add(QStringLiteral("冷房負荷(秋期)"), 2);
    add(QStringLiteral("暖房負荷"), 3);
    tabPage->setCurrentIndex(0);
    tabPage->blockSignals(false);
    // Tabs added while the page is hidden do not resize the strip by themselves.
    tabPage->updateGeometry();
}

// Sets up the fixed frame of the table once; ShowRoomLoad later writes the values and
// tabPage_Click the season title. The grid's events are locked meanwhile, and each lock needs its
// unlock at the end.
void frm負荷確認::InitTable()
{
    FlexGrid* g = fgLoadTable;
    mclsEditManager->FlexGridsEventLock();
    g->setCols(LoadCheckTable::ColumnCount);
    g->setRows(LoadCheckTable::RowCount);
    g->setFixedRows(2);
    g->setFixedCols(2);
    for (int row = 0; row < LoadCheckTable::RowCount; ++row) {
        g->setTextMatrix(row, 0, LoadCheckTable::FixedText(row, 0));
        g->setTextMatrix(row, 1, LoadCheckTable::FixedText(row, 1));
    }
    g->setTextMatrix(0, 0, QStringLiteral(" "));
    // Two fixed columns come first, so hour h sits in column h + 1: hour 1 in column 2. The title
    // of season 1 is a start value that tabPage_Click replaces.
    for (int h = 1; h <= LoadCheckTable::HourCount; ++h) {
        g->setTextMatrix(0, h + 1, LoadCheckTable::LoadTitle(1));
        g->setTextMatrix(1, h + 1, QString::number(h));
    }
    // Neighbouring fixed cells of equal text are drawn as one.
    g->setMergeCells(3);
    for (int row = 0; row < LoadCheckTable::RowCount; ++row)
        g->setMergeRow(row, true);
    g->setMergeCol(0, true);
    g->setMergeCol(1, true);
    for (int c = 0; c < LoadCheckTable::ColumnCount; ++c) {
        g->setFixedAlignment(c, FlexGrid::AlignCenter);
        if (c >= 2)
            g->setColAlignment(c, FlexGrid::AlignRight);
    }
    g->setColWidth(0, 1020);
    g->setColWidth(1, 645);
    for (int c = 2; c < LoadCheckTable::ColumnCount; ++c)
        g->setColWidth(c, 900);
    if (clsEditFlexGrid* w = mclsEditManager->GetEditFlexGrid(g)) {
        w->SetRowLines(-1, 1);
        w->SetDataRowHeight(315);
        // Locks the data cells from row 2, column 2, just past the fixed rows and columns; the
        // page only displays loads.
        w->setCellLocked(2, 2, LoadCheckTable::RowCount - 1, LoadCheckTable::ColumnCount - 1, true);
    }
    mclsEditManager->FlexGridsEventUnlock();
}

// Creates axes and series once; later changes only replace their values, titles and colours. The
// loads use the left axis and the temperature the right one, both over the same hours.
void frm負荷確認::InitGraph()
{
    m_axisX = new QBarCategoryAxis;
    QStringList hours;
    for (int h = 1; h <= LoadCheckTable::HourCount; ++h)
        hours << QString::number(h);
    m_axisX->append(hours);
    m_axisX->setTitleText(QStringLiteral("時刻"));
    m_axisLoad = new QValueAxis;
    m_axisLoad->setLabelFormat(QStringLiteral("%.0f"));
    m_axisTemp = new QValueAxis;
    m_axisTemp->setTitleText(QStringLiteral("乾球温度[℃]"));
    m_axisTemp->setLabelFormat(QStringLiteral("%.1f"));
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisLoad, Qt::AlignLeft);
    m_chart->addAxis(m_axisTemp, Qt::AlignRight);

    auto* bars = new QStackedBarSeries;
    for (int i = 0; i < 4; ++i) {
        m_sets[std::size_t(i)] = new QBarSet(QString::fromUtf8(kSeriesNames[i]));
        m_sets[std::size_t(i)]->setColor(kBarColors[i]);
        m_sets[std::size_t(i)]->setBorderColor(kBarColors[i].darker(130));
        bars->append(m_sets[std::size_t(i)]);
    }
    m_chart->addSeries(bars);
    // Qt attaches an axis only to a series that is already in the same chart, so addSeries has to
    // come first.
    bars->attachAxis(m_axisX);
    bars->attachAxis(m_axisLoad);
    m_line = new QLineSeries;
    m_line->setName(QString::fromUtf8(kSeriesNames[4]));
    m_line->setPointsVisible(true);
    m_chart->addSeries(m_line);
    m_line->attachAxis(m_axisX);
    m_line->attachAxis(m_axisTemp);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    QFont title = m_chart->titleFont();
    title.setPointSize(12);
    m_chart->setTitleFont(title);
}

// Also reached through EnvironmentColorChanged, which may come before Load has made the edit
// manager; then there is nothing to colour. The arguments of -1 stand where the page gives no
// colour of its own.
void frm負荷確認::SetGridColors()
{
    if (!mclsEditManager)
        return;
    mclsEditManager->FlexGridsSetColors(
        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignProtectedCell).Color, -1,
        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignTitleBack).Color,
        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignTitleText).Color, -1, -1, -1);
}

// Brings outdated room loads up to date before the page shows them. With no rooms, nothing to
// calculate or no snapshot it returns before the main window is made busy.
void frm負荷確認::CalcRoomLoads()
{
    clsRooms* rooms = ProjectModel::Current().Rooms.get();
    if (!rooms || rooms->LoadCalcNeedCount() == 0)
        return;
    std::unique_ptr<clsLoadConditionData> snapshot = newSnapshot();
    if (!snapshot)
        return;
    IMainWindow* main = IMainWindow::Current();
    // Busy: no page switch, document change or run while rooms are computed.
    BusyScope busy(main);
    // Declared last, so it ends first: the rooms lose the snapshot pointer, then the busy state
    // ends, then the snapshot is freed.
    SnapshotScope lent(*rooms, snapshot.get());
    if (main) {
        ProgressBar& bar = main->ShowProgressBar(QStringLiteral("室負荷計算中..."), QString());
        rooms->LoadCalc(&bar);
        main->HideProgressBar();
    } else {
        rooms->LoadCalc(nullptr);
    }
}

void frm負荷確認::FillRoomList()
{
    lvwList->clear();
    const clsRooms* rooms = ProjectModel::Current().Rooms.get();
    if (!rooms)
        return;
    QIcon icon;
    // The icon is optional: without a main window, image list or 室 picture the rows get an empty
    // icon.
    if (IMainWindow* main = IMainWindow::Current())
        if (const ImageList* images = main->ImageListNamed(QStringLiteral("ilsBmpIcon16")))
            if (images->Exists(QStringLiteral("室")))
                icon = QIcon(QPixmap::fromImage(images->MaskedPicture(QStringLiteral("室"))));
    const QSignalBlocker block(lvwList);
    for (const auto& room : rooms->ItemEnum()) {
        auto* item = new QTreeWidgetItem(lvwList, {room->Number(), room->Name(), room->FloorName()});
        // The room's ID is stored as a key with the prefix K, and lvwList_ItemClick parses it
        // back; the row's position is not used to find the room.
        item->setData(0, Qt::UserRole, modProjectModule::MakeKey(room->ID(), QStringLiteral("K")));
        item->setIcon(0, icon);
        item->setTextAlignment(2, Qt::AlignCenter);
    }
}

// Handles both a click and a change of the current item, so one user action can arrive twice. The
// comparison of room IDs drops the second call and avoids filling table and graph again.
void frm負荷確認::lvwList_ItemClick(QTreeWidgetItem* Item)
{
    if (!m_loaded || !Item)
        return;
    const clsRooms* rooms = ProjectModel::Current().Rooms.get();
    if (!rooms)
        return;
    QString prefix;
    const auto room = rooms->Item(modProjectModule::ParseKey(Item->data(0, Qt::UserRole).toString(), prefix));
    if (!room || (mRoom && mRoom->ID() == room->ID()))
        return;
    mRoom = room;
    ShowRoomLoad();
}

void frm負荷確認::tabPage_Click()
{
    QString prefix;
    // The season comes from the tab's key: 1 is cooling, 2 autumn cooling and 3 heating.
    mSeasonID = modProjectModule::ParseKey(tabPage->tabData(tabPage->currentIndex()).toString(), prefix);
    const bool winter = mSeasonID == 3;
    const QString title = LoadCheckTable::LoadTitle(mSeasonID);
    // Heating gets a light red and both cooling seasons a light blue, used for the table's title
    // row and for the chart title.
    const qint32 seasonColor = winter ? SystemColors::Rgb(255, 192, 192) : SystemColors::Rgb(192, 192, 255);
    mclsEditManager->FlexGridsEventLock();
    // The same title goes into each hour column; as neighbours of equal text they are drawn as one
    // heading.
    for (int c = 2; c < LoadCheckTable::ColumnCount; ++c) {
        fgLoadTable->setCell(FlexGrid::CellBackColor, 0, c, QVariant(seasonColor));
        fgLoadTable->setTextMatrix(0, c, title);
    }
    mclsEditManager->FlexGridsEventUnlock();
    m_chart->setTitle(QStringLiteral("　") + (winter ? QStringLiteral("暖房負荷") : QStringLiteral("冷房負荷")) +
                      QStringLiteral("グラフ　"));
    // The season's colour fills the title's backdrop.
    ChartTitleBackdrop::Of(m_chart)->SetColor(SystemColors::ToQColor(seasonColor));
    m_axisLoad->setTitleText(title);
    // The temperature line tells the two cooling seasons apart: blue for season 1, green for
    // season 2, and red for heating.
    const QColor line = mSeasonID == 1 ? rgb(0, 0, 202) : mSeasonID == 2 ? rgb(0, 192, 0) : rgb(192, 0, 0);
    QPen pen(line);
    pen.setWidth(2);
    m_line->setPen(pen);
    m_line->setColor(line);
    // The room is unchanged but its values depend on the season, so both views are filled again.
    ShowRoomLoad();
}

void frm負荷確認::optShowSelect_Click(int Index)
{
    fraPage[0]->setVisible(Index == 0);
    fraPage[1]->setVisible(Index == 1);
}

// Refills table and graph from one LoadCheckTable, so both show the same figures. It needs mRoom
// and mSeasonID to be set and runs after each change of either.
void frm負荷確認::ShowRoomLoad()
{
    // Emptied before the early returns, so without a room or a snapshot no bars or line points of
    // an earlier room remain.
    for (QBarSet* set : m_sets)
        set->remove(0, set->count());
    m_line->clear();
    clsRooms* rooms = ProjectModel::Current().Rooms.get();
    if (!mRoom || !rooms)
        return;
    std::unique_ptr<clsLoadConditionData> snapshot = newSnapshot();
    if (!snapshot)
        return;
    SnapshotScope lent(*rooms, snapshot.get());
    const clsHeatCalcFunctions functions;
    // Both cooling seasons ask for the hours with 1, heating with 2.
    const std::array<bool, 24> calcHours = snapshot->CalcHours(1, 24, mSeasonID == 3 ? 2 : 1);
    try {
        m_table.Fill(*mRoom, rooms->Walls(), mSeasonID, calcHours, functions);
    } catch (const std::exception&) {
        // A failed Fill may leave the table half written; a fresh one replaces it, and the steps
        // below then show that.
        m_table = LoadCheckTable();
    }

    clsEditFlexGrid* w = mclsEditManager->GetEditFlexGrid(fgLoadTable);
    if (w)
        w->EventLock();
    // Starts at row 1, so the plain hour numbers from InitTable are replaced too, as the heading
    // cells can differ by room and season.
    for (int row = 1; row < LoadCheckTable::RowCount; ++row)
        for (int h = 1; h <= LoadCheckTable::HourCount; ++h)
            fgLoadTable->setTextMatrix(row, h + 1, m_table.CellText(row, h));
    if (w) {
        // Number formats start at row 2, since rows 0 and 1 are headings.
        for (int row = 2; row < LoadCheckTable::RowCount; ++row)
            w->setCellNumberFormat(row, 2, row, LoadCheckTable::ColumnCount - 1, LoadCheckTable::NumberFormat(row));
        w->EventUnlock();
    }

    // The load limits start at 0, so the axis keeps the zero line. The temperature limits start
    // far outside any real value, so the first hour replaces both.
    double low = 0, high = 0, tLow = 1e9, tHigh = -1e9;
    for (int h = 1; h <= LoadCheckTable::HourCount; ++h) {
        // Stacked bars pile positive values upwards and negative ones downwards, so each direction
        // is summed separately. Values of 120, 30 and -20 give up = 150 and down = -20, not a
        // total of 130.
        double up = 0, down = 0;
        for (int s = 0; s < 4; ++s) {
            const std::optional<double> v = m_table.SeriesValue(s, h);
            // No value is no bar: a zero-height bar draws nothing.
            m_sets[std::size_t(s)]->append(v.value_or(0.0));
            if (v)
                (*v > 0 ? up : down) += *v;
        }
        high = std::max(high, up);
        low = std::min(low, down);
        const double t = m_table.SeriesValue(4, h).value_or(0.0);
        // The category axis counts from 0, so hour 1 lies at x = 0 and each point stands over its
        // hour's bar.
        m_line->append(h - 1, t);
        tLow = std::min(tLow, t);
        tHigh = std::max(tHigh, t);
    }
    // The fallback applies only when both limits are 0, as for a room without loads; the range is
    // then 0 to 1 instead of having no height. With loads from -500 to 0 the range is used as it
    // is.
    m_axisLoad->setRange(low, high > low ? high : low + 1);
    m_axisLoad->applyNiceNumbers();
    // Whole degrees with one degree to spare: 26.3 to 33.4 gives 25 to 35, and a constant
    // temperature still gets a range. applyNiceNumbers then adjusts it to round tick values.
    m_axisTemp->setRange(std::floor(tLow) - 1, std::ceil(tHigh) + 1);
    m_axisTemp->applyNiceNumbers();
}

void frm負荷確認::PopupMenuShow()
{
    clsEditManager* m = mclsEditManager;
    // The command states are refreshed first, and the menu is emptied and filled again on each
    // showing, so entries do not pile up.
    m->StateRefresh();
    mPopupMenu->Clear();
    m->AddPopupMenuCommands(*mPopupMenu);
    mPopupMenu->Show(-1, -1);
}
