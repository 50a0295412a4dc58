// The data-file handle: working copies, the kind check, read-only and
// in-use files between processes, the Retry/Cancel flows, saving, and the
// record commit that sets the modified flag only for real changes.

#include "DocumentTestSupport.h"

#include "data/WorkingCopyOwner.h"
#include "data/clsDataAccess.h"
#include "data/clsFileAccess.h"
#include "data/clsRegistry.h"
#include "data/modDataAccess.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"
#include "platform/DaoWorkspace.h"
#include "platform/FileReadSeam.h"
#include "platform/FileShareLock.h"
#include "platform/FileVersion.h"
#include "platform/HeldFileWait.h"
#include "platform/ProgressBar.h"
#include "platform/RegularFile.h"
#include "platform/ScriptedMessageBox.h"
#include "support/ActingMessageBox.h"
#include "support/ClockPastLastChange.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QString kDocumentApp = QStringLiteral("Kel 4 Document File");

QString smallSchema(const QString& appName)
{
    return dataFileSchema(appName, QStringLiteral("小さな物件"), QStringLiteral(R"(table T
  field ID Long
  field Name Text
  field Note Memo
  field Amount Double
  field C Currency
  index Main primary : ID
  rows
ID,Name,Note,Amount
1,One,,1.5
2,Two,"",
  end
)"));
}

// The prompts of the messages Box showed, in order.
QStringList PromptsOf(const ScriptedMessageBox& Box)
{
    QStringList shown;
    for (const auto& m : Box.Messages())
        shown << m.prompt;
    return shown;
}

// Child routines: another instance's document handle on the test's
// template and temporary folder (Args: temporary folder, template, ...).
std::unique_ptr<clsDataAccess> childHandle(DaoWorkspace& ws, const QStringList& Args, const QString& appName = kDocumentApp,
                                           bool plain = false)
{
    auto h = std::make_unique<clsDataAccess>();
    h->InitClass(&ws, Args.value(0), QStringLiteral("PrD"), Args.value(1), appName, plain, QString());
    return h;
}

// <file>: what another process reads of an open document's header (1), and
// whether it reads it read-only (2) and could write the file (4).
KEL_TEST_CHILD_ROUTINE(ReadHeaderAndProbe)
{
    const QString file = Args.value(0);
    QString app, version, name;
    bool readOnly = false;
    const bool header = clsFileAccess().ReadHeader(file, app, version, name, readOnly);
    return (header ? 1 : 0) | (readOnly ? 2 : 0) | (FileShareLock::CanOpenForWrite(file) ? 4 : 0);
}

// <temp> <template> <file>: opens the document and keeps it open; 1 when it
// is open for writing.
KEL_TEST_CHILD_ROUTINE(OpenDocumentAndHold)
{
    auto* ws = new DaoWorkspace; // both kept until the process ends
    auto h = childHandle(*ws, Args);
    const bool open = h->FileOpen(Args.value(2), false, false) && !h->ReadOnly();
    h.release();
    return open ? 1 : 0;
}

// <temp> <template> <file>: a second instance opens the document and saves
// over it: read-only (1), saved or written (2), one message (4); 9 when it
// does not open.
KEL_TEST_CHILD_ROUTINE(OpenDocumentAndSaveOverIt)
{
    DaoWorkspace ws;
    ScriptedMessageBox box;
    auto other = childHandle(ws, Args);
    const QString file = Args.value(2);
    if (!other->FileOpen(file, false, false))
        return 9;
    bool written = true;
    const bool saved = other->FileSaveAs(file, written, false, true);
    return (other->ReadOnly() ? 1 : 0) | (saved || written ? 2 : 0) | (box.Messages().size() == 1 ? 4 : 0);
}

// <temp> <template> <app> <plain> <file>: the open is refused with one
// message naming the file (1), Cancel answered; stopped after ten seconds.
KEL_TEST_CHILD_ROUTINE(OpenRefusedWithItsName)
{
    ::alarm(10);
    DaoWorkspace ws;
    ScriptedMessageBox box;
    box.Answer({MessageBoxService::Cancel});
    auto h = childHandle(ws, Args, Args.value(2), Args.value(3) == QLatin1String("1"));
    const QString file = Args.value(4);
    const bool opened = h->FileOpen(file, false, false);
    return !opened && box.Messages().size() == 1 && box.Messages()[0].prompt.contains(QLatin1Char('\'') + file + QLatin1Char('\''))
               ? 1
               : 0;
}

// <temp> <template> <pipe>: a new document's save onto a pipe is refused
// with its message (1); stopped after ten seconds.
KEL_TEST_CHILD_ROUTINE(SaveToAPipeRefused)
{
    ::alarm(10);
    DaoWorkspace ws;
    ScriptedMessageBox box;
    auto h = childHandle(ws, Args);
    if (!h->FileOpen(QStringLiteral("新規"), true, false))
        return 0;
    const QString pipe = Args.value(2);
    bool written = true;
    const bool saved = h->FileSaveAs(pipe, written, false, true);
    return !saved && !written && box.Messages().size() == 1
                   && box.Messages()[0].prompt == QStringLiteral("'") + pipe + QStringLiteral("' は通常のファイルではないため、保存できません。")
               ? 1
               : 0;
}

// <temp> <template> <app> <plain> <file>: another instance opens the file
// and keeps it open: 1 writable, 2 read-only, 0 not open.
KEL_TEST_CHILD_ROUTINE(OpenAndHold)
{
    auto* ws = new DaoWorkspace; // both kept until the process ends
    ScriptedMessageBox box;
    auto h = childHandle(*ws, Args, Args.value(2), Args.value(3) == QLatin1String("1"));
    if (!h->FileOpen(Args.value(4), false, false))
        return 0;
    const int result = h->ReadOnly() ? 2 : 1;
    h.release();
    return result;
}

// <temp> <template> <app> <file> <parent> <case> [packed]: as another
// user, opens the plain file (the packed document with "packed"), Cancel
// answered: "unreadable" as it is, "read-only copy" with its working copy
// made read-only before the engine opens it. The kind of the failure
// (clsDataAccess::Failure), -1 when it opened, -2 when the child could not
// become that user; the messages shown as its text.
KEL_TEST_CHILD_ROUTINE(OpenAsAnotherUser)
{
    if (!becomeOtherUser(Args.value(4).toLongLong()))
        return -2;
    DaoWorkspace ws;
    ScriptedMessageBox box;
    box.Answer({MessageBoxService::Cancel, MessageBoxService::Cancel});
    auto h = childHandle(ws, Args, Args.value(2), Args.value(6) != QLatin1String("packed"));
    if (Args.value(5) == QLatin1String("read-only copy")) {
        h->FileLoadBefore = [](const QString&, QString& copy, bool&, const QString&, bool&, ProgressBar*&) {
            QFile::setPermissions(copy, QFile::ReadOwner);
        };
    }
    if (h->FileOpen(Args.value(3), false, false))
        return -1;
    QStringList shown;
    for (const auto& m : box.Messages())
        shown << m.prompt;
    TestChild::Say(shown.join(QLatin1Char('|')));
    return int(h->LastFailure());
}

// <temp> <template> <opens>: another instance that opens new documents
// from the template over and over, once the test has told "go", until the
// test tells "stop" or after <opens> of them; the number of opens that waited
// on a file another opener held, or -1 when one failed.
KEL_TEST_CHILD_ROUTINE(OpenNewDocumentsOverAndOver)
{
    DaoWorkspace ws;
    ScriptedMessageBox box;
    int waits = 0;
    HeldFileWait::Waiting = [&](const QString&) { ++waits; };
    TestChild::Tell("ready");
    if (!TestChild::Hear("go"))
        return -1;
    for (int n = 0; n < Args.value(2).toInt() && !TestChild::Told("stop"); ++n) {
        auto h = childHandle(ws, Args);
        if (!h->FileOpen(QStringLiteral("新規"), true, false))
            return -1;
    }
    return waits;
}

class DataAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(tempFolder());
        buildDatabase(templatePath(), smallSchema(kDocumentApp));
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QString tempFolder() const { return dir.filePath(QStringLiteral("tmp")); }
    QString templatePath() const { return dir.filePath(QStringLiteral("template.db")); }
    QStringList workingCopies() const { return filesStartingWith(tempFolder(), QStringLiteral("PrD")); }

    // A document handle as the project document sets it up, recording its
    // events.
    std::unique_ptr<clsDataAccess> handle(bool plain = false, const QString& appName = kDocumentApp)
    {
        auto h = std::make_unique<clsDataAccess>();
        h->InitClass(&workspace, tempFolder(), QStringLiteral("PrD"), templatePath(), appName, plain, QString());
        h->FileLoadBefore = [this](const QString& fileName, QString&, bool& newFile, const QString& version,
                                   bool& cancel, ProgressBar*&) {
            events << QStringLiteral("FileLoadBefore %1 %2 %3").arg(fileName, newFile ? "new" : "old", version);
            cancel = cancelNextLoad;
        };
        h->FileOpenAfter = [this](DaoDatabase& db) {
            events << QStringLiteral("FileOpenAfter");
            table = db.OpenRecordset(QStringLiteral("T"));
        };
        h->FileCloseBefore = [this](DaoDatabase& db) {
            events << (db.IsNothing() ? QStringLiteral("FileCloseBefore none") : QStringLiteral("FileCloseBefore"));
        };
        return h;
    }

    // A packed document saved from the small template.
    QString savedDocument(const QString& name)
    {
        auto h = handle();
        EXPECT_TRUE(h->FileOpen(QStringLiteral("新規"), true, false));
        bool written = false;
        EXPECT_TRUE(h->FileSaveAs(path(name), written, false, false));
        EXPECT_TRUE(written);
        return path(name);
    }

    // A handle that opened File for writing and added the record Id.
    std::unique_ptr<clsDataAccess> openEdited(const QString& file, bool plain = false,
                                              const QString& app = kDocumentApp, int id = 5)
    {
        auto h = handle(plain, app);
        EXPECT_TRUE(h->FileOpen(file, false, false));
        table.AddNew();
        table.SetValue(QStringLiteral("ID"), id);
        h->RecordUpdate(table);
        return h;
    }

    // A data file Name of the small template: a plain data file of App, or
    // a packed document.
    QString dataFile(bool plain, const QString& app, const QString& name)
    {
        if (plain)
            buildDatabase(path(name), smallSchema(app));
        else
            EXPECT_TRUE(QFile::copy(savedDocument(QStringLiteral("from ") + name), path(name)));
        return path(name);
    }

    QTemporaryDir dir;
    DaoWorkspace workspace;
    QStringList events;
    bool cancelNextLoad = false;
    DaoRecordset table;
};

TEST_F(DataAccessTest, ANewFileIsAWritableCopyOfTheTemplate)
{
    QFile::setPermissions(templatePath(), QFile::ReadOwner | QFile::ReadGroup);
    auto h = handle();
    ASSERT_TRUE(h->FileOpen(QStringLiteral("物件1"), true, false));
    EXPECT_TRUE(h->NewFile());
    EXPECT_FALSE(h->ReadOnly());
    EXPECT_FALSE(h->Modified());
    EXPECT_EQ(QStringLiteral("物件1"), h->FileName());
    EXPECT_EQ(QStringLiteral("小さな物件"), h->DataName());
    EXPECT_EQ((QStringList{QStringLiteral("FileLoadBefore 物件1 new 4.10.0001"), QStringLiteral("FileOpenAfter")}),
              events);

    const QString copy = h->TempFileName();
    EXPECT_EQ(QFileInfo(tempFolder()).absoluteFilePath(), QFileInfo(copy).absolutePath());
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("PrD")));
    EXPECT_TRUE(QFileInfo(copy).isWritable());
    EXPECT_FALSE(FileShareLock::IsReadOnlyFile(copy));
    table.AddNew();
    table.SetValue(QStringLiteral("ID"), 3);
    EXPECT_TRUE(h->RecordUpdate(table));
    EXPECT_TRUE(h->Modified());

    h.reset();
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// What permissions refuse, as a user meets it (each case in a child run as
// another user): a file the user may not read is not permitted, not
// damaged; a working copy that the engine cannot open for writing is the
// temporary folder's failure, never the user's file's. Nothing is left in
// the temporary folder.
TEST_F(DataAccessTest, AsAUserAnUnreadableFileIsNotPermittedAndAReadOnlyWorkingCopyIsTheTemporaryFolders)
{
    const QString app = QStringLiteral("Kel 4 Master File");
    const QString file = path(QStringLiteral("KelMaster.qvdat"));
    buildDatabase(file, smallSchema(app));
    giveToOtherUser(dir.path());
    const struct
    {
        const char* what;
        mode_t mode; // of the file
        clsDataAccess::Failure kind;
        QString said;
    } cases[] = {
        {"unreadable", 0200, clsDataAccess::Failure::NotPermitted, QStringLiteral("(3051)")},
        {"read-only copy", 0600, clsDataAccess::Failure::TempFolder,
         QStringLiteral("一時フォルダ '") + tempFolder()
             + QStringLiteral("' に作業用のファイルを作成できません。一時フォルダに書き込む権限がないか、読み取り専用です。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.mode), 0);
        TestChild other(QStringLiteral("OpenAsAnotherUser"),
                        {tempFolder(), templatePath(), app, file, QString::number(::getpid()), QLatin1String(c.what)});
        EXPECT_EQ(other.start(), int(c.kind)) << other.Text().toStdString();
        EXPECT_TRUE(other.Text().contains(c.said)) << other.Text().toStdString();
        EXPECT_FALSE(other.Text().contains(QStringLiteral("のファイルではありません"))) << other.Text().toStdString();
        other.release();
        EXPECT_TRUE(workingCopies().isEmpty()) << workingCopies().join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(DataAccessTest, AFileOfAnotherKindIsRefusedWithoutAWorkingCopy)
{
    // A packed file of another kind, a plain file of another kind, a file
    // that is no database at all.
    auto packer = handle(false, QStringLiteral("Kel 4 Master File"));
    buildDatabase(path(QStringLiteral("master.db")), smallSchema(QStringLiteral("Kel 4 Master File")));
    clsFileAccess().DatabaseToFile(path(QStringLiteral("master.db")), path(QStringLiteral("master.qvkel")), nullptr);
    writeBytes(path(QStringLiteral("garbage.qvdat")), QByteArray(4096, 'x'));
    struct Case {
        bool plain;
        QString file;
        QString message;
    };
    const QString notOurs = QStringLiteral("' にアクセスできません。\r\n\r\nKelvaneのファイルではありません。");
    const QList<Case> cases = {
        {false, path(QStringLiteral("master.qvkel")), QStringLiteral("'") + path(QStringLiteral("master.qvkel")) + notOurs},
        {true, path(QStringLiteral("master.db")), QStringLiteral("'") + path(QStringLiteral("master.db")) + notOurs},
        {true, path(QStringLiteral("garbage.qvdat")),
         DaoError::StandardDescription(DaoErr::NotADatabase).replace(u'|', path(QStringLiteral("garbage.qvdat")))
             + QStringLiteral("(3049)")},
    };
    for (const Case& c : cases) {
        ScriptedMessageBox box;
        auto h = handle(c.plain, kDocumentApp);
        EXPECT_FALSE(h->FileOpen(c.file, false, false));
        ASSERT_EQ(1, box.Messages().size()) << c.file.toStdString();
        EXPECT_EQ(c.message, box.Messages()[0].prompt);
        EXPECT_EQ(MessageBoxService::Critical, box.Messages()[0].style);
        EXPECT_TRUE(workingCopies().isEmpty());
        EXPECT_TRUE(h->TempFileName().isEmpty());
    }
}

TEST_F(DataAccessTest, AReadOnlyDocumentOpensReadOnlyAndSavesOnlyUnderAnotherName)
{
    const QString file = savedDocument(QStringLiteral("ro.qvkel"));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup);
    const QByteArray before = fileBytes(file);
    auto h = handle();
    ASSERT_TRUE(h->FileOpen(file, false, false));
    EXPECT_TRUE(h->ReadOnly());
    EXPECT_FALSE(h->NewFile());

    ScriptedMessageBox box;
    bool written = true;
    EXPECT_FALSE(h->FileSaveAs(file, written, false, true));
    EXPECT_FALSE(written);
    ASSERT_EQ(1, box.Messages().size());
    EXPECT_EQ(QStringLiteral("'") + file + QStringLiteral("' は読み取り専用です。保存できません。"), box.Messages()[0].prompt);
    EXPECT_EQ(before, fileBytes(file));
    EXPECT_TRUE(h->Database().IsOpen());

    ASSERT_TRUE(h->FileSaveAs(path(QStringLiteral("copy.qvkel")), written, false, true));
    EXPECT_TRUE(written);
    EXPECT_FALSE(h->ReadOnly());
    EXPECT_EQ(path(QStringLiteral("copy.qvkel")), h->FileName());
}

TEST_F(DataAccessTest, AnOpenDocumentDeniesWritingToOtherProcesses)
{
    const QString file = savedDocument(QStringLiteral("shared.qvkel"));
    auto h = handle();
    ASSERT_TRUE(h->FileOpen(file, false, false));
    ASSERT_FALSE(h->ReadOnly());

    // Another process reads the header, but only read-only, and cannot
    // write the file.
    EXPECT_EQ(1 | 2, TestChild::run(QStringLiteral("ReadHeaderAndProbe"), {file}));

    // Closing the document lets it write again.
    h.reset();
    EXPECT_EQ(1, TestChild::run(QStringLiteral("CanOpenForWrite"), {file}));
}

TEST_F(DataAccessTest, ADocumentThatAnotherProcessHoldsOpensReadOnlyAndIsNotOverwritten)
{
    const QString held = savedDocument(QStringLiteral("held.qvkel"));
    const QByteArray before = fileBytes(held);
    TestChild other(QStringLiteral("OpenDocumentAndHold"), {tempFolder(), templatePath(), held});
    ASSERT_EQ(1, other.start());

    auto reader = handle();
    ASSERT_TRUE(reader->FileOpen(held, false, false));
    EXPECT_TRUE(reader->ReadOnly());

    auto writer = handle();
    ASSERT_TRUE(writer->FileOpen(QStringLiteral("新規"), true, false));
    ScriptedMessageBox box;
    bool written = true;
    EXPECT_FALSE(writer->FileSaveAs(held, written, false, true));
    EXPECT_FALSE(written);
    ASSERT_EQ(1, box.Messages().size());
    EXPECT_EQ(QStringLiteral("'") + held + QStringLiteral("' は使用中です。保存できません。"), box.Messages()[0].prompt);
    EXPECT_EQ(before, fileBytes(held));
    other.release();
}

TEST_F(DataAccessTest, APlainFileHeldByAnotherInstanceOpensReadOnly)
{
    const QString master = path(QStringLiteral("KelMaster.qvdat"));
    buildDatabase(master, smallSchema(QStringLiteral("Kel 4 Master File")));
    // What an instance that has the file open holds.
    TestChild other(QStringLiteral("HoldLock"), {QStringLiteral("read-deny-write"), master});
    ASSERT_EQ(1, other.start());
    auto h = handle(true, QStringLiteral("Kel 4 Master File"));
    ASSERT_TRUE(h->FileOpen(master, false, false));
    EXPECT_TRUE(h->ReadOnly());
    ScriptedMessageBox box;
    bool written = true;
    EXPECT_FALSE(h->FileSaveAs(master, written, false, false));
    ASSERT_EQ(1, box.Messages().size());
    EXPECT_TRUE(box.Messages()[0].prompt.endsWith(QStringLiteral("' は読み取り専用です。保存できません。")));
    other.release();
}

TEST_F(DataAccessTest, AnotherOpenerThatComesWhileAFileIsBeingOpenedNeverMakesASecondWriterNorFailsTheOpen)
{
    // Another instance reaches the file after this one has decided to write
    // it, while its working copy is being made: it takes the lock of an
    // instance that has the file open, or holds the file for writing for a
    // moment. The lock this one took at the start keeps it out; the open is
    // writable and whole.
    struct Case
    {
        const char* what;
        bool plain;
        const char* lock; // the kind of lock it takes (child routine "HoldLock")
    };
    const Case cases[] = {
        {"master, an instance opening it", true, "read-deny-write"},
        {"master, a writer for a moment", true, "write-deny-write"},
        {"master, a second sole writer", true, "sole-writer"},
        {"document, an instance opening it", false, "read-deny-write"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString file;
        if (c.plain) {
            file = path(QStringLiteral("KelMaster%1.qvdat").arg(round++));
            buildDatabase(file, smallSchema(QStringLiteral("Kel 4 Master File")));
        } else {
            file = savedDocument(QStringLiteral("held%1.qvkel").arg(round++));
        }
        auto h = c.plain ? handle(true, QStringLiteral("Kel 4 Master File")) : handle();
        std::unique_ptr<TestChild> other;
        int otherGotIt = -1;
        h->FileLoadBefore = [&](const QString&, QString&, bool&, const QString&, bool&, ProgressBar*&) {
            other = std::make_unique<TestChild>(QStringLiteral("HoldLock"), QStringList{QString::fromLatin1(c.lock), file});
            otherGotIt = other->start();
        };
        ScriptedMessageBox box;
        EXPECT_TRUE(h->FileOpen(file, false, false));
        EXPECT_TRUE(box.Messages().isEmpty()) << box.Messages().value(0).prompt.toStdString();
        EXPECT_FALSE(h->ReadOnly());
        EXPECT_EQ(otherGotIt, 0);
        other.reset();
        // Once it is closed, the next opener is the writer.
        h.reset();
        EXPECT_EQ(1, TestChild::run(QStringLiteral("HoldLock"), {QStringLiteral("sole-writer"), file}));
    }
}

// Another instance that opens the file right after this one has checked it,
// before anything of it is copied, finds it taken and only reads it: this
// one took the lock of the one writer before its check. This one opens
// writable, without a message.
TEST_F(DataAccessTest, AnInstanceOpeningRightAfterAnotherOnesCheckOnlyReads)
{
    for (const bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "master" : "document");
        const QString app = plain ? QStringLiteral("Kel 4 Master File") : kDocumentApp;
        QString file;
        if (plain) {
            file = path(QStringLiteral("KelMaster.qvdat"));
            buildDatabase(file, smallSchema(app));
        } else {
            file = savedDocument(QStringLiteral("checked.qvkel"));
        }
        auto h = handle(plain, app);
        std::unique_ptr<TestChild> other;
        int otherOpened = -1;
        h->FileCheckAfter = [&] {
            other = std::make_unique<TestChild>(
                QStringLiteral("OpenAndHold"),
                QStringList{tempFolder(), templatePath(), app, plain ? QStringLiteral("1") : QStringLiteral("0"), file});
            otherOpened = other->start();
        };
        ScriptedMessageBox box;
        EXPECT_TRUE(h->FileOpen(file, false, false));
        EXPECT_TRUE(box.Messages().isEmpty()) << box.Messages().value(0).prompt.toStdString();
        EXPECT_FALSE(h->ReadOnly());
        EXPECT_EQ(otherOpened, 2);
    }
}

// A read-only file made writable while it is being opened (after the
// open's writer's lock step found it read-only, before its check), with
// another instance taking the writer's lock just after the check: the open
// decides once, read-only as it found the file, and says nothing. Deciding
// again at the check turned it writable past the lock, which it then met
// held by the other instance: an "in use" word and no open.
TEST_F(DataAccessTest, AFileMadeWritableWhileItIsOpenedOpensReadOnlyAsFound)
{
    for (const bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "master" : "document");
        const QString app = plain ? QStringLiteral("Kel 4 Master File") : kDocumentApp;
        const QString file = dataFile(plain, app, plain ? QStringLiteral("ro.qvdat") : QStringLiteral("ro.qvkel"));
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
        auto h = handle(plain, app);
        h->FileCheckBefore = [&] { EXPECT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner)); };
        FileShareLock other;
        h->FileCheckAfter = [&] { EXPECT_TRUE(other.OpenSoleWriter(file)); };
        // No wait lies between the lock step and the check: a permission
        // changed is no write of another program under way.
        int waits = 0;
        HeldFileWait::Waiting = [&](const QString&) { ++waits; };
        ScriptedMessageBox box;
        const bool opened = h->FileOpen(file, false, false);
        HeldFileWait::Waiting = nullptr;
        EXPECT_TRUE(opened);
        EXPECT_TRUE(box.Messages().isEmpty()) << box.Messages().value(0).prompt.toStdString();
        EXPECT_TRUE(h->ReadOnly());
        EXPECT_EQ(0, waits);
        EXPECT_TRUE(other.IsOpen());
    }
}

// Two instances that open new documents from one template at the same
// time only read it: neither ever waits on the other, whatever moment of
// its open each meets the other in.
TEST_F(DataAccessTest, InstancesOpeningNewDocumentsFromOneTemplateNeverWaitOnEachOther)
{
    TestChild other(QStringLiteral("OpenNewDocumentsOverAndOver"),
                    {tempFolder(), templatePath(), QStringLiteral("2000")});
    other.launch();
    ASSERT_TRUE(other.heard("ready")) << other.Why().toStdString();
    QStringList waitedFor;
    HeldFileWait::Waiting = [&](const QString& path) { waitedFor << path; };
    other.tell("go");
    ScriptedMessageBox box;
    bool opened = true;
    for (int n = 0; n < 150 && opened && waitedFor.isEmpty(); ++n)
        opened = handle()->FileOpen(QStringLiteral("新規"), true, false);
    HeldFileWait::Waiting = nullptr;
    EXPECT_TRUE(opened) << box.Messages().value(0).prompt.toStdString();
    other.tell("stop");
    EXPECT_TRUE(waitedFor.isEmpty()) << "waited on " << waitedFor.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(other.result(), 0) << "opens of the other instance waited (-1: one failed)";
}

TEST_F(DataAccessTest, AGivenWorkFileIsAdoptedAsTheWorkingCopy)
{
    const QString work = path(QStringLiteral("tmp/work.db"));
    buildDatabase(work, smallSchema(kDocumentApp));
    auto h = handle();
    ASSERT_TRUE(h->FileOpen(QString(), true, false, work));
    EXPECT_EQ(work, h->TempFileName());
    EXPECT_EQ(QStringLiteral("小さな物件"), h->FileName()); // a new file takes the name stored in it
    EXPECT_TRUE(h->NewFile());
    EXPECT_EQ(2, table.RecordCount());
    h.reset();
    EXPECT_FALSE(QFileInfo::exists(work));
}

// Edits kept in a file of their own (a WorkFile giving an existing file's
// content) are read from the file checked as the user's own regular file,
// through the one descriptor checked: the name given to another of the
// user's files right after the check (the file renamed over it, a link in
// its place), or taken away, changes nothing of what opens, and the other
// file is left as it was.
TEST_F(DataAccessTest, KeptEditsOpenFromTheFileCheckedWhateverItsNameNamesAfterTheCheck)
{
    const QString saved = dataFile(true, kDocumentApp, QStringLiteral("saved.qvdat"));
    const QString kept = path(QStringLiteral("saved.unsaved-20260101-000000.qvdat"));
    const QString other = path(QStringLiteral("other.qvdat"));
    // A record of its own in each: 7 in the kept file, 8 in the other.
    const auto withRecord = [&](const QString& file, int id) {
        buildDatabase(file, smallSchema(kDocumentApp));
        DaoDatabase db = DaoDatabase::Open(file, true, false);
        DaoRecordset rs = db.OpenRecordset(QStringLiteral("T"));
        rs.AddNew();
        rs.SetValue(QStringLiteral("ID"), id);
        rs.Update();
        rs.Close();
        db.Close();
    };
    const auto byName = [](const QString& from, const QString& to) {
        return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    const struct
    {
        const char* what;
        std::function<bool(const QString& kept, const QString& other)> swap;
    } cases[] = {
        {"another file renamed over its name", [&](const QString& k, const QString& o) { return byName(o, k); }},
        {"a link to another file in its place",
         [](const QString& k, const QString& o) { return QFile::remove(k) && QFile::link(o, k); }},
        {"its name taken away", [](const QString& k, const QString&) { return QFile::remove(k); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(kept);
        withRecord(kept, 7);
        withRecord(other, 8);
        const QByteArray otherBytes = fileBytes(other);
        int swaps = 0;
        bool swapped = false;
        const FileReadSeam seam([&](FileReadSeam::Moment When, const QString& Path) {
            if (When == FileReadSeam::Moment::BeforeBytes && Path == kept && swaps++ == 0)
                swapped = c.swap(kept, other);
        });
        ScriptedMessageBox box;
        auto h = handle(true, kDocumentApp);
        ASSERT_TRUE(h->FileOpen(saved, false, false, kept)) << PromptsOf(box).join(u'|').toStdString();
        ASSERT_TRUE(swapped);
        QList<int> ids;
        for (table.MoveFirst(); !table.Eof(); table.MoveNext())
            ids << table.Value(QStringLiteral("ID")).ToText().toInt();
        EXPECT_TRUE(ids.contains(7));
        EXPECT_FALSE(ids.contains(8));
        EXPECT_EQ(saved, h->FileName());
        table = DaoRecordset();
        h.reset();
        for (const QString& name : {kept, other}) {
            if (QFileInfo::exists(name)) {
                EXPECT_EQ(fileBytes(name), otherBytes) << name.toStdString();
            }
        }
        if (HasFailure())
            return;
    }
}

// Kept edits that are not the user's own regular file, or whose journal
// beside them is not, are not opened: named, not called damaged, and left
// as they are.
TEST_F(DataAccessTest, KeptEditsThatAreNotTheUsersOwnRegularFilesAreNamedAndLeftAlone)
{
    const QString saved = dataFile(true, kDocumentApp, QStringLiteral("saved.qvdat"));
    const QString other = dataFile(true, kDocumentApp, QStringLiteral("other.qvdat"));
    const QString link = path(QStringLiteral("link.unsaved-20260101-000000.qvdat"));
    ASSERT_TRUE(QFile::link(other, link));
    const QString journaled = dataFile(true, kDocumentApp, QStringLiteral("journaled.unsaved-20260101-000000.qvdat"));
    ASSERT_TRUE(QFile::link(other, DaoDatabase::JournalName(journaled)));
    QList<std::pair<QString, QString>> cases = {{link, link}, {journaled, DaoDatabase::JournalName(journaled)}};
    if (::geteuid() == 0) {
        const QString foreign = dataFile(true, kDocumentApp, QStringLiteral("foreign.unsaved-20260101-000000.qvdat"));
        ASSERT_EQ(0, ::chown(QFile::encodeName(foreign).constData(), 65534, 65534));
        cases.append({foreign, foreign});
    }
    for (const auto& [kept, named] : cases) {
        SCOPED_TRACE(kept.toStdString());
        const QByteArray bytes = fileBytes(kept);
        ScriptedMessageBox box;
        auto h = handle(true, kDocumentApp);
        EXPECT_FALSE(h->FileOpen(saved, false, false, kept));
        EXPECT_NE(clsDataAccess::Failure::Damaged, h->LastFailure());
        EXPECT_FALSE(PromptsOf(box).filter(RegularFile::NotOwnRegularText(named)).isEmpty())
            << PromptsOf(box).join(u'|').toStdString();
        EXPECT_TRUE(workingCopies().isEmpty());
        EXPECT_EQ(fileBytes(kept), bytes);
    }
}

TEST_F(DataAccessTest, ACancelledLoadLeavesNoWorkingCopy)
{
    const QString file = savedDocument(QStringLiteral("c.qvkel"));
    events.clear();
    cancelNextLoad = true;
    auto h = handle();
    EXPECT_FALSE(h->FileOpen(file, false, false));
    EXPECT_TRUE(workingCopies().isEmpty());
    EXPECT_TRUE(h->TempFileName().isEmpty());
    EXPECT_FALSE(h->Database().IsOpen());
    EXPECT_EQ((QStringList{QStringLiteral("FileLoadBefore %1 old 4.10.0001").arg(file),
                           QStringLiteral("FileCloseBefore none")}),
              events);
}

TEST_F(DataAccessTest, ADamagedDocumentOffersRetryAndCancelWithCancelFirst)
{
    const QString file = savedDocument(QStringLiteral("d.qvkel"));
    writeBytes(file, fileBytes(file).chopped(7));
    {
        ScriptedMessageBox box;
        box.Answer({MessageBoxService::Retry, MessageBoxService::Cancel});
        auto h = handle();
        EXPECT_FALSE(h->FileOpen(file, false, false));
        ASSERT_EQ(2, box.Messages().size());
        for (const auto& m : box.Messages()) {
            EXPECT_TRUE(m.prompt.startsWith(QStringLiteral("ファイルが壊れているか途中で切れているため、読み込めません")));
            EXPECT_TRUE(m.prompt.endsWith(QStringLiteral("\r\n\r\n") + file)) << m.prompt.toStdString();
            EXPECT_FALSE(m.prompt.contains(QStringLiteral("(-1)")));
            // Reading the same bytes again cannot help: Enter gives Cancel.
            EXPECT_EQ(MessageBoxService::RetryCancel | MessageBoxService::Critical | MessageBoxService::DefaultButton2,
                      m.style);
        }
        EXPECT_TRUE(workingCopies().isEmpty());
    }
    {
        // With messages off the open gives up silently.
        ScriptedMessageBox box;
        auto h = handle();
        h->SetMessageEnabled(false);
        EXPECT_FALSE(h->FileOpen(file, false, false));
        EXPECT_TRUE(box.Messages().isEmpty());
        EXPECT_TRUE(workingCopies().isEmpty());
    }
}

TEST_F(DataAccessTest, SavingWritesCloseSaveReopenInOrder)
{
    auto h = handle();
    ASSERT_TRUE(h->FileOpen(QStringLiteral("物件2"), true, false));
    h->SetDisplayFileName(QStringLiteral("表示名"));
    EXPECT_EQ(QStringLiteral("表示名"), h->DisplayFileName());
    h->SetModifiedEnabled(false);
    h->SetModified(true);
    EXPECT_FALSE(h->Modified());
    h->SetModifiedEnabled(true);
    h->SetModified(true);
    h->SetModifiedEnabled(false);
    events.clear();

    const QString file = path(QStringLiteral("saved.qvkel"));
    bool written = false;
    ASSERT_TRUE(h->FileSaveAs(file, written, false, true));
    EXPECT_TRUE(written);
    EXPECT_EQ((QStringList{QStringLiteral("FileCloseBefore"), QStringLiteral("FileOpenAfter")}), events);
    EXPECT_FALSE(h->Modified()); // cleared whatever ModifiedEnabled says
    EXPECT_FALSE(h->NewFile());
    EXPECT_EQ(file, h->FileName());
    EXPECT_EQ(file, h->DisplayFileName());
    EXPECT_EQ(QStringLiteral("saved.qvkel"), h->FileTitle());
    EXPECT_EQ(QStringLiteral("saved"), h->FileBaseName());
    EXPECT_TRUE(h->FileDateTime().isValid());
    h->SetFileName(QStringLiteral("other")); // only a new file takes a name
    EXPECT_EQ(file, h->FileName());

    // Without Reopen the database stays closed and the working copy stays
    // until the handle is released.
    events.clear();
    ASSERT_TRUE(h->FileSaveAs(file, written, false, false));
    EXPECT_EQ((QStringList{QStringLiteral("FileCloseBefore")}), events);
    EXPECT_FALSE(h->Database().IsOpen());
    const QString copy = h->TempFileName();
    EXPECT_TRUE(QFileInfo::exists(copy));
    h.reset();
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST_F(DataAccessTest, ASaveThatWritesNothingIsNoSuccess)
{
    const QString file = savedDocument(QStringLiteral("keep.qvkel"));
    const QByteArray before = fileBytes(file);
    auto h = handle();
    ASSERT_TRUE(h->FileOpen(file, false, false));
    table.SetIndex(QStringLiteral("Main"));
    table.Seek(QStringLiteral("="), 1);
    table.Edit();
    table.SetValue(QStringLiteral("C"), 9.5); // a currency value cannot be packed
    ASSERT_TRUE(h->RecordUpdate(table));
    ASSERT_TRUE(h->Modified());

    ScriptedMessageBox box;
    bool written = true;
    EXPECT_FALSE(h->FileSaveAs(file, written, false, true));
    EXPECT_FALSE(written);
    ASSERT_EQ(1, box.Messages().size());
    EXPECT_EQ(QStringLiteral("DataType = 5 このデータ型はサポートしていません。"), box.Messages()[0].prompt);
    EXPECT_EQ(before, fileBytes(file));
    EXPECT_TRUE(h->Modified());
    // The document is open again, with its change.
    ASSERT_TRUE(h->Database().IsOpen());
    table.SetIndex(QStringLiteral("Main"));
    table.Seek(QStringLiteral("="), 1);
    EXPECT_EQ(9.5, table.Value(QStringLiteral("C")).ToDouble());

    // A write error offers Retry and Cancel; Cancel gives the tables back.
    table.Edit();
    table.SetValue(QStringLiteral("C"), 0);
    h->RecordUpdate(table);
    const QString unreachable = path(QStringLiteral("no such folder/x.qvkel"));
    box.Answer({MessageBoxService::Retry, MessageBoxService::Cancel});
    events.clear();
    EXPECT_FALSE(h->FileSaveAs(unreachable, written, false, true));
    EXPECT_FALSE(written);
    ASSERT_EQ(3, box.Messages().size());
    EXPECT_EQ(MessageBoxService::RetryCancel | MessageBoxService::Critical, box.Messages()[2].style);
    EXPECT_TRUE(h->Database().IsOpen());
    EXPECT_EQ((QStringList{QStringLiteral("FileCloseBefore"), QStringLiteral("FileOpenAfter")}), events);
    EXPECT_EQ(file, h->FileName());
}

TEST_F(DataAccessTest, RecordUpdateMarksOnlyRealChanges)
{
    struct Case {
        const char* what;
        QString field;
        DaoValue value;
        bool changed;
    };
    const QList<Case> cases = {
        {"the same text", QStringLiteral("Name"), QStringLiteral("One"), false},
        {"a change of letter case", QStringLiteral("Name"), QStringLiteral("ONE"), true},
        {"Null to Null", QStringLiteral("Note"), DaoValue(), false},
        {"Null to the empty text", QStringLiteral("Note"), QString(), true},
        {"the same number", QStringLiteral("Amount"), 1.5, false},
        {"the same number given as text", QStringLiteral("Amount"), QStringLiteral("1.5"), false},
        {"another number", QStringLiteral("Amount"), 2.5, true},
        {"a number to Null", QStringLiteral("Amount"), DaoValue(), true},
    };
    for (const Case& c : cases) {
        auto h = handle();
        ASSERT_TRUE(h->FileOpen(QStringLiteral("新規"), true, false));
        table.SetIndex(QStringLiteral("Main"));
        table.Seek(QStringLiteral("="), 1);
        table.Edit();
        table.SetValue(c.field, c.value);
        EXPECT_EQ(c.changed, h->RecordUpdate(table)) << c.what;
        EXPECT_EQ(c.changed, h->Modified()) << c.what;
        EXPECT_EQ(int(Dao::dbEditNone), table.EditMode()) << c.what;
        if (c.changed) {
            EXPECT_EQ(c.value, table.Value(c.field)) << c.what;
        }
    }

    auto h = handle();
    ASSERT_TRUE(h->FileOpen(QStringLiteral("新規"), true, false));
    EXPECT_FALSE(h->RecordUpdate(table)); // nothing pending
    // With ModifiedEnabled off a changed row is still stored.
    h->SetModifiedEnabled(false);
    table.MoveFirst();
    table.Edit();
    table.SetValue(QStringLiteral("Name"), QStringLiteral("Changed"));
    EXPECT_TRUE(h->RecordUpdate(table));
    EXPECT_FALSE(h->Modified());
    EXPECT_EQ(QStringLiteral("Changed"), table.Value(QStringLiteral("Name")).ToText());
    h->SetModifiedEnabled(true);
    // Once modified, an edit is stored without comparing; a deletion marks.
    table.AddNew();
    table.SetValue(QStringLiteral("ID"), 9);
    EXPECT_TRUE(h->RecordUpdate(table));
    EXPECT_TRUE(h->Modified());
    table.MoveFirst();
    table.Edit();
    EXPECT_TRUE(h->RecordUpdate(table));
    h->SetModified(false);
    h->RecordDelete(table);
    EXPECT_TRUE(h->Modified());
}

TEST(MakeTempFileName, AMissingTemporaryFolderFallsBackToARealOne)
{
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.filePath(QStringLiteral("missing"))));
    const QString system = modDataAccess::SystemTempFolder();
    const QString registry = clsRegistry::Program().TempFolder();
    const QString made = modDataAccess::MakeTempFileName(QStringLiteral("PrD"), QString(), QString());
    qputenv("TMPDIR", saved);
    for (const QString& folder : {system, registry}) {
        EXPECT_NE(folder, QStringLiteral("/"));
        EXPECT_TRUE(folder.endsWith(QLatin1Char('/'))) << folder.toStdString();
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    }
    EXPECT_EQ(QFileInfo(made).absolutePath() + QLatin1Char('/'), system);
    EXPECT_TRUE(QFile::remove(made));
}

TEST(MakeTempFileName, GivesUniqueFilesAndFreeNumberedNames)
{
    QTemporaryDir dir;
    const QString a = modDataAccess::MakeTempFileName(QStringLiteral("PrDocument"), dir.path(), QString());
    const QString b = modDataAccess::MakeTempFileName(QStringLiteral("PrDocument"), dir.path() + QLatin1Char('/'), QString());
    EXPECT_NE(a, b);
    for (const QString& f : {a, b}) {
        EXPECT_TRUE(QFileInfo(f).fileName().startsWith(QStringLiteral("PrD")));
        EXPECT_TRUE(f.endsWith(QStringLiteral(".tmp")));
        EXPECT_EQ(0, QFileInfo(f).size());
        EXPECT_EQ(dir.path(), QFileInfo(f).absolutePath());
    }
    try {
        modDataAccess::MakeTempFileName(QStringLiteral("x"), dir.filePath(QStringLiteral("missing")), QString());
        FAIL() << "a missing folder gave a name";
    } catch (const DaoError& e) {
        EXPECT_EQ(-1, e.Number());
        EXPECT_EQ(QStringLiteral("GetTempFileName の Error 2"), e.Description());
    }

    // Named: the first name that can be opened for writing; a held name is
    // counted up, an existing free one is used as it is.
    writeBytes(dir.filePath(QStringLiteral("book.xls")), QByteArray("kept"));
    EXPECT_EQ(dir.filePath(QStringLiteral("book.xls")),
              modDataAccess::MakeTempFileName(QString(), dir.path(), QStringLiteral("book.xls")));
    EXPECT_EQ(QByteArray("kept"), fileBytes(dir.filePath(QStringLiteral("book.xls"))));
    FileShareLock held;
    ASSERT_TRUE(held.OpenReadDenyWrite(dir.filePath(QStringLiteral("book.xls"))));
    EXPECT_EQ(dir.filePath(QStringLiteral("book2.xls")),
              modDataAccess::MakeTempFileName(QString(), dir.path(), QStringLiteral("book.xls")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("book2.xls"))));
    EXPECT_EQ(dir.filePath(QStringLiteral("sheet")),
              modDataAccess::MakeTempFileName(QString(), dir.path(), QStringLiteral("sheet")));
}

// A progress bar that runs a probe at every step of a pack, while the save
// is between closing the database and renaming the new file into place.
class ProbingProgressBar final : public ProgressBar
{
public:
    explicit ProbingProgressBar(std::function<void()> probe) : probe_(std::move(probe)) {}
    void SetMin(int) override {}
    void SetMax(int) override {}
    void SetValue(int value) override
    {
        value_ = value;
        probe_();
    }
    int Min() const override { return 0; }
    int Max() const override { return 0; }
    int Value() const override { return value_; }

private:
    std::function<void()> probe_;
    int value_ = 0;
};

TEST_F(DataAccessTest, TheDocumentStaysLockedAcrossASaveAndASecondInstanceOnlyReadsIt)
{
    const QString file = savedDocument(QStringLiteral("shared.qvkel"));
    auto h = handle();
    ASSERT_TRUE(h->FileOpen(file, false, false));
    ASSERT_FALSE(h->ReadOnly());

    // Another process tries to take the file for writing in the middle of
    // each save, and right after it.
    QList<int> writableDuringSave;
    ProbingProgressBar probe([&] {
        writableDuringSave << TestChild::run(QStringLiteral("CanOpenForWrite"), {file});
    });
    h->SetProgressBar(&probe);
    for (int save = 0; save < 3; ++save) {
        h->SetModified(true);
        bool written = false;
        ASSERT_TRUE(h->FileSaveAs(file, written, false, true));
        ASSERT_TRUE(written);
        EXPECT_EQ(0, TestChild::run(QStringLiteral("CanOpenForWrite"), {file})) << save;
    }
    h->SetProgressBar(nullptr);
    ASSERT_FALSE(writableDuringSave.isEmpty());
    EXPECT_EQ(QList<int>(writableDuringSave.size(), 0), writableDuringSave);

    // A second instance opens the document read-only and cannot save over
    // it; the first one's saves go on.
    const QByteArray saved = fileBytes(file);
    EXPECT_EQ(1 | 4, TestChild::run(QStringLiteral("OpenDocumentAndSaveOverIt"), {tempFolder(), templatePath(), file}));
    EXPECT_EQ(saved, fileBytes(file));
    bool written = false;
    h->SetModified(true);
    EXPECT_TRUE(h->FileSaveAs(file, written, false, true));
}

// While a save has the working copy closed (writing the file from it), the
// copy stays owned: another process finds its companion there and held.
TEST_F(DataAccessTest, AWorkingCopyStaysOwnedWhileASaveHasItClosed)
{
    const QString file = savedDocument(QStringLiteral("closed.qvkel"));
    auto h = handle();
    ASSERT_TRUE(h->FileOpen(file, false, false));
    const QString copy = h->TempFileName();
    QList<int> ownedDuringSave;
    ProbingProgressBar probe([&] {
        if (!h->Database().IsOpen())
            ownedDuringSave << TestChild::run(QStringLiteral("OwnedElsewhere"), {copy});
    });
    h->SetProgressBar(&probe);
    for (const bool reopen : {true, false}) {
        SCOPED_TRACE(reopen ? "reopened" : "left closed");
        ownedDuringSave.clear();
        h->SetModified(true);
        bool written = false;
        ASSERT_TRUE(h->FileSaveAs(file, written, false, reopen));
        ASSERT_TRUE(written);
        ASSERT_FALSE(ownedDuringSave.isEmpty());
        EXPECT_EQ(ownedDuringSave, QList<int>(ownedDuringSave.size(), 1));
        EXPECT_EQ(TestChild::run(QStringLiteral("OwnedElsewhere"), {copy}), 1);
    }
    h->SetProgressBar(nullptr);
}

TEST_F(DataAccessTest, ASaveOverAFileThatWasPutInPlaceOfTheOpenOneIsRefused)
{
    const QString file = savedDocument(QStringLiteral("replaced.qvkel"));
    auto h = handle();
    ASSERT_TRUE(h->FileOpen(file, false, false));

    // Another program writes its own file and renames it over the document.
    const QByteArray theirs = fileBytes(savedDocument(QStringLiteral("theirs.qvkel"))) + "theirs";
    writeBytes(path(QStringLiteral("theirs.new")), theirs);
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("theirs.new")), path(QStringLiteral("moved.tmp"))));
    ASSERT_EQ(0, ::rename(QFile::encodeName(path(QStringLiteral("moved.tmp"))).constData(),
                          QFile::encodeName(file).constData()));

    ScriptedMessageBox box;
    bool written = true;
    h->SetModified(true);
    EXPECT_FALSE(h->FileSaveAs(file, written, false, true));
    EXPECT_FALSE(written);
    ASSERT_EQ(1, box.Messages().size());
    EXPECT_EQ(QStringLiteral("'") + file + QStringLiteral("' は、開いた後か最後に保存した後でほかのプログラムによって置き換えられたため、保存できません。"),
              box.Messages()[0].prompt);
    EXPECT_EQ(theirs, fileBytes(file));
    EXPECT_TRUE(h->Database().IsOpen());
    // Under another name the document still saves.
    EXPECT_TRUE(h->FileSaveAs(path(QStringLiteral("mine.qvkel")), written, false, true));
    EXPECT_TRUE(written);
}

// Another program changes the open file after it was read, each way its
// stamp tells (the file renamed over it, its size, its modification time,
// only its change time): every save over it says so, as often as it is
// tried, and leaves that program's bytes; the edits stay open and save
// under another name. Packed documents and plain data files alike.
TEST_F(DataAccessTest, ASaveOverAFileAnotherProgramChangedSinceItWasReadIsRefused)
{
    const auto writeInPlace = [](const QString& file, const QByteArray& bytes) {
        WaitForTheClockPastLastChange(file);
        writeBytes(file, bytes); // as `cp` does: the same file, truncated and written
    };
    struct Case
    {
        const char* name;
        // What the other program does to the file, given another version of it.
        std::function<void(const QString& file, const QByteArray& theirs)> change;
        bool replaced;
    };
    const QList<Case> cases = {
        {"another version copied over it", writeInPlace, false},
        {"the same size written over it",
         [&](const QString& file, const QByteArray&) {
             QByteArray bytes = fileBytes(file);
             bytes[bytes.size() - 1] = char(bytes.back() ^ 0x5a);
             writeInPlace(file, bytes);
         },
         false},
        {"its modification time set back",
         [&](const QString& file, const QByteArray&) {
             struct stat before;
             ASSERT_EQ(0, ::stat(QFile::encodeName(file).constData(), &before));
             QByteArray bytes = fileBytes(file);
             bytes[bytes.size() - 1] = char(bytes.back() ^ 0x5a);
             writeInPlace(file, bytes);
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(0, ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0));
         },
         false},
        {"another file renamed over it",
         [&](const QString& file, const QByteArray& theirs) {
             writeBytes(file + QStringLiteral(".new"), theirs);
             ASSERT_EQ(0, ::rename(QFile::encodeName(file + QStringLiteral(".new")).constData(),
                                   QFile::encodeName(file).constData()));
         },
         true},
    };
    for (const bool plain : {false, true}) {
        const QString app = plain ? QStringLiteral("Kel 4 Master File") : kDocumentApp;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(plain ? "plain: " : "packed: ") + c.name);
            const QString file = path(QStringLiteral("%1 %2.data").arg(plain ? "plain" : "packed", c.name));
            const QString theirsFile = file + QStringLiteral(".theirs");
            if (plain) {
                buildDatabase(file, smallSchema(app));
            } else {
                ASSERT_TRUE(QFile::copy(savedDocument(QStringLiteral("saved.qvkel")), file));
            }
            // Another version of the file: one more record.
            {
                ASSERT_TRUE(QFile::copy(file, theirsFile));
                auto other = handle(plain, app);
                ASSERT_TRUE(other->FileOpen(theirsFile, false, false));
                table.AddNew();
                table.SetValue(QStringLiteral("ID"), 77);
                table.SetValue(QStringLiteral("Name"), QStringLiteral("theirs"));
                other->RecordUpdate(table);
                bool written = false;
                ASSERT_TRUE(other->FileSaveAs(theirsFile, written, false, false));
            }
            auto h = handle(plain, app);
            ASSERT_TRUE(h->FileOpen(file, false, false));
            table.AddNew();
            table.SetValue(QStringLiteral("ID"), 5);
            table.SetValue(QStringLiteral("Name"), QStringLiteral("mine"));
            h->RecordUpdate(table);

            c.change(file, fileBytes(theirsFile));
            if (::testing::Test::HasFatalFailure())
                return;
            const QByteArray theirs = fileBytes(file);
            const QString word = QLatin1Char('\'') + file
                                 + (c.replaced ? QStringLiteral("' は、開いた後か最後に保存した後でほかのプログラムによって置き換えられたため、保存できません。")
                                               : QStringLiteral("' は、開いた後か最後に保存した後でほかのプログラムによって書き換えられたため、保存できません。"));
            for (int save = 1; save <= 5; ++save) {
                SCOPED_TRACE(save);
                ScriptedMessageBox box;
                bool written = true;
                EXPECT_FALSE(h->FileSaveAs(file, written, false, true));
                EXPECT_FALSE(written);
                EXPECT_EQ(PromptsOf(box), QStringList{word});
                EXPECT_EQ(theirs, fileBytes(file));
                EXPECT_TRUE(h->Modified());
                EXPECT_TRUE(h->Database().IsOpen());
            }
            // Under another name the edits save.
            const QString mine = file + QStringLiteral(".mine");
            bool written = false;
            EXPECT_TRUE(h->FileSaveAs(mine, written, false, true));
            EXPECT_TRUE(written);
            EXPECT_EQ(h->FileName(), mine);
        }
    }
}

// The version a save writes over is the one the handle last wrote: saves
// one after another, and saves after a save under another name, go through;
// another program's copy over the file then saved is still said.
TEST_F(DataAccessTest, ASaveWritesOverTheVersionItWroteItselfAndNoOther)
{
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain" : "packed");
        const QString app = plain ? QStringLiteral("Kel 4 Master File") : kDocumentApp;
        const QString file = path(plain ? QStringLiteral("own.db") : QStringLiteral("own.qvkel"));
        if (plain)
            buildDatabase(file, smallSchema(app));
        else
            ASSERT_TRUE(QFile::copy(savedDocument(QStringLiteral("saved.qvkel")), file));
        auto h = handle(plain, app);
        ASSERT_TRUE(h->FileOpen(file, false, false));
        ScriptedMessageBox box;
        const auto editAndSave = [&](const QString& target, int id) {
            table.AddNew();
            table.SetValue(QStringLiteral("ID"), id);
            h->RecordUpdate(table);
            bool written = false;
            return h->FileSaveAs(target, written, false, true) && written;
        };
        const QString other = file + QStringLiteral(".as");
        EXPECT_TRUE(editAndSave(file, 10));
        EXPECT_TRUE(editAndSave(file, 11));
        EXPECT_TRUE(editAndSave(other, 12));
        EXPECT_TRUE(editAndSave(other, 13));
        EXPECT_TRUE(PromptsOf(box).isEmpty()) << PromptsOf(box).join(QLatin1Char('|')).toStdString();

        // The file saved under another name is the one known now.
        const QByteArray theirs = fileBytes(file);
        WaitForTheClockPastLastChange(other);
        writeBytes(other, theirs);
        EXPECT_FALSE(editAndSave(other, 14));
        EXPECT_EQ(PromptsOf(box),
                  QStringList{QLatin1Char('\'') + other
                              + QStringLiteral("' は、開いた後か最後に保存した後でほかのプログラムによって書き換えられたため、保存できません。")});
        EXPECT_EQ(theirs, fileBytes(other));
    }
}

// An act of another program that changes no byte of the open file, then
// an edit and a save, twice over (the file known by the open's read, then
// by the save's write): every save writes, with no word. Packed documents
// (asked as the document's save asks) and plain data files (refused as the
// per-user data's saves are) alike. False when the act could not be done
// here (Skip says why).
class MetadataActs
{
public:
    using Act = std::function<bool(const QString& File, int Round, QString& Skip)>;

    static bool ChmodToItsMode(const QString& File, int, QString&)
    {
        struct stat st;
        return ::stat(QFile::encodeName(File).constData(), &st) == 0
               && ::chmod(QFile::encodeName(File).constData(), st.st_mode & 07777) == 0;
    }
    static bool TouchBackToItsTime(const QString& File, int, QString&)
    {
        struct stat st;
        if (::stat(QFile::encodeName(File).constData(), &st) != 0)
            return false;
        const timespec times[2] = {st.st_atim, st.st_mtim};
        return ::utimensat(AT_FDCWD, QFile::encodeName(File).constData(), times, 0) == 0;
    }
    static bool HardLink(const QString& File, int Round, QString&)
    {
        return ::link(QFile::encodeName(File).constData(),
                      QFile::encodeName(File + QStringLiteral(".link%1").arg(Round)).constData())
               == 0;
    }
    // GNU tar backing the folder up, putting back the access times it read.
    static bool ReadingBackup(const QString& File, int Round, QString&)
    {
        const QString tar = QStandardPaths::findExecutable(QStringLiteral("tar"));
        if (tar.isEmpty()) {
            // Read as a backup reads, the access time put back as it does.
            struct stat st;
            if (::stat(QFile::encodeName(File).constData(), &st) != 0)
                return false;
            fileBytes(File);
            const timespec times[2] = {st.st_atim, {0, UTIME_OMIT}};
            return ::utimensat(AT_FDCWD, QFile::encodeName(File).constData(), times, 0) == 0;
        }
        QProcess p;
        p.start(tar, {QStringLiteral("--atime-preserve=replace"), QStringLiteral("-cf"),
                      File + QStringLiteral(".backup%1.tar").arg(Round), QStringLiteral("-C"),
                      QFileInfo(File).absolutePath(), QFileInfo(File).fileName()});
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    // A synchronising client's extended attribute, where the file system
    // takes one.
    static bool ExtendedAttribute(const QString& File, int Round, QString& Skip)
    {
        const QByteArray value = QByteArray::number(Round);
        if (::setxattr(QFile::encodeName(File).constData(), "user.kel.sync", value.constData(), size_t(value.size()), 0)
            == 0)
            return true;
        if (errno == ENOTSUP || errno == EPERM)
            Skip = QStringLiteral("the file system of the test's folder takes no extended attribute of the user: ")
                   + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // A copy of the same bytes put in its place (a synchronising tool that
    // writes a file aside and renames it over).
    static bool SameBytesRenamedOver(const QString& File, int, QString&)
    {
        writeBytes(File + QStringLiteral(".new"), fileBytes(File));
        return ::rename(QFile::encodeName(File + QStringLiteral(".new")).constData(), QFile::encodeName(File).constData())
               == 0;
    }
};

class DataAccessMetadataTest : public DataAccessTest
{
protected:
    // Act, then an edit and a save, twice; the saves write with no word.
    // Skip: why the act cannot be done here ("" when it was done).
    void saveAfter(const MetadataActs::Act& act, QString& Skip)
    {
        for (const bool plain : {false, true}) {
            SCOPED_TRACE(plain ? "plain" : "packed");
            const QString app = plain ? QStringLiteral("Kel 4 Master File") : kDocumentApp;
            const QString file = dataFile(plain, app, QStringLiteral("metadata%1.%2").arg(++files).arg(plain ? "db" : "qvkel"));
            auto h = handle(plain, app);
            ASSERT_TRUE(h->FileOpen(file, false, false));
            ScriptedMessageBox box;
            for (int round = 1; round <= 2; ++round) {
                SCOPED_TRACE(round);
                table.AddNew();
                table.SetValue(QStringLiteral("ID"), 100 + round);
                h->RecordUpdate(table);
                // The act moves the change time (not within the tick of the
                // last change).
                WaitForTheClockPastLastChange(file);
                const std::optional<FileVersion> before = FileVersion::Of(file);
                if (!act(file, round, Skip))
                    return;
                ASSERT_TRUE(before);
                ASSERT_NE(FileVersion::Of(file), before) << "the act moved nothing of the file's stamp";
                const QByteArray old = fileBytes(file);
                bool written = false;
                EXPECT_TRUE(h->FileSaveAs(file, written, false, true,
                                          plain ? clsDataAccess::OtherVersion::Refuse : clsDataAccess::OtherVersion::Ask));
                EXPECT_TRUE(written);
                EXPECT_EQ(PromptsOf(box), QStringList());
                EXPECT_NE(old, fileBytes(file));
                EXPECT_FALSE(h->Modified());
            }
            h.reset();
            // The file holds the edits of both saves.
            auto again = handle(plain, app);
            ASSERT_TRUE(again->FileOpen(file, false, true));
            table.SetIndex(QStringLiteral("Main"));
            table.Seek(QStringLiteral("="), 102);
            EXPECT_FALSE(table.NoMatch());
        }
    }

    int files = 0;
};

TEST_F(DataAccessMetadataTest, ASaveWritesOverAFileWhoseBytesAreTheOnesKnownWhateverItsStampSays)
{
    const struct
    {
        const char* name;
        MetadataActs::Act act;
    } cases[] = {
        {"chmod to the mode it has", &MetadataActs::ChmodToItsMode},
        {"touched back to its time", &MetadataActs::TouchBackToItsTime},
        {"a hard link made beside it", &MetadataActs::HardLink},
        {"a backup that puts the access time back", &MetadataActs::ReadingBackup},
        {"a copy of the same bytes renamed over it", &MetadataActs::SameBytesRenamedOver},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString skip;
        saveAfter(c.act, skip);
        EXPECT_EQ(skip.toStdString(), "");
    }
}

TEST_F(DataAccessMetadataTest, ASaveWritesOverAFileThatOnlyGotAnExtendedAttribute)
{
    QString skip;
    saveAfter(&MetadataActs::ExtendedAttribute, skip);
    if (!skip.isEmpty())
        GTEST_SKIP() << skip.toStdString();
}

// A copy of the same bytes put in the document's place, which another
// instance then took as its one writer: that instance's file is not
// written over (in use); once it lets go, the save writes.
TEST_F(DataAccessTest, AFileOfTheSameBytesPutInPlaceIsNotWrittenWhileAnotherInstanceWritesIt)
{
    const QString file = savedDocument(QStringLiteral("taken.qvkel"));
    auto h = openEdited(file);
    ASSERT_TRUE(h->Database().IsOpen());
    const QByteArray same = fileBytes(file);
    writeBytes(file + QStringLiteral(".new"), same);
    ASSERT_EQ(0, ::rename(QFile::encodeName(file + QStringLiteral(".new")).constData(), QFile::encodeName(file).constData()));
    {
        TestChild other(QStringLiteral("HoldLock"), {QStringLiteral("sole-writer"), file});
        ASSERT_EQ(other.start(), 1);
        ScriptedMessageBox box;
        box.Answer({MessageBoxService::Cancel});
        bool written = true;
        EXPECT_FALSE(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask));
        EXPECT_FALSE(written);
        ASSERT_EQ(1, box.Messages().size());
        EXPECT_TRUE(box.Messages()[0].prompt.startsWith(DaoError::Standard(DaoErr::FileInUse, file).Description()))
            << box.Messages()[0].prompt.toStdString();
        EXPECT_EQ(same, fileBytes(file));
        EXPECT_TRUE(h->Modified());
        other.release();
    }
    ScriptedMessageBox box;
    bool written = false;
    EXPECT_TRUE(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask));
    EXPECT_TRUE(written);
    EXPECT_EQ(PromptsOf(box), QStringList());
    EXPECT_NE(same, fileBytes(file));
}

// A file system whose times have whole seconds (or none) shows a copy of
// the same size written within the second by no field of its stamp (played
// here: every stamp shown as it was): the bytes tell it, and it is not
// written over unsaid.
TEST_F(DataAccessTest, ACopyOfTheSameSizeIsCaughtWhenEveryFieldOfTheStampIsAlike)
{
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain" : "packed");
        const QString app = plain ? QStringLiteral("Kel 4 Master File") : kDocumentApp;
        const QString file = dataFile(plain, app, plain ? QStringLiteral("coarse.db") : QStringLiteral("coarse.qvkel"));
        auto h = openEdited(file, plain, app);
        ASSERT_TRUE(h->Database().IsOpen());
        const std::optional<FileVersion> known = FileVersion::Of(file);
        ASSERT_TRUE(known);
        const FileReadSeam seam({}, [&](const QString& Path, FileVersion& Stamp) {
            if (QFileInfo(Path).fileName() == QFileInfo(file).fileName()) {
                const QByteArray digest = Stamp.digest;
                Stamp = *known;
                Stamp.digest = digest;
            }
        });
        QByteArray theirs = fileBytes(file);
        theirs[theirs.size() - 1] = char(theirs.back() ^ 0x5a);
        writeBytes(file, theirs);
        for (int save = 1; save <= 2; ++save) {
            SCOPED_TRACE(save);
            ScriptedMessageBox box;
            bool written = true;
            EXPECT_FALSE(h->FileSaveAs(file, written, false, true));
            EXPECT_FALSE(written);
            EXPECT_EQ(PromptsOf(box),
                      QStringList{QLatin1Char('\'') + file
                                  + QStringLiteral("' は、開いた後か最後に保存した後でほかのプログラムによって書き換えられたため、保存できません。")});
            EXPECT_EQ(theirs, fileBytes(file));
            EXPECT_TRUE(h->Modified());
        }
    }
}

// The document's save over a file another program wrote other bytes to,
// in place or by a file put in its place: asked once the new file is
// packed whole, No (the default, which a message no one sees gets) drops
// that new file (none is left beside the document), the file as that
// program left it and the edits open; nothing sticks, and Yes puts the
// packed file in place with no second pack.
TEST_F(DataAccessTest, TheDocumentsSaveOverAnotherProgramsVersionAsksAndWritesOnlyOnYes)
{
    const struct
    {
        const char* name;
        bool renamed;
    } cases[] = {{"copied over in place", false}, {"put in its place", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = savedDocument(QStringLiteral("asked %1.qvkel").arg(c.name));
        auto h = openEdited(file);
        ASSERT_TRUE(h->Database().IsOpen());
        const QByteArray theirs = fileBytes(savedDocument(QStringLiteral("theirs %1.qvkel").arg(c.name))) + "theirs";
        if (c.renamed) {
            writeBytes(file + QStringLiteral(".new"), theirs);
            ASSERT_EQ(0, ::rename(QFile::encodeName(file + QStringLiteral(".new")).constData(),
                                  QFile::encodeName(file).constData()));
        } else {
            writeBytes(file, theirs);
        }
        int packed = 0;
        ProbingProgressBar probe([&] { ++packed; });
        h->SetProgressBar(&probe);
        const QString question = clsDataAccess::OverOtherVersionText(file);
        const auto scratchFiles = [&] {
            return QDir(QFileInfo(file).absolutePath()).entryList({QStringLiteral("~~~*")}, QDir::Files | QDir::Hidden);
        };
        int packs = 0;
        int onePack = 0;
        for (const bool unseen : {false, true}) {
            SCOPED_TRACE(unseen ? "no one answers" : "No");
            ScriptedMessageBox box;
            if (!unseen)
                box.Answer({MessageBoxService::No});
            bool written = true;
            EXPECT_FALSE(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask));
            EXPECT_FALSE(written);
            ASSERT_EQ(PromptsOf(box), QStringList{question});
            EXPECT_EQ(box.Messages()[0].style,
                      MessageBoxService::YesNo | MessageBoxService::Exclamation | MessageBoxService::DefaultButton2);
            if (++packs == 1)
                onePack = packed;
            EXPECT_GT(onePack, 0);
            EXPECT_EQ(packed, packs * onePack);
            EXPECT_EQ(scratchFiles(), QStringList());
            EXPECT_EQ(theirs, fileBytes(file));
            EXPECT_TRUE(h->Modified());
            EXPECT_TRUE(h->Database().IsOpen());
        }
        ScriptedMessageBox box;
        box.Answer({MessageBoxService::Yes});
        // While the question waits, the document's tables are open (a page
        // stores an entry the box ended): stored after the pack, such an
        // edit keeps the document modified, and the next save writes it.
        bool openWhileAsked = false;
        const ActingMessageBox during([&](int) {
            openWhileAsked = h->Database().IsOpen();
            if (!openWhileAsked)
                return;
            table.AddNew();
            table.SetValue(QStringLiteral("ID"), 7);
            h->RecordUpdate(table);
        });
        bool written = false;
        EXPECT_TRUE(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask));
        EXPECT_TRUE(written);
        EXPECT_TRUE(openWhileAsked);
        EXPECT_TRUE(h->Modified());
        EXPECT_EQ(PromptsOf(box), QStringList{question});
        EXPECT_EQ(packed, (packs + 1) * onePack);
        EXPECT_EQ(scratchFiles(), QStringList());
        EXPECT_NE(theirs, fileBytes(file));
        // The version written is the one known now: the next save asks nothing.
        table.AddNew();
        table.SetValue(QStringLiteral("ID"), 6);
        h->RecordUpdate(table);
        EXPECT_TRUE(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask));
        EXPECT_EQ(PromptsOf(box), QStringList{question});
        EXPECT_FALSE(h->Modified());
        h->SetProgressBar(nullptr);
        h.reset();
        auto again = handle();
        ASSERT_TRUE(again->FileOpen(file, false, true));
        table.SetIndex(QStringLiteral("Main"));
        for (const int id : {5, 6, 7}) {
            table.Seek(QStringLiteral("="), id);
            EXPECT_FALSE(table.NoMatch()) << id;
        }
    }
}

// Save As onto the document's own file, which the file dialog asked to
// replace: written over whatever another program left there, with no word.
TEST_F(DataAccessTest, SaveAsOntoTheDocumentsOwnFileWritesOverAnotherProgramsVersion)
{
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "put in its place" : "copied over in place");
        const QString file = savedDocument(QStringLiteral("own%1.qvkel").arg(renamed));
        auto h = openEdited(file);
        ASSERT_TRUE(h->Database().IsOpen());
        const QByteArray theirs = fileBytes(file) + "theirs";
        writeBytes(file + QStringLiteral(".new"), theirs);
        ASSERT_EQ(0, ::rename(QFile::encodeName(file + QStringLiteral(".new")).constData(),
                              QFile::encodeName(renamed ? file : file + QStringLiteral(".aside")).constData()));
        if (!renamed)
            writeBytes(file, theirs);
        ScriptedMessageBox box;
        bool written = false;
        EXPECT_TRUE(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::WriteOver));
        EXPECT_TRUE(written);
        EXPECT_EQ(PromptsOf(box), QStringList());
        EXPECT_NE(theirs, fileBytes(file));
        // It holds the one writer's lock of the file written.
        EXPECT_EQ(0, TestChild::run(QStringLiteral("CanOpenForWrite"), {file}));
    }
}

// Another program writes the document while the save packs it, after the
// save's first look: asked just before the file would be replaced; No
// leaves that program's bytes, Yes writes.
TEST_F(DataAccessTest, AFileAnotherProgramWritesWhileTheDocumentsSaveIsUnderWayIsAskedAbout)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        const QString file = savedDocument(QStringLiteral("during%1.qvkel").arg(yes));
        const QByteArray theirs = fileBytes(file) + QByteArray("theirs");
        auto h = handle();
        ASSERT_TRUE(h->FileOpen(file, false, false));
        bool copied = false;
        ProbingProgressBar probe([&] {
            if (!std::exchange(copied, true))
                writeBytes(file, theirs);
        });
        h->SetProgressBar(&probe);
        ScriptedMessageBox box;
        box.Answer({yes ? MessageBoxService::Yes : MessageBoxService::No});
        bool written = !yes;
        h->SetModified(true);
        EXPECT_EQ(yes, h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask));
        h->SetProgressBar(nullptr);
        EXPECT_TRUE(copied);
        EXPECT_EQ(yes, written);
        EXPECT_EQ(PromptsOf(box), QStringList{clsDataAccess::OverOtherVersionText(file)});
        EXPECT_EQ(!yes, theirs == fileBytes(file));
        EXPECT_EQ(!yes, h->Modified());
        EXPECT_TRUE(h->Database().IsOpen());
    }
}

// A file at the path far larger than any document is another version by
// its size alone: said so, its bytes never read. The bound on a save
// refuses a document larger than it, the file untouched.
TEST_F(DataAccessTest, TheBoundOfADocumentHoldsForTheFileLookedAtAndTheFileWritten)
{
    const QString file = savedDocument(QStringLiteral("bound.qvkel"));
    auto h = openEdited(file);
    ASSERT_TRUE(h->Database().IsOpen());
    const QByteArray before = fileBytes(file);
    {
        ASSERT_TRUE(QFile::resize(file, 4LL * 1024 * 1024 * 1024));
        const FileReadSeam seam([&](FileReadSeam::Moment When, const QString& Path) {
            if (Path == file && (When == FileReadSeam::Moment::BeforeBytes || When == FileReadSeam::Moment::AfterBytes))
                throw std::runtime_error("the file is read");
        });
        ScriptedMessageBox box;
        bool written = true;
        EXPECT_FALSE(h->FileSaveAs(file, written, false, true));
        EXPECT_EQ(PromptsOf(box),
                  QStringList{QLatin1Char('\'') + file
                              + QStringLiteral("' は、開いた後か最後に保存した後でほかのプログラムによって書き換えられたため、保存できません。")});
        EXPECT_EQ(4LL * 1024 * 1024 * 1024, QFileInfo(file).size());
    }
    writeBytes(file, before);
    struct Bound
    {
        explicit Bound(qint64 bytes) { clsFileAccess::SetMaxFileBytes(bytes); }
        ~Bound() { clsFileAccess::SetMaxFileBytes(0); }
    } bound(before.size() - 1);
    ScriptedMessageBox box;
    box.Answer({MessageBoxService::Cancel});
    bool written = true;
    EXPECT_FALSE(h->FileSaveAs(file, written, false, true));
    EXPECT_FALSE(written);
    ASSERT_EQ(1, box.Messages().size());
    EXPECT_TRUE(box.Messages()[0].prompt.startsWith(QStringLiteral("文書が大きすぎるため、保存できません（")))
        << box.Messages()[0].prompt.toStdString();
    EXPECT_TRUE(box.Messages()[0].prompt.contains(QStringLiteral("保存できるのは %1 バイトまでです").arg(before.size() - 1)));
    EXPECT_EQ(before, fileBytes(file));
    EXPECT_TRUE(h->Modified());
}

// Another program copies over the document while a save packs it, after
// the save's first look: the file is not replaced, and the word says why.
TEST_F(DataAccessTest, AFileAnotherProgramWritesWhileASaveIsUnderWayIsNotWrittenOver)
{
    const QString file = savedDocument(QStringLiteral("during.qvkel"));
    const QByteArray theirs = fileBytes(savedDocument(QStringLiteral("theirs.qvkel"))) + QByteArray("theirs");
    auto h = handle();
    ASSERT_TRUE(h->FileOpen(file, false, false));
    bool copied = false;
    ProbingProgressBar probe([&] {
        if (!std::exchange(copied, true)) {
            WaitForTheClockPastLastChange(file);
            writeBytes(file, theirs);
        }
    });
    h->SetProgressBar(&probe);
    ScriptedMessageBox box;
    box.Answer({MessageBoxService::Cancel});
    bool written = true;
    h->SetModified(true);
    EXPECT_FALSE(h->FileSaveAs(file, written, false, true));
    h->SetProgressBar(nullptr);
    EXPECT_TRUE(copied);
    EXPECT_FALSE(written);
    ASSERT_EQ(1, box.Messages().size());
    EXPECT_EQ(QLatin1Char('\'') + file + QStringLiteral("' は、開いた後か最後に保存した後でほかのプログラムによって書き換えられたため、保存できません。"),
              box.Messages()[0].prompt);
    EXPECT_EQ(theirs, fileBytes(file));
    EXPECT_TRUE(h->Modified());
    EXPECT_TRUE(h->Database().IsOpen());
    // The next save is refused at once, before it packs.
    EXPECT_FALSE(h->FileSaveAs(file, written, false, true));
    EXPECT_EQ(2, box.Messages().size());
    EXPECT_EQ(theirs, fileBytes(file));
}

TEST_F(DataAccessTest, AFailedReopenAfterAFailedSaveIsReportedAndTheStateStaysUsable)
{
    const QString file = savedDocument(QStringLiteral("reopen.qvkel"));
    auto h = handle();
    ASSERT_TRUE(h->FileOpen(file, false, false));
    // The owner's tables cannot be opened again once (an engine failure).
    int failures = 1;
    h->FileOpenAfter = [&](DaoDatabase& db) {
        if (failures > 0) {
            --failures;
            throw DaoError(DaoErr::EngineFailure, QStringLiteral("テーブルを開けません。"));
        }
        table = db.OpenRecordset(QStringLiteral("T"));
    };

    ScriptedMessageBox box;
    box.Answer({MessageBoxService::Cancel, MessageBoxService::Cancel});
    bool written = true;
    EXPECT_FALSE(h->FileSaveAs(path(QStringLiteral("no such folder/x.qvkel")), written, false, true));
    EXPECT_FALSE(written);
    // The write error, then the failed reopen: both shown with Retry and Cancel.
    ASSERT_EQ(2, box.Messages().size());
    EXPECT_TRUE(box.Messages()[1].prompt.startsWith(QStringLiteral("テーブルを開けません。"))) << box.Messages()[1].prompt.toStdString();
    EXPECT_EQ(MessageBoxService::RetryCancel | MessageBoxService::Critical, box.Messages()[1].style);
    // Closed, without a lock, its working copy kept.
    EXPECT_FALSE(h->Database().IsOpen());
    EXPECT_TRUE(QFileInfo::exists(h->TempFileName()));
    EXPECT_EQ(1, TestChild::run(QStringLiteral("CanOpenForWrite"), {file}));

    // A later save writes the working copy and opens it again.
    EXPECT_TRUE(h->FileSaveAs(file, written, false, true));
    EXPECT_TRUE(written);
    EXPECT_TRUE(h->Database().IsOpen());
    EXPECT_EQ(2, table.RecordCount());
}

TEST_F(DataAccessTest, ASaveWhoseWorkingCopyCannotStoreItsEditsFailsAndKeepsThem)
{
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain" : "packed");
        const QString file = plain ? path(QStringLiteral("plain.db")) : savedDocument(QStringLiteral("full.qvkel"));
        if (plain)
            buildDatabase(file, smallSchema(QStringLiteral("Kel 4 Master File")));
        auto h = handle(plain, plain ? QStringLiteral("Kel 4 Master File") : kDocumentApp);
        ASSERT_TRUE(h->FileOpen(file, false, false));
        const QByteArray before = fileBytes(file);
        for (int id = 10; id < 3000; ++id) {
            table.AddNew();
            table.SetValue(QStringLiteral("ID"), id);
            table.SetValue(QStringLiteral("Name"), QStringLiteral("edited row %1").arg(id));
            h->RecordUpdate(table);
        }
        ScriptedMessageBox box;
        box.Answer({MessageBoxService::Cancel});
        bool written = true;
        {
            // The temporary folder is full: the working copy cannot grow.
            FileSizeLimit full(QFileInfo(h->TempFileName()).size());
            EXPECT_FALSE(h->FileSaveAs(file, written, false, true));
        }
        EXPECT_FALSE(written);
        ASSERT_EQ(1, box.Messages().size());
        EXPECT_EQ(QStringLiteral("一時フォルダ '") + tempFolder()
                      + QStringLiteral("' の作業用のファイルに書き込めません。一時フォルダのディスクの空き領域が不足しています。\n\n"
                                       "一時フォルダの不要なファイルを削除して空き領域を増やしてから、もう一度お試しください。\n\n")
                      + DaoError::Standard(DaoErr::DiskFull, h->TempFileName()).Description() + QStringLiteral("(3026)"),
                  box.Messages()[0].prompt);
        EXPECT_EQ(MessageBoxService::RetryCancel | MessageBoxService::Critical, box.Messages()[0].style);
        // Nothing was closed or lost, and the user's file is as it was.
        EXPECT_TRUE(h->Modified());
        EXPECT_TRUE(h->Database().IsOpen());
        EXPECT_TRUE(table.IsOpen());
        EXPECT_EQ(2 + 2990, table.RecordCount());
        EXPECT_EQ(before, fileBytes(file));
        if (plain) {
            // A copy written meanwhile holds every edit.
            const QString copy = path(QStringLiteral("kept.db"));
            h->WriteCopy(copy);
            DaoDatabase kept = DaoDatabase::Open(copy, true, true);
            EXPECT_EQ(2 + 2990, kept.OpenRecordset(QStringLiteral("T")).RecordCount());
            kept.Close();
        }

        // With room again the same save stores everything.
        EXPECT_TRUE(h->FileSaveAs(file, written, false, true));
        EXPECT_TRUE(written);
        EXPECT_FALSE(h->Modified());
        h.reset();
        auto again = handle(plain, plain ? QStringLiteral("Kel 4 Master File") : kDocumentApp);
        ASSERT_TRUE(again->FileOpen(file, false, false));
        EXPECT_EQ(2 + 2990, table.RecordCount());
    }
}

TEST_F(DataAccessTest, ADocumentWhoseFolderVanishedStaysOpenAndSavesElsewhere)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("stick"))));
    const QString file = savedDocument(QStringLiteral("stick/doc.qvkel"));
    auto h = handle();
    ASSERT_TRUE(h->FileOpen(file, false, false));
    table.AddNew();
    table.SetValue(QStringLiteral("ID"), 3);
    table.SetValue(QStringLiteral("Name"), QStringLiteral("Three"));
    h->RecordUpdate(table);
    // The stick is pulled: the folder is no longer there.
    ASSERT_TRUE(QDir().rename(path(QStringLiteral("stick")), path(QStringLiteral("gone"))));

    ScriptedMessageBox box;
    box.Answer({MessageBoxService::Cancel, MessageBoxService::Cancel});
    bool written = true;
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(h->FileSaveAs(file, written, false, true));
        EXPECT_FALSE(written);
        // Only the failed write is reported; the working copy is open again.
        ASSERT_EQ(attempt + 1, box.Messages().size());
        EXPECT_TRUE(h->Database().IsOpen());
        EXPECT_TRUE(h->Modified());
        EXPECT_EQ(3, table.RecordCount());
    }
    const QString elsewhere = path(QStringLiteral("elsewhere.qvkel"));
    EXPECT_TRUE(h->FileSaveAs(elsewhere, written, false, true));
    EXPECT_TRUE(written);
    EXPECT_EQ(elsewhere, h->FileName());
    EXPECT_EQ(0, TestChild::run(QStringLiteral("CanOpenForWrite"), {elsewhere}));
    h.reset();
    auto again = handle();
    ASSERT_TRUE(again->FileOpen(elsewhere, false, false));
    EXPECT_EQ(3, table.RecordCount());
}

TEST_F(DataAccessTest, AnOpenIntoAFullTemporaryFolderSaysTheDiskIsFull)
{
    const QString document = savedDocument(QStringLiteral("doc.qvkel"));
    const QString plainFile = path(QStringLiteral("plain.db"));
    buildDatabase(plainFile, smallSchema(QStringLiteral("Kel 4 Master File")));
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain" : "packed");
        auto h = handle(plain, plain ? QStringLiteral("Kel 4 Master File") : kDocumentApp);
        ScriptedMessageBox box;
        box.Answer({MessageBoxService::Cancel});
        {
            FileSizeLimit full(1);
            EXPECT_FALSE(h->FileOpen(plain ? plainFile : document, false, false));
        }
        ASSERT_EQ(1, box.Messages().size());
        const QString prompt = box.Messages()[0].prompt;
        // The temporary folder and the cause in words, what to do, then the
        // engine's own words; the user's file is not called damaged.
        EXPECT_TRUE(prompt.startsWith(QStringLiteral("一時フォルダ '") + tempFolder()
                                      + QStringLiteral("' に作業用のファイルを作成できません。一時フォルダのディスクの空き領域が不足しています。")))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QStringLiteral("ディスクの空き領域が不足しているため、'") + tempFolder()))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QStringLiteral("(3026)"))) << prompt.toStdString();
        EXPECT_FALSE(prompt.contains(QStringLiteral("壊れて"))) << prompt.toStdString();
        EXPECT_EQ(h->LastFailure(), clsDataAccess::Failure::TempFolder);
        // Making room helps: Retry is the default.
        EXPECT_EQ(box.Messages()[0].style & 0xF00, MessageBoxService::DefaultButton1);
        EXPECT_TRUE(workingCopies().isEmpty());
    }
}

TEST_F(DataAccessTest, NamedPipesAndFoldersAreRefusedWithTheirNameAndNeverWaitedOn)
{
    const QString pipe = path(QStringLiteral("pipe.qvkel"));
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(pipe).constData(), 0666));
    const QString folder = path(QStringLiteral("folder.qvdat"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Each check runs in a child that is stopped after ten seconds: an open
    // that waits on the pipe fails the test instead of hanging it.
    const struct {
        const char* what;
        QString file;
        bool plain;
        const char* appName;
    } opens[] = {
        {"document on a pipe", pipe, false, "Kel 4 Document File"},
        {"master data on a pipe", pipe, true, "Kel 4 Master File"},
        {"user data in a folder", folder, true, "Kel 4 UserData File"},
    };
    for (const auto& o : opens) {
        SCOPED_TRACE(o.what);
        EXPECT_EQ(1, TestChild::run(QStringLiteral("OpenRefusedWithItsName"),
                                    {tempFolder(), templatePath(), QString::fromUtf8(o.appName),
                                     QString::number(o.plain ? 1 : 0), o.file}));
    }
    // A save target that is a pipe.
    EXPECT_EQ(1, TestChild::run(QStringLiteral("SaveToAPipeRefused"), {tempFolder(), templatePath(), pipe}));
}

TEST_F(DataAccessTest, ScratchFilesLeftByAKilledSaveAreRemovedAtTheNextSave)
{
    const QString file = savedDocument(QStringLiteral("物件.qvkel"));
    // What a killed save leaves: a full scratch file named after the
    // document; one of another document and one that a save in progress
    // holds stay.
    const QString stale = path(QStringLiteral("~~~物件.qvkel.a1B2c3"));
    const QString otherDocument = path(QStringLiteral("~~~別.qvkel.a1B2c3"));
    const QString inProgress = path(QStringLiteral("~~~物件.qvkel.Zz9Yy8"));
    for (const QString& f : {stale, otherDocument, inProgress})
        writeBytes(f, fileBytes(file));
    TestChild saving(QStringLiteral("HoldLock"), {QStringLiteral("read-deny-write"), inProgress});
    ASSERT_EQ(1, saving.start());

    auto h = handle();
    ASSERT_TRUE(h->FileOpen(file, false, false));
    h->SetModified(true);
    bool written = false;
    ASSERT_TRUE(h->FileSaveAs(file, written, false, true));
    EXPECT_EQ((QStringList{QStringLiteral("~~~別.qvkel.a1B2c3"), QStringLiteral("~~~物件.qvkel.Zz9Yy8")}),
              filesStartingWith(dir.path(), QStringLiteral("~~~")));
    saving.release();
}

TEST_F(DataAccessTest, AWorkingCopyRemovedWhileOpenIsWrittenAgainAndEverySaveWorks)
{
    const QString document = savedDocument(QStringLiteral("doc.qvkel"));
    const QString plainFile = path(QStringLiteral("plain.db"));
    buildDatabase(plainFile, smallSchema(QStringLiteral("Kel 4 Master File")));
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain" : "packed");
        const QString file = plain ? plainFile : document;
        auto h = handle(plain, plain ? QStringLiteral("Kel 4 Master File") : kDocumentApp);
        ASSERT_TRUE(h->FileOpen(file, false, false));
        auto addRow = [&](int id) {
            table.AddNew();
            table.SetValue(QStringLiteral("ID"), id);
            table.SetValue(QStringLiteral("Name"), QStringLiteral("row %1").arg(id));
            h->RecordUpdate(table);
        };
        auto rowsIn = [&](const QString& saved) {
            auto reader = handle(plain, plain ? QStringLiteral("Kel 4 Master File") : kDocumentApp);
            return reader->FileOpen(saved, false, false) ? table.RecordCount() : -1;
        };
        ScriptedMessageBox box;
        bool written = false;

        // A cleaner of the temporary folder removes the working copy: Save
        // writes the edits from the open database and goes on with a copy.
        addRow(3);
        ASSERT_TRUE(QFile::remove(h->TempFileName()));
        EXPECT_TRUE(h->FileSaveAs(file, written, false, true));
        EXPECT_TRUE(written);
        EXPECT_TRUE(box.Messages().isEmpty()) << box.Messages().value(0).prompt.toStdString();
        EXPECT_TRUE(h->Database().IsOpen());
        EXPECT_TRUE(QFileInfo::exists(h->TempFileName()));
        EXPECT_EQ(3, table.RecordCount());

        // Removed again, together with its folder: Save As elsewhere works
        // too, and editing goes on.
        addRow(4);
        ASSERT_TRUE(QDir(tempFolder()).removeRecursively());
        const QString elsewhere = path(plain ? QStringLiteral("elsewhere.db") : QStringLiteral("elsewhere.qvkel"));
        EXPECT_TRUE(h->FileSaveAs(elsewhere, written, false, true));
        EXPECT_TRUE(written);
        EXPECT_TRUE(box.Messages().isEmpty()) << box.Messages().value(0).prompt.toStdString();
        addRow(5);
        EXPECT_EQ(5, table.RecordCount());
        h.reset();
        EXPECT_TRUE(workingCopies().isEmpty());

        EXPECT_EQ(3, rowsIn(file));
        EXPECT_EQ(4, rowsIn(elsewhere));
        QFile::remove(elsewhere);
    }
}

TEST_F(DataAccessTest, OnlyIfChangedWritesEditsTheEngineStillHoldsAndSkipsNone)
{
    const QString file = savedDocument(QStringLiteral("only.qvkel"));
    auto h = handle();
    ASSERT_TRUE(h->FileOpen(file, false, false));
    bool written = true;
    // Nothing changed: nothing to write.
    EXPECT_FALSE(h->FileSaveAs(file, written, true, true));
    EXPECT_FALSE(written);
    EXPECT_TRUE(h->Database().IsOpen());

    table.AddNew();
    table.SetValue(QStringLiteral("ID"), 3);
    ASSERT_TRUE(h->RecordUpdate(table));
    EXPECT_TRUE(h->FileSaveAs(file, written, true, true));
    EXPECT_TRUE(written);
    EXPECT_FALSE(h->Modified());
    h.reset();
    auto again = handle();
    ASSERT_TRUE(again->FileOpen(file, false, false));
    EXPECT_EQ(3, table.RecordCount());
}

} // namespace

namespace {

// The working copy removed by another program in the moment a save has
// closed the table engine (after the close, before the file is written):
// the save still writes every edit, says nothing, and so does every later
// save.
TEST_F(DataAccessTest, AWorkingCopyRemovedWhileASaveHasItClosedCostsNoEdit)
{
    const QString document = savedDocument(QStringLiteral("doc.qvkel"));
    const QString plainFile = path(QStringLiteral("plain.db"));
    buildDatabase(plainFile, smallSchema(QStringLiteral("Kel 4 Master File")));
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain" : "packed");
        const QString app = plain ? QStringLiteral("Kel 4 Master File") : kDocumentApp;
        const QString file = plain ? plainFile : document;
        auto h = handle(plain, app);
        ASSERT_TRUE(h->FileOpen(file, false, false));
        const QString firstCopy = h->TempFileName();
        // The engine closes the copy right after this event: the copy is
        // gone by the time the save writes it out.
        bool removeAtClose = false;
        h->FileCloseBefore = [&](DaoDatabase&) {
            if (removeAtClose)
                QFile::remove(h->TempFileName());
        };
        ScriptedMessageBox box;
        for (int id = 3; id <= 5; ++id) {
            table.AddNew();
            table.SetValue(QStringLiteral("ID"), id);
            h->RecordUpdate(table);
            removeAtClose = id == 3;
            bool written = false;
            EXPECT_TRUE(h->FileSaveAs(file, written, false, true)) << id;
            EXPECT_TRUE(written) << id;
            EXPECT_TRUE(box.Messages().isEmpty()) << box.Messages().value(0).prompt.toStdString();
            ASSERT_TRUE(h->Database().IsOpen());
            EXPECT_EQ(id, table.RecordCount());
        }
        EXPECT_TRUE(QFileInfo::exists(h->TempFileName()));
        h.reset();
        EXPECT_TRUE(workingCopies().isEmpty()) << workingCopies().join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(QFileInfo::exists(WorkingCopyOwner::CompanionName(firstCopy)));
        auto reader = handle(plain, app);
        ASSERT_TRUE(reader->FileOpen(file, false, false));
        EXPECT_EQ(5, table.RecordCount());
    }
}

// A working copy is owned from before it is written until it is deleted: its
// companion is held by this process all the while, also across saves, and
// goes with it; a copy kept under a name of its own is no longer owned.
TEST_F(DataAccessTest, AWorkingCopyIsOwnedForItsWholeLife)
{
    const QString file = savedDocument(QStringLiteral("owned.qvkel"));
    auto h = handle();
    ASSERT_TRUE(h->FileOpen(file, false, false));
    const QString copy = h->TempFileName();
    const auto ownedElsewhereSeenByAnother = [&] { return TestChild::run(QStringLiteral("OwnedElsewhere"), {copy}); };
    EXPECT_TRUE(WorkingCopyOwner::OwnedHere(copy));
    EXPECT_EQ(1, ownedElsewhereSeenByAnother());
    bool written = false;
    ASSERT_TRUE(h->FileSaveAs(file, written, false, false));
    EXPECT_FALSE(h->Database().IsOpen());
    EXPECT_EQ(1, ownedElsewhereSeenByAnother()); // closed, still owned
    h.reset();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(WorkingCopyOwner::CompanionName(copy)));
    EXPECT_FALSE(WorkingCopyOwner::OwnedHere(copy));

    auto plain = handle(true, QStringLiteral("Kel 4 Master File"));
    const QString plainFile = path(QStringLiteral("keep.db"));
    buildDatabase(plainFile, smallSchema(QStringLiteral("Kel 4 Master File")));
    ASSERT_TRUE(plain->FileOpen(plainFile, false, false));
    const QString plainCopy = plain->TempFileName();
    const QString kept = QDir(tempFolder()).filePath(QStringLiteral("keep.unsaved.db"));
    plain->KeepWorkingCopy(kept);
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_FALSE(QFileInfo::exists(WorkingCopyOwner::CompanionName(plainCopy)));
    EXPECT_FALSE(WorkingCopyOwner::OwnedHere(plainCopy));
}

} // namespace

// The bytes of a POSIX access control list as Linux keeps it in the
// extended attribute system.posix_acl_access: the owner's, one more user's,
// the group's, the mask and the others' rights.
static QByteArray accessList(quint32 User, quint16 Owner, quint16 UserRights, quint16 Group, quint16 Others)
{
    QByteArray bytes;
    const auto put = [&bytes](quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.append(char((value >> (8 * i)) & 0xff));
    };
    const auto entry = [&](quint16 tag, quint16 rights, quint32 id) {
        put(tag, 2);
        put(rights, 2);
        put(id, 4);
    };
    put(2, 4); // the format's version
    entry(0x01, Owner, 0xffffffffU);
    entry(0x02, UserRights, User);
    entry(0x04, Group, 0xffffffffU);
    entry(0x10, Group | UserRights, 0xffffffffU);
    entry(0x20, Others, 0xffffffffU);
    return bytes;
}

static QByteArray attributeOf(const QString& File, const char* Name)
{
    QByteArray value(4096, Qt::Uninitialized);
    const ssize_t n = ::getxattr(QFile::encodeName(File).constData(), Name, value.data(), size_t(value.size()));
    return n < 0 ? QByteArray() : value.left(qsizetype(n));
}

// A synchronising client's tag and a colleague's right to read the file
// (an access control list) stay on the document and on a plain data file
// through two saves, with its mode; the second save's edit is in the file.
TEST_F(DataAccessTest, ASaveKeepsTheExtendedAttributesAndTheAccessListOfTheFileItReplaces)
{
    const QByteArray acl = accessList(65534, 6, 4, 4, 0);
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain" : "packed");
        const QString app = plain ? QStringLiteral("Kel 4 Master File") : kDocumentApp;
        const QString file = dataFile(plain, app, plain ? QStringLiteral("tagged.db") : QStringLiteral("tagged.qvkel"));
        const QByteArray name = QFile::encodeName(file);
        ASSERT_EQ(0, ::chmod(name.constData(), 0640));
        if (::setxattr(name.constData(), "user.sync.id", "42", 2, 0) != 0
            || ::setxattr(name.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0)
            GTEST_SKIP() << "the file system of the test's folder takes no extended attribute or access list: "
                         << std::strerror(errno);
        auto h = handle(plain, app);
        ASSERT_TRUE(h->FileOpen(file, false, false));
        ScriptedMessageBox box;
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            table.AddNew();
            table.SetValue(QStringLiteral("ID"), 200 + round);
            h->RecordUpdate(table);
            bool written = false;
            EXPECT_TRUE(h->FileSaveAs(file, written, false, true));
            EXPECT_TRUE(written);
            EXPECT_EQ(PromptsOf(box), QStringList());
            EXPECT_EQ(attributeOf(file, "user.sync.id"), QByteArray("42"));
            EXPECT_EQ(attributeOf(file, "system.posix_acl_access"), acl);
            struct stat st;
            ASSERT_EQ(0, ::stat(name.constData(), &st));
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
        h.reset();
        auto again = handle(plain, app);
        ASSERT_TRUE(again->FileOpen(file, false, true));
        table.SetIndex(QStringLiteral("Main"));
        table.Seek(QStringLiteral("="), 202);
        EXPECT_FALSE(table.NoMatch());
    }
}

// Makes this process's chmod and chown calls fail with ENOSYS, as a FAT
// file system through FUSE (fusefat) or a phone's MTP file system answers
// them, on each of its threads. False when the kernel takes no such filter.
static bool refuseModesAndOwners()
{
    std::vector<sock_filter> filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr))};
    for (const long call : {long(__NR_fchmod), long(__NR_fchmodat), long(__NR_chmod), long(__NR_fchown),
                            long(__NR_fchownat), long(__NR_chown), long(__NR_lchown)}) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(call), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
           && ::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program) == 0;
}

// <temp> <template> <file>: with chmod and chown refused
// (refuseModesAndOwners), opens the document and saves it twice, record 21
// added before the first save and 22 before the second: 0 when both wrote
// with no word, 11 when the kernel takes no such filter, 12 (13) when the
// first (second) did not write, 14 when a word was shown, 15 when it did
// not open; what the log and the boxes said as its text.
KEL_TEST_CHILD_ROUTINE(SaveWhereModesAreRefused)
{
    static QStringList said;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { said << text; });
    if (!refuseModesAndOwners())
        return 11;
    DaoWorkspace ws;
    ScriptedMessageBox box;
    auto h = childHandle(ws, Args);
    DaoRecordset table;
    h->FileOpenAfter = [&](DaoDatabase& db) { table = db.OpenRecordset(QStringLiteral("T")); };
    const QString file = Args.value(2);
    if (!h->FileOpen(file, false, false))
        return 15;
    int code = 0;
    for (const int id : {21, 22}) {
        table.AddNew();
        table.SetValue(QStringLiteral("ID"), id);
        h->RecordUpdate(table);
        bool written = false;
        if (code == 0 && (!h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask) || !written))
            code = id == 21 ? 12 : 13;
    }
    for (const auto& shown : box.Messages())
        said << QStringLiteral("message: ") + shown.prompt;
    if (code == 0 && !box.Messages().isEmpty())
        code = 14;
    TestChild::Say(said.join(QLatin1Char('\n')));
    return code;
}

// On a file system that keeps no modes nor owners (chmod and chown answer
// ENOSYS) a document is saved, twice, with no word: the second edit is in
// the file, which is no more open than the old one was (made private,
// never widened to a mode it could not be narrowed from), and the log names
// the mode not kept. The saves run in a child, whose calls the filter
// refuses.
TEST_F(DataAccessTest, ASaveGoesOnWhereTheFileSystemKeepsNoModes)
{
    const QString file = savedDocument(QStringLiteral("fat.qvkel"));
    const QByteArray name = QFile::encodeName(file);
    ASSERT_EQ(0, ::chmod(name.constData(), 0640));
    TestChild child(QStringLiteral("SaveWhereModesAreRefused"), {tempFolder(), templatePath(), file});
    const int code = child.start();
    const QString said = child.Text() + child.Why();
    child.release();
    if (code == 11)
        GTEST_SKIP() << "the kernel takes no system-call filter here, which plays the file system without modes";
    ASSERT_EQ(code, 0) << said.toStdString();
    struct stat st;
    ASSERT_EQ(0, ::stat(name.constData(), &st));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(said.contains(
        QLatin1Char('\'') + file + QStringLiteral("' のアクセス許可 (0640) は、保存した新しいファイルに引き継げませんでした (")))
        << said.toStdString();
    auto again = handle(false, kDocumentApp);
    ASSERT_TRUE(again->FileOpen(file, false, true));
    table.SetIndex(QStringLiteral("Main"));
    for (const int id : {21, 22}) {
        table.Seek(QStringLiteral("="), id);
        EXPECT_FALSE(table.NoMatch()) << id;
    }
}

// A save reads the document's file once, at its one look when the new file
// is whole; one that asked reads it once more after the answer (the
// question may wait long, and the file must still hold the version asked
// about). A write of another program during the pack, on a file system
// whose times tell nothing of it (the stamp stays as it was), is caught by
// that look: asked about, and No keeps it.
TEST_F(DataAccessTest, ASaveReadsTheFileOnceAndCatchesAWriteAfterItsLookThatTheStampDoesNotShow)
{
    const struct
    {
        const char* name;
        int theirs; // 0: none, 1: same size, 2: longer
        int reads;
    } cases[] = {{"unchanged", 0, 1}, {"rewritten in place, Yes", 1, 2}, {"grown, Yes", 2, 2}};
    for (const auto& c : cases) {
        for (const bool plain : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(plain ? "plain" : "packed");
            const QString app = plain ? QStringLiteral("Kel 4 Master File") : kDocumentApp;
            const QString file =
                dataFile(plain, app, QStringLiteral("once %1.%2").arg(c.name).arg(plain ? "db" : "qvkel"));
            auto h = openEdited(file, plain, app);
            if (c.theirs != 0) {
                QByteArray theirs = fileBytes(file);
                if (c.theirs == 1)
                    theirs[theirs.size() - 1] = char(theirs.back() ^ 0x5a);
                else
                    theirs += "theirs";
                writeBytes(file, theirs);
            }
            int reads = 0;
            const FileReadSeam seam([&](FileReadSeam::Moment When, const QString& Path) {
                if (When == FileReadSeam::Moment::BeforeBytes && QFileInfo(Path) == QFileInfo(file))
                    ++reads;
            });
            ScriptedMessageBox box;
            box.Answer({MessageBoxService::Yes});
            bool written = false;
            EXPECT_TRUE(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask));
            EXPECT_TRUE(written);
            EXPECT_EQ(PromptsOf(box).size(), c.theirs == 0 ? 0 : 1);
            EXPECT_EQ(reads, c.reads);
        }
    }

    const QString file = savedDocument(QStringLiteral("unseen.qvkel"));
    const QByteArray theirs = [&] {
        QByteArray bytes = fileBytes(file);
        bytes[bytes.size() - 1] = char(bytes.back() ^ 0x5a);
        return bytes;
    }();
    auto h = openEdited(file);
    std::optional<FileVersion> looked;
    const FileReadSeam seam({}, [&](const QString& Path, FileVersion& Stamp) {
        if (QFileInfo(Path) != QFileInfo(file))
            return;
        if (!looked)
            looked = Stamp;
        const QByteArray digest = Stamp.digest;
        Stamp = *looked;
        Stamp.digest = digest;
    });
    bool wrote = false;
    ProbingProgressBar probe([&] {
        if (!std::exchange(wrote, true))
            writeBytes(file, theirs);
    });
    h->SetProgressBar(&probe);
    ScriptedMessageBox box;
    box.Answer({MessageBoxService::No});
    bool written = true;
    EXPECT_FALSE(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask));
    h->SetProgressBar(nullptr);
    EXPECT_TRUE(wrote);
    EXPECT_FALSE(written);
    EXPECT_EQ(PromptsOf(box), QStringList{clsDataAccess::OverOtherVersionText(file)});
    EXPECT_TRUE(PromptsOf(box).value(0).startsWith(
        QLatin1Char('\'') + file
        + QStringLiteral("' は、開いた後か最後に保存した後でほかのプログラムによって変更されています。\n\n"
                         "上書き保存すると、ほかのプログラムが保存した内容は、この文書の内容で置き換えられます。")));
    EXPECT_EQ(theirs, fileBytes(file));
    EXPECT_TRUE(h->Modified());
}

// Another program that writes a file through a shared memory mapping.
class SharedMapping
{
public:
    explicit SharedMapping(const QString& File)
    {
        m_fd = ::open(QFile::encodeName(File).constData(), O_RDWR | O_CLOEXEC);
        struct stat st;
        if (m_fd >= 0 && ::fstat(m_fd, &st) == 0 && st.st_size > 0) {
            m_size = qsizetype(st.st_size);
            void* at = ::mmap(nullptr, size_t(m_size), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
            m_bytes = at == MAP_FAILED ? nullptr : static_cast<char*>(at);
        }
    }
    ~SharedMapping()
    {
        if (m_bytes)
            ::munmap(m_bytes, size_t(m_size));
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SharedMapping(const SharedMapping&) = delete;
    SharedMapping& operator=(const SharedMapping&) = delete;
    bool Mapped() const { return m_bytes != nullptr; }
    // Its last byte, written through the mapping.
    void FlipLastByte(char With) { m_bytes[m_size - 1] = char(m_bytes[m_size - 1] ^ With); }

private:
    int m_fd = -1;
    qsizetype m_size = 0;
    char* m_bytes = nullptr;
};

// Another program writes the open document through a shared memory mapping
// while the save packs it, where neither the file's times nor the kernel's
// events tell such a write. The save's one look, once its new file is
// whole, reads the bytes: it asks, and No keeps that program's byte and
// the edits open. Yes writes the edits over it, but only once the file
// still holds the version asked about: a byte written through the mapping
// while the question waits is asked about again.
class DataAccessMappingTest : public DataAccessTest
{
protected:
    // The saves over the document mapped in Folder; with DirtyFirst its
    // page is made dirty before the document is opened.
    void saveOverMappedWrites(const QString& Folder, bool DirtyFirst)
    {
        const QString question = QStringLiteral(" は、開いた後か最後に保存した後でほかのプログラムによって変更されています。");
        const QString file = Folder + QStringLiteral("/mapped.qvkel");
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(savedDocument(QStringLiteral("mapped source.qvkel")), file));
        SharedMapping theirs(file);
        ASSERT_TRUE(theirs.Mapped()) << std::strerror(errno);
        if (DirtyFirst)
            theirs.FlipLastByte(0); // the same byte: the page is dirty from now on
        auto h = openEdited(file);
        const QByteArray before = fileBytes(file);

        bool wrote = false;
        ProbingProgressBar probe([&] {
            if (!std::exchange(wrote, true))
                theirs.FlipLastByte(0x5a);
        });
        h->SetProgressBar(&probe);
        {
            ScriptedMessageBox box;
            box.Answer({MessageBoxService::No});
            bool written = true;
            EXPECT_FALSE(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask));
            EXPECT_TRUE(wrote);
            EXPECT_FALSE(written);
            ASSERT_EQ(PromptsOf(box).size(), 1);
            EXPECT_TRUE(PromptsOf(box).first().startsWith(QLatin1Char('\'') + file + QLatin1Char('\'') + question))
                << PromptsOf(box).first().toStdString();
            QByteArray expected = before;
            expected[expected.size() - 1] = char(expected.back() ^ 0x5a);
            EXPECT_EQ(fileBytes(file), expected);
            EXPECT_TRUE(h->Modified());
        }
        h->SetProgressBar(nullptr);

        // Yes, after a write while the question waits: asked again; Yes.
        theirs.FlipLastByte(0x0f);
        ScriptedMessageBox box;
        box.Answer({MessageBoxService::Yes, MessageBoxService::Yes});
        const ActingMessageBox during([&](int Shown) {
            if (Shown == 1)
                theirs.FlipLastByte(0x30);
        });
        bool written = false;
        EXPECT_TRUE(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask));
        EXPECT_TRUE(written);
        EXPECT_EQ(PromptsOf(box).size(), 2);
        EXPECT_FALSE(h->Modified());
        h.reset();
        auto again = handle(false, kDocumentApp);
        ASSERT_TRUE(again->FileOpen(file, false, true));
        table.SetIndex(QStringLiteral("Main"));
        table.Seek(QStringLiteral("="), 5);
        EXPECT_FALSE(table.NoMatch());
    }
};

// In the test's own folder, the page made dirty before the document was
// opened: the write moves none of the file's times.
TEST_F(DataAccessMappingTest, AWriteThroughAnotherProgramsMemoryMappingDuringTheSaveIsAskedAbout)
{
    saveOverMappedWrites(dir.path(), true);
}

// On tmpfs, a fresh mapping.
TEST_F(DataAccessMappingTest, AWriteThroughAFreshMappingOnTmpfsDuringTheSaveIsAskedAbout)
{
    QTemporaryDir shm(QStringLiteral("/dev/shm/kel-mapped-XXXXXX"));
    struct statfs fs;
    if (!shm.isValid() || ::statfs(QFile::encodeName(shm.path()).constData(), &fs) != 0
        || static_cast<unsigned long>(fs.f_type) != 0x01021994UL)
        GTEST_SKIP() << "/dev/shm is no tmpfs here (or cannot take a folder), where this case maps the document";
    saveOverMappedWrites(shm.path(), false);
}

// The version a save gives holds the digest of the bytes it wrote, also
// when that digest, taken on a thread of its own, comes after the write:
// the save waits for it (a version without it would be known by its stamp
// alone at the next save).
TEST_F(DataAccessTest, TheVersionASaveGivesHoldsTheDigestOfTheBytesWrittenWhenItComesLate)
{
    const QByteArray contents = QByteArray(100000, 'k') + "late";
    const FileReadSeam seam([](FileReadSeam::Moment When, const QString&) {
        if (When == FileReadSeam::Moment::WrittenBytes)
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    for (const bool copied : {false, true}) {
        SCOPED_TRACE(copied ? "copied" : "written");
        const QString file = path(copied ? QStringLiteral("copied.bin") : QStringLiteral("written.bin"));
        std::optional<FileVersion> version;
        if (copied) {
            writeBytes(path(QStringLiteral("source.bin")), contents);
            EXPECT_TRUE(modDataAccess::CopyFileReplacing(path(QStringLiteral("source.bin")), file, nullptr, &version));
        } else {
            EXPECT_TRUE(modDataAccess::WriteFileReplacing(file, contents, nullptr, &version));
        }
        ASSERT_TRUE(version);
        EXPECT_EQ(version->digest, FileVersion::DigestOf(contents));
        const std::optional<FileVersion> now = FileVersion::Of(file);
        ASSERT_TRUE(now);
        EXPECT_TRUE(version->SameStamp(*now));
    }
}

// A document whose bytes this process may not read (made write-only by
// another program): the save says it cannot tell whether another program
// changed it and asks once; Yes writes, and the next save, finding the
// file as it wrote it, asks nothing. A file made unreadable and written by
// another program between the saves is asked about again, and No keeps it.
TEST_F(DataAccessTest, AFileThatCannotBeReadIsAskedAboutOnceWithWhyItCannotBeTold)
{
    const QString file = savedDocument(QStringLiteral("write-only.qvkel"));
    auto h = openEdited(file);
    const QByteArray name = QFile::encodeName(file);
    WaitForTheClockPastLastChange(file);
    ASSERT_EQ(0, ::chmod(name.constData(), 0200));
    const FileReadSeam seam({}, {}, [&](const QString& Path) { return QFileInfo(Path) == QFileInfo(file); });
    const QString question = clsDataAccess::OverOtherVersionText(file, true);
    // The question says why it cannot tell, and asks.
    EXPECT_TRUE(question.startsWith(QLatin1Char('\'') + file
                                    + QStringLiteral("' は読み取りが許可されていないため、開いた後か最後に保存した後で"
                                                     "ほかのプログラムによって変更されたかどうかを確かめられません。")))
        << question.toStdString();
    EXPECT_TRUE(question.endsWith(QStringLiteral("上書き保存しますか?"))) << question.toStdString();
    ScriptedMessageBox box;
    box.Answer({MessageBoxService::Yes});
    bool written = false;
    EXPECT_TRUE(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask));
    EXPECT_TRUE(written);
    EXPECT_EQ(PromptsOf(box), QStringList{question});
    struct stat st;
    ASSERT_EQ(0, ::stat(name.constData(), &st));
    EXPECT_EQ(st.st_mode & 07777, 0200u);

    table.AddNew();
    table.SetValue(QStringLiteral("ID"), 6);
    h->RecordUpdate(table);
    EXPECT_TRUE(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask));
    EXPECT_TRUE(written);
    EXPECT_EQ(PromptsOf(box), QStringList{question});

    // Another program writes it (with the right to, and takes it away).
    table.AddNew();
    table.SetValue(QStringLiteral("ID"), 7);
    h->RecordUpdate(table);
    WaitForTheClockPastLastChange(file);
    ASSERT_EQ(0, ::chmod(name.constData(), 0600));
    QByteArray theirs = fileBytes(file);
    theirs[theirs.size() - 1] = char(theirs.back() ^ 0x5a);
    writeBytes(file, theirs);
    ASSERT_EQ(0, ::chmod(name.constData(), 0200));
    box.Answer({MessageBoxService::No});
    EXPECT_FALSE(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask));
    EXPECT_FALSE(written);
    EXPECT_EQ(PromptsOf(box), (QStringList{question, question}));
    // A save that asks no one (the per-user data's) is refused with why.
    EXPECT_FALSE(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Refuse));
    EXPECT_EQ(PromptsOf(box).value(2),
              QLatin1Char('\'') + file
                  + QStringLiteral("' は読み取りが許可されていないため、開いた後か最後に保存した後でほかのプログラムによって"
                                   "変更されたかどうかを確かめられません。保存できません。"));
    ASSERT_EQ(0, ::chmod(name.constData(), 0600));
    EXPECT_EQ(theirs, fileBytes(file));
}

// A document the user may not read is said to lack the right to be read,
// not to be no document; a file of the kernel's (whose size is not what it
// holds) is no document, said at once, not taken for a file another
// program keeps rewriting.
TEST_F(DataAccessTest, AnUnreadableDocumentLacksTheRightAndAKernelFileIsNoDocumentAtOnce)
{
    const QString file = savedDocument(QStringLiteral("no right.qvkel"));
    const QString noRight = QLatin1Char('\'') + file + QStringLiteral("' は読み取りが許可されていないため、開けません。");
    {
        const FileReadSeam seam({}, {}, [&](const QString& Path) { return QFileInfo(Path) == QFileInfo(file); });
        auto h = handle();
        ScriptedMessageBox box;
        box.Answer({MessageBoxService::Cancel, MessageBoxService::Cancel});
        EXPECT_FALSE(h->FileOpen(file, false, false));
        EXPECT_EQ(PromptsOf(box), QStringList{noRight});
        EXPECT_EQ(h->LastFailure(), clsDataAccess::Failure::NotPermitted);
    }

    const QString status = path(QStringLiteral("status.qvkel"));
    ASSERT_EQ(0, ::symlink("/proc/self/status", QFile::encodeName(status).constData()));
    int waits = 0;
    HeldFileWait::Waiting = [&](const QString&) { ++waits; };
    auto h = handle();
    ScriptedMessageBox box;
    box.Answer({MessageBoxService::Cancel, MessageBoxService::Cancel});
    EXPECT_FALSE(h->FileOpen(status, false, false));
    HeldFileWait::Waiting = nullptr;
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(h->LastFailure(), clsDataAccess::Failure::Damaged);
    ASSERT_EQ(PromptsOf(box).size(), 1);
    EXPECT_TRUE(PromptsOf(box)[0].contains(QStringLiteral("のファイルではありません"))) << PromptsOf(box)[0].toStdString();
}

// So it is for a document whose mode refuses the user (as a user other
// than root, whom no mode refuses: in a child run as another user), and no
// working copy stays.
TEST_F(DataAccessTest, AsAUserADocumentItsModeRefusesLacksTheRightToBeRead)
{
    const QString file = savedDocument(QStringLiteral("no right.qvkel"));
    const QString noRight = QLatin1Char('\'') + file + QStringLiteral("' は読み取りが許可されていないため、開けません。");
    giveToOtherUser(dir.path());
    ASSERT_EQ(0, ::chmod(QFile::encodeName(file).constData(), 0));
    TestChild other(QStringLiteral("OpenAsAnotherUser"),
                    {tempFolder(), templatePath(), kDocumentApp, file, QString::number(::getpid()),
                     QStringLiteral("unreadable"), QStringLiteral("packed")});
    const int kind = other.start();
    const QString said = other.Text();
    other.release();
    ::chmod(QFile::encodeName(file).constData(), 0600);
    if (kind == -2)
        GTEST_SKIP() << "the test runs as root, whom no mode refuses, and cannot become user " << kOtherUser << " here";
    EXPECT_EQ(kind, int(clsDataAccess::Failure::NotPermitted)) << said.toStdString();
    EXPECT_EQ(said.toStdString(), noRight.toStdString());
    EXPECT_TRUE(workingCopies().isEmpty()) << workingCopies().join(QLatin1Char(' ')).toStdString();
}

// The document's save over another program's version, Yes answered, whose
// new file then cannot take the file's place: the share is gone while the
// question waits (a page stores an entry meanwhile), and is back while the
// failure's box waits. The failure names the document, never the program's
// own working copy; Retry packs again and writes every edit, the one stored
// while the question waited too, once the file still holds the version
// asked about (another program's write meanwhile is asked about again);
// Cancel keeps the edits open and that program's file as it is.
TEST_F(DataAccessTest, ARetryAfterYesWritesOnceTheFolderIsBackAndCancelKeepsTheEdits)
{
    const struct
    {
        const char* name;
        MessageBoxService::Result answer;
        bool writtenAgain;
    } cases[] = {{"Retry", MessageBoxService::Retry, false},
                 {"Retry, the file written again meanwhile", MessageBoxService::Retry, true},
                 {"Cancel", MessageBoxService::Cancel, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString share = path(QStringLiteral("share %1").arg(c.name));
        ASSERT_TRUE(QDir().mkpath(share));
        const QString file = savedDocument(QStringLiteral("share %1/doc.qvkel").arg(c.name));
        auto h = openEdited(file);
        const QByteArray theirs = fileBytes(file) + "theirs";
        writeBytes(file, theirs);
        const QString question = clsDataAccess::OverOtherVersionText(file);
        ScriptedMessageBox box;
        box.Answer({MessageBoxService::Yes, c.answer, MessageBoxService::Yes});
        const ActingMessageBox during([&](int Shown) {
            if (Shown == 1) {
                table.AddNew();
                table.SetValue(QStringLiteral("ID"), 7);
                h->RecordUpdate(table);
                ASSERT_TRUE(QDir().rename(share, share + QStringLiteral(" gone")));
            } else if (Shown == 2) {
                ASSERT_TRUE(QDir().rename(share + QStringLiteral(" gone"), share));
                if (c.writtenAgain)
                    writeBytes(file, theirs + "again");
            }
        });
        const bool retry = c.answer == MessageBoxService::Retry;
        bool written = !retry;
        EXPECT_EQ(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask), retry);
        EXPECT_EQ(written, retry);
        const QStringList prompts = PromptsOf(box);
        ASSERT_EQ(prompts.size(), c.writtenAgain ? 3 : 2) << prompts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(prompts[0], question);
        EXPECT_TRUE(prompts[1].startsWith(QLatin1Char('\'') + file + QStringLiteral("' に書き込めません。")))
            << prompts[1].toStdString();
        EXPECT_EQ(box.Messages()[1].style,
                  MessageBoxService::RetryCancel | MessageBoxService::Critical | MessageBoxService::DefaultButton1);
        if (c.writtenAgain) {
            EXPECT_EQ(prompts[2], question);
        }
        EXPECT_TRUE(h->Database().IsOpen());
        EXPECT_TRUE(h->Modified());
        EXPECT_EQ(table.RecordCount(), 4);
        if (!retry) {
            EXPECT_EQ(fileBytes(file), theirs);
            continue;
        }
        EXPECT_EQ(QDir(share).entryList({QStringLiteral("~~~*")}, QDir::Files | QDir::Hidden), QStringList());
        h.reset();
        auto again = handle();
        ASSERT_TRUE(again->FileOpen(file, false, true));
        table.SetIndex(QStringLiteral("Main"));
        for (const int id : {5, 7}) {
            table.Seek(QStringLiteral("="), id);
            EXPECT_FALSE(table.NoMatch()) << id;
        }
    }
}

// <temp> <template> <file> <parent>: as another user (kOtherUser when the
// test runs as root), opens the document, adds record 5 and saves over
// another program's version of it, Yes answered; the document's folder is
// made read-only while the question waits and writable again while the
// failure's box waits, Retry answered. 1 when the save wrote, 0 when not,
// -2 when the child could not become that user; the words shown, parted
// by "|", as its text.
KEL_TEST_CHILD_ROUTINE(SaveAfterYesIntoAFolderMadeReadOnly)
{
    if (!becomeOtherUser(Args.value(3).toLongLong()))
        return -2;
    DaoWorkspace ws;
    auto h = childHandle(ws, Args);
    DaoRecordset table;
    h->FileOpenAfter = [&](DaoDatabase& db) { table = db.OpenRecordset(QStringLiteral("T")); };
    const QString file = Args.value(2);
    if (!h->FileOpen(file, false, false))
        return 0;
    table.AddNew();
    table.SetValue(QStringLiteral("ID"), 5);
    h->RecordUpdate(table);
    writeBytes(file, fileBytes(file) + "theirs");
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    ScriptedMessageBox box;
    box.Answer({MessageBoxService::Yes, MessageBoxService::Retry});
    const ActingMessageBox during([&](int Shown) { ::chmod(folder.constData(), Shown == 1 ? 0555 : 0755); });
    bool written = false;
    const bool saved = h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask);
    TestChild::Say(PromptsOf(box).join(QLatin1Char('|')));
    return saved && written ? 1 : 0;
}

// The same with the folder made read-only, which refuses a user (not root):
// in a child run as another user.
TEST_F(DataAccessTest, AsAUserARetryAfterYesWritesOnceTheFolderMadeReadOnlyIsWritableAgain)
{
    const QString share = path(QStringLiteral("share"));
    ASSERT_TRUE(QDir().mkpath(share));
    const QString file = savedDocument(QStringLiteral("share/doc.qvkel"));
    giveToOtherUser(dir.path());
    TestChild other(QStringLiteral("SaveAfterYesIntoAFolderMadeReadOnly"),
                    {tempFolder(), templatePath(), file, QString::number(::getpid())});
    const int result = other.start();
    const QStringList said = other.Text().split(QLatin1Char('|'));
    const QString why = other.Why();
    other.release();
    ::chmod(QFile::encodeName(share).constData(), 0755);
    if (result == -2)
        GTEST_SKIP() << "the test runs as root, whom no mode refuses, and cannot become user " << kOtherUser << " here";
    EXPECT_EQ(result, 1) << why.toStdString();
    ASSERT_EQ(said.size(), 2) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(said[0], clsDataAccess::OverOtherVersionText(file));
    EXPECT_TRUE(said[1].startsWith(QLatin1Char('\'') + file + QStringLiteral("' に書き込めません。")))
        << said[1].toStdString();
    auto again = handle();
    ASSERT_TRUE(again->FileOpen(file, false, true));
    table.SetIndex(QStringLiteral("Main"));
    table.Seek(QStringLiteral("="), 5);
    EXPECT_FALSE(table.NoMatch());
}

// The per-user data's save over another program's version is refused; the
// word waits with the file's tables open again, as the document's question
// does: an entry a page stores meanwhile stays with the edits, and the file
// stays as that program left it.
TEST_F(DataAccessTest, ThePerUserDataRefusalWaitsWithTheTablesOpen)
{
    const QString app = QStringLiteral("Kel 4 Master File");
    const QString file = dataFile(true, app, QStringLiteral("refused.db"));
    auto h = openEdited(file, true, app);
    const QByteArray theirs = fileBytes(file) + "theirs";
    writeBytes(file, theirs);
    ScriptedMessageBox box;
    bool openWhileSaid = false;
    const ActingMessageBox during([&](int) {
        openWhileSaid = h->Database().IsOpen();
        if (!openWhileSaid)
            return;
        table.AddNew();
        table.SetValue(QStringLiteral("ID"), 7);
        h->RecordUpdate(table);
    });
    bool written = true;
    EXPECT_FALSE(h->FileSaveAs(file, written, false, true));
    EXPECT_FALSE(written);
    EXPECT_TRUE(openWhileSaid);
    EXPECT_EQ(PromptsOf(box), QStringList{modDataAccess::ChangedFileText(file)});
    EXPECT_EQ(fileBytes(file), theirs);
    EXPECT_TRUE(h->Modified());
    ASSERT_TRUE(h->Database().IsOpen());
    EXPECT_EQ(table.RecordCount(), 4);
}

// After Yes the document stays modified when anything changed while the
// question waited, its tables open: a page's mark of an edit it holds, a
// write the engine stored in the working copy by itself, one it still
// holds (the writes made with no mark); with nothing changed it is saved.
// A save with OnlyIfChanged then writes exactly when the working copy
// holds more than the file.
TEST_F(DataAccessTest, AfterYesTheDocumentStaysModifiedWhenAnythingChangedWhileTheQuestionWaited)
{
    enum Act { Nothing, Mark, StoredWrite, HeldWrite };
    const struct
    {
        const char* name;
        Act act;
        bool modified;
        bool writtenAgain;
    } cases[] = {{"nothing", Nothing, false, false},
                 {"a mark", Mark, true, false},
                 {"a write the engine stored", StoredWrite, true, true},
                 {"a write the engine holds", HeldWrite, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = savedDocument(QStringLiteral("waited %1.qvkel").arg(c.name));
        auto h = openEdited(file);
        writeBytes(file, fileBytes(file) + "theirs");
        ScriptedMessageBox box;
        box.Answer({MessageBoxService::Yes});
        const ActingMessageBox during([&](int) {
            ASSERT_TRUE(h->Database().IsOpen());
            if (c.act == Mark) {
                h->SetModified(true);
            } else if (c.act != Nothing) {
                table.AddNew();
                table.SetValue(QStringLiteral("ID"), 7);
                table.Update();
                DaoDatabase db = h->Database();
                if (c.act == StoredWrite)
                    db.Flush();
                ASSERT_EQ(db.HasUnstoredWrites(), c.act == HeldWrite);
            }
        });
        bool written = false;
        EXPECT_TRUE(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask));
        EXPECT_TRUE(written);
        EXPECT_EQ(h->Modified(), c.modified);
        written = !c.writtenAgain;
        EXPECT_EQ(h->FileSaveAs(file, written, true, true, clsDataAccess::OtherVersion::Ask), c.writtenAgain);
        EXPECT_EQ(written, c.writtenAgain);
        EXPECT_EQ(PromptsOf(box).size(), 1);
    }
}

// Another program writes the file through a shared mapping while the
// save's new file goes to the disk (filled, not yet forced there): the
// save's one look comes after that, so the write is asked about (the
// per-user data's save refuses it), and No keeps that program's byte.
TEST_F(DataAccessTest, AWriteWhileTheNewFileGoesToTheDiskIsCaughtByTheLastLook)
{
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "per-user data, refused" : "document, asked");
        const QString app = plain ? QStringLiteral("Kel 4 Master File") : kDocumentApp;
        const QString file = dataFile(plain, app, plain ? QStringLiteral("late.db") : QStringLiteral("late.qvkel"));
        auto h = openEdited(file, plain, app);
        SharedMapping theirs(file);
        ASSERT_TRUE(theirs.Mapped()) << std::strerror(errno);
        QByteArray expected = fileBytes(file);
        expected[expected.size() - 1] = char(expected.back() ^ 0x5a);
        int writes = 0;
        const FileReadSeam seam([&](FileReadSeam::Moment When, const QString& Path) {
            if (When == FileReadSeam::Moment::NewFileFilled && QFileInfo(Path) == QFileInfo(file) && writes++ == 0)
                theirs.FlipLastByte(0x5a);
        });
        ScriptedMessageBox box;
        box.Answer({MessageBoxService::No});
        bool written = true;
        EXPECT_FALSE(h->FileSaveAs(file, written, false, true,
                                   plain ? clsDataAccess::OtherVersion::Refuse : clsDataAccess::OtherVersion::Ask));
        EXPECT_FALSE(written);
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(PromptsOf(box), QStringList{plain ? modDataAccess::ChangedFileText(file)
                                                    : clsDataAccess::OverOtherVersionText(file)});
        EXPECT_EQ(fileBytes(file), expected);
        EXPECT_TRUE(h->Modified());
    }
}
