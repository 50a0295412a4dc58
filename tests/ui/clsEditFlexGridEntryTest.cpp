// What a number cell or a required cell takes from the keys, the clipboard
// and the delete command, and what it refuses with a message.
#include "EditGridFixture.h"
#include "support/UserEntry.h"
#include "support/XKeys.h"

#include "platform/ScriptedMessageBox.h"
#include "ui/modTextEntry.h"

#include <QLineEdit>
#include <QSignalSpy>

namespace {

using Entry = EditGridFixture;

// Letters and commas reach the editor and the whole typed text is judged
// when the edit ends: a slip is refused with what was typed and the cell
// keeps its value; an accepted entry is announced before it is written.
TEST_F(Entry, TypedSlipsAreRefusedWithTheWholeTextAndTheCellKeepsItsValue)
{
    wrapper.setColNumberFormat(1, "#,###,##0.00");
    wrapper.SetCellText(1, 1, "3");
    QSignalSpy refused(&wrapper, &clsEditFlexGrid::EntryRefused);
    QSignalSpy accepted(&wrapper, &clsEditFlexGrid::EntryAccepted);
    const struct {
        const char* typed;
        const char* message;
    } slips[] = {
        {"abc", "「abc」は数値ではありません。元の値のままです。"},
        {"2,5", "「2,5」は数値ではありません。元の値のままです。"},
        {"12,34", "「12,34」は数値ではありません。元の値のままです。"},
        {"1e999", "「1e999」は数値ではありません。元の値のままです。"},
        {"1e300", "「1e300」は桁数が多すぎます（整数部 7 桁まで）。元の値のままです。"},
    };
    for (const auto& s : slips) {
        grid->Select(1, 1);
        type(QString::fromUtf8(s.typed));
        ASSERT_NE(grid->EditWindow(), nullptr) << s.typed;
        EXPECT_EQ(grid->EditText(), QString::fromUtf8(s.typed));
        key(Qt::Key_Return);
        EXPECT_EQ(grid->TextMatrix(1, 1), "3.00") << s.typed;
        ASSERT_FALSE(refused.isEmpty()) << s.typed;
        EXPECT_EQ(refused.takeLast().at(2).toString(), QString::fromUtf8(s.message));
    }
    EXPECT_EQ(accepted.count(), 0);
    grid->Select(1, 1);
    type("1,234.5");
    key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 1), "1,234.50");
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_TRUE(refused.isEmpty());
}

// A required column keeps its values whichever way they would be emptied:
// the cleared editor, the delete command over a range and an empty paste.
// The other cells of the range are cleared.
TEST_F(Entry, ARequiredCellIsNeverEmptiedByEditDeleteOrPaste)
{
    wrapper.setColNumberFormat(1, "-#0.0");
    wrapper.setColRequired(1, QString::fromUtf8("夏期 乾球温度"));
    fill({"26.0|5|x"});
    const QString message = QString::fromUtf8("夏期 乾球温度は空にできません。元の値のままです。");
    QSignalSpy refused(&wrapper, &clsEditFlexGrid::EntryRefused);

    grid->Select(1, 1);
    key(Qt::Key_F2);
    ASSERT_NE(grid->EditWindow(), nullptr);
    grid->setEditText(QString());
    key(Qt::Key_Return);
    EXPECT_EQ(texts(1, 1, 1, 3), "26.0|5|x");
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.takeFirst().at(2).toString(), message);

    grid->Select(1, 1, 1, 3);
    wrapper.Delete(false);
    EXPECT_EQ(texts(1, 1, 1, 3), "26.0||");
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.takeFirst().at(2).toString(), message);

    // A paste names the value in its word, the line counted as pasted in
    // part: its empty values emptied the cells beside.
    fill({"26.0|5|x"});
    QGuiApplication::clipboard()->setText(QStringLiteral(" \t\t"));
    grid->Select(1, 1, 1, 3);
    {
        ScriptedMessageBox box;
        wrapper.Paste();
        ASSERT_EQ(box.Messages().size(), 1);
        EXPECT_EQ(box.Messages().first().prompt,
                  QString::fromUtf8("夏期 乾球温度は空にできないため、貼り付ける 1 行目の 1 番目の値は貼り付けていません。"));
    }
    EXPECT_EQ(texts(1, 1, 1, 3), "26.0||");
    EXPECT_TRUE(refused.isEmpty());

    // Without the requirement the column empties like any other.
    wrapper.setColRequired(1, QString());
    grid->Select(1, 1);
    wrapper.Delete(false);
    EXPECT_EQ(grid->TextMatrix(1, 1), "");
    EXPECT_TRUE(refused.isEmpty());
}

// Every way a number reaches a cell leaves the same value: typed key by key
// (full-width characters too), committed whole by an input method, pasted
// onto the cell or into its open editor. No key is dropped on its own, so
// the digits around a point, sign or comma never join into another number;
// the whole text decides, rounded to the cell's places, or is refused with
// a message that quotes it, the cell keeping its value. A cell's limit
// counts digits: a point, a sign, group commas and full-width forms take no
// extra place.
TEST_F(Entry, EveryRouteInTakesTheNumberTheWholeTextMeans)
{
    // The results in a whole-number cell, a cell with three decimals and a
    // signed cell with one; "!N" no number, "!-" negative, "!P" too many
    // integer places.
    const struct {
        const char* typed;
        const char* result[3];
        // Held rounded to the cell's places: a paste onto the cell names it.
        bool rounded[3] = {false, false, false};
    } cases[] = {
        {"2.5", {"3", "2.500", "2.5"}, {true, false, false}},
        {"12.34", {"12", "12.340", "12.3"}, {true, false, true}},
        {".39", {"0", "0.390", "0.4"}, {true, false, true}},
        {"2,5", {"!N", "!N", "!N"}},
        {"1,234", {"1,234", "1,234.000", "!P"}},
        {"12,345", {"12,345", "!P", "!P"}},
        {"123456", {"!P", "!P", "!P"}},
        {"1,234,567", {"!P", "!P", "!P"}},
        {"１０００", {"1,000", "1,000.000", "!P"}},
        {"１２３", {"123", "123.000", "!P"}},
        {"１．５", {"2", "1.500", "1.5"}, {true, false, false}},
        {"－１２．５", {"!-", "!-", "-12.5"}},
        {" ２５ ", {"25", "25.000", "25.0"}},
        {"-5", {"!-", "!-", "-5.0"}},
        {"1e3", {"1,000", "1,000.000", "!P"}},
        {"1e999", {"!N", "!N", "!N"}},
        {"12abc", {"!N", "!N", "!N"}},
        {"3-", {"!N", "!N", "!N"}},
        {"2.2.4", {"!N", "!N", "!N"}},
        {"2 7.5", {"!N", "!N", "!N"}},
        {"--3", {"!N", "!N", "!N"}},
        {".", {"!N", "!N", "!N"}},
    };
    const char* formats[] = {"##,##0", "#,##0.000", "-#0.0"};
    const int places[] = {5, 4, 2};
    const char* before[] = {"7", "7.000", "7.0"};
    for (int f = 0; f < 3; ++f)
        wrapper.setColNumberFormat(f + 1, formats[f]);
    QSignalSpy refused(&wrapper, &clsEditFlexGrid::EntryRefused);
    ScriptedMessageBox box;

    // Typed, committed or pasted into the cell's editor (typing and an
    // input method's commit start the edit, a paste goes into the editor
    // opened with F2), or pasted onto the cell.
    auto enter = [&](int col, int route, const QString& text) {
        grid->Select(1, col);
        if (route == 3) {
            QGuiApplication::clipboard()->setText(text);
            wrapper.Paste();
            return;
        }
        const UserEntry::Route r = UserEntry::Routes[route];
        if (r == UserEntry::Route::Paste) {
            key(Qt::Key_F2);
            auto* editor = qobject_cast<QLineEdit*>(grid->EditWindow());
            ASSERT_NE(editor, nullptr);
            editor->selectAll();
        }
        UserEntry::Enter(grid, r, text);
        key(Qt::Key_Return);
    };
    for (const auto& c : cases)
        for (int f = 0; f < 3; ++f)
            for (int route = 0; route < 4; ++route) {
                const QString typed = QString::fromUtf8(c.typed);
                const QString expected = QString::fromUtf8(c.result[f]);
                const std::string where = std::string(c.typed) + " in " + formats[f] + " by "
                    + (route == 3 ? "paste onto the cell" : UserEntry::RouteName(UserEntry::Routes[route]));
                wrapper.SetCellText(1, f + 1, before[f]);
                refused.clear();
                const auto boxes = box.Messages().size();
                enter(f + 1, route, typed);
                ASSERT_EQ(grid->EditWindow(), nullptr) << where;
                if (!expected.startsWith('!')) {
                    EXPECT_EQ(grid->TextMatrix(1, f + 1), expected) << where;
                    EXPECT_TRUE(refused.isEmpty()) << where;
                    const bool named = route == 3 && c.rounded[f];
                    EXPECT_EQ(box.Messages().size(), boxes + (named ? 1 : 0)) << where;
                    if (named && box.Messages().size() == boxes + 1) {
                        const QString word = box.Messages().last().prompt;
                        EXPECT_TRUE(word.contains(QStringLiteral("は ") + expected + QStringLiteral(" にしました")))
                            << where << ": " << word.toStdString();
                    }
                    continue;
                }
                EXPECT_EQ(grid->TextMatrix(1, f + 1), before[f]) << where;
                const QString refusal = UserEntry::Refusal(expected, typed, places[f]);
                if (route == 3) {
                    // The paste onto the cell names the value in its word.
                    EXPECT_TRUE(refused.isEmpty()) << where;
                    ASSERT_EQ(box.Messages().size(), boxes + 1) << where;
                    EXPECT_EQ(box.Messages().last().prompt,
                              QString::fromUtf8("貼り付ける 1 行は貼り付けていません。\n\n%1、貼り付ける 1 行目は貼り付けていません。")
                                  .arg(UserEntry::PasteReason(expected, typed, places[f])))
                        << where;
                    continue;
                }
                ASSERT_EQ(refused.count(), 1) << where;
                EXPECT_EQ(refused.takeFirst().at(2).toString(), refusal) << where;
            }
}

// The key or the input method's commit that starts an edit arrives as
// typed, whatever code page 932 would make of it: a yen sign is no
// backslash, an Arabic-Indic digit or a euro sign no question mark, in a
// number cell's refusal and in a text cell's text. A text cell's byte limit
// still counts the whole text.
TEST_F(Entry, TheFirstKeyArrivesAsTyped)
{
    wrapper.setColNumberFormat(1, "##,##0");
    QSignalSpy refused(&wrapper, &clsEditFlexGrid::EntryRefused);
    enum { ByXKeys, ByKeys, ByInputMethod };
    auto enter = [&](int col, int route, const QString& text) {
        grid->Select(1, col);
        if (route == ByXKeys)
            XKeys::Type(grid, text);
        else
            UserEntry::Enter(grid, route == ByKeys ? UserEntry::Route::Keys : UserEntry::Route::InputMethod, text);
        ASSERT_NE(grid->EditWindow(), nullptr);
        EXPECT_EQ(grid->EditText(), text);
        key(Qt::Key_Return);
    };
    for (const QString& text : {QStringLiteral("¥100"), QStringLiteral("١٢"), QStringLiteral("€5")})
        for (int route : {ByXKeys, ByKeys, ByInputMethod}) {
            const std::string where = text.toStdString() + " by route " + std::to_string(route);
            wrapper.SetCellText(1, 1, "7");
            refused.clear();
            enter(1, route, text);
            EXPECT_EQ(grid->TextMatrix(1, 1), "7") << where;
            ASSERT_EQ(refused.count(), 1) << where;
            EXPECT_EQ(refused.takeFirst().at(2).toString(), UserEntry::Refusal("!N", text)) << where;
            enter(2, route, text);
            EXPECT_EQ(grid->TextMatrix(1, 2), text) << where;
        }

    wrapper.setCellMaxLength(-1, 3, 4);
    grid->Select(1, 3);
    XKeys::Type(grid, QStringLiteral("¥あい"));
    EXPECT_EQ(grid->EditText(), QStringLiteral("¥あ"));
    key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("¥あ"));
}

} // namespace
