// Numbers far below a field's last decimal place typed, committed by an
// input method or pasted into the real boxes and cells: an eave dimension
// ("##,##0"), a glass K ("##0.00"), the soil's conductivity λ ("#,##0.000"),
// the azimuth correction and the lowest monthly normal ("-#0.0"). What the
// page stores is the typed number rounded half away from zero to the
// field's places (a zero never negative), or the user is told and the old
// value stays; a small number never turns into a huge one.
#include "conditions/ConditionsTestDocument.h"
#include "constructions/ConstructionsTestDocument.h"
#include "design/DesignPageFixture.h"

#include "data/GeneralDataItems.h"
#include "model/clsRoomCondition.h"
#include "model/clsWall.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "pages/conditions/frm共通室内条件.h"
#include "pages/constructions/frm窓ガラス壁体.h"
#include "pages/design/AirTempRecord.h"
#include "pages/design/frm設計条件.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditManager.h"
#include "support/UserEntry.h"
#include "platform/modNumberConversion.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <functional>

namespace {

// The boxes a paste of Given adds where its cell holds Held: the paste's
// word names a number the cell holds rounded to its places.
int roundedBoxes(UserEntry::Route Route, const QString& Given, const QString& Held)
{
    const auto given = modNumberConversion::ParseNumber(Given);
    const auto held = modNumberConversion::ParseNumber(Held);
    return Route == UserEntry::Route::Paste && given && held && *given != *held ? 1 : 0;
}

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

using UserEntry::Route;

// The small texts and what each field stores: the eave dimension, the glass
// K, the conductivity, the azimuth and the monthly normal. "!-" a negative
// number where the field has no sign (refused, the old value stays).
constexpr int FieldCount = 5;
const struct SmallCase {
    const char* typed;
    const char* stored[FieldCount];
} SmallCases[] = {
    {"0.004", {"0", "0.00", "0.004", "0.0", "0.0"}},
    {"0.04", {"0", "0.04", "0.040", "0.0", "0.0"}},
    {"0.00004", {"0", "0.00", "0.000", "0.0", "0.0"}},
    {"0.0006", {"0", "0.00", "0.001", "0.0", "0.0"}},
    {"0.0005", {"0", "0.00", "0.001", "0.0", "0.0"}},
    {"0.00049", {"0", "0.00", "0.000", "0.0", "0.0"}},
    {"0.001", {"0", "0.00", "0.001", "0.0", "0.0"}},
    {"0.005", {"0", "0.01", "0.005", "0.0", "0.0"}},
    {"0.045", {"0", "0.05", "0.045", "0.0", "0.0"}},
    {"0.05", {"0", "0.05", "0.050", "0.1", "0.1"}},
    {"0.45", {"0", "0.45", "0.450", "0.5", "0.5"}},
    {"0.5", {"1", "0.50", "0.500", "0.5", "0.5"}},
    {"1E-300", {"0", "0.00", "0.000", "0.0", "0.0"}},
    {"１ｅ－３", {"0", "0.00", "0.001", "0.0", "0.0"}},
    {"０．０００６", {"0", "0.00", "0.001", "0.0", "0.0"}},
    {"-0.04", {"!-", "!-", "!-", "0.0", "0.0"}},
    {"-0.05", {"!-", "!-", "!-", "-0.1", "-0.1"}},
    {"-1E-300", {"!-", "!-", "!-", "0.0", "0.0"}},
};
// The value each field holds before every entry.
const char* const Before[FieldCount] = {"700", "5.50", "1.500", "7.0", "-3.0"};
const char* const FieldNames[FieldCount] = {"eave c1", "glass K", "conductivity", "azimuth", "monthly normal"};

std::string where(const SmallCase& c, int field, Route route)
{
    return std::string(c.typed) + " in the " + FieldNames[field] + " by " + UserEntry::RouteName(route);
}

// Typed or committed into the cell's editor (the first key or the commit
// opens it), the edit ended with Enter; or pasted onto the cell with the
// page's Edit > Paste (what Ctrl+V reaches on a cell).
void enterIntoCell(clsEditManager* manager, FlexGrid* grid, int row, int col, Route route, const QString& text)
{
    grid->setFocus();
    QApplication::processEvents();
    grid->Select(row, col);
    if (route == Route::Paste) {
        QGuiApplication::clipboard()->setText(text);
        manager->EditPaste();
        return;
    }
    UserEntry::Enter(grid, route, text);
    EXPECT_NE(grid->EditWindow(), nullptr);
    QTest::keyClick(UserEntry::KeyTarget(grid), Qt::Key_Return);
}

// The word of a paste onto a cell whose one value the cell refused, for
// the Reason the refusal gives.
QString pasteLeftOut(const QString& Reason)
{
    return S("貼り付ける 1 行は貼り付けていません。\n\n") + Reason + S("、貼り付ける 1 行目は貼り付けていません。");
}

void showActive(QWidget* page)
{
    page->resize(1000, 700);
    page->show();
    QApplication::setActiveWindow(page);
    EXPECT_TRUE(QTest::qWaitForWindowActive(page));
}

// The constructions page with a new eave and a new window glass: the eave's
// c1 and the glass's summer K typed into their grids.
class SmallNumbersInCells : public ::testing::Test
{
protected:
    void SetUp() override
    {
        page = std::make_unique<frm窓ガラス壁体>();
        page->Load();
        showActive(page.get());
    }
    void TearDown() override
    {
        page->Unload();
        page.reset();
    }
    bool store()
    {
        bool cancel = false;
        page->DataUpdate(cancel);
        return !cancel;
    }
    ConstructionsTestDocument world;
    std::unique_ptr<frm窓ガラス壁体> page;
};

TEST_F(SmallNumbersInCells, AnEaveDimensionAndAGlassKStoreTheRoundedNumber)
{
    struct Cell {
        int field;
        int tab; // the kind's page
        FlexGrid* frm窓ガラス壁体::*grid;
        int row, col;
        std::function<QString(const clsWall&)> stored;
    };
    const Cell cells[] = {
        {0, 0, &frm窓ガラス壁体::fgGlassRoofValue, 1, 0, [](const clsWall& w) { return w.GlassRoofValue(1); }},
        {1, 1, &frm窓ガラス壁体::fgGlassValues, 2, 1, [](const clsWall& w) { return w.K(1); }},
    };
    for (const Cell& cell : cells) {
        page->tabPage->setCurrentIndex(cell.tab);
        page->NewWallClick();
        const auto wall = page->CurrentWall;
        FlexGrid* grid = (*page).*cell.grid;
        for (const SmallCase& c : SmallCases)
            for (Route route : UserEntry::Routes) {
                SCOPED_TRACE(where(c, cell.field, route));
                enterIntoCell(page->EditManager(), grid, cell.row, cell.col, Route::Keys, S(Before[cell.field]));
                ASSERT_TRUE(store());
                ASSERT_EQ(cell.stored(*wall), S(Before[cell.field]));
                const auto messages = world.main.StatusMessages.size();
                const auto boxes = world.messages.Messages().size();

                enterIntoCell(page->EditManager(), grid, cell.row, cell.col, route, S(c.typed));
                ASSERT_EQ(grid->EditWindow(), nullptr);
                ASSERT_TRUE(store());
                const QString expected = S(c.stored[cell.field]);
                if (!expected.startsWith(QLatin1Char('!'))) {
                    EXPECT_EQ(grid->TextMatrix(cell.row, cell.col), expected);
                    EXPECT_EQ(cell.stored(*wall), expected);
                    EXPECT_EQ(world.main.StatusMessages.size(), messages) << world.main.StatusMessages.join(S(" | ")).toStdString();
                    EXPECT_EQ(world.messages.Messages().size(), boxes + roundedBoxes(route, S(c.typed), expected));
                    continue;
                }
                EXPECT_EQ(grid->TextMatrix(cell.row, cell.col), S(Before[cell.field]));
                EXPECT_EQ(cell.stored(*wall), S(Before[cell.field]));
                // A paste names the refused value in its word, typing in the
                // status bar.
                if (route == Route::Paste) {
                    ASSERT_EQ(world.messages.Messages().size(), boxes + 1);
                    EXPECT_EQ(world.messages.Messages().last().prompt,
                              pasteLeftOut(S("負の数値「%1」は入力できないため").arg(S(c.typed))));
                    continue;
                }
                ASSERT_GT(world.main.StatusMessages.size(), messages);
                EXPECT_EQ(world.main.StatusMessages.last(), UserEntry::Refusal(expected, S(c.typed)));
            }
    }
}

// The design-conditions page's number boxes.
class SmallNumbersInBoxes : public DesignDocumentTest
{
protected:
    void TearDown() override
    {
        if (page) {
            page->Unload();
            page.reset();
        }
        DesignDocumentTest::TearDown();
    }
    frm設計条件& openPage(int mode)
    {
        if (page)
            page->Unload();
        std::unique_ptr<DocumentPage> created = frm設計条件::Create(mode, nullptr);
        page.reset(static_cast<frm設計条件*>(created.release()));
        page->Load();
        showActive(page.get());
        return *page;
    }
    bool store()
    {
        bool cancel = false;
        page->DataUpdate(cancel);
        return !cancel;
    }
    QString storedMonthAvgMinDB() const
    {
        DaoRecordset rs = document->rs設計用温湿度.Clone();
        const AirTempRecord r = AirTempRecord::Load(rs, 0);
        rs.Close();
        return r.MonthAvgMinDB;
    }
    // Text over the whole content of Box, as after tabbing into it, then Tab.
    static void enter(QLineEdit* box, Route route, const QString& text)
    {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        UserEntry::Enter(box, route, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }

    std::unique_ptr<frm設計条件> page;
};

TEST_F(SmallNumbersInBoxes, TheConductivityAzimuthAndMonthlyNormalStoreTheRoundedNumber)
{
    for (int field = 2; field < FieldCount; ++field) {
        frm設計条件& p = openPage(field == 3 ? 1 : 2);
        QLineEdit* box = nullptr;
        std::function<QString()> stored;
        if (field == 3) {
            box = p.txtDirAngleRevision;
            stored = [] { return item(gdiAzimuthCorrection); };
        } else {
            p.tabPageAreaData->setCurrentIndex(4); // 設計用地中温度
            if (field == 4) {
                // Editable once the design temperatures are the document's own.
                messages.Answer({MessageBoxService::Yes});
                p.cmdFamilyEdit[frm設計条件::FamilyAirTemp]->click();
                box = p.txtMonthAvgMinDB;
                stored = [this] { return storedMonthAvgMinDB(); };
            } else {
                box = p.txtNetudendouritu;
                stored = [] { return item(gdiSoilConductivity); };
            }
        }
        ASSERT_TRUE(box->isVisible() && !box->isReadOnly()) << FieldNames[field];

        for (const SmallCase& c : SmallCases)
            for (Route route : UserEntry::Routes) {
                SCOPED_TRACE(where(c, field, route));
                enter(box, Route::Keys, S(Before[field]));
                ASSERT_TRUE(store());
                ASSERT_EQ(stored(), S(Before[field]));
                const qsizetype boxes = messages.Messages().size();
                mainWindow.StatusMessages.clear();

                enter(box, route, S(c.typed));
                EXPECT_FALSE(box->hasFocus()) << "an in-range number is taken";
                ASSERT_TRUE(store());
                EXPECT_EQ(messages.Messages().size(), boxes);
                const QString expected = S(c.stored[field]);
                if (!expected.startsWith(QLatin1Char('!'))) {
                    EXPECT_EQ(box->text(), expected);
                    EXPECT_EQ(stored(), expected);
                    EXPECT_TRUE(mainWindow.StatusMessages.isEmpty()) << mainWindow.StatusMessages.join(S(" | ")).toStdString();
                    continue;
                }
                EXPECT_EQ(stored(), S(Before[field]));
                EXPECT_EQ(box->text(), S(Before[field]));
                EXPECT_TRUE(mainWindow.StatusMessages.contains(UserEntry::Refusal(expected, S(c.typed))))
                    << mainWindow.StatusMessages.join(S(" | ")).toStdString();
            }
    }
}

// A field that refuses zero refuses a number that rounds to zero the same
// way: the calculation hours (1 to 24, whole hours) of a template.
TEST(SmallNumbersWhereZeroIsRefused, GetTheRefusalOfZero)
{
    ConditionsTestDocument doc;
    ASSERT_TRUE(doc.masterOpened && doc.documentOpened);
    clsRoomCondition& c = *doc.Commons().ItemByIndex(1)->RoomCondition();
    frm共通室内条件 page;
    page.Load();
    page.tbListView->setChecked(true);
    page.ToolButtonClick(2);
    showActive(&page);
    const int row = page.fgList->FixedRows();
    const struct {
        const char* typed;
        const char* stored; // "!" refused with the range
    } cases[] = {
        {"0", "!"},     {"0.004", "!"}, {"0.4", "!"}, {"1E-300", "!"}, {"０．０４", "!"},
        {"0.5", "1"},   {"24.4", "24"}, {"24.5", "!"},
    };
    for (std::int32_t item : {1, 2})
        for (const auto& k : cases)
            for (Route route : UserEntry::Routes) {
                SCOPED_TRACE(std::string(k.typed) + " as item " + std::to_string(item) + " by " +
                             UserEntry::RouteName(route));
                const int col = RoomConditionLayout::CommonListColumn(item);
                // The word names the hour (start or end) and the value given.
                const QString hour = S(item == 1 ? "計算開始時刻" : "計算終了時刻");
                const QString refusal = S("「%1」: %2は 1～24 の範囲です。元の値のままです。").arg(S(k.typed), hour);
                enterIntoCell(page.EditManager(), page.fgList, row, col, Route::Keys, S("8"));
                ASSERT_EQ(c.AirConditioningTime(item), S("8"));
                doc.main.StatusMessages.clear();
                const auto boxes = doc.messages.Messages().size();
                enterIntoCell(page.EditManager(), page.fgList, row, col, route, S(k.typed));
                if (k.stored[0] == '!') {
                    EXPECT_EQ(c.AirConditioningTime(item), S("8"));
                    EXPECT_EQ(page.fgList->TextMatrix(row, col), S("8"));
                    // A paste names the refused value in its word.
                    if (route == Route::Paste) {
                        ASSERT_EQ(doc.messages.Messages().size(), boxes + 1);
                        EXPECT_EQ(doc.messages.Messages().last().prompt, pasteLeftOut(S("「%2」は%1の範囲 1～24 にないため").arg(hour, S(k.typed))));
                        continue;
                    }
                    EXPECT_TRUE(doc.main.StatusMessages.contains(refusal))
                        << doc.main.StatusMessages.join(S(" | ")).toStdString();
                } else {
                    EXPECT_EQ(c.AirConditioningTime(item), S(k.stored));
                    EXPECT_EQ(page.fgList->TextMatrix(row, col), S(k.stored));
                    EXPECT_EQ(doc.messages.Messages().size(), boxes + roundedBoxes(route, S(k.typed), S(k.stored)));
                }
            }
    page.Unload();
}

} // namespace
