// Master and user data edits kept by an earlier run and taken at a start:
// what their offer and their save's question name (the program's update
// only while the file holds what the update put there; a file the user may
// not read as such), the question ending with the save that wrote them,
// and a close request that answers their offer.

#include "AsAnotherUser.h"
#include "DocumentAzimuthEdit.h"
#include "MasterDataDialogEdit.h"
#include "MasterDataItem.h"
#include "MainWindowFixture.h"

#include "app/modKeptEdits.h"
#include "app/modMasterDataDialog.h"
#include "app/modUserDataFiles.h"
#include "data/DocumentTestSupport.h"
#include "data/clsDataMaster.h"
#include "data/clsFileAccess.h"
#include "data/modDataAccess.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"
#include "support/ActingMessageBox.h"
#include "support/TestChild.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

constexpr int kKeptItem = 201;
constexpr int kRunItem = 202;
const QString kKept = QStringLiteral("13,7");
const QString kTheirs = QStringLiteral("21,22");

QList<modKeptEdits::Record> keptMaster()
{
    return modKeptEdits::List(clsRegistry::Program(), modKeptEdits::MasterValueName);
}

class TakenDataEditsTest : public MainWindowTest
{
protected:
    // Master-data edits (kKeptItem) kept by a run whose exit could not save
    // them (the per-user folder away); Before runs on the open window first.
    // The master data's file.
    QString keepMasterEdits(const std::function<void(frmMain&)>& Before = {})
    {
        return keepMasterEditsAtAnExitWithTheFolderAway(kKept, kKeptItem, Before);
    }
};

// The taken edits written over another program's version (はい): the
// question was theirs alone. A later save of the run that meets another
// program's write again is refused, as every save of the run is (the
// edits kept in a file of their own), not asked with the taken edits'
// question.
TEST_F(TakenDataEditsTest, TheQuestionOfTakenEditsEndsWithTheSaveThatWroteThem)
{
    const QString masterFile = keepMasterEdits();
    MasterItemIn(masterFile, kKeptItem, kTheirs);
    messages.Answer({MessageBoxService::Yes, MessageBoxService::Yes});
    const qsizetype shown = prompts().size();
    frmMain& w = start();
    ASSERT_EQ(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
    w.SaveDataFiles();
    ASSERT_EQ(prompts().size(), shown + 2) << prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(clsDataMaster::Current()->DataAccess().Modified());
    ASSERT_TRUE(keptMaster().isEmpty());

    // Another program writes in place; an edit of the run follows.
    const QByteArray theirs = fileBytes(masterFile) + "theirs";
    writeBytes(masterFile, theirs);
    SetMasterItem(QStringLiteral("5,6"), kRunItem);
    messages.Answer({MessageBoxService::Yes});
    w.SaveDataFiles();
    ASSERT_GE(prompts().size(), shown + 3) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts()[shown + 2], modDataAccess::ChangedFileText(masterFile))
        << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fileBytes(masterFile), theirs);
    EXPECT_EQ(keptMaster().size(), 1);
    EXPECT_TRUE(clsDataMaster::Current()->DataAccess().Modified());
    window->CloseUnattended();
    window.reset();
}

// The master data replaced by the program's update at a start that left
// the taken edits' offer for later (the old copy, holding the user's saved
// edits, kept beside it), then written by another program: the next
// start's offer and the save's question name another program, not the
// update nor its old copy.
TEST_F(TakenDataEditsTest, AnotherProgramsWriteAfterTheUpdateIsNamedAsItsOwn)
{
    const QString masterFile = keepMasterEdits([](frmMain& w) {
        // Saved edits, which the update keeps in the old copy.
        SetMasterItem(QStringLiteral("5,6"), kKeptItem);
        w.SaveDataFiles();
    });
    clsRegistry::Program().RegSetString(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(),
                                        QString::fromLatin1(modUserDataFiles::MasterFileName),
                                        modUserDataFiles::ZeroTimeText());
    // The update's word, and the offer left for later.
    messages.Answer({MessageBoxService::OK, MessageBoxService::Cancel});
    qsizetype shown = prompts().size();
    start();
    ASSERT_EQ(prompts().size(), shown + 2) << prompts().join(QLatin1Char('|')).toStdString();
    const std::optional<QString> updated = modUserDataFiles::UpdatedWith(clsRegistry::Program(), masterFile);
    ASSERT_TRUE(updated && !updated->isEmpty());
    const QString old = *updated;
    // While the file holds the update's version, the offer names it.
    EXPECT_TRUE(prompts().last().contains(old)) << prompts().last().toStdString();
    ASSERT_TRUE(window->close());
    window.reset();
    DropOpenDataFiles();

    MasterItemIn(masterFile, kKeptItem, kTheirs);
    EXPECT_FALSE(modUserDataFiles::UpdatedWith(clsRegistry::Program(), masterFile).has_value());
    shown = prompts().size();
    messages.Answer({MessageBoxService::Yes, MessageBoxService::No});
    frmMain& w = start();
    ASSERT_EQ(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
    SetMasterItem(QStringLiteral("1,9"), kRunItem);
    w.SaveDataFiles();
    ASSERT_GE(prompts().size(), shown + 2) << prompts().join(QLatin1Char('|')).toStdString();
    for (const QString& said : {prompts()[shown], prompts()[shown + 1]}) {
        EXPECT_FALSE(said.contains(old)) << said.toStdString();
        EXPECT_TRUE(said.contains(S("ほかのプログラム"))) << said.toStdString();
    }
    EXPECT_EQ(keptMaster().size(), 1);
    window->CloseUnattended();
    window.reset();
}

// A close request (the session's end) that answers the offer of the master
// or the user data's kept edits: the start ends, and the kept file stays
// where it is, listed, offered again at the next start; nothing is set
// aside.
TEST_F(TakenDataEditsTest, ACloseRequestAtTheOfferOfDataEditsLeavesThemOffered)
{
    start();
    const QString folder = window->UserDataFolder();
    ASSERT_TRUE(window->close());
    window.reset();
    DropOpenDataFiles();
    for (const auto& [list, name] : {std::pair{modKeptEdits::MasterValueName, modUserDataFiles::MasterFileName},
                                     std::pair{modKeptEdits::UserDataValueName, modUserDataFiles::UserDataFileName}}) {
        SCOPED_TRACE(list);
        const QString file = QDir(folder).filePath(QString::fromLatin1(name));
        const QString kept = QDir(folder).filePath(QFileInfo(file).completeBaseName()
                                                   + QStringLiteral(".unsaved-20261214-100000.qvdat"));
        ASSERT_TRUE(QFile::copy(file, kept));
        modKeptEdits::Add(clsRegistry::Program(), modKeptEdits::Record::KeptFile(modKeptEdits::KindOf(list), kept, file));
        const QStringList files = QDir(folder).entryList(QDir::Files);

        // The close's answer to a box nobody sees: No.
        messages.Answer({MessageBoxService::No});
        const qsizetype shown = prompts().size();
        load();
        window->show();
        {
            const ActingMessageBox closing([this] { window->CloseUnattended(); });
            EXPECT_FALSE(window->Activate());
        }
        window.reset();
        DropOpenDataFiles();
        ASSERT_EQ(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts().last().contains(kept)) << prompts().last().toStdString();
        const QList<modKeptEdits::Record> listed = modKeptEdits::List(clsRegistry::Program(), list);
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(listed.first().File, kept);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), files);

        messages.Answer({MessageBoxService::Cancel});
        start();
        ASSERT_EQ(prompts().size(), shown + 2) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts().last().contains(kept)) << prompts().last().toStdString();
        ASSERT_TRUE(window->close());
        window.reset();
        DropOpenDataFiles();
        QFile::remove(kept);
        modKeptEdits::Remove(clsRegistry::Program(), list, kept);
    }
}

// <folder> <parent>: as another user where the test runs as root (who
// reads everything), the program starts on the test's folders, takes the
// master data's kept edits (はい), and the master data's file is then made
// write-only for its owner; the save of the taken edits asks (いいえ). The
// messages shown as its text, joined by "|".
KEL_TEST_CHILD_ROUTINE(TakenEditsOverAnUnreadableMaster)
{
    return RunAsAnotherUser(Args, {MessageBoxService::Yes, MessageBoxService::No}, [](frmMain& Window) {
        int outcome = 0;
        if (Window.Activate() && clsDataMaster::Current()) {
            const QString master = clsDataMaster::Current()->DataAccess().FileName();
            QFile::setPermissions(master, QFile::WriteOwner);
            Window.SaveDataFiles();
            QFile::setPermissions(master, QFile::ReadOwner | QFile::WriteOwner);
            outcome = 1;
        }
        Window.CloseUnattended();
        return outcome;
    });
}

// Taken edits whose master data's file the user may not read: whether
// another program changed it cannot be told, and the save's question says
// that it cannot be read, not that another program changed it.
TEST_F(TakenDataEditsTest, TheQuestionOverAFileTheUserMayNotReadSaysSo)
{
    keepMasterEdits();
    giveToOtherUser(dir.path());
    TestChild run(QStringLiteral("TakenEditsOverAnUnreadableMaster"), {dir.path(), QString::number(::getpid())});
    ASSERT_EQ(run.start(), 1) << run.Text().toStdString();
    const QStringList said = run.Text().split(QLatin1Char('|'));
    run.release();
    ASSERT_GE(said.size(), 2) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(said[1].contains(S("読み取りが許可されていない"))) << said[1].toStdString();
    EXPECT_FALSE(said[1].contains(S("ほかのプログラムによって変更されています"))) << said[1].toStdString();
}

// <folder> <parent>: as another user where the test runs as root, the
// program starts on the test's folders, takes the document's kept edits
// (はい), and the document's file is then made write-only for its owner;
// the save of the taken edits asks (いいえ). The messages shown as its
// text, joined by "|".
KEL_TEST_CHILD_ROUTINE(TakenEditsOverAnUnreadableDocument)
{
    return RunAsAnotherUser(Args, {MessageBoxService::Yes, MessageBoxService::No}, [](frmMain& Window) {
        int outcome = 0;
        if (Window.Activate() && clsDataDocument::Current() && !clsDataDocument::Current()->DataAccess().NewFile()) {
            const QString document = clsDataDocument::Current()->DataAccess().FileName();
            QFile::setPermissions(document, QFile::WriteOwner);
            Window.CommandDo(QStringLiteral("Save"));
            QFile::setPermissions(document, QFile::ReadOwner | QFile::WriteOwner);
            outcome = 1;
        }
        Window.CloseUnattended();
        return outcome;
    });
}

// The same of a document's taken kept edits: the question says that
// whether the file changed since the version the edits were made on cannot
// be told, not that it changed since it was opened.
TEST_F(TakenDataEditsTest, TheQuestionOverADocumentTheUserMayNotReadSaysSo)
{
    frmMain& w = start();
    saveAs(QStringLiteral("office.qvkel"));
    TypeAzimuthCorrection(w, QStringLiteral("5"));
    endTheSession();
    ASSERT_EQ(keptDocuments().size(), 1);
    giveToOtherUser(dir.path());
    TestChild run(QStringLiteral("TakenEditsOverAnUnreadableDocument"), {dir.path(), QString::number(::getpid())});
    ASSERT_EQ(run.start(), 1) << run.Text().toStdString();
    const QStringList said = run.Text().split(QLatin1Char('|'));
    run.release();
    ASSERT_GE(said.size(), 2) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(said[1], QLatin1Char('\'') + path(QStringLiteral("office.qvkel"))
                           + S("' は読み取りが許可されていないため、この文書の変更 (前回の終了時に残っていたもの) の"
                               "もとになった内容から変更されたかどうかを確かめられません。\n\n"
                               "上書き保存すると、ほかのプログラムが保存した内容があれば、この文書の内容で置き換えられます。"
                               "両方を残すには、[いいえ] を選んでから [ファイル] メニューの [名前を付けて保存] で"
                               "別の名前を付けて保存してください。\n\n上書き保存しますか?"));
}

// The master-data dialog's save of the districts alone leaves the user data
// as the run opened it: when the saves that follow fail (the per-user
// folder away; 再試行 not taken), the master data's edits are kept, and
// nothing of the user data, which the next start would offer as edits it
// does not hold.
TEST_F(TakenDataEditsTest, ADialogSaveOfTheDistrictsAloneKeepsNothingOfTheUserData)
{
    frmMain& w = start();
    frmMain::Services services;
    services.MasterDataDialog = modMasterDataDialog::Run;
    w.setServices(services);
    const QString folder = w.UserDataFolder();
    bool saved = false;
    QTimer::singleShot(0, [&] {
        frmマスターデータ* dialog = MasterDataDialogEdit::Shown();
        if (!dialog)
            return;
        MasterDataDialogEdit::ChooseNextSite(*dialog);
        // The dialog's close asks whether to save (はい); the master data's
        // save fails (キャンセル to its 再試行, and its word); so would the
        // user data's.
        ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
        messages.Answer({MessageBoxService::Yes, MessageBoxService::Cancel, MessageBoxService::OK,
                         MessageBoxService::Cancel, MessageBoxService::OK});
        dialog->findChild<QAction*>(QStringLiteral("mnuFileClose"))->trigger();
        saved = true;
    });
    w.mnuToolMasterData_Click();
    ASSERT_TRUE(saved) << "the dialog did not show";
    EXPECT_TRUE(QDir().rename(folder + QStringLiteral(".away"), folder));
    EXPECT_EQ(keptMaster().size(), 1);
    EXPECT_TRUE(modKeptEdits::List(clsRegistry::Program(), modKeptEdits::UserDataValueName).isEmpty());
    EXPECT_FALSE(clsDataUser::Current()->DataAccess().Modified());
    window->CloseUnattended();
    window.reset();
}

// A per-user master data file that is a link: its save writes beside the
// file the link names, where a save killed at its question leaves its edits
// kept; the start offers them from there, はい takes them, and the save
// writes them through the link.
TEST_F(TakenDataEditsTest, KeptEditsBesideTheFileALinkedMasterNamesAreOffered)
{
    start();
    const QString masterFile = clsDataMaster::Current()->DataAccess().FileName();
    ASSERT_TRUE(window->close());
    window.reset();
    DropOpenDataFiles();
    const QString real = path(QStringLiteral("real"));
    ASSERT_TRUE(QDir().mkpath(real));
    const QString target = QDir(real).filePath(QStringLiteral("KelMaster.qvdat"));
    ASSERT_TRUE(QFile::rename(masterFile, target));
    ASSERT_TRUE(QFile::link(target, masterFile));
    const QString kept = QDir(real).filePath(QStringLiteral("KelMaster.unsaved-20261214-100000.qvdat"));
    ASSERT_TRUE(QFile::copy(target, kept));
    MasterItemIn(kept, kKeptItem, kKept);
    modKeptEdits::Add(clsRegistry::Program(), modKeptEdits::Record::KeptFile(modKeptEdits::Kind::MasterData, kept, masterFile, FileVersion::Take(masterFile)));

    messages.Answer({MessageBoxService::Yes});
    const qsizetype shown = prompts().size();
    frmMain& w = start();
    ASSERT_EQ(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts().last().contains(kept)) << prompts().last().toStdString();
    ASSERT_TRUE(clsDataMaster::Current());
    EXPECT_EQ(MasterItem(clsDataMaster::Current()->rs一般データ.Clone(), kKeptItem), kKept);
    w.SaveDataFiles();
    EXPECT_TRUE(keptMaster().isEmpty());
    ASSERT_TRUE(w.close());
    window.reset();
    DropOpenDataFiles();
    EXPECT_TRUE(QFileInfo(masterFile).isSymLink());
    EXPECT_EQ(MasterItemIn(target, kKeptItem), kKept);
    EXPECT_FALSE(QFileInfo::exists(kept));
}

// Entries of kept edits that name another user's file (put under a kept
// file's name into a temporary folder every user may write, as /tmp) or a
// link, of the master data and of a document: none is taken, set aside or
// removed, whatever the answers; the start names each once and drops its
// entry; the link's target is as it was.
TEST_F(TakenDataEditsTest, OnlyTheUsersOwnRegularKeptFilesAreTaken)
{
    start();
    const QString masterFile = clsDataMaster::Current()->DataAccess().FileName();
    const QString folder = window->UserDataFolder();
    const QString document = saveAs(QStringLiteral("office.qvkel"));
    ASSERT_TRUE(window->close());
    window.reset();
    DropOpenDataFiles();
    const QByteArray masterBytes = fileBytes(masterFile);
    ASSERT_EQ(::chmod(QFile::encodeName(tempFolder()).constData(), 01777), 0);
    // Another user's file, holding an item of its own.
    const QString others = QDir(tempFolder()).filePath(QStringLiteral("KelMaster.unsaved-20261214-100000.qvdat"));
    ASSERT_TRUE(QFile::copy(masterFile, others));
    MasterItemIn(others, kKeptItem, kTheirs);
    // (Only the superuser gives a file away; another user runs the links
    // alone.)
    const bool canGiveAway = ::chown(QFile::encodeName(others).constData(), 4242, 4242) == 0
                             && QFileInfo(others).ownerId() != ::geteuid();
    if (!canGiveAway)
        QFile::remove(others);
    const QByteArray othersBytes = fileBytes(others);
    // Links named as kept files, to files of the same kinds.
    const QString masterTarget = path(QStringLiteral("master-target.qvdat"));
    ASSERT_TRUE(QFile::copy(masterFile, masterTarget));
    MasterItemIn(masterTarget, kKeptItem, kTheirs);
    const QString masterLink = QDir(folder).filePath(QStringLiteral("KelMaster.unsaved-20261214-100001.qvdat"));
    ASSERT_TRUE(QFile::link(masterTarget, masterLink));
    const QString documentTarget = path(QStringLiteral("document-target.qvdat"));
    ASSERT_TRUE(clsFileAccess().FileToDatabase(document, documentTarget, nullptr));
    const QString documentLink = path(QStringLiteral("office.unsaved-20261214-100002.qvdat"));
    ASSERT_TRUE(QFile::link(documentTarget, documentLink));
    const QByteArray masterTargetBytes = fileBytes(masterTarget);
    const QByteArray documentTargetBytes = fileBytes(documentTarget);
    for (const QString& kept : {others, masterLink})
        if (kept != others || canGiveAway)
            modKeptEdits::Add(clsRegistry::Program(), modKeptEdits::Record::KeptFile(modKeptEdits::Kind::MasterData, kept, masterFile, FileVersion::Take(masterFile)));
    modKeptEdits::Add(clsRegistry::Program(), modKeptEdits::Record::KeptFile(modKeptEdits::Kind::Document, documentLink, document, FileVersion::Take(document)));

    for (const MessageBoxService::Result answer : {MessageBoxService::Yes, MessageBoxService::No}) {
        SCOPED_TRACE(answer == MessageBoxService::Yes ? "Yes" : "No");
        messages.Answer({answer, answer, answer, answer});
        const qsizetype shown = prompts().size();
        start();
        const QStringList said = prompts().mid(shown);
        ASSERT_TRUE(window->close());
        window.reset();
        DropOpenDataFiles();
        EXPECT_EQ(fileBytes(masterFile), masterBytes);
        EXPECT_EQ(fileBytes(masterTarget), masterTargetBytes);
        EXPECT_EQ(fileBytes(documentTarget), documentTargetBytes);
        EXPECT_TRUE(QFileInfo(masterLink).isSymLink());
        EXPECT_TRUE(QFileInfo(documentLink).isSymLink());
        if (canGiveAway) {
            EXPECT_EQ(fileBytes(others), othersBytes);
            EXPECT_EQ(QFileInfo(others).ownerId(), 4242u);
        }
        EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.declined-*")}, QDir::Files | QDir::System).isEmpty());
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.declined-*")}, QDir::Files | QDir::System).isEmpty());
        EXPECT_TRUE(QDir(tempFolder()).entryList({QStringLiteral("*.declined-*")}, QDir::Files).isEmpty());
        EXPECT_TRUE(modKeptEdits::Records(clsRegistry::Program()).isEmpty());
        // Named at the first start, and not again.
        const QString named = said.join(QLatin1Char('|'));
        if (answer == MessageBoxService::Yes) {
            EXPECT_TRUE(named.contains(masterLink)) << named.toStdString();
            EXPECT_TRUE(named.contains(documentLink)) << named.toStdString();
            if (canGiveAway) {
                EXPECT_TRUE(named.contains(others)) << named.toStdString();
            }
        } else {
            EXPECT_TRUE(said.isEmpty()) << named.toStdString();
        }
    }
}

} // namespace
