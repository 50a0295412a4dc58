// The frame of the indoor data page: controls, load and unload, tabs, the
// three table grids with their store, the schedule editor and its chart, the
// row-deletion rules and the user-data registration.
#include "pages/data/frm屋内データ.h"

#include "app/IMainWindow.h"
#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "calc/clsExpressionCalc.h"
#include "data/GeneralDataItems.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsDocumentGeneral.h"
#include "data/modUtilityMath.h"
#include "model/clsIndoorHeatSchedule.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRoomCondition.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "platform/DaoError.h"
#include "platform/DaoRecordset.h"
#include "platform/MessageBoxService.h"
#include "platform/modUtilityForm.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/GridColumnFit.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/clsPopupMenu.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modUtilityControl.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QCategoryAxis>
#include <QValueAxis>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include <exception>

namespace {

// The captions below are narrow literals holding UTF-8 bytes, so they are decoded here explicitly;
// QLatin1String would split each Japanese character into several wrong ones.
QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Data rows of the four list grids, not counting their header rows: fgHumanHeat has 3 header rows
// and so gets 3 + 100 = 103 rows. LoadTable() goes beyond this number when a table holds more
// records.
constexpr int kDataRows = 100;

// The order is shared: profile i is the rate grid's row 2 + i and the chart's m_series[i], so the
// names cannot be reordered here alone.
const char* const kProfileNames[4] = {"照明", "在室者", "機器 (一般)", "機器 (その他)"};

// Shows a load or save failure to the user and returns normally; each caller decides what follows.
// LoadData() carries on, DataUpdate() cancels.
void ReportDataError(const std::exception& e)
{
    MsgBox(U("データファイルの処理中にエラーが発生しました。\n") + QString::fromUtf8(e.what()),
           MessageBoxService::Critical);
}

} // namespace

// Only the widgets are made here. The edit manager, the grid layout, the signal connections and
// the data follow in Load(), so until then the grids have no wrapper.
frm屋内データ::frm屋内データ(QWidget* parent)
    : DocumentPage(parent)
{
    setObjectName(QStringLiteral("frm屋内データ"));
    setWindowTitle(U("屋内データ"));
    BuildControls();
}

// A page destroyed while still loaded must first take its edit manager back from the main window,
// which would otherwise keep a pointer to an object that dies with the page.
frm屋内データ::~frm屋内データ()
{
    if (m_loaded)
        Unload();
}

// Gives null while there is no edit manager. Code that can run before Load() has to test the
// result; InitControls() does not, because Load() has called InitClass() on the manager by then.
clsEditFlexGrid* frm屋内データ::Wrapper(const FlexGrid* Grid) const
{
    return mclsEditManager ? mclsEditManager->GetEditFlexGrid(Grid) : nullptr;
}

// A borrowed pointer into the current project, fetched anew at each call so that it follows a
// change of project. It may be null, which the row-deletion handler tests.
clsIndoorHeatSchedules* frm屋内データ::Schedules() const
{
    return ProjectModel::Current().IndoorHeatSchedules.get();
}

// ================================================================ controls

void frm屋内データ::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    tabPage = new QTabBar(this);
    tabPage->setObjectName(QStringLiteral("tabPage"));
    tabPage->addTab(U("人体発生熱"));
    tabPage->addTab(U("非空調室条件"));
    tabPage->addTab(U("室内発熱スケジュール"));
    layout->addWidget(tabPage);
    // Makes one registration button. The owner passed in becomes its Qt parent and deletes it; the
    // object name is plain ASCII, so QLatin1String is enough.
    auto registButton = [](QWidget* owner, const char* name) {
        auto* b = new QPushButton(U("ユーザーデータ登録..."), owner);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    // The three page frames share one layout with the same stretch. SelectTab() leaves just one of
    // them visible, and since hidden widgets take no room in a Qt layout, that one fills the area
    // below the tabs.
    for (int i = 0; i < 3; ++i) {
        fraPage[size_t(i)] = new QFrame(this);
        fraPage[size_t(i)]->setObjectName(QStringLiteral("fraPage%1").arg(i));
        static_cast<QFrame*>(fraPage[size_t(i)])->setFrameShape(QFrame::StyledPanel);
        layout->addWidget(fraPage[size_t(i)], 1);
    }

    // Tab 1: occupant heat.
    auto* p0 = new QVBoxLayout(fraPage[0]);
    fgHumanHeat = new FlexGrid(fraPage[0]);
    fgHumanHeat->setObjectName(QStringLiteral("fgHumanHeat"));
    p0->addWidget(fgHumanHeat, 1);
    cmdHumanHeatUserDataRegist = registButton(fraPage[0], "cmdHumanHeatUserDataRegist");
    p0->addWidget(cmdHumanHeatUserDataRegist, 0, Qt::AlignLeft);

    // Tab 2: unconditioned rooms with two sub-tabs.
    auto* p1 = new QVBoxLayout(fraPage[1]);
    p1->setSpacing(0);
    tabPageUnAir = new QTabBar(fraPage[1]);
    tabPageUnAir->setObjectName(QStringLiteral("tabPageUnAir"));
    tabPageUnAir->addTab(U("隣室温度差係数"));
    tabPageUnAir->addTab(U("隣室温度"));
    p1->addWidget(tabPageUnAir);
    for (int i = 0; i < 2; ++i) {
        auto* f = new QFrame(fraPage[1]);
        f->setFrameShape(QFrame::StyledPanel);
        f->setObjectName(QStringLiteral("fraPageUnAir%1").arg(i));
        fraPageUnAir[size_t(i)] = f;
        p1->addWidget(f, 1);
    }
    auto* s0 = new QVBoxLayout(fraPageUnAir[0]);
    fgUnAirConRoomTempGap = new FlexGrid(fraPageUnAir[0]);
    fgUnAirConRoomTempGap->setObjectName(QStringLiteral("fgUnAirConRoomTempGap"));
    s0->addWidget(fgUnAirConRoomTempGap, 1);
    // The second text names the variables a formula may use. They must match the names Load() sets
    // in the expression calculator, or a formula written as the label says would be marked as an
    // error.
    const char* gapTexts[3] = {"※使用可能変数:", "to = 外気乾球温度 [℃]、tr = 空調室乾球温度 [℃]",
                               "※温度差Δt が空白の場合は温度差ゼロとして計算します。"};
    for (int i = 0; i < 3; ++i) {
        lblUnAirConRoomTempGap[size_t(i)] = new QLabel(U(gapTexts[i]), fraPageUnAir[0]);
        lblUnAirConRoomTempGap[size_t(i)]->setObjectName(QStringLiteral("lblUnAirConRoomTempGap%1").arg(i));
    }
    auto* vars = new QHBoxLayout;
    vars->addWidget(lblUnAirConRoomTempGap[0]);
    vars->addWidget(lblUnAirConRoomTempGap[1]);
    vars->addStretch(1);
    s0->addLayout(vars);
    s0->addWidget(lblUnAirConRoomTempGap[2]);
    cmdUnAirConRoomTempGapUserDataRegist = registButton(fraPageUnAir[0], "cmdUnAirConRoomTempGapUserDataRegist");
    s0->addWidget(cmdUnAirConRoomTempGapUserDataRegist, 0, Qt::AlignLeft);

    auto* s1 = new QVBoxLayout(fraPageUnAir[1]);
    fgUnAirConRoomTemp = new FlexGrid(fraPageUnAir[1]);
    fgUnAirConRoomTemp->setObjectName(QStringLiteral("fgUnAirConRoomTemp"));
    s1->addWidget(fgUnAirConRoomTemp, 1);
    lblUnAirConRoomTemp = new QLabel(U("※隣室温度が空白の場合は温度ゼロとして計算します。"), fraPageUnAir[1]);
    lblUnAirConRoomTemp->setObjectName(QStringLiteral("lblUnAirConRoomTemp"));
    s1->addWidget(lblUnAirConRoomTemp);
    cmdUnAirConRoomTempUserDataRegist = registButton(fraPageUnAir[1], "cmdUnAirConRoomTempUserDataRegist");
    s1->addWidget(cmdUnAirConRoomTempUserDataRegist, 0, Qt::AlignLeft);

    // Tab 3: schedules.
    auto* p2 = new QVBoxLayout(fraPage[2]);
    sptIndoorHeatSchedule = new QSplitter(Qt::Horizontal, fraPage[2]);
    sptIndoorHeatSchedule->setObjectName(QStringLiteral("sptIndoorHeatSchedule"));
    sptIndoorHeatSchedule->setChildrenCollapsible(false);
    p2->addWidget(sptIndoorHeatSchedule, 1);
    fgIndoorHeatScheduleList = new FlexGrid(sptIndoorHeatSchedule);
    fgIndoorHeatScheduleList->setObjectName(QStringLiteral("fgIndoorHeatScheduleList"));
    fraIndoorHeatScheduleData = new QWidget(sptIndoorHeatSchedule);
    fraIndoorHeatScheduleData->setObjectName(QStringLiteral("fraIndoorHeatScheduleData"));
    // Both panes already have the splitter as parent. Adding them in this order fixes the list as
    // pane 0 and the detail as pane 1, which the stretch factors here and setSizes() in
    // InitControls() count on.
    sptIndoorHeatSchedule->addWidget(fgIndoorHeatScheduleList);
    sptIndoorHeatSchedule->addWidget(fraIndoorHeatScheduleData);
    // With stretch 0 the list keeps its width when the page is resized, and the detail pane with
    // stretch 1 takes the difference.
    sptIndoorHeatSchedule->setStretchFactor(0, 0);
    sptIndoorHeatSchedule->setStretchFactor(1, 1);
    auto* r = new QVBoxLayout(fraIndoorHeatScheduleData);
    r->setContentsMargins(6, 0, 0, 0);
    fgIndoorHeatScheduleData = new FlexGrid(fraIndoorHeatScheduleData);
    fgIndoorHeatScheduleData->setObjectName(QStringLiteral("fgIndoorHeatScheduleData"));
    // The rate grid keeps the size of its content, at most the pane's width
    // (FitScheduleGrid on every resize of the pane).
    r->addWidget(fgIndoorHeatScheduleData);
    // The filter reports the pane's size changes to FitScheduleGrid(). The pane is watched rather
    // than the grid, since the grid's own size is what that method sets.
    fraIndoorHeatScheduleData->installEventFilter(this);
    auto* note = new QHBoxLayout;
    lblIndoorHeatScheduleNote = new QLabel(U("備考:"), fraIndoorHeatScheduleData);
    lblIndoorHeatScheduleNote->setObjectName(QStringLiteral("lblIndoorHeatScheduleNote"));
    txtIndoorHeatScheduleNote = new QPlainTextEdit(fraIndoorHeatScheduleData);
    txtIndoorHeatScheduleNote->setObjectName(QStringLiteral("txtIndoorHeatScheduleNote"));
    txtIndoorHeatScheduleNote->setReadOnly(true);
    txtIndoorHeatScheduleNote->setMaximumHeight(48);
    txtIndoorHeatScheduleNote->installEventFilter(this);
    note->addWidget(lblIndoorHeatScheduleNote, 0, Qt::AlignTop);
    note->addWidget(txtIndoorHeatScheduleNote, 1);
    r->addLayout(note);
    lblIndoorHeatScheduleData = new QLabel(U("※ 各室内発熱負荷に使用率を乗算し、最終的な負荷を計算します。"),
                                           fraIndoorHeatScheduleData);
    lblIndoorHeatScheduleData->setObjectName(QStringLiteral("lblIndoorHeatScheduleData"));
    r->addWidget(lblIndoorHeatScheduleData);

    m_chart = new QChart;
    m_chart->setTitle(U("室内発熱スケジュールグラフ"));
    auto* axisX = new QValueAxis;
    // From 1 to 24 there are 23 steps, so 24 ticks put one on each whole hour and the "%d" labels
    // lose no fraction.
    axisX->setRange(1, 24);
    axisX->setTickCount(24);
    axisX->setLabelFormat(QStringLiteral("%d"));
    axisX->setTitleText(U("時刻"));
    auto* axisY = new QValueAxis;
    axisY->setRange(0, 1);
    axisY->setTitleText(U("使用率"));
    m_chart->addAxis(axisX, Qt::AlignBottom);
    m_chart->addAxis(axisY, Qt::AlignLeft);
    for (int i = 0; i < 4; ++i) {
        auto* s = new QLineSeries;
        s->setName(U(kProfileNames[i]));
        // A series has to be in the chart before attachAxis() can bind it to the chart's axes, so
        // the order of these calls matters.
        m_chart->addSeries(s);
        s->attachAxis(axisX);
        s->attachAxis(axisY);
        m_series[size_t(i)] = s;
    }
    // The emphasised profile is drawn once more by a series added last, so
    // that it lies in front of the others while the legend keeps the
    // profiles in their order; the front series has no legend entry.
    m_front = new QLineSeries;
    m_front->setName(QString());
    m_chart->addSeries(m_front);
    m_front->attachAxis(axisX);
    m_front->attachAxis(axisY);
    for (QLegendMarker* marker : m_chart->legend()->markers(m_front))
        marker->setVisible(false);
    chtIndoorHeatScheduleData = new QChartView(m_chart, fraIndoorHeatScheduleData);
    chtIndoorHeatScheduleData->setObjectName(QStringLiteral("chtIndoorHeatScheduleData"));
    // The chart only shows: it is no Tab stop, which would show no focus.
    chtIndoorHeatScheduleData->setFocusPolicy(Qt::NoFocus);
    chtIndoorHeatScheduleData->setRenderHint(QPainter::Antialiasing);
    chtIndoorHeatScheduleData->setMinimumHeight(200);
    r->addWidget(chtIndoorHeatScheduleData, 1);
    auto* navi = new QHBoxLayout;
    cmdNavi[0] = new QPushButton(U("< 前の項目(&B)"), fraIndoorHeatScheduleData);
    cmdNavi[1] = new QPushButton(U("次の項目(&N) >"), fraIndoorHeatScheduleData);
    cmdNavi[0]->setObjectName(QStringLiteral("cmdNavi0"));
    cmdNavi[1]->setObjectName(QStringLiteral("cmdNavi1"));
    navi->addStretch(1);
    navi->addWidget(cmdNavi[0]);
    navi->addWidget(cmdNavi[1]);
    r->addLayout(navi);
    cmdIndoorHeatScheduleUserDataRegist = registButton(fraPage[2], "cmdIndoorHeatScheduleUserDataRegist");
    p2->addWidget(cmdIndoorHeatScheduleUserDataRegist, 0, Qt::AlignLeft);

    const QFont gridFont(U("ＭＳ Ｐゴシック"));
    for (FlexGrid* g : {fgHumanHeat, fgUnAirConRoomTempGap, fgUnAirConRoomTemp, fgIndoorHeatScheduleList,
                        fgIndoorHeatScheduleData}) {
        g->setEditable(2);
        g->setFont(gridFont);
    }
    // The tab bars start at index 0, so the other pages are hidden to match. From here on
    // SelectTab() and SelectUnAirTab() keep the frames and the tab bars in step.
    fraPage[1]->hide();
    fraPage[2]->hide();
    fraPageUnAir[1]->hide();
}

void frm屋内データ::InitControls()
{
    auto setHeader = [](FlexGrid* g, int row, int col, const QString& text) { g->setTextMatrix(row, col, text); };

    // Occupant heat: 3 fixed rows, 27 columns.
    FlexGrid* h = fgHumanHeat;
    h->setCols(27);
    h->setRows(3 + kDataRows);
    h->setFixedRows(3);
    h->setFixedCols(1);
    // The same caption goes into all three header rows, so that the merging switched on further
    // down can join them into one tall cell.
    for (int row = 0; row < 3; ++row) {
        setHeader(h, row, 1, U("作業状態"));
        setHeader(h, row, 2, U("例"));
    }
    const char* seasons[3] = {"夏期 [W/人]", "中間期 [W/人]", "冬期 [W/人]"};
    const int temps[3][4] = {{22, 24, 26, 28}, {20, 22, 24, 26}, {18, 20, 22, 24}};
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 2; ++j) {
                // Each season takes 8 columns, each temperature 2 of them, and the first 3 columns
                // hold the row number, the work state and the example. The last cell, s = 2, k =
                // 3, j = 1, gives 16 + 6 + 3 + 1 = 26, which fits the 27 columns.
                // ApplyAutumnColumns() depends on this layout.
                const int c = s * 8 + k * 2 + 3 + j;
                setHeader(h, 0, c, U(seasons[s]));
                setHeader(h, 1, c, QStringLiteral("%1").arg(temps[s][k]) + U("℃"));
                setHeader(h, 2, c, j == 0 ? QStringLiteral("SH") : QStringLiteral("LH"));
            }
    // Gap formulas: 2 fixed rows, 4 columns.
    FlexGrid* g = fgUnAirConRoomTempGap;
    g->setCols(4);
    g->setRows(2 + kDataRows);
    g->setFixedRows(2);
    g->setFixedCols(1);
    setHeader(g, 0, 1, U("非空調室名"));
    setHeader(g, 1, 1, U("非空調室名"));
    for (int c = 2; c <= 3; ++c)
        setHeader(g, 0, c, U("空調室と非空調室との温度差 Δt [Ｋ]"));
    setHeader(g, 1, 2, U("冷房"));
    setHeader(g, 1, 3, U("暖房"));
    // Fixed temperatures: 2 fixed rows, 5 columns.
    FlexGrid* t = fgUnAirConRoomTemp;
    t->setCols(5);
    t->setRows(2 + kDataRows);
    t->setFixedRows(2);
    t->setFixedCols(1);
    setHeader(t, 0, 1, U("隣室名"));
    setHeader(t, 1, 1, U("隣室名"));
    const char* tempSeasons[3] = {"夏期", "秋期", "冬期"};
    // Columns 2 to 4 take the seasons 0 to 2, so the autumn temperature is in column 3, the one
    // ApplyAutumnColumns() hides.
    for (int c = 2; c <= 4; ++c) {
        setHeader(t, 0, c, U("隣室温度 [℃]"));
        setHeader(t, 1, c, U(tempSeasons[c - 2]));
    }
    // Schedule list: 2 fixed rows, 2 columns.
    FlexGrid* l = fgIndoorHeatScheduleList;
    l->setCols(2);
    l->setRows(2 + kDataRows);
    l->setFixedRows(2);
    l->setFixedCols(1);
    setHeader(l, 0, 1, U("室内発熱スケジュール名"));
    setHeader(l, 1, 1, U("室内発熱スケジュール名"));
    // Rate grid: 2 fixed rows, 4 data rows, 24 hour columns.
    FlexGrid* d = fgIndoorHeatScheduleData;
    // Column 0 holds the profile names, which makes the column number equal to the hour: column 24
    // is 24時. The 6 rows are 2 header rows and the 4 profiles.
    d->setCols(25);
    d->setRows(6);
    d->setFixedRows(2);
    d->setFixedCols(1);
    setHeader(d, 0, 0, U("室内発熱種類"));
    setHeader(d, 1, 0, U("室内発熱種類"));
    for (int c = 1; c <= 24; ++c) {
        setHeader(d, 0, c, U("使用率※ (0.00～1.00)"));
        setHeader(d, 1, c, QString::number(c) + U("時"));
    }
    for (int i = 0; i < 4; ++i)
        setHeader(d, 2 + i, 0, U(kProfileNames[i]));

    // The rate grid is left out of this loop: its rows are the four fixed profiles, so it has no
    // row numbers, no name column and no row limits, and it gets its own settings below.
    for (FlexGrid* grid : {h, g, t, l}) {
        grid->setMergeCells(1);
        for (int row = 0; row < grid->FixedRows(); ++row)
            grid->setMergeRow(row, true);
        for (int c = 0; c < grid->Cols(); ++c)
            grid->setMergeCol(c, true);
        clsEditFlexGrid* w = Wrapper(grid);
        w->setHeaderClickSelect(2);
        w->setCursorHeaderHighlight(2);
        // Minimum and maximum are the same, so the grid stays at 100 data rows. LoadTable() raises
        // the maximum when a table needs more.
        w->setMinDataRows(kDataRows);
        w->setMaxDataRows(kDataRows);
        w->setRowNumberVisible(true);
        w->setColIsName(1, true);
    }
    // The formats cover just the number columns. The texts in columns 1 and 2, and the formulas of
    // the gap grid, get none.
    for (int c = 3; c <= 26; ++c)
        Wrapper(h)->setColNumberFormat(c, QStringLiteral("#,##0"));
    for (int c = 2; c <= 4; ++c)
        Wrapper(t)->setColNumberFormat(c, QStringLiteral("-#0.0"));
    Wrapper(l)->setKeepSelectionVisible(true);
    d->setMergeCells(1);
    d->setMergeRow(0, true);
    d->setMergeCol(0, true);
    clsEditFlexGrid* dw = Wrapper(d);
    dw->setHeaderClickSelect(0);
    dw->setCursorHeaderHighlight(2);
    for (int c = 1; c <= 24; ++c)
        dw->setColNumberFormat(c, QStringLiteral("0.00"));
    for (FlexGrid* grid : {h, g, t, l}) {
        Wrapper(grid)->RowNumberRefresh(-1, 0);
        Wrapper(grid)->AutoFitSize(2);
    }
    // These widths are set after the automatic fit, so they hold whatever the fit gave. LoadData()
    // can still widen the text columns once the real texts are in.
    h->setColWidth(1, 1800);
    h->setColWidth(2, 2400);
    g->setColWidth(1, 2400);
    g->setColWidth(2, 3000);
    g->setColWidth(3, 3000);
    t->setColWidth(1, 2400);
    l->setColWidth(1, 3000);
    for (int c = 1; c <= 24; ++c)
        d->setColWidth(c, 560);
    d->setColWidth(0, 1500);
    // The list pane starts as wide as the list's columns and its scroll bar;
    // the detail pane takes the rest.
    const int listWidth = modUtilityForm::TwipsToPixelsX(Wrapper(l)->ContentWidth() +
                                                         modUtilityControl::ScrollBarSize(1));
    // The lower bound of 1 keeps the second size positive while the splitter is still narrower
    // than the list: a width of 100 with a list of 250 would otherwise give -150.
    sptIndoorHeatSchedule->setSizes({listWidth, std::max(1, sptIndoorHeatSchedule->width() - listWidth)});
    // This direct call is needed because m_loaded is still false here, so the event filter does
    // not yet react to resizing of the pane.
    FitScheduleGrid();
}

void frm屋内データ::FitScheduleGrid()
{
    FlexGrid* d = fgIndoorHeatScheduleData;
    clsEditFlexGrid* w = Wrapper(d);
    if (w == nullptr)
        return;
    // The usable width is the pane less the layout's margins: with the left margin of 6 and none
    // on the right, a pane of 606 pixels leaves 600 for the grid. The result is held at 0 for a
    // pane narrower than its margins.
    const QMargins margins = fraIndoorHeatScheduleData->layout()->contentsMargins();
    const int pane = std::max(0, fraIndoorHeatScheduleData->width() - margins.left() - margins.right());
    // Sized to its content, at most as wide as the pane (a horizontal scroll
    // bar then adds to its height); the layout keeps that size.
    d->setMinimumSize(0, 0);
    // The limits left by the previous call are lifted before the new fit. Otherwise a grid once
    // made narrow could not grow again when the pane widens.
    d->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->AutoFitSizeLimit(modUtilityForm::PixelsToTwipsX(pane), 65535);
    // The width is only capped while the height is fixed: the layout may still make the grid
    // narrower when the pane shrinks, and the resize then leads back here for a new fit.
    d->setMaximumWidth(d->width());
    d->setFixedHeight(d->height());
}

bool frm屋内データ::eventFilter(QObject* Watched, QEvent* Event)
{
    // The m_loaded test keeps resizes during construction and after Unload() away from the
    // wrappers. The event is not consumed, so the pane still handles its own resize through the
    // base class below.
    if (Watched == fraIndoorHeatScheduleData && Event->type() == QEvent::Resize && m_loaded)
        FitScheduleGrid();
    // The note box only shows the note: a read-only plain-text edit still
    // puts in an input method's commit, which would show a text that the
    // schedule does not hold.
    if (Watched == txtIndoorHeatScheduleNote && Event->type() == QEvent::InputMethod
        && txtIndoorHeatScheduleNote->isReadOnly())
        return true;
    return DocumentPage::eventFilter(Watched, Event);
}

void frm屋内データ::ConnectEvents()
{
    // A click on the tab that is already current raises no currentChanged, so clicks are handled
    // as well. A click that changes the tab runs SelectTab() more than once, which does no harm
    // because it sets the same state again. The index is -1 for a click beside the tabs.
    connect(tabPage, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i >= 0)
            SelectTab(i + 1);
    });
    connect(tabPage, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0)
            SelectTab(i + 1);
    });
    connect(tabPageUnAir, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0)
            SelectUnAirTab(i + 1);
    });
    // The error colour is taken off as soon as the formula is being edited. CheckTempGapCell()
    // puts it back if the changed text is still wrong.
    connect(fgUnAirConRoomTempGap, &FlexGrid::StartEdit, this, [this](int row, int col, bool&) {
        if (col == 2 || col == 3)
            fgUnAirConRoomTempGap->setCell(FlexGrid::CellForeColor, row, col, QVariant());
    });
    // The event test leaves out changes made under the lock, among them the formatted text that
    // CheckTempGapCell() writes back itself. LoadData() also fills the grid under the lock, which
    // is why LoadTable() calls the check directly.
    connect(fgUnAirConRoomTempGap, &FlexGrid::CellChanged, this, [this](int row, int col) {
        if (Wrapper(fgUnAirConRoomTempGap)->EventEnabled())
            CheckTempGapCell(row, col);
    });
    FlexGrid* list = fgIndoorHeatScheduleList;
    // With the focus the list selects its current cell alone; without it,
    // the whole current row stays selected (and highlighted), so that it
    // shows whose schedule the detail holds.
    connect(list, &FlexGrid::GotFocus, this, [list] { list->Select(list->Row(), list->Col()); });
    connect(list, &FlexGrid::LostFocus, this, [list] {
        list->ShowCell(list->Row(), list->Col());
        list->Select(list->Row(), 1, list->Row(), list->Cols() - 1);
    });
    // Moving sideways within a row keeps the same schedule, so only a change of row refills the
    // detail.
    connect(list, &FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        if (newRow != oldRow && Wrapper(fgIndoorHeatScheduleList)->EventEnabled())
            ShowSchedule(ScheduleOfRow(newRow));
    });
    // Every change of a cell's text reaches the schedules: a typed edit as
    // well as a paste or a clear of the Edit commands (changes the page
    // makes itself pass under the grid's event lock).
    connect(list, &FlexGrid::CellChanged, this, [this](int row, int col) { ListCellEdited(row, col); });
    FlexGrid* rates = fgIndoorHeatScheduleData;
    // The rates are disabled only while the list's current row holds no
    // schedule, one that its name has not made yet (ShowSchedule).
    if (clsEditFlexGrid* w = Wrapper(rates))
        w->setDisabledPasteReason(U("室内発熱スケジュール名がないため"));
    connect(rates, &FlexGrid::CellChanged, this, [this](int row, int col) { RateCellEdited(row, col); });
    // The chart gets the grid's current row while the rate grid has the focus and -1 when it has
    // not. m_shown is read when the signal arrives, so the handlers follow the schedule on
    // display.
    connect(rates, &FlexGrid::GotFocus, this, [this] { DrawScheduleChart(m_shown, fgIndoorHeatScheduleData->Row()); });
    connect(rates, &FlexGrid::LostFocus, this, [this] { DrawScheduleChart(m_shown, -1); });
    // The focus test keeps row changes made by code from emphasising a profile while the user is
    // working elsewhere.
    connect(rates, &FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        if (newRow != oldRow && fgIndoorHeatScheduleData->hasFocus())
            DrawScheduleChart(m_shown, newRow);
    });
    connect(cmdNavi[0], &QPushButton::clicked, this, [this] { NaviClick(0); });
    connect(cmdNavi[1], &QPushButton::clicked, this, [this] { NaviClick(1); });
    connect(cmdHumanHeatUserDataRegist, &QPushButton::clicked, this, [this] { RegistUserData(0); });
    connect(cmdUnAirConRoomTempGapUserDataRegist, &QPushButton::clicked, this, [this] { RegistUserData(1); });
    connect(cmdUnAirConRoomTempUserDataRegist, &QPushButton::clicked, this, [this] { RegistUserData(2); });
    connect(cmdIndoorHeatScheduleUserDataRegist, &QPushButton::clicked, this, [this] { RegistUserData(3); });

    clsEditManager* m = mclsEditManager;
    connect(m, &clsEditManager::FlexGridPupupMenuShow, this, [this](FlexGrid*, int, int) { PopupMenuShow(); });
    // The popup menu runs nothing itself: the tag of the clicked entry goes to the main window as
    // a command. Without a main window the click has no effect.
    connect(mPopupMenu, &clsPopupMenu::Click, this, [](int, const QString& tag, int) {
        if (IMainWindow* main = IMainWindow::Current())
            main->CommandDo(tag);
    });
    connect(m, &clsEditManager::FlexGridQueryDeleteRows, this,
            [this](FlexGrid* fg, int r1, int r2, bool& cancel, bool cut) { QueryDeleteRows(fg, r1, r2, cancel, cut); });
    // The schedules are removed before the rows go, because ScheduleOfRow() can only find them
    // while their rows still exist. Both ends of the range are included, and rows without a
    // schedule are passed over.
    connect(m, &clsEditManager::FlexGridBeforeDeleteRows, this, [this](FlexGrid* fg, int r1, int r2) {
        if (fg != fgIndoorHeatScheduleList || !Schedules())
            return;
        for (int r = r1; r <= r2; ++r)
            if (auto s = ScheduleOfRow(r))
                Schedules()->Remove(s->ID());
    });
    // After the deletion another schedule may stand in the current row, so the detail is shown
    // anew. The document is marked as modified here because the schedules were removed from the
    // project directly, while SaveData() writes only the three tables.
    connect(m, &clsEditManager::FlexGridAfterDeleteRows, this, [this](FlexGrid* fg) {
        if (fg != fgIndoorHeatScheduleList)
            return;
        ShowCurrentSchedule();
        if (clsDataDocument* doc = clsDataDocument::Current())
            doc->DataAccess().SetModified(true);
    });
    connect(m, &clsEditManager::FlexGridAfterInsertRows, this, [this](FlexGrid* fg, int, int) {
        if (fg == fgIndoorHeatScheduleList)
            ShowCurrentSchedule();
    });
    // The copied row carries a schedule object of its own, with no parent and ID 0, and not the
    // one in the project. Deleting the original row afterwards therefore does not take the copied
    // data away. A row without a schedule carries an empty value.
    connect(m, &clsEditManager::FlexGridBeforeCopyRow, this,
            [this](FlexGrid* fg, int row, bool&, QString&, QVariant& data) {
                if (fg != fgIndoorHeatScheduleList)
                    return;
                data = QVariant();
                if (auto s = ScheduleOfRow(row)) {
                    auto copy = std::make_shared<clsIndoorHeatSchedule>(nullptr, 0);
                    copy->CopyFrom(*s);
                    data = QVariant::fromValue(copy);
                }
            });
    // Item i - r1 belongs to row i: with r1 = 5, row 7 takes item 2. QList::value() gives an empty
    // value beyond the end of the list, so such a row, like one copied without a schedule, ends up
    // with none.
    connect(m, &clsEditManager::FlexGridAfterPasteRows, this,
            [this](FlexGrid* fg, int r1, int r2, QList<QVariant>& datas, int) {
                if (fg != fgIndoorHeatScheduleList)
                    return;
                for (int i = r1; i <= r2; ++i) {
                    const QVariant v = datas.value(i - r1);
                    auto c = v.value<std::shared_ptr<clsIndoorHeatSchedule>>();
                    if (!c) {
                        SetScheduleListRow(i, nullptr);
                        continue;
                    }
                    // A new schedule is made for each pasted row and filled from the copy. The
                    // copy itself never enters the project, so pasting it twice gives two
                    // independent schedules.
                    auto s = NewScheduleForRow(i);
                    s->CopyFrom(*c);
                    SetScheduleListRow(i, s);
                }
                ShowCurrentSchedule();
                if (clsDataDocument* doc = clsDataDocument::Current())
                    doc->DataAccess().SetModified(true);
            });
}

// ===================================================================== load

void frm屋内データ::Load()
{
    // The order of the steps below is fixed: the manager must be initialised before InitControls()
    // asks for the wrappers, the handlers are connected before the data arrive, and LoadData()
    // comes after the layout it fills.
    mclsEditManager = new clsEditManager(this);
    if (IMainWindow* main = IMainWindow::Current())
        main->setEditManager(mclsEditManager);
    mclsEditManager->InitClass(this);
    // The note box shows the note of the schedule on display and is never
    // edited here: another schedule's note is no change of the document.
    mclsEditManager->ChangeCheckExcludeAdd(txtIndoorHeatScheduleNote);
    mPopupMenu = new clsPopupMenu(this);
    mPopupMenu->InitClass();
    // Formulas are checked by evaluating them, so their variables need values. The figures 32 and
    // 26 serve only this check; a formula "to - tr" would give 6, but CheckTempGapCell() looks
    // just at the error code. They must be set before LoadData() checks the stored formulas.
    if (clsExpressionCalc* calc = ProjectModel::Current().ExpressionCalc.get()) {
        calc->ClearVariables();
        calc->setVariable(QStringLiteral("to"), QStringLiteral("32"));
        calc->setVariable(QStringLiteral("tr"), QStringLiteral("26"));
    }
    SetHelpContextID(32);
    InitControls();
    ConnectEvents();
    SetGridColors();
    // Set only when wrappers, layout and colours are in place, because the resize filter, the
    // colour change and DataUpdate() take this flag as leave to use them.
    m_loaded = true;
    LoadData();
    // Called explicitly because QTabBar raises no signal when the stored tab is the one already
    // current. Without it the frames, the focus and the help context would not be set for the
    // first tab.
    SelectTab(tabPage->currentIndex() + 1);
}

void frm屋内データ::Unload()
{
    if (!m_loaded)
        return;
    // Cleared first, so that a resize or a colour change arriving during the steps below no longer
    // reaches the edit manager being shut down.
    m_loaded = false;
    if (IMainWindow* main = IMainWindow::Current())
        if (main->EditManager() == mclsEditManager)
            main->setEditManager(nullptr);
    if (mclsEditManager)
        mclsEditManager->TermClass();
    if (mPopupMenu)
        mPopupMenu->TermClass();
    // The calculator belongs to the project and outlives the page, so the sample values set by
    // Load() are removed from it.
    if (clsExpressionCalc* calc = ProjectModel::Current().ExpressionCalc.get())
        calc->ClearVariables();
    m_shown.reset();
}

void frm屋内データ::LoadTable(FlexGrid* Grid, const IndoorDataTables::TableLayout& TableLayout, const DaoRecordset& Table)
{
    const QList<IndoorDataTables::Row> rows = IndoorDataTables::Load(Table, TableLayout);
    clsEditFlexGrid* w = Wrapper(Grid);
    // More records than the designed rows grow the grid (no blank row then).
    if (rows.size() > w->MaxDataRows()) {
        w->setMaxDataRows(int(rows.size()));
        Grid->setRows(Grid->FixedRows() + int(rows.size()));
    }
    int r = Grid->FixedRows();
    for (const IndoorDataTables::Row& row : rows) {
        // The record's ID travels with the row as its row data. StoreTable() reads it back to tell
        // a row that came from a record from a newly typed one, whose ID is 0.
        Grid->setRowData(r, row.ID);
        // Field i goes to column i + 1, since column 0 holds the row number. TableRows() reads the
        // fields back with the same shift.
        for (int i = 0; i < row.Texts.size(); ++i)
            Grid->setTextMatrix(r, i + 1, row.Texts[i]);
        if (Grid == fgUnAirConRoomTempGap) {
            CheckTempGapCell(r, 2);
            CheckTempGapCell(r, 3);
        }
        ++r;
    }
    w->RowNumberRefresh(-1, 0);
}

void frm屋内データ::LoadData()
{
    // The grids are filled under the event lock, so that loaded texts do not pass through the
    // handlers as if the user had typed them. Each path below must reach the unlock, which is why
    // exceptions are caught in between.
    mclsEditManager->FlexGridsEventLock();
    clsDataDocument* doc = clsDataDocument::Current();
    // A failure in one table leaves out the tables after it, but the schedule list is still loaded
    // and the page stays usable.
    try {
        if (doc) {
            LoadTable(fgHumanHeat, IndoorDataTables::HumanHeat(), doc->rs人体発生熱);
            LoadTable(fgUnAirConRoomTempGap, IndoorDataTables::TempGap(), doc->rs非空調室条件_隣室温度差係数);
            LoadTable(fgUnAirConRoomTemp, IndoorDataTables::RoomTemp(), doc->rs非空調室条件_隣室温度);
        }
    } catch (const std::exception& e) {
        ReportDataError(e);
    }
    // Names, examples and formulas show whole: the widths were designed for
    // a narrower font.
    GridColumnFit::WidenToTexts(*fgHumanHeat, {1, 2});
    GridColumnFit::WidenToTexts(*fgUnAirConRoomTempGap, {1, 2, 3});
    GridColumnFit::WidenToTexts(*fgUnAirConRoomTemp, {1});
    LoadScheduleList();
    if (doc) {
        // The tab positions are stored counting from 1, with gdiIndoorDataTab2 for the main tabs
        // and gdiIndoorDataTab1 for the sub-tabs. A value outside the range, such as 0, leaves the
        // current tab as it is.
        clsDocumentGeneral general;
        const int main = general.ValueLong(gdiIndoorDataTab2);
        if (main >= 1 && main <= tabPage->count())
            tabPage->setCurrentIndex(main - 1);
        const int sub = general.ValueLong(gdiIndoorDataTab1);
        if (sub >= 1 && sub <= tabPageUnAir->count()) {
            tabPageUnAir->setCurrentIndex(sub - 1);
            // If the stored sub-tab is already current, setCurrentIndex() raises no signal, so the
            // frames and m_unAirTabIndex are set by this call.
            SelectUnAirTab(sub);
        }
    }
    mclsEditManager->FlexGridsEventUnlock();
    ApplyAutumnColumns();
    // Comes last, so that everything written while loading counts as the unchanged state and
    // SaveData() sees only what the user changes afterwards.
    mclsEditManager->ChangeCheckReset();
}

void frm屋内データ::ApplyAutumnColumns()
{
    // Columns 11 to 18 are the 中間期 block of InitControls(): with s = 1 the first is 8 + 3 = 11 and
    // the last 8 + 6 + 3 + 1 = 18. The columns are only hidden; their texts stay in the grid and
    // are still read by TableRows() when saving.
    for (int c = 11; c <= 18; ++c)
        fgHumanHeat->setColHidden(c, !AutumnSwitch);
    fgUnAirConRoomTemp->setColHidden(3, !AutumnSwitch);
}

// ==================================================================== tabs

void frm屋内データ::SelectTab(int Index)
{
    if (Index < 1 || Index > 3)
        return;
    // An open cell editor is closed before its page can be hidden, so that the typed text reaches
    // the grid.
    CommitEdit();
    // This raises currentChanged and so enters SelectTab() once more. The index then matches,
    // which ends the recursion, and the outer call repeats the same settings.
    if (tabPage->currentIndex() != Index - 1)
        tabPage->setCurrentIndex(Index - 1);
    for (int i = 0; i < 3; ++i)
        fraPage[size_t(i)]->setVisible(i == Index - 1);
    if (Index == 2)
        SelectUnAirTab(tabPageUnAir->currentIndex() + 1);
    // Passing the focus to the list and straight back to the tab bar runs the list's GotFocus and
    // LostFocus handlers. The second selects the whole current row, so the row is highlighted from
    // the start. A list not yet on screen cannot take the focus, hence the visibility test.
    if (Index == 3 && fgIndoorHeatScheduleList->isVisible()) {
        fgIndoorHeatScheduleList->setFocus();
        tabPage->setFocus();
    }
    RefreshHelpContext();
}

void frm屋内データ::SelectUnAirTab(int Index)
{
    if (Index < 1 || Index > 2)
        return;
    if (tabPageUnAir->currentIndex() != Index - 1)
        tabPageUnAir->setCurrentIndex(Index - 1);
    for (int i = 0; i < 2; ++i)
        fraPageUnAir[size_t(i)]->setVisible(i == Index - 1);
    // Kept apart from the tab bar because SaveData() stores this value and RefreshHelpContext()
    // chooses the help page by it.
    m_unAirTabIndex = Index;
    RefreshHelpContext();
}

void frm屋内データ::RefreshHelpContext()
{
    // The main tab decides first, so choosing a sub-tab while another main tab is open does not
    // change the help page. On tab 2 the value 34 applies when m_unAirTabIndex is neither 1 nor 2.
    switch (tabPage->currentIndex() + 1) {
    case 1: SetHelpContextID(33); break;
    case 2: SetHelpContextID(m_unAirTabIndex == 1 ? 35 : m_unAirTabIndex == 2 ? 36 : 34); break;
    case 3: SetHelpContextID(37); break;
    default: SetHelpContextID(32); break;
    }
}

// ============================================================== DataUpdate

bool frm屋内データ::CommitEdit()
{
    for (FlexGrid* g : {fgHumanHeat, fgUnAirConRoomTempGap, fgUnAirConRoomTemp, fgIndoorHeatScheduleList,
                        fgIndoorHeatScheduleData})
        if (g->EditWindow() != nullptr)
            g->setCol(g->Col());
    return true;
}

void frm屋内データ::DataUpdate(bool& Cancel)
{
    // A page that is not loaded has nothing to save and does not hold up the caller. Cancel
    // becomes true when saving throws, after the user has seen the message.
    Cancel = false;
    if (!m_loaded)
        return;
    if (!CommitEdit()) {
        Cancel = true;
        return;
    }
    try {
        SaveData();
    } catch (const std::exception& e) {
        ReportDataError(e);
        Cancel = true;
    }
}

QList<IndoorDataTables::Row> frm屋内データ::TableRows(FlexGrid* Grid, const IndoorDataTables::TableLayout& TableLayout,
                                                     bool NamedOnly) const
{
    QList<IndoorDataTables::Row> rows;
    clsEditFlexGrid* w = Wrapper(Grid);
    for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        IndoorDataTables::Row row;
        row.ID = Grid->RowData(r).toInt();
        for (int c = 1; c <= TableLayout.Fields.size(); ++c)
            row.Texts << Grid->TextMatrix(r, c);
        // With NamedOnly a row counts if its first text is filled. Otherwise a row is left out
        // only when it has neither an ID nor data: a row with ID 7 whose cells were all cleared is
        // still returned, so that Store() learns of it, while an untouched blank row is not.
        if (NamedOnly ? row.Texts.value(0).isEmpty() : (row.ID == 0 && !w->RowHasData(r)))
            continue;
        rows << row;
    }
    return rows;
}

void frm屋内データ::StoreTable(FlexGrid* Grid, const IndoorDataTables::TableLayout& TableLayout, const DaoRecordset& Table,
                              bool InvalidateRooms)
{
    QList<IndoorDataTables::Row> rows = TableRows(Grid, TableLayout, false);
    // Store() also updates the IDs in rows, which are copied back into the grid below. Without
    // that, a new row would keep ID 0 and be taken for a new one again at the next save.
    const bool changed = IndoorDataTables::Store(Table, TableLayout, rows);
    // The rows keep the IDs of the records they were written to.
    int i = 0;
    clsEditFlexGrid* w = Wrapper(Grid);
    w->EventLock();
    for (int r = Grid->FixedRows(); r < Grid->Rows() && i < rows.size(); ++r) {
        // This must be the same test that TableRows() applies with NamedOnly false, or the IDs
        // would slip to other rows. With data in rows 3 and 5 and row 4 blank, rows[0] belongs to
        // row 3 and rows[1] to row 5.
        if (Grid->RowData(r).toInt() == 0 && !w->RowHasData(r))
            continue;
        Grid->setRowData(r, rows[i++].ID);
    }
    w->EventUnlock();
    // The rooms drop their calculated values only if the table really changed and the caller asks
    // for it; SaveData() asks for the occupant heat alone.
    if (changed && InvalidateRooms)
        if (clsRooms* rooms = ProjectModel::Current().Rooms.get())
            rooms->InvalidateCalcValues();
}

void frm屋内データ::SaveData()
{
    clsDataDocument* doc = clsDataDocument::Current();
    if (doc == nullptr)
        return;
    clsDocumentGeneral general;
    // The tab positions are stored before the test for changes, so they are kept even when the
    // tables are not written. Switching tabs does not by itself mark the document as modified
    // here.
    general.SetValueLong(gdiIndoorDataTab1, m_unAirTabIndex);
    general.SetValueLong(gdiIndoorDataTab2, tabPage->currentIndex() + 1);
    // ChangeCheck() brings the state up to date that Changed() then reports, so it has to come
    // first.
    mclsEditManager->ChangeCheck();
    if (mclsEditManager->Changed()) {
        doc->DataAccess().SetModified(true);
        mclsEditManager->ChangeCheckReset();
    } else if (!general.ValueText(gdiAreaPointID).isEmpty()) {
        return;
    }
    StoreTable(fgHumanHeat, IndoorDataTables::HumanHeat(), doc->rs人体発生熱, true);
    StoreTable(fgUnAirConRoomTempGap, IndoorDataTables::TempGap(), doc->rs非空調室条件_隣室温度差係数, false);
    StoreTable(fgUnAirConRoomTemp, IndoorDataTables::RoomTemp(), doc->rs非空調室条件_隣室温度, false);
    if (clsRooms* rooms = ProjectModel::Current().Rooms.get())
        rooms->SetLoadCalcNeedFlag(true);
}

// ================================================================= colours

void frm屋内データ::EnvironmentColorChanged()
{
    // Before Load() there is no edit manager to colour the grids with. Load() applies the colours
    // itself, so a change arriving earlier is not lost.
    if (m_loaded)
        SetGridColors();
}

void frm屋内データ::SetGridColors()
{
    mclsEditManager->FlexGridsSetColors(
        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignProtectedCell).Color, -1,
        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignTitleBack).Color,
        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignTitleText).Color, -1, -1, -1);
}

void frm屋内データ::PopupMenuShow()
{
    clsEditManager* m = mclsEditManager;
    // The command states are refreshed before the entries are added, so that the menu matches the
    // present selection. The same menu object serves each time and is cleared, or its entries
    // would pile up.
    m->StateRefresh();
    mPopupMenu->Clear();
    m->AddPopupMenuCommands(*mPopupMenu);
    mPopupMenu->Show(-1, -1);
}

// ========================================================= formula check

void frm屋内データ::CheckTempGapCell(int Row, int Col)
{
    if (Col != 2 && Col != 3)
        return;
    const QString text = fgUnAirConRoomTempGap->TextMatrix(Row, Col);
    // An empty formula is valid and keeps its cell as it is; the label under the grid says it
    // counts as no temperature difference.
    if (text.isEmpty())
        return;
    clsExpressionCalc* calc = ProjectModel::Current().ExpressionCalc.get();
    if (calc == nullptr)
        return;
    calc->setExpression(text);
    // The lock keeps the cell written below from raising a handled CellChanged, which would call
    // this method again for the same cell. While LoadData() runs, this pair lies inside the lock
    // taken there.
    clsEditFlexGrid* w = Wrapper(fgUnAirConRoomTempGap);
    if (w)
        w->EventLock();
    // A wrong formula stays exactly as typed and only changes colour, so the user can correct it.
    // A valid one is replaced by the calculator's formatted form, and the empty QVariant removes
    // an earlier error colour.
    if (calc->ErrorCode() != 0) {
        fgUnAirConRoomTempGap->setCell(
            FlexGrid::CellForeColor, Row, Col,
            QVariant(modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignErrorText).Color));
    } else {
        fgUnAirConRoomTempGap->setTextMatrix(Row, Col, calc->FormattedExpression());
        fgUnAirConRoomTempGap->setCell(FlexGrid::CellForeColor, Row, Col, QVariant());
    }
    if (w)
        w->EventUnlock();
}
