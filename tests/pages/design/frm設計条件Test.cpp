// The design-conditions window driven under the offscreen platform on a new
// document of the shipped master data: the district of a fresh document,
// the store with and without edits, the azimuth bounds, the calculation
// grid with the hour picker, the ETD correction, the two page modes, the
// pop-up menu, the defaults for new documents and the site map.
#include "DesignPageFixture.h"
#include "../GridPasteKeys.h"
#include "support/WindowClick.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "calc/clsLoadConditionData.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommons.h"
#include "model/clsRooms.h"
#include "model/clsWalls.h"
#include "data/GeneralDataItems.h"
#include "pages/design/AirTempRecord.h"
#include "pages/design/ClimateFamilyRecords.h"
#include "pages/design/JapanMapView.h"
#include "pages/design/frm計算時刻の選択.h"
#include "pages/design/frm設計条件.h"
#include "platform/widgets/FlexGrid.h"
#include "support/UserEntry.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/clsPopupMenu.h"
#include "ui/clsPopupMenuItem.h"
#include "ui/modHelp.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTest>

#include <functional>

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The autumn rows shown while it lives, as a document calculating autumn
// shows them.
struct AutumnOn {
    bool saved = AutumnSwitch;
    AutumnOn() { AutumnSwitch = true; }
    ~AutumnOn() { AutumnSwitch = saved; }
};

class DesignPage : public DesignDocumentTest
{
protected:
    void TearDown() override
    {
        closePage();
        ProjectModel::Current().Clear();
        DesignDocumentTest::TearDown();
    }

    frm設計条件& openPage(int mode = 1)
    {
        closePage();
        std::unique_ptr<DocumentPage> created = frm設計条件::Create(mode, nullptr);
        page.reset(static_cast<frm設計条件*>(created.release()));
        page->Load();
        page->resize(1000, 700);
        page->show();
        return *page;
    }
    void closePage()
    {
        if (page) {
            page->Unload();
            page.reset();
        }
    }
    // The page made the active window, as the user's click makes it.
    static ::testing::AssertionResult activated(frm設計条件& Page)
    {
        Page.activateWindow();
        if (QTest::qWaitForWindowActive(&Page))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the page did not become the active window";
    }
    // The main window's DataUpdate; true when the page stored (no cancel).
    bool commit()
    {
        bool cancel = false;
        page->DataUpdate(cancel);
        return !cancel;
    }
    std::unique_ptr<frm設計条件> page;
};

TEST_F(DesignPage, ANewDocumentTakesTheLastDistrictAndItsFirstStoreWritesEverythingUnmodified)
{
    frm設計条件& p = openPage();
    EXPECT_EQ(p.cboAreaPoint->currentData().toInt(), 13000);
    EXPECT_EQ(p.txtAreaName->text(), S("東京"));
    for (int f = 0; f < frm設計条件::FamilyCount - 1; ++f)
        EXPECT_EQ(p.cboFamily[f]->currentData().toInt(), 13000) << f;
    EXPECT_EQ(p.lblAreaPoint[3]->text(), S("東京"));
    // the ETD correction shows the site's August and October normals
    EXPECT_EQ(p.fgETDAreaRevise->TextMatrix(2, 1), S("東京"));
    EXPECT_EQ(p.fgETDAreaRevise->TextMatrix(2, 2), S("26.9"));
    EXPECT_EQ(p.fgETDAreaRevise->TextMatrix(2, 3), S("18"));
    EXPECT_EQ(p.txtDirAngleRevision->text(), S("0.0"));

    ASSERT_TRUE(commit());
    EXPECT_EQ(item(gdiAreaPointID), S("13000"));
    EXPECT_EQ(item(gdiAreaPointName), S("東京"));
    EXPECT_EQ(item(gdiLatitude), S("35.42"));
    EXPECT_EQ(item(gdiLongitude), S("139.45"));
    EXPECT_EQ(item(gdiAirTempSource), S("13000"));
    EXPECT_EQ(item(gdiSiteAugustTemp), S("26.9"));
    EXPECT_EQ(item(gdiDesignConditionTab), S("1"));
    EXPECT_FALSE(documentModified());
    EXPECT_EQ(clsRegistry::Program().GetFormSettingLong(page.get(), S("LastAreaPointID"), 0), 13000);
}

TEST_F(DesignPage, NoEditWritesOnlyTheTabsAndLeavesTheDocumentUnmodified)
{
    openPage();
    ASSERT_TRUE(commit());
    setItem(gdiAreaPointName, S("本社ビル"));

    frm設計条件& p = openPage();
    EXPECT_EQ(p.txtAreaName->text(), S("本社ビル"));
    p.tabPageAreaPoint->setCurrentIndex(1);
    EXPECT_EQ(modHelp::HelpContext(page.get()), 20);
    EXPECT_TRUE(p.fraPageAreaPoint[1]->isVisible());
    EXPECT_FALSE(p.fraPageAreaPoint[0]->isVisible());
    ASSERT_TRUE(commit());
    EXPECT_FALSE(documentModified());
    EXPECT_EQ(item(gdiDesignConditionTab), S("2"));
    EXPECT_EQ(item(gdiAreaPointName), S("本社ビル"));
}

TEST_F(DesignPage, AnEditIsStoredAndMarksTheDocumentModified)
{
    openPage();
    ASSERT_TRUE(commit());
    frm設計条件& p = openPage();
    p.txtAreaName->setText(S("本社ビル"));
    p.txtDirAngleRevision->setText(S("12"));
    p.txtDocumentName->setText(S("事務所ビル新築工事"));
    ASSERT_TRUE(commit());
    EXPECT_TRUE(documentModified());
    EXPECT_EQ(item(gdiAreaPointName), S("本社ビル"));
    EXPECT_EQ(item(gdiAzimuthCorrection), S("12.0"));
    DaoRecordset info = document->rsInformation.Clone();
    info.MoveFirst();
    EXPECT_EQ(info.Value(S("Name")).ToText(), S("事務所ビル新築工事"));
}

TEST_F(DesignPage, AStoreThatFailedHalfwayWritesEverythingAtTheNextStore)
{
    openPage();
    ASSERT_TRUE(commit());
    frm設計条件& p = openPage();
    p.txtDirAngleRevision->setText(S("12"));
    // The document's information row is gone: the store fails after it has
    // begun to write.
    DaoRecordset info = document->rsInformation.Clone();
    info.MoveFirst();
    QList<DaoValue> row;
    for (int i = 0; i < info.FieldCount(); ++i)
        row << info.Value(i);
    info.Delete();
    EXPECT_ANY_THROW(commit());
    EXPECT_TRUE(documentModified());
    // Back again: the next store, with nothing edited since, writes it all.
    info.AddNew();
    for (int i = 0; i < row.size(); ++i)
        info.SetValue(i, row[i]);
    info.Update();
    ASSERT_TRUE(commit());
    EXPECT_EQ(item(gdiAzimuthCorrection), S("12.0"));
}

TEST_F(DesignPage, AnAzimuthOutOfRangeCancelsTheCommitWithTheMessage)
{
    frm設計条件& p = openPage();
    ASSERT_TRUE(commit());
    for (const char* typed : {"50", "-45.1"}) {
        p.txtDirAngleRevision->setText(S(typed));
        EXPECT_FALSE(commit()) << typed;
        ASSERT_FALSE(messages.Messages().isEmpty());
        EXPECT_EQ(messages.Messages().last().prompt, S("方位角補正値の入力範囲は、-45.0～45.0 です。"));
        EXPECT_EQ(item(gdiAzimuthCorrection), S("0.0"));
    }
    p.txtDirAngleRevision->setText(S("-45"));
    EXPECT_TRUE(commit());
    EXPECT_EQ(p.txtDirAngleRevision->text(), S("-45.0"));
    EXPECT_EQ(item(gdiAzimuthCorrection), S("-45.0"));
    // The up-down starts from a typed value out of range pulled to its bound.
    p.txtDirAngleRevision->setText(S("50"));
    p.udDirAngleRevision_Change(1);
    EXPECT_EQ(p.txtDirAngleRevision->text(), S("45.0"));
    p.txtDirAngleRevision->setText(S("50"));
    p.udDirAngleRevision_Change(-1);
    EXPECT_EQ(p.txtDirAngleRevision->text(), S("44.0"));
}

TEST_F(DesignPage, FramesAndLabelsCarryTheirFullTexts)
{
    frm設計条件& p = openPage(2);
    QStringList frames, labels;
    for (const QGroupBox* b : p.findChildren<QGroupBox*>())
        frames << b->title();
    for (const QLabel* l : p.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(frames.contains(S("設計用温湿度の計算方法"))) << frames.join(u'|').toStdString();
    EXPECT_TRUE(labels.contains(S("土壌種類:"))) << labels.join(u'|').toStdString();
}

TEST_F(DesignPage, GridsShowTheirBlocksAlignmentAndTwoLineRows)
{
    frm設計条件& p = openPage(1);
    FlexGrid* c = p.fgCalcCondition;
    // Hour lists and the negative-load choice read from the left.
    for (int row : {1, 3})
        for (int col : {2, 3})
            EXPECT_EQ(c->Cell(FlexGrid::CellAlignment, row, col).toInt(), int(FlexGrid::AlignLeft)) << row << col;
    EXPECT_NE(c->Cell(FlexGrid::CellAlignment, 2, 2).toInt(), int(FlexGrid::AlignLeft));

    openPage(2);
    // The rows that close a block (glass type and season, season, season
    // and wall type), the line spanning every data column.
    auto blockEnds = [](const FlexGrid* g) {
        QList<int> rows;
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
            const bool first = g->Cell(FlexGrid::CellBorderBottom, r, g->FixedCols()).toInt() != 0;
            const bool last = g->Cell(FlexGrid::CellBorderBottom, r, g->Cols() - 1).toInt() != 0;
            EXPECT_EQ(first, last) << r;
            if (first)
                rows << r;
        }
        return rows;
    };
    EXPECT_EQ(blockEnds(page->fgGlassSunlight), (QList<int>{11, 16, 26}));
    EXPECT_EQ(blockEnds(page->fgSunPosition), (QList<int>{3}));
    EXPECT_EQ(blockEnds(page->fgSunAngle), (QList<int>{17}));
    EXPECT_EQ(blockEnds(page->fgETD), (QList<int>{11, 21, 31, 41, 46, 51, 56}));
    EXPECT_TRUE(blockEnds(page->fgAirTempTime).isEmpty());

    // Every row of the heat-storage grid is two text lines high, as its
    // two-line title row.
    const FlexGrid* d = page->fgDirStoreHeat;
    for (int r = 1; r < d->Rows(); ++r)
        EXPECT_EQ(d->RowHeight(r), d->RowHeight(0)) << r;
}

TEST_F(DesignPage, ADistrictNotInTheListStaysUnselectedAndStored)
{
    setItem(gdiAreaPointID, S("99999"));
    setItem(gdiAreaPointName, S("離島"));
    frm設計条件& p = openPage();
    EXPECT_EQ(p.cboAreaPoint->currentIndex(), -1);
    EXPECT_EQ(p.txtAreaName->text(), S("離島"));
    EXPECT_FALSE(p.picJapanMap->Selected().has_value());
    p.txtAreaName->setText(S("離島の庁舎"));
    ASSERT_TRUE(commit());
    EXPECT_EQ(item(gdiAreaPointID), S("99999"));
    EXPECT_EQ(item(gdiLatitude), S(""));
    // reopened: still its own, never given the last district
    frm設計条件& again = openPage();
    EXPECT_EQ(again.cboAreaPoint->currentIndex(), -1);
}

TEST_F(DesignPage, TheCalculationGridShowsAndStoresTheConditions)
{
    setItem(gdiCoolingCalcTimes, S("9,12,14"));
    setItem(gdiHeatingCalcTimes, S("9,10"));
    setItem(gdiCoolingSHIncrease, S("1.1"));
    setItem(gdiCoolingNegativeLoad, S("1"));
    setItem(gdiHeatingNegativeLoad, S("0"));
    setItem(gdiHeatingLightRate, S("50"));
    frm設計条件& p = openPage();
    FlexGrid* g = p.fgCalcCondition;
    EXPECT_EQ(g->TextMatrix(1, 2), S("9, 12, 14時"));
    EXPECT_EQ(g->TextMatrix(1, 3), S("9, 10時"));
    EXPECT_EQ(g->TextMatrix(2, 2), S("1.10"));
    EXPECT_EQ(g->DisplayText(3, 2), S("そのまま計算"));
    EXPECT_EQ(g->DisplayText(3, 3), S(" 0 (ゼロ) にする"));
    EXPECT_EQ(g->TextMatrix(4, 3), S("50"));
    clsEditFlexGrid* w = p.Wrapper(g);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->CellButtonOnly(1, 2) && w->CellButtonOnly(1, 3));
    EXPECT_TRUE(w->CellLocked(4, 2) && w->CellLocked(6, 2));
    EXPECT_FALSE(w->CellLocked(4, 3));

    // The hour picker opens with the stored list; OK writes list and text.
    QString opened;
    p.RunCalcTimePicker = [&opened](frm計算時刻の選択& picker) {
        opened = picker.TimeList();
        picker.SetTimeList(S("9,10,11,14"));
        picker.cmdOk_Click();
    };
    p.fgCalcCondition_CellButtonClick(1, 2);
    EXPECT_EQ(opened, S("9,12,14"));
    EXPECT_EQ(g->TextMatrix(1, 2), S("9～11, 14時"));
    EXPECT_EQ(g->TextMatrix(1, 4), S("9,10,11,14"));
    // Cancel leaves both cells as they are.
    p.RunCalcTimePicker = [](frm計算時刻の選択& picker) {
        picker.SetTimeList(S("1"));
        picker.cmdCancel_Click();
    };
    p.fgCalcCondition_CellButtonClick(1, 3);
    EXPECT_EQ(g->TextMatrix(1, 3), S("9, 10時"));
    EXPECT_EQ(g->TextMatrix(1, 5), S("9,10"));

    // A heating contribution above 100 becomes 100 when the edit ends.
    g->setTextMatrix(5, 3, S("150"));
    p.fgCalcCondition_AfterEdit(5, 3);
    EXPECT_EQ(g->TextMatrix(5, 3), S("100"));

    ASSERT_TRUE(commit());
    EXPECT_TRUE(documentModified());
    EXPECT_EQ(item(gdiCoolingCalcTimes), S("9,10,11,14"));
    EXPECT_EQ(item(gdiHeatingCalcTimes), S("9,10"));
    EXPECT_EQ(item(gdiCoolingNegativeLoad), S("1"));
    EXPECT_EQ(item(gdiHeatingHumanRate), S("100"));
}

// Text pasted by Ctrl+V onto a calculation time (a cell chosen by its
// button): nothing is written or shown, one word names the line with its
// reason. Lines onto the cooling column's locked contribution rate: the
// Edit menu's paste is greyed there, so the key pastes nothing and the
// status bar says why. The document stays unmodified, and the page opened
// anew after a store shows the conditions stored.
TEST_F(DesignPage, TextPastedOntoCellsThatTakeNoneIsNamedAndNotShown)
{
    frm設計条件& p = openPage();
    ASSERT_TRUE(activated(p));
    ASSERT_NE(mainWindow.EditManager(), nullptr);
    PasteShortcut paste(&p, mainWindow.EditManager());
    ASSERT_TRUE(commit());
    document->DataAccess().SetModified(false);
    // The tab 計算条件, where the conditions' grid is shown.
    p.tabPageAreaPoint->setCurrentIndex(1);
    QApplication::processEvents();
    FlexGrid* g = p.fgCalcCondition;
    auto texts = [g] {
        QStringList t;
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            t << g->TextMatrix(r, 2) + QLatin1Char('|') + g->TextMatrix(r, 3);
        return t;
    };
    const QStringList before = texts();
    const QString times = item(gdiCoolingCalcTimes);
    const struct {
        const char* why;
        int row, col;
        const char* pasted;
        const char* word;   // the box's; empty: none
        const char* notice; // the status bar's when the paste is greyed
    } cases[] = {
        {"a calculation time", 1, 2, "テキスト",
         "貼り付ける 1 行は貼り付けていません。\n\n計算時刻（冷房）には文字が入らないため（「...」ボタンで選びます）、"
         "貼り付ける 1 行目は貼り付けていません。",
         nullptr},
        {"five lines onto the locked cooling rates", 5, 2, "1\n2\n3\n4\n5\n", "",
         "冷房はこの行では入力できないため、貼り付けていません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto notices = mainWindow.StatusMessages.size();
        EXPECT_EQ(PasteByKeys(g, c.row, c.col, S(c.pasted), messages),
                  *c.word ? QStringList{S(c.word)} : QStringList());
        EXPECT_EQ(paste.Action().isEnabled(), c.notice == nullptr) << "greyed where the key says why";
        if (c.notice) {
            ASSERT_GT(mainWindow.StatusMessages.size(), notices);
            EXPECT_EQ(mainWindow.StatusMessages.last(), S(c.notice));
        }
        EXPECT_EQ(texts(), before) << "nothing shown that is not stored";
        EXPECT_FALSE(documentModified());
    }
    ASSERT_TRUE(commit());
    EXPECT_FALSE(documentModified());
    EXPECT_EQ(item(gdiCoolingCalcTimes), times);
    frm設計条件& again = openPage();
    FlexGrid* shown = again.fgCalcCondition;
    EXPECT_EQ(shown->TextMatrix(1, 2), before.first().section(QLatin1Char('|'), 0, 0)) << "shown again as stored";
}

// 「150」「-5」「50」 pasted by Ctrl+V down the heating contributions (照明,
// 在室者, 機器) meet the rules the same values typed there and committed
// with Enter meet: 150 is held to 100, -5 is refused, 50 is taken; the
// paste's word names 150 with what it became and -5 with its reason, and
// the page stores what the typed values store.
TEST_F(DesignPage, ContributionsPastedMeetTheRulesOfTypedOnes)
{
    frm設計条件& p = openPage();
    ASSERT_TRUE(activated(p));
    PasteShortcut paste(&p, mainWindow.EditManager());
    // The tab 計算条件, where the conditions' grid is shown.
    p.tabPageAreaPoint->setCurrentIndex(1);
    QApplication::processEvents();
    FlexGrid* g = p.fgCalcCondition;
    auto shown = [g] { return QStringList{g->TextMatrix(4, 3), g->TextMatrix(5, 3), g->TextMatrix(6, 3)}; };
    auto stored = [this] {
        return QStringList{item(gdiHeatingLightRate), item(gdiHeatingHumanRate), item(gdiHeatingApplianceRate)};
    };
    auto start = [&] {
        for (int r = 4; r <= 6; ++r)
            TypeByKeys(g, r, 3, S("30"));
        ASSERT_EQ(shown(), (QStringList{S("30"), S("30"), S("30")}));
    };
    start();
    const QStringList values = {S("150"), S("-5"), S("50")};
    for (int i = 0; i < 3; ++i)
        TypeByKeys(g, 4 + i, 3, values.at(i));
    const QStringList typed = shown();
    EXPECT_EQ(typed, (QStringList{S("100"), S("30"), S("50")}));
    ASSERT_TRUE(commit());
    const QStringList typedStored = stored();

    start();
    EXPECT_EQ(PasteByKeys(g, 4, 3, values.join(QLatin1Char('\n')), messages),
              QStringList{S("貼り付ける 3 行のうち 2 行だけを貼り付けました。\n\n"
                            "照明の室内発生熱寄与率は 0～100 の範囲のため、貼り付ける 1 行目の値「150」は 100 にしました。\n"
                            "負の数値「-5」は入力できないため、貼り付ける 2 行目は貼り付けていません。")});
    EXPECT_EQ(shown(), typed);
    ASSERT_TRUE(commit());
    EXPECT_EQ(stored(), typedStored);
    EXPECT_EQ(item(gdiHeatingLightRate), S("100")) << "照明 never stored as 150";
}

// A value pasted by Ctrl+V onto a cell of a climate grid with a range (the
// daily and the hourly design temperatures and humidities, the monthly
// normal, the normals of the ETD correction, the ground temperatures) meets
// the rule the same value typed there and committed with Enter meets: the
// document stores the same climate data and the cell shows the same text. A
// value beyond the range is named by the paste with what it became, one
// the cell refuses with its reason; one inside the range is taken without a
// word. The cells are opened as a user opens them: the method of the design
// temperatures chosen, the set made editable by its 編集 button, the ETD
// correction switched on.
TEST_F(DesignPage, ClimateValuesPastedMeetTheRangesOfTypedOnes)
{
    using F = frm設計条件;
    AutumnOn autumn;
    // Everything the page stores of the climate grids with a range.
    auto stored = [this] {
        QStringList s;
        const AirTempRecord r = AirTempRecord::Load(document->rs設計用温湿度, 0);
        s << r.MinDB1 << r.MaxDB1 << r.X1 << r.X2 << r.MinDB3 << r.MaxDB3 << r.X3 << r.MonthMaxDB8
          << r.MonthMaxDB10 << r.MonthAvgDB8 << r.MonthAvgDB10;
        for (const int f : {F::FamilyAirTempTime, F::FamilyGroundTemp})
            for (const QStringList& row : ClimateFamilyRecords::LoadSet(*F::FamilyLayout(f), 0))
                s << row;
        for (const std::int32_t id : {gdiSiteAugustTemp, gdiSiteOctoberTemp, gdiETDCityAugustTemp, gdiETDCityOctoberTemp})
            s << item(id);
        return s;
    };
    // The rules the paste names a value by: a range it was bounded to, with
    // what it became; the cell's refusal of a negative number.
    const char* const temperature = "温度は -50～50";
    const char* const humidity = "絶対湿度は 0～0.1";
    const char* const refused = "負の数値";
    auto word = [=](const char* rule, const char* value, const char* became) {
        if (!rule)
            return QString();
        if (rule == refused)
            return S("貼り付ける 1 行は貼り付けていません。\n\n負の数値「%1」は入力できないため、貼り付ける 1 行目は"
                     "貼り付けていません。")
                .arg(S(value));
        return S(rule) + S(" の範囲のため、貼り付ける 1 行目の値「%1」は %2 にしました。").arg(S(value), S(became));
    };
    // fgDayPatternBase1: summer, autumn, winter from row 2; the lowest, the
    // highest, the pattern and the humidity from column 2. fgAirTempTime:
    // summer, autumn, winter from row 2, the temperature row over the
    // humidity row, hours from column 3. ETD correction: the site on row 2,
    // the ETD city on row 3, August and October from column 2. A paste that
    // shows no word leaves its OK to the next box: the cases that ask (a
    // change of method, a set made editable) come before those.
    const struct {
        const char* why;
        FlexGrid* F::*grid;
        int tab;    // of the weather-data page
        int method; // of the design temperatures; 0: any
        int family; // the set made editable
        int row, col;
        const char* value;
        const char* shown; // by the cell the value was typed into; none: it refused the value
        const char* rule;  // the paste names the value by; none: taken as given
    } cases[] = {
        {"daily highest above the top", &F::fgDayPatternBase1, 0, 1, F::FamilyAirTemp, 2, 3, "70", "50.0", temperature},
        {"daily lowest below the bottom", &F::fgDayPatternBase1, 0, 1, F::FamilyAirTemp, 4, 2, "-60", "-50.0", temperature},
        {"daily humidity above the top", &F::fgDayPatternBase1, 0, 1, F::FamilyAirTemp, 4, 5, "0.2", "0.1000", humidity},
        {"daily humidity below the bottom", &F::fgDayPatternBase1, 0, 1, F::FamilyAirTemp, 3, 5, "-0.5", nullptr, refused},
        {"monthly normal above the top", &F::fgDayPatternBase2, 0, 1, F::FamilyAirTemp, 1, 1, "51", "50.0", temperature},
        {"ETD city's normal below the bottom", &F::fgETDAreaRevise, 3, 0, F::FamilyETD, 3, 3, "-51", "-50.0", temperature},
        {"site's normal above the top", &F::fgETDAreaRevise, 3, 1, F::FamilyAirTemp, 2, 2, "80", "50.0", temperature},
        {"ground temperature below the bottom", &F::fgGroundTemp, 4, 0, F::FamilyGroundTemp, 2, 1, "-99", "-50.0", temperature},
        {"hourly temperature above the top", &F::fgAirTempTime, 0, 2, F::FamilyAirTempTime, 2, 6, "60", "50.0", temperature},
        {"hourly temperature below the bottom", &F::fgAirTempTime, 0, 2, F::FamilyAirTempTime, 6, 3, "-55", "-50.0", temperature},
        {"hourly temperature inside", &F::fgAirTempTime, 0, 2, F::FamilyAirTempTime, 6, 4, "-12.5", "-12.5", nullptr},
        {"hourly humidity above the top", &F::fgAirTempTime, 0, 2, F::FamilyAirTempTime, 3, 3, "0.15", "0.1000", humidity},
        {"hourly humidity below the bottom", &F::fgAirTempTime, 0, 2, F::FamilyAirTempTime, 5, 3, "-0.01", nullptr, refused},
        {"hourly humidity inside", &F::fgAirTempTime, 0, 2, F::FamilyAirTempTime, 7, 5, "0.0021", "0.0021", nullptr},
        {"ground temperature inside", &F::fgGroundTemp, 4, 0, F::FamilyGroundTemp, 3, 1, "17.5", "17.5", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        frm設計条件& p = openPage(2);
        p.tabPageAreaData->setCurrentIndex(c.tab);
        ASSERT_TRUE(activated(p));
        PasteShortcut paste(&p, mainWindow.EditManager());
        if (c.method != 0 && p.AirTempCalcType() != c.method) {
            // Leaving a set of design temperatures under editing asks first.
            if (p.DesignTempEditID >= 1)
                messages.Answer({MessageBoxService::Yes});
            p.optAirTempCalcType[c.method - 1]->click();
            ASSERT_EQ(p.AirTempCalcType(), c.method);
        }
        // A set of the list is made editable; the document's own (an
        // earlier case stored it) is so already.
        if (p.cmdFamilyEdit[c.family]->isEnabled()) {
            messages.Answer({MessageBoxService::Yes});
            p.cmdFamilyEdit[c.family]->click();
        }
        FlexGrid* g = p.*c.grid;
        if (g == p.fgETDAreaRevise && !p.chkETDAreaRevise->isChecked())
            p.chkETDAreaRevise->click();
        ASSERT_TRUE(g->isVisible());
        ASSERT_TRUE(g->isEnabled());
        ASSERT_FALSE(p.Wrapper(g)->CellLocked(c.row, c.col));
        // The value the cell starts from, typed as it shows it (a computed
        // value shows more places than the cell's format gives).
        TypeByKeys(g, c.row, c.col, g->TextMatrix(c.row, c.col));
        const QString start = g->TextMatrix(c.row, c.col);
        ASSERT_FALSE(start.isEmpty());

        TypeByKeys(g, c.row, c.col, S(c.value));
        const QString typedShown = g->TextMatrix(c.row, c.col);
        EXPECT_EQ(typedShown, c.shown ? S(c.shown) : start);
        ASSERT_TRUE(commit());
        const QStringList typedStored = stored();

        TypeByKeys(g, c.row, c.col, start);
        ASSERT_EQ(g->TextMatrix(c.row, c.col), start);
        EXPECT_EQ(PasteByKeys(g, c.row, c.col, S(c.value), messages).join(u'|').toStdString(), word(c.rule, c.value, c.shown).toStdString());
        EXPECT_EQ(g->TextMatrix(c.row, c.col), typedShown);
        ASSERT_TRUE(commit());
        EXPECT_EQ(stored(), typedStored);
    }
}

// Ctrl+V after a click on a grid the page has disabled (the daily pattern's
// normals under the hourly method, the ETD correction switched off), with
// the name box that 編集 gave the focus still holding it: the text goes
// into neither the grid nor the box the user is not looking at, and the
// status bar says why the grid took nothing, never that it was entered.
TEST_F(DesignPage, APasteAfterAClickOnADisabledGridSaysWhyAndEntersNothing)
{
    using F = frm設計条件;
    AutumnOn autumn;
    frm設計条件& p = openPage(2);
    ASSERT_TRUE(activated(p));
    PasteShortcut paste(&p, mainWindow.EditManager());
    p.optAirTempCalcType[1]->click();
    ASSERT_EQ(p.AirTempCalcType(), 2);
    // The set's name box on the tab shown: the hourly set's, the ETD set's.
    const struct {
        const char* why;
        int tab, family, row, col;
        FlexGrid* F::*grid;
        const char* word;
    } cases[] = {
        {"the daily pattern's August normal", 0, F::FamilyAirTempTime, 1, 1, &F::fgDayPatternBase2,
         "この表は「無次元化日変動率で計算」のときに入力するため、貼り付けていません。"},
        {"the daily pattern's summer highest", 0, F::FamilyAirTempTime, 2, 3, &F::fgDayPatternBase1,
         "この表は「無次元化日変動率で計算」のときに入力するため、貼り付けていません。"},
        {"the site's August normal, the correction off", 3, F::FamilyETD, 2, 2, &F::fgETDAreaRevise,
         "この表は「実効温度差ETDを地域補正する」をオンにして入力するため、貼り付けていません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        p.tabPageAreaData->setCurrentIndex(c.tab);
        if (p.chkETDAreaRevise->isChecked())
            p.chkETDAreaRevise->click();
        QLineEdit* name = p.txtFamily[c.family];
        // 編集 leaves the focus in the set's name box.
        if (p.cmdFamilyEdit[c.family]->isEnabled()) {
            messages.Answer({MessageBoxService::Yes});
            p.cmdFamilyEdit[c.family]->click();
        }
        name->setFocus();
        QApplication::processEvents();
        const QString named = name->text();
        FlexGrid* g = p.*c.grid;
        ASSERT_TRUE(g->isVisible());
        ASSERT_FALSE(g->isEnabled());
        const QString before = g->TextMatrix(c.row, c.col);
        QGuiApplication::clipboard()->setText(S("60\n"));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(c.row, c.col)).center());
        ASSERT_EQ(QApplication::focusWidget(), name) << "a disabled grid takes no focus";
        const auto notices = mainWindow.StatusMessages.size();
        const auto boxes = messages.Messages().size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(name->text(), named) << "nothing pasted into the box";
        EXPECT_EQ(g->TextMatrix(c.row, c.col), before);
        EXPECT_EQ(messages.Messages().size(), boxes);
        ASSERT_GT(mainWindow.StatusMessages.size(), notices);
        EXPECT_EQ(mainWindow.StatusMessages.last(), S(c.word));
        // Back at the box, a paste is the box's.
        QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::keyClick(name, Qt::Key_End);
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(name->text(), named + S("60"));
        // The user takes the pasted characters back.
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClick(name, Qt::Key_Backspace);
        ASSERT_EQ(name->text(), named);
    }
}

// Ctrl+V after a click on a grid the page has disabled, wherever the focus
// stayed: in another grid (the ETD table after its set's 編集, its Edit
// menu's paste offered; the hourly table under the hourly method), in the
// ETD set's name box, read-only before 編集, on the method's option button
// just clicked (the paste greyed for both). The paste goes nowhere: the
// control the focus stayed in shows and holds what it did, and the status
// bar says why the disabled grid took nothing. A click back on that control
// makes a paste its own again.
TEST_F(DesignPage, APasteAfterAClickOnADisabledGridGoesNowhereWhereverTheFocusStayed)
{
    using F = frm設計条件;
    AutumnOn autumn;
    auto clickCell = [](FlexGrid* g, int row, int col) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, col)).center());
    };
    auto click = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2)); };
    // 編集 of a family's set, as the user presses it and answers its question.
    auto edit = [this, click](frm設計条件& p, int family) {
        messages.Answer({MessageBoxService::Yes});
        click(p.cmdFamilyEdit[family]);
    };
    const QString etdOff = S("この表は「実効温度差ETDを地域補正する」をオンにして入力するため、貼り付けていません。");
    const QString dailyOnly = S("この表は「無次元化日変動率で計算」のときに入力するため、貼り付けていません。");
    const struct {
        const char* why;
        int tab;
        // Leaves the focus where the case keeps it, by the user's clicks.
        std::function<QWidget*(frm設計条件&)> focus;
        // What that control shows.
        std::function<QString(frm設計条件&)> shown;
        FlexGrid* F::*disabled;
        int row, col;
        QString word;
        const char* pastedBack; // what the control shows after the paste back at it; none: it takes none
    } cases[] = {
        {"another grid on the ETD tab", 3,
         [&](F& p) {
             edit(p, F::FamilyETD);
             clickCell(p.fgETD, 2, 5);
             return p.fgETD;
         },
         [](F& p) { return p.fgETD->TextMatrix(2, 5); }, &F::fgETDAreaRevise, 2, 2, etdOff, "25"},
        {"another grid on 設計用温湿度, the hourly table", 0,
         [&](F& p) {
             click(p.optAirTempCalcType[1]);
             edit(p, F::FamilyAirTempTime);
             clickCell(p.fgAirTempTime, 2, 5);
             return p.fgAirTempTime;
         },
         [](F& p) { return p.fgAirTempTime->TextMatrix(2, 5); }, &F::fgDayPatternBase1, 2, 3, dailyOnly, "25.0"},
        {"the ETD set's name box, read-only before 編集", 3,
         [&](F& p) {
             click(p.txtFamily[F::FamilyETD]);
             return p.txtFamily[F::FamilyETD];
         },
         [](F& p) { return p.txtFamily[F::FamilyETD]->text(); }, &F::fgETDAreaRevise, 3, 3, etdOff, nullptr},
        {"the method's option button just clicked", 0,
         [&](F& p) {
             click(p.optAirTempCalcType[1]);
             return p.optAirTempCalcType[1];
         },
         [](F& p) { return QString::number(p.AirTempCalcType()); }, &F::fgDayPatternBase2, 1, 1, dailyOnly, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        frm設計条件& p = openPage(2);
        p.tabPageAreaData->setCurrentIndex(c.tab);
        ASSERT_TRUE(activated(p));
        PasteShortcut paste(&p, mainWindow.EditManager());
        QGuiApplication::clipboard()->setText(S("25"));
        QWidget* focus = c.focus(p);
        ASSERT_EQ(QApplication::focusWidget(), focus);
        if (qobject_cast<FlexGrid*>(focus)) {
            ASSERT_TRUE(paste.Action().isEnabled());
        }
        if (auto* box = qobject_cast<QLineEdit*>(focus)) {
            ASSERT_TRUE(box->isReadOnly());
        }
        FlexGrid* g = p.*c.disabled;
        ASSERT_TRUE(g->isVisible());
        ASSERT_FALSE(g->isEnabled());
        const QString shown = c.shown(p);
        // What the page would store: its controls' values and whether each
        // grid changed.
        const QString values = mainWindow.EditManager()->ControlValuesText(false);
        const QString cell = g->TextMatrix(c.row, c.col);
        clickCell(g, c.row, c.col);
        ASSERT_EQ(QApplication::focusWidget(), focus) << "a disabled grid takes no focus";
        const auto notices = mainWindow.StatusMessages.size();
        const auto boxes = messages.Messages().size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.shown(p), shown);
        EXPECT_EQ(mainWindow.EditManager()->ControlValuesText(false), values);
        EXPECT_EQ(g->TextMatrix(c.row, c.col), cell);
        EXPECT_EQ(messages.Messages().size(), boxes);
        EXPECT_EQ(mainWindow.StatusMessages.mid(notices), QStringList{c.word});

        // Back at the control, a paste is the control's.
        if (auto* grid = qobject_cast<FlexGrid*>(focus))
            clickCell(grid, 2, 5);
        else
            click(focus);
        ASSERT_EQ(QApplication::focusWidget(), focus);
        const auto said = mainWindow.StatusMessages.size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.shown(p), c.pastedBack ? S(c.pastedBack) : shown);
        EXPECT_FALSE(mainWindow.StatusMessages.mid(said).contains(c.word));
        EXPECT_EQ(messages.Messages().size(), boxes);
    }
}

// A click on a disabled grid as the user makes it (the application gives
// the focus on it), where it leaves the focus on no control: a cell editor
// open in another grid, which the click closes with its text entered, and
// the disabled grid as the first click after its tab came up. Ctrl+V and
// the Edit menu's paste, offered, then say why the disabled grid took
// nothing, and nothing changes.
TEST_F(DesignPage, APasteAfterARealClickOnADisabledGridSaysWhyWhereTheFocusWentToNoControl)
{
    using F = frm設計条件;
    AutumnOn autumn;
    const QString etdOff = S("この表は「実効温度差ETDを地域補正する」をオンにして入力するため、貼り付けていません。");
    const QString dailyOnly = S("この表は「無次元化日変動率で計算」のときに入力するため、貼り付けていません。");
    auto cellCenter = [](FlexGrid* g, int row, int col) { return g->visualRect(g->model()->index(row, col)).center(); };
    const struct {
        const char* why;
        int tab;
        // Readies the page by the user's steps before the click; true when
        // a cell editor is left open in the ETD table.
        std::function<bool(F&)> before;
        FlexGrid* F::*disabled;
        int row, col;
        QString word;
    } cases[] = {
        {"a cell editor open in the ETD table", 3,
         [&](F& p) {
             messages.Answer({MessageBoxService::Yes});
             p.cmdFamilyEdit[F::FamilyETD]->click();
             p.fgETD->setFocus();
             QApplication::processEvents();
             p.fgETD->Select(2, 5);
             UserEntry::TypeKeys(p.fgETD, S("7"));
             return true;
         },
         &F::fgETDAreaRevise, 2, 2, etdOff},
        {"the correction's grid as the first click on the ETD tab", 3, [](F&) { return false; }, &F::fgETDAreaRevise,
         3, 3, etdOff},
        {"the daily pattern as the first click under the hourly method", 0,
         [](F& p) {
             p.optAirTempCalcType[1]->click();
             return false;
         },
         &F::fgDayPatternBase1, 2, 3, dailyOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The page in the main window's MDI area, as the program shows it.
        QMdiArea area;
        area.resize(1100, 800);
        frm設計条件& p = openPage(2);
        QMdiSubWindow* sub = area.addSubWindow(&p);
        sub->showMaximized();
        area.show();
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        area.setActiveSubWindow(sub);
        if (p.chkETDAreaRevise->isChecked())
            p.chkETDAreaRevise->click();
        p.tabPageAreaData->setCurrentIndex(c.tab);
        QApplication::processEvents();
        PasteShortcut paste(&p, mainWindow.EditManager());
        const bool editing = c.before(p);
        FlexGrid* g = p.*c.disabled;
        ASSERT_TRUE(g->isVisible());
        ASSERT_FALSE(g->isEnabled());
        QGuiApplication::clipboard()->setText(S("25"));
        const QString cell = g->TextMatrix(c.row, c.col);
        WindowClick::Click(g->viewport(), cellCenter(g, c.row, c.col));
        if (editing) {
            ASSERT_EQ(p.fgETD->TextMatrix(2, 5), S("7")) << "the click enters the open editor's text";
        }
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_FALSE(qobject_cast<QLineEdit*>(focus) || qobject_cast<FlexGrid*>(focus) ||
                     qobject_cast<QAbstractButton*>(focus))
            << "the focus is on no control: " << focus->metaObject()->className();
        const QString values = mainWindow.EditManager()->ControlValuesText(false);
        EXPECT_TRUE(paste.Action().isEnabled()) << "the Edit menu offers the paste";
        const auto notices = mainWindow.StatusMessages.size();
        const auto boxes = messages.Messages().size();
        QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(mainWindow.StatusMessages.mid(notices), QStringList{c.word});
        EXPECT_EQ(g->TextMatrix(c.row, c.col), cell);
        EXPECT_EQ(mainWindow.EditManager()->ControlValuesText(false), values);
        EXPECT_EQ(messages.Messages().size(), boxes);
        // The Edit menu's paste says the same.
        EditCommandKey::Run(*mainWindow.EditManager(), EditCommandKey::Paste);
        EXPECT_EQ(mainWindow.StatusMessages.mid(notices), (QStringList{c.word, c.word}));
        EXPECT_EQ(mainWindow.EditManager()->ControlValuesText(false), values);
        closePage();
    }
}

// Ctrl+V onto a locked climate cell (the Edit menu's paste greyed): the
// status bar says why the table takes nothing now, by the page's state, not
// by the hour over the column; a cell its row locks keeps the column's word,
// before 編集 as after it.
TEST_F(DesignPage, APasteOntoALockedClimateCellSaysWhyTheTableTakesNothing)
{
    using F = frm設計条件;
    AutumnOn autumn;
    frm設計条件& p = openPage(2);
    ASSERT_TRUE(activated(p));
    PasteShortcut paste(&p, mainWindow.EditManager());
    ASSERT_EQ(p.AirTempCalcType(), 1);
    const QString site = p.cboFamily[F::FamilyGroundTemp]->currentText();
    ASSERT_FALSE(site.isEmpty());
    const QString editFirst = S("「%1」のデータは「編集...」を押してから入力するため、貼り付けていません。");
    const struct {
        const char* why;
        int tab, row, col;
        FlexGrid* F::*grid;
        int editFamily; // the family made editable first, or -1
        QString word;
    } cases[] = {
        {"the hourly table under the daily method", 0, 2, 5, &F::fgAirTempTime, -1,
         S("この表は「時刻別データを使用」のときに入力するため、貼り付けていません。")},
        {"the daily values of the district's set", 0, 2, 3, &F::fgDayPatternBase1, -1,
         editFirst.arg(p.cboFamily[F::FamilyAirTemp]->currentText())},
        {"a ground temperature of the district's set", 4, 2, 1, &F::fgGroundTemp, -1, editFirst.arg(site)},
        {"a computed tangent", 2, 2, 3, &F::fgSunAngle, -1, S("この表は太陽位置から計算するため、貼り付けていません。")},
        {"the autumn row's daily maximum before 編集, which opens none of it", 0, 3, 3, &F::fgDayPatternBase1, -1,
         S("日最高はこの行では入力できないため、貼り付けていません。")},
        {"the autumn row's pattern before 編集", 0, 3, 4, &F::fgDayPatternBase1, -1,
         S("パターンはこの行では入力できないため、貼り付けていません。")},
        {"the autumn row's daily minimum after 編集", 0, 3, 2, &F::fgDayPatternBase1, F::FamilyAirTemp,
         S("日最低はこの行では入力できないため、貼り付けていません。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        p.tabPageAreaData->setCurrentIndex(c.tab);
        if (c.editFamily >= 0 && p.cmdFamilyEdit[c.editFamily]->isEnabled()) {
            messages.Answer({MessageBoxService::Yes});
            p.cmdFamilyEdit[c.editFamily]->click();
        }
        FlexGrid* g = p.*c.grid;
        const QString before = g->TextMatrix(c.row, c.col);
        const auto notices = mainWindow.StatusMessages.size();
        EXPECT_EQ(PasteByKeys(g, c.row, c.col, S("25"), messages), QStringList());
        EXPECT_FALSE(paste.Action().isEnabled());
        EXPECT_EQ(g->TextMatrix(c.row, c.col), before);
        ASSERT_GT(mainWindow.StatusMessages.size(), notices);
        EXPECT_EQ(mainWindow.StatusMessages.last(), c.word);
    }
}

// The ETD correction switched on while the ETD set is one of the list: the
// ETD city's normals are locked. Made editable by its 編集 button, the set
// opens them, and a normal typed there is the document's.
TEST_F(DesignPage, TheETDCitysNormalsOpenWhenTheETDSetIsMadeEditableWithTheCorrectionOn)
{
    frm設計条件& p = openPage(2);
    p.tabPageAreaData->setCurrentIndex(3);
    ASSERT_TRUE(activated(p));
    if (!p.chkETDAreaRevise->isChecked())
        p.chkETDAreaRevise->click();
    FlexGrid* g = p.fgETDAreaRevise;
    clsEditFlexGrid* w = p.Wrapper(g);
    ASSERT_TRUE(w->CellLocked(3, 2));
    ASSERT_TRUE(p.cmdFamilyEdit[frm設計条件::FamilyETD]->isEnabled());
    messages.Answer({MessageBoxService::Yes});
    p.cmdFamilyEdit[frm設計条件::FamilyETD]->click();
    EXPECT_FALSE(w->CellLocked(3, 2));
    EXPECT_FALSE(w->CellLocked(3, 3));
    TypeByKeys(g, 3, 2, S("27.5"));
    EXPECT_EQ(g->TextMatrix(3, 2), S("27.5"));
    ASSERT_TRUE(commit());
    EXPECT_EQ(item(gdiETDCityAugustTemp).toDouble(), 27.5);
}

// Ctrl+V after a click on the site's August normal of the ETD correction
// (当該地), which the site's design temperatures chosen from the list lock:
// the Edit menu's paste is greyed there, the key pastes nothing and shows no
// box, the status bar says why, and the document stays unmodified.
TEST_F(DesignPage, CtrlVOntoTheLockedSiteNormalSaysWhyAndChangesNothing)
{
    frm設計条件& p = openPage(2);
    p.tabPageAreaData->setCurrentIndex(3);
    ASSERT_TRUE(activated(p));
    PasteShortcut paste(&p, mainWindow.EditManager());
    if (!p.chkETDAreaRevise->isChecked())
        WindowClick::Click(p.chkETDAreaRevise, QPoint(4, p.chkETDAreaRevise->height() / 2));
    FlexGrid* g = p.fgETDAreaRevise;
    ASSERT_TRUE(g->isEnabled());
    ASSERT_TRUE(commit());
    document->DataAccess().SetModified(false);
    const QString shown = g->TextMatrix(2, 2);
    const QString stored = item(gdiSiteAugustTemp);
    ASSERT_FALSE(shown.isEmpty());

    QGuiApplication::clipboard()->setText(S("27.5"));
    WindowClick::Click(g->viewport(), g->visualRect(g->model()->index(2, 2)).center());
    ASSERT_EQ(QApplication::focusWidget(), g);
    EXPECT_FALSE(paste.Action().isEnabled()) << "貼り付け is greyed on the locked cell";
    const auto boxes = messages.Messages().size();
    const auto notices = mainWindow.StatusMessages.size();
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->TextMatrix(2, 2).toStdString(), shown.toStdString());
    EXPECT_EQ(messages.Messages().size(), boxes);
    ASSERT_GT(mainWindow.StatusMessages.size(), notices);
    EXPECT_EQ(mainWindow.StatusMessages.last(), S("月別平年気温(8月)はこの行では入力できないため、貼り付けていません。"));
    ASSERT_TRUE(commit());
    EXPECT_FALSE(documentModified());
    EXPECT_EQ(item(gdiSiteAugustTemp), stored);
}

TEST_F(DesignPage, TheHourPickerStaysInsideTheWorkArea)
{
    frm設計条件& p = openPage();
    const QRect work = p.screen()->availableGeometry();
    // The hour cells near the bottom right corner of the screen.
    const QPoint cell = p.fgCalcCondition->mapTo(&p, QPoint(0, 0));
    p.move(work.right() - cell.x() - 40, work.bottom() - cell.y() - 20);
    QApplication::processEvents();
    QRect placed;
    p.RunCalcTimePicker = [&placed](frm計算時刻の選択& picker) {
        placed = picker.frameGeometry();
        picker.cmdCancel_Click();
    };
    p.fgCalcCondition_CellButtonClick(1, 3);
    ASSERT_FALSE(placed.isEmpty());
    EXPECT_TRUE(work.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                       << placed.height();
}

TEST_F(DesignPage, TheHourPickerRefusesACountOutOfRange)
{
    frm計算時刻の選択 picker;
    picker.SetMinSelectCount(1);
    picker.SetMaxSelectCount(24);
    picker.SetMessage(S("冷房での選択数は $ です。範囲内になるように選択してください。"));
    picker.SetTimeList(S(""));
    EXPECT_TRUE(picker.optCalcTimeSelect[1]->isChecked());
    picker.cmdOk_Click();
    EXPECT_FALSE(picker.OK());
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].prompt, S("冷房での選択数は 1～24 です。範囲内になるように選択してください。"));
    // all 24 hours: "24時刻", the list disabled
    picker.SetTimeList(S("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24"));
    EXPECT_TRUE(picker.optCalcTimeSelect[0]->isChecked());
    EXPECT_FALSE(picker.lvwList->isEnabled());
    picker.optCalcTimeSelect[1]->setChecked(true);
    EXPECT_TRUE(picker.lvwList->isEnabled());
    picker.lvwList->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(picker.TimeList(), S("2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24"));
    picker.cmdOk_Click();
    EXPECT_TRUE(picker.OK());
}

TEST_F(DesignPage, ANonNumericEtdCorrectionCellIsRefusedBeforeAnythingIsStored)
{
    frm設計条件& p = openPage();
    ASSERT_TRUE(commit());
    p.txtAreaName->setText(S("変更"));
    // A text that is no number (the grid's own format would turn a typed
    // one into a number; here it arrives unformatted).
    p.Wrapper(p.fgETDAreaRevise)->setColNumberFormat(3, QString());
    p.fgETDAreaRevise->setTextMatrix(3, 3, S("abc"));
    ASSERT_EQ(p.fgETDAreaRevise->TextMatrix(3, 3), S("abc"));
    EXPECT_FALSE(commit());
    ASSERT_FALSE(messages.Messages().isEmpty());
    EXPECT_TRUE(messages.Messages().last().prompt.contains(S("表示都市（ETD地点）")));
    EXPECT_EQ(item(gdiAreaPointName), S("東京"));
    p.fgETDAreaRevise->setTextMatrix(3, 3, S("19.5"));
    EXPECT_TRUE(commit());
    EXPECT_EQ(item(gdiETDCityOctoberTemp), S("19.5"));
    EXPECT_EQ(item(gdiAreaPointName), S("変更"));
}

// Storing all it can (a keep of the document's edits that no one answers),
// the page leaves a correction cell that is not a number at its earlier
// value and names the cell, with no box; the cell goes on showing the text,
// and the page's other edits are stored.
TEST_F(DesignPage, StoreAllItCanLeavesANonNumericEtdCorrectionCellAtItsEarlierValue)
{
    frm設計条件& p = openPage();
    ASSERT_TRUE(commit());
    const QString earlier = item(gdiETDCityOctoberTemp);
    ASSERT_FALSE(earlier.isEmpty());
    p.txtAreaName->setFocus();
    QTest::keyClick(p.txtAreaName, Qt::Key_A, Qt::ControlModifier);
    UserEntry::TypeKeys(p.txtAreaName, S("変更"));
    // A text that is no number (the grid's own format would turn a typed
    // one into a number; here it arrives unformatted).
    p.Wrapper(p.fgETDAreaRevise)->setColNumberFormat(3, QString());
    p.fgETDAreaRevise->setTextMatrix(3, 3, S("abc"));
    const qsizetype shown = messages.Messages().size();
    EXPECT_EQ(p.StoreAllItCan(), QStringList{S("実効温度差ETDの地域補正の '表示都市（ETD地点）' の '月別平年気温(10月)[℃]'")});
    EXPECT_EQ(messages.Messages().size(), shown);
    EXPECT_EQ(item(gdiETDCityOctoberTemp), earlier);
    EXPECT_EQ(p.fgETDAreaRevise->TextMatrix(3, 3), S("abc"));
    EXPECT_EQ(item(gdiAreaPointName), S("変更"));
}

TEST_F(DesignPage, TheWeatherModeShowsTheWeatherTabsAndStoresToo)
{
    AutumnSwitch = false;
    frm設計条件& p = openPage(2);
    EXPECT_EQ(p.windowTitle(), S("気象データ"));
    EXPECT_FALSE(p.fraPage[0]->isVisible());
    EXPECT_TRUE(p.fraPage[1]->isVisible());
    EXPECT_EQ(p.tabPageAreaData->count(), 6);
    EXPECT_EQ(modHelp::HelpContext(page.get()), 23);
    p.tabPageAreaData->setCurrentIndex(3);
    EXPECT_EQ(modHelp::HelpContext(page.get()), 29);
    // autumn off: autumn rows and the autumn column hidden
    EXPECT_TRUE(p.fgETD->RowHidden(2 + 40));
    EXPECT_FALSE(p.fgETD->RowHidden(2));
    EXPECT_TRUE(p.fgETDAreaRevise->ColHidden(3));
    EXPECT_FALSE(p.fgDayPatternBase2->isVisible());
    // the ETD grid: 60 rows, summer Ⅰ (10 directions) first, autumn Ⅳ last
    EXPECT_EQ(p.fgETD->Rows(), 62);
    EXPECT_EQ(p.fgETD->TextMatrix(2, 1), S("タイプⅠ"));
    EXPECT_EQ(p.fgETD->TextMatrix(61, 1), S("タイプⅣ"));
    EXPECT_EQ(frm設計条件::RowKey(p.fgETD, 61, 0), 2);
    EXPECT_EQ(frm設計条件::RowKey(p.fgETD, 61, 2), 8);
    ASSERT_TRUE(commit());
    EXPECT_EQ(item(gdiAreaPointID), S("13000"));
    EXPECT_EQ(item(gdiWeatherTab), S("4"));
    AutumnSwitch = false;
}

TEST_F(DesignPage, TheAutumnOptionSwitchesAtOnceAndIsStored)
{
    AutumnSwitch = false;
    frm設計条件& p = openPage();
    EXPECT_TRUE(p.optCalcAutumn[1]->isChecked());
    p.optCalcAutumn[0]->click();
    EXPECT_TRUE(AutumnSwitch);
    EXPECT_FALSE(p.fgETD->RowHidden(2 + 40));
    EXPECT_FALSE(p.fgETDAreaRevise->ColHidden(3));
    ASSERT_TRUE(commit());
    EXPECT_EQ(item(gdiAutumnCalc), S("1"));
    AutumnSwitch = false;
}

// The glass-type titles of the glass solar-gain grid stand top to bottom
// over the rows of their glass type, whole in the grid's font, with the
// autumn rows hidden and shown, and back again.
TEST_F(DesignPage, GlassTypeTitlesStandWholeOverTheirRows)
{
    AutumnSwitch = false;
    frm設計条件& p = openPage(2);
    FlexGrid* g = p.fgGlassSunlight;
    const QFontMetrics metrics(g->horizontalHeader()->font());
    auto check = [&](const char* when) {
        for (int glass = 1; glass <= 2; ++glass) {
            QString title;
            int height = 0;
            for (int r = g->FixedRows(); r < g->Rows(); ++r) {
                if (frm設計条件::RowKey(g, r, 0) != glass)
                    continue;
                title = g->TextMatrix(r, 0);
                if (!g->RowHidden(r))
                    height += g->RowHeightPx(r);
            }
            ASSERT_EQ(title.count(QLatin1Char('\n')) + 1, glass == 1 ? 16 : 8) << "one character a line";
            const QRect room = QRect(0, 0, g->ColWidthPx(0), height).adjusted(2, 1, -2, -1);
            const QRect needs = metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, title);
            EXPECT_LE(needs.height(), room.height()) << when << ", glass type " << glass;
            EXPECT_LE(needs.width(), room.width()) << when << ", glass type " << glass;
        }
    };
    check("autumn off");
    const int summerRow = g->RowHeightPx(g->FixedRows());
    p.optCalcAutumn[0]->click();
    ASSERT_TRUE(AutumnSwitch);
    check("autumn on");
    EXPECT_LE(g->RowHeightPx(g->FixedRows()), summerRow) << "fifteen rows need no taller rows than ten";
    p.optCalcAutumn[1]->click();
    check("autumn off again");
    EXPECT_EQ(g->RowHeightPx(g->FixedRows()), summerRow);
    AutumnSwitch = false;
}

TEST_F(DesignPage, ThePopupMenuFollowsTheEditCommands)
{
    frm設計条件& p = openPage();
    clsEditManager* m = p.EditManager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(mainWindow.EditManager(), m);
    p.hide(); // builds the menu without running it
    auto tags = [&p, m](bool insertRow, bool clear, bool del) {
        m->setInsertRowEnabled(insertRow);
        m->setClearEnabled(clear);
        m->setDeleteEnabled(del);
        p.ShowPopupMenu();
        QStringList out;
        for (const auto& entry : p.PopupMenu()->ItemEnum())
            out << (entry->Caption() == QStringLiteral("-") ? QStringLiteral("-") : entry->Tag());
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(tags(false, true, false), S("Cut Copy Paste - Clear"));
    EXPECT_EQ(tags(false, false, true), S("Cut Copy Paste - Delete"));
    EXPECT_EQ(tags(true, true, true), S("Cut Copy Paste - InsertRow - Clear Delete"));
    // a chosen item reaches the main window's command path
    emit p.PopupMenu()->Click(0, S("Copy"), 0);
    EXPECT_EQ(mainWindow.Commands, QStringList{S("Copy")});
}

TEST_F(DesignPage, TheDefaultsButtonStoresTheConditionsIntoTheMasterData)
{
    frm設計条件& p = openPage();
    p.fgCalcCondition->setTextMatrix(1, 4, S("10,11"));
    messages.Answer({MessageBoxService::No});
    p.cmdCalcConditionResist_Click();
    EXPECT_FALSE(master->DataAccess().Modified());
    EXPECT_EQ(mainWindow.DataFileSaves, 0);
    messages.Answer({MessageBoxService::Yes});
    p.cmdCalcConditionResist_Click();
    ASSERT_FALSE(messages.Messages().isEmpty());
    EXPECT_EQ(messages.Messages().last().prompt, S("現在の計算条件を次回の初期値に設定します。"));
    EXPECT_TRUE(master->DataAccess().Modified());
    // Stored is saved: the main window writes the master data file.
    EXPECT_EQ(mainWindow.DataFileSaves, 1);
    DaoRecordset rs = master->rs一般データ.Clone();
    rs.SetIndex(S("Main"));
    rs.Seek(S("="), 201);
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Value(S("Value")).ToText(), S("10,11"));
}

TEST_F(DesignPage, TheMapCentresTheDistrictAndZooms)
{
    frm設計条件& p = openPage();
    ASSERT_TRUE(p.picJapanMap->Selected().has_value());
    EXPECT_NEAR(p.picJapanMap->Selected()->Latitude, 35.7, 1e-9);
    EXPECT_NEAR(p.picJapanMap->Selected()->Longitude, 139.75, 1e-9);
    EXPECT_FALSE(JapanMapView::MapImage().isNull());
    p.sldMapScale->setValue(2);
    EXPECT_EQ(p.picJapanMap->Scale(), 2);
    // choosing another district applies it and redraws
    p.cboAreaPoint->setCurrentIndex(p.cboAreaPoint->findData(47000));
    EXPECT_EQ(p.txtAreaName->text(), S("那覇"));
    EXPECT_NEAR(p.picJapanMap->Selected()->Latitude, 26.2, 1e-9);
}

} // namespace

namespace {

TEST_F(DesignPage, NumberFieldsTakeWholeTextsAndATypedConductivityIsTheUsersOwn)
{
    // Typed as a user types: into the box that has the focus, then left.
    const auto typeAndLeave = [this](QLineEdit* box, const QString& text, auto whileTyping) {
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        // every key goes in; the whole text is judged when the entry ends
        EXPECT_EQ(box->text(), text);
        whileTyping();
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    };

    frm設計条件& p = openPage(2);
    p.tabPageAreaData->setCurrentIndex(4); // 設計用地中温度
    // the soil list: the master's soils, then "(ユーザー設定)"
    ASSERT_GE(p.cboDojyouSyurui->count(), 2);
    EXPECT_EQ(p.cboDojyouSyurui->itemText(0), S("土壌"));
    EXPECT_EQ(p.cboDojyouSyurui->itemText(p.cboDojyouSyurui->count() - 1), S("(ユーザー設定)"));
    EXPECT_EQ(p.cboDojyouSyurui->currentIndex(), 0);
    EXPECT_EQ(p.txtNetudendouritu->text(), S("1.000"));

    typeAndLeave(p.txtNetudendouritu, QStringLiteral("0.75"),
                 [&p] { EXPECT_EQ(p.cboDojyouSyurui->currentData().toInt(), 0); });
    EXPECT_EQ(p.txtNetudendouritu->text(), S("0.750"));
    ASSERT_TRUE(commit());
    EXPECT_EQ(item(gdiSoilKindID), S("0"));
    EXPECT_EQ(item(gdiSoilConductivity), S("0.750"));
    EXPECT_EQ(item(gdiSoilUserConductivity), S("0.750"));

    frm設計条件& q = openPage(1);
    typeAndLeave(q.txtDirAngleRevision, QStringLiteral("-12.55"), [] {});
    EXPECT_EQ(q.txtDirAngleRevision->text(), S("-12.6"));
    ASSERT_TRUE(commit());
    EXPECT_EQ(item(gdiAzimuthCorrection), S("-12.6"));
}

} // namespace

namespace {

// The correction the page stores reaches the calculation: the site's
// August and October normals against the ETD city's, none in winter's
// heating, none while item 310 is off.
TEST_F(DesignPage, TheStoredEtdCorrectionReachesTheCalculation)
{
    frm設計条件& p = openPage(2);
    p.chkETDAreaRevise->click();
    EXPECT_TRUE(p.fgETDAreaRevise->isEnabled());
    p.fgETDAreaRevise->setTextMatrix(3, 2, S("28.4"));
    p.fgETDAreaRevise->setTextMatrix(3, 3, S("19.5"));
    ASSERT_TRUE(commit());
    EXPECT_EQ(item(gdiETDRegionCorrection), S("1"));
    auto snapshot = [this] {
        return std::make_unique<clsLoadConditionData>(*document, &master->rs地点, &master->rs設計用温湿度);
    };
    {
        auto data = snapshot();
        EXPECT_NEAR(data->ETDCorrection(1), 28.4 - 26.9, 1e-9); // August
        EXPECT_NEAR(data->ETDCorrection(2), 19.5 - 18.0, 1e-9); // October
    }
    p.chkETDAreaRevise->click();
    ASSERT_TRUE(commit());
    EXPECT_EQ(item(gdiETDRegionCorrection), S(""));
    EXPECT_EQ(item(gdiETDCityAugustTemp), S("28.4")); // kept, without effect
    auto off = snapshot();
    EXPECT_EQ(off->ETDCorrection(1), 0.0);
    EXPECT_EQ(off->ETDCorrection(2), 0.0);
}

} // namespace

namespace {

// The store gives the rooms the sensible-heat factors and flags every room
// for recalculation; a store without changes flags none.
TEST_F(DesignPage, AStoreWithChangesFlagsEveryRoomAndSetsTheHeatFactors)
{
    ProjectModel& model = ProjectModel::Current();
    model.Walls = std::make_unique<clsWalls>();
    model.RoomCommons = std::make_unique<clsRoomCommons>();
    model.Rooms = std::make_unique<clsRooms>();
    model.Rooms->SetWalls(model.Walls.get());
    model.Rooms->SetRoomCommons(model.RoomCommons.get());
    for (const char* number : {"101", "102"}) {
        auto room = model.Rooms->NewItem();
        room->SetNumber(S(number));
        model.Rooms->Update(room);
    }
    setItem(gdiAreaPointID, S("13000"));
    setItem(gdiCoolingSHIncrease, S("1.00"));
    model.Rooms->SetInnerSHIncreaseCoefficient(1, 1.0);
    model.Rooms->SetLoadCalcNeedFlag(false);

    frm設計条件& p = openPage();
    ASSERT_TRUE(commit());
    EXPECT_EQ(model.Rooms->LoadCalcNeedCount(), 0);

    p.Wrapper(p.fgCalcCondition)->SetCellText(2, 2, S("1.2"));
    p.Wrapper(p.fgCalcCondition)->setDataChanged(true);
    ASSERT_TRUE(commit());
    EXPECT_DOUBLE_EQ(model.Rooms->InnerSHIncreaseCoefficient(1), 1.2);
    EXPECT_EQ(model.Rooms->LoadCalcNeedCount(), 2);
    EXPECT_EQ(item(gdiCoolingSHIncrease), S("1.20"));
}

} // namespace
