#pragma once
// Helpers of the data-file tests: small databases from schema text, packed
// files, what a second process sees of a file or holds on it, a child that
// runs as another user, and the empty-document template in the program
// folder of the tests.

#include "data/DataFileSchema.h"
#include "data/WorkingCopyOwner.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoTestSupport.h"
#include "platform/FileShareLock.h"
#include "support/TestChild.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>


// A database file built from schema text (data/DataFileSchema.h).
inline void buildDatabase(const QString& path, const QString& schemaText)
{
    QFile::remove(path);
    DataFileSchema::Parse(schemaText, QStringLiteral("test")).Build(path);
}

// The schema text (buildDatabase) of a data file of the program App: its
// Information table, whose one row names the data Name at version
// 4.10.0001, followed by the tables of Tables.
inline QString dataFileSchema(const QString& App, const QString& Name, const QString& Tables = QString())
{
    return QStringLiteral(R"(
defaults unpacked
table Information
  field AppName Text
  field Version Text
  field Name Memo
  rows
AppName,Version,Name
%1,4.10.0001,%2
  end
)")
               .arg(App, Name)
           + Tables;
}

// The schema text of a table T of rows: an ID, its primary key, and a
// text Name.
inline const QString kRowsTableSchema = QStringLiteral(R"(table T
  field ID Long
  field Name Text
  index Main primary : ID
)");

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// The files of a folder whose names begin with prefix.
inline QStringList filesStartingWith(const QString& folder, const QString& prefix)
{
    return QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
}

// Child routines (support/TestChild.h) that the data-file tests share: what
// another process of the same user sees of a file, or holds on it until it
// is released or killed.

// "CanOpenForWrite" <file>: 1 when another process could take the file for
// writing, else 0.
inline int childCanOpenForWrite(const QStringList& Args)
{
    return FileShareLock::CanOpenForWrite(Args.value(0)) ? 1 : 0;
}
inline const bool childCanOpenForWriteRegistered = TestChild::Register("CanOpenForWrite", childCanOpenForWrite);

// "HoldLock" <kind> <file>: takes the lock of the kind ("read-deny-write" as
// an instance that has the file open, "write-deny-write" as a writer for a
// moment, "sole-writer" as the one writer) and holds it; 1 when taken.
inline int childHoldLock(const QStringList& Args)
{
    auto* lock = new FileShareLock; // kept until the process ends
    const QString kind = Args.value(0);
    const QString file = Args.value(1);
    if (kind == QLatin1String("read-deny-write"))
        return lock->OpenReadDenyWrite(file) ? 1 : 0;
    if (kind == QLatin1String("write-deny-write"))
        return lock->OpenWriteDenyWrite(file, false) ? 1 : 0;
    if (kind == QLatin1String("sole-writer"))
        return lock->OpenSoleWriter(file) ? 1 : 0;
    return -1;
}
inline const bool childHoldLockRegistered = TestChild::Register("HoldLock", childHoldLock);

// "HoldDatabase" <file>...: opens each file through the table engine for
// writing and holds it open; 1 when all opened, else 0.
inline int childHoldDatabase(const QStringList& Args)
{
    try {
        for (const QString& f : Args)
            new DaoDatabase(DaoDatabase::Open(f, true, false)); // kept until the process ends
        return 1;
    } catch (...) {
        return 0;
    }
}
inline const bool childHoldDatabaseRegistered = TestChild::Register("HoldDatabase", childHoldDatabase);

// "OwnedElsewhere" <copy>: 1 when the working copy has its companion and a
// live process other than the child owns it, else 0.
inline int childOwnedElsewhere(const QStringList& Args)
{
    return WorkingCopyOwner::HasCompanion(Args.value(0)) && WorkingCopyOwner::OwnedElsewhere(Args.value(0)) ? 1 : 0;
}
inline const bool childOwnedElsewhereRegistered = TestChild::Register("OwnedElsewhere", childOwnedElsewhere);

// The user and group of the child that runs as another user: the suite
// runs as root, for whom a file's permissions never refuse anything.
inline constexpr uid_t kOtherUser = 65534;

// In a child: runs it on as kOtherUser when it runs as root, and ends it
// with its parent (Parent, the test's process id), so that a test killed
// midway leaves nothing behind. False when that could not be done.
inline bool becomeOtherUser(qint64 Parent)
{
    if (::geteuid() == 0
        && (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0
            || ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0))
        return false;
    // After the change of user, which clears it.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
        return false;
    if (::getppid() != Parent)
        ::_exit(1);
    return ::geteuid() != 0;
}

// Gives Folder and all it holds to kOtherUser, for a child run as that
// user (nothing when the tests do not run as root).
inline void giveToOtherUser(const QString& Folder)
{
    if (::geteuid() != 0)
        return;
    ASSERT_EQ(::chown(QFile::encodeName(Folder).constData(), kOtherUser, kOtherUser), 0);
    QDirIterator all(Folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
    while (all.hasNext())
        ASSERT_EQ(::lchown(QFile::encodeName(all.next()).constData(), kOtherUser, kOtherUser), 0);
}

// The empty-document template that the build puts in the program folder.
inline QString builtTemplatePath()
{
    return QStringLiteral(KEL_PROGRAM_DIR "/KelDocument.qvdat");
}

// Places the template in the folder of the running test program, which the
// document takes as its program folder.
inline void provideTemplate()
{
    const QString target = QCoreApplication::applicationDirPath() + QStringLiteral("/KelDocument.qvdat");
    const QFileInfo source(builtTemplatePath());
    const QFileInfo current(target);
    if (!current.exists() || current.lastModified() < source.lastModified() || current.size() != source.size()) {
        QFile::remove(target);
        QFile::copy(source.filePath(), target);
    }
}

// How many outermost acquisitions of the settings lock Ways names, as
// RegistryListLock::Ways names them (a way repeated is named once, with
// "(<n> times)").
inline qsizetype settingsLockAcquisitions(const QStringList& Ways)
{
    static const QRegularExpression times(QStringLiteral(" \\((\\d+) times\\)$"));
    qsizetype n = 0;
    for (const QString& way : Ways) {
        const QRegularExpressionMatch m = times.match(way);
        n += m.hasMatch() ? m.captured(1).toLongLong() : 1;
    }
    return n;
}
