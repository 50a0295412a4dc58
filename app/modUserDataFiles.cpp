#include "app/modUserDataFiles.h"

#include "app/modKeptEdits.h"
#include "data/clsRegistry.h"
#include "data/modDataAccess.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoError.h"
#include "platform/FileShareLock.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modUserDataFiles {

namespace {

QString join(const QString& folder, const char* name)
{
    return QDir(folder).filePath(QString::fromLatin1(name));
}

// Copies source over target through a temporary file, so that a failed copy
// leaves the target as it was. The reason of a failure, or "".
QString copyOver(const QString& source, const QString& target)
{
    try {
        modDataAccess::CopyFileReplacing(source, target);
    } catch (const DaoError& e) {
        return e.Description();
    }
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    return QString();
}

// Whether two files hold the same bytes; false when one cannot be read.
bool sameContent(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    if (!RegularFile::OpenForRead(fa, a) || !RegularFile::OpenForRead(fb, b) || fa.size() != fb.size())
        return false;
    constexpr qint64 chunk = 1 << 16;
    while (!fa.atEnd()) {
        if (fa.read(chunk) != fb.read(chunk))
            return false;
    }
    return fa.error() == QFileDevice::NoError && fb.error() == QFileDevice::NoError;
}

// Renames path aside to kept, or to the next free name of it when another
// instance took that name first (kept then names it).
QString renameAsideFree(const QString& path, QString& kept)
{
    const QFileInfo info(kept);
    const QString stem = info.absoluteDir().filePath(info.completeBaseName());
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString error = RenameAside(path, kept);
    for (int n = 2; !error.isEmpty() && n < 1000 && QFileInfo::exists(kept) && RegularFile::Exists(path); ++n) {
        const QString next = stem + QLatin1Char('-') + QString::number(n) + suffix;
        if (QFileInfo::exists(next) || QFileInfo(next).isSymLink())
            continue;
        kept = next;
        error = RenameAside(path, kept);
    }
    return error;
}

// Copies the program's file over the per-user one; what stood there was
// renamed to kept first (or to the next free name, kept then names it) and
// takes its name back when the copy fails.
// The table engine's journal files of what stood there go with it: left
// beside the program's copy, the engine would replay them into it (and the
// copy would remove a rollback journal as one of the file it replaced).
QString copyAfterKeeping(const QString& source, const QString& target, QString& kept)
{
    if (const QString error = renameAsideFree(target, kept); !error.isEmpty())
        return error;
    const auto moveJournals = [](const QString& from, const QString& to) {
        for (const char* journal : {"-wal", "-shm", "-journal"}) {
            const QString path = from + QLatin1String(journal);
            struct stat st;
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
                continue;
            if (const QString error = RenameAside(path, to + QLatin1String(journal)); !error.isEmpty())
                return error;
        }
        return QString();
    };
    QString error = moveJournals(target, kept);
    if (error.isEmpty())
        error = copyOver(source, target);
    if (!error.isEmpty() && !RegularFile::Exists(target)) {
        RenameAside(kept, target);
        moveJournals(kept, target);
    }
    return error;
}

void recordMasterTime(clsRegistry& registry, const QString& time)
{
    registry.RegSetString(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(), QString::fromLatin1(MasterFileName), time);
}

// The per-user master is the program's own copy: no edits of the user.
void recordMasterUntouched(clsRegistry& registry)
{
    registry.RegSetString(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(), QString::fromLatin1(MasterEditedValueName),
                          QString());
}

// The program's copy just put in place of the per-user master (Master), and
// the old copy kept beside it ("" for none): kept edits made on the old one
// then meet a version that the update, not another program, put there.
void recordUpdate(clsRegistry& registry, const QString& master, const QString& kept)
{
    const std::optional<FileVersion> installed = FileVersion::Take(master);
    registry.RegSetString(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(), QString::fromLatin1(MasterUpdateValueName),
                          installed ? modKeptEdits::VersionLine(*installed, kept) : QString());
}

// Whether the per-user master about to be replaced holds edits the user
// saved: as recorded; without a record (a copy of an earlier version, whose
// edits nobody recorded) whenever it is not the program's file.
bool holdsUserEdits(clsRegistry& registry, const QString& userMaster, const QString& sourceMaster)
{
    if (!QFileInfo(userMaster).isFile())
        return false;
    const QString missing = QStringLiteral("\t");
    const QString edited = registry.RegGetString(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(),
                                                 QString::fromLatin1(MasterEditedValueName), missing);
    if (edited != missing && edited.isEmpty())
        return false;
    return !sameContent(sourceMaster, userMaster);
}

} // namespace

QString KeepName(const QString& Path, const QString& Label, const QDateTime& Time)
{
    const QFileInfo info(Path);
    const QString stem = info.completeBaseName() + QLatin1Char('.') + Label + QLatin1Char('-')
                         + Time.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString name = info.absoluteDir().filePath(stem + suffix);
    for (int n = 2; RegularFile::Exists(name); ++n)
        name = info.absoluteDir().filePath(stem + QLatin1Char('-') + QString::number(n) + suffix);
    return name;
}

QString CreateKeepFile(const QString& Folder, const QString& Path, const QString& Label, const QDateTime& Time,
                       int* Error)
{
    if (Error)
        *Error = 0;
    const QFileInfo info(Path);
    const QString stem = QDir(Folder).filePath(info.completeBaseName() + QLatin1Char('.') + Label + QLatin1Char('-')
                                               + Time.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? stem + suffix : stem + QLatin1Char('-') + QString::number(n) + suffix;
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST) {
            if (Error)
                *Error = errno;
            return QString();
        }
    }
    return QString();
}

QString RenameAside(const QString& Path, const QString& Target)
{
    // A file held for the rename (RegularFile::Hold) that the name no longer
    // names is not the one to rename, the last look right before the rename.
    if (!RegularFile::MayAct(Path))
        return RegularFile::NotOwnRegularText(Path);
    const QByteArray from = QFile::encodeName(Path);
    const QByteArray to = QFile::encodeName(Target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return QString();
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // A file system that cannot rename without replacing: a hard link
        // refuses an existing target as well (a file), else the name is
        // tested first.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return QString();
        }
        if (errno != EEXIST && !RegularFile::Exists(Target) && ::rename(from.constData(), to.constData()) == 0)
            return QString();
        error = errno;
    }
    return QStringLiteral("'%1' を '%2' に変更できません。%3")
        .arg(Path, Target, QString::fromLocal8Bit(std::strerror(error)));
}

QString RestoreFromProgramFolder(const QString& ProgramFolder, const QString& UserFolder, const char* Name,
                                 QString& Kept, clsRegistry& Registry)
{
    const QString source = join(ProgramFolder, Name);
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isFile())
        return QStringLiteral("'%1' が見つかりません。").arg(source);
    const QString target = join(UserFolder, Name);
    const QString error = copyAfterKeeping(source, target, Kept);
    if (error.isEmpty() && qstrcmp(Name, MasterFileName) == 0) {
        recordMasterTime(Registry, FileTimeText(sourceInfo.lastModified()));
        recordMasterUntouched(Registry);
    }
    return error;
}

QString FileTimeText(const QDateTime& Time)
{
    return Time.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QString ZeroTimeText()
{
    return FileTimeText(QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0)));
}

std::optional<QString> UpdatedWith(clsRegistry& Registry, const QString& Master)
{
    QString kept;
    const std::optional<FileVersion> installed = modKeptEdits::VersionFromLine(
        Registry.RegGetString(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(), QString::fromLatin1(MasterUpdateValueName),
                              QString()),
        &kept);
    if (!installed || installed->digest.isEmpty() || installed->LookAt(Master) != FileVersion::Look::Same)
        return std::nullopt;
    return kept;
}

void RecordMasterEdited(clsRegistry& Registry)
{
    Registry.RegSetString(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(), QString::fromLatin1(MasterEditedValueName),
                          FileTimeText(QDateTime::currentDateTime()));
}

Outcome PrepareUserDataFiles(const QString& ProgramFolder, const QString& UserFolder, clsRegistry& Registry)
{
    Outcome outcome;
    QDir().mkpath(UserFolder);
    const QString setup = clsRegistry::SetupKeyName();
    const QString sourceMaster = join(ProgramFolder, MasterFileName);
    const QString userMaster = join(UserFolder, MasterFileName);
    const QString userData = join(UserFolder, UserDataFileName);
    const QFileInfo sourceInfo(sourceMaster);
    const bool haveSource = sourceInfo.isFile();
    const QString sourceTime = haveSource ? FileTimeText(sourceInfo.lastModified()) : QString();
    const QString recorded = Registry.RegGetString(HKEY_CURRENT_USER, setup, QString::fromLatin1(MasterFileName),
                                                   ZeroTimeText());
    if (haveSource && (recorded != sourceTime || !QFileInfo::exists(userMaster))) {
        // A copy that another instance has open is never replaced under it
        // (its edits would go to a file nobody opens again): the copy is
        // tried again at the next start.
        if (RegularFile::Exists(userMaster) && !FileShareLock::IsReadOnlyFile(userMaster)
            && !FileShareLock::CanOpenForWrite(userMaster)) {
            outcome.MasterCopyError = QStringLiteral("'%1' はほかのプログラムが使用しています。").arg(userMaster);
        } else {
            // A half-done write of another program in the copy being
            // replaced is undone first, so that the copy kept beside the new
            // one is whole and carries no journal. One whose journal gives
            // no sound database is kept with its journal beside it (the
            // open of a data file deals with every other journal).
            try {
                DaoDatabase::PlayBackJournal(userMaster);
            } catch (const DaoError&) {
            }
            // A copy being replaced that holds the user's edits of the master
            // data stays beside the new one; an untouched one just goes.
            QString kept;
            const bool replacing = RegularFile::Exists(userMaster);
            if (holdsUserEdits(Registry, userMaster, sourceMaster))
                kept = KeepName(userMaster, QStringLiteral("old"), QDateTime::currentDateTime());
            outcome.MasterCopyError =
                kept.isEmpty() ? copyOver(sourceMaster, userMaster) : copyAfterKeeping(sourceMaster, userMaster, kept);
            outcome.MasterCopied = outcome.MasterCopyError.isEmpty();
            if (outcome.MasterCopied) {
                outcome.MasterKept = kept;
                recordMasterUntouched(Registry);
                if (replacing)
                    recordUpdate(Registry, userMaster, kept);
            }
        }
    }

    Registry.RegSetString(HKEY_CURRENT_USER, setup, QStringLiteral("MasterDatasFolder"), UserFolder);
    // The source's time is recorded once the per-user copy is the source's:
    // a copy that failed (a full disk) is tried again at the next start.
    if (haveSource && outcome.MasterCopyError.isEmpty())
        recordMasterTime(Registry, sourceTime);

    const QString sourceUser = join(ProgramFolder, UserDataFileName);
    if (!QFileInfo::exists(userData) && QFileInfo(sourceUser).isFile()) {
        outcome.UserDataCopyError = copyOver(sourceUser, userData);
        outcome.UserDataCopied = outcome.UserDataCopyError.isEmpty();
    }
    return outcome;
}

} // namespace modUserDataFiles
