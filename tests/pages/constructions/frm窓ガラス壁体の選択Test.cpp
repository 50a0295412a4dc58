// The room-wall picker over a small catalogue: the constructions each
// direction offers and the one each direction group remembers, what
// StoreRoomWall writes per kind, entries naming items the lists lack, and
// the registration flow with its events in single and continuous mode.
#include "pages/constructions/frm窓ガラス壁体の選択.h"

#include "ConstructionsTestDocument.h"

#include "platform/DaoRecordset.h"
#include "support/XKeys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>

#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace {

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString K(int id)
{
    return QStringLiteral("K%1").arg(id);
}

QStringList texts(const QTreeWidget* list, int col = 0)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(col);
    return out;
}

class RoomWallPicker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        eave = world.AddWall(1, T("庇A"));
        eave->SetGlassRoofTypeID(4);
        world.walls().Update(eave);
        glass = world.AddWall(2, T("G1"));
        glass->SetDefaultGlassRoofID(eave->ID());
        world.walls().Update(glass);
        plainGlass = world.AddWall(2, T("G2"));
        outer1 = world.AddWall(3, T("W1"));
        outer2 = world.AddWall(3, T("W2"));
        roof = world.AddWall(4, T("R1"));
        piloti = world.AddWall(5, T("P1"));
        inner = world.AddWall(6, T("I1"));
        ceiling = world.AddWall(7, T("C1"));
        under = world.AddWall(8, T("U1"));
        slab = world.AddWall(9, T("S1"));
        clsDataDocument& d = world.document();
        gapId = add(d.rs非空調室条件_隣室温度差係数,
                    {{"Order", 901}, {"Name", T("廊下")}, {"Expression1", T("0.4*(to-tr)")},
                     {"Expression2", T("0.4*(tr-to)")}});
        tempId = add(d.rs非空調室条件_隣室温度, {{"Order", 901}, {"Name", T("機械室")},
                                                  {"AdjoiningRoomTemp1", T("35")}, {"AdjoiningRoomTemp3", T("")}});
    }

    static int add(DaoRecordset& rs, const QList<QPair<const char*, DaoValue>>& values)
    {
        rs.AddNew();
        for (const auto& v : values)
            rs.SetValue(QString::fromUtf8(v.first), v.second);
        rs.Update();
        rs.MoveLast();
        return rs.Value(QStringLiteral("ID")).ToLong();
    }

public:
    ConstructionsTestDocument world;
    std::shared_ptr<clsWall> eave, glass, plainGlass, outer1, outer2, roof, piloti, inner, ceiling, under, slab;
    int gapId = 0, tempId = 0;
};

} // namespace

TEST_F(RoomWallPicker, EachDirectionListsItsKindsAndEavesAreNeverConstructions)
{
    frm窓ガラス壁体の選択 dlg;
    EXPECT_EQ(dlg.windowTitle(), T("窓ガラス・壁体の選択"));
    EXPECT_EQ(texts(dlg.lvwDirList), QStringList({T(" N"), T(" NE"), T(" E"), T(" SE"), T(" S"), T(" SW"),
                                                 T(" W"), T(" NW"), T(" 水平"), T(" 日影"), T(" 内壁類")}));
    EXPECT_EQ(texts(dlg.lvwGlassRoofList), QStringList({T("(なし)"), T("庇A")}));
    EXPECT_EQ(dlg.lvwGlassRoofList->topLevelItem(1)->text(1), T("庇のみ"));
    // Autumn is off: summer and winter only, an empty temperature shows "-".
    ASSERT_EQ(dlg.lvwUnAirConRoomTempList->columnCount(), 3);
    QTreeWidgetItem* temp = dlg.lvwUnAirConRoomTempList->topLevelItem(dlg.lvwUnAirConRoomTempList->topLevelItemCount() - 1);
    EXPECT_EQ(temp->text(1), T("35"));
    EXPECT_EQ(temp->text(2), T("-"));
    EXPECT_EQ(texts(dlg.lvwGroundList).last(), T("(外気接周長計算)"));

    const struct {
        int Direction;
        QStringList Walls;
    } cases[] = {
        {3, {T("G1"), T("G2"), T("W1"), T("W2")}},
        {7, {T("G1"), T("G2"), T("W1"), T("W2")}},
        {2, {T("R1"), T("G1"), T("G2"), T("W1"), T("W2")}},
        {1, {T("P1"), T("G1"), T("G2"), T("W1"), T("W2")}},
        {0, {T("I1"), T("C1"), T("U1"), T("S1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Direction);
        ASSERT_TRUE(dlg.ClickItem(dlg.lvwDirList, K(c.Direction)));
        EXPECT_EQ(texts(dlg.lvwWallList), c.Walls);
        EXPECT_TRUE(dlg.cmdOk->isEnabled());
    }
    EXPECT_EQ(dlg.DirText(), T(" 内壁類"));
}

// The tip of an outer wall shows its name as written: markup in a name is
// neither drawn nor a link.
TEST_F(RoomWallPicker, ATipShowsTheNameAsWritten)
{
    const QString name = T("<b>外壁</b><a href=\"x\">A&amp;B</a>");
    world.AddWall(3, name);
    frm窓ガラス壁体の選択 dlg;
    ASSERT_TRUE(dlg.ClickItem(dlg.lvwDirList, K(3)));
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < dlg.lvwWallList->topLevelItemCount(); ++i)
        if (dlg.lvwWallList->topLevelItem(i)->text(0) == name)
            item = dlg.lvwWallList->topLevelItem(i);
    ASSERT_NE(item, nullptr);
    // What the tip shows: rich text as a text document draws it, else the text.
    const QString tip = item->toolTip(0);
    QString shown = tip;
    if (Qt::mightBeRichText(tip)) {
        QTextDocument document;
        document.setHtml(tip);
        shown = document.toPlainText();
    }
    EXPECT_EQ(shown.toStdString(), (name + QLatin1Char('\n') + name).toStdString()) << tip.toStdString();
}

TEST_F(RoomWallPicker, EachDirectionGroupKeepsItsLastConstruction)
{
    frm窓ガラス壁体の選択 dlg;
    dlg.ClickItem(dlg.lvwDirList, K(3));
    dlg.ClickItem(dlg.lvwWallList, K(outer2->ID()));
    dlg.ClickItem(dlg.lvwDirList, K(2));
    dlg.ClickItem(dlg.lvwWallList, K(roof->ID()));
    dlg.ClickItem(dlg.lvwDirList, K(5));
    EXPECT_EQ(dlg.WallText(), T("W2"));
    dlg.ClickItem(dlg.lvwDirList, K(2));
    EXPECT_EQ(dlg.WallText(), T("R1"));
}

// What StoreRoomWall writes after a choice, with the texts the wall grid shows.
TEST_F(RoomWallPicker, StoreWritesTheItemsOfTheConstructionsKind)
{
    struct Case {
        const char* Why;
        int Direction;
        std::function<int(RoomWallPicker&)> Wall;
        std::function<void(frm窓ガラス壁体の選択&, RoomWallPicker&)> Choose;
        clsRoomWall::Data Want; // Parent, Width... stay default
        const char* GlassRoofText; // windows only: the eave list keeps its choice
        const char* SpecialText;
    };
    auto data = [](int dir, int glassRoof, int typeIndex, int u0, int u1, int ground, int rule) {
        clsRoomWall::Data d;
        d.DirectionID = dir;
        d.GlassRoofID = glassRoof;
        d.UnAirConRoomTypeIndex = typeIndex;
        d.UnAirConRoomID = {u0, u1};
        d.GroundTempID = ground;
        d.OuterWallGlassCalcID = rule;
        return d;
    };
    const int eaveId = eave->ID();
    const Case cases[] = {
        {"a window facing south takes its default eave", 7, [](RoomWallPicker& t) { return t.glass->ID(); },
         [](frm窓ガラス壁体の選択&, RoomWallPicker&) {}, data(7, eaveId, 0, 0, 0, 0, 2), "庇A", ""},
        {"a window without default eave has none", 7, [](RoomWallPicker& t) { return t.plainGlass->ID(); },
         [](frm窓ガラス壁体の選択&, RoomWallPicker&) {}, data(7, 0, 0, 0, 0, 0, 2), "(なし)", ""},
        {"a horizontal window drops the eave the hidden list keeps", 2,
         [](RoomWallPicker& t) { return t.glass->ID(); }, [](frm窓ガラス壁体の選択&, RoomWallPicker&) {},
         data(2, 0, 0, 0, 0, 0, 2), "庇A", ""},
        {"an outer wall subtracting the window area", 7, [](RoomWallPicker& t) { return t.outer1->ID(); },
         [](frm窓ガラス壁体の選択& d, RoomWallPicker&) { d.ClickItem(d.lvwOuterWallGlassCalcList, K(1)); },
         data(7, 0, 0, 0, 0, 0, 1), nullptr, "窓ガラス面積を差引く"},
        {"a piloti floor not subtracting", 1, [](RoomWallPicker& t) { return t.piloti->ID(); },
         [](frm窓ガラス壁体の選択& d, RoomWallPicker&) { d.ClickItem(d.lvwOuterWallGlassCalcList, K(2)); },
         data(1, 0, 0, 0, 0, 0, 2), nullptr, "窓ガラス面積を差引かない"},
        {"an inner wall on tab 1 takes a temperature-difference entry", 0,
         [](RoomWallPicker& t) { return t.inner->ID(); },
         [](frm窓ガラス壁体の選択& d, RoomWallPicker& t) {
             d.SelectUnAirTab(1);
             d.ClickItem(d.lvwUnAirConRoomTempGapList, K(t.gapId));
         },
         data(0, 0, 0, 0, 0, 0, 2), nullptr, "廊下"},
        {"a ceiling on tab 2 takes a temperature entry", 0, [](RoomWallPicker& t) { return t.ceiling->ID(); },
         [](frm窓ガラス壁体の選択& d, RoomWallPicker& t) {
             d.SelectUnAirTab(2);
             d.ClickItem(d.lvwUnAirConRoomTempList, K(t.tempId));
         },
         data(0, 0, 1, 0, 0, 0, 2), nullptr, "機械室"},
        {"a slab in perimeter mode", 0, [](RoomWallPicker& t) { return t.slab->ID(); },
         [](frm窓ガラス壁体の選択& d, RoomWallPicker&) { d.ClickItem(d.lvwGroundList, K(0)); },
         data(0, 0, 0, 0, 0, 0, 2), nullptr, "(外気接周長計算)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        frm窓ガラス壁体の選択 dlg;
        ASSERT_TRUE(dlg.ClickItem(dlg.lvwDirList, K(c.Direction)));
        const int wallId = c.Wall(*this);
        ASSERT_TRUE(dlg.ClickItem(dlg.lvwWallList, K(wallId)));
        c.Choose(dlg, *this);
        clsRoomWall entry;
        entry.SetGlassRoofID(99); // every field is written
        dlg.StoreRoomWall(entry);
        clsRoomWall::Data want = c.Want;
        want.WallID = wallId;
        if (want.UnAirConRoomTypeIndex == 0 && QString::fromUtf8(c.SpecialText) == T("廊下"))
            want.UnAirConRoomID[0] = gapId;
        if (want.UnAirConRoomTypeIndex == 1)
            want.UnAirConRoomID[1] = tempId;
        EXPECT_EQ(entry.GetData(), want);
        if (c.GlassRoofText) {
            EXPECT_EQ(dlg.GlassRoofText(), T(c.GlassRoofText));
        }
        EXPECT_EQ(dlg.SpecialText(), T(c.SpecialText));

        // Loaded into a second, hidden instance, the entry gives the same texts.
        frm窓ガラス壁体の選択 hidden;
        hidden.LoadRoomWall(&entry);
        clsRoomWall again;
        hidden.StoreRoomWall(again);
        EXPECT_EQ(again.GetData(), want);
        EXPECT_EQ(hidden.WallText(), dlg.WallText());
        EXPECT_EQ(hidden.SpecialText(), T(c.SpecialText));
    }
}

// An entry naming a neighbour room, a construction or an eave that is no
// longer there reads back as 0 and blank, never as some other item.
TEST_F(RoomWallPicker, MissingItemsOfAnEntryReadAsNothing)
{
    frm窓ガラス壁体の選択 dlg;
    clsRoomWall entry;
    entry.SetDirectionID(0);
    entry.SetWallID(inner->ID());
    entry.SetUnAirConRoomID(0, 98765);
    dlg.LoadRoomWall(&entry);
    EXPECT_EQ(dlg.SpecialText(), QString());
    clsRoomWall back;
    dlg.StoreRoomWall(back);
    EXPECT_EQ(back.UnAirConRoomID(0), 0);
    EXPECT_EQ(back.WallID(), inner->ID());

    entry.SetDirectionID(7);
    entry.SetWallID(4242);
    dlg.LoadRoomWall(&entry);
    EXPECT_EQ(dlg.WallText(), QString());
    EXPECT_FALSE(dlg.cmdOk->isEnabled());
    EXPECT_EQ(dlg.SpecialArea(), 0);
    dlg.StoreRoomWall(back);
    EXPECT_EQ(back.WallID(), 0);

    entry.SetWallID(glass->ID());
    entry.SetGlassRoofID(4343);
    dlg.LoadRoomWall(&entry);
    EXPECT_EQ(dlg.GlassRoofText(), QString());
    dlg.StoreRoomWall(back);
    EXPECT_EQ(back.GlassRoofID(), 0);
}

TEST_F(RoomWallPicker, ContinuousModeRegistersMovesAndGreysThroughItsEvents)
{
    frm窓ガラス壁体の選択 dlg;
    std::vector<std::string> events;
    bool cancelRegist = false, allowMove = true, grey = false;
    int moves = 0;
    dlg.Regist = [&](bool& cancel) {
        events.push_back("Regist");
        cancel = cancelRegist;
    };
    dlg.EnabledMoveNext = [&](bool& enabled) {
        events.push_back("EnabledMoveNext");
        enabled = allowMove;
    };
    dlg.MoveNext = [&] {
        events.push_back("MoveNext");
        if (++moves == 2)
            dlg.SetContinuousMode(false);
    };
    dlg.SetOuterWallGlassCalcFlg = [&] { events.push_back("SetOuterWallGlassCalcFlg"); };
    dlg.OuterWallGlassCalcCheck = [&](bool& result) {
        events.push_back("OuterWallGlassCalcCheck");
        result = grey;
    };
    using V = std::vector<std::string>;

    EXPECT_TRUE(dlg.ContinuousMode());
    EXPECT_EQ(dlg.cmdOk->text(), T("設定して次へ"));
    EXPECT_EQ(dlg.cmdCancel->text(), T("閉じる"));
    dlg.ClickItem(dlg.lvwDirList, K(7));
    dlg.ClickItem(dlg.lvwWallList, K(outer1->ID()));
    dlg.ClickItem(dlg.lvwOuterWallGlassCalcList, K(1));
    dlg.show();
    events.clear();

    // A cancelled registration raises nothing more.
    cancelRegist = true;
    dlg.OkClick();
    EXPECT_EQ(events, V({"Regist"}));
    EXPECT_FALSE(dlg.OK());
    cancelRegist = false;

    // The next row greys "subtract" while it is selected: OK is disabled.
    events.clear();
    grey = true;
    dlg.OkClick();
    EXPECT_EQ(events, V({"Regist", "EnabledMoveNext", "MoveNext", "SetOuterWallGlassCalcFlg",
                         "OuterWallGlassCalcCheck"}));
    EXPECT_TRUE(dlg.OK());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.lvwOuterWallGlassCalcList->topLevelItem(0)->isDisabled());
    EXPECT_FALSE(dlg.cmdOk->isEnabled());
    EXPECT_FALSE(dlg.ClickItem(dlg.lvwOuterWallGlassCalcList, K(1)));
    dlg.ClickItem(dlg.lvwOuterWallGlassCalcList, K(2));
    EXPECT_TRUE(dlg.cmdOk->isEnabled());

    // No move allowed: the dialog stays open with its choice.
    events.clear();
    allowMove = false;
    dlg.OkClick();
    EXPECT_EQ(events, V({"Regist", "EnabledMoveNext"}));
    EXPECT_TRUE(dlg.isVisible());
    allowMove = true;

    // The owner ends the mode on the last row: the next OK closes.
    dlg.OkClick();
    EXPECT_FALSE(dlg.ContinuousMode());
    EXPECT_EQ(dlg.cmdOk->text(), T("OK"));
    dlg.OkClick();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.OK());

    // Shown again, the result starts false; Cancel and the close box hide it.
    dlg.show();
    EXPECT_FALSE(dlg.OK());
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.OK());

    // A double-click on the empty part of a list does nothing.
    dlg.show();
    events.clear();
    dlg.DoubleClickItem(dlg.lvwWallList, nullptr);
    EXPECT_TRUE(events.empty());
    dlg.DoubleClickItem(dlg.lvwWallList, dlg.lvwWallList->topLevelItem(0));
    EXPECT_EQ(events.front(), "Regist");
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(RoomWallPicker, AnInstanceUsedHiddenNeverGreysAndLoadingNothingKeepsTheChoice)
{
    frm窓ガラス壁体の選択 dlg;
    dlg.ClickItem(dlg.lvwDirList, K(2));
    dlg.ClickItem(dlg.lvwWallList, K(roof->ID()));
    dlg.LoadRoomWall(nullptr);
    EXPECT_EQ(dlg.WallText(), T("R1"));
    EXPECT_EQ(dlg.DirText(), T(" 水平"));
    EXPECT_FALSE(dlg.lvwOuterWallGlassCalcList->topLevelItem(0)->isDisabled());
    // The rule list starts on its first item.
    EXPECT_EQ(dlg.SpecialText(), T("窓ガラス面積を差引く"));
}

// Settings are stored at the end only by an instance that was shown.
TEST_F(RoomWallPicker, OnlyAShownInstanceStoresItsSettings)
{
    auto stored = [] {
        frm窓ガラス壁体の選択 probe;
        return clsRegistry::Program().GetFormSettingLong(&probe, QStringLiteral("PaneWidth1"), -1);
    };
    { frm窓ガラス壁体の選択 hidden; }
    EXPECT_EQ(stored(), -1);
    {
        frm窓ガラス壁体の選択 shown;
        shown.show();
        shown.sprPane->setSizes({150, 200, 300});
        shown.CancelClick();
    }
    EXPECT_EQ(stored(), 150 * 15);
}

// Right and Left move between the direction, construction and condition
// lists; PageType picks the list that gets the focus.
TEST_F(RoomWallPicker, ArrowKeysAndPageTypeMoveTheFocusBetweenTheLists)
{
    frm窓ガラス壁体の選択 dlg;
    dlg.ClickItem(dlg.lvwDirList, K(7));
    dlg.ClickItem(dlg.lvwWallList, K(outer1->ID()));
    dlg.SetPageType(4);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    EXPECT_TRUE(dlg.lvwOuterWallGlassCalcList->hasFocus());
    const struct {
        QTreeWidget* From;
        Qt::Key Key;
        QTreeWidget* To;
    } moves[] = {{dlg.lvwOuterWallGlassCalcList, Qt::Key_Left, dlg.lvwWallList},
                 {dlg.lvwWallList, Qt::Key_Left, dlg.lvwDirList},
                 {dlg.lvwDirList, Qt::Key_Right, dlg.lvwWallList},
                 {dlg.lvwWallList, Qt::Key_Right, dlg.lvwOuterWallGlassCalcList}};
    for (const auto& m : moves) {
        m.From->setFocus();
        QTest::keyClick(m.From, m.Key);
        EXPECT_TRUE(m.To->hasFocus()) << m.From->objectName().toStdString() << " " << int(m.Key);
    }
    dlg.SetPageType(2);
    EXPECT_TRUE(dlg.lvwWallList->hasFocus());
    dlg.CancelClick();
}

// Enter in a list applies the choice as OK does, the keys coming through
// the window as from the screen: in continuous mode each list registers the
// choice and the window stays for the next wall; otherwise it closes with
// OK. While OK is greyed Enter moves on to the next list and Shift+Enter
// back, registering nothing. Enter on a button presses that button.
TEST_F(RoomWallPicker, EnterInAListAppliesTheChoiceAndOnAButtonPressesIt)
{
    frm窓ガラス壁体の選択 dlg;
    int regists = 0, moves = 0;
    bool grey = false;
    dlg.Regist = [&](bool&) { ++regists; };
    dlg.EnabledMoveNext = [](bool& enabled) { enabled = true; };
    dlg.MoveNext = [&] { ++moves; };
    dlg.OuterWallGlassCalcCheck = [&](bool& result) { result = grey; };
    dlg.ClickItem(dlg.lvwDirList, K(7));
    dlg.ClickItem(dlg.lvwWallList, K(outer1->ID()));
    dlg.ClickItem(dlg.lvwOuterWallGlassCalcList, K(1));
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    const XKeys::Stroke enter = XKeys::NamedStroke(Qt::Key_Return);
    XKeys::Stroke shiftEnter = enter;
    shiftEnter.Modifiers = Qt::ShiftModifier;
    shiftEnter.State = 1;

    ASSERT_TRUE(dlg.ContinuousMode());
    for (QTreeWidget* list : {dlg.lvwDirList, dlg.lvwWallList, dlg.lvwOuterWallGlassCalcList}) {
        const int before = regists;
        list->setFocus();
        XKeys::SendToWindow(list, enter);
        EXPECT_EQ(regists, before + 1) << list->objectName().toStdString();
        EXPECT_EQ(moves, regists) << list->objectName().toStdString();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(dlg.OK());
        EXPECT_EQ(dlg.WallText(), T("W1"));
    }

    // "Subtract" greyed while it is the choice: OK is greyed, and Enter
    // walks the lists.
    grey = true;
    dlg.LoadRoomWall(nullptr);
    ASSERT_FALSE(dlg.cmdOk->isEnabled());
    const int kept = regists;
    dlg.lvwWallList->setFocus();
    XKeys::SendToWindow(dlg.lvwWallList, enter);
    EXPECT_TRUE(dlg.lvwOuterWallGlassCalcList->hasFocus());
    XKeys::SendToWindow(dlg.lvwOuterWallGlassCalcList, shiftEnter);
    EXPECT_TRUE(dlg.lvwWallList->hasFocus());
    EXPECT_EQ(regists, kept);
    grey = false;
    dlg.LoadRoomWall(nullptr);
    ASSERT_TRUE(dlg.cmdOk->isEnabled());

    // Without continuous mode Enter in a list closes the window with OK.
    dlg.SetContinuousMode(false);
    dlg.lvwWallList->setFocus();
    XKeys::SendToWindow(dlg.lvwWallList, enter);
    EXPECT_EQ(regists, kept + 1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.OK());

    // Enter on the focused OK and Cancel buttons presses them.
    const struct {
        QPushButton* button;
        int registers;
        bool ok;
    } buttons[] = {{dlg.cmdOk, 1, true}, {dlg.cmdCancel, 0, false}};
    for (const auto& b : buttons) {
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        const int before = regists;
        b.button->setFocus();
        XKeys::SendToWindow(b.button, enter);
        EXPECT_EQ(regists, before + b.registers) << b.button->objectName().toStdString();
        EXPECT_FALSE(dlg.isVisible()) << b.button->objectName().toStdString();
        EXPECT_EQ(dlg.OK(), b.ok) << b.button->objectName().toStdString();
    }
}

// In continuous mode each Enter registers a wall and loads the next, whose
// kind may show another list of the third pane or the other tab of the
// unconditioned rooms: the list shown takes the focus, so that Down moves
// in that list (never on to the buttons) and the next Enter registers again.
TEST_F(RoomWallPicker, TheNextWallsListTakesTheFocusInContinuousMode)
{
    auto entry = [](int direction, const std::shared_ptr<clsWall>& wall, int unAirTab) {
        clsRoomWall w;
        w.SetDirectionID(direction);
        w.SetWallID(wall->ID());
        w.SetUnAirConRoomTypeIndex(unAirTab - 1);
        return w;
    };
    frm窓ガラス壁体の選択 dlg;
    const struct {
        clsRoomWall Wall;
        QTreeWidget* Focus; // the list that has the focus once it is loaded
        const char* Why;
    } rows[] = {
        {entry(0, ceiling, 2), dlg.lvwUnAirConRoomTempList, "the other tab of the unconditioned rooms"},
        {entry(0, inner, 1), dlg.lvwUnAirConRoomTempGapList, "back to the first tab"},
        {entry(0, under, 1), dlg.lvwGroundList, "the ground depths of an underground wall"},
        {entry(7, outer1, 1), dlg.lvwOuterWallGlassCalcList, "the window-area rules of an outer wall"},
        {entry(0, ceiling, 2), dlg.lvwUnAirConRoomTempList, "the second tab from another list"},
        {entry(7, glass, 1), dlg.lvwGlassRoofList, "the eaves of a window"},
        {entry(2, glass, 1), dlg.lvwWallList, "a horizontal window has no eaves: its construction"},
    };
    size_t next = 0;
    dlg.Regist = [](bool&) {};
    dlg.EnabledMoveNext = [](bool& enabled) { enabled = true; };
    dlg.MoveNext = [&] {
        if (next < std::size(rows))
            dlg.LoadRoomWall(&rows[next++].Wall);
    };
    const clsRoomWall first = entry(0, inner, 1);
    dlg.LoadRoomWall(&first);
    dlg.SetPageType(2);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    ASSERT_TRUE(dlg.lvwWallList->hasFocus());
    // Right goes from the construction into the list of the first tab.
    XKeys::SendToWindow(&dlg, XKeys::NamedStroke(Qt::Key_Right));
    ASSERT_TRUE(dlg.lvwUnAirConRoomTempGapList->hasFocus());

    for (const auto& row : rows) {
        SCOPED_TRACE(row.Why);
        XKeys::SendToWindow(&dlg, XKeys::NamedStroke(Qt::Key_Return));
        ASSERT_EQ(next, size_t(&row - rows + 1)) << "Enter registered and moved on";
        // (A key on a button would press it: the walk stops at a fault.)
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, row.Focus) << (focus ? focus->objectName().toStdString() : "no focus");
        const int before = row.Focus->indexOfTopLevelItem(row.Focus->currentItem());
        XKeys::SendToWindow(&dlg, XKeys::NamedStroke(Qt::Key_Down));
        ASSERT_EQ(QApplication::focusWidget(), row.Focus) << "Down stays in the list";
        if (row.Focus->topLevelItemCount() > before + 1) {
            EXPECT_EQ(row.Focus->indexOfTopLevelItem(row.Focus->currentItem()), before + 1) << "Down moves in it";
        }
        // Back up, so that the row registered is the one loaded.
        XKeys::SendToWindow(&dlg, XKeys::NamedStroke(Qt::Key_Up));
    }
    // A click on the other tab while its list has the focus: the list of
    // the tab shown takes it.
    const clsRoomWall tab1 = entry(0, inner, 1);
    dlg.LoadRoomWall(&tab1);
    dlg.lvwUnAirConRoomTempGapList->setFocus();
    QTest::mouseClick(dlg.tabPageUnAir, Qt::LeftButton, {}, dlg.tabPageUnAir->tabRect(1).center());
    EXPECT_EQ(dlg.tabPageUnAir->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), dlg.lvwUnAirConRoomTempList);
    dlg.CancelClick();
}

// In every list of the picker the item highlighted is the one the keys act
// from: after Enter has registered a wall and loaded the next, Down moves
// on from the next wall's item and Enter registers the item below it. The
// rule list is loaded while the inner wall before had "subtract" greyed,
// as the rooms page greys it for the inner walls.
TEST_F(RoomWallPicker, TheKeysActFromTheItemHighlightedInEveryList)
{
    clsDataDocument& d = world.document();
    const int gap2 = add(d.rs非空調室条件_隣室温度差係数, {{"Order", 902}, {"Name", T("倉庫")},
                                                          {"Expression1", T("0.5*(to-tr)")},
                                                          {"Expression2", T("0.5*(tr-to)")}});
    const int temp2 = add(d.rs非空調室条件_隣室温度, {{"Order", 902}, {"Name", T("倉庫")}, {"AdjoiningRoomTemp1", T("30")}});
    DaoRecordset probe = d.rs設計用地中温度.Clone();
    probe.SetIndex(T("Main"));
    probe.Seek(T("="), 0);
    if (probe.NoMatch()) {
        d.rs設計用地中温度.AddNew();
        d.rs設計用地中温度.SetValue(T("DataID"), 0);
        d.rs設計用地中温度.SetValue(T("Value1"), T("16.5"));
        d.rs設計用地中温度.Update();
    }

    using Data = clsRoomWall::Data;
    auto data = [](int dir, const std::shared_ptr<clsWall>& wall, const std::function<void(Data&)>& more = {}) {
        Data w;
        w.DirectionID = dir;
        w.WallID = wall->ID();
        if (more)
            more(w);
        return w;
    };
    const int eaveId = eave->ID();
    auto eaveOf = [](int id) { return [id](Data& w) { w.GlassRoofID = id; }; };
    auto gapOf = [](int id) { return [id](Data& w) { w.UnAirConRoomID[0] = id; }; };
    auto tempOf = [](int id) {
        return [id](Data& w) {
            w.UnAirConRoomTypeIndex = 1;
            w.UnAirConRoomID[1] = id;
        };
    };
    auto groundOf = [](int id) { return [id](Data& w) { w.GroundTempID = id; }; };
    auto ruleOf = [](int id) { return [id](Data& w) { w.OuterWallGlassCalcID = id; }; };
    using List = QTreeWidget* frm窓ガラス壁体の選択::*;
    using D = frm窓ガラス壁体の選択;
    const struct {
        const char* Why;
        Data Before; // registered by the first Enter, with the focus in From
        List From;
        Data Next; // loaded then; its list has the focus
        List Focus;
        Data Want; // registered after Down and Enter
    } cases[] = {
        {"directions", data(7, glass), &D::lvwDirList, data(3, outer1, ruleOf(2)), &D::lvwDirList,
         data(4, outer1, ruleOf(2))},
        {"constructions", data(7, glass), &D::lvwWallList, data(7, outer1, ruleOf(1)), &D::lvwWallList,
         data(7, outer2, ruleOf(1))},
        {"eaves", data(7, glass, eaveOf(eaveId)), &D::lvwGlassRoofList, data(5, glass, eaveOf(0)),
         &D::lvwGlassRoofList, data(5, glass, eaveOf(eaveId))},
        {"temperature differences", data(0, inner, gapOf(gap2)), &D::lvwUnAirConRoomTempGapList,
         data(0, inner, gapOf(gapId)), &D::lvwUnAirConRoomTempGapList, data(0, inner, gapOf(gap2))},
        {"neighbour temperatures", data(0, ceiling, tempOf(temp2)), &D::lvwUnAirConRoomTempList,
         data(0, ceiling, tempOf(tempId)), &D::lvwUnAirConRoomTempList, data(0, ceiling, tempOf(temp2))},
        {"ground depths", data(0, under, groundOf(2)), &D::lvwGroundList, data(0, slab, groundOf(1)),
         &D::lvwGroundList, data(0, slab, groundOf(2))},
        {"window-area rules, loaded while greyed", data(0, inner, gapOf(gapId)), &D::lvwUnAirConRoomTempGapList,
         data(7, outer1, ruleOf(1)), &D::lvwOuterWallGlassCalcList, data(7, outer1, ruleOf(2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        frm窓ガラス壁体の選択 dlg;
        std::vector<Data> registered;
        bool moved = false;
        clsRoomWall before, next;
        before.SetData(c.Before);
        next.SetData(c.Next);
        dlg.Regist = [&](bool&) {
            clsRoomWall w;
            dlg.StoreRoomWall(w);
            registered.push_back(w.GetData());
        };
        dlg.EnabledMoveNext = [](bool& enabled) { enabled = true; };
        dlg.MoveNext = [&] {
            if (!std::exchange(moved, true))
                dlg.LoadRoomWall(&next);
        };
        dlg.OuterWallGlassCalcCheck = [&](bool& result) {
            result = frm窓ガラス壁体の選択::SelectedKey(dlg.lvwDirList) == K(0);
        };
        dlg.LoadRoomWall(&before);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        (dlg.*c.From)->setFocus();
        XKeys::SendToWindow(&dlg, XKeys::NamedStroke(Qt::Key_Return));
        ASSERT_TRUE(moved);
        QTreeWidget* list = dlg.*c.Focus;
        ASSERT_EQ(QApplication::focusWidget(), list);
        ASSERT_EQ(list->selectedItems().size(), 1);
        EXPECT_EQ(list->currentItem(), list->selectedItems().first()) << "the keys stand on the item highlighted";
        XKeys::SendToWindow(&dlg, XKeys::NamedStroke(Qt::Key_Down));
        XKeys::SendToWindow(&dlg, XKeys::NamedStroke(Qt::Key_Return));
        ASSERT_EQ(registered.size(), 2u);
        EXPECT_EQ(registered[0], c.Before);
        EXPECT_EQ(registered[1], c.Want);
        dlg.CancelClick();
    }
}

// An entry naming an eave the list lacks highlights none; the focus coming
// into that list by Right leaves the keys on no item either, so that Down
// takes the first item, the one shown highlighted then.
TEST_F(RoomWallPicker, AListWithNothingHighlightedStartsTheKeysAtItsFirstItem)
{
    frm窓ガラス壁体の選択 dlg;
    clsRoomWall entry;
    entry.SetDirectionID(5);
    entry.SetWallID(glass->ID());
    entry.SetGlassRoofID(4343);
    dlg.LoadRoomWall(&entry);
    dlg.SetPageType(2);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    ASSERT_TRUE(dlg.lvwWallList->hasFocus());
    XKeys::SendToWindow(&dlg, XKeys::NamedStroke(Qt::Key_Right));
    ASSERT_TRUE(dlg.lvwGlassRoofList->hasFocus());
    EXPECT_EQ(dlg.GlassRoofText(), QString());
    EXPECT_EQ(dlg.lvwGlassRoofList->currentItem(), nullptr);
    XKeys::SendToWindow(&dlg, XKeys::NamedStroke(Qt::Key_Down));
    EXPECT_EQ(dlg.GlassRoofText(), T("(なし)"));
    EXPECT_EQ(dlg.lvwGlassRoofList->currentItem(), dlg.lvwGlassRoofList->topLevelItem(0));
    dlg.CancelClick();
}
