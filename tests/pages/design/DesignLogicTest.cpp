// The design-conditions page's values that need no widget: the text of a
// calculation-hour list, degrees.minutes, the bounds of the azimuth
// correction, the lowest monthly normal and the heating contributions, the
// picker's hour selection and the check of the ETD correction cells.
#include "pages/design/CalcTimeSelection.h"
#include "pages/design/modDesignConditions.h"
#include "pages/design/modEtdAreaRevise.h"

#include <gtest/gtest.h>

namespace {

using namespace modDesignConditions;

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(CalcHoursText, RunsOfThreeOrMoreJoinPairsAndSinglesAreListed)
{
    const struct {
        const char* list;
        bool withMax;
        const char* text;
    } cases[] = {
        {"9,10,11,12,13,14,15,16,17", false, "9～17時"},
        {"9,10", false, "9, 10時"},
        {"9,11", false, "9, 11時"},
        {"8,9,10,14,15,16", false, "8～10, 14～16時"},
        {"7,8,9,13", false, "7～9, 13時"},
        {"9,10,11,14", false, "9～11, 14時"},
        {"12", false, "12時"},
        {"", false, ""},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24", false, "1～24時"},
        // hours beyond 24 are passed over, also inside a run
        {"9,10,25,11", false, "9～11時"},
        {"30", false, ""},
        {"", true, "最大時刻"},
        {"9,10,11", true, "9～11時, 最大時刻"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcHoursText(S(c.list), c.withMax), S(c.text)) << c.list;
}

TEST(DegreesMinutes, MinutesAreSixtieths)
{
    EXPECT_NEAR(DegreesMinutesToDecimal(35.41), 35.0 + 41.0 / 60.0, 1e-9);
    EXPECT_NEAR(DegreesMinutesToDecimal(139.45), 139.75, 1e-9);
    EXPECT_NEAR(DegreesMinutesToDecimal(26.12), 26.2, 1e-9);
    EXPECT_DOUBLE_EQ(DegreesMinutesToDecimal(0), 0);
}

TEST(AzimuthCorrection, TheWholeTextIsAcceptedWithinFortyFiveDegreesAndFormattedWithOneDecimal)
{
    using E = AzimuthEntry;
    const struct {
        const char* typed;
        E verdict;
        const char* result;
    } cases[] = {
        {"45", E::Accepted, "45.0"},
        {"-45", E::Accepted, "-45.0"},
        {"", E::Accepted, "0.0"},
        {"12.34", E::Accepted, "12.3"},
        {".39", E::Accepted, "0.4"},
        {"-0.04", E::Accepted, "0.0"},
        {"１．５", E::Accepted, "1.5"},
        {"45.1", E::OutOfRange, ""},
        {"-45.1", E::OutOfRange, ""},
        {"50", E::OutOfRange, ""},
        {"1,234", E::OutOfRange, ""},
        {"1e3", E::OutOfRange, ""},
        {"abc", E::Refused, "「abc」は数値ではありません。元の値のままです。"},
        {"12abc", E::Refused, "「12abc」は数値ではありません。元の値のままです。"},
        {"2,5", E::Refused, "「2,5」は数値ではありません。元の値のままです。"},
        {"1e400", E::Refused, "「1e400」は数値ではありません。元の値のままです。"},
    };
    for (const auto& c : cases) {
        QString result;
        EXPECT_EQ(CheckAzimuthCorrection(S(c.typed), result), c.verdict) << c.typed;
        EXPECT_EQ(result, S(c.result)) << c.typed;
    }
    EXPECT_EQ(AzimuthCorrectionRangeMessage(), S("方位角補正値の入力範囲は、-45.0～45.0 です。"));
}

TEST(AzimuthCorrection, TheUpDownStartsFromTheTypedValuePulledIntoRange)
{
    const struct {
        const char* typed;
        int step;
        const char* shown;
    } cases[] = {
        {"50", 1, "45.0"},   {"50", -1, "44.0"},  {"-60", 1, "-44.0"}, {"-60", -1, "-45.0"},
        {"12.3", 1, "13.3"}, {"", -1, "-1.0"},    {"45", 1, "45.0"},   {"1e400", -1, "-1.0"},
        {"-0.5", 1, "0.5"},  {"1,234", -1, "44.0"}, {"12abc", 1, "1.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepAzimuthCorrection(S(c.typed), c.step), S(c.shown)) << c.typed << " " << c.step;
}

TEST(Clamps, MonthlyNormalAndHeatingContributionsAreCorrectedSilently)
{
    EXPECT_EQ(ClampMonthAvgMinDB(S("51")), S("50"));
    EXPECT_EQ(ClampMonthAvgMinDB(S("-50.5")), S("-50"));
    EXPECT_EQ(ClampMonthAvgMinDB(S("-3.25")), S("-3.25"));
    EXPECT_EQ(ClampMonthAvgMinDB(S("１，２３４")), S("50"));
    EXPECT_EQ(ClampMonthAvgMinDB(S("75abc")), S("75abc"));
    EXPECT_EQ(ClampHeatingContribution(S("150")), S("100"));
    EXPECT_EQ(ClampHeatingContribution(S("100")), S("100"));
    EXPECT_EQ(ClampHeatingContribution(S("0")), S("0"));
}

// The lowest monthly normal when the user's entry ends: a number inside the
// bounds typed plainly keeps its text; one beyond them becomes the bound;
// one written otherwise is written in the box's format "-#0.0"; a text the
// box cannot hold is refused with a message quoting it. "!" marks a
// refusal.
TEST(MonthAvgMinDBEntry, APlainlyTypedNumberKeepsItsTextOthersAreBoundedWrittenOrRefused)
{
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        // typed plainly, inside the bounds: as typed
        {"5", "5"}, {"-7", "-7"}, {"0", "0"}, {"5.", "5."}, {".5", ".5"}, {"-.5", "-.5"}, {"05", "05"},
        {"-12.5", "-12.5"}, {"49.9", "49.9"}, {"50", "50"}, {"-50", "-50"}, {"50.0", "50.0"},
        // beyond the bounds: the bound
        {"50.04", "50"}, {"50.1", "50"}, {"75", "50"}, {"99.9", "50"}, {"-50.5", "-50"}, {"-99", "-50"},
        // written otherwise: in the format, rounded half away from zero
        {"12.34", "12.3"}, {"12.35", "12.4"}, {"-12.35", "-12.4"}, {"49.96", "50.0"}, {"0.25", "0.3"},
        {"１．５", "1.5"}, {"－７", "-7.0"}, {" 5 ", "5.0"}, {"+5", "5.0"}, {"1e1", "10.0"}, {"-2.5E1", "-25.0"},
        // empty
        {"", ""}, {"  ", ""}, {"　", ""},
        // refused: no number, or more integer places than the format has
        {"2,5", "!"}, {"12abc", "!"}, {"-", "!"}, {".", "!"}, {"3-", "!"}, {"1e999", "!"}, {"100", "!"},
        {"-100", "!"}, {"1,234", "!"}, {"1e15", "!"}, {"1e300", "!"}, {"1e1.5", "!"},
    };
    for (const auto& c : cases) {
        const QString typed = S(c.typed);
        QString refusal;
        const QString kept = EnterMonthAvgMinDB(typed, refusal);
        if (QByteArray(c.kept) == "!") {
            EXPECT_FALSE(refusal.isEmpty()) << c.typed;
            EXPECT_TRUE(refusal.contains(typed.trimmed())) << refusal.toStdString();
            EXPECT_EQ(kept, typed) << c.typed;
        } else {
            EXPECT_TRUE(refusal.isEmpty()) << c.typed << ": " << refusal.toStdString();
            EXPECT_EQ(kept, S(c.kept)) << c.typed;
        }
    }
}

TEST(Clamps, ClimateValuesArePulledToTheirBoundsWrittenAsPlainNumbers)
{
    const struct {
        const char* typed;
        double lo, hi;
        const char* kept;
    } cases[] = {
        {"60", -50, 50, "50"},
        {"-55", -50, 50, "-50"},
        {"50", -50, 50, "50"},
        {"-50", -50, 50, "-50"},
        {"0.15", 0, 0.1, "0.1"},
        {"-0.002", 0, 0.1, "0"},
        {"0.1", 0, 0.1, "0.1"},
        // an empty cell counts as 0, inside both ranges: not corrected
        {"", 0, 0.1, ""},
        {"", -50, 50, ""},
        // the whole text decides: one that is no number is left to the
        // cell's own check, never read by its leading digits
        {"1,234", -50, 50, "50"},
        {"75abc", -50, 50, "75abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClampToRange(S(c.typed), c.lo, c.hi), S(c.kept)) << c.typed << " in " << c.lo << ".." << c.hi;
}

TEST(CalcTimeSelection, TimeListChecksTheHoursOfTheListOnly)
{
    CalcTimeSelection s;
    s.SetTimeList(S("14,9,12,12,25,0,abc"));
    EXPECT_EQ(s.TimeList(), S("9,12,14"));
    EXPECT_EQ(s.CheckedCount(), 3);
    s.SetTimeList(S(""));
    EXPECT_EQ(s.TimeList(), S(""));
    s.CheckAll();
    EXPECT_TRUE(s.AllChecked());
    EXPECT_EQ(s.TimeList(), S("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24"));
}

TEST(CalcTimeSelection, CountOutsideTheLimitsGivesTheMessageWithTheRange)
{
    CalcTimeSelection s;
    s.SetMinSelectCount(1);
    s.SetMaxSelectCount(24);
    s.SetMessage(S("冷房での選択数は $ です。範囲内になるように選択してください。"));
    EXPECT_EQ(s.CountWarning(), S("冷房での選択数は 1～24 です。範囲内になるように選択してください。"));
    s.SetTimeList(S("9"));
    EXPECT_TRUE(s.CountWarning().isEmpty());
    // a message without "$" is shown as it is; the default allows 5 hours
    CalcTimeSelection d;
    d.SetMessage(S("多すぎます。"));
    d.SetTimeList(S("1,2,3,4,5,6"));
    EXPECT_EQ(d.CountWarning(), S("多すぎます。"));
    for (int bad : {0, -3}) {
        d.SetMaxSelectCount(bad);
        EXPECT_EQ(d.MaxSelectCount(), 1);
    }
}

TEST(EtdAreaReviseCells, EmptyOrNumericCellsPassOtherwiseTheCellIsNamed)
{
    QString message;
    EXPECT_TRUE(modEtdAreaRevise::CheckCells({S("26.7"), S(""), S(" -1.5 "), S("1,234")}, message));
    EXPECT_FALSE(modEtdAreaRevise::CheckCells({S("26.7"), S("21.0"), S("x1"), S("abc")}, message));
    EXPECT_TRUE(message.contains(S("表示都市（ETD地点）"))) << message.toStdString();
    EXPECT_TRUE(message.contains(S("月別平年気温(8月)[℃]"))) << message.toStdString();
    EXPECT_TRUE(message.contains(S("'x1'"))) << message.toStdString();
}

} // namespace
