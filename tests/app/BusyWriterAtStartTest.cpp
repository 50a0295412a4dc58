// Another program that rewrites a per-user file (the master or the user
// data) in one transaction after another while the program starts: a start
// waits its one budget on it, then opens the file read-only from a whole
// copy (the reader's steps wait out a commit they meet once the budget is
// spent, never ending the start) and says so with why, every time; a start
// that takes the file between two commits writes it.

#include "MainWindowFixture.h"
#include "platform/HalfDoneWrite.h"
#include "platform/HeldForWriting.h"

#include <QSet>

namespace {

// "CommitInALoop" <file> <table> <field>: another program that rewrites
// <field> of every row of <table> of a data file of the table engine in
// one transaction after another, back to back, each 20 ms inside: 10 ms at
// work as the file's writer (readers come in), then 10 ms writing the file
// itself with its journal beside it (a small cache spills the write: no
// reader comes in, as during a slow commit), then its commit, which gives
// every row the number of the transaction (a copy with rows of two commits
// is torn). Tells "committing" after its first commit and goes on until it
// is killed; 0 when it could not write.
int childCommitInALoop(const QStringList& Args)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(Args.value(0)).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 0;
    sqlite3_busy_timeout(db, 60000);
    const auto [table, column] = engineNames(db, Args.value(1), Args.value(2));
    if (table.isEmpty())
        return 0;
    const QByteArray update = "UPDATE " + table + " SET " + column + " = ";
    // No waits for the disk: the writer's steps last as long as said.
    if (sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; PRAGMA cache_size=2", nullptr, nullptr,
                     nullptr)
        != SQLITE_OK)
        return 0;
    for (int round = 1;; ++round) {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return 0;
        QThread::msleep(10);
        if (sqlite3_exec(db, (update + QByteArray::number(round)).constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return 0;
        QThread::msleep(10);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            return 0;
        if (round == 1)
            TestChild::Tell("committing");
    }
}
const bool childCommitInALoopRegistered = TestChild::Register("CommitInALoop", childCommitInALoop);

// A table of the master large enough that a write reaches the file before
// its commit, and one of the user data, filled so.
const QString kMasterTable = QString::fromUtf8("ガラス窓標準日射熱取得");
const QString kMasterField = QStringLiteral("Value5");
const QString kUserTable = QString::fromUtf8("室内発熱スケジュール詳細");
const QString kUserField = QStringLiteral("Value1");

// Starts beside one writer: each waits a budget (two seconds), enough that
// a start that ends, or opens without its word, shows within them.
constexpr int kStarts = 8;

class BusyWriterAtStartTest : public MainWindowTest
{
protected:
    // The texts that Field of Table holds in the open database Db: one
    // when its rows are of one commit.
    static QSet<QString> textsOf(DaoDatabase Db, const QString& Table, const QString& Field)
    {
        QSet<QString> texts;
        DaoRecordset rs = Db.OpenRecordset(Table);
        for (; !rs.Eof(); rs.MoveNext())
            texts << rs.Value(Field).ToText();
        rs.Close();
        return texts;
    }
};

TEST_F(BusyWriterAtStartTest, EveryStartBesideAWriterThatCommitsOverAndOverOpensReadOnlyAndSaysWhy)
{
    const QString folder = start().UserDataFolder();
    ASSERT_TRUE(window->close());
    window.reset();
    const QString master = folder + QStringLiteral("/KelMaster.qvdat");
    const QString userData = folder + QStringLiteral("/KelUserData.qvdat");
    {
        DaoDatabase db = DaoDatabase::Open(userData, true, false);
        fillRows(db, kUserTable, kUserField, 1500);
        db.Close();
    }
    const struct
    {
        const char* writing;
        QString file;
        QString table;
        QString field;
        const char* word;
    } cases[] = {
        {"the master", master, kMasterTable, kMasterField, "マスターデータは読み取り専用で開きました。"},
        {"the user data", userData, kUserTable, kUserField, "ユーザーデータは読み取り専用で開きました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writing);
        const QString cause = QStringLiteral("起動時に別のプログラムが '") + c.file
                              + QStringLiteral("' に書き込んでいたためです。そのプログラムが書き込みを終えてから Kelvane "
                                               "を起動し直すと、書き込める状態で開きます。");
        TestChild writer(QStringLiteral("CommitInALoop"), {c.file, c.table, c.field});
        // It never ends by itself: killed however the case ends.
        const struct Kill
        {
            TestChild& child;
            ~Kill() { child.kill(); }
        } killed{writer};
        writer.launch();
        ASSERT_TRUE(writer.heard("committing")) << writer.Why().toStdString();
        QSet<QString> commitsSeen;
        int readOnlyStarts = 0;
        for (int run = 1; run <= kStarts && !HasFailure(); ++run) {
            SCOPED_TRACE(QStringLiteral("start %1").arg(run).toStdString());
            const qsizetype shown = prompts().size();
            load().show();
            const bool started = window->Activate();
            const QStringList words = prompts().mid(shown);
            ASSERT_TRUE(started) << words.join(QLatin1Char('|')).toStdString();
            const clsDataAccess& access =
                c.file == master ? clsDataMaster::Current()->DataAccess() : clsDataUser::Current()->DataAccess();
            // A start may take the file between two commits (its writer
            // then waits for it): writable, with no word.
            if (access.ReadOnly()) {
                ++readOnlyStarts;
                ASSERT_EQ(words.size(), 1) << words.join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(words.first().startsWith(QString::fromUtf8(c.word))) << words.first().toStdString();
                EXPECT_TRUE(words.first().endsWith(cause)) << words.first().toStdString();
            } else {
                EXPECT_TRUE(words.isEmpty()) << words.join(QLatin1Char('|')).toStdString();
            }
            const QSet<QString> texts = textsOf(access.Database(), c.table, c.field);
            EXPECT_EQ(texts.size(), 1) << "the copy is torn: " << texts.values().join(QLatin1Char(' ')).toStdString();
            commitsSeen += texts;
            ASSERT_TRUE(window->close());
            window.reset();
        }
        // The writer went on committing all through.
        EXPECT_FALSE(writer.ended()) << writer.Why().toStdString();
        EXPECT_GT(commitsSeen.size(), 1);
        // Most starts meet the writer at work (a start that takes the file
        // meets a moment between two commits).
        EXPECT_GT(readOnlyStarts, 0);
        if (HasFailure())
            return;
    }
}

} // namespace
