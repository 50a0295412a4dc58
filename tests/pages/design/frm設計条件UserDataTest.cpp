// The climate families on page 2 as the user works them: typed values are
// pulled into range and switch the family to the document's own data, the
// user's own sets are registered and deleted in the user data, the
// air-temperature method changes with its confirmation, the tangents of the
// apparent solar altitude follow the sun positions, and imported design days
// fill the hourly grid.
#include "DesignPageFixture.h"

#include "calc/EawdTestFiles.h"
#include "calc/ProjectModel.h"
#include "calc/clsEawdPlanWeatherDayData.h"
#include "pages/design/AirTempRecord.h"
#include "pages/design/ApparentSolarAltitude.h"
#include "pages/design/ClimateFamilyRecords.h"
#include "pages/design/frm拡張アメダス気象データの読み込み.h"
#include "pages/design/frm設計条件.h"
#include "platform/HeldForWriting.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/modUtilityControl.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

using F = frm設計条件;
constexpr auto Yes = MessageBoxService::Yes;
constexpr auto No = MessageBoxService::No;

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A design day of the Expanded AMeDAS format: day type Type, the hourly
// temperatures from FirstTenths tenths of a degree up by one tenth an hour.
std::shared_ptr<clsEawdPlanWeatherDayData> designDay(int Type, int FirstTenths)
{
    QByteArray block(656, ' ');
    block[5] = Type <= 6 ? 'H' : 'C';
    block[6] = '1';
    block[7] = '1';
    for (int h = 0; h < 24; ++h) {
        block.replace(82 + 3 * h, 3, QByteArray::number(FirstTenths + h).rightJustified(3, '0'));
        block.replace(164 + 3 * h, 3, QByteArray::number(150).rightJustified(3, '0'));
        for (int e = 2; e < 7; ++e)
            block.replace(82 + 82 * e + 3 * h, 3, "001");
    }
    auto d = std::make_shared<clsEawdPlanWeatherDayData>();
    d->New_(block);
    return d;
}

class DesignUserData : public DesignDocumentTest
{
protected:
    void TearDown() override
    {
        closePage();
        ProjectModel::Current().Clear();
        DesignDocumentTest::TearDown();
    }
    // Page 2 with the district 13000 chosen: every family shows its master
    // set.
    F& openPage()
    {
        closePage();
        std::unique_ptr<DocumentPage> created = F::Create(2, nullptr);
        page.reset(static_cast<F*>(created.release()));
        page->Load();
        page->cboAreaPoint->setCurrentIndex(modUtilityControl::FindItemData(page->cboAreaPoint, 13000));
        page->cboAreaPoint_Click();
        return *page;
    }
    void closePage()
    {
        if (page) {
            page->Unload();
            page.reset();
        }
    }
    // Types a cell's text and ends the edit as the grid does.
    static void type(FlexGrid* g, int row, int col, const QString& text)
    {
        g->setTextMatrix(row, col, text);
        emit g->AfterEdit(row, col);
    }
    int rowsOf(const DaoRecordset& table, const QString& key, std::int32_t id) const
    {
        DaoRecordset rs = table.Clone();
        int n = 0;
        if (rs.RecordCount() > 0)
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                n += rs.Value(key).ToLong() == id;
        rs.Close();
        return n;
    }
    int listRows(std::int32_t id) const { return rowsOf(user->rs設計用地中温度地区, S("ID"), id); }
    std::unique_ptr<F> page;
};

TEST_F(DesignUserData, TypedValuesArePulledIntoRangeAndMakeTheFamilyTheDocumentsOwn)
{
    // fgAirTempTime: rows 2-7 (summer, autumn, winter; temperature then
    // humidity), hours from column 3.
    const struct {
        const char* why;
        FlexGrid* F::*grid;
        int row, col;
        const char* typed;
        const char* kept;
        int family;
    } cases[] = {
        {"summer temperature above 50", &F::fgAirTempTime, 2, 6, "60", "50", F::FamilyAirTempTime},
        {"winter temperature below -50", &F::fgAirTempTime, 6, 3, "-55", "-50", F::FamilyAirTempTime},
        {"the bound itself", &F::fgAirTempTime, 6, 4, "-50", "-50", F::FamilyAirTempTime},
        {"humidity above 0.1", &F::fgAirTempTime, 3, 3, "0.15", "0.1", F::FamilyAirTempTime},
        {"negative humidity", &F::fgAirTempTime, 5, 3, "-0.01", "0", F::FamilyAirTempTime},
        {"an emptied cell", &F::fgAirTempTime, 2, 8, "", "", F::FamilyAirTempTime},
        {"daily maximum", &F::fgDayPatternBase1, 2, 3, "70", "50", F::FamilyAirTemp},
        {"daily humidity", &F::fgDayPatternBase1, 4, 5, "0.2", "0.1", F::FamilyAirTemp},
        {"monthly normal of the daily maximum", &F::fgDayPatternBase2, 1, 1, "51", "50", F::FamilyAirTemp},
        {"ground temperature", &F::fgGroundTemp, 2, 1, "-99", "-50", F::FamilyGroundTemp},
        {"glass solar gain: no range", &F::fgGlassSunlight, 2, 5, "9999", "9999", F::FamilyGlassSunlight},
        {"heat storage: no range", &F::fgDirStoreHeat, 1, 2, "999", "999", F::FamilyDirStoreHeat},
    };
    for (const auto& c : cases) {
        F& p = openPage();
        FlexGrid* grid = p.*c.grid;
        type(grid, c.row, c.col, S(c.typed));
        // The grid shows the kept value in its cell's number format.
        const QString shown = grid->TextMatrix(c.row, c.col);
        if (*c.kept == 0)
            EXPECT_EQ(shown, QString()) << c.why;
        else
            EXPECT_DOUBLE_EQ(QString(shown).remove(u',').toDouble(), S(c.kept).toDouble()) << c.why << " " << shown.toStdString();
        EXPECT_EQ(p.cboFamily[c.family]->currentIndex(), -1) << c.why;
        EXPECT_FALSE(p.txtFamily[c.family]->isReadOnly()) << c.why;
        EXPECT_FALSE(p.cmdFamilyEdit[c.family]->isEnabled()) << c.why;
        EXPECT_TRUE(p.cmdFamilySave[c.family]->isEnabled()) << c.why;
        EXPECT_FALSE(p.cmdFamilyDelete[c.family]->isEnabled()) << c.why;
    }
}

TEST_F(DesignUserData, ValuesWrittenByCodeTriggerNothingAndTheETDCityRowEntersNoEditMode)
{
    F& p = openPage();
    clsEditFlexGrid* w = p.Wrapper(p.fgGroundTemp);
    w->EventLock();
    type(p.fgGroundTemp, p.fgGroundTemp->FixedRows(), 1, S("99"));
    w->EventUnlock();
    EXPECT_EQ(p.fgGroundTemp->TextMatrix(p.fgGroundTemp->FixedRows(), 1), S("99"));
    EXPECT_GE(p.cboFamily[F::FamilyGroundTemp]->currentIndex(), 0);

    type(p.fgETDAreaRevise, 3, 2, S("80"));
    EXPECT_DOUBLE_EQ(p.fgETDAreaRevise->TextMatrix(3, 2).toDouble(), 50);
    EXPECT_GE(p.cboFamily[F::FamilyAirTemp]->currentIndex(), 0);
    EXPECT_GE(p.cboFamily[F::FamilyETD]->currentIndex(), 0);
    type(p.fgETDAreaRevise, 2, 2, S("26.5"));
    EXPECT_EQ(p.cboFamily[F::FamilyAirTemp]->currentIndex(), -1);
}

TEST_F(DesignUserData, DailyEditsRecomputeTheHourlyTemperatures)
{
    F& p = openPage();
    type(p.fgDayPatternBase1, 2, 2, S("20.0"));
    type(p.fgDayPatternBase1, 2, 3, S("30.0"));
    // (max - min) x r(h) + min, r of the summer pattern shown.
    const int k = p.Wrapper(p.fgDayPatternBase1)->CellItemData(2, 4);
    ASSERT_GE(k, 1);
    const double r14 = p.DayPatterns[0][k - 1].Values[13];
    EXPECT_EQ(p.fgAirTempTime->TextMatrix(p.fgAirTempTime->FixedRows(), p.fgAirTempTime->FixedCols() + 13),
              QString::number(10.0 * r14 + 20.0, 'f', 1));
}

TEST_F(DesignUserData, RegisterGivesIdsFrom100000AndDeleteRemovesEveryRowOfTheSet)
{
    F& p = openPage();
    const int f = F::FamilyGroundTemp;
    const QString site = p.cboFamily[f]->currentText();
    EXPECT_TRUE(p.cmdFamilyEdit[f]->isEnabled());
    EXPECT_FALSE(p.cmdFamilySave[f]->isEnabled());
    EXPECT_FALSE(p.cmdFamilyDelete[f]->isEnabled());

    // Edit declined: nothing changes.
    messages.Answer({No});
    p.cmdEdit_Click(f);
    EXPECT_GE(p.cboFamily[f]->currentIndex(), 0);

    messages.Answer({Yes});
    p.cmdEdit_Click(f);
    ASSERT_FALSE(messages.Messages().isEmpty());
    EXPECT_EQ(messages.Messages().last().prompt, S("'") + site + S("' を編集可能にします。"));
    EXPECT_EQ(p.cboFamily[f]->currentIndex(), -1);
    EXPECT_EQ(p.txtFamily[f]->text(), site);

    // The supplied site's name is refused; an empty name too.
    p.cmdSave_Click(f);
    ASSERT_FALSE(messages.Messages().isEmpty());
    EXPECT_EQ(messages.Messages().last().prompt,
              S("'") + site + S("' は初期供給データです。上書きできません。\r\n 地点を変更してください。"));
    p.txtFamily[f]->setText(QString());
    p.cmdSave_Click(f);
    ASSERT_FALSE(messages.Messages().isEmpty());
    EXPECT_EQ(messages.Messages().last().prompt, S("地点を入力してください。"));
    EXPECT_EQ(listRows(100000), 0);

    FlexGrid* g = p.fgGroundTemp;
    type(g, g->FixedRows(), 1, S("17.5"));
    p.txtFamily[f]->setText(S("自社 東京"));
    messages.Answer({Yes});
    p.cmdSave_Click(f);
    ASSERT_FALSE(messages.Messages().isEmpty());
    EXPECT_EQ(messages.Messages().last().prompt, S("'自社 東京' をユーザーデータとして登録します。"));
    EXPECT_EQ(listRows(100000), 1);
    EXPECT_TRUE(user->DataAccess().Modified());
    // Registered is saved: the main window writes the user data file.
    EXPECT_EQ(mainWindow.DataFileSaves, 1);
    EXPECT_EQ(ClimateFamilyRecords::LoadSet(*F::FamilyLayout(f), 100000)[0][0], S("17.5"));
    EXPECT_EQ(modUtilityControl::GetItemData(p.cboFamily[f]), 100000);
    EXPECT_EQ(p.cboFamily[f]->currentText(), S("自社 東京"));
    EXPECT_TRUE(p.cmdFamilyEdit[f]->isEnabled());
    EXPECT_FALSE(p.cmdFamilySave[f]->isEnabled());
    EXPECT_TRUE(p.cmdFamilyDelete[f]->isEnabled());
    EXPECT_TRUE(p.txtFamily[f]->isReadOnly());

    // The same name again overwrites; a trailing blank makes another set.
    messages.Answer({Yes});
    p.cmdEdit_Click(f);
    type(g, g->FixedRows(), 1, S("18.5"));
    messages.Answer({Yes});
    p.cmdSave_Click(f);
    ASSERT_FALSE(messages.Messages().isEmpty());
    EXPECT_EQ(messages.Messages().last().prompt, S("'自社 東京' はすでに存在します。上書きしますか？"));
    EXPECT_EQ(listRows(100000), 1);
    EXPECT_EQ(listRows(100001), 0);
    EXPECT_EQ(ClimateFamilyRecords::LoadSet(*F::FamilyLayout(f), 100000)[0][0], S("18.5"));
    messages.Answer({Yes, Yes});
    p.cmdEdit_Click(f);
    p.txtFamily[f]->setText(S("自社 東京 "));
    p.cmdSave_Click(f);
    EXPECT_EQ(modUtilityControl::GetItemData(p.cboFamily[f]), 100001);

    // Delete: the set leaves the list, the data table and the combo; its
    // values stay as the document's own.
    p.cboFamily[f]->setCurrentIndex(modUtilityControl::FindItemData(p.cboFamily[f], 100000));
    emit p.cboFamily[f]->activated(p.cboFamily[f]->currentIndex());
    messages.Answer({Yes});
    p.cmdDelete_Click(f);
    ASSERT_FALSE(messages.Messages().isEmpty());
    EXPECT_EQ(messages.Messages().last().prompt, S("'自社 東京' をユーザーデータから削除します。"));
    EXPECT_EQ(listRows(100000), 0);
    EXPECT_EQ(mainWindow.DataFileSaves, 4);
    EXPECT_EQ(rowsOf(user->rs設計用地中温度, S("DataID"), 100000), 0);
    EXPECT_EQ(rowsOf(user->rs設計用地中温度, S("DataID"), 100001), 1);
    EXPECT_EQ(modUtilityControl::FindItemData(p.cboFamily[f], 100000), -1);
    EXPECT_EQ(p.cboFamily[f]->currentIndex(), -1);
    EXPECT_EQ(p.txtFamily[f]->text(), S("自社 東京"));
    EXPECT_EQ(g->TextMatrix(g->FixedRows(), 1), S("18.5"));
    EXPECT_TRUE(p.cmdFamilySave[f]->isEnabled());
}

TEST_F(DesignUserData, DeletingASunPositionSetEmptiesBothOfItsTables)
{
    F& p = openPage();
    const int f = F::FamilySunPosition;
    // The summer north wall has the evening sun at 17 o'clock, in the
    // master's tangents as stored and in the ones a user's set computes.
    FlexGrid* angle = p.fgSunAngle;
    const int north = angle->FixedRows();
    const int c17 = angle->FixedCols() + 17 - 5;
    const double azimuth17 = p.fgSunPosition->TextMatrix(p.fgSunPosition->FixedRows() + 1,
                                                         p.fgSunPosition->FixedCols() + 17 - 5).toDouble();
    ASSERT_GT(azimuth17, 90.0);
    const QString master17 = angle->TextMatrix(north, c17);
    EXPECT_FALSE(master17.isEmpty());
    messages.Answer({Yes, Yes});
    p.cmdEdit_Click(f);
    p.txtFamily[f]->setText(S("自社"));
    p.cmdSave_Click(f);
    EXPECT_EQ(modUtilityControl::GetItemData(p.cboFamily[f]), 100000);
    EXPECT_EQ(angle->TextMatrix(north, c17), master17);
    EXPECT_EQ(rowsOf(user->rs太陽位置, S("DataID"), 100000), 4);
    EXPECT_EQ(rowsOf(user->rs見掛けの太陽高度の正接と方位角, S("DataID"), 100000), 22);
    messages.Answer({Yes});
    p.cmdDelete_Click(f);
    EXPECT_EQ(rowsOf(user->rs太陽位置, S("DataID"), 100000), 0);
    EXPECT_EQ(rowsOf(user->rs見掛けの太陽高度の正接と方位角, S("DataID"), 100000), 0);
    EXPECT_EQ(rowsOf(user->rs太陽位置地区, S("ID"), 100000), 0);
}

TEST_F(DesignUserData, WithoutAUserDataFileNothingCanBeRegisteredOrDeleted)
{
    clsDataUser::SetCurrent(nullptr);
    F& p = openPage();
    for (int f = 0; f < F::FamilyCount; ++f) {
        p.EnterEditMode(f);
        EXPECT_FALSE(p.cmdFamilySave[f]->isEnabled()) << f;
        EXPECT_FALSE(p.cmdFamilyDelete[f]->isEnabled()) << f;
    }
    // A click that got through anyway does nothing.
    p.txtFamily[F::FamilyETD]->setText(S("自社"));
    p.cmdSave_Click(F::FamilyETD);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(DesignUserData, WhileTheUserDataIsReadOnlyRegisterAndDeleteAreRefusedBeforeAnythingIsAsked)
{
    // A set of the user's, saved; then the user data opens read-only, as
    // in an instance while another one writes it.
    const int f = F::FamilyGroundTemp;
    {
        F& p = openPage();
        messages.Answer({Yes, Yes});
        p.cmdEdit_Click(f);
        p.txtFamily[f]->setText(S("自社"));
        p.cmdSave_Click(f);
        ASSERT_EQ(listRows(100000), 1);
        closePage();
    }
    const QString userFile = user->DataAccess().FileName();
    bool written = false;
    ASSERT_TRUE(user->DataAccess().FileSaveAs(userFile, written, false, false));
    clsDataUser::SetCurrent(nullptr);
    const auto permissions = QFile::permissions(userFile);
    QFile::setPermissions(userFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    auto readOnly = std::make_unique<clsDataUser>();
    ASSERT_TRUE(readOnly->DataAccess().FileOpen(userFile, false, false));
    QFile::setPermissions(userFile, permissions);
    ASSERT_TRUE(readOnly->DataAccess().ReadOnly());
    clsDataUser::SetCurrent(std::move(readOnly));
    user = clsDataUser::Current();

    F& p = openPage();
    messages.Answer({Yes});
    p.cmdEdit_Click(f);
    p.txtFamily[f]->setText(S("自社 大阪"));
    const qsizetype before = messages.Messages().size();
    messages.Answer({Yes, Yes});
    p.cmdSave_Click(f);
    p.cboFamily[f]->setCurrentIndex(modUtilityControl::FindItemData(p.cboFamily[f], 100000));
    emit p.cboFamily[f]->activated(p.cboFamily[f]->currentIndex());
    p.cmdDelete_Click(f);
    ASSERT_EQ(messages.Messages().size(), before + 2);
    EXPECT_EQ(messages.Messages()[before].prompt, S("ユーザーデータは読み取り専用のため、登録できません。"));
    EXPECT_EQ(messages.Messages()[before + 1].prompt, S("ユーザーデータは読み取り専用のため、削除できません。"));
    EXPECT_EQ(listRows(100000), 1);
    EXPECT_EQ(listRows(100001), 0);
    EXPECT_FALSE(user->DataAccess().Modified());
}

// Read-only because another program was writing the user data when it was
// opened: the refusal says why and what gives the user data back.
TEST_F(DesignUserData, ARegistrationRefusedForAnotherProgramsWriteSaysWhy)
{
    const QString userFile = user->DataAccess().FileName();
    bool written = false;
    ASSERT_TRUE(user->DataAccess().FileSaveAs(userFile, written, false, false));
    clsDataUser::SetCurrent(nullptr);
    TestChild holder(QStringLiteral("BeginTransaction"), {QStringLiteral("IMMEDIATE"), userFile});
    ASSERT_TRUE(holdsTheFile(holder));
    auto readOnly = std::make_unique<clsDataUser>();
    {
        const CountedWaits waits;
        ASSERT_TRUE(readOnly->DataAccess().FileOpen(userFile, false, false));
    }
    ASSERT_TRUE(readOnly->DataAccess().ReadOnly());
    clsDataUser::SetCurrent(std::move(readOnly));
    user = clsDataUser::Current();

    F& p = openPage();
    const qsizetype before = messages.Messages().size();
    p.cmdSave_Click(F::FamilyGroundTemp);
    ASSERT_EQ(messages.Messages().size(), before + 1);
    EXPECT_EQ(messages.Messages()[before].prompt,
              S("ユーザーデータは読み取り専用のため、登録できません。\n\n起動時にほかのプログラムが '") + userFile
                  + S("' に書き込んでいたためです。そのプログラムが書き込みを終えてから Kelvane を起動し直すと、"
                      "書き込める状態で開きます。"));
}

TEST_F(DesignUserData, LeavingAnEditedSetForAnotherMethodAsksAndReselectsTheHourlySetByItsOwnReference)
{
    // A district whose hourly reference differs from its daily one.
    {
        DaoRecordset rs = master->rs気象地区.Clone();
        rs.SetIndex(S("Main"));
        rs.Seek(S("="), 13000);
        ASSERT_FALSE(rs.NoMatch());
        rs.Edit();
        rs.SetValue(S("AirTempTimeAreaPointID"), DaoValue(1000));
        rs.Update();
        rs.Close();
    }
    F& p = openPage();
    p.optAirTempCalcType[1]->click();
    EXPECT_EQ(p.AirTempCalcType(), 2);
    EXPECT_EQ(modUtilityControl::GetItemData(p.cboFamily[F::FamilyAirTempTime]), 1000);
    EXPECT_EQ(p.lblAirTempName->text(), S("設計用温湿度 (時刻別データを使用):"));

    // Register the hourly data as the user's, then delete it: the edited ID
    // is no longer listed.
    const int f = F::FamilyAirTempTime;
    messages.Answer({Yes, Yes, Yes});
    p.cmdEdit_Click(f);
    p.txtFamily[f]->setText(S("自社"));
    p.cmdSave_Click(f);
    EXPECT_EQ(p.DesignTempEditID, 0);
    p.cmdDelete_Click(f);
    EXPECT_EQ(p.DesignTempEditID, 100000);

    // Declined: the method stays.
    messages.Answer({No});
    p.optAirTempCalcType[0]->click();
    ASSERT_FALSE(messages.Messages().isEmpty());
    EXPECT_EQ(messages.Messages().last().prompt, S("編集内容は保存されません。\r\n\r\nよろしいですか？"));
    EXPECT_EQ(p.AirTempCalcType(), 2);
    EXPECT_EQ(p.cboFamily[f]->currentIndex(), -1);

    messages.Answer({Yes});
    p.optAirTempCalcType[0]->click();
    EXPECT_EQ(p.AirTempCalcType(), 1);
    EXPECT_EQ(p.DesignTempEditID, 0);
    EXPECT_EQ(modUtilityControl::GetItemData(p.cboFamily[f]), 1000);
    EXPECT_EQ(p.lblAirTempName->text(), S("設計用温湿度 (無次元化日変動率で計算):"));
    // Method 1: the daily family in use, the hourly one switched off.
    EXPECT_TRUE(p.cboFamily[F::FamilyAirTemp]->isEnabled());
    EXPECT_FALSE(p.cboFamily[f]->isEnabled());
    EXPECT_FALSE(p.cmdLoadEawd->isEnabled());
}

TEST_F(DesignUserData, TangentsAreComputedForTurnedBuildingsAndNorthWallsGetTheAfternoonSun)
{
    F& p = openPage();
    FlexGrid* pos = p.fgSunPosition;
    FlexGrid* angle = p.fgSunAngle;
    const int hour = 14;
    const int cp = pos->FixedCols() + hour - 5;
    const int ca = angle->FixedCols() + hour - 5;
    // Summer north wall: the first pair of rows; south wall: the fifth.
    const int north = angle->FixedRows();
    const int south = angle->FixedRows() + 8;
    ASSERT_EQ(F::RowKey(angle, north, 1), 3);
    ASSERT_EQ(F::RowKey(angle, south, 1), 7);
    const QString masterNorth = angle->TextMatrix(north, ca);

    // A turned building computes; turned back, the master's tangents come
    // back as stored.
    p.txtDirAngleRevision->setText(S("10"));
    ASSERT_TRUE(p.txtDirAngleRevision_Validate());
    {
        const double H = pos->TextMatrix(pos->FixedRows(), cp).toDouble();
        const double A = pos->TextMatrix(pos->FixedRows() + 1, cp).toDouble();
        const auto t = ApparentSolarAltitude::Tangents(H, A, 7, 10);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(angle->TextMatrix(south, ca), ApparentSolarAltitude::Text(t->first));
        EXPECT_EQ(angle->TextMatrix(south + 1, ca), ApparentSolarAltitude::Text(t->second));
    }
    p.txtDirAngleRevision->setText(S("0"));
    ASSERT_TRUE(p.txtDirAngleRevision_Validate());
    EXPECT_EQ(angle->TextMatrix(north, ca), masterNorth);

    // Sun at altitude 60, azimuth 100 (10 degrees past west): the north
    // wall sees it at gamma = -80.
    const QString otherHour = angle->TextMatrix(north + 1, ca - 1);
    type(pos, pos->FixedRows(), cp, S("60"));
    type(pos, pos->FixedRows() + 1, cp, S("100"));
    EXPECT_EQ(p.cboFamily[F::FamilySunPosition]->currentIndex(), -1);
    EXPECT_EQ(angle->TextMatrix(north, ca), S("9.97"));      // tan 60 / cos 80
    EXPECT_EQ(angle->TextMatrix(north + 1, ca), S("-5.67")); // tan -80
    EXPECT_EQ(angle->TextMatrix(south, ca), QString());      // gamma 100: no sun
    // Only the edited hour is recomputed.
    EXPECT_EQ(angle->TextMatrix(north + 1, ca - 1), otherHour);
}

TEST_F(DesignUserData, ImportedDesignDaysFillTheHourlyGridAndACancelledImportKeepsTheMethod)
{
    F& p = openPage();
    int runs = 0;
    p.RunEawdDialog = [&runs](frm拡張アメダス気象データの読み込み&) { ++runs; };
    // No folder with data: the import is cancelled, method 1 stays.
    p.optAirTempCalcType[2]->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(p.AirTempCalcType(), 1);
    EXPECT_TRUE(p.optAirTempCalcType[0]->isChecked());

    // Days held: method 3 takes them without asking.
    p.EawdSummerDayData = designDay(7, 800);
    p.EawdAutumnDayData = designDay(11, 700);
    p.EawdWinterDayData = designDay(1, 450);
    ASSERT_FALSE(p.EawdSummerDayData->T().isEmpty());
    p.optAirTempCalcType[2]->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(p.AirTempCalcType(), 3);
    FlexGrid* g = p.fgAirTempTime;
    const int fr = g->FixedRows(), fc = g->FixedCols();
    p.EawdSummerDayData->setActiveTimeIndex(23);
    EXPECT_EQ(g->TextMatrix(fr, fc + 23), QString::number(p.EawdSummerDayData->T().toDouble(), 'f', 1));
    p.EawdWinterDayData->setActiveTimeIndex(0);
    EXPECT_EQ(g->TextMatrix(fr + 4, fc), QString::number(p.EawdWinterDayData->T().toDouble(), 'f', 1));
    EXPECT_EQ(g->TextMatrix(fr + 1, fc), QString::number(p.EawdSummerDayData->X().toDouble(), 'f', 4));
    // Method 3: the import on, both families off.
    EXPECT_TRUE(p.cmdLoadEawd->isEnabled());
    EXPECT_FALSE(p.cboFamily[F::FamilyAirTemp]->isEnabled());
    EXPECT_FALSE(p.cboFamily[F::FamilyAirTempTime]->isEnabled());
}

// The page's own design temperatures (their user set deleted), then the
// imported design days chosen, the loss of the edit accepted and the import
// cancelled in its dialog: the page is wholly as it was, and what is stored
// for the calculation is what it shows.
TEST_F(DesignUserData, ACancelledImportLeavesTheOwnTemperaturesAsTheyWere)
{
    F& p = openPage();
    p.resize(1200, 800);
    p.show();
    const int f = F::FamilyAirTemp;
    messages.Answer({Yes, Yes, Yes});
    p.cmdEdit_Click(f);
    type(p.fgDayPatternBase1, 2, 3, S("33.0"));
    p.txtFamily[f]->setText(S("自社"));
    p.cmdSave_Click(f);
    p.cmdDelete_Click(f);
    ASSERT_EQ(p.DesignTempEditID, 100000);
    ASSERT_EQ(p.cboFamily[f]->currentIndex(), -1);

    FlexGrid* daily = p.fgDayPatternBase1;
    FlexGrid* hourly = p.fgAirTempTime;
    // What the page shows and offers of the design temperatures.
    auto shown = [&] {
        QStringList s;
        s << QString::number(p.AirTempCalcType()) << p.lblAirTempName->text()
          << QString::number(p.cboFamily[f]->currentIndex()) << p.txtFamily[f]->text();
        for (QWidget* w : std::initializer_list<QWidget*>{p.cboFamily[f], p.cmdFamilyEdit[f], p.cmdFamilySave[f],
                                                         p.cmdLoadEawd, p.txtEawdLoadDataInformation, daily})
            s << QString::number(w->isEnabled());
        s << QString::number(p.Wrapper(daily)->CellLocked(2, 3));
        for (int r = daily->FixedRows(); r < daily->Rows(); ++r)
            for (int c = 2; c <= 5; ++c)
                s << daily->TextMatrix(r, c);
        for (int c = hourly->FixedCols(); c < hourly->Cols(); ++c)
            s << hourly->TextMatrix(hourly->FixedRows(), c);
        return s;
    };
    const QStringList before = shown();
    ASSERT_EQ(daily->TextMatrix(2, 3), S("33.0"));

    int runs = 0;
    p.RunEawdDialog = [&runs](frm拡張アメダス気象データの読み込み& dialog) {
        ++runs;
        dialog.cmdCancel->click();
    };
    messages.Answer({Yes});
    p.optAirTempCalcType[2]->click();
    ASSERT_FALSE(messages.Messages().isEmpty());
    EXPECT_EQ(messages.Messages().last().prompt, S("編集内容は保存されません。\r\n\r\nよろしいですか？"));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(p.DesignTempEditID, 100000) << "the edit goes on";

    // The store writes the temperatures shown, daily and hourly.
    bool cancel = false;
    p.DataUpdate(cancel);
    ASSERT_FALSE(cancel);
    const ClimateValues stored = ClimateFamilyRecords::LoadSet(*F::FamilyLayout(F::FamilyAirTempTime), 0);
    for (int h = 0; h < 24; ++h)
        EXPECT_EQ(stored[0][h], hourly->TextMatrix(hourly->FixedRows(), hourly->FixedCols() + h)) << h;
    EXPECT_EQ(AirTempRecord::LoadSet(0, p.AirTempDataType).MaxDB1, S("33.0"));
}

// After an import the page shows one data-set frame of the design
// temperatures, also when it is opened again on the stored method.
TEST_F(DesignUserData, ImportedDaysShowOneDataSetFrameAlsoOnAReopenedPage)
{
    auto frames = [](F& p) {
        return int(p.fraAirTempAreaPoint->isVisibleTo(&p)) + int(p.fraAirTempTimeAreaPoint->isVisibleTo(&p));
    };
    F& p = openPage();
    p.RunEawdDialog = [](frm拡張アメダス気象データの読み込み&) {};
    p.EawdSummerDayData = designDay(7, 800);
    p.EawdAutumnDayData = designDay(11, 700);
    p.EawdWinterDayData = designDay(1, 450);
    p.optAirTempCalcType[2]->click();
    ASSERT_EQ(p.AirTempCalcType(), 3);
    EXPECT_EQ(frames(p), 1);
    bool cancel = false;
    p.DataUpdate(cancel);
    ASSERT_FALSE(cancel);

    std::unique_ptr<DocumentPage> created = F::Create(2, nullptr);
    std::unique_ptr<F> again(static_cast<F*>(created.release()));
    again->Load();
    EXPECT_EQ(again->AirTempCalcType(), 3);
    EXPECT_EQ(frames(*again), 1);
    again->Unload();
}

} // namespace

namespace {

TEST_F(DesignUserData, TheLowestMonthlyNormalFollowsTheSetOfTheMethodAndNeverAnotherFamilysUserSet)
{
    F& p = openPage();
    const std::int32_t site = modUtilityControl::GetItemData(p.cboFamily[F::FamilyAirTemp]);
    const QString masterValue = AirTempRecord::LoadSet(site, 1).MonthAvgMinDB;
    ASSERT_FALSE(masterValue.isEmpty());
    EXPECT_EQ(p.txtMonthAvgMinDB->text(), masterValue);

    // Method 1 in edit mode: the typed value stays.
    p.EnterEditMode(F::FamilyAirTemp);
    p.txtMonthAvgMinDB->setText(S("-9.9"));
    p.ShowMonthAvgMinDB(false);
    EXPECT_EQ(p.txtMonthAvgMinDB->text(), S("-9.9"));

    // Method 2 with a master set: the daily set of the same location.
    p.optAirTempCalcType[1]->setChecked(true);
    p.ShowMonthAvgMinDB(false);
    EXPECT_EQ(p.txtMonthAvgMinDB->text(), masterValue);

    // Method 2 with a user's hourly set: its number names no daily set, even
    // when a user's daily set has the same number.
    {
        DaoRecordset rs = user->rs設計用温湿度.Clone();
        rs.AddNew();
        rs.SetValue(S("DataID"), DaoValue(100000));
        rs.SetValue(S("MonthAvgMinDB"), DaoValue(S("12.3")));
        rs.Update();
        rs.Close();
    }
    p.cboFamily[F::FamilyAirTempTime]->addItem(S("自社"), 100000);
    p.cboFamily[F::FamilyAirTempTime]->setCurrentIndex(p.cboFamily[F::FamilyAirTempTime]->count() - 1);
    p.txtMonthAvgMinDB->setText(S("-7.0"));
    p.ShowMonthAvgMinDB(false);
    EXPECT_EQ(p.txtMonthAvgMinDB->text(), S("-7.0"));

    // Method 3: no set, an empty box.
    p.optAirTempCalcType[2]->setChecked(true);
    p.ShowMonthAvgMinDB(false);
    EXPECT_EQ(p.txtMonthAvgMinDB->text(), QString());
}

} // namespace

namespace {

TEST_F(DesignUserData, CombosListEachMasterLocationOnceThenTheUsersSetsAndRefillOneFamilyAlone)
{
    F& p = openPage();
    // Glass solar gain keeps 30 rows per location: one entry each.
    QComboBox* glass = p.cboFamily[F::FamilyGlassSunlight];
    QList<int> ids;
    for (int i = 0; i < glass->count(); ++i)
        ids << glass->itemData(i).toInt();
    ASSERT_GT(ids.size(), 1);
    for (int i = 1; i < ids.size(); ++i)
        EXPECT_LT(ids[i - 1], ids[i]);
    // The heat-storage master table is empty: its combo lists nothing.
    EXPECT_EQ(p.cboFamily[F::FamilyDirStoreHeat]->count(), 0);

    // A user set follows the master entries; refilling the ETD family
    // leaves the others as they are.
    messages.Answer({Yes, Yes});
    p.cmdEdit_Click(F::FamilyETD);
    p.txtFamily[F::FamilyETD]->setText(S("自社"));
    p.cmdSave_Click(F::FamilyETD);
    QComboBox* etd = p.cboFamily[F::FamilyETD];
    EXPECT_EQ(etd->itemData(etd->count() - 1).toInt(), 100000);
    EXPECT_EQ(etd->itemText(etd->count() - 1), S("自社"));
    glass->addItem(S("marker"), -1);
    p.FillClimateDataCombos(F::FamilyETD + 1);
    EXPECT_EQ(glass->itemText(glass->count() - 1), S("marker"));
    p.FillClimateDataCombos(0);
    EXPECT_EQ(glass->findText(S("marker")), -1);
}

TEST_F(DesignUserData, ChangingTheDataTypeReadsTheOtherStatisticsOfTheLocation)
{
    F& p = openPage();
    const std::int32_t site = modUtilityControl::GetItemData(p.cboFamily[F::FamilyAirTemp]);
    ASSERT_TRUE(p.cboAirTempDataType->isEnabled());
    // The two statistics differ in the lowest monthly normal.
    ASSERT_NE(AirTempRecord::LoadSet(site, 1).MonthAvgMinDB, AirTempRecord::LoadSet(site, 2).MonthAvgMinDB);
    for (int type : {2, 1}) {
        p.cboAirTempDataType->setCurrentIndex(modUtilityControl::FindItemData(p.cboAirTempDataType, type));
        emit p.cboAirTempDataType->activated(p.cboAirTempDataType->currentIndex());
        EXPECT_EQ(p.AirTempDataType, type);
        EXPECT_EQ(p.txtMonthAvgMinDB->text(), AirTempRecord::LoadSet(site, type).MonthAvgMinDB) << type;
    }
}

} // namespace

namespace {

TEST_F(DesignUserData, AConfirmedImportFillsTheHourlyGridAndACancelledOneChangesNothing)
{
    using namespace EawdTestFiles;
    QTemporaryDir weather;
    Station s;
    s.name = S("東京");
    s.prefecture = S("東京都");
    WriteFile(weather.filePath(S("EAD/StnInfo.dat")), StationLine(s) + "\r\n");
    WriteFile(weather.filePath(S("PRO/DSK_IMG/RUZODO/Bin/DAC8100.wea")), Record([](int type, Day& d) {
                  // Summer days 35.0 degrees at every hour, winter 0.5.
                  for (QByteArray& t : d.T)
                      t = type >= 7 ? "850" : "505";
              }));
    clsRegistry::Program().SaveFormSetting(nullptr, S("EawdFolder"), weather.path(), true, S("Option"));

    F& p = openPage();
    bool confirm = true;
    p.RunEawdDialog = [&confirm](frm拡張アメダス気象データの読み込み& d) {
        if (confirm)
            d.cmdOk_Click();
        else
            d.cmdCancel_Click();
    };
    p.optAirTempCalcType[2]->click();
    EXPECT_EQ(p.AirTempCalcType(), 3);
    EXPECT_EQ(p.lblAirTempName->text(), S("設計用温湿度 (拡張アメダス気象データを使用):"));
    FlexGrid* g = p.fgAirTempTime;
    const int fr = g->FixedRows(), fc = g->FixedCols();
    EXPECT_EQ(g->TextMatrix(fr, fc + 12).toDouble(), 35.0);
    EXPECT_EQ(g->TextMatrix(fr + 2, fc).toDouble(), 35.0); // autumn: day type 11
    EXPECT_EQ(g->TextMatrix(fr + 4, fc + 23).toDouble(), 0.5);
    EXPECT_EQ(p.EawdLoadDataInformation.LocationName, S("東京"));
    const QString summary = p.txtEawdLoadDataInformation->text();
    EXPECT_TRUE(summary.contains(S("東京"))) << summary.toStdString();

    // A cancelled second import leaves the grid and the summary.
    confirm = false;
    g->setTextMatrix(fr, fc, S("1.0"));
    p.cmdLoadEawd_Click();
    EXPECT_EQ(g->TextMatrix(fr, fc).toDouble(), 1.0);
    EXPECT_EQ(p.txtEawdLoadDataInformation->text(), summary);
}

} // namespace
