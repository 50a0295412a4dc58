// Copy, cut, paste, delete and row insert of the editing wrapper, against the
// system clipboard.
#include "EditGridFixture.h"

#include "platform/ScriptedMessageBox.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <functional>

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class Clipboard : public EditGridFixture
{
protected:
    QString clip() const { return QGuiApplication::clipboard()->text(); }
    void setClip(const QString& text) { QGuiApplication::clipboard()->setText(text); }
};

TEST_F(Clipboard, CopyWritesTabsAndLineEnds)
{
    fill({"a|b|c|x", "d|e|f|y"});
    grid->Select(1, 1, 2, 3);
    EXPECT_TRUE(wrapper.Copy(false));
    EXPECT_EQ(clip(), "a\tb\tc\r\nd\te\tf\r\n");
    grid->Select(2, 4);
    wrapper.Copy(false);
    EXPECT_EQ(clip(), "y\r\n");
    // Display texts are copied: the number format and list entry texts.
    wrapper.setColNumberFormat(1, "#,##0");
    wrapper.SetCellText(3, 1, "12345");
    grid->setColComboList(2, "#1;yes|#0;no");
    grid->setTextMatrix(3, 2, "1");
    grid->Select(3, 1, 3, 2);
    wrapper.Copy(false);
    EXPECT_EQ(clip(), "12,345\tyes\r\n");
}

TEST_F(Clipboard, PasteFillsTilesAndCutsAtTheSelection)
{
    struct Case {
        const char* name;
        QString text;
        QRect target; // columns x rows of the selection
        QString after;
        QRect selected;
    } cases[] = {
        {"block from one cell", "1\t2\r\n3\t4\r\n", QRect(QPoint(2, 2), QPoint(2, 2)), "|||/|1|2|/|3|4|/|||/|||/|||",
         QRect(QPoint(2, 2), QPoint(3, 3))},
        {"tiled over a larger selection", "1\t2\r\n", QRect(QPoint(1, 1), QPoint(4, 2)),
         "1|2|1|2/1|2|1|2/|||/|||/|||/|||", QRect(QPoint(1, 1), QPoint(4, 2))},
        {"cut at a smaller selection", "1\t2\t3\r\n4\t5\t6\r\n", QRect(QPoint(1, 1), QPoint(2, 1)),
         "1|2||/|||/|||/|||/|||/|||", QRect(QPoint(1, 1), QPoint(2, 1))},
        {"two cells, no line end", "7\t8", QRect(QPoint(1, 1), QPoint(1, 1)), "7|8||/|||/|||/|||/|||/|||",
         QRect(QPoint(1, 1), QPoint(2, 1))},
        {"last line without a line end is kept", "1\r\n2", QRect(QPoint(1, 1), QPoint(1, 1)),
         "1|||/2|||/|||/|||/|||/|||", QRect(QPoint(1, 1), QPoint(1, 2))},
        {"line feeds as a spreadsheet on Linux writes them", "1\t2\n3\t4\n", QRect(QPoint(1, 1), QPoint(1, 1)),
         "1|2||/3|4||/|||/|||/|||/|||", QRect(QPoint(1, 1), QPoint(2, 2))},
        {"cut at the grid's edge", "1\t2\t3\r\n4\t5\t6\r\n", QRect(QPoint(3, 6), QPoint(3, 6)),
         "|||/|||/|||/|||/|||/||1|2", QRect(QPoint(3, 6), QPoint(4, 6))},
    };
    for (const Case& c : cases) {
        fill({"|||", "|||", "|||", "|||", "|||", "|||"});
        setClip(c.text);
        grid->Select(c.target.top(), c.target.left(), c.target.bottom(), c.target.right());
        EXPECT_TRUE(wrapper.Paste()) << c.name;
        EXPECT_EQ(texts(), c.after) << c.name;
        EXPECT_EQ(selection(), c.selected) << c.name;
        EXPECT_EQ(grid->Rows(), DataRows + 1) << c.name;
    }
}

// A line shorter than the block gives no value to the cells past its own:
// they keep their texts and the window hears of no change there (its rule
// for an emptied cell does not run), from one cell and tiled alike. An
// empty value the line gives empties its cell, and an empty line its row.
TEST_F(Clipboard, ALineShorterThanTheBlockLeavesTheCellsPastItsValues)
{
    const struct {
        const char* name;
        QString text;
        QRect target; // columns x rows of the selection
        QString after;
    } cases[] = {
        {"from one cell", "1\t2\r\n\t\t3\r\n", QRect(QPoint(1, 1), QPoint(1, 1)), "1|2|c|d/||3|h/i|j|k|l"},
        {"tiled over a larger selection", "1\t2\t3\r\n4\r\n", QRect(QPoint(1, 1), QPoint(4, 3)),
         "1|2|3|1/4|f|g|4/1|2|3|1"},
        {"an empty value at a line's end", "1\t2\t\r\n4\r\n", QRect(QPoint(2, 1), QPoint(2, 1)), "a|1|2|/e|4|g|h/i|j|k|l"},
        {"an empty line", "1\t2\r\n\r\n3\r\n", QRect(QPoint(1, 1), QPoint(1, 1)), "1|2|c|d/||g|h/3|j|k|l"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill({"a|b|c|d", "e|f|g|h", "i|j|k|l"});
        const QString before = texts(1, 3);
        QSignalSpy changed(grid, &FlexGrid::CellChanged);
        setClip(c.text);
        grid->Select(c.target.top(), c.target.left(), c.target.bottom(), c.target.right());
        EXPECT_TRUE(wrapper.Paste());
        EXPECT_EQ(texts(1, 3), c.after);
        // The window heard of every cell changed, and of none kept.
        const QStringList was = before.split('/'), now = c.after.split('/');
        for (const QList<QVariant>& signal : changed) {
            const int row = signal.at(0).toInt(), col = signal.at(1).toInt();
            EXPECT_NE(was.at(row - 1).split('|').at(col - 1), now.at(row - 1).split('|').at(col - 1))
                << "told of a change at " << row << ", " << col;
        }
    }
}

// Every line or value of a paste that finds no cell is named in one word
// with its reason: lines past the last row (the grid's rows the user
// sees, its budget, or the window's own reason for it), beyond the selected
// rows, values beyond the last column or the selected columns, onto a
// column that takes no text (read-only, chosen by its button, with the
// window's note), onto a cell the row locks, or a list without such an
// entry (named with its column and the value). The first sentence counts
// the lines written whole and in part. A paste whose every line finds its
// cells says nothing.
TEST_F(Clipboard, EveryLineOrValueThatFindsNoCellIsNamedWithItsReason)
{
    const struct Case {
        const char* why;
        std::function<void()> setUp;
        QString text;
        QRect target; // columns x rows of the selection
        QString word; // empty: none
        QString after;
    } cases[] = {
        {"lines past the last row", [] {}, "1\r\n2\r\n3\r\n", QRect(QPoint(1, 5), QPoint(1, 5)),
         U("貼り付ける 3 行のうち 2 行だけを貼り付けました。\n\nこの表には 6 行しかないため、貼り付ける 3 行目は貼り付けていません。"),
         "|||/|||/|||/|||/1|||/2|||"},
        {"lines past the last row, two rows hidden, named by the rows shown",
         [this] {
             grid->setRowHidden(2, true);
             grid->setRowHidden(3, true);
         },
         "1\r\n2\r\n3\r\n", QRect(QPoint(1, 5), QPoint(1, 5)),
         U("貼り付ける 3 行のうち 2 行だけを貼り付けました。\n\nこの表には 4 行しかないため、貼り付ける 3 行目は貼り付けていません。"),
         "|||/|||/|||/|||/1|||/2|||"},
        {"lines past the budget", [this] { wrapper.setMaxDataRows(DataRows); }, "1\r\n2\r\n3\r\n",
         QRect(QPoint(1, 6), QPoint(1, 6)),
         U("貼り付ける 3 行のうち 1 行だけを貼り付けました。\n\nこの表には 6 行までしか入らないため、貼り付ける 2～3 行目は貼り付けていません。"),
         "|||/|||/|||/|||/|||/1|||"},
        {"the window's reason for its budget",
         [this] {
             wrapper.setMaxDataRows(DataRows);
             wrapper.setPasteRowsFullReason(U("層は 6 層までしか入らないため"));
         },
         "1\r\n2\r\n", QRect(QPoint(1, 6), QPoint(1, 6)),
         U("貼り付ける 2 行のうち 1 行だけを貼り付けました。\n\n層は 6 層までしか入らないため、貼り付ける 2 行目は貼り付けていません。"),
         "|||/|||/|||/|||/|||/1|||"},
        {"lines beyond the rows selected", [] {}, "1\r\n2\r\n3\r\n4\r\n", QRect(QPoint(1, 1), QPoint(2, 2)),
         U("貼り付ける 4 行のうち 2 行だけを貼り付けました。\n\n選択した範囲には 2 行しかないため、貼り付ける 3～4 行目は貼り付けていません。"),
         "1|1||/2|2||/|||/|||/|||/|||"},
        {"values beyond the columns selected", [] {}, "1\t2\t3\r\n4\t5\r\n", QRect(QPoint(1, 1), QPoint(2, 2)),
         U("選択した範囲には 2 列しかないため、貼り付ける 1 行目の 3 番目の値は貼り付けていません。"),
         "1|2||/4|5||/|||/|||/|||/|||"},
        {"values past the last column", [] {}, "1\t2\t3\t4\r\n", QRect(QPoint(3, 1), QPoint(3, 1)),
         U("その右に列はないため、貼り付ける 1 行目の 3 番目から後の値は貼り付けていません。"),
         "||1|2/|||/|||/|||/|||/|||"},
        {"a value onto a read-only column", [this] { wrapper.setCellReadOnly(-1, 2, true); }, "1\t2\t3\r\n",
         QRect(QPoint(1, 1), QPoint(1, 1)),
         U("Bの列には文字が入らないため、貼り付ける 1 行目の 2 番目の値は貼り付けていません。"), "1||3|/|||/|||/|||/|||/|||"},
        {"a button's column with the window's note, then the grid's edge",
         [this] {
             wrapper.setCellButton(-1, 4, true);
             wrapper.setCellButtonOnly(-1, 4, true);
             wrapper.setCellReadOnly(-1, 4, true);
             wrapper.setColPasteNote(4, U("D は「...」ボタンで選びます"));
         },
         "1\t2\t3\r\n", QRect(QPoint(3, 1), QPoint(3, 1)),
         U("Dの列には文字が入らず（D は「...」ボタンで選びます）、その右に列はないため、"
           "貼り付ける 1 行目の 2 番目から後の値は貼り付けていません。"),
         "||1|/|||/|||/|||/|||/|||"},
        {"a line onto a button's cell alone",
         [this] {
             wrapper.setColPasteNote(4, QString());
             wrapper.setCellButton(-1, 4, true);
             wrapper.setCellButtonOnly(-1, 4, true);
             wrapper.setCellReadOnly(-1, 4, true);
         },
         "x\r\n", QRect(QPoint(4, 2), QPoint(4, 2)),
         U("貼り付ける 1 行は貼り付けていません。\n\nDの列には文字が入らないため（「...」ボタンで選びます）、"
           "貼り付ける 1 行目は貼り付けていません。"),
         "|||/|||/|||/|||/|||/|||"},
        {"a value its list has no entry for", [this] { grid->setColComboList(2, U("#0;しない|#1;する")); },
         U("1\tしない\r\n2\tたぶん\r\n"), QRect(QPoint(1, 1), QPoint(1, 1)),
         U("B「たぶん」は一覧にないため、貼り付ける 2 行目の 2 番目の値は貼り付けていません。"), "1|0||/2|||/|||/|||/|||/|||"},
        {"a value onto a cell the row locks", [this] { wrapper.setCellLocked(1, 2, true); },
         "1\t2\t3\r\n", QRect(QPoint(1, 1), QPoint(1, 1)),
         U("Bはこの行では入力できないため、貼り付ける 1 行目の 2 番目の値は貼り付けていません。"), "1||3|/|||/|||/|||/|||/|||"},
        {"values onto cells the row locks, in one reason, and a line of them alone",
         [this] {
             wrapper.setCellLocked(2, 2, 2, 3, true);
             wrapper.setCellDisabled(3, 1, true);
         },
         "1\t2\t3\t4\r\n5\t6\t7\t8\r\n9\r\n", QRect(QPoint(1, 1), QPoint(1, 1)),
         U("貼り付ける 3 行のうち 1 行と、1 行の一部だけを貼り付けました。\n\n"
           "B・Cはこの行では入力できないため、貼り付ける 2 行目の 2、3 番目の値は貼り付けていません。\n"
           "Aはこの行では入力できないため、貼り付ける 3 行目は貼り付けていません。"),
         "1|2|3|4/5|||8/|||/|||/|||/|||"},
        {"a value onto a cell chosen by its button",
         [this] {
             wrapper.setCellButton(-1, 2, true);
             wrapper.setCellButtonOnly(-1, 2, true);
         },
         "1\tx\r\n", QRect(QPoint(1, 1), QPoint(1, 1)),
         U("Bの列には文字が入らないため（「...」ボタンで選びます）、貼り付ける 1 行目の 2 番目の値は貼り付けていません。"),
         "1|||/|||/|||/|||/|||/|||"},
        {"the 29th value past the last column",
         [] {},
         "1" + QString("\t").repeated(27) + "\tz\r\n", QRect(QPoint(1, 1), QPoint(1, 1)),
         U("その右に列はないため、貼り付ける 1 行目の 29 番目の値は貼り付けていません。"), "1|||/|||/|||/|||/|||/|||"},
        {"a block that fits", [] {}, "1\t2\r\n3\t4\r\n", QRect(QPoint(1, 1), QPoint(1, 1)), QString(),
         "1|2||/3|4||/|||/|||/|||/|||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A grid of its own for each case.
        TearDown();
        delete grid;
        SetUp();
        c.setUp();
        ScriptedMessageBox box;
        setClip(c.text);
        grid->Select(c.target.top(), c.target.left(), c.target.bottom(), c.target.right());
        wrapper.Paste();
        EXPECT_EQ(texts(), c.after);
        if (c.word.isEmpty()) {
            EXPECT_TRUE(box.Messages().isEmpty());
        } else {
            ASSERT_EQ(box.Messages().size(), 1);
            EXPECT_EQ(box.Messages().first().prompt, c.word);
            EXPECT_EQ(box.Messages().first().style & 0x70, int(MessageBoxService::Exclamation));
        }
    }
}

// A paste onto a cell that takes no text is offered (Paste is not greyed)
// and says so; rows copied in the grid paste there as before.
TEST_F(Clipboard, APasteOntoACellThatTakesNoTextSaysSo)
{
    wrapper.setCellButton(-1, 1, true);
    wrapper.setCellButtonOnly(-1, 1, true);
    wrapper.setCellReadOnly(-1, 1, true);
    wrapper.setCellLocked(-1, 2, true);
    setClip("x\r\n");
    grid->Select(1, 1);
    EXPECT_TRUE(wrapper.PasteEnabled());
    grid->Select(1, 2);
    EXPECT_FALSE(wrapper.PasteEnabled()) << "a locked cell takes nothing, as typing";
    grid->Select(1, 1);
    ScriptedMessageBox box;
    EXPECT_TRUE(wrapper.Paste());
    ASSERT_EQ(box.Messages().size(), 1);
    EXPECT_EQ(box.Messages().first().prompt,
              QString::fromUtf8("貼り付ける 1 行は貼り付けていません。\n\nAの列には文字が入らないため（「...」ボタンで選びます）、"
                                "貼り付ける 1 行目は貼り付けていません。"));
    EXPECT_EQ(texts(1, 1), "|||");
    EXPECT_FALSE(wrapper.DataChanged());
}

// A paste over several rows asks the window's item rule whether each row it
// pasted onto holds an item: a row that holds none is put back as it was and its line named
// with the window's reason, and a paste that keeps nothing leaves the grid
// unchanged. A paste of one line onto one row is an entry into it, as typed
// there, and is not asked.
TEST_F(Clipboard, ARowLeftWithoutItsItemIsPutBackAndNamed)
{
    // Rows with a name in column A hold an item.
    wrapper.setPasteItemRule([this](int Row) { return !grid->TextMatrix(Row, 1).isEmpty(); },
                             QString::fromUtf8("名前がないため"));
    wrapper.setCellLocked(3, 1, true);
    fill({"a|b||", "c|d||", "|||"});
    wrapper.setDataChanged(false);
    ScriptedMessageBox box;
    setClip("x\ty\r\nz\tw\r\n");
    grid->Select(2, 1);
    // Row 3's name cell is locked: its line fills column B alone.
    wrapper.Paste();
    EXPECT_EQ(texts(1, 3), "a|b||/x|y||/|||");
    ASSERT_EQ(box.Messages().size(), 1);
    EXPECT_EQ(box.Messages().first().prompt,
              QString::fromUtf8("貼り付ける 2 行のうち 1 行だけを貼り付けました。\n\n名前がないため、貼り付ける 2 行目は貼り付けていません。"));
    EXPECT_TRUE(wrapper.DataChanged());

    // Nothing kept: the grid is as before, and unchanged.
    wrapper.setDataChanged(false);
    setClip("\tq\r\n\tr\r\n");
    grid->Select(3, 1);
    wrapper.Paste();
    EXPECT_EQ(texts(3, 4), "|||/|||");
    EXPECT_FALSE(wrapper.DataChanged());
    ASSERT_EQ(box.Messages().size(), 2);
    EXPECT_EQ(box.Messages().last().prompt,
              QString::fromUtf8("貼り付ける 2 行は貼り付けていません。\n\n名前がないため、貼り付ける 1～2 行目は貼り付けていません。"));

    // Rows it could write nothing into (locked until their item is made)
    // are named too.
    wrapper.setCellLocked(5, 1, 6, 4, true);
    setClip("x\ty\r\nz\r\n");
    grid->Select(5, 1);
    wrapper.Paste();
    EXPECT_EQ(texts(5, 6), "|||/|||");
    ASSERT_EQ(box.Messages().size(), 3);
    EXPECT_EQ(box.Messages().last().prompt,
              QString::fromUtf8("貼り付ける 2 行は貼り付けていません。\n\n名前がないため、貼り付ける 1～2 行目は貼り付けていません。"));

    // One line onto one row waits there, as typed.
    setClip("\tq\r\n");
    grid->Select(3, 1);
    wrapper.Paste();
    EXPECT_EQ(texts(3, 3), "|q||");
    EXPECT_EQ(box.Messages().size(), 3);
}

// Rows copied in the grid and pasted where its budget has room for some of
// them: those placed are inserted, the others named with the grid's
// reason; with no room, none is placed.
TEST_F(Clipboard, CopiedRowsPastTheBudgetAreNamed)
{
    fill({"a|1", "b|2", "c|3"});
    wrapper.setMaxDataRows(DataRows + 1);
    wrapper.setPasteRowsFullReason(QString::fromUtf8("行は 7 行までしか入らないため"));
    selectRows(1, 3);
    ASSERT_TRUE(wrapper.Copy(false));
    ScriptedMessageBox box;
    selectRows(6, 6);
    wrapper.Paste();
    EXPECT_EQ(grid->Rows(), DataRows + 2);
    EXPECT_EQ(texts(1, 7, 1, 1), "a/b/c///a/b");
    ASSERT_EQ(box.Messages().size(), 1);
    EXPECT_EQ(box.Messages().first().prompt,
              QString::fromUtf8("貼り付ける 3 行のうち 2 行だけを貼り付けました。\n\n行は 7 行までしか入らないため、貼り付ける 3 行目は貼り付けていません。"));
    // No room: none placed.
    selectRows(1, 1);
    EXPECT_FALSE(wrapper.Paste());
    EXPECT_EQ(texts(1, 7, 1, 1), "a/b/c///a/b");
    ASSERT_EQ(box.Messages().size(), 2);
    EXPECT_EQ(box.Messages().last().prompt,
              QString::fromUtf8("貼り付ける 3 行は貼り付けていません。\n\n行は 7 行までしか入らないため、貼り付ける 1～3 行目は貼り付けていません。"));
}

TEST_F(Clipboard, PasteKeepsProtectedCellsAndSkipsHiddenOnes)
{
    fill({"a|b|c|d", "e|f|g|h", "i|j|k|l"});
    wrapper.setCellLocked(1, 2, true);
    wrapper.setCellDisabled(2, 3, true);
    wrapper.setCellReadOnly(2, 1, true);
    grid->setRowHidden(3, true);
    setClip("1\t2\t3\r\n4\t5\t6\r\n\r\n");
    grid->Select(1, 1);
    wrapper.Paste();
    EXPECT_EQ(texts(1, 4), "1|b|3|d/e|5|g|h/i|j|k|l/|||");

    grid->setRowHidden(3, false);
    grid->setColHidden(2, true);
    setClip("x\ty\r\n");
    grid->Select(4, 1);
    wrapper.Paste();
    EXPECT_EQ(texts(4, 4), "x||y|");
    // An empty line empties the writable cells of its row.
    setClip("\r\n");
    grid->Select(3, 1, 3, 4);
    wrapper.Paste();
    EXPECT_EQ(texts(3, 3), "|j||");
}

// A name column keeps its text when a paste leaves nothing for it (what a
// spreadsheet copies for an empty cell, a blank line, a lone NEL): refused
// for that cell and named in the paste's word with the reason of a cell
// that must hold a value, the column named by its header, while the other
// cells of the paste are written, an empty piece emptying them as before.
// An empty name cell takes the paste without a word.
TEST_F(Clipboard, APasteNeverEmptiesANameCell)
{
    const QString reason = QString::fromUtf8("Aは空にできないため、貼り付ける 1 行目");
    wrapper.setColIsName(1, true);
    QSignalSpy refused(&wrapper, &clsEditFlexGrid::EntryRefused);
    ScriptedMessageBox box;
    const struct {
        const char* what;
        QString text;
        QRect target;
        QString after; // row 1, columns 1 to 3
        bool told;
    } cases[] = {
        {"CR LF alone", "\r\n", QRect(1, 1, 1, 1), "name|b|c", true},
        {"LF alone", "\n", QRect(1, 1, 1, 1), "name|b|c", true},
        {"CR alone", "\r", QRect(1, 1, 1, 1), "name|b|c", true},
        {"NEL alone", QString(QChar(0x85)), QRect(1, 1, 1, 1), "name|b|c", true},
        {"a tab alone: the cell beside is emptied", "\t", QRect(1, 1, 1, 1), "name||c", true},
        {"an empty line over the row: only the name kept", "\r\n", QRect(1, 1, 3, 1), "name||", true},
        {"a spreadsheet row with the name's cell empty", "\tx\ty\r\n", QRect(1, 1, 1, 1), "name|x|y", true},
        {"a name after NEL's rule", QStringLiteral("A\u0085B\u0085"), QRect(1, 1, 1, 1), "A B|b|c", false},
    };
    for (const auto& c : cases) {
        fill({"name|b|c", "|b|c"});
        refused.clear();
        const auto boxes = box.Messages().size();
        QGuiApplication::clipboard()->setText(c.text);
        grid->Select(c.target.top(), c.target.left(), c.target.bottom(), c.target.right());
        wrapper.Paste();
        EXPECT_EQ(texts(1, 1, 1, 3), c.after) << c.what;
        EXPECT_TRUE(refused.isEmpty()) << c.what << ": the word is the paste's";
        ASSERT_EQ(box.Messages().size(), boxes + (c.told ? 1 : 0)) << c.what;
        if (c.told) {
            EXPECT_TRUE(box.Messages().last().prompt.contains(reason)) << c.what << ": "
                                                                        << box.Messages().last().prompt.toStdString();
        }
    }
    // The empty name cell of row 2 takes an empty line without a word.
    fill({"name|b|c", "|b|c"});
    refused.clear();
    const auto boxes = box.Messages().size();
    QGuiApplication::clipboard()->setText("\r\n");
    grid->Select(2, 1, 2, 2);
    wrapper.Paste();
    EXPECT_EQ(texts(2, 2, 1, 3), "||c");
    EXPECT_TRUE(refused.isEmpty());
    EXPECT_EQ(box.Messages().size(), boxes);
    // Without the name rule the column empties like any other.
    wrapper.setColIsName(1, false);
    grid->Select(1, 1);
    wrapper.Paste();
    EXPECT_EQ(texts(1, 1, 1, 3), "|b|c");
}

// Delete (and Cut, which copies, then deletes) on selected cells leaves a
// name cell as it is, with the word an empty paste gives; the selection's
// other cells are emptied as before. An empty name cell stays empty without
// a word.
TEST_F(Clipboard, DeleteAndCutLeaveANameAsItIs)
{
    const QString word = QString::fromUtf8("Aは空にできません。元の値のままです。");
    wrapper.setColIsName(1, true);
    QSignalSpy refused(&wrapper, &clsEditFlexGrid::EntryRefused);
    const struct {
        const char* what;
        bool cut;
        QRect target;
        QString after; // rows 1 and 2, columns 1 to 3
        bool told;
    } cases[] = {
        {"the name alone", false, QRect(1, 1, 1, 1), "name|b|c/|e|f", true},
        {"the name and the cells beside it", false, QRect(1, 1, 3, 1), "name||/|e|f", true},
        {"two rows, the second name empty", false, QRect(1, 1, 2, 2), "name||c/||f", true},
        {"the empty name alone", false, QRect(1, 2, 1, 1), "name|b|c/|e|f", false},
        {"cut, the name and the cell beside it", true, QRect(1, 1, 2, 1), "name||c/|e|f", true},
    };
    for (const auto& c : cases) {
        fill({"name|b|c", "|e|f"});
        refused.clear();
        grid->Select(c.target.top(), c.target.left(), c.target.bottom(), c.target.right());
        if (c.cut)
            wrapper.Copy(true);
        wrapper.Delete(c.cut);
        EXPECT_EQ(texts(1, 2, 1, 3), c.after) << c.what;
        ASSERT_EQ(refused.count(), c.told ? 1 : 0) << c.what;
        if (c.told) {
            EXPECT_EQ(refused.takeFirst().at(2).toString(), word) << c.what;
        }
    }
}

// No paste onto a name cell and no edit in its editor leaves the name
// blanks alone (blanks, U+3000, a tab, what the text rule leaves of a blank
// and a control character): one rule and one word on both routes, the name
// kept; blanks are refused on an empty name cell too. A paste of nothing
// (an empty clipboard) changes nothing on either route, and says nothing.
TEST_F(Clipboard, ANameIsNeverLeftBlankByAPasteOrItsEditor)
{
    const QString word = QString::fromUtf8("名前の欄は空にできません。元の値のままです。");
    wrapper.setColIsName(1, true, QString::fromUtf8("名前の欄"));
    QSignalSpy refused(&wrapper, &clsEditFlexGrid::EntryRefused);
    ScriptedMessageBox box;
    const struct {
        const char* what;
        QString text;
        bool blankOntoACell; // onto a cell, a blank text; a tab is two empty cells
    } blanks[] = {
        {"a blank", " ", true},
        {"two blanks", "  ", true},
        {"an ideographic blank", QString(QChar(0x3000)), true},
        {"a tab alone", "\t", false},
        {"a blank and a control character", QStringLiteral(" \u0001"), true},
    };
    // The editor's refusal is told in the status bar's word, the paste's
    // onto a cell in the paste's word, with the same rule's reason.
    qsizetype seen = 0;
    auto told = [&](const char* what, const char* route) {
        if (QByteArray(route).startsWith("onto")) {
            EXPECT_TRUE(refused.isEmpty()) << what << " " << route;
            ASSERT_EQ(box.Messages().size(), seen + 1) << what << " " << route;
            seen = box.Messages().size();
            EXPECT_TRUE(box.Messages().last().prompt.contains(
                QString::fromUtf8("名前の欄は空にできないため、貼り付ける 1 行目")))
                << what << " " << route << ": " << box.Messages().last().prompt.toStdString();
            return;
        }
        ASSERT_EQ(refused.count(), 1) << what << " " << route;
        EXPECT_EQ(refused.takeFirst().at(2).toString(), word) << what << " " << route;
    };
    for (const auto& b : blanks) {
        // Onto the selected cell.
        fill({"name|b|c", "|b|c"});
        refused.clear();
        setClip(b.text);
        grid->Select(1, 1);
        wrapper.Paste();
        EXPECT_EQ(grid->TextMatrix(1, 1), "name") << b.what;
        told(b.what, "onto the cell");
        // Onto the empty name cell of row 2: blanks are refused there too,
        // an empty text leaves it as it was.
        grid->Select(2, 1);
        wrapper.Paste();
        EXPECT_EQ(grid->TextMatrix(2, 1), "") << b.what;
        if (b.blankOntoACell)
            told(b.what, "onto an empty cell");
        else
            EXPECT_TRUE(refused.isEmpty()) << b.what;
        // Into the cell's editor over its whole text, by Ctrl+V, then Enter.
        grid->Select(1, 1);
        wrapper.EditCell();
        auto* editor = qobject_cast<QLineEdit*>(grid->EditWindow());
        ASSERT_NE(editor, nullptr) << b.what;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(grid->EditWindow(), nullptr) << b.what;
        EXPECT_EQ(grid->TextMatrix(1, 1), "name") << b.what;
        told(b.what, "into the editor");
    }

    // A paste of nothing: the cell and the editor's selected text stay.
    fill({"name|b|c", "|b|c"});
    refused.clear();
    setClip(QString());
    grid->Select(1, 1, 1, 2);
    EXPECT_FALSE(wrapper.PasteEnabled());
    wrapper.Paste();
    EXPECT_EQ(texts(1, 1, 1, 3), "name|b|c");
    grid->Select(1, 1);
    wrapper.EditCell();
    auto* editor = qobject_cast<QLineEdit*>(grid->EditWindow());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "name");
    QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(editor->text(), "name");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 1), "name");
    EXPECT_TRUE(refused.isEmpty());

    // A name pasted into the editor is taken.
    setClip("new");
    grid->Select(1, 1);
    wrapper.EditCell();
    editor = qobject_cast<QLineEdit*>(grid->EditWindow());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 1), "new");
    EXPECT_TRUE(refused.isEmpty());
}

TEST_F(Clipboard, PasteGoesThroughFormatsAndLists)
{
    wrapper.setColNumberFormat(1, "#,##0.0");
    grid->setColComboList(2, QString::fromUtf8("#0;適用しない|#1;適用する"));
    wrapper.setCellMaxLength(-1, 3, 4);
    setClip(QString::fromUtf8("1234.56\t適用する\tabcdef\r\n12345678.9\tnone\tx\r\n"));
    grid->Select(1, 1);
    wrapper.Paste();
    // 12345678.9 has more integer digits than the format holds: refused.
    EXPECT_EQ(texts(1, 2, 1, 3), "1,234.6|1|abcd/||x");
    EXPECT_EQ(grid->DisplayText(1, 2), QString::fromUtf8("適用する"));
    EXPECT_TRUE(wrapper.DataChanged());
}

// A block copied with a hidden first column pastes back into the same
// columns, not shifted by one.
TEST_F(Clipboard, HiddenFirstColumnDoesNotShiftThePaste)
{
    fill({"a|b|c|", "|||"});
    grid->setColHidden(1, true);
    grid->Select(1, 1, 1, 3);
    wrapper.Copy(false);
    EXPECT_EQ(clip(), "b\tc\r\n");
    grid->Select(2, 1);
    wrapper.Paste();
    EXPECT_EQ(texts(2, 2), "|b|c|");
}

TEST_F(Clipboard, SpreadsheetRoundTrip)
{
    wrapper.setColNumberFormat(2, "#,##0.00");
    // As a spreadsheet writes a block: tabs, CR LF, an empty cell, numbers
    // with and without separators.
    setClip("101\t1,250.5\tPC\r\n102\t\tBench\r\n103\t7\t\r\n");
    grid->Select(1, 1);
    ASSERT_TRUE(wrapper.Paste());
    EXPECT_EQ(texts(1, 3, 1, 3), "101|1,250.50|PC/102||Bench/103|7.00|");
    grid->Select(1, 1, 3, 3);
    wrapper.Copy(false);
    EXPECT_EQ(clip(), "101\t1,250.50\tPC\r\n102\t\tBench\r\n103\t7.00\t\r\n");
    // Pasting what was copied gives the same cells again.
    grid->Select(4, 1);
    wrapper.Paste();
    EXPECT_EQ(texts(4, 6, 1, 3), texts(1, 3, 1, 3));
}

TEST_F(Clipboard, DeleteClearsTypeableCellsOnly)
{
    fill({"a|b|c|d", "e|f|g|h"});
    grid->setColComboList(3, "g|c|x");
    wrapper.setCellLocked(1, 2, true);
    QList<QRect> after;
    bool veto = true;
    QObject::connect(&wrapper, &clsEditFlexGrid::BeforeDeleteCells,
                     [&](int, int, int, int, bool& cancel) { cancel = veto; });
    QObject::connect(&wrapper, &clsEditFlexGrid::AfterDeleteCells,
                     [&](int r1, int c1, int r2, int c2) { after << QRect(QPoint(c1, r1), QPoint(c2, r2)); });
    grid->Select(1, 1, 2, 3);
    wrapper.Delete(false);
    EXPECT_EQ(texts(1, 2), "a|b|c|d/e|f|g|h");
    veto = false;
    wrapper.setDataChanged(false);
    wrapper.Delete(false);
    EXPECT_EQ(texts(1, 2), "|b|c|d/||g|h");
    EXPECT_EQ(after, QList<QRect>{QRect(QPoint(1, 1), QPoint(3, 2))});
    EXPECT_TRUE(wrapper.DataChanged());
}

TEST_F(Clipboard, DeletingRowsKeepsTheLeastRowCount)
{
    fill({"1", "2", "3", "4", "5", "6"});
    grid->setRowData(2, 20);
    grid->setRowData(5, 50);
    QList<QRect> inserted;
    QObject::connect(&wrapper, &clsEditFlexGrid::AfterInsertRows,
                     [&](int r1, int r2) { inserted << QRect(0, r1, 1, r2 - r1 + 1); });
    bool veto = true;
    QObject::connect(&wrapper, &clsEditFlexGrid::QueryDeleteRows,
                     [&](int, int, bool& cancel, bool) { cancel = veto; });
    selectRows(2, 3);
    wrapper.Delete(false);
    EXPECT_EQ(grid->Rows(), DataRows + 1);
    EXPECT_EQ(texts(1, 6, 1, 1), "1/2/3/4/5/6");
    veto = false;
    wrapper.Delete(false);
    EXPECT_EQ(texts(1, 6, 1, 1), "1/4/5/6//");
    EXPECT_EQ(grid->RowData(3).toInt(), 50);
    EXPECT_EQ(inserted, QList<QRect>{QRect(0, 5, 1, 2)});
    EXPECT_TRUE(wrapper.IsRowSelected(2));

    // Above the least count no rows are appended.
    wrapper.setMinDataRows(3);
    inserted.clear();
    selectRows(5, 6);
    wrapper.Delete(false);
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_TRUE(inserted.isEmpty());
}

TEST_F(Clipboard, InsertRowsWithinTheBudget)
{
    fill({"1", "2", "3", "4"});
    selectRows(2, 4);
    ASSERT_TRUE(wrapper.InsertRows(0));
    EXPECT_EQ(grid->Rows(), DataRows + 3 + 1);
    EXPECT_EQ(texts(1, 8, 1, 1), "1////2/3/4/");

    // At the largest row count blank rows at the end are pushed out.
    wrapper.setMaxDataRows(9);
    selectRows(1, 1);
    ASSERT_TRUE(wrapper.InsertRows(0));
    EXPECT_EQ(grid->Rows(), 10);
    EXPECT_EQ(texts(1, 9, 1, 1), "/1////2/3/4/");

    // Rows holding data are never pushed out: the insert is refused.
    ScriptedMessageBox box;
    box.Answer({MessageBoxService::OK});
    fill({"", "", "", "", "", "", "", "", "9"});
    selectRows(1, 1);
    EXPECT_FALSE(wrapper.InsertRows(0));
    ASSERT_EQ(box.Messages().size(), 1);
    EXPECT_EQ(box.Messages().first().prompt,
              QString::fromUtf8("データがある行をシートの外にシフトすることはできません。"));
    EXPECT_EQ(box.Messages().first().style & 0x70, int(MessageBoxService::Exclamation));
    EXPECT_EQ(grid->Rows(), 10);

    // AppendRows respects the largest count and raises nothing.
    wrapper.setMaxDataRows(10);
    EXPECT_TRUE(wrapper.AppendRows(1));
    EXPECT_FALSE(wrapper.AppendRows(1));
    EXPECT_EQ(grid->Rows(), 11);
}

TEST_F(Clipboard, WholeRowsCarryTheirRowData)
{
    fill({"a|1", "b|2", "c|3"});
    for (int r = 1; r <= 3; ++r)
        grid->setRowData(r, r * 100);
    QObject::connect(&wrapper, &clsEditFlexGrid::BeforeCopyRow,
                     [&](int row, bool&, QString&, QVariant& data) { data = grid->RowData(row); });
    QList<QVariant> pasted;
    QRect pastedRows;
    QObject::connect(&wrapper, &clsEditFlexGrid::AfterPasteRows,
                     [&](int r1, int r2, QList<QVariant>& datas, int) {
                         pasted = datas;
                         pastedRows = QRect(0, r1, 1, r2 - r1 + 1);
                         for (int r = r1; r <= r2; ++r)
                             grid->setRowData(r, datas.at(r - r1));
                     });
    selectRows(1, 2);
    ASSERT_TRUE(wrapper.Copy(false));
    EXPECT_EQ(modEditFlexGrid::CopiedRowCount, 2);
    EXPECT_TRUE(wrapper.CopiedRowsOnClipboard());
    EXPECT_FALSE(wrapper.PasteEnabled());
    EXPECT_TRUE(wrapper.InsertPasteEnabled());

    selectRows(3, 3);
    ASSERT_TRUE(wrapper.Paste());
    EXPECT_EQ(texts(1, 5, 1, 2), "a|1/b|2/a|1/b|2/c|3");
    EXPECT_EQ(pasted, (QList<QVariant>{100, 200}));
    EXPECT_EQ(pastedRows, QRect(0, 3, 1, 2));
    EXPECT_EQ(grid->RowData(5).toInt(), 300);
    EXPECT_EQ(grid->Rows(), DataRows + 2 + 1);

    // After another program changed the clipboard it is a plain cell paste.
    setClip("z\r\n");
    pasted.clear();
    grid->Select(1, 1);
    wrapper.Paste();
    EXPECT_EQ(grid->TextMatrix(1, 1), "z");
    EXPECT_TRUE(pasted.isEmpty());
    EXPECT_EQ(grid->Rows(), DataRows + 2 + 1);
}

TEST_F(Clipboard, RowPasteCanBeCancelledAndCutAsksOnce)
{
    fill({"a", "b", "c"});
    QList<bool> queries;
    bool vetoCut = true;
    QObject::connect(&wrapper, &clsEditFlexGrid::QueryDeleteRows, [&](int, int, bool& cancel, bool cut) {
        queries << cut;
        cancel = vetoCut;
    });
    selectRows(1, 1);
    EXPECT_FALSE(wrapper.Copy(true)); // a vetoed cut copies nothing
    EXPECT_EQ(modEditFlexGrid::CopiedRowCount, 0);
    vetoCut = false;
    if (wrapper.Copy(true))
        wrapper.Delete(true);
    EXPECT_EQ(queries, (QList<bool>{true, true}));
    EXPECT_EQ(texts(1, 3, 1, 1), "b/c/");

    QObject::connect(&wrapper, &clsEditFlexGrid::BeforePasteRows,
                     [](QList<QVariant>&, int, bool&, bool& cancel) { cancel = true; });
    selectRows(2, 2);
    EXPECT_FALSE(wrapper.Paste());
    EXPECT_EQ(texts(1, 3, 1, 1), "b/c/");

    // A cut of cells that the window refuses to clear forgets the copied rows.
    modEditFlexGrid::CopiedDataTitle = "frmTest,fgList";
    QObject::connect(&wrapper, &clsEditFlexGrid::BeforeDeleteCells,
                     [](int, int, int, int, bool& cancel) { cancel = true; });
    selectRows(1, 1);
    wrapper.Copy(false);
    grid->Select(1, 1);
    wrapper.Delete(true);
    EXPECT_EQ(modEditFlexGrid::CopiedDataTitle, "");
    EXPECT_EQ(modEditFlexGrid::CopiedRowsText, "");
}

TEST_F(Clipboard, WhileEditingTheEditorTakesTheCommands)
{
    type("hello");
    auto* line = qobject_cast<QLineEdit*>(grid->EditWindow());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    EXPECT_TRUE(wrapper.Copy(false));
    EXPECT_EQ(clip(), "hello");
    wrapper.Delete(false);
    EXPECT_EQ(grid->EditText(), "");
    EXPECT_TRUE(wrapper.Paste());
    EXPECT_EQ(grid->EditText(), "hello");
    EXPECT_EQ(grid->TextMatrix(1, 1), "");
}

} // namespace
