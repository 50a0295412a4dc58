// A per-user data file, a document, a kept document or the template of a
// new document that another program holds for writing while the program
// starts: the open waits for it once, within one budget (HeldFileWait),
// with the windows painted and the session's end heard meanwhile; then a
// master nobody can read is said to be in use, and a document, the master
// or the user data opens read-only with the reason said. The session's end
// during any of these waits ends the program with no word.

#include "MainWindowFixture.h"
#include "WholeProgramRole.h"
#include "platform/HalfDoneWrite.h"
#include "platform/HeldForWriting.h"
#include "TestMounts.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <cstring>


namespace {

// A table of the master large enough that a write reaches the file before
// its commit.
const QString kTable = QString::fromUtf8("ガラス窓標準日射熱取得");
const QString kField = QStringLiteral("Value5");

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

    // The whole program in the role Role (see the role below) on this
    // test's folders, ended by the session's end (SIGTERM) as soon as its
    // start waits on a held file: it ends by itself at once, as a start
    // that a close request ended (exit code 1), with no word after the
    // request, shown or answered unseen into the log (every word on a held
    // file names it, Held). It may show Boxes before the wait.
    void endsAtOnceWithNoWord(const QString& Role, const QString& Held, int Boxes = 0)
    {
        auto run = WholeProgramRole::Launch(QStringLiteral("HeldForWritingAtStartRole.DISABLED_Run"), Role,
                                            dir.path(), Boxes);
        ASSERT_TRUE(run->heard("waiting")) << WholeProgramRole::Said(*run);
        const QStringList shown = run->Shown();
        // A cap far above the moment a start takes to end once the request
        // came, far below the ten seconds of the role's slowed budget: a
        // wait that does not hear the request fails here.
        run->setCap(5000);
        run->terminate();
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
            const QString cause = QStringLiteral("起動時に別のプログラムが '") + file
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
    start();
    const QString doc = saveAs(QStringLiteral("held.qvkel"));
    ASSERT_TRUE(window->close());
    window.reset();
    const QString word = QLatin1Char('\'') + doc
                         + QStringLiteral("' は、別のプログラムがこのファイルに書き込んでいるため、読み取り専用で開きました。");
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

// The session's end (SIGTERM) while the start waits on the master another
// program writes: the wait ends, and the program with it, with no word.
TEST_F(HeldForWritingAtStartTest, TheSessionsEndDuringTheWaitEndsTheProgramWithNoWord)
{
    const QString master = perUserMaster();
    TestChild holder(QStringLiteral("BeginTransaction"), {QStringLiteral("EXCLUSIVE"), master});
    ASSERT_TRUE(holdsTheFile(holder));
    endsAtOnceWithNoWord(QStringLiteral("held"), master);
}

// Every wait of the start hears the session's end, not only the per-user
// files': that on the document named on the command line, and that on a
// kept document taken at the offer.
TEST_F(HeldForWritingAtStartTest, TheSessionsEndDuringTheWaitOnADocumentEndsTheProgramWithNoWord)
{
    start();
    const QString doc = saveAs(QStringLiteral("held.qvkel"));
    ASSERT_TRUE(window->close());
    window.reset();
    {
        SCOPED_TRACE("the document on the command line");
        TestChild holder(QStringLiteral("HoldWriteLock"), {doc});
        ASSERT_TRUE(holdsTheFile(holder));
        endsAtOnceWithNoWord(QStringLiteral("document:") + doc, doc);
    }
    {
        SCOPED_TRACE("a kept document");
        const QString kept = keepAnEditedDocument(QStringLiteral("office.qvkel"));
        ASSERT_FALSE(kept.isEmpty());
        TestChild holder(QStringLiteral("BeginTransaction"), {QStringLiteral("EXCLUSIVE"), kept});
        ASSERT_TRUE(holdsTheFile(holder));
        endsAtOnceWithNoWord(QStringLiteral("held"), kept, 1); // the offer, answered Yes
        EXPECT_EQ(keptDocuments().size(), 1); // still offered
    }
}

// The same for the wait on the program folder's template of a new document,
// held in this test's own mount namespace only (a copy bound over it), so
// that the other tests of the machine meet the program's own.
TEST_F(HeldForWritingAtStartTest, TheSessionsEndDuringTheWaitOnTheTemplateEndsTheProgramWithNoWord)
{
    perUserMaster();
    const QString programTemplate =
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(clsDataDocument::TemplateFileName);
    const QString copy = path(QStringLiteral("template.qvdat"));
    ASSERT_TRUE(QFile::copy(programTemplate, copy));
    TestMounts::Mount bound = TestMounts::Mount::Bind(copy, programTemplate);
    if (const QString why = bound.up(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    TestChild holder(QStringLiteral("HoldWriteLock"), {programTemplate});
    ASSERT_TRUE(holdsTheFile(holder));
    endsAtOnceWithNoWord(QStringLiteral("held"), programTemplate);
}

// "held", or "document:<path>" with that document on its command line: the
// whole program; it tells the test when its start begins to wait on a held
// file, answers Yes to an offer of kept edits, and writes its log where the
// test reads it. Its waits last five times as long as the program's (ten
// seconds), so that only the session's end, not the budget, ends the wait
// within the test's moment; a start that does not hear it meanwhile ends
// after the cap, or gives its words after the request, which fails the test.
TEST(HeldForWritingAtStartRole, DISABLED_Run)
{
    const QString role = WholeProgramRole::Name();
    if (role.isEmpty())
        GTEST_SKIP();
    SlowHeldFileWaits(5);
    LogIntoOutput();
    HeldFileWait::Waiting = [](const QString&) { TestChild::Tell("waiting"); };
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
