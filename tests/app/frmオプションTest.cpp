// The options dialog against the settings: each tab's values come from the
// settings and go back only with OK, colours and the recent-file list are
// changed through their choosers and questions, and the text appended to
// workbook names must be fit for a file name.
#include "app/frmオプション.h"

#include "data/clsRegistry.h"
#include "platform/ScriptedMessageBox.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/SystemColors.h"
#include "ui/modBrowseForFolder.h"
#include "ui/modHelp.h"
#include "ui/modProjectModuleWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

using modProjectModule::CurrentObjectDesign;
using SystemColors::Rgb;

// Drives the real dialog through its widgets, found by object name, and compares what it leaves in
// storage and in the program's in-memory options. Both registry roots are pointed at ini files in
// a temporary folder before the options are loaded, so tests neither see nor change the user's
// settings. The form takes its values when it is constructed, so a test prepares storage first,
// builds the form, acts on it and closes it with a button or key. It then reads back through
// option(), which goes to storage, or through modProjectModule, which holds the values in use.
// Questions go to a scripted message box whose answers must be queued before the click that asks.
class OptionsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs when there
        // is no folder to hold its settings.
        ASSERT_TRUE(dir.isValid());
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath("user.ini"));
        clsRegistry::SetStorageFile(HKEY_LOCAL_MACHINE, dir.filePath("machine.ini"));
        // Loaded only after both roots are redirected, so that the options in memory are read from
        // this test's files and not from wherever storage pointed before.
        modProjectModule::LoadOptions();
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so storage is pointed away from the two
        // files while dir still exists; QTemporaryDir removes its folder in its destructor.
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, QString());
        clsRegistry::SetStorageFile(HKEY_LOCAL_MACHINE, QString());
    }

    static clsRegistry& reg() { return clsRegistry::Program(); }
    static QString option(const QString& name)
    {
        // The default "<missing>" tells a value that was never stored from one stored as empty
        // text. Tests rely on both: an untouched setting compares equal to "<missing>", an emptied
        // wall symbol to QString().
        return reg().GetFormSetting(nullptr, name, QStringLiteral("<missing>"), true, QStringLiteral("Option"));
    }
    template <class T>
    static T* child(const frmオプション& form, const char* name)
    {
        // The lookup needs both the widget type and the exact object name, and nothing checks
        // either at compile time. Renaming a widget in the form therefore shows up here, with the
        // name in the failure text.
        T* w = form.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QLineEdit* text(const frmオプション& form, const char* name) { return child<QLineEdit>(form, name); }
    static QPushButton* button(const frmオプション& form, const char* name) { return child<QPushButton>(form, name); }
    static QTreeWidget* tree(const frmオプション& form) { return child<QTreeWidget>(form, "tvwDesign"); }
    // Selects the tree node with this caption.
    static void selectNode(const frmオプション& form, const QString& caption)
    {
        // The search goes through all levels of the tree, so a caption must be unique in the whole
        // tree and not just under its parent. The ASSERT below leaves only this helper; the
        // calling test goes on.
        const auto items = tree(form)->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << qPrintable(caption);
        tree(form)->setCurrentItem(items[0]);
    }

    QTemporaryDir dir;
    // Receives the questions asked while it lives and hands out the queued answers one per
    // question, in order. Its record grows over the whole test, so message counts include earlier
    // steps.
    ScriptedMessageBox messages;
};

TEST_F(OptionsDialog, ShowsTheStoredSettingsOrTheirDefaults)
{
    {
        // Scoped so that this form, built on empty storage, is gone before the settings are
        // written; the second form below is the one that reads them.
        frmオプション form;
        EXPECT_EQ(text(form, "txtFolder0")->text(), clsRegistry::GetSpecialFolder(CSIDL_PERSONAL));
        EXPECT_EQ(text(form, "txtFolder1")->text(), reg().AppPath());
        EXPECT_EQ(text(form, "txtFolder2")->text(), reg().AppPath());
        EXPECT_EQ(text(form, "txtExcelFileNameAddText")->text(), QStringLiteral(" 熱負荷計算書"));
        // Column 0 names the kind of wall and column 1 holds its symbol. The row number is also
        // the number in the setting's name and in WallDefaultNames: row 2 is stored as
        // WallDefaultName2.
        EXPECT_EQ(child<FlexGrid>(form, "fgWallDefaultName")->TextMatrix(3, 1), QStringLiteral("OW-01"));
        EXPECT_EQ(child<FlexGrid>(form, "fgWallDefaultName")->TextMatrix(3, 0), QStringLiteral("外壁"));
    }
    reg().SaveFormSetting(nullptr, "DocumentFolder", "/home/u/物件", true, "Option");
    // Stored as empty on purpose: the box must then come up empty, and not with the default text
    // that stands in for a setting that is absent.
    reg().SaveFormSetting(nullptr, "ExcelFileNameAddText", "", true, "Option");
    // The two data folders live under different roots, this one per user and the pictures folder
    // per machine, so each must be written to its own root to be found.
    reg().RegSetString(HKEY_CURRENT_USER, "Setup", "MasterDatasFolder", "/home/u/data");
    reg().RegSetString(HKEY_LOCAL_MACHINE, "Setup", "MaterialPicturesFolder", "/opt/kel/pictures");
    frmオプション form;
    EXPECT_EQ(text(form, "txtFolder0")->text(), QStringLiteral("/home/u/物件"));
    EXPECT_EQ(text(form, "txtFolder1")->text(), QStringLiteral("/home/u/data"));
    EXPECT_EQ(text(form, "txtFolder2")->text(), QStringLiteral("/opt/kel/pictures"));
    EXPECT_TRUE(text(form, "txtFolder1")->isReadOnly());
    EXPECT_TRUE(text(form, "txtFolder2")->isReadOnly());
    EXPECT_EQ(text(form, "txtExcelFileNameAddText")->text(), QString());
}

TEST_F(OptionsDialog, OkStoresEveryTabAndCancelNothing)
{
    CurrentObjectDesign(1).Value1 = 7; // carried along unchanged
    const QString before = option("DocumentFolder");
    const QString projects = dir.filePath("projects");
    ASSERT_TRUE(QDir().mkpath(projects));
    // Cancel has to come first. Its checks compare with the untouched values, which the OK pass
    // overwrites.
    for (const bool ok : {false, true}) {
        frmオプション form;
        form.setColorChooser([](QWidget*, std::int32_t) { return std::optional<std::int32_t>(Rgb(1, 2, 3)); });
        // Typed over the folder shown, as a user types it.
        text(form, "txtFolder0")->selectAll();
        QTest::keyClicks(text(form, "txtFolder0"), projects);
        text(form, "txtExcelFileNameAddText")->setText(QStringLiteral("_計算書"));
        selectNode(form, QStringLiteral("保護セル背景"));
        button(form, "cmdDesign")->click();
        auto* grid = child<FlexGrid>(form, "fgWallDefaultName");
        grid->setTextMatrix(2, 1, QString());      // an emptied symbol is stored empty
        grid->setTextMatrix(9, 1, QStringLiteral(" GF-9 ")); // stored as typed
        button(form, ok ? "cmdOk" : "cmdCancel")->click();
        EXPECT_EQ(form.ColorChanged(), ok);
        EXPECT_EQ(form.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        if (!ok) {
            EXPECT_EQ(option("DocumentFolder"), before);
            EXPECT_EQ(CurrentObjectDesign(1).Color, Rgb(255, 255, 212));
            EXPECT_EQ(modProjectModule::WallDefaultNames(2), QStringLiteral("OG-01"));
        }
    }
    EXPECT_EQ(option("DocumentFolder"), projects);
    EXPECT_EQ(option("ExcelFileNameAddText"), QStringLiteral("_計算書"));
    EXPECT_EQ(CurrentObjectDesign(1).Color, Rgb(1, 2, 3));
    EXPECT_EQ(CurrentObjectDesign(1).Value1, 7);
    // The colour is stored in hexadecimal with red in the lowest byte: Rgb(1, 2, 3) is 1 + 2*256 +
    // 3*65536 = 197121, which is 30201 in hex without a leading zero. The 7 after it is the Value1
    // set at the start, which the dialog does not offer but must not lose.
    EXPECT_EQ(option("ObjectDesign0001"), QStringLiteral("30201,7,1"));
    EXPECT_EQ(option("WallDefaultName2"), QString());
    EXPECT_EQ(option("WallDefaultName9"), QStringLiteral(" GF-9 "));
    EXPECT_EQ(modProjectModule::WallDefaultNames(2), QString());
}

// ColorChanged() tells that the dialog was closed with OK, not that a colour differs, so a caller
// cannot use it to skip work when nothing was edited. OK also writes the defaults shown in the
// boxes, so a setting that was absent is stored afterwards.
TEST_F(OptionsDialog, OkWithoutChangesStillReportsColorChanged)
{
    frmオプション form;
    button(form, "cmdOk")->click();
    EXPECT_TRUE(form.ColorChanged());
    EXPECT_EQ(option("ExcelFileNameAddText"), QStringLiteral(" 熱負荷計算書"));
}

TEST_F(OptionsDialog, EscAndTheCloseBoxActAsCancel)
{
    for (const bool esc : {true, false}) {
        frmオプション form;
        text(form, "txtFolder0")->setText(QStringLiteral("/elsewhere"));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        if (esc)
            QTest::keyClick(&form, Qt::Key_Escape);
        else
            form.close();
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.ColorChanged());
        // Still "<missing>": neither way of closing may write the edited folder, nor the default
        // that stood in the box before.
        EXPECT_EQ(option("DocumentFolder"), QStringLiteral("<missing>"));
    }
}

TEST_F(OptionsDialog, ColoursChangeOnlyForDesignNodesAndResetTakesTheDefaults)
{
    CurrentObjectDesign(2).Color = Rgb(9, 9, 9); // no node: reset leaves it
    // Every design that has a node gets a colour of its own here, so that a later match with the
    // defaults can come only from the reset.
    for (int n : frmオプション::TreeDesignNumbers())
        CurrentObjectDesign(n).Color = Rgb(50, 60, 70);
    int chooserCalls = 0;
    std::int32_t shownColor = 0;
    std::optional<std::int32_t> answer;
    auto open = [&] {
        auto form = std::make_unique<frmオプション>();
        // The chooser captures by reference, so assigning answer between clicks changes what an
        // already open form gets. An empty optional means the user cancelled.
        form->setColorChooser([&](QWidget*, std::int32_t color) {
            ++chooserCalls;
            shownColor = color;
            return answer;
        });
        return form;
    };

    auto form = open();
    selectNode(*form, QStringLiteral("シート色"));
    EXPECT_FALSE(button(*form, "cmdDesign")->isEnabled());
    // The signal is emitted directly because a double click does not pass through the disabled
    // button: its handler has to refuse a node without a design by itself.
    emit tree(*form)->itemDoubleClicked(tree(*form)->currentItem(), 0);
    EXPECT_EQ(chooserCalls, 0);
    selectNode(*form, QStringLiteral("エラー文字"));
    EXPECT_TRUE(button(*form, "cmdDesign")->isEnabled());
    answer.reset(); // cancelled: the colour stays
    emit tree(*form)->itemDoubleClicked(tree(*form)->currentItem(), 0);
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_EQ(shownColor, Rgb(50, 60, 70)); // the dialog opens at the working colour
    button(*form, "cmdOk")->click();
    EXPECT_EQ(CurrentObjectDesign(5).Color, Rgb(50, 60, 70));

    // Reset, then Cancel: nothing changes; reset, then OK: the defaults.
    for (const bool ok : {false, true}) {
        form = open();
        messages.Answer({MessageBoxService::Yes});
        button(*form, "cmdResetColors")->click();
        button(*form, ok ? "cmdOk" : "cmdCancel")->click();
    }
    const auto defaults = modProjectModule::DefaultObjectDesigns();
    // Design numbers start at 1 and the array at 0, so design 5 is compared with defaults[4].
    for (int n : frmオプション::TreeDesignNumbers())
        EXPECT_EQ(CurrentObjectDesign(n).Color, defaults[size_t(n - 1)].Color) << n;
    EXPECT_EQ(CurrentObjectDesign(2).Color, Rgb(9, 9, 9));
    ASSERT_EQ(messages.Messages().size(), 2);
    EXPECT_EQ(messages.Messages()[0].prompt, QStringLiteral("すべての色の設定をリセットし、初期状態に戻します。"));

    // Answering No to the reset keeps the working colours.
    form = open();
    messages.Answer({MessageBoxService::No});
    // A colour is chosen first so that there is something to lose: if No still reset the colours,
    // design 3 would come back with its default and not Rgb(1, 1, 1).
    answer = Rgb(1, 1, 1);
    selectNode(*form, QStringLiteral("表タイトル背景"));
    button(*form, "cmdDesign")->click();
    button(*form, "cmdResetColors")->click();
    button(*form, "cmdOk")->click();
    EXPECT_EQ(CurrentObjectDesign(3).Color, Rgb(1, 1, 1));
}

TEST_F(OptionsDialog, TheBrowseButtonChoosesTheProjectFolder)
{
    QStringList asked;
    QString answer;
    // The chooser is shared by the whole program and this one refers to local variables, so the
    // previous one is kept and put back at the end of the test.
    const auto previous = modBrowseForFolder::SetFolderChooser([&](QWidget*, const QString& title, const QString& initial) {
        asked << title << initial;
        return answer;
    });
    frmオプション form;
    text(form, "txtFolder0")->setText(QStringLiteral("/start/here"));
    answer = QStringLiteral("/chosen/folder");
    button(form, "cmdFolderRef0")->click();
    // The chooser starts at the text now in the box, /start/here, which has not been stored at
    // this point.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("設定するフォルダを選んでください。"), QStringLiteral("/start/here")}));
    EXPECT_EQ(text(form, "txtFolder0")->text(), QStringLiteral("/chosen/folder"));
    answer.clear(); // cancelled
    button(form, "cmdFolderRef0")->click();
    EXPECT_EQ(text(form, "txtFolder0")->text(), QStringLiteral("/chosen/folder"));
    modBrowseForFolder::SetFolderChooser(previous);
}

TEST_F(OptionsDialog, ClearingTheRecentFilesActsAtOnceAndOnlyOnYes)
{
    reg().SaveFileHistory({QStringLiteral("/a.kel"), QStringLiteral("/b.kel")}, 9);
    int cleared = 0;
    {
        frmオプション form;
        form.setRecentFilesClear([&] { ++cleared; });
        // Both answers are queued at once and used up one per click: the first click gets No and
        // must not call the handler, the second gets Yes and calls it without waiting for OK.
        messages.Answer({MessageBoxService::No, MessageBoxService::Yes});
        button(form, "cmdHistryFileClear")->click();
        EXPECT_EQ(cleared, 0);
        button(form, "cmdHistryFileClear")->click();
        EXPECT_EQ(cleared, 1);
        ASSERT_EQ(messages.Messages().size(), 2);
        EXPECT_EQ(messages.Messages()[0].prompt, QStringLiteral("最近使用したファイルの一覧をファイルメニューからクリアします。"));
        EXPECT_EQ(messages.Messages()[0].style, MessageBoxService::YesNo | MessageBoxService::Exclamation);
    }
    // Without a handler the program's list is cleared, and Cancel keeps it so.
    frmオプション form;
    messages.Answer({MessageBoxService::Yes});
    button(form, "cmdHistryFileClear")->click();
    button(form, "cmdCancel")->click();
    QStringList files;
    EXPECT_EQ(reg().GetFileHistory(files), 0);
}

TEST_F(OptionsDialog, TheAppendedTextMustBeFitForAFileName)
{
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {" 熱負荷計算書", true}, {"", true}, {"_v2 (案)", true}, {"a/b", false},  {"..\\up", false},
        {"c:", false},            {"何*", false}, {"?", false},          {"\"x\"", false}, {"<>|", false},
        {"tab\there", false},
    };
    for (const Case& c : cases) {
        // A new box for each case takes over from the fixture's, so its message count starts at
        // zero and is exactly 0 or 1 for that case.
        ScriptedMessageBox box;
        frmオプション form;
        // Starts on another tab, so that ending on tab 1 after a refusal shows that the form
        // itself went to the tab with the faulty box.
        form.setSelectedTab(3);
        text(form, "txtExcelFileNameAddText")->setText(QString::fromUtf8(c.text));
        button(form, "cmdOk")->click();
        EXPECT_EQ(form.ColorChanged(), c.accepted) << c.text;
        // Holds for the empty text too: option() gives "<missing>" unless OK really stored "", so
        // accepting without storing would fail. A refused text such as "a/b" must leave
        // "<missing>", which differs from it.
        EXPECT_EQ(option("ExcelFileNameAddText") == QString::fromUtf8(c.text), c.accepted) << c.text;
        EXPECT_EQ(box.Messages().size(), c.accepted ? 0 : 1) << c.text;
        if (!c.accepted) {
            EXPECT_EQ(form.SelectedTab(), 1) << c.text;
        }
        // Removes the value from the same key that option() reads, so each case starts with
        // nothing stored and a match can come only from its own OK.
        reg().RegDeleteValue(HKEY_CURRENT_USER, reg().FormKeyName(nullptr, true, "Option"), "ExcelFileNameAddText");
    }
}

// A standard project folder typed that is no folder (missing, or a file) is
// taken only after a question that says so and where the open and save
// dialogs would start instead; No keeps the dialog open on the box with the
// text selected. A folder that exists is taken without a word, and so is a
// stored folder that is left as it was, even when it has gone meanwhile.
TEST_F(OptionsDialog, AProjectFolderThatIsNoFolderIsTakenOnlyAfterSayingSo)
{
    const QString existing = dir.filePath(QStringLiteral("物件"));
    ASSERT_TRUE(QDir().mkpath(existing));
    const QString file = dir.filePath("plain.txt");
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString missing = dir.filePath(QStringLiteral("なし/物件"));
    const QString stored = dir.filePath("gone");
    const QString home = QStringLiteral("'") + QDir::homePath() + QStringLiteral("'");
    struct Case {
        const char* why;
        QString before; // the stored folder
        QString typed;  // "" types nothing
        const char* says; // "" when nothing is asked
        MessageBoxService::Result answer;
        bool taken;
    };
    // The cases that expect no question still queue No. Should one be asked all the same, the
    // folder would be refused, and the case would fail on the result as well as on the message
    // count.
    const Case cases[] = {
        {"an existing folder", QString(), existing, "", MessageBoxService::No, true},
        {"a missing folder, No", QString(), missing, " というフォルダはありません。", MessageBoxService::No, false},
        {"a missing folder, Yes", QString(), missing, " というフォルダはありません。", MessageBoxService::Yes, true},
        {"a file, Yes", QString(), file, " はフォルダではありません。", MessageBoxService::Yes, true},
        {"the stored folder untouched", stored, QString(), "", MessageBoxService::No, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        reg().RegDeleteValue(HKEY_CURRENT_USER, reg().FormKeyName(nullptr, true, "Option"), "DocumentFolder");
        if (!c.before.isEmpty())
            reg().SaveFormSetting(nullptr, QStringLiteral("DocumentFolder"), c.before, true, QStringLiteral("Option"));
        ScriptedMessageBox box;
        box.Answer({c.answer});
        frmオプション form;
        form.show();
        form.activateWindow();
        QLineEdit* folder = text(form, "txtFolder0");
        folder->setFocus();
        // With everything selected, the first character replaces the folder shown. When nothing is
        // typed the text stays as it was, which is the case of the untouched stored folder.
        folder->selectAll();
        // ASCII by keys, the rest committed by the input method.
        for (const QChar ch : c.typed) {
            if (ch.unicode() < 0x80) {
                QTest::keyClicks(folder, QString(ch));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(ch));
                QApplication::sendEvent(folder, &commit);
            }
        }
        QTest::keyClick(folder, Qt::Key_Return); // OK
        const QString expected = c.typed.isEmpty() ? c.before : c.typed;
        if (*c.says) {
            ASSERT_EQ(box.Messages().size(), 1);
            const QString prompt = box.Messages()[0].prompt;
            EXPECT_TRUE(prompt.startsWith(QStringLiteral("標準物件ファイルフォルダの '") + c.typed + QLatin1Char('\'')
                                          + QString::fromUtf8(c.says)))
                << prompt.toStdString();
            EXPECT_TRUE(prompt.contains(home)) << prompt.toStdString();
            // The mask keeps the icon bits and drops the button bits, as in the Win32 message box
            // flags: 0x34, a Yes/No box with the exclamation icon, becomes 0x30.
            EXPECT_EQ(box.Messages()[0].style & 0xF0, int(MessageBoxService::Exclamation));
        } else {
            EXPECT_TRUE(box.Messages().isEmpty());
        }
        EXPECT_EQ(form.ColorChanged(), c.taken);
        EXPECT_EQ(form.isVisible(), !c.taken);
        EXPECT_EQ(option("DocumentFolder"), c.taken ? expected : QStringLiteral("<missing>"));
        if (!c.taken) {
            EXPECT_EQ(form.SelectedTab(), 1);
            // Asks the form and not the application, since a form remembers its focus child even
            // when its window is not the active one.
            EXPECT_EQ(form.focusWidget(), folder);
            EXPECT_EQ(folder->selectedText(), c.typed);
        }
    }
}

TEST_F(OptionsDialog, TabsKeepTheirHelpContextAndCtrlPageKeysStopAtTheEnds)
{
    frmオプション form;
    EXPECT_EQ(form.SelectedTab(), 1);
    EXPECT_EQ(modHelp::HelpContext(&form), 83);
    form.setSelectedTab(3);
    EXPECT_EQ(modHelp::HelpContext(&form), 87);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QWidget* focus = text(form, "txtExcelFileNameAddText");
    struct Step {
        Qt::Key key;
        int tab;
        int help;
    };
    form.setSelectedTab(1);
    focus->setFocus();
    const Step steps[] = {{Qt::Key_PageUp, 1, 83}, {Qt::Key_PageDown, 2, 85}, {Qt::Key_PageDown, 3, 87},
                          {Qt::Key_PageDown, 3, 87}, {Qt::Key_PageUp, 2, 85}};
    for (const Step& s : steps) {
        // The target is looked up again for each step because changing the tab can move the focus.
        // The form itself takes the key when no widget has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, s.key, Qt::ControlModifier);
        EXPECT_EQ(form.SelectedTab(), s.tab);
        EXPECT_EQ(modHelp::HelpContext(&form), s.help);
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab step the tabs round wherever the focus is:
// in the symbol grid, which takes every other key, and on OK or キャンセル.
TEST_F(OptionsDialog, CtrlTabStepsTheTabsRoundFromTheGridAndTheButtons)
{
    frmオプション form;
    form.setSelectedTab(3);
    form.show();
    // A widget has the keyboard focus only in the active window, so without this the hasFocus()
    // check below would fail.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QWidget* grid = child<FlexGrid>(form, "fgWallDefaultName");
    QWidget* ok = button(form, "cmdOk");
    QWidget* cancel = button(form, "cmdCancel");
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier still set, so the backward steps
    // need both.
    const Qt::KeyboardModifiers back = Qt::ControlModifier | Qt::ShiftModifier;
    // The order matters, as each step starts from the tab the last one reached: 3 to 1 (round the
    // end), 2, 1, 3 (round the start), 2. The grid is used only while tab 3 is showing, since a
    // hidden widget cannot take the focus.
    const struct {
        QWidget* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int tab;
    } steps[] = {{grid, Qt::Key_Tab, Qt::ControlModifier, 1},
                 {ok, Qt::Key_Tab, Qt::ControlModifier, 2},
                 {cancel, Qt::Key_Backtab, back, 1},
                 {cancel, Qt::Key_Backtab, back, 3},
                 {grid, Qt::Key_Backtab, back, 2}};
    for (const auto& s : steps) {
        s.focus->setFocus();
        ASSERT_TRUE(s.focus->hasFocus()) << s.tab;
        QTest::keyClick(s.focus, s.key, s.modifiers);
        EXPECT_EQ(form.SelectedTab(), s.tab);
    }
    EXPECT_TRUE(form.isVisible());
}

TEST_F(OptionsDialog, TheSymbolGridIsEditedWithTheKeysAndKeepsEnterForItself)
{
    frmオプション form;
    form.setSelectedTab(3);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* grid = child<FlexGrid>(form, "fgWallDefaultName");
    grid->setFocus();
    grid->Select(2, 1);
    EXPECT_FALSE(button(form, "cmdOk")->isDefault()); // Enter belongs to the grid
    // The focus widget is fetched again for each key: X goes to the grid and opens the editor,
    // which then takes '-' and '1'.
    for (const char c : {'X', '-', '1'}) // the first key opens the cell editor
        QTest::keyClick(QApplication::focusWidget(), c);
    ASSERT_NE(grid->EditWindow(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("X-1"));
    grid->Select(3, 1);
    // Delete empties the selected cell directly, without an editor being opened or Enter pressed.
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->TextMatrix(3, 1), QString());
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ShiftModifier); // no row is inserted
    EXPECT_EQ(grid->Rows(), 10);
    EXPECT_EQ(grid->TextMatrix(9, 0), QStringLiteral("土間床"));
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_NE(grid->EditWindow(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // ends the cell edit only
    EXPECT_TRUE(form.isVisible());
    // On the tab 全般, a text box: Enter is the OK button's again.
    form.setSelectedTab(1);
    text(form, "txtExcelFileNameAddText")->setFocus();
    EXPECT_TRUE(button(form, "cmdOk")->isDefault());
    button(form, "cmdOk")->click();
    // The grid's edits are stored although tab 1 is showing when OK is pressed. Row 4 was not
    // touched and is written with its default, RW-01.
    EXPECT_EQ(option("WallDefaultName2"), QStringLiteral("X-1"));
    EXPECT_EQ(option("WallDefaultName3"), QString());
    EXPECT_EQ(option("WallDefaultName4"), QStringLiteral("RW-01"));
}

} // namespace
