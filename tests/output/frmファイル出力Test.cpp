// The file-output dialog: path, entries and hour captions as plain rules,
// then the dialog against real widgets with scripted pickers, folder
// chooser and messages, handing its run to a recording main window.

#include "output/FileOutputPlan.h"
#include "output/frmファイル出力.h"
#include "output/frm印刷室指定.h"

#include "calc/ProjectModel.h"
#include "data/clsDocumentGeneral.h"
#include "model/clsRoomTestModel.h"
#include "platform/ScriptedMessageBox.h"
#include "support/FakeMainWindow.h"
#include "support/UserEntry.h"
#include "ui/modHelp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

// Flattens the entries to Kind:Count pairs joined by spaces, so one string comparison covers each
// slot, unused ones included; an untouched slot reads 0:0.
QString EntriesText(const PrintItemEntries& e)
{
    QStringList out;
    for (const PrintItemEntry& x : e)
        out << QStringLiteral("%1:%2").arg(x.Kind).arg(x.Count);
    return out.join(u' ');
}
} // namespace

TEST(FileOutputPlan, PathEntriesAndHourCaptions)
{
    // The extension is matched in lower case and removed once, from the end: x.qvkel.qvkel becomes
    // x.qvkel.csv, while ビルA.QVKEL keeps its ending and gets .csv after it.
    const std::tuple<const char*, const char*, const char*> paths[] = {
        {"/出力/", "ビルA.qvkel", "/出力/ビルA.csv"},
        {"/出力", "ビルA.qvkel", "/出力/ビルA.csv"}, // a typed folder gets its separator
        {"", "物件1", "物件1.csv"},                  // relative to the current folder
        {"/出力/", "ビルA.QVKEL", "/出力/ビルA.QVKEL.csv"},
        {"/a/", "x.qvkel.qvkel", "/a/x.qvkel.csv"},
    };
    for (const auto& [folder, title, expected] : paths)
        EXPECT_EQ(FileOutputPlan::OutputPath(U(folder), U(title)), U(expected)) << folder << title;

    // The first five slots carry kinds 1 to 5 even where the list is not chosen; the choice shows
    // in the count. The other 20 slots stay 0:0, which makes 25 entries in all.
    EXPECT_EQ(EntriesText(FileOutputPlan::Entries({true, false, false, false, false})),
              "1:1 2:0 3:0 4:0 5:0" + QString(" 0:0").repeated(20));

    // 時 follows the last hour alone, and 最大時刻 is joined with a comma just when there are hours
    // before it. Spaces around the numbers are dropped, and an empty list without the maximum
    // gives an empty caption.
    const std::tuple<const char*, bool, const char*> hours[] = {
        {"9,12,14,16", true, "9, 12, 14, 16時, 最大時刻"},
        {"", true, "最大時刻"},
        {"14", false, "14時"},
        {"", false, ""},
        {"8,25,12", false, "8, 12時"}, // hours beyond 24 are left out
        {" 9, 13 ", true, "9, 13時, 最大時刻"},
    };
    for (const auto& [list, withMax, expected] : hours)
        EXPECT_EQ(FileOutputPlan::PrintTimeText(U(list), withMax), U(expected)) << list;
}

// The dialog gets its rooms from ProjectModel::Current() and not from a constructor argument, so
// SetUp places five rooms there and TearDown takes them away. A test builds the dialog with
// services(), drives its widgets, then reads the outcome from the recording main window, the shown
// messages and the rooms' PrintSelect flags.
class FileOutputDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The IDs are kept in creation order, so ids[1] is room 102; the tests use them to tick
        // rooms in the picker and to find them in the model.
        for (int i = 1; i <= 5; ++i)
            ids.push_back(m.AddRoom(QString::number(100 + i), QStringLiteral("室%1").arg(i), QStringLiteral("1F"))->ID());
        // Ownership passes to the project here, so from now on the rooms are reached through
        // rooms() and no longer through m.
        ProjectModel::Current().Rooms = std::move(m.rooms);
        clsDocumentGeneral general;
        // These two values feed the hour captions: 203 gives "9, 12, 14時, 最大時刻" in
        // lblPrintTime[0], and the empty 204 leaves just "最大時刻" in lblPrintTime[1].
        general.SetValueText(203, QStringLiteral("9,12,14"));
        general.SetValueText(204, QString());
    }
    // The project outlives the test, so its rooms are dropped here. The dialogs are locals of the
    // test body and are already destroyed by then.
    void TearDown() override { ProjectModel::Current().Rooms.reset(); }

    // Replaces the two modal steps so that no test waits for a user. Without a picker function
    // ShowPicker returns false, as if the picker had been cancelled. The folder chooser captures
    // the fixture, records the title it was given and ignores the start folder.
    frmファイル出力::Services services(std::function<bool(PrintPickerDialog&)> picker = {})
    {
        frmファイル出力::Services s;
        s.BrowseForFolder = [this](QWidget*, const QString& title, const QString&) {
            browseTitle = title;
            return browseAnswer.isNull() ? dir.path() : browseAnswer;
        };
        s.ShowPicker = [picker](PrintPickerDialog& p, QWidget*) { return picker ? picker(p) : false; };
        return s;
    }
    // Leaves one list ticked, by clearing all of them with the button and ticking the row. The
    // index counts from 0, so index 3 is the entry of kind 4.
    static void checkOnly(frmファイル出力& d, int index)
    {
        d.cmdPrintItemAllDeSelect->click();
        d.lvwPrintItem->topLevelItem(index)->setCheckState(0, Qt::Checked);
    }
    clsRooms& rooms() { return *ProjectModel::Current().Rooms; }
    // Counts the flags in the model, not the ticks in a picker, so it shows what a run would
    // cover.
    int flagged()
    {
        int n = 0;
        for (const auto& r : rooms())
            n += r->PrintSelect() ? 1 : 0;
        return n;
    }

    RoomTestModel m;
    std::vector<int> ids;
    // Not handed to the dialog by the tests, yet a run arrives here; it keeps the number of runs,
    // the last path and the last entries.
    FakeMainWindow main;
    ScriptedMessageBox messages;
    QTemporaryDir dir;
    QString browseTitle;
    // The folder the chooser answers (null: the test's folder).
    QString browseAnswer;
};

TEST_F(FileOutputDialogTest, OpensWithEverythingChosen)
{
    frmファイル出力 d(nullptr, services());
    EXPECT_EQ(d.windowTitle(), U("ファイル出力"));
    EXPECT_EQ(modHelp::HelpContext(&d), 0) << "not the print dialog's topic";
    ASSERT_EQ(d.lvwPrintItem->topLevelItemCount(), 5);
    EXPECT_EQ(d.lvwPrintItem->topLevelItem(0)->text(0), U("室内負荷 室寸法等"));
    EXPECT_EQ(d.lvwPrintItem->topLevelItem(4)->text(0), U("系統負荷"));
    // With all lists ticked there is nothing left to select, so this button is off while its
    // counterpart is on; the clicks below turn the pair round.
    EXPECT_FALSE(d.cmdPrintItemAllSelect->isEnabled());
    EXPECT_TRUE(d.cmdPrintItemAllDeSelect->isEnabled());
    EXPECT_TRUE(d.cmdPrint->isEnabled());
    EXPECT_EQ(d.lblPrintRoomCount->text(), "5/5");
    EXPECT_EQ(d.lblPrintSeriesCount->text(), "0/0");
    EXPECT_FALSE(d.cmdPrintRoomSelect->isEnabled());
    EXPECT_EQ(d.lblPrintTime[0]->text(), U("9, 12, 14時, 最大時刻"));
    EXPECT_EQ(d.lblPrintTime[1]->text(), U("最大時刻"));
    EXPECT_TRUE(d.txtFolder->text().isEmpty());

    d.cmdPrintItemAllDeSelect->click();
    // Output needs at least one ticked list: clearing them all disables the button, and a single
    // tick enables it again.
    EXPECT_FALSE(d.cmdPrint->isEnabled());
    EXPECT_FALSE(d.cmdPrintItemAllDeSelect->isEnabled());
    EXPECT_TRUE(d.cmdPrintItemAllSelect->isEnabled());
    d.lvwPrintItem->topLevelItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(d.cmdPrint->isEnabled());
    d.cmdPrintItemAllSelect->click();
    EXPECT_FALSE(d.cmdPrintItemAllSelect->isEnabled());

    // "指定" shows the picked count (none yet) and enables the picker.
    d.optPrintRoomSelect[1]->click();
    EXPECT_EQ(d.lblPrintRoomCount->text(), "0/5");
    EXPECT_TRUE(d.cmdPrintRoomSelect->isEnabled());
    EXPECT_EQ(flagged(), 5); // choosing the option changes no flag
}

TEST_F(FileOutputDialogTest, PickedRoomsAreOutput)
{
    // This function runs inside the click on cmdPrintRoomSelect. Returning true accepts the ticks,
    // and the label then shows 2/5.
    frmファイル出力 d(nullptr, services([this](PrintPickerDialog& p) {
        EXPECT_EQ(p.windowTitle(), U("出力室指定"));
        EXPECT_FALSE(p.IsTicked(ids[0])); // not preset from the flags
        p.SetTicked(ids[1], true);
        p.SetTicked(ids[3], true);
        return true;
    }));
    d.optPrintRoomSelect[1]->click();
    d.cmdPrintRoomSelect->click();
    EXPECT_EQ(d.lblPrintRoomCount->text(), "2/5");
    ASSERT_NE(d.RoomPicker(), nullptr);

    d.cmdFolderRef->click();
    EXPECT_EQ(browseTitle, U("設定するフォルダを選んでください。"));
    // The chooser's answer has no trailing separator; the dialog adds it before filling the box.
    EXPECT_EQ(d.txtFolder->text(), dir.path() + "/");
    checkOnly(d, 0);
    d.cmdPrint->click();
    EXPECT_EQ(main.FileRuns, 1);
    EXPECT_EQ(main.LastBookFileName, dir.path() + U("/物件1.csv"));
    EXPECT_EQ(EntriesText(main.LastEntries), "1:1 2:0 3:0 4:0 5:0" + QString(" 0:0").repeated(20));
    // All five rooms were open to output before; the run narrows the flags to the two picked
    // rooms.
    EXPECT_EQ(flagged(), 2);
    EXPECT_TRUE(rooms().Item(ids[1])->PrintSelect());
    EXPECT_TRUE(rooms().Item(ids[3])->PrintSelect());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(FileOutputDialogTest, ChosenRangeWithoutThePickerCoversNoRoom)
{
    frmファイル出力 d(nullptr, services());
    d.optPrintRoomSelect[1]->click();
    d.txtFolder->setText(dir.path()); // typed without a separator
    d.cmdPrint->click();
    EXPECT_EQ(main.LastBookFileName, dir.path() + U("/物件1.csv"));
    // Nothing was picked, so the run still goes ahead but clears all five flags.
    EXPECT_EQ(flagged(), 0);

    // "すべて" flags every room again.
    frmファイル出力 again(nullptr, services());
    again.txtFolder->setText(dir.path());
    again.cmdPrint->click();
    // The flags went from 0 back to 5, so this option sets them itself and does not rely on what
    // an earlier run left.
    EXPECT_EQ(flagged(), 5);
}

TEST_F(FileOutputDialogTest, ExistingFileIsOverwrittenOnlyWhenConfirmed)
{
    const QString path = dir.path() + U("/物件1.csv");
    // An empty file is enough to bring up the question.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    frmファイル出力 d(nullptr, services());
    d.txtFolder->setText(dir.path() + "/");
    checkOnly(d, 3); // lists 2-5 alone still ask
    // The answer must be queued before the click, because the question is asked and answered
    // within it.
    messages.Answer({MessageBoxService::No});
    d.cmdPrint->click();
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].prompt, path + U(" は既に存在します。\r\n\r\n上書きしますか?"));
    EXPECT_EQ(messages.Messages()[0].style, MessageBoxService::YesNo | MessageBoxService::Exclamation);
    EXPECT_EQ(messages.Messages()[0].title, U("印刷帳票Excelブックエクスポート"));
    // After No there is no run and the dialog is not accepted, so the same dialog can be asked
    // again below.
    EXPECT_EQ(main.FileRuns, 0);
    EXPECT_NE(d.result(), QDialog::Accepted);

    messages.Answer({MessageBoxService::Yes});
    d.cmdPrint->click();
    EXPECT_EQ(main.FileRuns, 1);
    // Index 3 holds kind 4, the row ticked by checkOnly.
    EXPECT_EQ(main.LastEntries[3].Count, 1);
    EXPECT_EQ(main.LastEntries[0].Count, 0);
}

// A read-only file (mode 0444, which root is refused as well) is refused as
// soon as the output is asked for: one message that names it, no overwrite
// question, no run, the dialog still shown and the file as it was.
TEST_F(FileOutputDialogTest, AReadOnlyFileIsRefusedBeforeTheOverwriteQuestion)
{
    const QString path = dir.path() + U("/物件1.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    frmファイル出力 d(nullptr, services());
    // The folder typed over the box's text, as a user does.
    QTest::keyClick(d.txtFolder, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(d.txtFolder, dir.path() + "/");
    ASSERT_EQ(d.txtFolder->text(), dir.path() + "/");
    // A Yes is kept ready so that a dialog which did ask about overwriting would go on to run, and
    // FileRuns would show it.
    messages.Answer({MessageBoxService::Yes});
    d.cmdPrint->click();
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].prompt, "'" + path + U("' は読み取り専用です。保存できません。"));
    EXPECT_EQ(messages.Messages()[0].style, MessageBoxService::Exclamation);
    EXPECT_EQ(main.FileRuns, 0);
    EXPECT_NE(d.result(), QDialog::Accepted);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old contents"));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther), 0);
}

// A folder that takes no files (mode 0555, which root is refused as well)
// or that does not exist is refused before anything is computed: chosen
// with "変更..." it is not taken (the box keeps its text); typed into the
// box, "出力" names it and runs nothing. The dialog stays shown.
TEST_F(FileOutputDialogTest, AFolderThatTakesNoFilesIsRefusedWhenChosen)
{
    const QString readOnly = dir.path() + U("/読取専用");
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    // Gives the write permission back even when an ASSERT leaves the test early. It is a local, so
    // it acts before the fixture's temporary directory is removed.
    struct Writable
    {
        QString folder;
        ~Writable() { QFile::setPermissions(folder, QFile::permissions(folder) | QFile::WriteOwner); }
    } restore{readOnly};
    const QString readOnlyText = U("フォルダ '") + readOnly + U("' は読み取り専用です。'物件1.csv' を保存できません。");

    frmファイル出力 d(nullptr, services());
    d.show();
    d.activateWindow();
    // The test works with focus and key presses, so it waits until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    browseAnswer = readOnly;
    messages.Answer({MessageBoxService::OK});
    d.cmdFolderRef->setFocus();
    QTest::keyClick(d.cmdFolderRef, Qt::Key_Space);
    ASSERT_EQ(browseTitle, U("設定するフォルダを選んでください。"));
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].prompt, readOnlyText);
    EXPECT_EQ(messages.Messages()[0].style, MessageBoxService::Exclamation);
    EXPECT_TRUE(d.txtFolder->text().isEmpty()) << "the folder is not taken";

    // Both folders are typed with a trailing separator, while the refusal names them without it.
    const struct
    {
        QString typed;
        QString refusal;
    } typed[] = {
        {readOnly + "/", readOnlyText},
        {dir.path() + U("/無い/"), U("フォルダ '") + dir.path() + U("/無い' が存在しません。'物件1.csv' を保存できません。")},
    };
    for (const auto& t : typed) {
        SCOPED_TRACE(t.typed.toStdString());
        d.txtFolder->setFocus();
        QTest::keyClick(d.txtFolder, Qt::Key_A, Qt::ControlModifier);
        UserEntry::TypeKeys(d.txtFolder, t.typed);
        ASSERT_EQ(d.txtFolder->text(), t.typed);
        messages.Answer({MessageBoxService::OK});
        // The messages add up over the whole test, so the count before the click marks where this
        // round's messages begin.
        const qsizetype shown = messages.Messages().size();
        d.cmdPrint->setFocus();
        QTest::keyClick(d.cmdPrint, Qt::Key_Space);
        const QList<ScriptedMessageBox::Shown> asked = messages.Messages().mid(shown);
        ASSERT_EQ(asked.size(), 1) << "no overwrite question";
        EXPECT_EQ(asked[0].prompt, t.refusal);
        EXPECT_EQ(main.FileRuns, 0);
        EXPECT_TRUE(d.isVisible());
    }
}

// OK needs at least one tick, and the select-all button goes off once all rows are ticked. Ticking
// a row also makes it the current one.
TEST(frm印刷室指定, ButtonsFollowTheTicks)
{
    RoomTestModel m;
    const int a = m.AddRoom("101", U("事務室"), "1F")->ID();
    m.AddRoom("102", U("会議室"), "1F");
    frm印刷室指定 p(nullptr, m.rooms.get());
    ASSERT_EQ(p.List()->topLevelItemCount(), 2);
    EXPECT_EQ(p.List()->headerItem()->text(3), U("床面積 [㎡]"));
    EXPECT_FALSE(p.OkButton()->isEnabled());
    EXPECT_TRUE(p.AllSelectButton()->isEnabled());
    p.ItemOf(a)->setCheckState(0, Qt::Checked); // as the user ticks it
    EXPECT_TRUE(p.OkButton()->isEnabled());
    EXPECT_EQ(p.List()->currentItem(), p.ItemOf(a));
    p.AllSelectButton()->click();
    EXPECT_FALSE(p.AllSelectButton()->isEnabled());
    p.AllDeselectButton()->click();
    EXPECT_FALSE(p.OkButton()->isEnabled());
    EXPECT_FALSE(p.IsTicked(a));

    // A null room list is accepted and gives an empty picker, where there is nothing to select or
    // confirm.
    frm印刷室指定 empty(nullptr, nullptr);
    EXPECT_FALSE(empty.AllSelectButton()->isEnabled());
    EXPECT_FALSE(empty.OkButton()->isEnabled());
}

TEST_F(FileOutputDialogTest, ListColumnLayoutIsKept)
{
    {
        // The first dialog is destroyed at the end of this block, before the second is built, so
        // the width of 321 can reach the second one just through a layout stored outside the
        // dialog.
        frmファイル出力 d(nullptr, services());
        d.lvwPrintItem->header()->resizeSection(0, 321);
    }
    frmファイル出力 d(nullptr, services());
    EXPECT_EQ(d.lvwPrintItem->header()->sectionSize(0), 321);
}
