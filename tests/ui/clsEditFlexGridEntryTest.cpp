// What a number cell or a required cell takes from the keys, the clipboard
// and the delete command, and what it refuses with a message.
#include "EditGridFixture.h"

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

    fill({"26.0|5|x"});
    QGuiApplication::clipboard()->setText(QStringLiteral(" \t\t"));
    grid->Select(1, 1, 1, 3);
    wrapper.Paste();
    EXPECT_EQ(texts(1, 1, 1, 3), "26.0||");
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.takeFirst().at(2).toString(), message);

    // Without the requirement the column empties like any other.
    wrapper.setColRequired(1, QString());
    grid->Select(1, 1);
    wrapper.Delete(false);
    EXPECT_EQ(grid->TextMatrix(1, 1), "");
    EXPECT_TRUE(refused.isEmpty());
}

} // namespace
