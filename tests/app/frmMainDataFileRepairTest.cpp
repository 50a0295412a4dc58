// The per-user copies of the master and user data when they are damaged,
// replaced by an update, or named by a record of kept edits: the start never
// aborts, offers the program folder's copy in place of a damaged one, keeps
// the user's edits of a replaced master, and touches no file of a record
// outside the data files' folders.

#include "MainWindowFixture.h"

#include "app/modUserDataFiles.h"
#include "data/DataFileDamage.h"
#include "pages/design/modDesignConditions.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"

#include <QProcess>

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
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KEL_DAMAGED_MASTER_PROBE"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DataFileRepairTest.AMasterWithOneFlippedBitEndsTheStartWithAMessageNeverAnAbort")});
    child.waitForFinished(-1);
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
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
        {"folder in its place, restored", "KelMaster.qvdat", folderInPlace, "はファイルではなくフォルダーのため、開けません。",
         true},
        {"folder in its place, declined", "KelMaster.qvdat", folderInPlace,
         "はファイルではなくフォルダーのため、開けません。", false},
        {"user data with a dropped index, restored", "KelUserData.qvdat",
         [](const QString& f) { damage::dropIndex(f, S("壁体材料"), S("Order")); }, "の索引 'Order' がありません", true},
        {"user data in a folder's place, declined", "KelUserData.qvdat", folderInPlace,
         "はファイルではなくフォルダーのため、開けません。", false},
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
        EXPECT_TRUE(offer.contains(S("プログラムのフォルダーにある '") + programFile(c.file) + S("' で元に戻しますか?")))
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
