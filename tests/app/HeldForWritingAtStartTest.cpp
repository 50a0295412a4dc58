// A per-user data file, a document, a kept document or the template of a
// new document that another program holds for writing while the program
// starts: the open waits for it once, within one budget (HeldFileWait),
// with the windows painted and a close request heard meanwhile; then a
// master nobody can read is said to be in use, and a document, the master
// or the user data opens read-only with the reason said. A close request
// during any of these waits, the session's end or the main window's close
// (its close button, Alt+F4), ends the program with no word.

#include "MainWindowFixture.h"
#include "WholeProgramRole.h"
#include "platform/HalfDoneWrite.h"
#include "platform/HeldForWriting.h"
#include "support/TestDisplay.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstring>
#include <unistd.h>


namespace {

// A table of the master large enough that a write reaches the file before
// its commit.
const QString kTable = QString::fromUtf8("ガラス窓標準日射熱取得");
const QString kField = QStringLiteral("Value5");

// The role's file that names its main window's native window (its X window
// on the xcb platform), in the test's folder.
const char* const kWindowFile = "main-window";

// How a request to end the program comes while the start waits.
struct Request
{
    const char* how;
    // Milliseconds into the wait at which the main window is closed; -1:
    // the session's end (SIGTERM) at once.
    int closeAfter = -1;
    // Closed by the window manager's message on an X display of the test's
    // own (the program on the xcb platform), not by the platform's close of
    // the window inside the program.
    bool display = false;
};
const Request kSessionsEnd = {"the session's end"};
// The window's close at two moments of the wait, as the platform delivers
// it (the offscreen platform's close event).
const Request kWindowCloses[] = {{"the window's close 0.8 s into the wait", 800},
                                 {"the window's close 1.5 s into the wait", 1500}};

class HeldForWritingAtStartTest : public MainWindowTest
{
protected:
    // The per-user master, made by a first start.
    QString perUserMaster()
    {
        const QString master = start().UserDataFolder() + QStringLiteral("/KelMaster.qvdat");
        EXPECT_TRUE(window->close());
        window.reset();
        return master;
    }

    // A document, saved by a first start ("held.qvkel").
    QString savedDocument()
    {
        start();
        const QString doc = saveAs(QStringLiteral("held.qvkel"));
        EXPECT_TRUE(window->close());
        window.reset();
        return doc;
    }

    // The whole program in the role Role (see the role below) on this
    // test's folders, ended by the request How while its start waits on a
    // held file: it ends by itself at once, as a start that a close request
    // ended (exit code 1), with no word after the request, shown or
    // answered unseen into the log (every word on a held file names it,
    // Held). It may show Boxes before the wait. Program: the test program's
    // file to run (this one unless given).
    void endsAtOnceWithNoWord(const QString& Role, const QString& Held, const Request& How, int Boxes = 0,
                              const QString& Program = QString())
    {
        SCOPED_TRACE(How.how);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        std::unique_ptr<TestDisplay> display;
        if (How.display) {
            display = std::make_unique<TestDisplay>();
            ASSERT_TRUE(display->start()) << display->Why().toStdString();
            env = display->Environment();
        }
        const QString role =
            How.closeAfter >= 0 && !How.display ? QStringLiteral("close-%1:").arg(How.closeAfter) + Role : Role;
        auto run = WholeProgramRole::Launch(QStringLiteral("HeldForWritingAtStartRole.DISABLED_Run"), role,
                                            dir.path(), Boxes, env, Program);
        ASSERT_TRUE(run->heard("waiting")) << WholeProgramRole::Said(*run);
        const QStringList shown = run->Shown();
        // A cap far above the moment a start takes to end once the request
        // came, far below the ten seconds of the role's slowed budget: a
        // wait that does not hear the request fails here.
        run->setCap(5000);
        if (How.closeAfter < 0) {
            run->terminate();
        } else if (How.display) {
            QFile named(path(QString::fromLatin1(kWindowFile)));
            ASSERT_TRUE(named.open(QIODevice::ReadOnly));
            const quint32 window = named.readAll().trimmed().toUInt();
            ASSERT_NE(window, 0u);
            // The moment of the wait at which the user closes the window.
            QThread::msleep(static_cast<unsigned long>(How.closeAfter));
            ASSERT_TRUE(display->CloseWindow(window));
        }
        EXPECT_TRUE(run->endsWith(1)) << WholeProgramRole::Said(*run);
        EXPECT_EQ(run->Shown(), shown) << run->Shown().join(QLatin1Char('|')).toStdString();
        QStringList logged;
        for (const QString& line : run->Output().split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("kel-log ")))
                logged << line;
        const QString log = logged.join(QLatin1Char('\n'));
        EXPECT_FALSE(log.contains(Held)) << log.toStdString();
        for (const char* word : {"別のプログラム", "ほかのプログラム", "開けません"})
            EXPECT_FALSE(log.contains(QString::fromUtf8(word))) << log.toStdString();
    }
};

// Tried again for one budget in all (and then for a commit's time by the
// reader that needs it), not per step nor per try of the start, then said
// to be in use with no offer to restore it.
TEST_F(HeldForWritingAtStartTest, AMasterAnotherProgramWritesIsInUseAfterOneWait)
{
    const QString master = perUserMaster();
    const struct
    {
        const char* holding;
        QStringList holder;
        HolderKind kind = HolderKind::Lock;
    } cases[] = {
        {"BEGIN EXCLUSIVE", {QStringLiteral("BeginTransaction"), QStringLiteral("EXCLUSIVE"), master}},
        // Last: the writer's end leaves the master half written.
        {"a write before its commit", {QStringLiteral("HalfDoneWrite"), master, kTable, kField},
         HolderKind::HalfDoneWrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holding);
        TestChild holder(c.holder.first(), c.holder.mid(1));
        ASSERT_TRUE(holdsTheFile(holder, c.kind));
        const CountedWaits waits;
        const qsizetype shown = prompts().size();
        load().show();
        EXPECT_FALSE(window->Activate());
        window.reset();
        ASSERT_EQ(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts().last().startsWith(QLatin1Char('\'') + master
                                                + QStringLiteral("' はほかのプログラムが使用しているため、開けませんでした。")))
            << prompts().last().toStdString();
        EXPECT_EQ(waits.Waited(), HeldFileWait::BudgetMilliseconds + HeldFileWait::CommitMilliseconds);
        holder.kill();
        if (HasFailure())
            return;
    }
}

// The master or the user data that another program writes (a writer in its
// transaction lets readers in) opens read-only after one wait, and the start
// says so with why and that a later start gives it back; another Kel that
// holds it as its writer is no cause for a word.
TEST_F(HeldForWritingAtStartTest, APerUserFileAnotherProgramWritesOpensReadOnlyAndSaysWhy)
{
    const QString master = perUserMaster();
    const QString userData = QFileInfo(master).absolutePath() + QStringLiteral("/KelUserData.qvdat");
    const struct
    {
        const char* holding;
        QStringList holder;
        const char* word; // the start's word, or none
    } cases[] = {
        {"another program's writer of the master",
         {QStringLiteral("BeginTransaction"), QStringLiteral("IMMEDIATE"), master},
         "マスターデータは読み取り専用で開きました。"},
        {"another program's writer of the user data",
         {QStringLiteral("BeginTransaction"), QStringLiteral("IMMEDIATE"), userData},
         "ユーザーデータは読み取り専用で開きました。"},
        {"another Kel's writer of the master", {QStringLiteral("HoldLock"), QStringLiteral("sole-writer"), master}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holding);
        const QString file = c.holder.last();
        TestChild holder(c.holder.first(), c.holder.mid(1));
        ASSERT_TRUE(holdsTheFile(holder));
        const CountedWaits waits;
        const qsizetype shown = prompts().size();
        start();
        const clsDataAccess& access = file == master ? clsDataMaster::Current()->DataAccess()
                                                     : clsDataUser::Current()->DataAccess();
        EXPECT_TRUE(access.ReadOnly());
        const QStringList words = prompts().mid(shown);
        if (c.word) {
            const QString cause = QStringLiteral("起動時にほかのプログラムが '") + file
                                  + QStringLiteral("' に書き込んでいたためです。そのプログラムが書き込みを終えてから Kelvane "
                                                   "を起動し直すと、書き込める状態で開きます。");
            ASSERT_EQ(words.size(), 1) << words.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(words.first().startsWith(QString::fromUtf8(c.word))) << words.first().toStdString();
            EXPECT_TRUE(words.first().endsWith(cause)) << words.first().toStdString();
            // The later words that it is read-only give the same cause.
            EXPECT_EQ(access.HeldForWritingCause(), cause);
        } else {
            EXPECT_TRUE(words.isEmpty()) << words.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(access.HeldForWritingCause(), QString());
        }
        ASSERT_TRUE(window->close());
        window.reset();
        holder.kill();
    }
}

// The title says read-only either way; why is said when another program
// writes the document, not when another Kel holds it as its writer.
TEST_F(HeldForWritingAtStartTest, ADocumentAnotherProgramWritesOpensReadOnlyAndSaysWhy)
{
    const QString doc = savedDocument();
    const QString word = QLatin1Char('\'') + doc
                         + QStringLiteral("' は、ほかのプログラムがこのファイルに書き込んでいるため、読み取り専用で開きました。");
    const struct
    {
        const char* holding;
        QStringList holder;
        bool said;
    } cases[] = {
        {"another program's write lock", {QStringLiteral("HoldWriteLock"), doc}, true},
        {"another Kel's writer", {QStringLiteral("HoldLock"), QStringLiteral("sole-writer"), doc}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holding);
        TestChild holder(c.holder.first(), c.holder.mid(1));
        ASSERT_TRUE(holdsTheFile(holder));
        const CountedWaits waits;
        const qsizetype shown = prompts().size();
        start(doc);
        ASSERT_TRUE(document());
        EXPECT_TRUE(document()->DataAccess().ReadOnly());
        const QStringList words = prompts().mid(shown);
        EXPECT_EQ(words.size(), c.said ? 1 : 0) << words.join(QLatin1Char('|')).toStdString();
        if (c.said && !words.isEmpty()) {
            EXPECT_TRUE(words.first().startsWith(word)) << words.first().toStdString();
        }
        EXPECT_EQ(waits.Waited(), c.said ? HeldFileWait::BudgetMilliseconds : 0);
        // Once the holder has let go, the document stays read-only as it
        // was opened, and a save says that an open of it now writes it.
        holder.kill();
        document()->DataAccess().SetModified(true);
        const qsizetype before = prompts().size();
        window->mnuFileSave_Click();
        ASSERT_EQ(prompts().size(), before + 1);
        EXPECT_TRUE(prompts().last().contains(QStringLiteral("もう一度開くと、上書き保存できる状態で開きます。")))
            << prompts().last().toStdString();
        EXPECT_TRUE(document()->DataAccess().ReadOnly());
        document()->DataAccess().SetModified(false);
        ASSERT_TRUE(window->close());
        window.reset();
    }
}

// The requests to end the program that each wait below is ended by.
std::vector<Request> requests()
{
    return {kSessionsEnd, kWindowCloses[0], kWindowCloses[1]};
}

// A close request (the session's end, the window's close) while the start
// waits on the master another program writes: the wait ends, and the
// program with it, with no word.
TEST_F(HeldForWritingAtStartTest, ACloseRequestDuringTheWaitEndsTheProgramWithNoWord)
{
    const QString master = perUserMaster();
    TestChild holder(QStringLiteral("BeginTransaction"), {QStringLiteral("EXCLUSIVE"), master});
    ASSERT_TRUE(holdsTheFile(holder));
    for (const Request& how : requests())
        endsAtOnceWithNoWord(QStringLiteral("held"), master, how);
}

// Every wait of the start hears a close request, not only the per-user
// files': that on the document named on the command line, and that on a
// kept document taken at the offer.
TEST_F(HeldForWritingAtStartTest, ACloseRequestDuringTheWaitOnADocumentEndsTheProgramWithNoWord)
{
    const QString doc = savedDocument();
    {
        SCOPED_TRACE("the document on the command line");
        TestChild holder(QStringLiteral("HoldWriteLock"), {doc});
        ASSERT_TRUE(holdsTheFile(holder));
        for (const Request& how : requests())
            endsAtOnceWithNoWord(QStringLiteral("document:") + doc, doc, how);
    }
    {
        SCOPED_TRACE("a kept document");
        const QString kept = keepAnEditedDocument(QStringLiteral("office.qvkel"));
        ASSERT_FALSE(kept.isEmpty());
        TestChild holder(QStringLiteral("BeginTransaction"), {QStringLiteral("EXCLUSIVE"), kept});
        ASSERT_TRUE(holdsTheFile(holder));
        for (const Request& how : requests()) {
            endsAtOnceWithNoWord(QStringLiteral("held"), kept, how, 1); // the offer, answered Yes
            EXPECT_EQ(keptDocuments().size(), 1); // still offered
        }
    }
}

// On a desktop: the window manager's close of the main window (its close
// button, Alt+F4) at two moments of the wait on a document another program
// write-locks, the program on an X display of the test's own.
TEST_F(HeldForWritingAtStartTest, TheWindowManagersCloseDuringTheWaitOnADocumentEndsTheProgramWithNoWord)
{
    if (!TestDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    const QString doc = savedDocument();
    TestChild holder(QStringLiteral("HoldWriteLock"), {doc});
    ASSERT_TRUE(holdsTheFile(holder));
    for (const Request& at : kWindowCloses)
        endsAtOnceWithNoWord(QStringLiteral("document:") + doc, doc, {at.how, at.closeAfter, true});
}

// The user's keys during the wait run no command of the window (an Open
// whose file dialog would wait inside the start, a New under it): the keys
// return at once, and the session's end then ends the start with no word.
TEST_F(HeldForWritingAtStartTest, TheUsersKeysDuringTheWaitRunNoCommand)
{
    const QString doc = savedDocument();
    TestChild holder(QStringLiteral("HoldWriteLock"), {doc});
    ASSERT_TRUE(holdsTheFile(holder));
    auto run = WholeProgramRole::Launch(QStringLiteral("HeldForWritingAtStartRole.DISABLED_Run"),
                                        QStringLiteral("keys-300:document:") + doc, dir.path());
    ASSERT_TRUE(run->heard("waiting")) << WholeProgramRole::Said(*run);
    // Far below the ten seconds of the role's slowed wait.
    run->setCap(5000);
    ASSERT_TRUE(run->heard("typed")) << WholeProgramRole::Said(*run);
    run->terminate();
    EXPECT_TRUE(run->endsWith(1)) << WholeProgramRole::Said(*run);
    EXPECT_TRUE(run->Shown().isEmpty()) << run->Shown().join(QLatin1Char('|')).toStdString();
}

// The same for the wait on the program folder's template of a new document.
// The run's program folder is one of the test's own (the test program
// linked into it, the other files of the program folder beside it as
// symbolic links), whose template is a copy the test holds, so that the
// other tests of the machine meet the program's own.
TEST_F(HeldForWritingAtStartTest, ACloseRequestDuringTheWaitOnTheTemplateEndsTheProgramWithNoWord)
{
    perUserMaster();
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString folder = path(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString templateName = QLatin1String(clsDataDocument::TemplateFileName);
    const QString program = folder + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    for (const QFileInfo& entry : programFolder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QString own = folder + QLatin1Char('/') + entry.fileName();
        if (entry.fileName() == templateName) {
            ASSERT_TRUE(QFile::copy(entry.absoluteFilePath(), own));
        } else if (own == program) {
            // Linked where the file system lets it, else copied: the run
            // takes the folder of the file it was started from as the
            // program folder, whereas a symbolic link leads back to this
            // program's.
            if (::link(QFile::encodeName(entry.absoluteFilePath()).constData(), QFile::encodeName(own).constData()) != 0) {
                ASSERT_TRUE(QFile::copy(entry.absoluteFilePath(), own));
            }
        } else {
            ASSERT_TRUE(QFile::link(entry.absoluteFilePath(), own));
        }
    }
    const QString held = folder + QLatin1Char('/') + templateName;
    TestChild holder(QStringLiteral("HoldWriteLock"), {held});
    ASSERT_TRUE(holdsTheFile(holder));
    for (const Request& how : requests())
        endsAtOnceWithNoWord(QStringLiteral("held"), held, how, 0, program);
}

// "held", or "document:<path>" with that document on its command line,
// either after "close-<ms>:" to close its main window that long into its
// wait (the platform's close of the window), or after "keys-<ms>:" to type
// the keys of the File menu's Open and New then (telling "typed" once
// they returned): the whole program; it tells
// the test when its start begins to wait on a held file, having named its
// main window's native window in the file kWindowFile of the test's folder,
// answers Yes to an offer of kept edits, and writes its log where the test
// reads it. Its waits last five times as long as the program's (ten
// seconds), so that only a close request, not the budget, ends the wait
// within the test's moment; a start that does not hear it meanwhile ends
// after the cap, or gives its words after the request, which fails the test.
TEST(HeldForWritingAtStartRole, DISABLED_Run)
{
    QString role = WholeProgramRole::Name();
    if (role.isEmpty())
        GTEST_SKIP();
    SlowHeldFileWaits(5);
    LogIntoOutput();
    // "close-<ms>:" or "keys-<ms>:": what the role does that long into its
    // wait.
    int closeAfter = -1;
    int keysAfter = -1;
    for (const auto& [prefix, after] : {std::pair{QStringLiteral("close-"), &closeAfter},
                                        std::pair{QStringLiteral("keys-"), &keysAfter}}) {
        if (role.startsWith(prefix)) {
            const qsizetype colon = role.indexOf(QLatin1Char(':'));
            *after = role.mid(prefix.size(), colon - prefix.size()).toInt();
            role = role.mid(colon + 1);
        }
    }
    HeldFileWait::Waiting = [closeAfter, keysAfter](const QString&) {
        auto* main = dynamic_cast<frmMain*>(IMainWindow::Current());
        if (main) {
            QFile named(QDir(WholeProgramRole::Folder()).filePath(QString::fromLatin1(kWindowFile)));
            if (named.open(QIODevice::WriteOnly | QIODevice::Truncate))
                named.write(QByteArray::number(quint64(main->winId())));
        }
        if (main && closeAfter >= 0)
            QTimer::singleShot(closeAfter, main, [main] { main->windowHandle()->close(); });
        if (main && keysAfter >= 0)
            QTimer::singleShot(keysAfter, main, [main] {
                // The user, in the window made active, asks for a file to
                // open (Ctrl+O) and a new document (Ctrl+N).
                QApplication::setActiveWindow(main);
                QTest::keyClick(main, Qt::Key_O, Qt::ControlModifier);
                QTest::keyClick(main, Qt::Key_N, Qt::ControlModifier);
                TestChild::Tell("typed");
            });
        TestChild::Tell("waiting");
    };
    WholeProgramRole::Steps steps;
    if (role.startsWith(QStringLiteral("document:")))
        steps.CommandLine = role.mid(int(std::strlen("document:")));
    steps.Box = [](QMessageBox& box) {
        if (QAbstractButton* yes = box.button(QMessageBox::Yes))
            yes->click();
    };
    WholeProgramRole::Run(steps);
}

} // namespace
