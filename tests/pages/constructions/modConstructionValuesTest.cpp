/*
 * Checks the number, lookup and naming rules behind the constructions pages, then the glass class
 * and wall material lists. Most tests run a table of cases through one function and compare the
 * resulting text exactly, so rounding, trailing zeros and grouping commas all count. Tests that
 * need walls or glass items take them from a ConstructionsTestDocument. The two list classes are
 * filled through SetList as list 1 and list 2, and list 2 is numbered from 101 however few items
 * list 1 holds.
 */
#include "pages/constructions/modConstructionValues.h"

#include "pages/constructions/clsGlassClassList.h"
#include "pages/constructions/clsWallMaterialList.h"

#include "ConstructionsTestDocument.h"

#include <gtest/gtest.h>

using namespace modConstructionValues;

namespace {

// Decodes UTF-8 explicitly, so the case tables can hold plain char pointers and the Japanese names
// still arrive intact.
QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(ConstructionValues, GroupedTextsReadAsTheirWholeNumber)
{
    // Grouping commas are accepted on input, while empty or unreadable text counts as 0 instead of
    // failing.
    EXPECT_DOUBLE_EQ(NumberValue(T("1,500")), 1500.0);
    EXPECT_DOUBLE_EQ(NumberValue(T("9,999.99")), 9999.99);
    EXPECT_DOUBLE_EQ(NumberValue(T("")), 0.0);
    EXPECT_DOUBLE_EQ(NumberValue(T("abc")), 0.0);
    // Text that is already grouped gives the same result as plain digits. Text that is not a
    // number passes through unchanged, so an empty cell stays empty and does not become 0.00.
    EXPECT_EQ(Shown(T("1500"), T("#,##0")), T("1,500"));
    EXPECT_EQ(Shown(T("1,500"), T("#,##0")), T("1,500"));
    EXPECT_EQ(Shown(T(""), T("#,##0.00")), T(""));
    EXPECT_EQ(Shown(T("abc"), T("#,##0.00")), T("abc"));
}

// thickness / 1000 / λ rounded half away from zero to 4 decimals.
TEST(ConstructionValues, LayerResistance)
{
    struct Case {
        const char* thick;
        const char* lambda;
        const char* r;
    } cases[] = {
        {"12.5", "2.000", "0.0063"},   // 0.00625 rounds away from zero
        {"100.0", "1.600", "0.0625"},
        {"1,000.0", "0.040", "25.0000"}, // the thickness as the grid shows it
        {"50", "0", "0.0000"},          // no conductivity: no resistance
        {"50", "", "0.0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayerResistanceText(T(c.thick), T(c.lambda)), T(c.r)) << c.thick << " / " << c.lambda;
}

TEST(ConstructionValues, TotalResistanceAndTransmittanceOfASeason)
{
    // Rt is 1/a1 + sumR + 1/a2 and K is its reciprocal. For the outer wall, 0.0435 + 0.1563 +
    // 0.1111 gives 0.3109, and 1 / 0.3109 gives 3.22. A zero or empty a1 yields the largest Rt and
    // a K of 0.00. With Rt near 0, K stops at 9,999.99.
    struct Case {
        // When set, only a1 contributes a surface term. Counting the 123 in the ground row would
        // add about 0.0081 and give 0.6192 instead of 0.6111.
        bool oneSurface;
        const char* a1;
        const char* a2;
        double sumR;
        const char* rt;
        const char* k;
    } cases[] = {
        {false, "23", "9", 0.0938 + 0.0625, "0.3109", "3.22"}, // outer wall
        {false, "9", "9", 0.1, "0.3222", "3.10"},              // inner wall
        {true, "9", "123", 0.5, "0.6111", "1.64"},            // ground: α2 ignored
        {false, "0", "9", 0.5, "9,999.9999", "0.00"},         // αo missing
        {false, "", "9", 0.5, "9,999.9999", "0.00"},
        {true, "0", "", 0.5, "9,999.9999", "0.00"},
        {false, "1,000,000", "1,000,000", 0.0, "0.0000", "9,999.99"}, // Rt 0
    };
    for (const Case& c : cases) {
        const SeasonUValues v = CalcSeasonUValues(c.oneSurface, T(c.a1), T(c.a2), c.sumR);
        EXPECT_EQ(v.Rt, T(c.rt)) << c.a1 << " " << c.a2;
        EXPECT_EQ(v.K, T(c.k)) << c.a1 << " " << c.a2;
    }
}

// h' + Lo must not exceed H; dimensions the shape does not use never refuse.
TEST(ConstructionValues, EavesHeightCheckLooksOnlyAtTheShapesDimensions)
{
    // The limit itself still fits: 300 + 1,500 equals 1,800, and one more is refused. Empty texts
    // count as 0, so a blank H accepts a blank sum but refuses an h' of 1. Shape 6 passes with h'
    // 900 over H 0, so that pair is not compared there.
    struct Case {
        int shape;
        const char* h;
        const char* h2;
        const char* lo;
        bool fits;
    } cases[] = {
        {1, "1,800", "300", "1,500", true},
        {1, "1,800", "300", "1,501", false},
        {1, "", "", "", true},
        {1, "", "1", "", false},
        {4, "1,000", "600", "600", false},
        {5, "", "500", "500", true}, // fins only: H, h' and Lo are hidden
        {6, "0", "900", "0", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EavesHeightFits(c.shape, T(c.h), T(c.h2), T(c.lo)), c.fits) << c.shape << " " << c.lo;
}

TEST(ConstructionValues, KindsPagesHelpAndTheStartingKind)
{
    // Indexed by kind. Kinds 3 to 5 share page 2, 6 and 7 share page 3, and 8 and 9 share page 4.
    // The entries for 0 and 10 lie outside the valid kinds and fall back to page 0.
    const int pages[] = {0, 0, 1, 2, 2, 2, 3, 3, 4, 4, 0};
    for (int kind = 0; kind <= 10; ++kind)
        EXPECT_EQ(PageIndexOfWallType(kind), pages[kind]) << kind;
    // Help contexts follow neither the kind nor the page by a fixed offset: kind 1 gives 39 but
    // kind 2 gives 41. Kind 0 gets 38.
    EXPECT_EQ(HelpContextOfWallType(1), 39);
    EXPECT_EQ(HelpContextOfWallType(2), 41);
    EXPECT_EQ(HelpContextOfWallType(9), 42);
    EXPECT_EQ(HelpContextOfWallType(0), 38);
    // Item 501 missing, 0, or outside 1-9 (a damaged file) opens the eaves.
    for (auto [item, kind] : {std::pair{0, 1}, {5, 5}, {9, 9}, {10, 1}, {-2, 1}, {1000, 1}})
        EXPECT_EQ(StartingWallType(item), kind) << item;
}

TEST(ConstructionValues, ProposedSymbolsAreFreeAcrossAllKinds)
{
    ConstructionsTestDocument world;
    clsWalls& walls = world.walls();
    // Asking for a name does not reserve it; a symbol counts as taken only once a wall carries it.
    EXPECT_EQ(NewWallName(walls, 3, QString()), T("OW-01"));
    EXPECT_EQ(NewWallName(walls, 1, QString()), T("E-01"));
    world.AddWall(3, T("OW-01"));
    world.AddWall(3, T("OW-09"));
    // Without a starting name the lowest free number wins, so the gap after OW-01 is filled
    // although OW-09 exists. With a starting name the search goes on upwards from it.
    EXPECT_EQ(NewWallName(walls, 3, QString()), T("OW-02"));
    EXPECT_EQ(NewWallName(walls, 3, T("OW-09")), T("OW-10"));
    // A symbol of another kind blocks it too.
    world.AddWall(4, T("OW-10"));
    EXPECT_EQ(NewWallName(walls, 3, T("OW-09")), T("OW-11"));
}

// --- Glass classes ---

namespace {

GlassClassRecord glassClass(int id, const char* name)
{
    // Each SC and K value differs, so a wrong index shows up in the result.
    GlassClassRecord r;
    r.ID = id;
    r.Name = T(name);
    r.GlassTypeID = 2;
    r.SC = {T("0.8"), T("0.5"), T("0.6")};
    r.K = {T("6.3"), T("4.5")};
    return r;
}

} // namespace

TEST(GlassClassList, ShadingAndTransmittanceFollowTheBlind)
{
    const GlassClassRecord r = glassClass(1, "x");
    struct Case {
        int blind;
        std::array<bool, 3> closed;
        const char* sc1;
        const char* sc2;
        const char* k1;
        const char* k2;
        const char* k3;
    } cases[] = {
        {0, {true, true, true}, "0.80", "0.80", "6.30", "6.30", "6.30"},
        {1, {true, true, true}, "0.50", "0.50", "4.50", "4.50", "4.50"},
        {2, {true, false, false}, "0.60", "0.80", "4.50", "6.30", "6.30"},
        {2, {false, false, true}, "0.80", "0.80", "6.30", "6.30", "4.50"},
    };
    for (const Case& c : cases) {
        // Blind 0 ignores the closed flags and takes the first SC and K. Blind 2 decides for each
        // position: a closed one takes 0.6 and 4.5, an open one 0.8 and 6.3.
        const auto v = clsGlassClassList::GlassValues(r, c.blind, c.closed);
        EXPECT_EQ(v.SC[0], T(c.sc1)) << c.blind;
        EXPECT_EQ(v.SC[1], T(c.sc2)) << c.blind;
        EXPECT_EQ(v.K[0], T(c.k1)) << c.blind;
        EXPECT_EQ(v.K[1], T(c.k2)) << c.blind;
        EXPECT_EQ(v.K[2], T(c.k3)) << c.blind;
    }
}

// A new glass takes the first class in order with its own ID; without any
// class only the net glass ratio is set.
TEST(GlassClassList, NewGlassTakesTheFirstClassInOrder)
{
    ConstructionsTestDocument world;
    clsGlassClassList classes;
    // ID 7 stands before ID 3, so picking the smallest ID would fail here.
    classes.SetList(1, {glassClass(7, "第一"), glassClass(3, "第二")});
    auto glass = world.walls().NewItem();
    classes.SetNewGlassDefaults(*glass);
    EXPECT_EQ(glass->GlassClassID(), 7);
    EXPECT_EQ(glass->GlassClassName(), T("第一"));
    EXPECT_EQ(glass->GlassTypeID(), 2);
    EXPECT_EQ(glass->NetGlassRate(), T("0.85"));
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(glass->SC(s), T("0.80"));
        EXPECT_EQ(glass->K(s), T("6.30"));
    }
    // The second argument is a zero-based position: 2 in list 1 becomes 003, and 0 in list 2
    // becomes 101.
    EXPECT_EQ(clsGlassClassList::ItemText(1, 2, T("x")), T("[003] x"));
    EXPECT_EQ(clsGlassClassList::ItemText(2, 0, T("y")), T("[101] y"));

    clsGlassClassList none;
    auto bare = world.walls().NewItem();
    none.SetNewGlassDefaults(*bare);
    EXPECT_EQ(bare->GlassClassID(), 0);
    EXPECT_EQ(bare->NetGlassRate(), T("0.85"));
    EXPECT_TRUE(bare->K(1).isEmpty());
}

// --- Wall materials ---

namespace {

std::vector<WallMaterialRecord> materials(int count)
{
    // Even positions carry only λ and odd ones only R, so neighbouring items show whether a lookup
    // leaves the missing value empty.
    std::vector<WallMaterialRecord> list;
    for (int i = 0; i < count; ++i) {
        WallMaterialRecord r;
        r.ID = 1000 + i;
        r.Name = QStringLiteral("m%1").arg(i);
        r.λ = i % 2 ? QString() : T("0.0415");
        r.R = i % 2 ? T("0.15") : QString();
        r.PictureFileTitle = T("brick.svg");
        list.push_back(r);
    }
    return list;
}

} // namespace

TEST(WallMaterialList, NumbersFindAndTheLimitsOfTheNumbering)
{
    clsWallMaterialList list;
    list.SetList(1, materials(105)); // more than the numbering holds
    list.SetList(2, materials(3));
    // List 1 owns numbers 1 to 100, so the last five of the 105 are dropped and cannot run into
    // list 2.
    ASSERT_EQ(list.List(1).size(), 100u);
    EXPECT_EQ(list.List(1).back().Number, 100);
    EXPECT_EQ(list.List(2).front().Number, 101);
    // Both lists contain ID 1002, so the list argument decides: third in list 2 is 103. An unknown
    // ID gives 0, which is no item's number.
    EXPECT_EQ(list.NumberOf(2, 1002), 103);
    EXPECT_EQ(list.NumberOf(1, 999), 0);
    EXPECT_EQ(clsWallMaterialList::ItemText(list.List(1)[4]), T("[005] m4"));
    EXPECT_EQ(clsWallMaterialList::NumberOfItemText(T("[012] x")), 12);
    EXPECT_EQ(clsWallMaterialList::NumberOfItemText(T("no number")), 0);

    // λ and R come from the fields, not from their shown text (0.042).
    WallLayerData layer;
    // Set beforehand to show that a lookup fills in the material but leaves the thickness alone.
    layer.Thick = T("25");
    ASSERT_TRUE(list.FindByNumber(1, layer));
    EXPECT_EQ(layer.BelongID, 1);
    EXPECT_EQ(layer.MaterialID, 1000);
    EXPECT_EQ(layer.λ, T("0.0415"));
    EXPECT_EQ(layer.R, T(""));
    EXPECT_EQ(layer.Thick, T("25"));
    // The same layer is reused on purpose: the λ from the first lookup must be cleared, not left
    // beside the new R.
    ASSERT_TRUE(list.FindByNumber(102, layer));
    EXPECT_EQ(layer.BelongID, 2);
    EXPECT_EQ(layer.λ, T(""));
    EXPECT_EQ(layer.R, T("0.15"));
    // 104 is the first number past the three items of list 2.
    for (int number : {0, 104, 999, 1000, -1})
        EXPECT_FALSE(list.FindByNumber(number, layer)) << number;
    EXPECT_EQ(clsWallMaterialList::ShownValue(T("")), T("-"));
    EXPECT_EQ(clsWallMaterialList::ShownValue(T("0.0415")), T("0.042"));

    // Starting at 101, 900 items would reach 1000; the numbering ends at 999, so one is dropped.
    std::vector<WallMaterialRecord> users = materials(900);
    list.SetList(2, users);
    ASSERT_EQ(list.List(2).size(), 899u);
    EXPECT_EQ(list.List(2).back().Number, 999);
}

// Digits step through the items whose number begins with them, wrapping once.
TEST(WallMaterialList, DigitTypeAhead)
{
    clsWallMaterialList list;
    list.SetList(2, materials(3)); // 101, 102, 103
    const auto& users = list.List(2);
    // Positions are zero-based, and -1 means no current item on the way in and no match on the way
    // out.
    EXPECT_EQ(clsWallMaterialList::NextByDigit(users, -1, u'1'), 0);
    EXPECT_EQ(clsWallMaterialList::NextByDigit(users, 0, u'1'), 1);
    EXPECT_EQ(clsWallMaterialList::NextByDigit(users, 2, u'1'), 0);
    EXPECT_EQ(clsWallMaterialList::NextByDigit(users, 1, u'5'), -1);
    list.SetList(1, materials(12)); // 001 ... 012
    // The match is on the padded three-digit number, so 0 finds 005 after 004.
    EXPECT_EQ(clsWallMaterialList::NextByDigit(list.List(1), 3, u'0'), 4);
    EXPECT_EQ(clsWallMaterialList::NextByDigit({}, -1, u'1'), -1);
}
