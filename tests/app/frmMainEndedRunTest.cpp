// Runs of the program that end without their exit: killed (a crash, a power
// cut) or ended by the session (SIGTERM at a logout or shutdown). What the
// program said was saved is in the per-user files at the next start, and
// an open document's unsaved edits are offered by it.
//
// The run is this test program started again in a role (the real main
// window on this test's folders, see support/TestChild.h); it tells the
// test when its edits are made, and the test then ends it with the signal.
// A session's end that comes while a modal dialog waits is followed in this
// process.

#include "DocumentAzimuthEdit.h"
#include "MainWindowFixture.h"

#include "app/modKeptEdits.h"
#include "app/modMasterDataDialog.h"
#include "data/GeneralDataItems.h"
#include "data/clsDocumentGeneral.h"
#include "pages/design/frm設計条件.h"
#include "platform/DaoRecordset.h"
#include "platform/widgets/FlexGrid.h"
#include "support/TestChild.h"
#include "support/TimerRounds.h"
#include "support/UserEntry.h"

#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>

namespace {

constexpr const char* kRoleEnv = "KEL_ENDED_RUN_ROLE";
constexpr const char* kFolderEnv = "KEL_ENDED_RUN_FOLDER";

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Item 201 of the master data's general data (the calculation hours'
// default), as the open master data holds it.
QString masterItem()
{
    DaoRecordset rs = clsDataMaster::Current()->rs一般データ.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), 201);
    const QString value = rs.NoMatch() ? QString() : rs.Value(QStringLiteral("Value")).ToText();
    rs.Close();
    return value;
}

// Whether the open user data lists a ground-temperature set of that name.
bool userGroundTempSet(const QString& name)
{
    DaoRecordset rs = clsDataUser::Current()->rs設計用地中温度地区.Clone();
    bool found = false;
    if (rs.RecordCount() > 0)
        for (rs.MoveFirst(); !rs.Eof() && !found; rs.MoveNext())
            found = rs.Value(QStringLiteral("Name")).ToText() == name;
    rs.Close();
    return found;
}

// Calls Then when Window is hidden (closed).
class OnHide final : public QObject
{
public:
    OnHide(QWidget& Window, std::function<void()> Then) : m_then(std::move(Then)) { Window.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Hide)
            m_then();
        return false;
    }

private:
    std::function<void()> m_then;
};

class EndedRunTest : public MainWindowTest
{
protected:
    // Runs the role on this test's folders until its edits are made, then
    // ends it with the signal. The messages the run showed ("(no report)"
    // when it wrote none, as a killed run does).
    QString runAndEnd(const char* role, int signal)
    {
        const QString report = path(QStringLiteral("messages"));
        QFile::remove(report);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kRoleEnv), QString::fromLatin1(role));
        env.insert(QString::fromLatin1(kFolderEnv), dir.path());
        auto run = TestChild::Role(QStringLiteral("EndedRunRole.DISABLED_Run"), env);
        run->launch();
        if (!run->heard("ready")) {
            ADD_FAILURE() << role << " ended before its edits were made: " << run->Output().toStdString();
            return QStringLiteral("(no edits)");
        }
        if (signal == SIGKILL) {
            run->kill();
        } else {
            // The run closes its window and ends by itself.
            run->terminate();
            EXPECT_TRUE(run->endsWell()) << role << ": " << run->Output().toStdString();
        }
        QFile f(report);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(no report)");
    }
};

// The saves of the user's edits of the master and user data: the
// master-data dialog's, the design page's defaults and its registration of
// a climate data set. After each the run is killed or ended by the session;
// the next start has the edits, with nothing to offer.
TEST_F(EndedRunTest, EditsSavedIntoThePerUserDataSurviveAKillAndASessionEnd)
{
    const struct
    {
        const char* role;
        int signal;
        const char* master;
        bool registered;
        // The new document the design page changed: the session's end keeps
        // it, and the start offers it (put off here).
        int offered;
    } cases[] = {
        {"master-dialog", SIGKILL, "13,14", false, 0},
        {"design-page", SIGKILL, "10,11", true, 0},
        {"design-page", SIGTERM, "10,11", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.role) + (c.signal == SIGKILL ? " killed" : " terminated"));
        // Each run on fresh folders: the first start of each makes the copies.
        QDir(home()).removeRecursively();
        QDir(tempFolder()).removeRecursively();
        QFile::remove(path(QStringLiteral("registry.ini")));
        QDir().mkpath(home());
        QDir().mkpath(tempFolder());
        const QString shown = runAndEnd(c.role, c.signal);
        if (c.signal == SIGTERM) {
            EXPECT_EQ(shown, QString());
        }
        if (c.offered)
            messages.Answer({MessageBoxService::Cancel});
        const qsizetype before = prompts().size();
        start();
        ASSERT_EQ(prompts().size(), before + c.offered) << prompts().join(QLatin1Char('|')).toStdString();
        if (c.offered) {
            EXPECT_TRUE(prompts().last().contains(S("新しい文書の内容"))) << prompts().last().toStdString();
        }
        ASSERT_TRUE(clsDataMaster::Current() && clsDataUser::Current());
        EXPECT_EQ(masterItem(), QString::fromLatin1(c.master));
        EXPECT_EQ(userGroundTempSet(S("自社 東京")), c.registered);
        ASSERT_TRUE(window->close());
        window.reset();
    }
}

// A document with unsaved edits at the session's end: no question waits;
// the edits are kept and the next start offers them. Put off (キャンセル),
// they are offered again at the start after; taken, the document opens with them
// under its own name, modified, and a save drops the kept file.
TEST_F(EndedRunTest, ASessionEndKeepsAnEditedDocumentsEditsForTheNextStart)
{
    const struct
    {
        const char* role;
        const char* offered; // a text of the offer
        const char* file;    // the document's own file ("" for a new one)
    } cases[] = {
        {"saved-document", "の変更 (", "office.qvkel"},
        {"new-document", "新しい文書の内容 (", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        EXPECT_EQ(runAndEnd(c.role, SIGTERM), QString());
        const QList<modKeptEdits::Record> kept =
            modKeptEdits::List(clsRegistry::Program(), modKeptEdits::DocumentValueName);
        ASSERT_EQ(kept.size(), 1);
        const QString keptFile = kept.first().File;
        EXPECT_TRUE(QFileInfo(keptFile).isFile());

        messages.Answer({MessageBoxService::Cancel});
        qsizetype before = prompts().size();
        start();
        ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts().last().contains(S(c.offered))) << prompts().last().toStdString();
        EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + keptFile + QLatin1Char('\'')));
        EXPECT_NE(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
        ASSERT_TRUE(window->close());
        window.reset();

        messages.Answer({MessageBoxService::Yes});
        before = prompts().size();
        start();
        ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(document());
        EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
        EXPECT_TRUE(document()->DataAccess().Modified());
        if (*c.file != 0) {
            EXPECT_EQ(QFileInfo(document()->DataAccess().FileName()).fileName(), QString::fromLatin1(c.file));
            window->CommandDo(QStringLiteral("Save"));
        } else {
            EXPECT_TRUE(document()->DataAccess().NewFile());
            saveAs(QStringLiteral("later.qvkel"));
        }
        EXPECT_FALSE(document()->DataAccess().Modified());
        EXPECT_FALSE(QFileInfo::exists(keptFile));
        EXPECT_TRUE(modKeptEdits::List(clsRegistry::Program(), modKeptEdits::DocumentValueName).isEmpty());
        ASSERT_TRUE(window->close());
        window.reset();
    }
}

// The role of the run that is ended (see EndedRunTest::runAndEnd): the real
// main window on the test's folders, watching for the session's end as the
// program does. It makes its role's edits, tells the test ("ready"), and
// runs its event loop until its window closes; the messages it showed go to
// the file "messages".
TEST(EndedRunRole, DISABLED_Run)
{
    const QString role = qEnvironmentVariable(kRoleEnv);
    if (role.isEmpty())
        GTEST_SKIP();
    const QDir folder(qEnvironmentVariable(kFolderEnv));
    qputenv("HOME", QFile::encodeName(folder.filePath(QStringLiteral("home"))));
    qputenv("TMPDIR", QFile::encodeName(folder.filePath(QStringLiteral("tmp"))));
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, folder.filePath(QStringLiteral("registry.ini")));
    modMain::InitSettings();
    ScriptedMessageBox messages;
    ScriptedFileDialog files;
    {
        auto window = std::make_unique<frmMain>(clsRegistry::Program());
        window->setLocaleCheck([] { return true; });
        frmMain::Services services;
        services.MasterDataDialog = modMasterDataDialog::Run;
        window->setServices(std::move(services));
        modMain::WatchSessionEnd(window.get());
        window->show();
        ASSERT_TRUE(window->Activate());
        if (role == QStringLiteral("master-dialog")) {
            // What the dialog's save leaves (a row written, the master data
            // modified), then its Close command.
            QTimer::singleShot(0, [] {
                QWidget* dialog = QApplication::activeModalWidget();
                ASSERT_TRUE(dialog);
                DaoRecordset rs = clsDataMaster::Current()->rs一般データ.Clone();
                rs.SetIndex(QStringLiteral("Main"));
                rs.Seek(QStringLiteral("="), 201);
                rs.Edit();
                rs.SetValue(QStringLiteral("Value"), QStringLiteral("13,14"));
                clsDataMaster::Current()->DataAccess().RecordUpdate(rs);
                rs.Close();
                dialog->findChild<QAction*>(QStringLiteral("mnuFileClose"))->trigger();
            });
            window->mnuToolMasterData_Click();
        } else if (role == QStringLiteral("design-page")) {
            window->ShowDocumentPage(2);
            auto* page = dynamic_cast<frm設計条件*>(window->CurrentPage());
            ASSERT_TRUE(page);
            page->fgCalcCondition->setTextMatrix(1, 4, QStringLiteral("10,11"));
            messages.Answer({MessageBoxService::Yes});
            page->cmdCalcConditionResist_Click();
            const int f = frm設計条件::FamilyGroundTemp;
            // The tab 設計用地中温度, where that set's name box is shown.
            page->tabPageAreaData->setCurrentIndex(4);
            QApplication::processEvents();
            messages.Answer({MessageBoxService::Yes});
            page->cmdEdit_Click(f);
            QLineEdit* name = page->txtFamily[f];
            name->setFocus();
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            UserEntry::TypeKeys(name, S("自社 東京"));
            messages.Answer({MessageBoxService::Yes});
            page->cmdSave_Click(f);
        } else {
            if (role == QStringLiteral("saved-document")) {
                files.Answer({folder.filePath(QStringLiteral("office.qvkel"))});
                window->mnuFileSaveAs_Click();
            }
            TypeAzimuthCorrection(*window, QStringLiteral("7"));
        }
        QEventLoop loop;
        const OnHide closed(*window, [&loop] { loop.quit(); });
        TestChild::Tell("ready");
        if (window->isVisible())
            loop.exec();
    }
    DropOpenDataFiles();
    QStringList shown = PromptsShown(messages);
    // The messages of the edits themselves are the role's own.
    shown.removeIf([](const QString& p) {
        return p.contains(S("次回の初期値")) || p.contains(S("編集可能")) || p.contains(S("登録します"));
    });
    QFile report(folder.filePath(QStringLiteral("messages")));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write(shown.join(QLatin1Char('|')).toUtf8());
}

} // namespace

namespace {

// The session ends while a modal dialog waits for the user: the dialog is
// closed first, and the window closes only after the dialog's own loop has
// returned (never from inside it, where the dialog's code still runs on
// the data), keeping the document's edits for the next start.
TEST_F(MainWindowTest, ASessionEndDuringAModalDialogClosesTheDialogFirst)
{
    frmMain& w = start();
    clsDocumentGeneral general;
    general.SetValueText(gdiAzimuthCorrection, QStringLiteral("7.0"));
    document()->DataAccess().SetModified(true);
    QDialog dialog(&w);
    // A window closed under the dialog, or a dialog the session's end leaves
    // open, would leave the dialog waiting: it is then closed here, and the
    // test fails. The close goes on on timers of its own: a few of their
    // rounds are given it, never a time.
    bool closedUnder = false;
    const OnHide hidden(w, [&] {
        if (dialog.isVisible()) {
            closedUnder = true;
            dialog.reject();
        }
    });
    // The dialog runs inside the program's event loop, as a command's does;
    // the session ends while it waits.
    QEventLoop program;
    bool leftOpen = false;
    bool visibleAfterTheDialog = false;
    QTimer::singleShot(0, &w, [&] {
        QTimer::singleShot(0, &dialog, [&] {
            w.CloseUnattended();
            TimerRounds rounds;
            if (!rounds.until([&dialog] { return !dialog.isVisible(); }, 5)) {
                leftOpen = true;
                dialog.reject();
            }
        });
        dialog.exec();
        visibleAfterTheDialog = w.isVisible();
        program.quit();
    });
    program.exec();
    EXPECT_FALSE(closedUnder);
    EXPECT_FALSE(leftOpen);
    EXPECT_TRUE(visibleAfterTheDialog);
    TimerRounds rounds;
    EXPECT_TRUE(rounds.until([&w] { return !w.isVisible(); }, 20));
    EXPECT_EQ(modKeptEdits::List(clsRegistry::Program(), modKeptEdits::DocumentValueName).size(), 1);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
}

} // namespace
