// What runs of the program killed before their end leave in the temporary
// folder goes at the next start and at an exit: the folders of print work
// that no work holds, and working copies of data files that no record
// lists and no running instance holds. A copy held by a running instance
// and kept edits stay. A save's scratch file that the record of kept edits
// names is taken as kept edits only when it is one: named so beside its
// file, the user's own, regular.
#include "MainWindowFixture.h"

#include "app/modKeptEdits.h"
#include "app/modLeftOverScratch.h"
#include "data/DocumentTestSupport.h"
#include "data/TempFileRecords.h"
#include "data/WorkingCopyOwner.h"
#include "data/modDataAccess.h"
#include "output/book/BookScratchFolder.h"
#include "platform/DaoWorkspace.h"

#include <QProcess>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A working copy of the master data, made as the data-file handle makes one.
QString makeWorkingCopy(const QString& folder)
{
    const QString copy = modDataAccess::MakeTempFileName(QStringLiteral("PrD"), folder, QString());
    modDataAccess::CopyFileInPlace(builtFile("KelMaster.qvdat"), copy);
    return copy;
}

// Child routines: what runs of the program make in the temporary folder
// (TMPDIR, the test's), held until they are killed.

// <temp>: a working copy of the master data, made as the data-file handle
// makes one.
KEL_TEST_CHILD_ROUTINE(MakeWorkingCopy)
{
    makeWorkingCopy(Args.value(0));
    return 1;
}

// A print run's folder with a part in it, made as the run makes it.
KEL_TEST_CHILD_ROUTINE(MakeBookFolder)
{
    auto* folder = new BookScratchFolder; // held until the process dies
    QFile part(folder->FilePath(QStringLiteral("part-1.pdf")));
    if (part.open(QIODevice::WriteOnly))
        part.write("%PDF-1.4\n");
    return 1;
}

// <temp> [<source>]: a working copy owned by the child from before it is
// written, with the source's content when one is given; says its path.
KEL_TEST_CHILD_ROUTINE(MakeOwnedCopy)
{
    const QString copy = WorkingCopyOwner::MakeOwnedCopy(QStringLiteral("PrD"), Args.value(0));
    if (Args.size() > 1)
        modDataAccess::CopyFileInPlace(Args.value(1), copy);
    TestChild::Say(copy);
    return 1;
}

class LeftOverScratchTest : public MainWindowTest
{
protected:
    QStringList bookFolders() const
    {
        return QDir(tempFolder()).entryList({QStringLiteral("kel-book-*")}, QDir::Dirs | QDir::Hidden);
    }
    QStringList workingCopies() const
    {
        return QDir(tempFolder()).entryList({QStringLiteral("PrD*.tmp")}, QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The working copies there now, as a later start finds them: written
    // longer ago than another instance may still be making one.
    void ageWorkingCopies() const
    {
        const QDateTime before = QDateTime::currentDateTime().addSecs(-2 * modLeftOverScratch::MakingSeconds);
        for (const QString& name : workingCopies()) {
            QFile file(QDir(tempFolder()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(before, QFileDevice::FileModificationTime));
        }
    }
    // The working copies this process works on.
    QStringList ownCopies() const
    {
        QStringList own;
        for (const QString& name : workingCopies())
            if (clsDataAccess::IsWorkingCopyOfThisProcess(QDir(tempFolder()).filePath(name)))
                own << name;
        return own;
    }
};

// The program itself, killed while it starts: it has begun to copy the data
// files into the temporary folder (the same folder and settings as this
// test's windows use).
void killProgramDuringItsStart(const QString& home, const QString& temp, const QString& settings)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), settings);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("TMPDIR"), temp);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ja_JP.UTF-8"));
    QProcess program;
    TestChild::EndWithTest(program);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KEL_PROGRAM_DIR "/Kel"), QStringList());
    ASSERT_TRUE(program.waitForStarted(-1));
    // Until the first copy is there (or the program ended without one).
    while (program.state() == QProcess::Running
           && QDir(temp).entryList({QStringLiteral("PrD*.tmp")}, QDir::Files).isEmpty())
        ::usleep(200);
    ::kill(pid_t(program.processId()), SIGKILL);
    program.waitForFinished(-1);
    EXPECT_FALSE(QDir(temp).entryList({QStringLiteral("PrD*.tmp")}, QDir::Files).isEmpty())
        << "no working copy was made before the program was killed";
}

TEST_F(LeftOverScratchTest, WhatKilledRunsLeftGoesAtAStartAndAnExit)
{
    // The runs share this test's settings file with the program killed.
    const QString settings = path(QStringLiteral("config"));
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, settings + QStringLiteral("/Kelvane/registry.ini"));
    killProgramDuringItsStart(home(), tempFolder(), settings);

    // A copy being made and a print run's folder, each by a run then killed.
    TestChild copying(QStringLiteral("MakeWorkingCopy"), {tempFolder()});
    TestChild printing(QStringLiteral("MakeBookFolder"));
    ASSERT_EQ(copying.start(), 1);
    ASSERT_EQ(printing.start(), 1);
    copying.kill();
    printing.kill();
    // A copy that a running instance holds open through the table engine.
    QString held;
    {
        const QString made = makeWorkingCopy(tempFolder());
        held = QFileInfo(made).fileName();
    }
    TestChild holding(QStringLiteral("HoldDatabase"), {QDir(tempFolder()).filePath(held)});
    ASSERT_EQ(holding.start(), 1);
    // Edits of the master data that a run could not save, kept in the
    // temporary folder beside the copies, with their record.
    const QString kept = QDir(tempFolder()).filePath(QStringLiteral("KelMaster.unsaved-20260101-000000.qvdat"));
    ASSERT_TRUE(QFile::copy(builtFile("KelMaster.qvdat"), kept));
    clsRegistry::Program().SaveFormSetting(nullptr, QStringLiteral("MasterUnsavedFileName"), kept, true,
                                           QStringLiteral("Main"));
    ASSERT_FALSE(bookFolders().isEmpty());
    ASSERT_GE(workingCopies().size(), 3);
    ageWorkingCopies();

    // A later start: only the held copy and this run's own stay; the kept edits
    // are offered (and declined: they stay).
    start();
    EXPECT_TRUE(bookFolders().isEmpty()) << bookFolders().join(QLatin1Char(' ')).toStdString();
    QStringList expected = ownCopies() << held;
    expected.sort();
    EXPECT_EQ(ownCopies().size(), 3);
    EXPECT_EQ(workingCopies(), expected);
    EXPECT_TRUE(prompts().join(QLatin1Char('\n')).contains(QStringLiteral("前回の終了時に保存されていなかった")))
        << prompts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo(kept).isFile());

    // A print run killed while this run goes on: its folder goes at the exit.
    TestChild printingLater(QStringLiteral("MakeBookFolder"));
    ASSERT_EQ(printingLater.start(), 1);
    printingLater.kill();
    ASSERT_FALSE(bookFolders().isEmpty());
    ASSERT_TRUE(window->close());
    window.reset();
    EXPECT_TRUE(bookFolders().isEmpty()) << bookFolders().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(workingCopies(), QStringList{held});
    EXPECT_TRUE(QFileInfo(kept).isFile());

    // Once the instance that held it has ended, the next start removes it.
    holding.kill();
    start();
    EXPECT_EQ(workingCopies(), ownCopies());
    ASSERT_TRUE(window->close());
    window.reset();
    EXPECT_TRUE(workingCopies().isEmpty());
}

// A copy written shortly before or after this run's window was loaded may be
// one that another instance, started at about the same time, is still
// making and does not hold yet: it stays. One written long before goes.
TEST_F(LeftOverScratchTest, ACopyWrittenAboutTheLoadStays)
{
    const QDateTime load = QDateTime::currentDateTime().addSecs(-60);
    const auto copyWritten = [&](const QDateTime& when) {
        const QString copy = makeWorkingCopy(tempFolder());
        QFile file(copy);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
        return copy;
    };
    const QString since = makeWorkingCopy(tempFolder());
    const QString shortlyBefore = copyWritten(load.addSecs(-60));
    const QString longBefore = copyWritten(load.addSecs(-2 * modLeftOverScratch::MakingSeconds));
    modLeftOverScratch::RemoveLeftOvers(clsRegistry::Program(), load);
    EXPECT_TRUE(QFileInfo(since).isFile());
    EXPECT_TRUE(QFileInfo(shortlyBefore).isFile());
    EXPECT_FALSE(QFileInfo(longBefore).exists());
}

} // namespace

namespace {

// A copy as a later start finds it: written longer before the load than
// another instance may still be making one.
void writtenLongBefore(const QString& copy, const QDateTime& load)
{
    QFile file(copy);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_TRUE(file.setFileTime(load.addSecs(-2 * modLeftOverScratch::MakingSeconds),
                                 QFileDevice::FileModificationTime));
}

// Which working copies the removal of left-over scratch takes, each case in
// the temporary folder at once, written long before this run's load unless
// said otherwise.
TEST_F(LeftOverScratchTest, OnlyCopiesNoLiveProcessOwnsAndNoRecordListsGo)
{
    const QDateTime load = QDateTime::currentDateTime();
    const auto age = [&](const QString& copy) { writtenLongBefore(copy, load); };
    // An earlier version's copy, nobody holds it: goes.
    const QString unowned = makeWorkingCopy(tempFolder());
    age(unowned);
    // A copy the records list (a run that ended without cleaning them):
    // left to the records' clean-up, which then takes it and its record.
    const QString listed = makeWorkingCopy(tempFolder());
    age(listed);
    clsRegistry::Program().SaveFormSetting(nullptr, QStringLiteral("DocumentTempFileName1"), listed, true,
                                           clsRegistry::MainKeyName());
    // A copy a live process owns from before it wrote it: stays, however
    // old, though no table engine holds it.
    TestChild owning(QStringLiteral("MakeOwnedCopy"), {tempFolder(), builtFile("KelMaster.qvdat")});
    ASSERT_EQ(owning.start(), 1);
    const QString owned = owning.Text();
    age(owned);
    // The same of a run that was killed: its copy goes at once, however new.
    QString killed;
    {
        TestChild killedRun(QStringLiteral("MakeOwnedCopy"), {tempFolder()});
        ASSERT_EQ(killedRun.start(), 1);
        killed = killedRun.Text();
        killedRun.kill();
    }
    ASSERT_TRUE(QFileInfo::exists(killed));

    modLeftOverScratch::RemoveLeftOvers(clsRegistry::Program(), load);
    EXPECT_FALSE(QFileInfo::exists(unowned));
    EXPECT_TRUE(QFileInfo::exists(listed));
    EXPECT_TRUE(QFileInfo::exists(owned));
    EXPECT_TRUE(QFileInfo::exists(WorkingCopyOwner::CompanionName(owned)));
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_FALSE(QFileInfo::exists(WorkingCopyOwner::CompanionName(killed)));

    TempFileRecords::TempFileInfoClear(clsRegistry::Program(), clsRegistry::MainKeyName(),
                                       QString::fromLatin1(TempFileRecords::DocumentValueName));
    EXPECT_FALSE(QFileInfo::exists(listed));
    EXPECT_EQ(clsRegistry::Program().GetFormSetting(nullptr, QStringLiteral("DocumentTempFileName1"),
                                                    QStringLiteral("\t"), true, clsRegistry::MainKeyName()),
              QStringLiteral("\t"));

    // Once its owner has ended, the owned copy goes with its companion.
    owning.kill();
    modLeftOverScratch::RemoveLeftOvers(clsRegistry::Program(), load);
    EXPECT_FALSE(QFileInfo::exists(owned));
    EXPECT_FALSE(QFileInfo::exists(WorkingCopyOwner::CompanionName(owned)));
}

// The same for another user's copy, as old as the earlier version's copy
// beside it: never this user's to remove, at any removal.
TEST_F(LeftOverScratchTest, AnotherUsersCopyStays)
{
    const QDateTime load = QDateTime::currentDateTime();
    const auto age = [&](const QString& copy) { writtenLongBefore(copy, load); };
    const QString othersCopy = makeWorkingCopy(tempFolder());
    age(othersCopy);
    // Only the superuser gives a file away (and a test run as that other
    // user owns the file still).
    if (::chown(QFile::encodeName(othersCopy).constData(), kOtherUser, kOtherUser) != 0
        || QFileInfo(othersCopy).ownerId() == ::geteuid())
        GTEST_SKIP() << "another user's copy needs the superuser to be made";
    const QString unowned = makeWorkingCopy(tempFolder());
    age(unowned);

    modLeftOverScratch::RemoveLeftOvers(clsRegistry::Program(), load);
    EXPECT_FALSE(QFileInfo::exists(unowned));
    EXPECT_TRUE(QFileInfo::exists(othersCopy));
    modLeftOverScratch::RemoveLeftOvers(clsRegistry::Program(), load);
    EXPECT_TRUE(QFileInfo::exists(othersCopy));
    EXPECT_EQ(QFileInfo(othersCopy).ownerId(), uint(kOtherUser));
}

// The record names files as save's scratch files of the per-user master
// data (the settings are the user's to edit): only a file named as the
// save names its scratch file beside the master, the user's own and
// regular, is taken, renamed into the master's kept edits beside it with
// the version recorded; the master itself, a link (to a database), a fifo
// and another user's file stay as they are (also at a save of the master,
// which meets them as left-over scratch files), and their entries go.
TEST_F(LeftOverScratchTest, OnlyASavesOwnScratchFileIsTakenAsKeptEdits)
{
    clsRegistry& registry = clsRegistry::Program();
    const QDir folder(path(QStringLiteral("data")));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    const auto copyOfMaster = [](const QString& file) {
        EXPECT_TRUE(QFile::copy(builtFile("KelMaster.qvdat"), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    };
    const QString master = folder.filePath(QStringLiteral("KelMaster.qvdat"));
    copyOfMaster(master);
    const QByteArray masterBytes = fileBytes(master);
    const std::optional<FileVersion> version = FileVersion::Take(master);
    ASSERT_TRUE(version);
    const QString elsewhere = path(QStringLiteral("elsewhere.qvdat"));
    copyOfMaster(elsewhere);
    const QString link = folder.filePath(QStringLiteral("~~~KelMaster.qvdat.Link01"));
    ASSERT_TRUE(QFile::link(elsewhere, link));
    const QString fifo = folder.filePath(QStringLiteral("~~~KelMaster.qvdat.Fifo01"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // (Only the superuser gives a file away; else none is made.)
    const QString others = folder.filePath(QStringLiteral("~~~KelMaster.qvdat.Other1"));
    copyOfMaster(others);
    const bool canGiveAway = ::chown(QFile::encodeName(others).constData(), kOtherUser, kOtherUser) == 0
                             && QFileInfo(others).ownerId() != ::geteuid();
    if (!canGiveAway)
        QFile::remove(others);
    const QString good = folder.filePath(QStringLiteral("~~~KelMaster.qvdat.Good01"));
    copyOfMaster(good);
    using modKeptEdits::Record;
    modKeptEdits::ChangeRecords(registry, [&](QList<Record>& all) {
        for (const QString& file : {master, link, fifo, others, good})
            if (file != others || canGiveAway)
                all << Record{modKeptEdits::Kind::MasterData, modKeptEdits::State::Scratch, file, master, false, version};
    });

    const auto untouched = [&] {
        EXPECT_EQ(fileBytes(master), masterBytes);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(fileBytes(elsewhere), masterBytes);
        struct stat info;
        EXPECT_TRUE(::lstat(QFile::encodeName(fifo).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
        if (canGiveAway) {
            EXPECT_TRUE(QFileInfo::exists(others));
        }
    };
    modLeftOverScratch::KeepRecordedScratches(registry);
    untouched();
    EXPECT_FALSE(QFileInfo::exists(good));
    const QList<modKeptEdits::Record> kept = modKeptEdits::List(registry, modKeptEdits::MasterValueName);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(QFileInfo(kept.first().File).absolutePath(), folder.path());
    EXPECT_TRUE(QFileInfo(kept.first().File).fileName().startsWith(QStringLiteral("KelMaster.unsaved-")))
        << kept.first().File.toStdString();
    EXPECT_EQ(kept.first().Source, master);
    EXPECT_EQ(kept.first().Version, version);
    EXPECT_EQ(fileBytes(kept.first().File), masterBytes);
    EXPECT_TRUE(modLeftOverScratch::WaitingScratches(registry).isEmpty());
    EXPECT_EQ(modKeptEdits::Records(registry).size(), 1);

    // A save of the master meets them as left-over scratch files.
    modLeftOverScratch::WatchSaveScratch(registry);
    modDataAccess::CopyFileReplacing(builtFile("KelMaster.qvdat"), master);
    modLeftOverScratch::EndWatch();
    untouched();
    EXPECT_EQ(modKeptEdits::Records(registry).size(), 1);
}

// The same for another user's file alone, named as the save names its
// scratch file beside the master: neither taken nor removed, at the start
// or at a save of the master, and its entry goes.
TEST_F(LeftOverScratchTest, AnotherUsersScratchFileIsNeitherTakenNorRemoved)
{
    clsRegistry& registry = clsRegistry::Program();
    const QDir folder(path(QStringLiteral("data")));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    const QString master = folder.filePath(QStringLiteral("KelMaster.qvdat"));
    ASSERT_TRUE(QFile::copy(builtFile("KelMaster.qvdat"), master));
    QFile::setPermissions(master, QFile::ReadOwner | QFile::WriteOwner);
    const std::optional<FileVersion> version = FileVersion::Take(master);
    ASSERT_TRUE(version);
    const QString others = folder.filePath(QStringLiteral("~~~KelMaster.qvdat.Other1"));
    ASSERT_TRUE(QFile::copy(master, others));
    // Only the superuser gives a file away (and a test run as that other
    // user owns it still).
    if (::chown(QFile::encodeName(others).constData(), kOtherUser, kOtherUser) != 0
        || QFileInfo(others).ownerId() == ::geteuid())
        GTEST_SKIP() << "another user's file needs the superuser to be made";
    const QByteArray othersBytes = fileBytes(others);
    modKeptEdits::ChangeRecords(registry, [&](QList<modKeptEdits::Record>& all) {
        all << modKeptEdits::Record{modKeptEdits::Kind::MasterData, modKeptEdits::State::Scratch, others, master,
                                    false, version};
    });

    modLeftOverScratch::KeepRecordedScratches(registry);
    EXPECT_EQ(fileBytes(others), othersBytes);
    EXPECT_TRUE(modKeptEdits::Records(registry).isEmpty());
    modLeftOverScratch::WatchSaveScratch(registry);
    modDataAccess::CopyFileReplacing(builtFile("KelMaster.qvdat"), master);
    modLeftOverScratch::EndWatch();
    EXPECT_EQ(fileBytes(others), othersBytes);
    EXPECT_EQ(QFileInfo(others).ownerId(), kOtherUser);
}

// A scratch file whose content is of no kind known (a save killed while it
// wrote it, or cut short since) may hold part of the user's edits: neither
// the start nor a later save of its file removes it, recorded or not, and
// nothing is offered of it; an empty one, which holds nothing, goes.
TEST_F(LeftOverScratchTest, AScratchFileOfNoKnownKindStays)
{
    clsRegistry& registry = clsRegistry::Program();
    const QDir folder(path(QStringLiteral("docs")));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    const QString document = folder.filePath(QStringLiteral("office.qvkel"));
    const QByteArray torn("KEL\x01 the first part of a packed document, cut", 45);
    const QString recorded = folder.filePath(QStringLiteral("~~~office.qvkel.Torn01"));
    const QString unrecorded = folder.filePath(QStringLiteral("~~~office.qvkel.Torn02"));
    const QString empty = folder.filePath(QStringLiteral("~~~office.qvkel.Empty1"));
    for (const auto& [file, bytes] : {std::pair{document, QByteArray("the document")}, std::pair{recorded, torn},
                                      std::pair{unrecorded, torn}, std::pair{empty, QByteArray()}}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    modKeptEdits::ChangeRecords(registry, [&](QList<modKeptEdits::Record>& all) {
        all << modKeptEdits::Record{modKeptEdits::Kind::Document, modKeptEdits::State::Scratch, recorded, document};
    });
    modLeftOverScratch::KeepRecordedScratches(registry);
    EXPECT_EQ(fileBytes(recorded), torn);
    modLeftOverScratch::WatchSaveScratch(registry);
    modDataAccess::WriteFileReplacing(document, "saved again");
    modLeftOverScratch::EndWatch();
    EXPECT_EQ(fileBytes(recorded), torn);
    EXPECT_EQ(fileBytes(unrecorded), torn);
    EXPECT_FALSE(QFileInfo::exists(empty));
    EXPECT_TRUE(modKeptEdits::List(registry, modKeptEdits::DocumentValueName).isEmpty());
}

} // namespace

namespace {

// A kept master scratch file of a save killed while it held the edits of a
// kept file its run had taken (holds): that kept file goes once the scratch
// file is kept, and only then: the scratch file whole (the engine's check,
// the master's tables and kind) and named as the master's own, the held
// file a kept file of the master's edits the record lists, the user's own
// and regular. In every other case the held file stays with its entry
// (a link: not followed, its target as it was). A declined file that is
// gone leaves the record.
TEST_F(LeftOverScratchTest, AHeldKeptFileGoesOnlyWhenAWholeScratchFileOfTheSameDataHoldsIt)
{
    clsRegistry& registry = clsRegistry::Program();
    const QDir folder(path(QStringLiteral("data")));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    const QByteArray masterBytes = fileBytes(builtFile("KelMaster.qvdat"));
    const auto write = [](const QString& file, const QByteArray& bytes) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const QString master = folder.filePath(QStringLiteral("KelMaster.qvdat"));
    const QString userData = folder.filePath(QStringLiteral("KelUserData.qvdat"));
    write(master, masterBytes);
    write(userData, fileBytes(builtFile("KelUserData.qvdat")));
    const std::optional<FileVersion> version = FileVersion::Take(master);
    // Half of the bytes in the middle of the file overwritten.
    QByteArray damaged = masterBytes;
    for (qsizetype i = damaged.size() / 4; i < 3 * damaged.size() / 4; ++i)
        damaged[i] = char(0x5a);
    const QString away = path(QStringLiteral("away"));
    ASSERT_TRUE(QDir().mkpath(away));
    struct Case
    {
        const char* name;
        QByteArray scratch;
        bool whole;
        // Where the scratch file is ("" beside the master).
        QString folder = {};
        // The held file: of the user data, a link, another user's.
        enum { Master, OfUserData, Link, Declined } held = Master;
    };
    const Case cases[] = {
        {"whole", masterBytes, true},
        {"cut short", masterBytes.left(masterBytes.size() / 2), false},
        {"damaged", damaged, false},
        {"the user data's", fileBytes(builtFile("KelUserData.qvdat")), false},
        {"empty", QByteArray(), false},
        {"in another folder", masterBytes, false, away},
        {"holding the user data's kept file", masterBytes, false, QString(), Case::OfUserData},
        {"holding a link", masterBytes, false, QString(), Case::Link},
        {"holding a declined file", masterBytes, false, QString(), Case::Declined},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const QString stamp = QStringLiteral("20261201-1000%1").arg(n, 2, 10, QLatin1Char('0'));
        const bool ofUserData = c.held == Case::OfUserData;
        const QString held = folder.filePath((ofUserData ? QStringLiteral("KelUserData") : QStringLiteral("KelMaster"))
                                             + (c.held == Case::Declined ? QStringLiteral(".declined-")
                                                                         : QStringLiteral(".unsaved-"))
                                             + stamp + QStringLiteral(".qvdat"));
        const QString target = path(QStringLiteral("target-%1.qvdat").arg(n));
        if (c.held == Case::Link) {
            write(target, masterBytes);
            ASSERT_TRUE(QFile::link(target, held));
        } else {
            write(held, masterBytes);
        }
        const QString scratch = QDir(c.folder.isEmpty() ? folder.path() : c.folder)
                                    .filePath(QStringLiteral("~~~KelMaster.qvdat.Case%1").arg(n, 2, 10, QLatin1Char('0')));
        write(scratch, c.scratch);
        using modKeptEdits::Record;
        modKeptEdits::ChangeRecords(registry, [&](QList<Record>& all) {
            all << Record{ofUserData ? modKeptEdits::Kind::UserData : modKeptEdits::Kind::MasterData,
                          c.held == Case::Declined ? modKeptEdits::State::Declined : modKeptEdits::State::Kept, held,
                          ofUserData ? userData : master, false, version};
            Record r{modKeptEdits::Kind::MasterData, modKeptEdits::State::Scratch, scratch, master, false, version};
            r.Holds = held;
            all << r;
        });
        modLeftOverScratch::KeepRecordedScratches(registry);
        const bool listed = modKeptEdits::RecordOf(registry, held).has_value();
        EXPECT_EQ(QFileInfo::exists(held) || QFileInfo(held).isSymLink(), !c.whole);
        EXPECT_EQ(listed, !c.whole);
        if (c.held == Case::Link) {
            EXPECT_EQ(fileBytes(target), masterBytes);
        }
        // What the scratch file holds is kept (the whole master's), or it
        // stays as it was (an empty one goes: it holds nothing).
        if (c.scratch.isEmpty() || c.whole || !c.folder.isEmpty() || c.held != Case::Master) {
            EXPECT_EQ(QFileInfo::exists(scratch), !c.folder.isEmpty()) << scratch.toStdString();
        } else {
            EXPECT_EQ(fileBytes(scratch), c.scratch);
        }
        // Clean for the next case.
        modKeptEdits::ChangeRecords(registry, [](QList<Record>& all) { all.clear(); });
        for (const QString& name : folder.entryList({QStringLiteral("*.unsaved-*"), QStringLiteral("*.declined-*"),
                                                     QStringLiteral("~~~*")},
                                                    QDir::Files | QDir::System | QDir::Hidden))
            QFile::remove(folder.filePath(name));
        QFile::remove(held);
        QFile::remove(scratch);
        if (HasFailure())
            return;
    }

    // A declined file the user removed: its entry goes; one still there
    // stays.
    const QString gone = folder.filePath(QStringLiteral("KelMaster.declined-20261201-110000.qvdat"));
    const QString there = folder.filePath(QStringLiteral("KelMaster.declined-20261201-110001.qvdat"));
    write(there, masterBytes);
    modKeptEdits::ChangeRecords(registry, [&](QList<modKeptEdits::Record>& all) {
        for (const QString& file : {gone, there})
            all << modKeptEdits::Record{modKeptEdits::Kind::MasterData, modKeptEdits::State::Declined, file, master};
    });
    modLeftOverScratch::KeepRecordedScratches(registry);
    EXPECT_FALSE(modKeptEdits::RecordOf(registry, gone).has_value());
    EXPECT_TRUE(modKeptEdits::RecordOf(registry, there).has_value());
}

// The same of a held file that another user put under the kept file's
// name: it stays, with its entry, though a whole scratch file holds the
// edits.
TEST_F(LeftOverScratchTest, AHeldFileOfAnotherUserStays)
{
    clsRegistry& registry = clsRegistry::Program();
    const QDir folder(path(QStringLiteral("data")));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    const QString master = folder.filePath(QStringLiteral("KelMaster.qvdat"));
    ASSERT_TRUE(QFile::copy(builtFile("KelMaster.qvdat"), master));
    const QString held = folder.filePath(QStringLiteral("KelMaster.unsaved-20261201-100000.qvdat"));
    ASSERT_TRUE(QFile::copy(master, held));
    // (Only the superuser gives a file away.)
    if (::chown(QFile::encodeName(held).constData(), kOtherUser, kOtherUser) != 0
        || QFileInfo(held).ownerId() == ::geteuid())
        GTEST_SKIP() << "another user's file needs the superuser to be made";
    const QString scratch = folder.filePath(QStringLiteral("~~~KelMaster.qvdat.Other1"));
    ASSERT_TRUE(QFile::copy(master, scratch));
    QFile::setPermissions(scratch, QFile::ReadOwner | QFile::WriteOwner);
    const std::optional<FileVersion> version = FileVersion::Take(master);
    using modKeptEdits::Record;
    modKeptEdits::ChangeRecords(registry, [&](QList<Record>& all) {
        all << Record{modKeptEdits::Kind::MasterData, modKeptEdits::State::Kept, held, master, false, version};
        Record r{modKeptEdits::Kind::MasterData, modKeptEdits::State::Scratch, scratch, master, false, version};
        r.Holds = held;
        all << r;
    });
    modLeftOverScratch::KeepRecordedScratches(registry);
    EXPECT_FALSE(QFileInfo::exists(scratch));
    EXPECT_TRUE(QFileInfo::exists(held));
    EXPECT_EQ(QFileInfo(held).ownerId(), uint(kOtherUser));
    EXPECT_TRUE(modKeptEdits::RecordOf(registry, held).has_value());
}

} // namespace

namespace {

// A kept file whose entry notes what a save of its edits was writing (the
// run killed during that save): a start drops it, with its entry and no
// word, when the file holds that version, or when the save put its file in
// place (no scratch entry holds it any more) and no scratch file of the
// file is left that may hold them; a kept file already gone loses its entry
// too. One whose save's scratch file went before it took the file's place
// stays, offered as before, its note gone.
TEST_F(LeftOverScratchTest, KeptEditsASaveWroteGoOnlyWhenNothingElseMayHoldThem)
{
    clsRegistry& registry = clsRegistry::Program();
    const QDir folder(path(QStringLiteral("data")));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    const QString master = folder.filePath(QStringLiteral("KelMaster.qvdat"));
    ASSERT_TRUE(QFile::copy(builtFile("KelMaster.qvdat"), master));
    const std::optional<FileVersion> holds = FileVersion::Take(master);
    const std::optional<FileVersion> other = FileVersion::Take(builtFile("KelUserData.qvdat"));
    ASSERT_TRUE(holds && other);
    enum class Left { Nothing, UnrecordedScratch, ScratchEntryOfAGoneFile };
    const struct
    {
        const char* what;
        bool fileHoldsIt;
        Left left;
        bool keptGone;
        bool stays;
    } cases[] = {
        {"the file holds what the save wrote", true, Left::Nothing, false, false},
        {"the save put it in place, the file changed since", false, Left::Nothing, false, false},
        {"a scratch file the record missed is left", false, Left::UnrecordedScratch, false, true},
        {"the save's scratch file went before the rename", false, Left::ScratchEntryOfAGoneFile, false, true},
        {"the kept file is gone", true, Left::Nothing, true, false},
    };
    using modKeptEdits::Record;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString kept = folder.filePath(QStringLiteral("KelMaster.unsaved-20261201-12000%1.qvdat").arg(++n));
        if (!c.keptGone) {
            ASSERT_TRUE(QFile::copy(master, kept));
        }
        const QString scratch = folder.filePath(QStringLiteral("~~~KelMaster.qvdat.Left0%1").arg(n));
        if (c.left == Left::UnrecordedScratch) {
            ASSERT_TRUE(QFile::copy(master, scratch));
        }
        modKeptEdits::ChangeRecords(registry, [&](QList<Record>& all) {
            Record k{modKeptEdits::Kind::MasterData, modKeptEdits::State::Kept, kept, master, false, holds};
            k.Written = c.fileHoldsIt ? holds : other;
            all << k;
            if (c.left == Left::ScratchEntryOfAGoneFile) {
                Record s{modKeptEdits::Kind::MasterData, modKeptEdits::State::Scratch, scratch, master, false, holds};
                s.Holds = kept;
                all << s;
            }
        });
        modLeftOverScratch::KeepRecordedScratches(registry);
        const std::optional<Record> entry = modKeptEdits::RecordOf(registry, kept);
        EXPECT_EQ(entry.has_value(), c.stays);
        EXPECT_EQ(QFileInfo::exists(kept), c.stays);
        if (entry) {
            EXPECT_EQ(entry->Written.has_value(), c.left == Left::UnrecordedScratch);
        }
        EXPECT_TRUE(modLeftOverScratch::WaitingScratches(registry).isEmpty());
        modKeptEdits::ChangeRecords(registry, [](QList<Record>& all) { all.clear(); });
        QFile::remove(kept);
        QFile::remove(scratch);
    }
}

} // namespace
