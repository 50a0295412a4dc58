// Saves that fail through the real main window: the document's folder gone,
// the temporary folder full. A failed save never costs an edit, and the
// program goes on working with the document.

#include "MainWindowFixture.h"
#include "MasterDataItem.h"

#include "data/GeneralDataItems.h"
#include "data/clsDocumentGeneral.h"
#include "platform/DaoRecordset.h"
#include "platform/FileReadSeam.h"
#include "platform/FileVersion.h"
#include "support/ClockPastLastChange.h"
#include "support/FileSizeLimit.h"

#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>

namespace {

QString generalText(qint32 id)
{
    clsDocumentGeneral general;
    return general.ValueText(id);
}


void setGeneralText(qint32 id, const QString& text)
{
    clsDocumentGeneral general;
    general.SetValueText(id, text);
    clsDataDocument::Current()->DataAccess().SetModified(true);
}

TEST_F(MainWindowTest, ADocumentWhoseFolderVanishedKeepsItsEditsAndSavesElsewhere)
{
    frmMain& w = start();
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("stick"))));
    saveAs(QStringLiteral("stick/office.qvkel"));
    w.ShowDocumentPage(6);
    setGeneralText(gdiAreaPointName, QStringLiteral("港区"));
    ASSERT_TRUE(QDir().rename(path(QStringLiteral("stick")), path(QStringLiteral("pulled"))));

    messages.Answer({MessageBoxService::Cancel});
    w.CommandDo(QStringLiteral("Save"));
    EXPECT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(document());
    EXPECT_TRUE(document()->DataAccess().Modified());
    // The document stays open and editable: pages switch and store.
    w.ShowDocumentPage(1);
    w.ShowDocumentPage(6);
    EXPECT_EQ(w.DocumentPageType(), 6);
    EXPECT_EQ(generalText(gdiAreaPointName), QStringLiteral("港区"));

    const QString elsewhere = saveAs(QStringLiteral("office.qvkel"));
    EXPECT_EQ(document()->DataAccess().FileName(), elsewhere);
    EXPECT_FALSE(document()->DataAccess().Modified());
    EXPECT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w.close());
    // The saved file holds the edit.
    window.reset();
    start(elsewhere);
    EXPECT_EQ(generalText(gdiAreaPointName), QStringLiteral("港区"));
}

// Another program (`cp`) copies another version over a document in place.
void copyOver(const QString& from, const QString& file)
{
    WaitForTheClockPastLastChange(file);
    QProcess cp;
    cp.start(QStringLiteral("cp"), {from, file});
    ASSERT_TRUE(cp.waitForFinished(60000));
    ASSERT_EQ(cp.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(cp.exitCode(), 0) << cp.readAllStandardError().toStdString();
    ASSERT_EQ(fileBytes(from), fileBytes(file));
}

class OtherVersionTest : public MainWindowTest
{
protected:
    // A document saved with 品川区, edited to 世田谷区 and open, over which
    // another program copied another version; Copied: that version's bytes.
    QString editedDocumentCopiedOver(QByteArray& Copied)
    {
        start();
        const QString theirs = saveAs(QStringLiteral("theirs.qvkel"));
        setGeneralText(gdiAreaPointName, QStringLiteral("品川区"));
        const QString file = saveAs(QStringLiteral("office.qvkel"));
        setGeneralText(gdiAreaPointName, QStringLiteral("世田谷区"));
        copyOver(theirs, file);
        Copied = fileBytes(file);
        return file;
    }
};

// A document opened, edited and saved while another program (`cp`) copies
// another version over it in place: each save asks whether to write over
// that program's version; No (the default) leaves that program's bytes and
// the edits open, as often as it is asked; Yes writes. Saves one after
// another of the program's own never ask.
TEST_F(MainWindowTest, ASaveOverADocumentAnotherProgramCopiedOverAsksAndWritesOnlyOnYes)
{
    start();
    const QString theirs = saveAs(QStringLiteral("theirs.qvkel"));
    setGeneralText(gdiAreaPointName, QStringLiteral("品川区"));
    window->CommandDo(QStringLiteral("Save"));
    setGeneralText(gdiAreaPointName, QStringLiteral("港区"));
    const QString file = saveAs(QStringLiteral("office.qvkel"));
    ASSERT_TRUE(window->close());
    window.reset();

    frmMain& w = start(file);
    ASSERT_EQ(generalText(gdiAreaPointName), QStringLiteral("港区"));
    for (const char* place : {"目黒区", "渋谷区"}) {
        setGeneralText(gdiAreaPointName, QString::fromUtf8(place));
        w.CommandDo(QStringLiteral("Save"));
        EXPECT_FALSE(document()->DataAccess().Modified());
    }
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();

    setGeneralText(gdiAreaPointName, QStringLiteral("世田谷区"));
    copyOver(theirs, file);
    const QByteArray copied = fileBytes(file);

    const QString question = clsDataAccess::OverOtherVersionText(file);
    for (int save = 1; save <= 3; ++save) {
        // The last one unanswered: the default.
        if (save < 3)
            messages.Answer({MessageBoxService::No});
        w.CommandDo(QStringLiteral("Save"));
        ASSERT_EQ(prompts().size(), save) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(prompts().last(), question);
        EXPECT_EQ(fileBytes(file), copied);
        EXPECT_TRUE(document()->DataAccess().Modified());
    }
    EXPECT_EQ(generalText(gdiAreaPointName), QStringLiteral("世田谷区"));
    messages.Answer({MessageBoxService::Yes});
    w.CommandDo(QStringLiteral("Save"));
    EXPECT_EQ(prompts().size(), 4) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(document()->DataAccess().Modified());
    EXPECT_NE(fileBytes(file), copied);
    EXPECT_TRUE(w.close());
    window.reset();
    start(file);
    EXPECT_EQ(generalText(gdiAreaPointName), QStringLiteral("世田谷区"));
}

// The close's save question meets the same question: No there leaves the
// program open with its edits. Save As onto the document's own file (the
// file dialog asked to replace it) writes over that program's version.
TEST_F(OtherVersionTest, TheClosesSaveOverAnotherProgramsVersionAsksAndSaveAsOntoItWrites)
{
    QByteArray copied;
    const QString file = editedDocumentCopiedOver(copied);
    ASSERT_FALSE(copied.isEmpty());

    // Save the edits? Yes; write over the other version? No.
    messages.Answer({MessageBoxService::Yes, MessageBoxService::No});
    EXPECT_FALSE(window->close());
    ASSERT_EQ(prompts().size(), 2) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts().last(), clsDataAccess::OverOtherVersionText(file));
    ASSERT_TRUE(document());
    EXPECT_TRUE(document()->DataAccess().Modified());
    EXPECT_EQ(fileBytes(file), copied);
    EXPECT_EQ(generalText(gdiAreaPointName), QStringLiteral("世田谷区"));

    EXPECT_EQ(saveAs(QStringLiteral("office.qvkel")), file);
    EXPECT_EQ(prompts().size(), 2) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(document()->DataAccess().Modified());
    EXPECT_NE(fileBytes(file), copied);
    EXPECT_TRUE(window->close());
    window.reset();
    start(file);
    EXPECT_EQ(generalText(gdiAreaPointName), QStringLiteral("世田谷区"));
}

// The main window's status bar as each message shows: its word and whether
// the progress bar is up; the message is then answered by the service that
// was current before (the scripted one).
class StatusAtMessages final : public MessageBoxService
{
public:
    struct Status
    {
        QString Word;
        bool Bar;
    };
    explicit StatusAtMessages(const frmMain& Window) : m_window(Window), m_previous(&MessageBoxService::Current())
    {
        MessageBoxService::SetCurrent(this);
    }
    ~StatusAtMessages() override { MessageBoxService::SetCurrent(m_previous); }
    Result Show(const QString& Prompt, int Style, const QString& Title) override
    {
        Seen << Status{m_window.StatusMessageLabel()->text(), m_window.StatusProgress()->isVisible()};
        return m_previous->Show(Prompt, Style, Title);
    }
    QList<Status> Seen;

private:
    const frmMain& m_window;
    MessageBoxService* m_previous;
};

// Another program wrote other bytes of the same size into the open
// document; Ctrl+S meets the question whether to write over that version.
// While it waits for the answer, the status bar does not say that the
// document is being saved, nor shows the save's progress; No leaves that
// program's bytes and the edits open, and the status bar empty. After Yes
// the save goes on, and says so again (seen as it reads the file once more
// to see that it still holds the version asked about) until it is done.
TEST_F(MainWindowTest, WhileASavesQuestionWaitsTheStatusBarDoesNotSaySaving)
{
    // Two versions of the same size: each saved after a first save.
    start();
    saveAs(QStringLiteral("first.qvkel"));
    setGeneralText(gdiAreaPointName, QStringLiteral("品川区"));
    const QString file = saveAs(QStringLiteral("office.qvkel"));
    setGeneralText(gdiAreaPointName, QStringLiteral("目黒区"));
    const QString theirs = saveAs(QStringLiteral("theirs.qvkel"));
    ASSERT_TRUE(window->close());
    window.reset();
    frmMain& w = start(file);
    setGeneralText(gdiAreaPointName, QStringLiteral("世田谷区"));
    const QByteArray other = fileBytes(theirs);
    ASSERT_EQ(other.size(), fileBytes(file).size());
    ASSERT_NE(other, fileBytes(file));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_EQ(f.write(other), other.size());
    }

    const StatusAtMessages status(w);
    messages.Answer({MessageBoxService::No});
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(status.Seen.size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages.Messages().last().style & 7, MessageBoxService::YesNo);
    const QString word = status.Seen.first().Word;
    EXPECT_FALSE(word.contains(QStringLiteral("保存しています")) || word.contains(QStringLiteral("保存中")))
        << word.toStdString();
    EXPECT_FALSE(status.Seen.first().Bar);
    EXPECT_EQ(fileBytes(file), other);
    EXPECT_TRUE(document()->DataAccess().Modified());
    EXPECT_EQ(w.StatusMessageLabel()->text(), QString());
    EXPECT_FALSE(w.StatusProgress()->isVisible());

    QList<StatusAtMessages::Status> afterYes;
    const FileReadSeam seam([&](FileReadSeam::Moment When, const QString& Path) {
        if (When == FileReadSeam::Moment::BeforeBytes && QFileInfo(Path) == QFileInfo(file)
            && status.Seen.size() == 2)
            afterYes << StatusAtMessages::Status{w.StatusMessageLabel()->text(), w.StatusProgress()->isVisible()};
    });
    messages.Answer({MessageBoxService::Yes});
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(status.Seen.size(), 2) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(status.Seen.last().Bar);
    ASSERT_EQ(afterYes.size(), 1);
    EXPECT_TRUE(afterYes.first().Word.contains(QStringLiteral("を保存しています"))) << afterYes.first().Word.toStdString();
    EXPECT_TRUE(afterYes.first().Bar);
    EXPECT_NE(fileBytes(file), other);
    EXPECT_FALSE(document()->DataAccess().Modified());
    EXPECT_EQ(w.StatusMessageLabel()->text(), QString());
}

// Other programs that change no byte of the document (a backup that puts
// the access times back, a hard link, chmod to its mode, touch), each
// between an edit and a save, twice: every save writes, with no word. Each
// act is seen to move the document's stamp (an act that did nothing would
// leave the saves nothing to tell).
TEST_F(MainWindowTest, SavesAfterOtherProgramsMovedOnlyTheDocumentsStampWriteWithNoWord)
{
    start();
    const QString file = saveAs(QStringLiteral("office.qvkel"));
    const QString name = QFileInfo(file).fileName();
    const QString folder = QFileInfo(file).absolutePath();
    const struct
    {
        const char* program;
        QStringList args;
    } acts[] = {
        {"tar", {QStringLiteral("--atime-preserve=replace"), QStringLiteral("-cf"), path(QStringLiteral("backup.tar")),
                 QStringLiteral("-C"), folder, name}},
        {"ln", {file, path(QStringLiteral("office link.qvkel"))}},
        {"chmod", {QStringLiteral("<its mode>"), file}},
        {"touch", {file}},
    };
    struct stat st;
    ASSERT_EQ(0, ::stat(QFile::encodeName(file).constData(), &st));
    const QString mode = QString::number(st.st_mode & 07777, 8);
    int round = 0;
    for (const auto& act : acts) {
        SCOPED_TRACE(act.program);
        for (int save = 1; save <= 2; ++save) {
            SCOPED_TRACE(save);
            ++round;
            setGeneralText(gdiAreaPointName, QStringLiteral("港区%1").arg(round));
            WaitForTheClockPastLastChange(file);
            QStringList args = act.args;
            if (QLatin1String(act.program) == QLatin1String("chmod"))
                args[0] = mode;
            if (QLatin1String(act.program) == QLatin1String("ln"))
                args[1] += QString::number(round);
            if (QStandardPaths::findExecutable(QString::fromLatin1(act.program)).isEmpty())
                GTEST_SKIP() << act.program << " is not installed here";
            const std::optional<FileVersion> stamp = FileVersion::Of(file);
            ASSERT_TRUE(stamp);
            QProcess p;
            p.start(QString::fromLatin1(act.program), args);
            ASSERT_TRUE(p.waitForFinished(60000));
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            ASSERT_NE(FileVersion::Of(file), stamp) << "the act moved nothing of the file's stamp";
            const QByteArray before = fileBytes(file);
            window->CommandDo(QStringLiteral("Save"));
            EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(document()->DataAccess().Modified());
            EXPECT_NE(fileBytes(file), before);
        }
    }
    EXPECT_TRUE(window->close());
    window.reset();
    start(file);
    EXPECT_EQ(generalText(gdiAreaPointName), QStringLiteral("港区%1").arg(round));
}

// A logout (no one to ask) never writes over another program's version:
// the edits are kept aside, that program's bytes stay.
TEST_F(OtherVersionTest, ALogoutKeepsTheEditsOfADocumentAnotherProgramCopiedOver)
{
    QByteArray copied;
    const QString file = editedDocumentCopiedOver(copied);
    ASSERT_FALSE(copied.isEmpty());
    frmMain& w = *window;
    w.CloseUnattended();
    EXPECT_FALSE(w.isVisible());
    window.reset();
    EXPECT_EQ(fileBytes(file), copied);
    const QList<modKeptEdits::Record> kept = keptDocuments();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].Source, file);
    EXPECT_TRUE(QFileInfo::exists(kept[0].File));
}

TEST_F(MainWindowTest, ADocumentWhoseWorkingCopyWasRemovedSavesAndGoesOn)
{
    frmMain& w = start();
    const QString file = saveAs(QStringLiteral("office.qvkel"));
    w.ShowDocumentPage(6);
    setGeneralText(gdiAreaPointName, QStringLiteral("港区"));
    // A cleaner of the temporary folder removes every file in it.
    for (const QString& name : QDir(tempFolder()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::remove(QDir(tempFolder()).filePath(name)));

    w.CommandDo(QStringLiteral("Save"));
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(document()->DataAccess().Modified());
    w.ShowDocumentPage(1);
    w.ShowDocumentPage(6);
    EXPECT_EQ(w.DocumentPageType(), 6);
    setGeneralText(gdiAreaPointName, QStringLiteral("品川区"));
    const QString elsewhere = saveAs(QStringLiteral("office 2.qvkel"));
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w.close());
    window.reset();
    start(file);
    EXPECT_EQ(generalText(gdiAreaPointName), QStringLiteral("港区"));
    EXPECT_TRUE(window->close());
    window.reset();
    start(elsewhere);
    EXPECT_EQ(generalText(gdiAreaPointName), QStringLiteral("品川区"));
}

TEST_F(MainWindowTest, MasterDataEditsThatCannotBeSavedAtExitAreKeptAndOfferedAtTheNextStart)
{
    frmMain& w = start();
    clsDataMaster& master = *clsDataMaster::Current();
    {
        DaoRecordset rs = master.rs一般データ.Clone();
        rs.SetIndex(QStringLiteral("Main"));
        rs.Seek(QStringLiteral("="), 201);
        ASSERT_FALSE(rs.NoMatch());
        rs.Edit();
        rs.SetValue(QStringLiteral("Value"), QStringLiteral("13,14"));
        master.RecordUpdate(rs);
        rs.Close();
    }
    // The per-user folder is gone at exit: neither the file nor a copy
    // beside it can be written.
    const QString folder = w.UserDataFolder();
    const QString masterFile = master.DataAccess().FileName();
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
    messages.Answer({MessageBoxService::Cancel});
    ASSERT_TRUE(w.close());
    window.reset();
    const QStringList kept = QDir(tempFolder()).entryList({QStringLiteral("KelMaster.unsaved-*.qvdat")});
    ASSERT_EQ(kept.size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    const QString keptFile = QDir(tempFolder()).filePath(kept.first());
    EXPECT_TRUE(prompts().last().contains(keptFile)) << prompts().last().toStdString();
    EXPECT_TRUE(prompts().last().endsWith(QStringLiteral("' に残しました。")));

    // The next start offers the kept edits; taking them opens the master
    // data with them, counted as modified. The kept file stays until they
    // are saved: a run that ends before (the data files never closed, as
    // when the program is killed) leaves them offered again.
    ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".away"), folder));
    qsizetype shown = prompts().size();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "run that ends abnormally" : "run that ends well");
        messages.Answer({MessageBoxService::Yes});
        start();
        ASSERT_EQ(prompts().size(), shown + 1);
        shown = prompts().size();
        EXPECT_TRUE(prompts().last().contains(keptFile)) << prompts().last().toStdString();
        // A failed save's edits are named by the data file they belong to.
        EXPECT_TRUE(prompts().last().startsWith(QStringLiteral("前回の終了時に保存されていなかった '") + masterFile
                                                + QStringLiteral("' の変更 (")))
            << prompts().last().toStdString();
        ASSERT_TRUE(clsDataMaster::Current());
        EXPECT_EQ(MasterItem(clsDataMaster::Current()->rs一般データ.Clone()), QStringLiteral("13,14"));
        EXPECT_TRUE(clsDataMaster::Current()->DataAccess().Modified());
        EXPECT_TRUE(QFileInfo::exists(keptFile));
        if (run == 0) {
            clsDataMaster::SetCurrent(nullptr);
            clsDataUser::SetCurrent(nullptr);
            ASSERT_TRUE(window->close());
            window.reset();
            DaoDatabase saved = DaoDatabase::Open(masterFile, false, true);
            EXPECT_NE(MasterItem(saved.OpenRecordset(QString::fromUtf8("一般データ"))), QStringLiteral("13,14"));
            saved.Close();
        }
    }
    ASSERT_TRUE(window->close());
    window.reset();
    EXPECT_EQ(prompts().size(), shown) << prompts().last().toStdString();
    DaoDatabase saved = DaoDatabase::Open(masterFile, false, true);
    EXPECT_EQ(MasterItem(saved.OpenRecordset(QString::fromUtf8("一般データ"))), QStringLiteral("13,14"));
    saved.Close();
    // Saved: the kept file goes, and nothing is offered any more.
    EXPECT_FALSE(QFileInfo::exists(keptFile));
    start();
    EXPECT_EQ(prompts().size(), shown);
}

TEST_F(MainWindowTest, AKeptFileThatDoesNotOpenIsRefusedByNameAndTheStartGoesOnOnTheSavedData)
{
    frmMain& first = start();
    const QString folder = first.UserDataFolder();
    const QString masterFile = folder + QStringLiteral("/KelMaster.qvdat");
    const QByteArray masterBytes = fileBytes(masterFile);
    ASSERT_TRUE(first.close());
    window.reset();
    const QString savedItem = [&] {
        DaoDatabase db = DaoDatabase::Open(masterFile, false, true);
        const QString item = MasterItem(db.OpenRecordset(QString::fromUtf8("一般データ")));
        db.Close();
        return item;
    }();

    struct Case
    {
        const char* why;
        QByteArray bytes;
        const char* cause; // the paragraph of the message between its first and last; %1 the kept file
    };
    // The engine recognises no database in a damaged, empty or cut file; a
    // database of another kind is no master data.
    const char* const damaged = "データベース '%1' を開けません。データベースとして認識できないか、ファイルが破損しています。(3049)";
    const Case cases[] = {
        {"not a database", QByteArray(8192, 'x'), damaged},
        {"empty", QByteArray(), damaged},
        {"cut in half", masterBytes.left(masterBytes.size() / 2), damaged},
        {"the user data in its place", fileBytes(folder + QStringLiteral("/KelUserData.qvdat")),
         "'%1' にアクセスできません。\r\n\r\nKelvaneのファイルではありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QString kept = folder + QStringLiteral("/KelMaster.unsaved-20260101-000000.qvdat");
        writeBytes(kept, c.bytes);
        clsRegistry::Program().SaveFormSetting(nullptr, QStringLiteral("MasterUnsavedFileName"), kept, true,
                                               QStringLiteral("Main"));
        const qsizetype shown = prompts().size();
        messages.Answer({MessageBoxService::Yes, MessageBoxService::OK});
        frmMain& w = start();
        ASSERT_TRUE(clsDataMaster::Current());
        ASSERT_EQ(prompts().size(), shown + 2) << prompts().join(QLatin1Char('|')).toStdString();
        const QString refusal = prompts().last();
        EXPECT_TRUE(refusal.startsWith(QLatin1Char('\'') + kept + QStringLiteral("' を開けませんでした。")))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("を開けませんでした。\n\n") + QString::fromUtf8(c.cause).arg(kept)
                                     + QStringLiteral("\n\n保存されている '")))
            << refusal.toStdString();
        EXPECT_FALSE(refusal.contains(QStringLiteral("(3265)"))) << refusal.toStdString();
        // The saved data, unmodified; no working copy of the kept file stays.
        EXPECT_EQ(MasterItem(clsDataMaster::Current()->rs一般データ.Clone()), savedItem);
        EXPECT_FALSE(clsDataMaster::Current()->DataAccess().Modified());
        QStringList open = {QFileInfo(clsDataMaster::Current()->DataAccess().TempFileName()).fileName(),
                            QFileInfo(clsDataUser::Current()->DataAccess().TempFileName()).fileName(),
                            QFileInfo(document()->DataAccess().TempFileName()).fileName()};
        open.sort();
        EXPECT_EQ(QDir(tempFolder()).entryList({QStringLiteral("PrD*")}, QDir::Files, QDir::Name), open);
        ASSERT_TRUE(w.close());
        window.reset();
        // The kept file is set aside beside where it was, byte for byte,
        // as the word says, and is not offered again.
        EXPECT_FALSE(QFileInfo::exists(kept));
        const QStringList aside = QDir(folder).entryList({QStringLiteral("KelMaster.damaged-*.qvdat")});
        ASSERT_EQ(aside.size(), 1) << aside.join(QLatin1Char('|')).toStdString();
        const QString asideFile = QDir(folder).filePath(aside.first());
        EXPECT_EQ(fileBytes(asideFile), c.bytes);
        EXPECT_TRUE(refusal.contains(QLatin1Char('\'') + kept + QStringLiteral("' を '") + asideFile
                                     + QStringLiteral("' の名前で同じフォルダに残しました。")))
            << refusal.toStdString();
        const qsizetype after = prompts().size();
        start();
        EXPECT_EQ(prompts().size(), after) << prompts().last().toStdString();
        ASSERT_TRUE(window->close());
        window.reset();
        QFile::remove(asideFile);
    }
}

TEST_F(MainWindowTest, AFirstStartOnAFullDiskSaysSoInsteadOfAMissingFile)
{
    frmMain& w = load();
    w.show();
    {
        FileSizeLimit full(1);
        EXPECT_FALSE(w.Activate());
    }
    const QString copy = w.UserDataFolder() + QStringLiteral("/KelMaster.qvdat");
    ASSERT_FALSE(prompts().isEmpty());
    EXPECT_TRUE(prompts().first().startsWith(QLatin1Char('\'') + copy + QStringLiteral("' が見つかりません。\n\n")))
        << prompts().first().toStdString();
    EXPECT_TRUE(prompts().first().contains(QStringLiteral("ディスクの空き領域が不足しているため")))
        << prompts().first().toStdString();
    EXPECT_TRUE(prompts().first().contains(copy)) << prompts().first().toStdString();
}

} // namespace

namespace {


} // namespace

// A start that declines kept edits and then itself fails to save keeps its
// own edits in a second file: the declined one is still offered, as its
// offer promised. The newest is offered first; taking one opens it.
TEST_F(MainWindowTest, KeptEditsThatWereDeclinedAreStillOfferedAfterARunKeptItsOwn)
{
    const auto failingExit = [&](const QString& value) {
        SetMasterItem(value);
        const QString folder = window->UserDataFolder();
        EXPECT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
        messages.Answer({MessageBoxService::Cancel});
        EXPECT_TRUE(window->close());
        window.reset();
        EXPECT_TRUE(QDir().rename(folder + QStringLiteral(".away"), folder));
    };
    const auto keptFiles = [&] {
        return QDir(tempFolder()).entryList({QStringLiteral("KelMaster.unsaved-*.qvdat")}, QDir::Files, QDir::Name);
    };
    start();
    failingExit(QStringLiteral("13,14"));
    ASSERT_EQ(keptFiles().size(), 1);
    const QString first = QDir(tempFolder()).filePath(keptFiles().first());

    messages.Answer({MessageBoxService::Cancel});
    start();
    EXPECT_FALSE(clsDataMaster::Current()->DataAccess().Modified());
    failingExit(QStringLiteral("15,16"));
    ASSERT_EQ(keptFiles().size(), 2);
    QString second = QDir(tempFolder()).filePath(keptFiles().last());
    if (second == first)
        second = QDir(tempFolder()).filePath(keptFiles().first());

    // Both are offered, the newest first; declining both opens the saved data.
    messages.Answer({MessageBoxService::Cancel, MessageBoxService::Cancel});
    qsizetype shown = prompts().size();
    start();
    ASSERT_EQ(prompts().size(), shown + 2) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts()[shown].contains(QLatin1Char('\'') + second + QLatin1Char('\'')));
    EXPECT_TRUE(prompts()[shown + 1].contains(QLatin1Char('\'') + first + QLatin1Char('\'')));
    EXPECT_FALSE(clsDataMaster::Current()->DataAccess().Modified());
    ASSERT_TRUE(window->close());
    window.reset();

    // Taking the older one opens its edits.
    messages.Answer({MessageBoxService::Cancel, MessageBoxService::Yes});
    start();
    EXPECT_EQ(MasterItem(clsDataMaster::Current()->rs一般データ.Clone()), QStringLiteral("13,14"));
    EXPECT_TRUE(clsDataMaster::Current()->DataAccess().Modified());
}

// A save of master-data edits during the run that cannot write the file
// keeps them in a file of their own and says where; the run goes on with
// the data open and modified, and the exit's save, once it succeeds, drops
// that file and its record.
TEST_F(MainWindowTest, AFailedSaveDuringTheRunKeepsTheEditsAndTheExitSavesThem)
{
    frmMain& w = start();
    SetMasterItem(QStringLiteral("13,14"));
    const QString folder = w.UserDataFolder();
    const QString masterFile = clsDataMaster::Current()->DataAccess().FileName();
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
    messages.Answer({MessageBoxService::Cancel});
    w.SaveDataFiles();
    ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".away"), folder));
    const QStringList kept = QDir(tempFolder()).entryList({QStringLiteral("KelMaster.unsaved-*.qvdat")});
    ASSERT_EQ(kept.size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    const QString keptFile = QDir(tempFolder()).filePath(kept.first());
    EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + keptFile + QStringLiteral("' に残しました。")))
        << prompts().last().toStdString();
    ASSERT_TRUE(clsDataMaster::Current());
    EXPECT_TRUE(clsDataMaster::Current()->DataAccess().Modified());
    EXPECT_EQ(MasterItem(clsDataMaster::Current()->rs一般データ.Clone()), QStringLiteral("13,14"));

    const qsizetype shown = prompts().size();
    ASSERT_TRUE(w.close());
    window.reset();
    EXPECT_EQ(prompts().size(), shown) << prompts().last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(keptFile));
    DaoDatabase saved = DaoDatabase::Open(masterFile, false, true);
    EXPECT_EQ(MasterItem(saved.OpenRecordset(QString::fromUtf8("一般データ"))), QStringLiteral("13,14"));
    saved.Close();
    start();
    EXPECT_EQ(prompts().size(), shown) << prompts().last().toStdString();
}
