// A request to end the program is carried to its end, whatever the program
// is doing when it comes: the session's end (SIGTERM, SIGHUP, SIGINT) while
// a dialog waits on its own question or while the start waits on the user,
// and Abort on the word about another Kel that holds the settings. The
// program ends, the document's edits are offered at the next start, and no
// process is left behind. The session manager's commit request keeps the
// edits and leaves the program running.
//
// The runs are this test program started again in a role that runs the
// whole program (modMain::Run, as the program's main does) on this test's
// folders, with the real message boxes; the role tells the test when it is
// where the test wants it, and every message box it shows as it shows it
// (a box the test does not expect fails the test's wait at once).

#include "DocumentAzimuthEdit.h"
#include "MainWindowFixture.h"
#include "TestMounts.h"
#include "WholeProgramRole.h"

#include "app/SessionEndWatch.h"
#include "app/SettingsLockPrompt.h"
#include "app/modKeptEdits.h"
#include "data/DocumentTestSupport.h"
#include "data/GeneralDataItems.h"
#include "data/RegistryListLock.h"
#include "data/clsDocumentGeneral.h"
#include "pages/design/frm設計条件.h"
#include "platform/DaoRecordset.h"
#include "platform/widgets/FlexGrid.h"
#include "support/FileSizeLimit.h"
#include "support/TestChild.h"
#include "support/UserEntry.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Holds the settings lock of the settings file Args[0] until released.
KEL_TEST_CHILD_ROUTINE(HoldSettingsLock)
{
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, Args.value(0));
    modMain::InitSettings();
    auto* lock = new RegistryListLock; // held until the child ends
    return lock->Held() ? 1 : 0;
}

// Adds Args[1] entries to the documents' kept list of the settings file
// Args[0], each as one change, once the test says go (so that all children
// add at the same time).
KEL_TEST_CHILD_ROUTINE(AddKeptEntries)
{
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, Args.value(0));
    modMain::InitSettings();
    TestChild::Tell("ready");
    if (!TestChild::Hear("go"))
        return 0;
    const int count = Args.value(1).toInt();
    for (int i = 0; i < count; ++i)
        modKeptEdits::Add(clsRegistry::Program(), modKeptEdits::Record::KeptFile(modKeptEdits::Kind::Document, QStringLiteral("/kept/%1-%2").arg(::getpid()).arg(i), QString()));
    return RegistryListLock::Kept().isEmpty() ? 1 : 0;
}

// The first district's (Sapporo's) site of the design temperatures, as the
// open master data holds it.
qint32 sapporosSite()
{
    DaoRecordset rs = clsDataMaster::Current()->rs気象地区.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), 1000);
    const qint32 site = rs.NoMatch() ? -1 : rs.Value(QStringLiteral("AirTempAreaPointID")).ToLong();
    rs.Close();
    return site;
}

class CloseRequestTest : public MainWindowTest
{
protected:
    // The whole program in the role, on this test's folders, started; it
    // may show the given number of message boxes.
    std::unique_ptr<TestChild> launch(const char* role, int boxes = 0)
    {
        return WholeProgramRole::Launch(QStringLiteral("CloseRequestRole.DISABLED_Run"), QString::fromLatin1(role),
                                        dir.path(), boxes);
    }
    // Why a wait for the run failed, and what it wrote.
    static std::string said(TestChild& run) { return WholeProgramRole::Said(run); }
};

// The session's end while the master-data dialog waits with an unsaved
// edit, an edited document behind it: no question waits (the dialog's own
// is answered unseen once its edit is kept), the program ends, and the next
// start offers the master data's edit and the document's. SIGHUP and SIGINT
// end an edited run alike.
TEST_F(CloseRequestTest, TheSessionsEndEndsTheProgramWhateverWaitsAndKeepsTheDocument)
{
    start();
    const qint32 site = sapporosSite();
    ASSERT_GT(site, 0);
    ASSERT_TRUE(window->close());
    window.reset();
    const struct
    {
        const char* role;
        int signal;
        bool dialog;
    } cases[] = {
        {"master-dialog-edited", SIGTERM, true},
        {"document-edited", SIGHUP, false},
        {"document-edited", SIGINT, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.role) + " " + std::to_string(c.signal));
        auto run = launch(c.role);
        ASSERT_TRUE(run->heard("ready")) << said(*run);
        ::kill(pid_t(run->pid()), c.signal);
        ASSERT_TRUE(run->endsWith(0)) << said(*run);
        EXPECT_TRUE(run->Shown().isEmpty()) << run->Shown().join(QLatin1Char('|')).toStdString();

        const QList<modKeptEdits::Record> kept = keptDocuments();
        ASSERT_EQ(kept.size(), 1);
        ASSERT_EQ(modKeptEdits::List(clsRegistry::Program(), modKeptEdits::MasterValueName).size(), c.dialog ? 1 : 0);
        if (c.dialog)
            messages.Answer({MessageBoxService::Yes, MessageBoxService::Yes});
        else
            messages.Answer({MessageBoxService::Yes});
        start();
        ASSERT_TRUE(document());
        EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
        // The dialog's edit (Sapporo's site emptied, stored as 0) is taken
        // and saved at the close; the runs after it change nothing of it.
        EXPECT_EQ(sapporosSite(), 0);
        // Given up: the kept file goes.
        messages.Answer({MessageBoxService::No});
        ASSERT_TRUE(window->close());
        window.reset();
        EXPECT_TRUE(keptDocuments().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(kept.first().File));
        EXPECT_TRUE(modKeptEdits::List(clsRegistry::Program(), modKeptEdits::MasterValueName).isEmpty());
    }
}

// The session's end while the start waits on the user (the offer of kept
// edits, the word about a stopped Kel that holds the settings): the start
// ends with no question and the process ends; the kept edits are still
// offered at the next start.
TEST_F(CloseRequestTest, TheSessionsEndDuringTheStartEndsTheProgram)
{
    const QString keptFile = keepAnEditedDocument();
    {
        auto run = launch("wait", 1);
        ASSERT_TRUE(run->heard("ready")) << said(*run);
        ASSERT_EQ(run->Shown().size(), 1);
        EXPECT_TRUE(run->Shown().first().contains(keptFile)) << run->Shown().first().toStdString();
        run->terminate();
        EXPECT_TRUE(run->endsWith(1)) << said(*run);
        EXPECT_EQ(run->Shown().size(), 1) << run->Shown().join(QLatin1Char('|')).toStdString();
    }
    {
        TestChild holder(QStringLiteral("HoldSettingsLock"), {path(QStringLiteral("registry.ini"))});
        ASSERT_EQ(holder.start(), 1);
        holder.stop();
        auto run = launch("wait", 1);
        ASSERT_TRUE(run->heard("ready")) << said(*run);
        run->terminate();
        EXPECT_TRUE(run->endsWith(1)) << said(*run);
        ASSERT_FALSE(run->Shown().isEmpty());
        EXPECT_EQ(run->Shown().first(), SettingsLockPrompt::BusyText(holder.pid())) << run->Shown().first().toStdString();
    }
    const QList<modKeptEdits::Record> kept = keptDocuments();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().File, keptFile);
    messages.Answer({MessageBoxService::No});
    start();
    ASSERT_FALSE(prompts().isEmpty());
    EXPECT_TRUE(prompts().last().contains(keptFile)) << prompts().last().toStdString();
}

// The session's end before the main window exists (while the splash is
// painted): the start ends with no question, before the program's loop
// runs (exit code 1), and nothing is kept (there is nothing yet).
TEST_F(CloseRequestTest, TheSessionsEndBeforeTheWindowExistsEndsTheStart)
{
    auto run = launch("term-at-the-splash");
    EXPECT_TRUE(run->endsWith(1)) << said(*run);
    EXPECT_TRUE(run->Shown().isEmpty()) << run->Shown().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(keptDocuments().isEmpty());
}

// Abort on the word about a stopped Kel that holds the settings, at the
// start: the program ends, saying which changes were not recorded, and no
// process stays behind without a window.
TEST_F(CloseRequestTest, AbortOnTheStoppedSiblingsWordEndsTheProcess)
{
    TestChild holder(QStringLiteral("HoldSettingsLock"), {path(QStringLiteral("registry.ini"))});
    ASSERT_EQ(holder.start(), 1);
    holder.stop();
    const qint64 other = holder.pid();
    auto run = launch("abort", 2);
    EXPECT_TRUE(run->endsWith(1)) << said(*run);
    const QStringList boxes = run->Shown();
    ASSERT_EQ(boxes.size(), 2) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes[0], SettingsLockPrompt::BusyText(other));
    EXPECT_TRUE(boxes[1].startsWith(SettingsLockPrompt::NotRecordedText(other, {}))) << boxes[1].toStdString();
}

// A dialog that asks about its own edits before it closes: the session's
// end answers it unseen so that it closes, keeps the document's edits
// before the dialog goes, and closes the window once the dialog's loop has
// returned.
TEST_F(CloseRequestTest, ADialogsOwnQuestionIsAnsweredSoThatItCloses)
{
    class Asking final : public QDialog
    {
    public:
        using QDialog::QDialog;
        void reject() override
        {
            ++asked;
            const auto answer = MsgBox(S("変更を保存しますか？"), MessageBoxService::YesNoCancel);
            // Asked again and again, it gives in (and the test fails).
            if (answer != MessageBoxService::Cancel || asked > 20)
                QDialog::reject();
        }
        int asked = 0;
    };
    frmMain& w = start();
    TypeAzimuthCorrection(w, QStringLiteral("7"));
    Asking dialog(&w);
    QList<int> keptWhileOpen;
    bool visibleAfterTheDialog = false;
    // The dialog runs inside the program's event loop, as a command's does;
    // the session ends while it waits.
    QEventLoop program;
    QTimer::singleShot(0, &w, [&] {
        QTimer::singleShot(0, &dialog, [&] {
            w.CloseUnattended();
            keptWhileOpen << int(keptDocuments().size());
        });
        dialog.exec();
        visibleAfterTheDialog = w.isVisible();
    });
    QObject::connect(&w, &QObject::destroyed, &program, &QEventLoop::quit);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!w.isVisible())
            program.quit();
    });
    watch.start(10);
    // 20 s is a guard against a close that never comes, far above the
    // moment it takes: what is on screen then is named, and the dialog is
    // ended (past its own question) so that the loop can return.
    QString stillShown;
    QTimer::singleShot(20000, &program, [&] {
        stillShown = w.isVisible() ? QStringLiteral("the main window") : QString();
        if (QWidget* modal = QApplication::activeModalWidget())
            stillShown += QStringLiteral(", modal ") + QString::fromLatin1(modal->metaObject()->className());
        if (dialog.isVisible())
            dialog.done(QDialog::Rejected);
        program.quit();
    });
    program.exec();
    ASSERT_TRUE(stillShown.isEmpty()) << "20 s after the session's end, still shown: " << stillShown.toStdString();
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_EQ(keptWhileOpen, QList<int>{1});
    EXPECT_TRUE(visibleAfterTheDialog);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(keptDocuments().size(), 1);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
}

// The session manager's commit request: the document's edits are kept
// beside it, the program goes on with the document still modified; a
// second request replaces the file of the first; a save drops it, and so
// does the user's No at the close; the session's end after a request
// leaves the one file of its own.
TEST_F(CloseRequestTest, TheCommitRequestKeepsTheEditsAndTheProgramGoesOn)
{
    frmMain& w = start();
    SessionEndWatch* watch = modMain::WatchSessionEnd(&w);
    const QString file = saveAs(QStringLiteral("office.qvkel"));
    TypeAzimuthCorrection(w, QStringLiteral("7"));
    watch->CommitData();
    QList<modKeptEdits::Record> kept = keptDocuments();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().Source, file);
    EXPECT_EQ(QFileInfo(kept.first().File).absolutePath(), QFileInfo(file).absolutePath());
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(document());
    EXPECT_TRUE(document()->DataAccess().Modified());

    TypeAzimuthCorrection(w, QStringLiteral("8"));
    watch->CommitData();
    const QString first = kept.first().File;
    kept = keptDocuments();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_NE(kept.first().File, first);
    EXPECT_FALSE(QFileInfo::exists(first));

    w.CommandDo(QStringLiteral("Save"));
    EXPECT_TRUE(keptDocuments().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(kept.first().File));

    TypeAzimuthCorrection(w, QStringLiteral("9"));
    watch->CommitData();
    kept = keptDocuments();
    ASSERT_EQ(kept.size(), 1);
    w.CloseUnattended();
    EXPECT_FALSE(w.isVisible());
    const QList<modKeptEdits::Record> atEnd = keptDocuments();
    ASSERT_EQ(atEnd.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(kept.first().File));
    EXPECT_TRUE(QFileInfo::exists(atEnd.first().File));
    window.reset();

    // Taken, then given up at the close: nothing is offered any more.
    messages.Answer({MessageBoxService::Yes});
    frmMain& again = start();
    EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("9.0"));
    watch = modMain::WatchSessionEnd(&again);
    watch->CommitData();
    messages.Answer({MessageBoxService::No});
    ASSERT_TRUE(again.close());
    EXPECT_TRUE(keptDocuments().isEmpty());
    EXPECT_TRUE(prompts().filter(S("保存されていなかった")).size() == 1) << prompts().join(QLatin1Char('|')).toStdString();
}

// A kept document taken while the temporary folder cannot take it: the
// folder is named, the kept file is not blamed, and the next start (with
// room) offers it again. A kept file whose content is damaged is said so,
// set aside and no longer offered.
TEST_F(CloseRequestTest, AKeptDocumentStaysOfferedUntilItsOwnContentFails)
{
    const QString keptFile = keepAnEditedDocument(QStringLiteral("office.qvkel"));
    ASSERT_FALSE(keptFile.isEmpty());
    {
        // The temporary folder fills up once the offer is answered.
        class FullAtTheOffer final : public MessageBoxService
        {
        public:
            FullAtTheOffer() : m_previous(&Current()) { SetCurrent(this); }
            ~FullAtTheOffer() override { SetCurrent(m_previous); }
            Result Show(const QString& prompt, int style, const QString& title) override
            {
                shown << prompt;
                if (prompt.contains(S("保存されていなかった"))) {
                    full = std::make_unique<FileSizeLimit>(4096);
                    return Yes;
                }
                // The open says why it failed: Cancel, and room again.
                if (full) {
                    full.reset();
                    return SafeAnswer(style);
                }
                return m_previous->Show(prompt, style, title);
            }
            QStringList shown;
            std::unique_ptr<FileSizeLimit> full;

        private:
            MessageBoxService* m_previous;
        } answers;
        load();
        window->show();
        window->Activate();
        answers.full.reset();
        ASSERT_GE(answers.shown.size(), 2) << answers.shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(answers.shown.filter(S("一時フォルダ")).size() >= 1)
            << answers.shown.join(QLatin1Char('|')).toStdString();
        const QStringList after = answers.shown.filter(S("開けませんでした"));
        ASSERT_EQ(after.size(), 1) << answers.shown.join(QStringLiteral("\n----\n")).toStdString();
        EXPECT_TRUE(after.first().contains(S("次回の起動時にもう一度お尋ねします"))) << after.first().toStdString();
        EXPECT_FALSE(after.first().contains(S("壊れ"))) << after.first().toStdString();
        ASSERT_TRUE(window->close());
        window.reset();
    }
    ASSERT_EQ(keptDocuments().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(keptFile));

    // Damaged: said so and no longer offered; the file stays, set aside
    // beside where it was under a .damaged- name, which the word names.
    const QByteArray damaged(8192, 'x');
    {
        QFile f(keptFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damaged);
    }
    messages.Answer({MessageBoxService::Yes});
    start();
    EXPECT_TRUE(keptDocuments().isEmpty());
    QString aside = keptFile;
    aside.replace(S(".unsaved-"), S(".damaged-"));
    QFile f(aside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << aside.toStdString();
    EXPECT_EQ(f.readAll(), damaged);
    ASSERT_FALSE(prompts().isEmpty());
    EXPECT_TRUE(prompts().last().contains(S("壊れている"))) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + aside + QLatin1Char('\'')))
        << prompts().join(QLatin1Char('|')).toStdString();
}

// A damaged kept file that cannot be set aside (its folder refuses the
// rename: read-only, by a read-only bind mount for root, who writes past
// every folder's mode, else by its mode): the word says so and that it
// stays, and it stays offered; once the folder takes the rename, the next
// start sets it aside.
TEST_F(CloseRequestTest, ADamagedKeptFileThatCannotBeSetAsideStaysOffered)
{
    const QString folder = path(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString keptFile = folder + QStringLiteral("/office.unsaved-20261214-100000.qvdat");
    const QByteArray damaged(8192, 'x');
    {
        QFile f(keptFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    modKeptEdits::Add(clsRegistry::Program(), modKeptEdits::Record::KeptFile(modKeptEdits::Kind::Document, keptFile, QString()));
    std::optional<TestMounts::Mount> readOnly;
    if (::geteuid() == 0) {
        readOnly.emplace(TestMounts::Mount::Bind(folder, folder, true));
        if (const QString why = readOnly->up(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    }
    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_FALSE(prompts().isEmpty());
    EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + keptFile + S("' を脇に置けませんでした。")))
        << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts().last().contains(S("そのまま残り、次回の起動時にもう一度お尋ねします。")))
        << prompts().last().toStdString();
    ASSERT_TRUE(window->close());
    window.reset();
    readOnly.reset();
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ASSERT_EQ(keptDocuments().size(), 1);
    EXPECT_EQ(fileBytes(keptFile), damaged);

    messages.Answer({MessageBoxService::Yes});
    start();
    EXPECT_TRUE(keptDocuments().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(keptFile));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("office.damaged-*.qvdat")}).size(), 1);
}

// Instances that keep edits at the same moment: every entry is listed.
TEST_F(CloseRequestTest, InstancesKeepingEditsAtOnceLoseNoEntry)
{
    const QString registry = path(QStringLiteral("registry.ini"));
    constexpr int kChildren = 8;
    constexpr int kEach = 2;
    std::vector<std::unique_ptr<TestChild>> children;
    for (int i = 0; i < kChildren; ++i) {
        children.push_back(std::make_unique<TestChild>(QStringLiteral("AddKeptEntries"),
                                                       QStringList{registry, QString::number(kEach)}));
        children.back()->launch();
    }
    for (auto& child : children)
        ASSERT_TRUE(child->heard("ready"));
    for (auto& child : children)
        child->tell("go");
    for (auto& child : children)
        EXPECT_EQ(child->result(), 1);
    children.clear();
    QSet<QString> listed;
    for (const modKeptEdits::Record& e : keptDocuments())
        listed.insert(e.File);
    EXPECT_EQ(listed.size(), kChildren * kEach);
}

// The role (run only as such, see CloseRequestTest::launch): the whole
// program on the test's folders. "master-dialog-edited": a document edited,
// then the master-data dialog open with an unsaved edit; "document-edited":
// a document edited; "wait": the start, waiting at its first message box;
// "abort": the start, answering Abort at the word about another Kel and OK
// to any message after it. It tells the test "ready" when it is there, and
// each message box it shows (WholeProgramRole).
TEST(CloseRequestRole, DISABLED_Run)
{
    const QString role = WholeProgramRole::Name();
    if (role.isEmpty())
        GTEST_SKIP();
    WholeProgramRole::Steps steps;
    if (role == QStringLiteral("abort")) {
        steps.Box = [](QMessageBox& box) {
            const auto which = box.button(QMessageBox::Abort) ? QMessageBox::Abort : QMessageBox::Ok;
            if (QAbstractButton* b = box.button(which))
                b->click();
        };
    } else if (role == QStringLiteral("wait")) {
        steps.Box = [](QMessageBox&) { TestChild::Tell("ready"); };
    } else if (role == QStringLiteral("document-edited")) {
        steps.Started = [](frmMain& window) {
            TypeAzimuthCorrection(window, QStringLiteral("7"));
            TestChild::Tell("ready");
        };
    } else if (role == QStringLiteral("term-at-the-splash")) {
        // The session ends as the first window (the splash) shows.
        class AtTheFirstWindow final : public QObject
        {
        public:
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (!m_done && event->type() == QEvent::Show && watched->isWidgetType()
                    && static_cast<QWidget*>(watched)->isWindow()) {
                    m_done = true;
                    ::raise(SIGTERM);
                }
                return false;
            }

        private:
            bool m_done = false;
        };
        qApp->installEventFilter(new AtTheFirstWindow);
        steps.Started = [](frmMain&) {
            std::fprintf(stderr, "the start went on after the session's end at the splash\n");
            std::fflush(nullptr);
            ::_exit(2);
        };
    } else if (role == QStringLiteral("master-dialog-edited")) {
        steps.Started = [](frmMain& window) {
            TypeAzimuthCorrection(window, QStringLiteral("7"));
            QTimer::singleShot(0, [] {
                QWidget* dialog = QApplication::activeModalWidget();
                auto* grid = dialog ? dialog->findChild<FlexGrid*>(QStringLiteral("fgAreaPoint")) : nullptr;
                if (!grid)
                    return;
                // Sapporo's site emptied: an edit a save would store.
                grid->setTextMatrix(grid->FixedRows(), 1, QString());
                TestChild::Tell("ready");
            });
            window.mnuToolMasterData_Click();
        };
    }
    WholeProgramRole::Run(steps);
}

} // namespace
