// The general items of the design-conditions page through the document:
// every item written and read back, the defaults of a document that has
// none, and the calculation-condition defaults stored into the master data.
#include "DesignPageFixture.h"

#include "data/GeneralDataItems.h"
#include "pages/design/DesignConditionItems.h"
#include "pages/design/modDesignConditions.h"
#include "pages/design/modEtdAreaRevise.h"

#include <optional>

namespace {

// Turns a UTF-8 literal into a QString, so the Japanese texts and full-width digits below compare
// as characters, not bytes.
QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

using DesignConditionItemsTest = DesignDocumentTest;

// Gives the items values that differ from the defaults a document without items yields, such as
// tab 2 and weather tab 4 where the default is 1. An item that Save or Load skipped therefore
// shows up as a mismatch.
DesignConditionItems sampleItems()
{
    DesignConditionItems i;
    i.AreaPointID = 13000;
    i.AreaName = S("東京都千代田区");
    i.Ido = 35.42;
    i.Keido = 139.45;
    i.DirAngleRevision = S("-12.5");
    i.ConditionsTab = 2;
    i.CalcHours = {S("9,10,11,12,13,14,15,16,17"), S("8,9,10")};
    i.SHIncrease = {S("1.10"), S("1.05")};
    i.NegativeLoad = {1, 0};
    i.HeatingRates = {S("50"), S("60"), S("70")};
    i.AutumnCalc = true;
    i.GroundIntermittent = true;
    i.HeatStoreFactors = {S("1.0"), S("1.1"), S("1.2"), S("1.3")};
    i.Preheat2Hours = true;
    i.WeatherTab = 4;
    i.CalcType = 2;
    i.Sources = {13000, 13000, 100000, 13001, 14000, 0, 13000};
    i.ETDAreaRevise = true;
    // The blank second cell is deliberate: it has to come back as empty text, not as zero.
    i.ETDTemps = {S("26.7"), S(""), S("27"), S("-1.5")};
    i.DataType = 2;
    i.SourceNames = {S("a"), S("b"), S("c"), S("d"), S("e"), S("f"), S("g")};
    i.DesignTempEditID = 100003;
    i.Eawd.LocationPrefectureName = S("東京都");
    i.Eawd.LocationName = S("東京");
    i.Eawd.LocationNnumber = 662;
    i.Eawd.SummerDayDataType = 7;
    i.Eawd.WinterDangerRateText = S("2.0%");
    i.SoilKindID = 100005;
    i.SoilConductivity = S("1.500");
    i.SoilUserConductivity = S("0.900");
    return i;
}

// Writing and reading use separate objects, so the values compared can only have travelled through
// the document.
TEST_F(DesignConditionItemsTest, EveryItemReadsBackAsWritten)
{
    const DesignConditionItems written = sampleItems();
    {
        clsDocumentGeneral g;
        written.SaveTabs(g);
        written.Save(g);
    }
    DesignConditionItems read;
    {
        clsDocumentGeneral g;
        read.Load(g);
    }
    EXPECT_EQ(read.AreaPointID, 13000);
    EXPECT_EQ(read.AreaName, written.AreaName);
    // Exact comparison of doubles works here because the stored text, "35.42" for this one,
    // converts back to the same double.
    EXPECT_EQ(read.Ido, 35.42);
    EXPECT_EQ(read.Keido, 139.45);
    EXPECT_EQ(read.DirAngleRevision, S("-12.5"));
    EXPECT_EQ(read.ConditionsTab, 2);
    EXPECT_EQ(read.CalcHours, written.CalcHours);
    EXPECT_EQ(read.SHIncrease, written.SHIncrease);
    EXPECT_EQ(read.NegativeLoad, written.NegativeLoad);
    EXPECT_EQ(read.HeatingRates, written.HeatingRates);
    EXPECT_TRUE(read.AutumnCalc && read.GroundIntermittent && read.Preheat2Hours);
    EXPECT_EQ(read.HeatStoreFactors, written.HeatStoreFactors);
    EXPECT_EQ(read.WeatherTab, 4);
    EXPECT_EQ(read.CalcType, 2);
    EXPECT_EQ(read.Sources, written.Sources);
    EXPECT_TRUE(read.ETDAreaRevise);
    // The extra parentheses keep the preprocessor from splitting the braced array into several
    // macro arguments at its commas.
    EXPECT_EQ(read.ETDTemps, (std::array<QString, 4>{S("26.7"), S(""), S("27"), S("-1.5")}));
    EXPECT_EQ(read.DataType, 2);
    EXPECT_EQ(read.SourceNames, written.SourceNames);
    EXPECT_EQ(read.DesignTempEditID, 100003);
    EXPECT_EQ(read.Eawd.LocationName, S("東京"));
    EXPECT_EQ(read.Eawd.LocationNnumber, 662);
    EXPECT_EQ(read.Eawd.SummerDayDataType, 7);
    EXPECT_EQ(read.Eawd.WinterDangerRateText, S("2.0%"));
    EXPECT_EQ(read.SoilKindID, 100005);
    EXPECT_EQ(read.SoilConductivity, S("1.500"));
    EXPECT_EQ(read.SoilUserConductivity, S("0.900"));

    // The stored forms: Booleans "1" / "", no district coordinates "", an
    // empty correction cell "".
    EXPECT_EQ(item(gdiAutumnCalc), S("1"));
    EXPECT_EQ(item(gdiSiteOctoberTemp), S(""));
    EXPECT_EQ(item(gdiLatitude), S("35.42"));
    // Saves over the items written above, which still hold "1", "35.42" and a soil kind. Finding
    // "" afterwards proves that Save clears a switched-off or missing value instead of leaving the
    // old text in place.
    DesignConditionItems off = written;
    off.AutumnCalc = false;
    off.Ido.reset();
    off.SoilKindID.reset();
    {
        clsDocumentGeneral g;
        off.Save(g);
    }
    EXPECT_EQ(item(gdiAutumnCalc), S(""));
    EXPECT_EQ(item(gdiLatitude), S(""));
    EXPECT_EQ(item(gdiSoilKindID), S(""));
}

// A correction cell is read by the one rule of every number field: commas
// count only between groups of three digits ("2,000" is 2000); any other
// comma is a slip and the text no number ("2,5" is never 25): the page
// refuses it before the store, and the store keeps no number for it.
TEST_F(DesignConditionItemsTest, CorrectionCellsTakeDigitGroupCommasOnly)
{
    // Each text is paired with the number it must parse to, or nullopt for none. The full-width
    // entry shows that such digits and commas count like plain ones, while "1,2345" fails because
    // four digits follow the comma.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"2,000", 2000.0},  {"-1,000", -1000.0}, {"1,234.5", 1234.5}, {"２，０００", 2000.0}, {"26.7", 26.7},
        {"2,5", std::nullopt}, {"12,34", std::nullopt}, {"1,2345", std::nullopt}, {",5", std::nullopt},
        {"2,5,0", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = S(c.text);
        EXPECT_EQ(ParseCellNumber(text), c.value) << c.text;
        QString message;
        // The text sits in the second cell among valid or blank neighbours, so it alone decides
        // the verdict. Blank text has no number yet passes, hence the isEmpty() alternative:
        // "2,000" and "" are accepted, "2,5" is refused.
        EXPECT_EQ(modEtdAreaRevise::CheckCells({S("26.7"), text, S(""), S("")}, message),
                  c.value.has_value() || text.isEmpty())
            << c.text;
        if (!c.value && !text.isEmpty()) {
            EXPECT_TRUE(message.contains(S("'") + text + S("'"))) << message.toStdString();
        }
    }

    // Saves directly, without CheckCells, to show what the store does with a text the page would
    // have refused: "2,5" becomes "", whereas "2,000" only loses its comma.
    DesignConditionItems written = sampleItems();
    written.ETDTemps = {S("2,000"), S("2,5"), S("1,234.5"), S("-1,000")};
    {
        clsDocumentGeneral g;
        written.Save(g);
    }
    EXPECT_EQ(item(gdiSiteAugustTemp), S("2000"));
    EXPECT_EQ(item(gdiSiteOctoberTemp), S(""));
    // The third and fourth cells are addressed by offset from the August id, so this relies on
    // those ids keeping their distance.
    EXPECT_EQ(item(gdiSiteAugustTemp + 2), S("1234.5"));
    EXPECT_EQ(item(gdiSiteAugustTemp + 3), S("-1000"));
}

TEST_F(DesignConditionItemsTest, ADocumentWithoutItemsReadsTheDefaults)
{
    DesignConditionItems read;
    {
        clsDocumentGeneral g;
        read.Load(g);
    }
    EXPECT_EQ(read.AreaPointID, 0);
    EXPECT_FALSE(read.Ido.has_value());
    EXPECT_EQ(read.DirAngleRevision, S("0.0"));
    EXPECT_EQ(read.ConditionsTab, 1);
    EXPECT_EQ(read.WeatherTab, 1);
    EXPECT_EQ(read.CalcType, 1);
    EXPECT_EQ(read.DataType, 1);
    EXPECT_FALSE(read.SoilKindID.has_value());
    // A stored "0" data type reads as 1, an angle "7" as "7.0".
    setItem(gdiDesignTempDataType, S("0"));
    setItem(gdiAzimuthCorrection, S("7"));
    {
        clsDocumentGeneral g;
        read.Load(g);
    }
    EXPECT_EQ(read.DataType, 1);
    EXPECT_EQ(read.DirAngleRevision, S("7.0"));
}

TEST_F(DesignConditionItemsTest, CalcDefaultsOverwriteAndAddMasterRowsAndMarkTheMasterModified)
{
    DaoRecordset rs = master->rs一般データ.Clone();
    // Seek searches the current index, so this must precede the first lookup.
    rs.SetIndex(S("Main"));
    // Returns nullopt for a missing row, which keeps it distinct from a row holding empty text;
    // the check of 212 below depends on that difference. Each call also moves the position of rs.
    auto masterValue = [&rs](int id) -> std::optional<QString> {
        rs.Seek(S("="), id);
        if (rs.NoMatch())
            return std::nullopt;
        return rs.Value(S("Value")).ToText();
    };
    // A row the master lacks is added; present rows are overwritten.
    rs.Seek(S("="), 218);
    if (!rs.NoMatch())
        rs.Delete();
    // Row 203 is not in the list stored below, so its value, or its absence, must be the same
    // afterwards.
    const std::optional<QString> printHours = masterValue(203);
    // The flag must still be unset here, even after the Delete above; otherwise the final check
    // could not attribute the change to StoreCalcConditionDefaults.
    EXPECT_FALSE(master->DataAccess().Modified());

    modDesignConditions::StoreCalcConditionDefaults(
        *master, {{201, S("9,10")}, {212, S("")}, {213, S("1")}, {218, S("0")}});
    EXPECT_EQ(masterValue(201), S("9,10"));
    EXPECT_EQ(masterValue(212), S(""));
    EXPECT_EQ(masterValue(218), S("0"));
    EXPECT_EQ(masterValue(203), printHours);
    // written back at the end of the run
    EXPECT_TRUE(master->DataAccess().Modified());
    rs.Close();
}

} // namespace
