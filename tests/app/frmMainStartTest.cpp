// Start-up and shut-down of the real main window: the order of its steps,
// the regional check, the per-user data files, the command-line forms, the
// close request and the unload.

#include "MainWindowFixture.h"

#include "app/modUserDataFiles.h"
#include "data/TempFileRecords.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"
#include "platform/FileShareLock.h"
#include "support/FileSizeLimit.h"
#include "support/TestChild.h"

#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QProcess>
#include "ui/modUtilityOther.h"
#include <QStandardPaths>
#include <QDirIterator>

namespace {

// Every file in a folder and the folders below it, hidden ones too (the
// owners' folder of working copies and the companions in it), by their
// path below the folder.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QString notFound(const QString& path)
{
    return QLatin1Char('\'') + path + QStringLiteral("' が見つかりません。");
}

TEST_F(MainWindowTest, FirstStartCopiesTheDataFilesOpensThemAndANewDocument)
{
    frmMain& w = start();
    const QString folder = w.UserDataFolder();
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Pravik/Kel/4.1")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/KelMaster.qvdat")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/KelUserData.qvdat")));
    clsRegistry& reg = clsRegistry::Program();
    EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, QStringLiteral("Setup"), QStringLiteral("MasterDatasFolder")), folder);
    EXPECT_FALSE(reg.RegGetString(HKEY_CURRENT_USER, QStringLiteral("Setup"), QStringLiteral("KelMaster.qvdat")).isEmpty());
    ASSERT_TRUE(clsDataMaster::Current());
    ASSERT_TRUE(clsDataUser::Current());
    // Each working copy is value 1 of its list.
    EXPECT_EQ(reg.GetFormSetting(nullptr, QStringLiteral("MasterTempFileName1"), QString(), true, QStringLiteral("Main")),
              clsDataMaster::Current()->DataAccess().TempFileName());
    EXPECT_EQ(reg.GetFormSetting(nullptr, QStringLiteral("UserDataTempFileName1"), QString(), true, QStringLiteral("Main")),
              clsDataUser::Current()->DataAccess().TempFileName());

    ASSERT_TRUE(document());
    EXPECT_TRUE(document()->DataAccess().NewFile());
    EXPECT_FALSE(document()->DataAccess().Modified());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("物件1 - Kelvane"));
    EXPECT_EQ(w.DocumentPageType(), 1);
    EXPECT_TRUE(action("tlbView/K1")->isChecked());
    EXPECT_TRUE(action("mnuViewDocumentPage(1)")->isChecked());
    EXPECT_TRUE(action("mnuFileSave")->isEnabled());
    EXPECT_TRUE(action("tlbToolBar/Save")->isEnabled());
    EXPECT_TRUE(ProjectModel::Current().IsLoaded());
    // The first common template of a new document.
    EXPECT_FALSE(w.Starting());
    EXPECT_TRUE(w.acceptDrops());
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MainWindowTest, TheLoadStoresThePlacementCascadedAndTheWindowKeepsAUsableSize)
{
    clsRegistry& reg = clsRegistry::Program();
    reg.SaveFormSetting(nullptr, QStringLiteral("Window"), QStringLiteral("60,50,700,500,0"), true, QStringLiteral("Main"));
    frmMain& w = load();
    const clsRegistry::WindowPlacement stored =
        clsRegistry::ParseWindowValue(reg.GetFormSetting(&w, QStringLiteral("Window"), QString()));
    ASSERT_TRUE(stored.Valid);
    // A second instance opens shifted down and right of this one.
    EXPECT_GT(stored.Left, w.pos().x());
    EXPECT_GT(stored.Top, w.pos().y());
    EXPECT_EQ(stored.Left - w.pos().x(), stored.Top - w.pos().y());
    EXPECT_EQ(stored.Width, w.width());

    // The window cannot be shrunk below a usable size.
    w.setWindowState(Qt::WindowNoState);
    w.resize(500, 350);
    EXPECT_GE(w.width(), 640);
    EXPECT_GE(w.height(), 480);
}

TEST(QtTranslations, StandardButtonsAndFileDialogsSpeakJapanese)
{
    QTranslator* translator = modMain::InstallQtTranslations();
    ASSERT_NE(translator, nullptr);
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QLabel* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    const QLabel* fileName = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_TRUE(lookIn && fileName);
    EXPECT_EQ(lookIn->text(), QStringLiteral("アドレス:"));
    EXPECT_EQ(fileName->text(), QStringLiteral("ファイル名(&N):"));
    // Deleting the translator takes Qt's English texts back.
    delete translator;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST_F(MainWindowTest, UnderAnotherRegionalSettingTheProgramEndsWithoutOpeningData)
{
    frmMain& w = load(false);
    w.show();
    EXPECT_FALSE(w.Activate());
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("コントロールパネルの地域を「日本語」に設定してから再起動してください。")});
    ASSERT_FALSE(messages.Messages().isEmpty());
    EXPECT_EQ(messages.Messages().first().style & 0x70, MessageBoxService::Critical);
    EXPECT_FALSE(clsDataMaster::Current());
    EXPECT_FALSE(document());
    EXPECT_FALSE(w.isVisible());
    // The unload still stored the placement.
    EXPECT_FALSE(clsRegistry::Program().GetFormSetting(&w, QStringLiteral("Window"), QString()).isEmpty());
}

TEST_F(MainWindowTest, TheRegionalCheckRefusesTheCLocale)
{
    const QString refusal = QStringLiteral("コントロールパネルの地域を「日本語」に設定してから再起動してください。");
    if (qEnvironmentVariableIsSet("KEL_LOCALE_PROBE")) {
        // The child under LC_ALL=C: the real check, nothing injected.
        window = std::make_unique<frmMain>(clsRegistry::Program());
        window->show();
        EXPECT_FALSE(window->Activate());
        EXPECT_EQ(prompts(), QStringList{refusal});
        EXPECT_FALSE(clsDataMaster::Current());
        return;
    }
    // This process runs under the Japanese setting and passes the check.
    EXPECT_TRUE(modUtilityOther::IsJapaneseLocale());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    env.insert(QStringLiteral("KEL_LOCALE_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    auto child = TestChild::Role(QStringLiteral("MainWindowTest.TheRegionalCheckRefusesTheCLocale"), env);
    child->launch();
    const bool ok = child->endsWell();
    const QString output = child->Output();
    EXPECT_TRUE(ok) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST_F(MainWindowTest, AMissingMasterCopyEndsTheProgram)
{
    // The per-user master copy cannot be made (a folder stands in its
    // place): the program ends after the message. (The program folder's
    // files are shared by the tests running side by side, so they stay.)
    load();
    const QString userMaster = window->UserDataFolder() + QStringLiteral("/KelMaster.qvdat");
    ASSERT_TRUE(QDir().mkpath(userMaster));
    EXPECT_FALSE(window->Activate());
    // The message says what stands there (and offers the program's copy,
    // declined here).
    EXPECT_TRUE(prompts().last().startsWith(QLatin1Char('\'') + userMaster
                                            + QStringLiteral("' はファイルではなくフォルダのため、開けません。")))
        << prompts().last().toStdString();
    EXPECT_FALSE(prompts().last().contains(notFound(userMaster))) << prompts().last().toStdString();
    EXPECT_TRUE(QFileInfo(userMaster).isDir());
    EXPECT_FALSE(clsDataMaster::Current());
}

TEST_F(MainWindowTest, PerUserDataFileRules)
{
    // Master copy refreshed when the recorded time differs, copied when it
    // is missing; user copy only when it is missing.
    const QString program = path(QStringLiteral("program"));
    const QString user = path(QStringLiteral("user/Pravik/Kel/4.1"));
    QDir().mkpath(program);
    auto read = [](const QString& file) { return fileBytes(file); };
    const QString srcMaster = program + QStringLiteral("/KelMaster.qvdat");
    const QString srcUser = program + QStringLiteral("/KelUserData.qvdat");
    const QString dstMaster = user + QStringLiteral("/KelMaster.qvdat");
    const QString dstUser = user + QStringLiteral("/KelUserData.qvdat");
    writeBytes(srcMaster, "master v1");
    writeBytes(srcUser, "user template");
    clsRegistry& reg = clsRegistry::Program();

    struct Step
    {
        const char* what;
        std::function<void()> before;
        bool masterCopied;
        bool userCopied;
        QByteArray master;
        QByteArray userData;
    };
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-3600);
    const Step steps[] = {
        {"first start: folder made, both copied", [] {}, true, true, "master v1", "user template"},
        {"same time, both present: nothing copied",
         [&] {
             writeBytes(dstMaster, "master edited by the user");
             writeBytes(dstUser, "user's own data");
         },
         false, false, "master edited by the user", "user's own data"},
        {"program's master replaced: master overwritten, user data kept",
         [&] {
             writeBytes(srcMaster, "master v2");
             QFile f(srcMaster);
             f.open(QIODevice::ReadWrite);
             f.setFileTime(t0, QFileDevice::FileModificationTime);
         },
         true, false, "master v2", "user's own data"},
        {"master copy deleted while the time matches: copied again", [&] { QFile::remove(dstMaster); }, true, false,
         "master v2", "user's own data"},
        {"user copy deleted: copied from the program folder", [&] { QFile::remove(dstUser); }, false, true,
         "master v2", "user template"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.before();
        const auto outcome = modUserDataFiles::PrepareUserDataFiles(program, user, reg);
        EXPECT_EQ(outcome.MasterCopied, s.masterCopied);
        EXPECT_EQ(outcome.UserDataCopied, s.userCopied);
        EXPECT_EQ(read(dstMaster), s.master);
        EXPECT_EQ(read(dstUser), s.userData);
        EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, QStringLiteral("Setup"), QStringLiteral("KelMaster.qvdat")),
                  modUserDataFiles::FileTimeText(QFileInfo(srcMaster).lastModified()));
        EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, QStringLiteral("Setup"), QStringLiteral("MasterDatasFolder")), user);
    }
    EXPECT_EQ(modUserDataFiles::ZeroTimeText(), QStringLiteral("1899/12/30 00:00:00"));
    EXPECT_EQ(modUserDataFiles::FileTimeText(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
              QStringLiteral("2026/01/02 03:04:05"));
}

// A newer program master never replaces a per-user copy that another
// instance has open (that instance would write its edits to a file nobody
// opens again); the start after it has closed the copy makes the update.
TEST_F(MainWindowTest, ANewerMasterWaitsWhileAnotherInstanceHasTheCopyOpen)
{
    const QString program = path(QStringLiteral("program"));
    const QString user = path(QStringLiteral("user/Pravik/Kel/4.1"));
    QDir().mkpath(program);
    const QString srcMaster = program + QStringLiteral("/KelMaster.qvdat");
    const QString dstMaster = user + QStringLiteral("/KelMaster.qvdat");
    writeBytes(srcMaster, "master v1");
    writeBytes(program + QStringLiteral("/KelUserData.qvdat"), "user template");
    clsRegistry& reg = clsRegistry::Program();
    ASSERT_TRUE(modUserDataFiles::PrepareUserDataFiles(program, user, reg).MasterCopied);

    writeBytes(srcMaster, "master v2");
    {
        QFile f(srcMaster);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    {
        FileShareLock otherInstance;
        ASSERT_TRUE(otherInstance.OpenReadDenyWrite(dstMaster));
        const auto held = modUserDataFiles::PrepareUserDataFiles(program, user, reg);
        EXPECT_FALSE(held.MasterCopied);
        EXPECT_TRUE(held.MasterCopyError.contains(QStringLiteral("ほかのプログラムが使用しています"))) << held.MasterCopyError.toStdString();
        EXPECT_EQ(fileBytes(dstMaster), QByteArray("master v1"));
    }
    const auto later = modUserDataFiles::PrepareUserDataFiles(program, user, reg);
    EXPECT_TRUE(later.MasterCopied);
    EXPECT_EQ(fileBytes(dstMaster), QByteArray("master v2"));
}

TEST_F(MainWindowTest, ANewerMasterThatCannotBeCopiedIsSaidSoAndCopiedAtTheNextStart)
{
    // A per-user master copied by an earlier version: the program's own
    // without its climate rows, so that it is smaller.
    frmMain& first = start();
    const QString folder = first.UserDataFolder();
    ASSERT_TRUE(first.close());
    window.reset();
    const QString masterFile = folder + QStringLiteral("/KelMaster.qvdat");
    const QString source = QCoreApplication::applicationDirPath() + QStringLiteral("/KelMaster.qvdat");
    {
        DaoDatabase db = DaoDatabase::Open(masterFile, true, false);
        for (const char* table : {"設計用温湿度", "設計用温湿度1981_2000", "設計用温湿度時刻別", "ガラス窓標準日射熱取得",
                                  "太陽位置", "見掛けの太陽高度の正接と方位角", "実効温度差ETD", "設計用地中温度",
                                  "方位蓄熱負荷の特性値"}) {
            const DaoTableDef def = db.TableDef(QString::fromUtf8(table));
            db.DeleteTableDef(def.Name());
            db.AppendTableDef(def);
        }
        db.Close();
        const QString small = masterFile + QStringLiteral(".small");
        DaoDatabase::CompactDatabase(masterFile, small);
        ASSERT_TRUE(QFile::remove(masterFile));
        ASSERT_TRUE(QFile::rename(small, masterFile));
    }
    const qint64 oldSize = QFileInfo(masterFile).size();
    ASSERT_LT(oldSize + 200 * 1024, QFileInfo(source).size());
    // The program's master counts as newer than the one copied last time.
    clsRegistry& reg = clsRegistry::Program();
    const QString setup = QStringLiteral("Setup");
    const QString older = QStringLiteral("2001/02/03 04:05:06");
    reg.RegSetString(HKEY_CURRENT_USER, setup, QStringLiteral("KelMaster.qvdat"), older);
    // An earlier version records no saved edits: its copy counts as edited.
    reg.RegDeleteValue(HKEY_CURRENT_USER, setup, QStringLiteral("KelMasterEdited"));

    // A disk too full for the new master: the start goes on with the old
    // one, says why, and does not record the copy as made.
    const qsizetype before = prompts().size();
    {
        FileSizeLimit full(std::max<qint64>(oldSize, 512 * 1024) + 64 * 1024);
        load().show();
        EXPECT_TRUE(window->Activate());
    }
    ASSERT_GT(prompts().size(), before);
    const QString said = prompts().value(before);
    EXPECT_TRUE(said.startsWith(QStringLiteral("新しいマスターデータ '") + source + QStringLiteral("' を '") + masterFile
                                + QStringLiteral("' にコピーできませんでした。")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("ディスクの空き領域が不足しているため"))) << said.toStdString();
    EXPECT_EQ(QFileInfo(masterFile).size(), oldSize);
    EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, setup, QStringLiteral("KelMaster.qvdat")), older);
    ASSERT_TRUE(window->close());
    window.reset();

    // With room the next start copies it and records it; the copy it
    // replaces is kept beside it, and the one message names it.
    const qsizetype shown = prompts().size();
    start();
    ASSERT_EQ(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts().last().contains(QStringLiteral("' に残しました。"))) << prompts().last().toStdString();
    const QStringList kept = QDir(folder).entryList({QStringLiteral("KelMaster.old-*.qvdat")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(QFileInfo(folder + QLatin1Char('/') + kept.first()).size(), oldSize);
    EXPECT_EQ(fileBytes(masterFile), fileBytes(source));
    EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, setup, QStringLiteral("KelMaster.qvdat")),
              modUserDataFiles::FileTimeText(QFileInfo(source).lastModified()));
}

TEST_F(MainWindowTest, CommandLineForms)
{
    // A saved document in a folder with a blank in its name.
    start();
    QDir().mkpath(path(QStringLiteral("my docs")));
    const QString file = saveAs(QStringLiteral("my docs/office.qvkel"));
    ASSERT_TRUE(QFileInfo::exists(file));
    window->close();
    window.reset();

    struct Case
    {
        QString commandLine;
        bool opened;
        QString reported; // the path reported as missing; "" for none
    };
    const QString missing = path(QStringLiteral("my docs/none.qvkel"));
    const Case cases[] = {
        {file, true, QString()},
        {QStringLiteral("  ") + file + QStringLiteral("  "), true, QString()},
        {QLatin1Char('"') + file + QLatin1Char('"'), true, QString()},
        {missing, false, missing.section(QLatin1Char(' '), 0, 0)},
        {QLatin1Char('"') + file + QStringLiteral("\" /x"), false, QLatin1Char('"') + file.section(QLatin1Char(' '), 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine.toStdString());
        const qsizetype before = messages.Messages().size();
        start(c.commandLine);
        ASSERT_TRUE(document());
        EXPECT_EQ(document()->DataAccess().NewFile(), !c.opened);
        if (c.opened) {
            EXPECT_EQ(document()->DataAccess().FileName(), file);
        }
        if (c.reported.isEmpty()) {
            EXPECT_EQ(messages.Messages().size(), before);
        } else {
            EXPECT_EQ(prompts().value(before), notFound(c.reported));
        }
        window->close();
        window.reset();
    }
}

TEST_F(MainWindowTest, CloseRequests)
{
    frmMain& w = start();
    // Busy: refused.
    w.SetBusy(true);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(document());
    w.SetBusy(false);
    // Modified, Cancel: the program stays with the document unchanged.
    document()->DataAccess().SetModified(true);
    messages.Answer({MessageBoxService::Cancel});
    EXPECT_FALSE(w.close());
    ASSERT_TRUE(document());
    EXPECT_TRUE(document()->DataAccess().Modified());
    EXPECT_EQ(prompts().last(),
              QStringLiteral("'物件1' の内容が変更されています。\n\n変更を保存しますか?"));
    ASSERT_FALSE(messages.Messages().isEmpty());
    EXPECT_EQ(messages.Messages().last().style,
              MessageBoxService::YesNoCancel | MessageBoxService::Exclamation | MessageBoxService::DefaultButton1);
    // No: the document goes, the data files are closed and the leftover
    // working copies deleted.
    const QString docCopy = document()->DataAccess().TempFileName();
    const QString masterCopy = clsDataMaster::Current()->DataAccess().TempFileName();
    messages.Answer({MessageBoxService::No});
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(document());
    EXPECT_FALSE(clsDataMaster::Current());
    EXPECT_FALSE(clsDataUser::Current());
    EXPECT_FALSE(QFileInfo::exists(docCopy));
    EXPECT_FALSE(QFileInfo::exists(masterCopy));
    EXPECT_TRUE(filesBelow(tempFolder()).isEmpty()) << filesBelow(tempFolder()).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(clsRegistry::Program().GetFormSetting(nullptr, QStringLiteral("DocumentTempFileName1"),
                                                    QStringLiteral("\t"), true, QStringLiteral("Main")),
              QStringLiteral("\t"));
}

// Messages recorded by the fixture's service, except that the first one
// shown once the master data is open fails as an error of the table engine
// would: a fault in the middle of the start, with a data file open.
class FailingOnceMasterIsOpen final : public MessageBoxService
{
public:
    explicit FailingOnceMasterIsOpen(MessageBoxService& recorder) : m_recorder(recorder)
    {
        MessageBoxService::SetCurrent(this);
    }
    ~FailingOnceMasterIsOpen() override { MessageBoxService::SetCurrent(&m_recorder); }
    Result Show(const QString& prompt, int style, const QString& title) override
    {
        if (!m_failed && clsDataMaster::Current()) {
            m_failed = true;
            DaoError::Raise(DaoErr::NoCurrentIndex);
        }
        return m_recorder.Show(prompt, style, title);
    }
    bool Failed() const { return m_failed; }

private:
    MessageBoxService& m_recorder;
    bool m_failed = false;
};

TEST_F(MainWindowTest, AnErrorThatLeavesTheStartIsSaidAndTheProgramEndsInOrder)
{
    frmMain& first = start();
    const QString folder = first.UserDataFolder();
    ASSERT_TRUE(first.close());
    window.reset();
    // Kept edits of the user data from a last run: their offer is the first
    // message once the master data is open.
    const QString keptEdits = folder + QStringLiteral("/KelUserData.unsaved-20260101-000000.qvdat");
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/KelUserData.qvdat"), keptEdits));
    clsRegistry::Program().SaveFormSetting(nullptr, QStringLiteral("UserDataUnsavedFileName"), keptEdits, true,
                                           QStringLiteral("Main"));
    const qsizetype before = prompts().size();
    FailingOnceMasterIsOpen failing(messages);
    load().show();
    EXPECT_FALSE(window->Activate());
    ASSERT_TRUE(failing.Failed());
    EXPECT_EQ(prompts().mid(before), QStringList{QStringLiteral("起動できませんでした。\n\n")
                                                 + DaoError::StandardDescription(DaoErr::NoCurrentIndex)
                                                 + QStringLiteral(" (%1)").arg(DaoErr::NoCurrentIndex)})
        << prompts().mid(before).join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(messages.Messages().isEmpty());
    EXPECT_EQ(messages.Messages().last().style & 0x70, MessageBoxService::Critical);
    // The end: the window closed, the master data closed and its working
    // copy gone with its record.
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(clsDataMaster::Current());
    EXPECT_FALSE(clsDataUser::Current());
    EXPECT_FALSE(document());
    EXPECT_TRUE(filesBelow(tempFolder()).isEmpty()) << filesBelow(tempFolder()).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(clsRegistry::Program().GetFormSetting(nullptr, QStringLiteral("MasterTempFileName1"), QStringLiteral("\t"),
                                                    true, QStringLiteral("Main")),
              QStringLiteral("\t"));
}

TEST_F(MainWindowTest, ModifiedMasterDataIsSavedEvenWithoutUserData)
{
    // No user data file can be made (a folder stands in its place) and the
    // program's copy is declined: the program goes on, and a change of the
    // master data still reaches its file at the end of the run.
    load();
    const QString userData = window->UserDataFolder() + QStringLiteral("/KelUserData.qvdat");
    ASSERT_TRUE(QDir().mkpath(userData));
    window->show();
    ASSERT_TRUE(window->Activate());
    ASSERT_FALSE(prompts().isEmpty());
    EXPECT_TRUE(prompts().last().startsWith(QLatin1Char('\'') + userData + QStringLiteral("' はファイルではなくフォルダのため")))
        << prompts().last().toStdString();
    EXPECT_FALSE(clsDataUser::Current());

    clsDataMaster& master = *clsDataMaster::Current();
    DaoRecordset rs = master.rs一般データ.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), 201);
    ASSERT_FALSE(rs.NoMatch());
    rs.Edit();
    rs.SetValue(QStringLiteral("Value"), QStringLiteral("13,14"));
    master.RecordUpdate(rs);
    rs.Close();
    ASSERT_TRUE(master.DataAccess().Modified());
    const QString masterFile = master.DataAccess().FileName();
    messages.Answer({MessageBoxService::No});
    ASSERT_TRUE(window->close());

    DaoDatabase db = DaoDatabase::Open(masterFile, false, true);
    DaoRecordset check = db.OpenRecordset(QString::fromUtf8("一般データ"));
    check.SetIndex(QStringLiteral("Main"));
    check.Seek(QStringLiteral("="), 201);
    ASSERT_FALSE(check.NoMatch());
    EXPECT_EQ(check.Value(QStringLiteral("Value")).ToText(), QStringLiteral("13,14"));
    check.Close();
    db.Close();
}

TEST_F(MainWindowTest, AMasterDataThatCannotBeSavedAtExitIsKeptBesideIt)
{
    frmMain& w = start();
    clsDataMaster& master = *clsDataMaster::Current();
    const QString masterFile = master.DataAccess().FileName();
    master.DataAccess().SetModified(true);
    // The per-user file has become read-only: the save is refused.
    QFile::setPermissions(masterFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    messages.Answer({MessageBoxService::No, MessageBoxService::Cancel, MessageBoxService::Cancel});
    ASSERT_TRUE(w.close());
    QFile::setPermissions(masterFile, QFile::ReadOwner | QFile::WriteOwner);
    const QStringList kept =
        QDir(QFileInfo(masterFile).absolutePath()).entryList({QStringLiteral("KelMaster.unsaved-*.qvdat")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(prompts().last().endsWith(QStringLiteral("' に残しました。")));
    EXPECT_TRUE(prompts().last().contains(kept.first()));
}

} // namespace
