// frm設計条件: the controls of both pages and the set-up that does not
// depend on the open document (InitControls): grid shapes, titles, formats,
// locks, row keys and the lists from the reference data.
#include "pages/design/frm設計条件.h"

#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/modDataConstants.h"
#include "data/modUtilityMath.h"
#include "data/modProjectModule.h"
#include "pages/design/ClimateUserData.h"
#include "pages/design/JapanMapView.h"
#include "pages/design/modDesignConditions.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/SystemColors.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modUtilityControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QFrame>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace {

// The index name shared by the look-ups below; a DAO table needs its index set before Seek.
const QString Main = QStringLiteral("Main");

QLabel* label(const QString& text, QWidget* parent)
{
    // Labels that show names of data (a place, a weather file's site) show
    // them as written.
    auto* l = new QLabel(text, parent);
    // Qt's default, AutoText, would render a name that looks like rich text as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Widths are in twips, 15 to a pixel, and apply from column 0 on; columns without a width keep the
// default until the caller sets them. The list must not hold more entries than there are columns.
FlexGrid* newGrid(const char* name, QWidget* parent, int rows, int cols, int fixedRows, int fixedCols,
                  std::initializer_list<int> widths)
{
    auto* g = new FlexGrid(parent);
    g->setObjectName(QString::fromUtf8(name));
    g->setRows(rows);
    g->setCols(cols);
    g->setFixedRows(fixedRows);
    g->setFixedCols(fixedCols);
    g->setEditable(2);
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPointSize(9);
    g->setFont(f);
    int c = 0;
    for (int w : widths)
        g->setColWidth(c++, w);
    for (int col = 0; col < cols; ++col) {
        g->setColAlignment(col, FlexGrid::AlignCenter);
        g->setFixedAlignment(col, FlexGrid::AlignCenter);
    }
    return g;
}

// A fixed column at least as wide as its widest one-line title (the fonts
// of this platform are wider than those the widths were designed for).
void widenToTitles(FlexGrid* g)
{
    const QFontMetrics fm(g->font());
    // Only the rows below the header are measured, so the row titles must be in place before the
    // call.
    for (int c = 0; c < g->FixedCols(); ++c) {
        int widest = 0;
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
            for (const QString& line : g->TextMatrix(r, c).split(QRegularExpression(QStringLiteral("\\r?\\n"))))
                widest = std::max(widest, fm.horizontalAdvance(line));
        }
        // Ten pixels of margin are added before the change to twips. A widest line of 140 pixels
        // gives 2250, which replaces a designed width of 2205; a smaller result changes nothing,
        // so columns only ever grow.
        const int twips = (widest + 10) * 15;
        if (twips > g->ColWidth(c))
            g->setColWidth(c, twips);
    }
}

// Fills the row from column 0 on; a list shorter than the row leaves the remaining cells as they
// are.
void titles(FlexGrid* g, int row, const QStringList& texts)
{
    for (int c = 0; c < texts.size(); ++c)
        g->setTextMatrix(row, c, texts[c]);
}

// The family combos and name boxes of page 2, by family.
const char* const FamilyNames[] = {"AirTemp", "AirTempTime", "GlassSunlight", "SunPosition",
                                   "ETD", "GroundTemp", "DirStoreHeat"};

// Closes a cloned recordset when the scope ends, whichever way it is left. The look-ups set
// indexes and move through records on clones, so the tables shared through the master and user
// data keep their own position.
struct CloneGuard {
    DaoRecordset rs;
    ~CloneGuard()
    {
        if (rs)
            rs.Close();
    }
};

} // namespace

// The keys of a row are a list in its RowData, one entry per column. A missing entry reads as 0,
// so the real keys, which start at 1, cannot be mistaken for an unset one.
std::int32_t frm設計条件::RowKey(const FlexGrid* Grid, int Row, int Col)
{
    const QVariantList keys = Grid->RowData(Row).toList();
    return Col >= 0 && Col < keys.size() ? keys[Col].toInt() : 0;
}

// Gaps are padded with 0: setting column 1 of a fresh row to season 3 stores {0, 3}. The list is a
// copy, so it has to be written back to the row.
void frm設計条件::SetRowKey(FlexGrid* Grid, int Row, int Col, std::int32_t Key)
{
    QVariantList keys = Grid->RowData(Row).toList();
    while (keys.size() <= Col)
        keys << 0;
    keys[Col] = Key;
    Grid->setRowData(Row, keys);
}

// Season key 2 is autumn, as GenerateGridRows sets it. For fgAirTempTime, whose season sits in
// column 1, the result is rows 4 and 5; for fgETD, with the season in column 0, it is rows 42 to
// 61.
QList<int> frm設計条件::AutumnRows(const FlexGrid* Grid, int SeasonCol)
{
    QList<int> rows;
    for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        if (RowKey(Grid, r, SeasonCol) == 2)
            rows << r;
    }
    return rows;
}

// ------------------------------------------------------------ controls

void frm設計条件::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    fraPage[0] = BuildPage1();
    fraPage[1] = BuildPage2();
    layout->addWidget(fraPage[0]);
    layout->addWidget(fraPage[1]);
    // Both pages share one layout, so hiding the second gives the first the whole area.
    fraPage[1]->hide();
    // Comes last because the handlers need the widgets that both build methods create.
    ConnectHandlers();
}

QWidget* frm設計条件::BuildPage1()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("fraPage0"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);

    // Title fields, outside the tab strip.
    auto* head = new QGridLayout;
    txtDocumentName = new QLineEdit(page);
    txtDocumentName->setObjectName(QStringLiteral("txtDocumentName"));
    txtUserName = new QLineEdit(page);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtCommentName = new QLineEdit(page);
    txtCommentName->setObjectName(QStringLiteral("txtCommentName"));
    // The fields of the document hold 255 bytes (the edit manager counts
    // the limit in bytes of code page 932).
    for (QLineEdit* box : {txtDocumentName, txtUserName, txtCommentName})
        box->setMaxLength(255);
    head->addWidget(label(QStringLiteral("件名:"), page), 0, 0);
    head->addWidget(txtDocumentName, 0, 1);
    head->addWidget(label(QStringLiteral("作成者:"), page), 0, 2);
    head->addWidget(txtUserName, 0, 3);
    head->addWidget(label(QStringLiteral("コメント:"), page), 1, 0);
    head->addWidget(txtCommentName, 1, 1, 1, 3);
    head->setColumnStretch(1, 3);
    head->setColumnStretch(3, 2);
    v->addLayout(head);

    // A QTabBar draws tabs but owns no pages. The frames lie on top of each other in one grid cell
    // and are shown or hidden by code, so the order of the addTab calls has to match the indexes
    // of fraPageAreaPoint.
    tabPageAreaPoint = new QTabBar(page);
    tabPageAreaPoint->setObjectName(QStringLiteral("tabPageAreaPoint"));
    tabPageAreaPoint->setExpanding(false);
    v->addWidget(tabPageAreaPoint);
    auto* frames = new QFrame(page);
    frames->setFrameShape(QFrame::StyledPanel);
    auto* stack = new QGridLayout(frames);
    v->addWidget(frames, 1);

    // Tab 1: weather conditions and building azimuth.
    fraPageAreaPoint[0] = new QWidget(frames);
    auto* t1 = new QHBoxLayout(fraPageAreaPoint[0]);
    auto* fraWeather = new QGroupBox(QStringLiteral("気象条件"), fraPageAreaPoint[0]);
    auto* w = new QGridLayout(fraWeather);
    cboAreaPoint = new QComboBox(fraWeather);
    cboAreaPoint->setObjectName(QStringLiteral("cboAreaPoint"));
    cboAreaPoint->setMinimumWidth(220);
    txtAreaName = new QLineEdit(fraWeather);
    txtAreaName->setObjectName(QStringLiteral("txtAreaName"));
    w->addWidget(label(QStringLiteral("気象地区:"), fraWeather), 0, 0);
    w->addWidget(cboAreaPoint, 0, 1);
    w->addWidget(label(QStringLiteral("建設地:"), fraWeather), 1, 0);
    w->addWidget(txtAreaName, 1, 1);
    auto* refs = new QGridLayout;
    const char* const refTitles[6] = {"設計用温湿度 (無次元化日変動率) :", "ガラス窓標準日射熱取得 :", "太陽位置 :",
                                      "実効温度差ETD :", "設計用地中温度 :", "方位蓄熱負荷の特性値 :"};
    refs->addWidget(label(QStringLiteral("参照地点"), fraWeather), 0, 0, 1, 2);
    // There are six captions for seven families, because the daily and hourly temperatures share
    // the first one. From the second on, caption i belongs to family i + 1: caption 1, the window
    // glass, is family 2.
    for (int i = 0; i < 6; ++i) {
        lblAreaPointTitle[i] = label(QString::fromUtf8(refTitles[i]), fraWeather);
        lblAreaPointTitle[i]->setObjectName(QStringLiteral("lblAreaPointTitle%1").arg(i));
        lblAreaPoint[i] = label(QString(), fraWeather);
        lblAreaPoint[i]->setObjectName(QStringLiteral("lblAreaPoint%1").arg(i));
        refs->addWidget(lblAreaPointTitle[i], i + 1, 0);
        refs->addWidget(lblAreaPoint[i], i + 1, 1);
    }
    // The heading takes row 0 and the captions rows 1 to 6; the empty row 7 takes up the spare
    // height so that they stay together at the top.
    refs->setRowStretch(7, 1);
    w->addLayout(refs, 2, 0, 1, 2);
    auto* mapBox = new QHBoxLayout;
    picJapanMap = new JapanMapView(fraWeather);
    picJapanMap->setMinimumSize(300, 340);
    sldMapScale = new QSlider(Qt::Vertical, fraWeather);
    sldMapScale->setObjectName(QStringLiteral("sldMapScale"));
    sldMapScale->setRange(0, 4);
    // A vertical QSlider has its minimum at the bottom; inverted, 0 is at the top and 4 at the
    // bottom.
    sldMapScale->setInvertedAppearance(true);
    sldMapScale->setTickPosition(QSlider::TicksRight);
    sldMapScale->setPageStep(1);
    mapBox->addWidget(picJapanMap, 1);
    mapBox->addWidget(sldMapScale);
    // The map spans all three rows beside the fields, and its column alone stretches, so extra
    // width goes to the map.
    w->addLayout(mapBox, 0, 2, 3, 1);
    w->setColumnStretch(2, 1);
    t1->addWidget(fraWeather, 1);

    auto* fraAngle = new QGroupBox(QStringLiteral("建物方位角補正"), fraPageAreaPoint[0]);
    auto* a = new QGridLayout(fraAngle);
    txtDirAngleRevision = new QLineEdit(fraAngle);
    txtDirAngleRevision->setObjectName(QStringLiteral("txtDirAngleRevision"));
    txtDirAngleRevision->setMaximumWidth(70);
    txtDirAngleRevision->setAlignment(Qt::AlignRight);
    for (int i = 0; i < 2; ++i) {
        udDirAngleRevision[i] = new QToolButton(fraAngle);
        udDirAngleRevision[i]->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
        udDirAngleRevision[i]->setFixedSize(18, 12);
        // Without focus of their own, the arrow buttons leave the cursor in the angle box while
        // they are clicked.
        udDirAngleRevision[i]->setFocusPolicy(Qt::NoFocus);
    }
    auto* ud = new QVBoxLayout;
    ud->setSpacing(0);
    ud->addWidget(udDirAngleRevision[0]);
    ud->addWidget(udDirAngleRevision[1]);
    a->addWidget(label(QStringLiteral("補正角[°]:"), fraAngle), 0, 0);
    a->addWidget(txtDirAngleRevision, 0, 1);
    a->addLayout(ud, 0, 2);
    a->addWidget(label(QStringLiteral("※範囲: -45.0～45.0"), fraAngle), 1, 0, 1, 3);
    picDirAngleRevision = new QLabel(fraAngle);
    picDirAngleRevision->setObjectName(QStringLiteral("picDirAngleRevision"));
    picDirAngleRevision->setFixedSize(160, 160);
    a->addWidget(picDirAngleRevision, 2, 0, 1, 3);
    a->setRowStretch(3, 1);
    t1->addWidget(fraAngle, 0, Qt::AlignTop);
    tabPageAreaPoint->addTab(QStringLiteral("気象条件・建物方位角"));
    stack->addWidget(fraPageAreaPoint[0], 0, 0);

    // Tab 2: calculation conditions.
    fraPageAreaPoint[1] = new QWidget(frames);
    auto* t2 = new QVBoxLayout(fraPageAreaPoint[1]);
    // One title row and six condition rows. The last two of the six columns get a width here but
    // are hidden by ShapeCalcCondition.
    fgCalcCondition = newGrid("fgCalcCondition", fraPageAreaPoint[1], 7, 6, 1, 2, {1140, 855, 2415, 2415, 900, 900});
    fgCalcCondition->setScrollBars(0);
    t2->addWidget(fgCalcCondition, 0, Qt::AlignLeft);
    auto* fraAutumn = new QGroupBox(QStringLiteral("秋期計算"), fraPageAreaPoint[1]);
    auto* au = new QHBoxLayout(fraAutumn);
    // Index 0 means that autumn is calculated and index 1 that it is not.
    optCalcAutumn[0] = new QRadioButton(QStringLiteral("計算する"), fraAutumn);
    optCalcAutumn[1] = new QRadioButton(QStringLiteral("計算しない"), fraAutumn);
    optCalcAutumn[0]->setObjectName(QStringLiteral("optCalcAutumn0"));
    optCalcAutumn[1]->setObjectName(QStringLiteral("optCalcAutumn1"));
    au->addWidget(optCalcAutumn[0]);
    au->addWidget(optCalcAutumn[1]);
    au->addStretch();
    t2->addWidget(fraAutumn, 0, Qt::AlignLeft);
    chkGroundIntermittentRunning =
        new QCheckBox(QStringLiteral("土間床・地下壁　間欠運転計算をする"), fraPageAreaPoint[1]);
    chkGroundIntermittentRunning->setObjectName(QStringLiteral("chkGroundIntermittentRunning"));
    t2->addWidget(chkGroundIntermittentRunning);
    // Two title rows and a single row of data, with one column for each of the four kinds of
    // weekly closing.
    fgGroundIntermittentRunning = newGrid("fgGroundIntermittentRunning", fraPageAreaPoint[1], 3, 5, 2, 1,
                                          {1500, 1305, 1200, 1200, 1200});
    fgGroundIntermittentRunning->setScrollBars(0);
    t2->addWidget(fgGroundIntermittentRunning, 0, Qt::AlignLeft);
    chkGroundIntermittentDirHeatStoreAdvance = new QCheckBox(
        QStringLiteral("２時間の予熱運転を考慮する ( r ＝ 0.9 × r として計算します)"), fraPageAreaPoint[1]);
    chkGroundIntermittentDirHeatStoreAdvance->setObjectName(QStringLiteral("chkGroundIntermittentDirHeatStoreAdvance"));
    t2->addWidget(chkGroundIntermittentDirHeatStoreAdvance);
    cmdCalcConditionResist = new QPushButton(QStringLiteral("現在の計算条件を次回の初期値に設定..."), fraPageAreaPoint[1]);
    t2->addWidget(cmdCalcConditionResist, 0, Qt::AlignLeft);
    t2->addStretch();
    tabPageAreaPoint->addTab(QStringLiteral("計算条件"));
    stack->addWidget(fraPageAreaPoint[1], 0, 0);
    // Tab 0 is the one shown at the start; a second visible frame in the same cell would be drawn
    // over it.
    fraPageAreaPoint[1]->hide();
    return page;
}

// Builds the six data tabs. The seven families share one kind of source row, and the first tab
// holds two of these rows, daily and hourly, of which ApplyAirTempCalcType leaves one visible. As
// on the first page, the tab order has to match the indexes of fraPageAreaData.
QWidget* frm設計条件::BuildPage2()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("fraPage1"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    tabPageAreaData = new QTabBar(page);
    tabPageAreaData->setObjectName(QStringLiteral("tabPageAreaData"));
    tabPageAreaData->setExpanding(false);
    v->addWidget(tabPageAreaData);
    auto* frames = new QFrame(page);
    frames->setFrameShape(QFrame::StyledPanel);
    auto* stack = new QGridLayout(frames);
    v->addWidget(frames, 1);

    // The combos and name boxes are made without a parent and get one in sourceRow. Each family
    // therefore needs exactly one sourceRow call; without it these widgets would have no owner and
    // its three buttons would never be made.
    for (int f = 0; f < FamilyCount; ++f) {
        cboFamily[f] = new QComboBox;
        // The name is built from the family's entry in FamilyNames, for example cboETD and txtETD;
        // sourceRow follows the same pattern with cmdETDEdit.
        cboFamily[f]->setObjectName(QStringLiteral("cbo%1").arg(QString::fromUtf8(FamilyNames[f])));
        cboFamily[f]->setMinimumWidth(200);
        txtFamily[f] = new QLineEdit;
        txtFamily[f]->setObjectName(QStringLiteral("txt%1").arg(QString::fromUtf8(FamilyNames[f])));
        txtFamily[f]->setMinimumWidth(160);
    }
    // Places the combo and name box of one family in a new group box and makes its edit, save and
    // delete buttons. The box is returned without being added to a layout, which is left to the
    // caller.
    auto sourceRow = [this](int family, QWidget* parent) {
        auto* box = new QGroupBox(QStringLiteral("参照地点"), parent);
        auto* h = new QHBoxLayout(box);
        const QString name = QString::fromUtf8(FamilyNames[family]);
        cboFamily[family]->setParent(box);
        txtFamily[family]->setParent(box);
        h->addWidget(label(QStringLiteral("参照地点:"), box));
        h->addWidget(cboFamily[family]);
        h->addWidget(label(QStringLiteral("地点:"), box));
        h->addWidget(txtFamily[family]);
        cmdFamilyEdit[family] = new QPushButton(QStringLiteral("編集..."), box);
        cmdFamilyEdit[family]->setObjectName(QStringLiteral("cmd%1Edit").arg(name));
        cmdFamilySave[family] = new QPushButton(QStringLiteral("ユーザーデータ登録..."), box);
        cmdFamilySave[family]->setObjectName(QStringLiteral("cmd%1Save").arg(name));
        cmdFamilyDelete[family] = new QPushButton(QStringLiteral("削除..."), box);
        cmdFamilyDelete[family]->setObjectName(QStringLiteral("cmd%1Delete").arg(name));
        h->addWidget(cmdFamilyEdit[family]);
        h->addWidget(cmdFamilySave[family]);
        h->addWidget(cmdFamilyDelete[family]);
        h->addStretch();
        return box;
    };

    // Tab 1: design temperatures and humidities.
    fraPageAreaData[0] = new QWidget(frames);
    {
        auto* t = new QVBoxLayout(fraPageAreaData[0]);
        auto* method = new QGroupBox(QStringLiteral("設計用温湿度の計算方法"), fraPageAreaData[0]);
        auto* m = new QGridLayout(method);
        const char* const methods[3] = {"無次元化日変動率で計算", "時刻別データを使用", "拡張アメダス気象データを使用"};
        for (int i = 0; i < 3; ++i) {
            optAirTempCalcType[i] = new QRadioButton(QString::fromUtf8(methods[i]), method);
            optAirTempCalcType[i]->setObjectName(QStringLiteral("optAirTempCalcType%1").arg(i));
            m->addWidget(optAirTempCalcType[i], 0, i);
        }
        txtEawdLoadDataInformation = new QLineEdit(method);
        txtEawdLoadDataInformation->setObjectName(QStringLiteral("txtEawdLoadDataInformation"));
        // The text describes the last import and is written by RunEawdImportDialog, so it is not
        // open to typing.
        txtEawdLoadDataInformation->setReadOnly(true);
        cmdLoadEawd = new QPushButton(QStringLiteral("読み込み..."), method);
        cmdLoadEawd->setObjectName(QStringLiteral("cmdLoadEawd"));
        auto* eawd = new QHBoxLayout;
        eawd->addWidget(label(QStringLiteral("データ情報:"), method));
        eawd->addWidget(txtEawdLoadDataInformation, 1);
        eawd->addWidget(cmdLoadEawd);
        m->addLayout(eawd, 1, 0, 1, 3);
        t->addWidget(method);
        auto* sources = new QVBoxLayout;
        // A hidden widget takes no room in a Qt layout, so the two source rows replace each other
        // in the same place when the method changes.
        fraAirTempAreaPoint = sourceRow(FamilyAirTemp, fraPageAreaData[0]);
        fraAirTempTimeAreaPoint = sourceRow(FamilyAirTempTime, fraPageAreaData[0]);
        sources->addWidget(fraAirTempAreaPoint);
        sources->addWidget(fraAirTempTimeAreaPoint);
        t->addLayout(sources);
        fraDayPatternBase = new QGroupBox(QStringLiteral("日最高・最低気温と日変動率"), fraPageAreaData[0]);
        auto* d = new QHBoxLayout(fraDayPatternBase);
        // Two title rows and the rows for summer, autumn and winter; the two title columns are
        // followed by lowest, highest, pattern and humidity. Other methods address these cells by
        // fixed numbers, so a change of shape has to be carried through to them.
        fgDayPatternBase1 = newGrid("fgDayPatternBase1", fraDayPatternBase, 5, 6, 2, 2, {585, 585, 915, 915, 915, 915});
        fgDayPatternBase1->setScrollBars(0);
        d->addWidget(fgDayPatternBase1, 0, Qt::AlignTop);
        // A plain container for the data type's label and combo, so that SetAirTempDataTypeEnabled
        // can switch both together.
        fraDayPatternBase3 = new QWidget(fraDayPatternBase);
        auto* d3 = new QVBoxLayout(fraDayPatternBase3);
        d3->setContentsMargins(0, 0, 0, 0);
        cboAirTempDataType = new QComboBox(fraDayPatternBase3);
        cboAirTempDataType->setObjectName(QStringLiteral("cboAirTempDataType"));
        d3->addWidget(label(QStringLiteral("データ種別:"), fraDayPatternBase3));
        d3->addWidget(cboAirTempDataType);
        d3->addStretch();
        d->addWidget(fraDayPatternBase3, 0, Qt::AlignTop);
        fgDayPatternBase2 = newGrid("fgDayPatternBase2", fraDayPatternBase, 3, 2, 1, 1, {705, 1455});
        fgDayPatternBase2->setScrollBars(0);
        d->addWidget(fgDayPatternBase2, 0, Qt::AlignTop);
        d->addStretch();
        t->addWidget(fraDayPatternBase);
        lblAirTempName = label(QStringLiteral("時刻別の設計用温湿度"), fraPageAreaData[0]);
        t->addWidget(lblAirTempName);
        // Eight rows are two titles plus three seasons with a temperature and a humidity row each;
        // 27 columns are three titles plus 24 hours.
        fgAirTempTime = newGrid("fgAirTempTime", fraPageAreaData[0], 8, 27, 2, 3, {585, 585, 1650});
        for (int c = 3; c < 27; ++c)
            fgAirTempTime->setColWidth(c, 720);
        t->addWidget(fgAirTempTime, 1);
    }
    tabPageAreaData->addTab(QStringLiteral("設計用温湿度"));
    stack->addWidget(fraPageAreaData[0], 0, 0);

    fraPageAreaData[1] = new QWidget(frames);
    {
        auto* t = new QVBoxLayout(fraPageAreaData[1]);
        t->addWidget(sourceRow(FamilyGlassSunlight, fraPageAreaData[1]));
        // The 32 rows are two titles plus two glass kinds with ten summer and five autumn
        // directions each. The 18 columns are three titles plus the hours 5 to 19.
        // GenerateGridRows fills exactly this many rows.
        fgGlassSunlight = newGrid("fgGlassSunlight", fraPageAreaData[1], 32, 18, 2, 3, {540, 540, 540});
        for (int c = 3; c < 18; ++c)
            fgGlassSunlight->setColWidth(c, 465);
        t->addWidget(fgGlassSunlight, 1);
    }
    tabPageAreaData->addTab(QStringLiteral("ガラス窓標準日射熱取得"));
    stack->addWidget(fraPageAreaData[1], 0, 0);
    fraPageAreaData[1]->hide();

    fraPageAreaData[2] = new QWidget(frames);
    {
        auto* t = new QVBoxLayout(fraPageAreaData[2]);
        t->addWidget(sourceRow(FamilySunPosition, fraPageAreaData[2]));
        // Two title rows plus altitude and azimuth for summer and autumn, and two title columns
        // plus the 15 hours from 5 to 19.
        fgSunPosition = newGrid("fgSunPosition", fraPageAreaData[2], 6, 17, 2, 2, {810, 810});
        // Azimuths reach three digits and a sign ("-113.17").
        const int sunPosition = std::max(675, (QFontMetrics(fgSunPosition->font()).horizontalAdvance(
                                                   QStringLiteral("-888.88")) + 8) * 15);
        // The sample text's width plus eight pixels, in twips, but at least 675: a text of 60
        // pixels gives 68 × 15 = 1020.
        for (int c = 2; c < 17; ++c)
            fgSunPosition->setColWidth(c, sunPosition);
        t->addWidget(fgSunPosition);
        lblSunAngle = label(QStringLiteral("見掛けの太陽高度の正接と方位角"), fraPageAreaData[2]);
        t->addWidget(lblSunAngle);
        // The 24 rows are two titles, then two tangents for each of eight summer directions (16
        // rows) and three autumn directions (6 rows).
        fgSunAngle = newGrid("fgSunAngle", fraPageAreaData[2], 24, 18, 2, 3, {540, 540, 540});
        for (int c = 3; c < 18; ++c)
            fgSunAngle->setColWidth(c, 675);
        t->addWidget(fgSunAngle, 1);
    }
    tabPageAreaData->addTab(QStringLiteral("太陽位置"));
    stack->addWidget(fraPageAreaData[2], 0, 0);
    fraPageAreaData[2]->hide();

    fraPageAreaData[3] = new QWidget(frames);
    {
        auto* t = new QVBoxLayout(fraPageAreaData[3]);
        t->addWidget(sourceRow(FamilyETD, fraPageAreaData[3]));
        // The 62 rows are two titles plus four wall types with ten summer and five autumn
        // directions each, 40 + 20 rows; the columns are three titles plus 24 hours.
        fgETD = newGrid("fgETD", fraPageAreaData[3], 62, 27, 2, 3, {540, 810, 540});
        for (int c = 3; c < 27; ++c)
            fgETD->setColWidth(c, 465);
        t->addWidget(fgETD, 1);
        fraETDAreaRevise = new QGroupBox(fraPageAreaData[3]);
        auto* r = new QVBoxLayout(fraETDAreaRevise);
        chkETDAreaRevise = new QCheckBox(QStringLiteral("実効温度差ETDを地域補正する"), fraETDAreaRevise);
        chkETDAreaRevise->setObjectName(QStringLiteral("chkETDAreaRevise"));
        r->addWidget(chkETDAreaRevise);
        // Below the two title rows are the building site and the city of the ETD table, each with
        // its place name and its August and October normals.
        fgETDAreaRevise = newGrid("fgETDAreaRevise", fraETDAreaRevise, 4, 4, 2, 1, {2205, 1500, 1995, 1995});
        fgETDAreaRevise->setScrollBars(0);
        r->addWidget(fgETDAreaRevise, 0, Qt::AlignLeft);
        lblETDAreaRevise[0] = label(QStringLiteral("※補正計算式:　ETD(当該地) = ETD(表示都市) - (表示都市月平年気温 - "
                                                   "当該地月平年気温)"),
                                    fraETDAreaRevise);
        lblETDAreaRevise[1] = label(QStringLiteral("※月平年気温に空白がある場合は、地域補正をしません。"), fraETDAreaRevise);
        r->addWidget(lblETDAreaRevise[0]);
        r->addWidget(lblETDAreaRevise[1]);
        t->addWidget(fraETDAreaRevise);
    }
    tabPageAreaData->addTab(QStringLiteral("実効温度差ETD"));
    stack->addWidget(fraPageAreaData[3], 0, 0);
    fraPageAreaData[3]->hide();

    fraPageAreaData[4] = new QWidget(frames);
    {
        auto* t = new QHBoxLayout(fraPageAreaData[4]);
        auto* left = new QVBoxLayout;
        left->addWidget(sourceRow(FamilyGroundTemp, fraPageAreaData[4]));
        // Two title rows plus one row for each of the eight depths that ShapeGrids writes.
        fgGroundTemp = newGrid("fgGroundTemp", fraPageAreaData[4], 10, 2, 2, 1, {1575, 930});
        fgGroundTemp->setScrollBars(0);
        left->addWidget(fgGroundTemp, 0, Qt::AlignLeft);
        auto* soil = new QGroupBox(QStringLiteral("外気に接する周長による地下壁・土間床の計算条件"), fraPageAreaData[4]);
        auto* s = new QGridLayout(soil);
        txtMonthAvgMinDB = new QLineEdit(soil);
        txtMonthAvgMinDB->setObjectName(QStringLiteral("txtMonthAvgMinDB"));
        txtMonthAvgMinDB->setMaximumWidth(80);
        // No number format in its Tag: a typed temperature inside the bounds
        // keeps its text as typed, so the page judges the box itself
        // (txtMonthAvgMinDB_Validate) instead of the edit manager's
        // re-formatting on leaving.
        cboDojyouSyurui = new QComboBox(soil);
        cboDojyouSyurui->setObjectName(QStringLiteral("cboDojyouSyurui"));
        txtNetudendouritu = new QLineEdit(soil);
        txtNetudendouritu->setObjectName(QStringLiteral("txtNetudendouritu"));
        txtNetudendouritu->setMaximumWidth(80);
        // The Tag carries the number format that the edit manager applies on leaving the box, so a
        // typed 1.5 becomes 1.500.
        txtNetudendouritu->setProperty("Tag", QStringLiteral("#,##0.000"));
        s->addWidget(label(QStringLiteral("月別平年気温の最低値[℃]:"), soil), 0, 0);
        s->addWidget(txtMonthAvgMinDB, 0, 1);
        s->addWidget(label(QStringLiteral("土壌種類:"), soil), 1, 0);
        s->addWidget(cboDojyouSyurui, 1, 1);
        s->addWidget(label(QStringLiteral("熱伝導率λ[W/(m・K)]:"), soil), 2, 0);
        s->addWidget(txtNetudendouritu, 2, 1);
        left->addWidget(soil, 0, Qt::AlignLeft);
        left->addStretch();
        t->addLayout(left);
        t->addStretch();
    }
    tabPageAreaData->addTab(QStringLiteral("設計用地中温度"));
    stack->addWidget(fraPageAreaData[4], 0, 0);
    fraPageAreaData[4]->hide();

    fraPageAreaData[5] = new QWidget(frames);
    {
        auto* t = new QVBoxLayout(fraPageAreaData[5]);
        t->addWidget(sourceRow(FamilyDirStoreHeat, fraPageAreaData[5]));
        // One title row, the base load, then three interior and three perimeter directions.
        fgDirStoreHeat = newGrid("fgDirStoreHeat", fraPageAreaData[5], 8, 3, 1, 2, {2025, 540, 1050});
        fgDirStoreHeat->setScrollBars(0);
        t->addWidget(fgDirStoreHeat, 0, Qt::AlignLeft);
        t->addStretch();
    }
    tabPageAreaData->addTab(QStringLiteral("方位蓄熱負荷の特性値"));
    stack->addWidget(fraPageAreaData[5], 0, 0);
    fraPageAreaData[5]->hide();
    return page;
}

// ------------------------------------------------------------ InitControls

void frm設計条件::InitControls()
{
    // Covers the district combo and the combos of all seven families; a family added later has to
    // be listed here as well.
    for (QComboBox* c : {cboAreaPoint, cboFamily[0], cboFamily[1], cboFamily[2], cboFamily[3], cboFamily[4],
                         cboFamily[5], cboFamily[6]})
        modUtilityControl::SetComboDropDownRows(c, 16);
    // The grids get their shape before their content: FillDayPatterns measures a row of the daily
    // grid and may widen its pattern column, and GenerateGridRows writes into the rows the build
    // methods have laid out.
    ShapeCalcCondition();
    ShapeGrids();
    FillAreaPointList();
    FillClimateDataCombos();
    FillDayPatterns();
    GenerateGridRows();
    FillSoilList();
    DrawAreaMap();
    DrawOrientation();
    cboAirTempDataType->clear();
    // The item data, 1 or 2, identifies the statistics, so code that reads it does not depend on
    // the wording of the captions.
    cboAirTempDataType->addItem(QStringLiteral("便覧第14版記載データ(1981～1990年)"), 1);
    cboAirTempDataType->addItem(QStringLiteral("空調衛生工学会Webサイト公開データ(1981～2000年)"), 2);
}

void frm設計条件::ShapeCalcCondition()
{
    FlexGrid* g = fgCalcCondition;
    clsEditFlexGrid* w = Wrapper(g);
    // The three heating rows carry the identical title in column 0, so it is kept in one string.
    const QString heatingTitle = QStringLiteral("暖房\r\n室内発生熱\r\n寄与率 [％]");
    titles(g, 0, {QStringLiteral("項目"), QStringLiteral("項目"), QStringLiteral("冷房"), QStringLiteral("暖房")});
    titles(g, 1, {QStringLiteral("計算時刻"), QStringLiteral("計算時刻")});
    titles(g, 2, {QStringLiteral("室内顕熱割増係数"), QStringLiteral("室内顕熱割増係数")});
    titles(g, 3, {QStringLiteral("熱負荷マイナス条件"), QStringLiteral("熱負荷マイナス条件")});
    titles(g, 4, {heatingTitle, QStringLiteral("照明")});
    titles(g, 5, {heatingTitle, QStringLiteral("在室者")});
    titles(g, 6, {heatingTitle, QStringLiteral("機器")});
    g->setColHidden(4, true);
    g->setColHidden(5, true);
    g->setFixedAlignment(0, FlexGrid::AlignLeft);
    g->setFixedAlignment(1, FlexGrid::AlignLeft);
    // The row of calculation times is made half as high again, rounded to a whole number of twips.
    g->setRowHeight(1, int(std::lround(g->RowHeight(1) * 1.5)));
    // Without a wrapper the grid keeps its titles but gets no formats, lists, locks or fitted
    // size.
    if (!w)
        return;
    w->setCellButton(1, 2, 1, 3, true);
    w->setCellButtonOnly(1, 2, 1, 3, true);
    w->setCellNumberFormat(2, 2, 2, 3, QStringLiteral("0.00"));
    // The same choices apply to cooling and heating, so the list is read once and given to both
    // cells.
    const QString negative = modDataConstants::ConstantComboList(1010);
    w->setCellComboList(3, 2, negative);
    w->setCellComboList(3, 3, negative);
    // The contribution rates belong to heating alone, so their cooling cells in rows 4 to 6 are
    // locked.
    w->setCellLocked(4, 2, 6, 2, true);
    w->setCellNumberFormat(4, 3, 6, 3, QStringLiteral("##0"));
    g->setCell(FlexGrid::CellAlignment, 1, 2, 1, 3, FlexGrid::AlignLeft);
    g->setCell(FlexGrid::CellAlignment, 3, 2, 3, 3, FlexGrid::AlignLeft);
    FitGrid(g, 3);
}

// Fixes the widget's size to its cells. Bit 1 of Flags fits the width and bit 2 the height, so 3
// does both; ExtraHeightTwips is added to the height alone.
void frm設計条件::FitGrid(FlexGrid* Grid, int Flags, int ExtraHeightTwips)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    if (!w)
        return;
    // The limits of an earlier fit are lifted first, since setFixedWidth and setFixedHeight would
    // otherwise still hold the widget to its old size.
    Grid->setMinimumSize(0, 0);
    Grid->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->AutoFitSize(Flags);
    // Adding 14 before dividing by 15 rounds the twips up to whole pixels: 2231 twips give 149
    // pixels, where plain division would cut the last column at 148.
    if (Flags & 1)
        Grid->setFixedWidth((Grid->Width() + 14) / 15);
    if (Flags & 2)
        Grid->setFixedHeight((Grid->Height() + ExtraHeightTwips + 14) / 15);
}

// Sets up one grid after another through the variable g. Titles and widened columns come before
// the fit of a grid, because the fit freezes the widget at the size its cells have at that moment.
void frm設計条件::ShapeGrids()
{
    auto fit = [this](FlexGrid* g, int flags) { FitGrid(g, flags); };
    const QString hours = QStringLiteral("時　　刻");

    // 214-217.
    FlexGrid* g = fgGroundIntermittentRunning;
    titles(g, 0, {QStringLiteral(" "), QStringLiteral("空調休止日"), QStringLiteral("空調休止日"),
                  QStringLiteral("空調休止日"), QStringLiteral("空調休止日")});
    titles(g, 1, {QStringLiteral(" "), QStringLiteral("無休"), QStringLiteral("週１日休"), QStringLiteral("週１．５日休"),
                  QStringLiteral("週２日休")});
    titles(g, 2, {QStringLiteral("蓄熱負荷係数 r")});
    if (clsEditFlexGrid* w = Wrapper(g))
        w->setColNumberFormat(-1, QStringLiteral("0.0"));
    fit(g, 3);

    // Both title rows repeat a text where the heading spans them; only the temperature columns
    // differ, with lowest and highest under a common title.
    g = fgDayPatternBase1;
    titles(g, 0, {QStringLiteral("区分"), QStringLiteral("時期"), QStringLiteral("乾球温度[℃]"), QStringLiteral("乾球温度[℃]"),
                  QStringLiteral("パターン"), QStringLiteral("絶対湿度\n[g/g(DA)]")});
    titles(g, 1, {QStringLiteral("区分"), QStringLiteral("時期"), QStringLiteral("日最低"), QStringLiteral("日最高"),
                  QStringLiteral("パターン"), QStringLiteral("絶対湿度\n[g/g(DA)]")});
    titles(g, 2, {QStringLiteral("冷房"), QStringLiteral("夏期")});
    titles(g, 3, {QStringLiteral("冷房"), QStringLiteral("秋期")});
    titles(g, 4, {QStringLiteral("暖房"), QStringLiteral("冬期")});
    if (clsEditFlexGrid* w = Wrapper(g)) {
        // The pattern column 4 gets no number format because its cells take their text from the
        // list set in FillDayPatterns.
        w->setColNumberFormat(2, QStringLiteral("-#0.0"));
        w->setColNumberFormat(3, QStringLiteral("-#0.0"));
        w->setColNumberFormat(5, QStringLiteral("0.0000"));
        // Row 3 is autumn, whose temperatures and pattern are not entered. ApplyAirTempCalcType
        // sets this lock again whenever it changes the lock of the block around it.
        w->setCellLocked(3, 2, 3, 4, true);
    }
    fit(g, 3);

    g = fgDayPatternBase2;
    titles(g, 0, {QStringLiteral("月"), QStringLiteral("日最高気温の\r\n月別平年値[℃]")});
    titles(g, 1, {QStringLiteral("8月")});
    titles(g, 2, {QStringLiteral("10月")});
    // 570 twips are 38 pixels, which leaves room for the two lines of the title.
    g->setRowHeight(0, 570);
    if (clsEditFlexGrid* w = Wrapper(g))
        w->setColNumberFormat(-1, QStringLiteral("-#0.0"));
    // What a paste after a click on a grid the page has disabled says.
    for (FlexGrid* daily : {fgDayPatternBase1, fgDayPatternBase2})
        if (clsEditFlexGrid* w = Wrapper(daily))
            w->setDisabledPasteReason(QStringLiteral("この表は「無次元化日変動率で計算」のときに入力するため"));
    if (clsEditFlexGrid* w = Wrapper(fgETDAreaRevise))
        w->setDisabledPasteReason(QStringLiteral("この表は「実効温度差ETDを地域補正する」をオンにして入力するため"));
    if (clsEditFlexGrid* w = Wrapper(fgGroundIntermittentRunning))
        w->setDisabledPasteReason(QStringLiteral("この表は「土間床・地下壁　間欠運転計算をする」をオンにして入力するため"));
    // Here g is still the grid of monthly normals; the reasons set in between go to other grids
    // through their own variables.
    fit(g, 3);

    g = fgAirTempTime;
    titles(g, 0, {QStringLiteral("区分"), QStringLiteral("時期"), QStringLiteral("種類")});
    titles(g, 1, {QStringLiteral("区分"), QStringLiteral("時期"), QStringLiteral("種類")});
    // Hour h stands in column 2 + h, after the three title columns: hour 1 in column 3 and hour 24
    // in column 26.
    for (int h = 1; h <= 24; ++h) {
        g->setTextMatrix(0, 2 + h, hours);
        g->setTextMatrix(1, 2 + h, QString::number(h));
    }
    const char* const kinds[2] = {"乾球温度[℃]", "絶対湿度[g/g(DA)]"};
    const char* const seasons[3][2] = {{"冷房", "夏期"}, {"冷房", "秋期"}, {"暖房", "冬期"}};
    for (int s = 0; s < 3; ++s) {
        for (int k = 0; k < 2; ++k) {
            // Temperature (k = 0) and humidity (k = 1) alternate, so autumn humidity is row 2 + 2
            // + 1 = 5. GenerateGridRows and FillAirTempTimeFromEawd count the rows the same way
            // and have to change together with this.
            const int row = 2 + 2 * s + k;
            titles(g, row, {QString::fromUtf8(seasons[s][0]), QString::fromUtf8(seasons[s][1]), QString::fromUtf8(kinds[k])});
            // The format is set by row because the two kinds share their columns: one decimal for
            // temperatures and four for humidities.
            if (clsEditFlexGrid* w = Wrapper(g))
                w->setCellNumberFormat(row, 3, row, 26, k == 0 ? QStringLiteral("-#0.0") : QStringLiteral("#0.0000"));
        }
    }

    g = fgGlassSunlight;
    titles(g, 0, {QStringLiteral("種類"), QStringLiteral("時期"), QStringLiteral("方位")});
    titles(g, 1, {QStringLiteral("種類"), QStringLiteral("時期"), QStringLiteral("方位")});
    // With three title columns, hour 5 goes to column 3 and hour 19 to column 17.
    for (int h = 5; h <= 19; ++h) {
        g->setTextMatrix(0, h - 2, hours);
        g->setTextMatrix(1, h - 2, QString::number(h));
    }
    if (clsEditFlexGrid* w = Wrapper(g))
        w->setColNumberFormat(-1, QStringLiteral("##,##0"));

    g = fgSunPosition;
    titles(g, 0, {QStringLiteral("時期"), QStringLiteral("種類")});
    titles(g, 1, {QStringLiteral("時期"), QStringLiteral("種類")});
    // This grid has one title column fewer, hence h - 3: hour 5 goes to column 2 and hour 19 to
    // column 16.
    for (int h = 5; h <= 19; ++h) {
        g->setTextMatrix(0, h - 3, hours);
        g->setTextMatrix(1, h - 3, QStringLiteral(" %1 ").arg(h));
    }
    // The order of these rows, altitude before azimuth and summer before autumn, is the one
    // GenerateGridRows assumes when it numbers the kinds 1 and 2.
    titles(g, 2, {QStringLiteral("夏期"), QStringLiteral("高度")});
    titles(g, 3, {QStringLiteral("夏期"), QStringLiteral("方位")});
    titles(g, 4, {QStringLiteral("秋期"), QStringLiteral("高度")});
    titles(g, 5, {QStringLiteral("秋期"), QStringLiteral("方位")});
    if (clsEditFlexGrid* w = Wrapper(g))
        w->setColNumberFormat(-1, QStringLiteral("-##0.00"));

    g = fgSunAngle;
    titles(g, 0, {QStringLiteral("時期"), QStringLiteral("方位"), QStringLiteral("角度")});
    titles(g, 1, {QStringLiteral("時期"), QStringLiteral("方位"), QStringLiteral("角度")});
    for (int h = 5; h <= 19; ++h) {
        g->setTextMatrix(0, h - 2, hours);
        g->setTextMatrix(1, h - 2, QStringLiteral(" %1 ").arg(h));
    }
    if (clsEditFlexGrid* w = Wrapper(g)) {
        w->setColNumberFormat(-1, QStringLiteral("-##0.00"));
        // GenerateGridRows locks this whole table, so an Enter key that skips locked cells would
        // find no cell to go to.
        w->setEnterActionSkipLocked(false);
    }
    // The hourly table can be locked as a whole too, depending on the method, and needs the same
    // setting.
    if (clsEditFlexGrid* w = Wrapper(fgAirTempTime))
        w->setEnterActionSkipLocked(false);

    g = fgETD;
    titles(g, 0, {QStringLiteral("時期"), QStringLiteral("壁タイプ"), QStringLiteral("方位")});
    titles(g, 1, {QStringLiteral("時期"), QStringLiteral("壁タイプ"), QStringLiteral("方位")});
    for (int h = 1; h <= 24; ++h) {
        g->setTextMatrix(0, 2 + h, hours);
        g->setTextMatrix(1, 2 + h, QString::number(h));
    }
    if (clsEditFlexGrid* w = Wrapper(g))
        w->setColNumberFormat(-1, QStringLiteral("-#0"));

    g = fgETDAreaRevise;
    titles(g, 0, {QStringLiteral(" "), QStringLiteral("地点名"), QStringLiteral("夏期"), QStringLiteral("秋期")});
    titles(g, 1, {QStringLiteral(" "), QStringLiteral("地点名"), QStringLiteral("月別平年気温(8月)[℃]"),
                  QStringLiteral("月別平年気温(10月)[℃]")});
    titles(g, 2, {QStringLiteral("当該地（設計温湿度地点）")});
    titles(g, 3, {QStringLiteral("表示都市（ETD地点）")});
    // Has to come after the row titles, which it measures, and before the fit, which would
    // otherwise fix the width with the narrower column.
    widenToTitles(g);
    if (clsEditFlexGrid* w = Wrapper(g)) {
        w->setColNumberFormat(2, QStringLiteral("-#0.0"));
        w->setColNumberFormat(3, QStringLiteral("-#0.0"));
        // The site names come from the data sets chosen.
        w->setCellLocked(2, 1, 3, 1, true);
    }
    fit(g, 3);

    g = fgGroundTemp;
    titles(g, 0, {QStringLiteral("地表面よりの深さ"), QStringLiteral("地中温度\r\n[℃]")});
    titles(g, 1, {QStringLiteral("地表面よりの深さ"), QStringLiteral("地中温度\r\n[℃]")});
    const char* const depths[8] = {"1ｍ", "2ｍ", "3ｍ", "4ｍ", "5ｍ", "6ｍ", "8ｍ", "10ｍ"};
    // The depths run in steps of one metre to 6 m and then jump to 8 m and 10 m, so the row number
    // cannot be used to work out the depth.
    for (int i = 0; i < 8; ++i)
        g->setTextMatrix(2 + i, 0, QString::fromUtf8(depths[i]));
    widenToTitles(g);
    if (clsEditFlexGrid* w = Wrapper(g))
        w->setColNumberFormat(-1, QStringLiteral("-#0.0"));
    fit(g, 3);

    g = fgDirStoreHeat;
    titles(g, 0, {QStringLiteral("種類"), QStringLiteral("方位"), QStringLiteral("値\r\n[W/㎡]")});
    titles(g, 1, {QStringLiteral("基準蓄熱負荷"), QStringLiteral("-")});
    const char* const dirs[3] = {"E", "S", "W"};
    // The interior and perimeter blocks have the same three directions, three rows apart: S is in
    // rows 3 and 6.
    for (int i = 0; i < 3; ++i) {
        titles(g, 2 + i, {QStringLiteral("インテリア方位特性負荷"), QString::fromUtf8(dirs[i])});
        titles(g, 5 + i, {QStringLiteral("ペリメータ方位特性負荷"), QString::fromUtf8(dirs[i])});
    }
    if (clsEditFlexGrid* w = Wrapper(g)) {
        w->setColNumberFormat(-1, QStringLiteral("##,##0"));
        // The title of the value column has two lines; the same line count is given to the data
        // rows as well.
        for (int r = 0; r < g->Rows(); ++r)
            w->SetRowLines(r, 2);
    }
    widenToTitles(g);
    fit(g, 3);

    // What a paste onto a locked cell of a climate table says: the family's
    // reference set not yet made the document's own by 編集, the hourly
    // table of another method, the tangents computed from the sun. Cells a
    // row locks of its own (the autumn row's daily values) keep the
    // column's word.
    for (int f = 0; f < FamilyCount; ++f) {
        // The daily air-temperature family spreads over two grids, so the monthly normals are
        // added to the one FamilyGrid returns.
        std::vector<FlexGrid*> grids{FamilyGrid(f)};
        if (f == FamilyAirTemp)
            grids.push_back(fgDayPatternBase2);
        // The family and grid are captured by value because the callback runs long after this loop
        // has ended. The reason is worked out at the time of the paste, so it follows the current
        // method and selection.
        for (FlexGrid* grid : grids)
            if (clsEditFlexGrid* w = Wrapper(grid))
                w->setLockedPasteReason(
                    [this, f, grid](int Row, int Col) { return LockedClimateReason(f, grid, Row, Col); });
    }
    if (clsEditFlexGrid* w = Wrapper(fgSunAngle))
        w->setLockedPasteReason([](int, int) {
            return std::pair<QString, QString>{QStringLiteral("この表は太陽位置から計算するため"),
                                               QStringLiteral("この表は太陽位置から計算され")};
        });
}

// Fills the district combo and AreaPointLocations side by side: entry i of the list is the
// position of combo item i. Both are emptied first, so without master data they stay empty
// together.
void frm設計条件::FillAreaPointList()
{
    // Filling the list is no choice of a district.
    const QSignalBlocker blocker(cboAreaPoint);
    cboAreaPoint->clear();
    AreaPointLocations.clear();
    clsDataMaster* master = clsDataMaster::Current();
    if (!master)
        return;
    // One clone per table serves the whole loop, and the name look-ups are given the open clones.
    CloneGuard districts{master->rs気象地区.Clone()};
    CloneGuard points{master->rs地点.Clone()};
    CloneGuard prefectures{master->rs都道府県.Clone()};
    points.rs.SetIndex(Main);
    districts.rs.SetIndex(Main);
    // Positions the clone on the lowest ID, and MoveNext then follows the index, so the districts
    // are listed in the order of their IDs.
    districts.rs.Seek(QStringLiteral(">="), 0);
    while (!districts.rs.Eof()) {
        const std::int32_t id = districts.rs.Value(QStringLiteral("AreaPointID")).ToLong();
        const QString text = modProjectModule::GetAreaPointName(id, &points.rs) + QStringLiteral(" (") +
                             modProjectModule::GetPrefectureName(id, &prefectures.rs) + QStringLiteral(")");
        cboAreaPoint->addItem(text, id);
        AreaPointLocation loc;
        // The clone is positioned again because the name look-up above also works on it.
        points.rs.Seek(QStringLiteral("="), id);
        if (!points.rs.NoMatch()) {
            loc.Ido = points.rs.Value(QStringLiteral("Ido")).ToDouble();
            loc.Keido = points.rs.Value(QStringLiteral("Keido")).ToDouble();
            loc.Latitude = modDesignConditions::DegreesMinutesToDecimal(loc.Ido);
            loc.Longitude = modDesignConditions::DegreesMinutesToDecimal(loc.Keido);
        }
        // Added even when no location was found, with its default values; leaving it out would
        // shift the positions of all later districts.
        AreaPointLocations.push_back(loc);
        districts.rs.MoveNext();
    }
    // Qt selects the first item added to an empty combo, so the selection is cleared to leave no
    // district chosen.
    cboAreaPoint->setCurrentIndex(-1);
}

// Start counts the families from 1: 5 refills just the ETD combo, index 4. A value outside 1 to 7
// refills all of them. The combos end up without a selection and send no signal, so the caller has
// to select an entry again.
void frm設計条件::FillClimateDataCombos(int Start)
{
    // Every family offers the master locations that its own master table
    // holds, one entry per location in ascending order, then the data sets
    // the user registered with their own names.
    clsDataMaster* master = clsDataMaster::Current();
    clsDataUser* user = clsDataUser::Current();
    const DaoRecordset* masterTables[FamilyCount] = {};
    if (master) {
        // The order has to follow the family indexes, because the loop below picks the table by
        // the same number as the combo.
        masterTables[0] = &master->rs設計用温湿度;
        masterTables[1] = &master->rs設計用温湿度時刻別;
        masterTables[2] = &master->rsガラス窓標準日射熱取得;
        masterTables[3] = &master->rs太陽位置;
        masterTables[4] = &master->rs実効温度差ETD;
        masterTables[5] = &master->rs設計用地中温度;
        masterTables[6] = &master->rs方位蓄熱負荷の特性値;
    }
    const int first = Start >= 1 && Start <= FamilyCount ? Start - 1 : 0;
    const int last = Start >= 1 && Start <= FamilyCount ? Start - 1 : FamilyCount - 1;
    for (int f = first; f <= last; ++f) {
        QComboBox* c = cboFamily[f];
        const QSignalBlocker blocker(c);
        c->clear();
        if (masterTables[f]) {
            CloneGuard points{master->rs地点.Clone()};
            CloneGuard rows{masterTables[f]->Clone()};
            rows.rs.SetIndex(Main);
            // The master tables can hold many rows for one location, so the loop seeks the next
            // higher ID instead of stepping through the records. With rows for 3, 3, 3 and 7 it
            // seeks 1, 4 and 8, finds 3 and 7 once each and ends without a match.
            std::int32_t previous = 0;
            for (;;) {
                rows.rs.Seek(QStringLiteral(">="), previous + 1);
                if (rows.rs.NoMatch() || rows.rs.Eof())
                    break;
                const std::int32_t id = rows.rs.Value(QStringLiteral("AreaPointID")).ToLong();
                // An ID that does not rise would make the loop seek the same record for ever, so
                // it ends here.
                if (id <= previous)
                    break;
                c->addItem(modProjectModule::GetAreaPointName(id, &points.rs), id);
                previous = id;
            }
        }
        if (user) {
            // ListTable can return null for a family, in which case the combo offers the master
            // locations alone.
            if (DaoRecordset* table = ClimateUserData::ListTable(*user, f)) {
                CloneGuard list{table->Clone()};
                list.rs.SetIndex(Main);
                // Starts at FirstUserID, so records numbered below it are passed over and user IDs
                // cannot clash with the master locations in the same combo.
                list.rs.Seek(QStringLiteral(">="), ClimateFamilyRecords::FirstUserID);
                while (!list.rs.NoMatch() && !list.rs.Eof()) {
                    c->addItem(list.rs.Value(QStringLiteral("Name")).ToText(),
                               list.rs.Value(QStringLiteral("ID")).ToLong());
                    list.rs.MoveNext();
                }
            }
        }
        c->setCurrentIndex(-1);
    }
}

// Reads four patterns for cooling (k = 0) and four for heating (k = 1), keeps them in DayPatterns
// and offers their names in the pattern cells of the daily grid.
void frm設計条件::FillDayPatterns()
{
    clsDataMaster* master = clsDataMaster::Current();
    for (int k = 0; k < 2; ++k) {
        QStringList entries;
        for (int n = 0; n < 4; ++n) {
            DayPattern& p = DayPatterns[k][n];
            // Reset first, so a pattern that is not found has no values left over from an earlier
            // call.
            p = DayPattern();
            if (master) {
                CloneGuard rs{master->rs無次元化日変動率.Clone()};
                rs.rs.SetIndex(Main);
                // The table counts both keys from 1: the third heating pattern, k = 1 and n = 2,
                // is sought as 2, 3.
                rs.rs.Seek(QStringLiteral("="), k + 1, n + 1);
                if (!rs.rs.NoMatch()) {
                    p.Name = rs.rs.Value(QStringLiteral("Name")).ToText();
                    for (int h = 0; h < 24; ++h)
                        p.Values[size_t(h)] = rs.rs.Value(QStringLiteral("Value%1").arg(h + 1)).ToDouble();
                }
            }
            // In a FlexGrid list, "#2;name" shows the name while the cell's value is 2. A missing
            // pattern is still listed with an empty name, so the numbers remain 1 to 4.
            entries << QStringLiteral("#%1;%2").arg(n + 1).arg(p.Name);
        }
        // Cooling patterns go to the summer row 2 and heating patterns to the winter row 4; the
        // autumn row 3 gets no list.
        if (clsEditFlexGrid* w = Wrapper(fgDayPatternBase1))
            w->setCellComboList(k == 0 ? 2 : 4, 4, entries.join(QLatin1Char('|')));
    }
    // A pattern cell shows its longest name whole beside its drop-down
    // button (as wide as the row is high, at most 18 pixels).
    const QFontMetrics metrics(fgDayPatternBase1->font());
    int widest = 0;
    for (const auto& season : DayPatterns)
        for (const DayPattern& pattern : season)
            widest = std::max(widest, metrics.horizontalAdvance(pattern.Name));
    // A name of 50 pixels in a row 20 pixels high needs 50 + 6 + 18 - 2 = 72 pixels, more than the
    // 61 that the designed 915 twips give.
    const int needs = widest + 6 + std::min(fgDayPatternBase1->RowHeightPx(2), 18) - 2;
    if (needs > fgDayPatternBase1->ColWidthPx(4))
        fgDayPatternBase1->setColWidth(4, needs * 15);
}

// Writes the row titles of the long tables and gives each of their rows its keys, which RowKey
// later returns. The row counter of each table runs through nested loops, so the order of the
// loops is the order of the rows, and their number has to equal the rows given to newGrid.
void frm設計条件::GenerateGridRows()
{
    const CodeDictionary directions = modDataConstants::ConstantDictionary(1001);
    auto direction = [&directions](int id) { return directions.value(id); };
    // Ten directions in summer and five in autumn; the lengths of these lists determine the row
    // counts of the glass and ETD tables.
    const QList<int> summerDirs{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const QList<int> autumnDirs{1, 2, 6, 7, 8};
    // The last row of a block gets a thin line across the data columns.
    auto endBlock = [](FlexGrid* g, int lastRow) {
        // The line starts after the fixed columns, so the titles are left without it.
        g->setCell(FlexGrid::CellBorderBottom, lastRow, g->FixedCols(), lastRow, g->Cols() - 1, SystemColors::ButtonShadow);
    };

    // fgAirTempTime: season and kind per row.
    for (int s = 1; s <= 3; ++s) {
        // Season s takes two rows, temperature with kind 1 and humidity with kind 2: winter, s =
        // 3, has rows 6 and 7. Column 0 gets no key and reads as 0.
        const int row = 2 + 2 * (s - 1);
        SetRowKey(fgAirTempTime, row, 1, s);
        SetRowKey(fgAirTempTime, row, 2, 1);
        SetRowKey(fgAirTempTime, row + 1, 1, s);
        SetRowKey(fgAirTempTime, row + 1, 2, 2);
    }

    const QString glassNames[2] = {QStringLiteral("透明ガラスおよび熱線吸収ガラス用"), QStringLiteral("熱線反射ガラス用")};
    int row = 2;
    for (int glass = 1; glass <= 2; ++glass) {
        // The glass name is written with one character per line, since its column is just 540
        // twips (36 pixels) wide.
        QString vertical;
        for (QChar ch : glassNames[glass - 1])
            vertical += (vertical.isEmpty() ? QString() : QStringLiteral("\n")) + ch;
        for (int season = 1; season <= 2; ++season) {
            // The first glass kind fills rows 2 to 11 for summer and 12 to 16 for autumn, the
            // second rows 17 to 26 and 27 to 31.
            for (int d : season == 1 ? summerDirs : autumnDirs) {
                fgGlassSunlight->setTextMatrix(row, 0, vertical);
                fgGlassSunlight->setTextMatrix(row, 1, modProjectModule::SeasonName(season));
                fgGlassSunlight->setTextMatrix(row, 2, direction(d));
                SetRowKey(fgGlassSunlight, row, 0, glass);
                SetRowKey(fgGlassSunlight, row, 1, season);
                SetRowKey(fgGlassSunlight, row, 2, d);
                ++row;
            }
            // The last block ends with the table itself and needs no dividing line.
            if (glass < 2 || season < 2)
                endBlock(fgGlassSunlight, row - 1);
        }
    }

    row = 2;
    for (int season = 1; season <= 2; ++season) {
        // Kind 1 is the altitude and kind 2 the azimuth, matching the titles ShapeGrids has
        // written; summer gets rows 2 and 3, autumn rows 4 and 5.
        for (int kind = 1; kind <= 2; ++kind) {
            SetRowKey(fgSunPosition, row, 0, season);
            SetRowKey(fgSunPosition, row, 1, kind);
            ++row;
        }
        if (season == 1)
            endBlock(fgSunPosition, row - 1);
    }

    row = 2;
    for (int season = 1; season <= 2; ++season) {
        // The tangents cover fewer directions than the other tables, 3 to 10 in summer and 6 to 8
        // in autumn, which gives rows 2 to 17 and 18 to 23.
        const QList<int> dirs = season == 1 ? QList<int>{3, 4, 5, 6, 7, 8, 9, 10} : QList<int>{6, 7, 8};
        for (int d : dirs) {
            for (int kind = 1; kind <= 2; ++kind) {
                fgSunAngle->setTextMatrix(row, 0, modProjectModule::SeasonName(season));
                fgSunAngle->setTextMatrix(row, 1, direction(d));
                fgSunAngle->setTextMatrix(row, 2, kind == 1 ? QStringLiteral("tanφ") : QStringLiteral("tanγ"));
                SetRowKey(fgSunAngle, row, 0, season);
                SetRowKey(fgSunAngle, row, 1, d);
                SetRowKey(fgSunAngle, row, 2, kind);
                ++row;
            }
        }
        if (season == 1)
            endBlock(fgSunAngle, row - 1);
    }
    // The whole table is computed from the sun's position, so none of its cells takes input.
    if (clsEditFlexGrid* w = Wrapper(fgSunAngle))
        w->setCellLocked(-1, -1, true);

    const QString numerals = QStringLiteral("ⅠⅡⅢⅣ");
    row = 2;
    for (int season = 1; season <= 2; ++season) {
        // A summer type has ten rows and an autumn type five: type 3 starts at row 22 in summer,
        // and type 1 at row 42 and type 4 at row 57 in autumn.
        for (int type = 1; type <= 4; ++type) {
            for (int d : season == 1 ? summerDirs : autumnDirs) {
                fgETD->setTextMatrix(row, 0, modProjectModule::SeasonName(season));
                // Each Roman numeral is a single character of the string, so type 3 picks the one
                // at index 2.
                fgETD->setTextMatrix(row, 1, QStringLiteral("タイプ") + numerals.at(type - 1));
                fgETD->setTextMatrix(row, 2, direction(d));
                SetRowKey(fgETD, row, 0, season);
                SetRowKey(fgETD, row, 1, type);
                SetRowKey(fgETD, row, 2, d);
                ++row;
            }
            if (season < 2 || type < 4)
                endBlock(fgETD, row - 1);
        }
    }
    // Puts the current cell of each table on its first data cell.
    for (FlexGrid* g : {fgGlassSunlight, fgSunPosition, fgSunAngle, fgETD})
        g->Select(2, g->FixedCols());
}

// Fills the soil combo and SoilConductivities in step: entry i of the list belongs to combo item
// i. Flagged master materials come first, then the flagged ones of the user, and the user-set
// entry closes both lists.
void frm設計条件::FillSoilList()
{
    // Qt selects the first item added to an empty combo; with signals blocked, that does not count
    // as a choice of soil.
    const QSignalBlocker blocker(cboDojyouSyurui);
    cboDojyouSyurui->clear();
    SoilConductivities.clear();
    auto add = [this](const DaoRecordset& table, std::int32_t offset) {
        CloneGuard rs{table.Clone()};
        // The materials are listed in the sequence of the table's Order index and not by their
        // IDs.
        rs.rs.SetIndex(QStringLiteral("Order"));
        rs.rs.Seek(QStringLiteral(">="), 0);
        while (!rs.rs.Eof()) {
            const DaoValue flag = rs.rs.Value(QStringLiteral("GroundFlag"));
            // A material without a ground flag is treated like one whose flag is off and is left
            // out.
            if (!flag.IsNull() && flag.ToBoolean()) {
                // The offset keeps the two sources apart in one combo: user material 7 is stored
                // as 100007, master material 7 as 7. Code that looks up the material has to take
                // the offset off again.
                cboDojyouSyurui->addItem(rs.rs.Value(QStringLiteral("Name")).ToText(),
                                         rs.rs.Value(QStringLiteral("ID")).ToLong() + offset);
                const DaoValue lambda = rs.rs.Value(QStringLiteral("λ"));
                // A missing conductivity is stored as an empty text instead of being skipped,
                // which keeps the list in step with the combo.
                SoilConductivities.push_back(lambda.IsNull() ? QString() : lambda.ToText());
            }
            rs.rs.MoveNext();
        }
    };
    if (clsDataMaster* master = clsDataMaster::Current())
        add(master->rs壁体材料, 0);
    if (clsDataUser* user = clsDataUser::Current())
        add(user->rs壁体材料, 100000);
    // The entry for a conductivity typed by the user has item data 0 and is added whether or not
    // master or user data is there. It has no conductivity of its own, hence the empty text.
    cboDojyouSyurui->addItem(QStringLiteral("(ユーザー設定)"), 0);
    SoilConductivities.push_back(QString());
}
