// Another program that rewrites a per-user file (the master or the user
// data) in one transaction after another while the program starts: a start
// waits its one budget on it, then opens the file read-only from a whole
// copy (the reader's steps wait out a commit they meet once the budget is
// spent, never ending the start) and says so with why, every time; a start
// that takes the file between two commits writes it. One that holds the
// file open in write-ahead-log mode has it read-only at every start.

#include "MainWindowFixture.h"
#include "MasterDataItem.h"
#include "platform/CommitInALoop.h"
#include "platform/HalfDoneWrite.h"
#include "platform/HeldForWriting.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// A table of the master large enough that a write reaches the file before
// its commit, and one of the user data, filled so.
const QString kMasterTable = QString::fromUtf8("ガラス窓標準日射熱取得");
const QString kMasterField = QStringLiteral("Value5");
const QString kUserTable = QString::fromUtf8("室内発熱スケジュール詳細");
const QString kUserField = QStringLiteral("Value1");

// Starts beside one writer: each waits a budget (two seconds), enough that
// a start that ends, or opens without its word, shows within them.
constexpr int kStarts = 8;

// Whether File is in write-ahead-log mode: its header says so, or a log
// is beside it.
bool inLogMode(const QString& File)
{
    QFile file(File);
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(20) : QByteArray();
    return (head.size() == 20 && (head[18] == 2 || head[19] == 2)) || QFileInfo::exists(File + QStringLiteral("-wal"));
}

// SQLite's check of the whole file File (its log included), read-only:
// "ok" when it is whole.
QString integrityOf(const QString& File)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* check = nullptr;
    QString report;
    if (sqlite3_open_v2(QFile::encodeName(File).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &check, nullptr) == SQLITE_OK
        && sqlite3_step(check) == SQLITE_ROW)
        report = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
    else
        report = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(check);
    sqlite3_close_v2(db);
    return report;
}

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

    // A per-user file that another program writes, with the table and
    // field it rewrites and the start's word when it opens the file
    // read-only.
    struct WrittenFile
    {
        const char* writing;
        QString file;
        QString table;
        QString field;
        const char* word;
        bool master;
    };
    // The per-user master and user data, made by a first start (the user
    // data's table filled), each with what its writer rewrites.
    std::vector<WrittenFile> perUserFiles()
    {
        const QString folder = start().UserDataFolder();
        EXPECT_TRUE(window->close());
        window.reset();
        const QString userData = folder + QStringLiteral("/KelUserData.qvdat");
        {
            DaoDatabase db = DaoDatabase::Open(userData, true, false);
            fillRows(db, kUserTable, kUserField, 1500);
            db.Close();
        }
        return {{"the master", folder + QStringLiteral("/KelMaster.qvdat"), kMasterTable, kMasterField,
                 "マスターデータは読み取り専用で開きました。", true},
                {"the user data", userData, kUserTable, kUserField, "ユーザーデータは読み取り専用で開きました。", false}};
    }
    // Why a start opened File read-only, as it says it.
    static QString heldCause(const QString& File)
    {
        return QStringLiteral("起動時にほかのプログラムが '") + File
               + QStringLiteral("' に書き込んでいたためです。そのプログラムが書き込みを終えてから Kelvane "
                                "を起動し直すと、書き込める状態で開きます。");
    }
    static clsDataAccess& accessOf(const WrittenFile& File)
    {
        return File.master ? clsDataMaster::Current()->DataAccess() : clsDataUser::Current()->DataAccess();
    }
};

TEST_F(BusyWriterAtStartTest, EveryStartBesideAWriterThatCommitsOverAndOverOpensReadOnlyAndSaysWhy)
{
    for (const WrittenFile& c : perUserFiles()) {
        SCOPED_TRACE(c.writing);
        const QString cause = heldCause(c.file);
        CommitInALoopChild writer({c.file, c.table, c.field});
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
            const clsDataAccess& access = accessOf(c);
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


// A per-user file that another program holds open in write-ahead-log mode
// while it commits over and over: the file is that program's file being
// written, its last commits in its log. Every start opens it read-only
// from a copy of one commit (the log's included) and says why; the
// master-data dialog's save of an edit never puts a file in its place (the
// log would meet a file it does not belong to), it keeps the edit aside.
// Once that program is gone the file is whole, and the next start plays
// the log in and opens it for writing. The edit kept aside was made on a
// commit of that program's that it wrote over since: taken, the offer says
// that its save asks before it writes over that program's commits, and the
// close's save, its question answered by nobody (いいえ), keeps it aside
// again.
TEST_F(BusyWriterAtStartTest, APerUserFileAnotherProgramWritesInLogModeOpensReadOnlyAndStaysWhole)
{
    constexpr int kLogStarts = 3;
    const QString edit = QStringLiteral("13,14");
    for (const WrittenFile& c : perUserFiles()) {
        SCOPED_TRACE(c.writing);
        CommitInALoopChild writer({c.file, c.table, c.field, QStringLiteral("WAL")});
        writer.launch();
        ASSERT_TRUE(writer.heard("committing")) << writer.Why().toStdString();
        ASSERT_TRUE(inLogMode(c.file));
        int lastSeen = 0;
        for (int run = 1; run <= kLogStarts; ++run) {
            SCOPED_TRACE(QStringLiteral("start %1").arg(run).toStdString());
            const qsizetype shown = prompts().size();
            load().show();
            const bool started = window->Activate();
            const QStringList words = prompts().mid(shown);
            ASSERT_TRUE(started) << words.join(QLatin1Char('|')).toStdString();
            clsDataAccess& access = accessOf(c);
            EXPECT_TRUE(access.ReadOnly());
            ASSERT_EQ(words.size(), 1) << words.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(words.first().startsWith(QString::fromUtf8(c.word))) << words.first().toStdString();
            EXPECT_TRUE(words.first().endsWith(heldCause(c.file))) << words.first().toStdString();
            const QSet<QString> texts = textsOf(access.Database(), c.table, c.field);
            EXPECT_EQ(texts.size(), 1) << "the copy is torn: rows of " << texts.size() << " texts";
            lastSeen = std::max(lastSeen, texts.values().value(0).toInt());
            if (c.master && run == kLogStarts) {
                SetMasterItem(edit);
                window->SaveDataFiles();
            }
            ASSERT_TRUE(window->close());
            window.reset();
        }
        EXPECT_FALSE(writer.ended()) << writer.Why().toStdString();
        writer.kill();
        EXPECT_EQ(integrityOf(c.file), QStringLiteral("ok"));

        // The master's offer of the kept edit, taken.
        if (c.master)
            messages.Answer({MessageBoxService::Yes});
        const qsizetype shown = prompts().size();
        start();
        const QStringList words = prompts().mid(shown);
        clsDataAccess& access = accessOf(c);
        EXPECT_FALSE(access.ReadOnly());
        EXPECT_EQ(words.size(), c.master ? 1 : 0) << words.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(inLogMode(c.file));
        if (c.master) {
            EXPECT_TRUE(words.value(0).contains(
                QString::fromUtf8("ほかのプログラムによって変更されているため、保存するときに上書きするかどうかをお尋ねします。")))
                << words.value(0).toStdString();
            EXPECT_EQ(MasterItem(clsDataMaster::Current()->rs一般データ.Clone()), edit);
        } else {
            const QSet<QString> texts = textsOf(access.Database(), c.table, c.field);
            ASSERT_EQ(texts.size(), 1) << "rows of " << texts.size() << " texts";
            EXPECT_GE(texts.values().first().toInt(), lastSeen);
        }
        ASSERT_TRUE(window->close());
        window.reset();
        EXPECT_EQ(integrityOf(c.file), QStringLiteral("ok"));
        if (c.master) {
            DaoDatabase db = DaoDatabase::Open(c.file, false, true);
            EXPECT_NE(MasterItem(db.OpenRecordset(QString::fromUtf8("一般データ"))), edit);
            const QSet<QString> texts = textsOf(db, c.table, c.field);
            db.Close();
            ASSERT_EQ(texts.size(), 1) << "rows of " << texts.size() << " texts";
            EXPECT_GE(texts.values().first().toInt(), lastSeen);
            const QList<modKeptEdits::Record> kept =
                modKeptEdits::List(clsRegistry::Program(), modKeptEdits::MasterValueName);
            ASSERT_EQ(kept.size(), 1);
            DaoDatabase keptAgain = DaoDatabase::Open(kept.first().File, false, true);
            EXPECT_EQ(MasterItem(keptAgain.OpenRecordset(QString::fromUtf8("一般データ"))), edit);
            keptAgain.Close();
            // Given up: the next file's starts offer nothing.
            ASSERT_TRUE(QFile::remove(kept.first().File));
            modKeptEdits::Remove(clsRegistry::Program(), modKeptEdits::MasterValueName, kept.first().File);
        }
        if (HasFailure())
            return;
    }
}

} // namespace
