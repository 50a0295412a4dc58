// A per-user data file or a document that another program holds for
// writing while the program starts: the open waits for it once, within
// one budget (HeldFileWait), with the windows painted and the session's end
// heard meanwhile; then a master nobody can read is said to be in use, and
// a document opens read-only with the reason said. The session's end
// during the wait ends the program with no word.

#include "MainWindowFixture.h"
#include "WholeProgramRole.h"
#include "platform/HalfDoneWrite.h"
#include "platform/HeldForWriting.h"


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
    // Starts the child holder (args: a child routine and its arguments).
    static ::testing::AssertionResult holding(TestChild& holder)
    {
        if (holder.start() == 1)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the holder did not take the file: " << holder.Why().toStdString();
    }
};

// Tried again for one budget in all, not per step nor per try of the
// start, then said to be in use with no offer to restore it.
TEST_F(HeldForWritingAtStartTest, AMasterAnotherProgramWritesIsInUseAfterOneWait)
{
    const QString master = perUserMaster();
    const struct
    {
        const char* holding;
        QStringList holder;
    } cases[] = {
        {"BEGIN EXCLUSIVE", {QStringLiteral("BeginTransaction"), QStringLiteral("EXCLUSIVE"), master}},
        // Last: the writer's end leaves the master half written.
        {"a write before its commit", {QStringLiteral("HalfDoneWrite"), master, kTable, kField}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holding);
        TestChild holder(c.holder.first(), c.holder.mid(1));
        if (c.holder.first() == QLatin1String("HalfDoneWrite")) {
            holder.launch();
            ASSERT_TRUE(holder.heard("written")) << holder.Why().toStdString();
        } else {
            ASSERT_TRUE(holding(holder));
        }
        const CountedWaits waits;
        const qsizetype shown = prompts().size();
        load().show();
        EXPECT_FALSE(window->Activate());
        window.reset();
        ASSERT_EQ(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts().last().startsWith(QLatin1Char('\'') + master
                                                + QStringLiteral("' はほかのプログラムが使用しているため、開けませんでした。")))
            << prompts().last().toStdString();
        EXPECT_EQ(waits.Waited(), HeldFileWait::BudgetMilliseconds);
        holder.kill();
        if (HasFailure())
            return;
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
        ASSERT_TRUE(holding(holder));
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
    ASSERT_TRUE(holding(holder));
    auto run = WholeProgramRole::Launch(QStringLiteral("HeldForWritingAtStartRole.DISABLED_Run"),
                                        QStringLiteral("held"), dir.path());
    ASSERT_TRUE(run->heard("waiting")) << WholeProgramRole::Said(*run);
    run->terminate();
    EXPECT_TRUE(run->endsWith(1)) << WholeProgramRole::Said(*run);
    EXPECT_TRUE(run->Shown().isEmpty()) << run->Shown().join(QLatin1Char('|')).toStdString();
}

// "held": the whole program; it tells the test when its start begins to
// wait on a held file. Its waits last five times as long as the program's
// (ten seconds), so that only the session's end, not the budget, ends the
// wait within the test's moment; a start that does not hear it meanwhile
// shows the in-use word, which fails the test.
TEST(HeldForWritingAtStartRole, DISABLED_Run)
{
    if (WholeProgramRole::Name().isEmpty())
        GTEST_SKIP();
    SlowHeldFileWaits(5);
    HeldFileWait::Waiting = [](const QString&) { TestChild::Tell("waiting"); };
    WholeProgramRole::Run(WholeProgramRole::Steps());
}

} // namespace
