// The per-user copies of the master and user data when they are damaged,
// replaced by an update, or named by a record of kept edits: the start never
// aborts, offers the program folder's copy in place of a damaged one, keeps
// the user's edits of a replaced master, and touches no file of a record
// outside the data files' folders.

#include "MainWindowFixture.h"

#include "app/modKeptEdits.h"
#include "app/modUserDataFiles.h"
#include "data/DataFileDamage.h"
#include "data/WorkingCopyOwner.h"
#include "pages/design/modDesignConditions.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"

#include "support/FileSizeLimit.h"

#include <QProcess>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class DataFileRepairTest : public MainWindowTest
{
protected:
    // A first start that makes the per-user copies, then its end.
    void firstStart()
    {
        frmMain& w = start();
        folder = w.UserDataFolder();
        ASSERT_TRUE(w.close());
        window.reset();
    }
    QString userFile(const char* name) const { return folder + QLatin1Char('/') + QLatin1String(name); }
    static QString programFile(const char* name)
    {
        return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
    }
    // The files kept beside the per-user ones under that label.
    QStringList kept(const char* base, const char* label) const
    {
        return QDir(folder).entryList({QStringLiteral("%1.%2-*.qvdat").arg(QLatin1String(base), QLatin1String(label))},
                                      QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    }
    // Item 201 of the general data of a closed master file, or sets it.
    static QString generalItem(const QString& file, const QString& value = QString())
    {
        DaoDatabase db = DaoDatabase::Open(file, false, value.isEmpty());
        DaoRecordset rs = db.OpenRecordset(S("一般データ"));
        rs.SetIndex(QStringLiteral("Main"));
        rs.Seek(QStringLiteral("="), 201);
        if (!value.isEmpty()) {
            rs.Edit();
            rs.SetValue(QStringLiteral("Value"), value);
            rs.Update();
        }
        const QString item = rs.Value(QStringLiteral("Value")).ToText();
        rs.Close();
        db.Close();
        return item;
    }

    QString folder;
};

void flipMasterIndexBit(const QString& file)
{
    damage::flipPageKind(file, damage::rootPage(file, S("設計用温湿度"), S("Main")));
}

TEST_F(DataFileRepairTest, AMasterWithOneFlippedBitEndsTheStartWithAMessageNeverAnAbort)
{
    if (qEnvironmentVariableIsSet("KEL_DAMAGED_MASTER_PROBE")) {
        // The child: a user's start on a per-user master whose index page of
        // the design temperatures has one bit flipped; the restore declined.
        firstStart();
        const QString master = userFile("KelMaster.qvdat");
        flipMasterIndexBit(master);
        messages.Answer({MessageBoxService::No});
        load().show();
        EXPECT_FALSE(window->Activate());
        ASSERT_FALSE(prompts().isEmpty());
        EXPECT_TRUE(prompts().last().startsWith(QLatin1Char('\'') + master + S("' を開けませんでした。")))
            << prompts().last().toStdString();
        EXPECT_TRUE(prompts().last().contains(S("データベースの検査: "))) << prompts().last().toStdString();
        EXPECT_FALSE(clsDataMaster::Current());
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KEL_DAMAGED_MASTER_PROBE"), QStringLiteral("1"));
    auto child = TestChild::Role(
        QStringLiteral("DataFileRepairTest.AMasterWithOneFlippedBitEndsTheStartWithAMessageNeverAnAbort"), env);
    child->launch();
    const bool ok = child->endsWell();
    const QString output = child->Output();
    EXPECT_TRUE(ok) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST_F(DataFileRepairTest, ADamagedCopyIsOfferedTheProgramsCopyAndKeptBesideIt)
{
    struct Case
    {
        const char* what;
        const char* file;
        std::function<void(const QString&)> damage;
        const char* said; // in the message
        bool restore;     // the answer to the offer
    };
    const auto folderInPlace = [](const QString& f) {
        QFile::remove(f);
        QDir().mkpath(f + S("/holiday photos"));
    };
    const auto dropIndex = [](const QString& f) { damage::dropIndex(f, S("設計用温湿度"), S("Main")); };
    const Case cases[] = {
        {"flipped bit, restored", "KelMaster.qvdat", flipMasterIndexBit, "データベースの検査: ", true},
        {"flipped bit, declined", "KelMaster.qvdat", flipMasterIndexBit, "データベースの検査: ", false},
        {"dropped index, restored", "KelMaster.qvdat", dropIndex, "の索引 'Main' がありません", true},
        {"dropped index, declined", "KelMaster.qvdat", dropIndex, "の索引 'Main' がありません", false},
        // Damage that the table engine's definitions do not show.
        {"the file's index gone, restored", "KelMaster.qvdat",
         [](const QString& f) { damage::dropSqlIndex(f, S("設計用温湿度"), S("Main")); }, "の索引 'Main' がありません",
         true},
        {"a text of 1 MB in a text field, declined", "KelMaster.qvdat",
         [](const QString& f) { damage::storeLongText(f, S("地点"), S("Name"), 1 << 20); },
         "フィールド 'Name' の値が長すぎます", false},
        // A catalogue the engine cannot use: every start would fail later.
        {"a field of a type the engine does not know, restored", "KelMaster.qvdat",
         [](const QString& f) {
             damage::sql(f, "UPDATE _kel_fields SET type = 99 WHERE name = 'ID' AND table_seq = "
                            "(SELECT seq FROM _kel_tables WHERE name = ?1)", {S("一般データ")});
         },
         "のフィールド 'ID' のデータ型 (99) が正しくありません", true},
        {"folder in its place, restored", "KelMaster.qvdat", folderInPlace, "はファイルではなくフォルダのため、開けません。",
         true},
        {"folder in its place, declined", "KelMaster.qvdat", folderInPlace,
         "はファイルではなくフォルダのため、開けません。", false},
        {"user data with a dropped index, restored", "KelUserData.qvdat",
         [](const QString& f) { damage::dropIndex(f, S("壁体材料"), S("Order")); }, "の索引 'Order' がありません", true},
        {"user data in a folder's place, declined", "KelUserData.qvdat", folderInPlace,
         "はファイルではなくフォルダのため、開けません。", false},
    };
    firstStart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool isMaster = QLatin1String(c.file) == QLatin1String("KelMaster.qvdat");
        const QString file = userFile(c.file);
        c.damage(file);
        const bool isFolder = QFileInfo(file).isDir();
        const QByteArray damaged = fileBytes(file);
        const qsizetype before = prompts().size();
        clsRegistry& reg = clsRegistry::Program();
        const QString editedRecord = QStringLiteral("KelMasterEdited");
        reg.RegSetString(HKEY_CURRENT_USER, QStringLiteral("Setup"), editedRecord, S("2026/01/02 03:04:05"));
        messages.Answer({c.restore ? MessageBoxService::Yes : MessageBoxService::No});
        load().show();
        const bool started = window->Activate();
        ASSERT_GT(prompts().size(), before);
        const QString offer = prompts().value(before);
        // Said in words with the file named once; the engine's or the
        // check's own text comes last, as detail.
        EXPECT_TRUE(offer.startsWith(QLatin1Char('\'') + file + QLatin1Char('\''))) << offer.toStdString();
        EXPECT_EQ(offer.count(file), 1) << offer.toStdString();
        EXPECT_FALSE(offer.contains(QLatin1Char('\r'))) << offer.toStdString();
        EXPECT_TRUE(offer.contains(S(c.said))) << offer.toStdString();
        if (!isFolder) {
            EXPECT_TRUE(offer.startsWith(QLatin1Char('\'') + file + S("' を開けませんでした。ファイルが壊れているか")))
                << offer.toStdString();
            const QString detail = offer.section(QStringLiteral("\n\n"), -1);
            EXPECT_TRUE(detail.startsWith(S("詳細: ")) && detail.contains(S(c.said))) << offer.toStdString();
        }
        EXPECT_FALSE(offer.contains(S("が見つかりません"))) << offer.toStdString();
        EXPECT_TRUE(offer.contains(S("プログラムのフォルダにある '") + programFile(c.file) + S("' で元に戻しますか?")))
            << offer.toStdString();
        const QStringList keptNow = kept(isMaster ? "KelMaster" : "KelUserData", "damaged");
        if (c.restore) {
            EXPECT_TRUE(started);
            EXPECT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
            // The program's copy in place; what stood there kept beside it,
            // named in the offer.
            EXPECT_EQ(fileBytes(file), fileBytes(programFile(c.file)));
            // A restored master holds no edits of the user (they stay in
            // the kept file): an update replaces it without a word.
            EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, QStringLiteral("Setup"), editedRecord).isEmpty(), isMaster);
            ASSERT_EQ(keptNow.size(), 1);
            const QString keptFile = folder + QLatin1Char('/') + keptNow.first();
            EXPECT_TRUE(offer.contains(QLatin1Char('\'') + keptFile + QLatin1Char('\''))) << offer.toStdString();
            EXPECT_EQ(QFileInfo(keptFile).isDir(), isFolder);
            if (!isFolder) {
                EXPECT_EQ(fileBytes(keptFile), damaged);
            }
            ASSERT_TRUE(clsDataMaster::Current());
            ASSERT_TRUE(clsDataUser::Current());
            ASSERT_TRUE(document());
            EXPECT_EQ(window->DocumentPageType(), 1);
            EXPECT_TRUE(window->CurrentPage());
            ASSERT_TRUE(window->close());
            window.reset();
            // The kept file is the user's: it is never deleted nor reused.
            ASSERT_TRUE(QDir(folder).rename(keptNow.first(), keptNow.first() + S(".seen%1").arg(before)));
        } else {
            // Declined: a damaged master ends the program, the user data's
            // start goes on without it; nothing is moved.
            EXPECT_EQ(started, !isMaster);
            EXPECT_EQ(clsDataMaster::Current() != nullptr, !isMaster);
            EXPECT_FALSE(clsDataUser::Current());
            EXPECT_TRUE(keptNow.isEmpty());
            EXPECT_EQ(QFileInfo(file).isDir(), isFolder);
            if (!isFolder) {
                EXPECT_EQ(fileBytes(file), damaged);
            }
            window->close();
            window.reset();
            // Put right for the next case.
            if (isFolder)
                QDir(file).removeRecursively();
            QFile::remove(file);
            QFile::copy(programFile(c.file), file);
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
}

TEST_F(DataFileRepairTest, AnUpdatedProgramMasterKeepsTheUsersCopyBesideTheNewOneAndSaysWhere)
{
    firstStart();
    const QString master = userFile("KelMaster.qvdat");
    const QString source = programFile("KelMaster.qvdat");
    clsRegistry& reg = clsRegistry::Program();
    const QString setup = QStringLiteral("Setup");
    const QString older = QStringLiteral("2001/02/03 04:05:06");
    // A run of the program; with edits it stores them as calculation
    // defaults the way the design page does.
    auto run = [&](const QString& edits = QString()) {
        start();
        if (!edits.isEmpty())
            modDesignConditions::StoreCalcConditionDefaults(*clsDataMaster::Current(), {{201, edits}});
        ASSERT_TRUE(window->close());
        window.reset();
    };
    // The program's master counts as newer at the next start.
    auto update = [&] { reg.RegSetString(HKEY_CURRENT_USER, setup, QStringLiteral("KelMaster.qvdat"), older); };

    // Copies the user never edited, after runs of the program: replaced
    // without a copy kept nor a word, also when the copy's bytes are not
    // the new master's (the master of the program before the update).
    for (const bool otherBytes : {false, true}) {
        SCOPED_TRACE(otherBytes ? "other bytes" : "same bytes");
        run();
        if (otherBytes)
            generalItem(master, S("1,2"));
        update();
        const qsizetype before = prompts().size();
        run();
        EXPECT_EQ(prompts().size(), before) << prompts().last().toStdString();
        EXPECT_TRUE(kept("KelMaster", "old").isEmpty());
        EXPECT_EQ(fileBytes(master), fileBytes(source));
    }

    // The user's calculation defaults saved in one run, then a run without
    // edits; then an update.
    run(S("13,14"));
    run();
    const QByteArray edited = fileBytes(master);
    EXPECT_EQ(generalItem(master), S("13,14"));
    update();
    qsizetype before = prompts().size();
    start();
    ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
    const QStringList keptNow = kept("KelMaster", "old");
    ASSERT_EQ(keptNow.size(), 1);
    const QString keptFile = folder + QLatin1Char('/') + keptNow.first();
    EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + keptFile + S("' に残しました。"))) << prompts().last().toStdString();
    EXPECT_EQ(messages.Messages().last().style & 0x70, MessageBoxService::Information);
    EXPECT_EQ(fileBytes(keptFile), edited);
    EXPECT_EQ(generalItem(keptFile), S("13,14"));
    EXPECT_EQ(fileBytes(master), fileBytes(source));
    EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, setup, QStringLiteral("KelMaster.qvdat")),
              modUserDataFiles::FileTimeText(QFileInfo(source).lastModified()));
    ASSERT_TRUE(window->close());
    window.reset();

    // Said once: the next start is silent, and so is the next update
    // without edits since; a later update after edits keeps its own copy
    // without touching the first.
    before = prompts().size();
    run();
    update();
    run();
    EXPECT_EQ(prompts().size(), before) << prompts().last().toStdString();
    EXPECT_EQ(kept("KelMaster", "old").size(), 1);
    run(S("15,16"));
    update();
    run();
    EXPECT_EQ(kept("KelMaster", "old").size(), 2);
    EXPECT_EQ(fileBytes(keptFile), edited);
}

TEST_F(DataFileRepairTest, AKeptEditsRecordOfAFileOutsideItsFoldersIsDroppedAndTheFileLeftAlone)
{
    firstStart();
    QDir().mkpath(path(S("elsewhere")));
    struct Case
    {
        const char* what;
        const char* record; // the setting
        QString file;
    };
    const Case cases[] = {
        {"a master copy in another folder", "MasterUnsavedFileName",
         path(S("elsewhere/KelMaster.unsaved-20260101-000000.qvdat"))},
        {"the user data file itself", "UserDataUnsavedFileName", userFile("KelUserData.qvdat")},
        {"a file of another name in the data folder", "MasterUnsavedFileName", userFile("KelMaster backup.qvdat")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!QFileInfo::exists(c.file))
            QFile::copy(programFile(QLatin1String(c.record).startsWith(QLatin1String("Master")) ? "KelMaster.qvdat"
                                                                                                   : "KelUserData.qvdat"),
                        c.file);
        QFile::setPermissions(c.file, QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray bytes = fileBytes(c.file);
        clsRegistry::Program().SaveFormSetting(nullptr, QLatin1String(c.record), c.file, true, QStringLiteral("Main"));
        const qsizetype before = prompts().size();
        messages.Answer({MessageBoxService::Yes});
        start();
        // Not offered; the data files open as saved and, modified, save at
        // the end.
        EXPECT_EQ(prompts().size(), before) << prompts().last().toStdString();
        ASSERT_TRUE(clsDataMaster::Current() && clsDataUser::Current());
        EXPECT_FALSE(clsDataMaster::Current()->DataAccess().Modified());
        clsDataMaster::Current()->DataAccess().SetModified(true);
        clsDataUser::Current()->DataAccess().SetModified(true);
        messages.Answer({MessageBoxService::No});
        ASSERT_TRUE(window->close());
        window.reset();
        EXPECT_TRUE(QFileInfo::exists(c.file));
        if (c.file != userFile("KelUserData.qvdat")) {
            EXPECT_EQ(fileBytes(c.file), bytes);
        }
        EXPECT_TRUE(clsRegistry::Program().GetFormSetting(nullptr, QLatin1String(c.record), QString(), true, QStringLiteral("Main")).isEmpty());
    }
}

// Runs an action when a message holding a text is shown, before its answer
// (the fixture's script) is given: what happens while the question waits.
class WhileAsked final : public MessageBoxService
{
public:
    WhileAsked(QString text, std::function<void()> action)
        : m_text(std::move(text)), m_action(std::move(action)), m_previous(&MessageBoxService::Current())
    {
        MessageBoxService::SetCurrent(this);
    }
    ~WhileAsked() override { MessageBoxService::SetCurrent(m_previous); }
    WhileAsked(const WhileAsked&) = delete;
    WhileAsked& operator=(const WhileAsked&) = delete;

    Result Show(const QString& prompt, int style, const QString& title) override
    {
        if (m_action && prompt.contains(m_text))
            std::exchange(m_action, nullptr)();
        return m_previous->Show(prompt, style, title);
    }

private:
    QString m_text;
    std::function<void()> m_action;
    MessageBoxService* m_previous;
};

// A per-user file that is gone when the start opens it (moved away while
// the start asked about edits kept of it) is said to be missing: not
// damaged, no restore offered, nothing put in its place. The master's
// absence ends the start, the user data's lets it go on without.
TEST_F(DataFileRepairTest, AFileGoneWhenTheStartOpensItIsSaidMissingWithNothingOffered)
{
    const struct
    {
        const char* file;
        const char* base;
        const char* record; // its kept edits
        const char* outcome;
    } cases[] = {
        {"KelMaster.qvdat", "KelMaster", "MasterUnsavedFileName", "プログラムを終了します。"},
        {"KelUserData.qvdat", "KelUserData", "UserDataUnsavedFileName", "ユーザーデータを使わずに起動します。"},
    };
    firstStart();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const bool isMaster = QLatin1String(c.file) == QLatin1String("KelMaster.qvdat");
        const QString file = userFile(c.file);
        const QString keptFile = folder + QLatin1Char('/') + QLatin1String(c.base) + S(".unsaved-20260101-000000.qvdat");
        ASSERT_TRUE(QFile::copy(file, keptFile));
        modKeptEdits::Add(clsRegistry::Program(), modKeptEdits::Record::KeptFile(modKeptEdits::KindOf(c.record), keptFile, file));
        const QString moved = path(S("moved ") + QLatin1String(c.file));
        const QStringList files = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const qsizetype before = prompts().size();
        messages.Answer({MessageBoxService::Cancel, MessageBoxService::Yes}); // the kept edits put off; Yes to whatever were offered
        {
            WhileAsked meanwhile(S("前回の終了時に保存されていなかった '") + file,
                                 [&] { ASSERT_TRUE(QFile::rename(file, moved)); });
            load().show();
            EXPECT_EQ(window->Activate(), !isMaster);
        }
        ASSERT_EQ(prompts().size(), before + 2) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(prompts().last(), QLatin1Char('\'') + file + S("' が見つかりません。\n\n") + S(c.outcome));
        EXPECT_EQ(messages.Messages().last().style & 0x0F, MessageBoxService::OKOnly);
        EXPECT_EQ(clsDataMaster::Current() != nullptr, !isMaster);
        EXPECT_FALSE(clsDataUser::Current());
        // Nothing put in its place, nothing moved; the kept edits stay.
        QStringList now = files;
        now.removeOne(QLatin1String(c.file));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), now);
        window->close();
        window.reset();
        // Put right for the next case.
        ASSERT_TRUE(QFile::rename(moved, file));
        QFile::remove(keptFile);
        modKeptEdits::Remove(clsRegistry::Program(), c.record, keptFile);
    }
}

// A per-user file its user may not read (the test runs as root, who reads
// everything: the start runs in a child as another user) is said so, with
// what to do: not damaged, no restore offered, nothing moved.
TEST_F(DataFileRepairTest, AFileTheUserMayNotReadIsSaidSoWithNothingOfferedNorMoved)
{
    firstStart();
    const struct
    {
        const char* file;
        const char* outcome;
        bool started;
    } cases[] = {
        {"KelMaster.qvdat", "プログラムを終了します。", false},
        {"KelUserData.qvdat", "ユーザーデータを使わずに起動します。", true},
    };
    giveToOtherUser(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = userFile(c.file);
        const QByteArray bytes = fileBytes(file);
        ASSERT_TRUE(QFile::setPermissions(file, QFile::WriteOwner));
        const QStringList files = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        TestChild run(QStringLiteral("StartAsAnotherUser"), {dir.path(), QString::number(::getpid()), QStringLiteral("yes")});
        EXPECT_EQ(run.start(), c.started ? 1 : 0) << run.Text().toStdString();
        const QString said = run.Text();
        run.release();
        EXPECT_TRUE(said.startsWith(QLatin1Char('\'') + file
                                    + S("' を開けませんでした。このファイルを読み取る権限がありません。"
                                        "ファイルのアクセス権を確認してから、もう一度起動してください。\n\n")
                                    + S(c.outcome)))
            << said.toStdString();
        EXPECT_FALSE(said.contains(QLatin1Char('|'))) << said.toStdString();
        for (const char* word : {"壊れて", "元に戻しますか"})
            EXPECT_FALSE(said.contains(S(word))) << word << said.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), files);
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        EXPECT_EQ(fileBytes(file), bytes);
    }
}

// A file of the engine as a writer killed in WAL mode leaves it: committed
// changes (the rows of its first table deleted) only in "<file>-wal",
// beside its index "<file>-shm".
void leaveCommittedJournal(const QString& file)
{
    const QString name = QStringLiteral("t1");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray sql = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; DELETE FROM " + name.toUtf8() + ";";
    ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    // The files as they are at the kill; the close would fold the journal in.
    const QByteArray main = fileBytes(file);
    const QByteArray wal = fileBytes(file + QStringLiteral("-wal"));
    const QByteArray shm = fileBytes(file + QStringLiteral("-shm"));
    sqlite3_close(db);
    writeBytes(file, main);
    writeBytes(file + QStringLiteral("-wal"), wal);
    writeBytes(file + QStringLiteral("-shm"), shm);
    ASSERT_FALSE(wal.isEmpty());
}

// A file of the engine as a writer killed inside a transaction leaves it:
// the rows of its first table deleted in the file, the pages as they were
// before in "<file>-journal", which the engine plays back at its next open.
void leaveRollbackJournal(const QString& file)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // A writer that does not wait for the disk (as the program's own working
    // copies are written) marks its journal as one to play back at once; a
    // cache of one page puts the changed pages into the file before the
    // commit, as a large transaction does.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; PRAGMA cache_size=1; BEGIN; DELETE FROM t1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The files as they are at the kill; the rollback would put them right.
    const QByteArray main = fileBytes(file);
    const QByteArray journal = fileBytes(file + QStringLiteral("-journal"));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    writeBytes(file, main);
    writeBytes(file + QStringLiteral("-journal"), journal);
    ASSERT_FALSE(journal.isEmpty());
}

TEST_F(DataFileRepairTest, TheRestoreOfAFileWithItsJournalBesideItEndsInAStartedProgram)
{
    struct Case
    {
        const char* file;
        const char* base;
        void (*leave)(const QString&);
        std::vector<const char*> journals; // beside the file; the first holds the changes
        // A rollback journal is played back before the file is read: the
        // write is undone, and no journal is left to keep. So is a log that
        // nobody holds played into the file: the file kept holds its
        // commits (its first table emptied).
        bool playedBack = false;
        bool logPlayedIn = false;
    };
    const Case cases[] = {
        {"KelMaster.qvdat", "KelMaster", leaveCommittedJournal, {"-wal", "-shm"}, true, true},
        {"KelUserData.qvdat", "KelUserData", leaveCommittedJournal, {"-wal", "-shm"}, true, true},
        // Damaged besides (before the writer began): the start refuses the
        // file itself. A page of the wrong kind fails the check of what the
        // journal gives (played back in a copy first), so the journal stays
        // with the file it belongs to; a missing index passes it, and the
        // journal is played back in place.
        {"KelMaster.qvdat", "KelMaster",
         [](const QString& f) {
             flipMasterIndexBit(f);
             leaveRollbackJournal(f);
         },
         {"-journal"},
         false},
        {"KelUserData.qvdat", "KelUserData",
         [](const QString& f) {
             damage::dropIndex(f, S("壁体材料"), S("Order"));
             leaveRollbackJournal(f);
         },
         {"-journal"},
         true},
    };
    firstStart();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + c.journals.front());
        const QString file = userFile(c.file);
        c.leave(file);
        const QByteArray changes = fileBytes(file + QLatin1String(c.journals.front()));
        ASSERT_FALSE(changes.isEmpty());
        const qsizetype before = prompts().size();
        messages.Answer({MessageBoxService::Yes});
        load().show();
        EXPECT_TRUE(window->Activate());
        ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts().last().contains(S("' で元に戻しますか?"))) << prompts().last().toStdString();
        // The program's copy opened, alone: the journal went with the file
        // it belongs to.
        EXPECT_TRUE(clsDataMaster::Current());
        EXPECT_TRUE(clsDataUser::Current());
        EXPECT_TRUE(document());
        for (const char* journal : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(QFileInfo::exists(file + QLatin1String(journal))) << journal;
        const QStringList keptNow = kept(c.base, "damaged");
        ASSERT_EQ(keptNow.size(), 1) << keptNow.join(QLatin1Char(' ')).toStdString();
        const QString keptFile = folder + QLatin1Char('/') + keptNow.first();
        if (c.playedBack) {
            for (const char* journal : c.journals)
                EXPECT_FALSE(QFileInfo::exists(keptFile + QLatin1String(journal))) << journal;
            if (c.logPlayedIn) {
                sqlite3* db = nullptr;
                sqlite3_stmt* rows = nullptr;
                int count = -1;
                if (sqlite3_open_v2(QFile::encodeName(keptFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
                    && sqlite3_prepare_v2(db, "SELECT count(*) FROM t1", -1, &rows, nullptr) == SQLITE_OK
                    && sqlite3_step(rows) == SQLITE_ROW)
                    count = sqlite3_column_int(rows, 0);
                sqlite3_finalize(rows);
                sqlite3_close_v2(db);
                EXPECT_EQ(count, 0);
            }
        } else {
            EXPECT_EQ(fileBytes(keptFile + QLatin1String(c.journals.front())), changes);
            for (const char* journal : c.journals)
                EXPECT_TRUE(QFileInfo::exists(keptFile + QLatin1String(journal))) << journal;
        }
        ASSERT_TRUE(window->close());
        window.reset();
        // And at every start after it.
        const qsizetype shown = prompts().size();
        start();
        EXPECT_EQ(prompts().size(), shown) << prompts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(window->close());
        window.reset();
        // The kept file (with its journal) is the user's; the next case
        // keeps one of its own.
        ASSERT_TRUE(QDir(folder).rename(keptNow.first(), keptNow.first() + S(".seen%1").arg(before)));
    }
}

TEST_F(DataFileRepairTest, AFullTemporaryFolderIsSaidAsSuchWithNothingOfferedNorMoved)
{
    firstStart();
    const QString master = userFile("KelMaster.qvdat");
    const QByteArray bytes = fileBytes(master);
    ASSERT_GT(bytes.size(), 512 * 1024);
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const qsizetype shown = prompts().size();
    messages.Answer({MessageBoxService::Yes, MessageBoxService::Yes}); // whatever were offered
    {
        FileSizeLimit full(256 * 1024);
        load().show();
        EXPECT_FALSE(window->Activate());
    }
    ASSERT_EQ(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
    const QString said = prompts().last();
    EXPECT_TRUE(said.startsWith(QLatin1Char('\'') + master
                                + S("' を開けませんでした。ファイルそのものではなく、一時フォルダの問題です。\n\n")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(S("一時フォルダ '") + QDir::cleanPath(tempFolder())
                              + S("' に作業用のファイルを作成できません。一時フォルダのディスクの空き領域が不足しています。")))
        << said.toStdString();
    EXPECT_TRUE(said.endsWith(S("プログラムを終了します。"))) << said.toStdString();
    for (const char* word : {"壊れて", "元に戻しますか", "GetTempFileName"})
        EXPECT_FALSE(said.contains(S(word))) << word << said.toStdString();
    EXPECT_EQ(messages.Messages().last().style & 0x0F, MessageBoxService::OKOnly);
    EXPECT_FALSE(clsDataMaster::Current());
    // Nothing moved, nothing left in the temporary folder.
    EXPECT_EQ(fileBytes(master), bytes);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    EXPECT_TRUE(QDir(tempFolder()).entryList({QStringLiteral("PrD*")}, QDir::Files).isEmpty());
    window->close();
    window.reset();
    // With room the same master opens without a word.
    start();
    EXPECT_EQ(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(clsDataMaster::Current());

    // File > Open says the same of the temporary folder, and offers to try
    // again once there is room; the open document stays.
    const QString document1 = saveAs(S("one.qvkel"));
    const QString document2 = saveAs(S("two.qvkel"));
    messages.Answer({MessageBoxService::Cancel});
    {
        FileSizeLimit full(1);
        window->FileOperation()->Open(document1);
    }
    ASSERT_EQ(prompts().size(), shown + 2) << prompts().join(QLatin1Char('|')).toStdString();
    const QString opening = prompts().last();
    EXPECT_TRUE(opening.startsWith(S("一時フォルダ '") + QDir::cleanPath(tempFolder())
                                   + S("' に作業用のファイルを作成できません。一時フォルダのディスクの空き領域が不足しています。")))
        << opening.toStdString();
    EXPECT_TRUE(opening.endsWith(document1)) << opening.toStdString();
    EXPECT_EQ(messages.Messages().last().style & 0x0F, MessageBoxService::RetryCancel);
    ASSERT_TRUE(document());
    EXPECT_EQ(document()->DataAccess().FileName(), document2);
}

// What another user (or a link) can put in place of the folder of the
// working copies' companions in a shared temporary folder.
class OwnersFolderInTheWayTest : public DataFileRepairTest
{
protected:
    void SetUp() override
    {
        DataFileRepairTest::SetUp();
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        QDir().mkpath(runtime());
        ::chmod(QFile::encodeName(runtime()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime()));
    }
    void TearDown() override
    {
        DataFileRepairTest::TearDown();
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }
    QString runtime() const { return path(S("run")); }
    QString owners() const { return tempFolder() + S("/.kel-owners-") + QString::number(::getuid()); }
    struct Put
    {
        const char* what;
        bool stranger; // a file of another user: root only
        std::function<void(const QString&)> put;
    };
    // The kinds of things in the way.
    std::vector<Put> things()
    {
        const auto give = [](const QString& p) {
            if (::lchown(QFile::encodeName(p).constData(), 4242, 4242) != 0)
                ADD_FAILURE() << "chown";
        };
        const auto folderOf = [give](const QString& p, mode_t mode, bool stranger) {
            QDir().mkpath(p);
            ::chmod(QFile::encodeName(p).constData(), mode);
            if (stranger)
                give(p);
        };
        const QString own = path(S("own"));
        return {
            {"a file of another user", true, [give](const QString& p) { writeBytes(p, "x"); give(p); }},
            {"a folder of another user, 0755", true, [folderOf](const QString& p) { folderOf(p, 0755, true); }},
            {"a folder of another user, 0777", true, [folderOf](const QString& p) { folderOf(p, 0777, true); }},
            {"a link to the user's own folder", false,
             [folderOf, own](const QString& p) {
                 folderOf(own, 0700, false);
                 ASSERT_EQ(::symlink(QFile::encodeName(own).constData(), QFile::encodeName(p).constData()), 0);
             }},
            {"a folder of the user without write permission", false,
             [folderOf](const QString& p) { folderOf(p, 0500, false); }},
        };
    }
    // Takes away what stands at the owners folder's name.
    void clear()
    {
        const QString p = owners();
        struct stat st;
        if (::lstat(QFile::encodeName(p).constData(), &st) != 0)
            return;
        if (S_ISDIR(st.st_mode)) {
            ::chmod(QFile::encodeName(p).constData(), 0700);
            QDir(p).removeRecursively();
        } else {
            QFile::remove(p);
        }
    }
    // The kind, owner and mode of what stands at the name, and what it holds.
    QString state() const
    {
        struct stat st;
        if (::lstat(QFile::encodeName(owners()).constData(), &st) != 0)
            return S("none");
        return QStringLiteral("%1 %2 ").arg(st.st_mode, 0, 8).arg(st.st_uid)
               + QDir(owners()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(QLatin1Char(' '))
               + QDir(path(S("own"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(QLatin1Char(' '));
    }

    QByteArray savedRuntime;
};

TEST_F(OwnersFolderInTheWayTest, NoOtherUserKeepsTheProgramFromStartingAndNothingIsMoved)
{
    firstStart();
    const QStringList files = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const Put& thing : things()) {
        SCOPED_TRACE(thing.what);
        if (thing.stranger && ::getuid() != 0)
            continue;
        clear();
        thing.put(owners());
        const QString inTheWay = state();
        const qsizetype shown = prompts().size();
        messages.Answer({MessageBoxService::Yes, MessageBoxService::Yes}); // whatever were offered
        start();
        EXPECT_EQ(prompts().size(), shown) << prompts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(clsDataMaster::Current());
        ASSERT_TRUE(clsDataUser::Current());
        EXPECT_TRUE(document());
        // The companions in the user's private folder.
        EXPECT_TRUE(WorkingCopyOwner::CompanionName(clsDataMaster::Current()->DataAccess().TempFileName())
                        .startsWith(runtime() + QLatin1Char('/')));
        EXPECT_EQ(state(), inTheWay);
        ASSERT_TRUE(window->close());
        window.reset();
        EXPECT_EQ(state(), inTheWay);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), files);
        EXPECT_TRUE(QDir(tempFolder()).entryList({QStringLiteral("PrD*")}, QDir::Files).isEmpty());
    }
}

TEST_F(OwnersFolderInTheWayTest, FileOpenAndSaveAsGoOnWhenAnotherUserTakesTheOwnersFolderWhileADocumentIsOpen)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "a file of another user needs root";
    start();
    const QString first = saveAs(S("first.qvkel"));
    // The owners folder goes (with the companions of the open copies) and
    // another user's file takes its name.
    ASSERT_TRUE(QDir().rename(owners(), path(S("moved owners"))));
    things().front().put(owners());
    const QString inTheWay = state();
    const qsizetype shown = prompts().size();
    window->FileOperation()->Open(first);
    EXPECT_EQ(prompts().size(), shown) << prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(document());
    EXPECT_EQ(document()->DataAccess().FileName(), first);
    EXPECT_TRUE(WorkingCopyOwner::OwnedHere(document()->DataAccess().TempFileName()));
    const QString second = saveAs(S("second.qvkel"));
    EXPECT_EQ(prompts().size(), shown) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(document()->DataAccess().FileName(), second);
    EXPECT_TRUE(QFileInfo(second).isFile());
    EXPECT_EQ(state(), inTheWay);
    ASSERT_TRUE(window->close());
    EXPECT_EQ(state(), inTheWay);
}

// A page whose load fails as a damaged table would make it fail.
class FailingPage final : public DocumentPage
{
public:
    void Load() override { DaoError::Raise(DaoErr::NoCurrentIndex); }
};

TEST_F(DataFileRepairTest, AnErrorWhileTheFirstDocumentLoadsIsSaidAndTheStartGoesOnWithoutIt)
{
    load();
    window->setPageFactory([](int) { return std::make_unique<FailingPage>(); });
    window->show();
    EXPECT_TRUE(window->Activate());
    EXPECT_EQ(prompts(), QStringList{S("文書を開けませんでした。\n\n") + DaoError::StandardDescription(DaoErr::NoCurrentIndex)
                                     + QStringLiteral(" (%1)").arg(DaoErr::NoCurrentIndex)});
    EXPECT_FALSE(document());
    EXPECT_FALSE(window->CurrentPage());
    EXPECT_EQ(window->DocumentPageType(), 0);
    EXPECT_FALSE(action("mnuFileSave")->isEnabled());
    EXPECT_FALSE(window->Starting());
    // The program runs on: the data files are open and end in order.
    EXPECT_TRUE(clsDataMaster::Current());
    ASSERT_TRUE(window->close());
    EXPECT_FALSE(clsDataMaster::Current());
}

} // namespace
