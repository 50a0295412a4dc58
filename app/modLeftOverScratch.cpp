#include "app/modLeftOverScratch.h"

#include "data/TempFileRecords.h"
#include "data/WorkingCopyOwner.h"
#include "data/clsRegistry.h"
#include "output/book/BookScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>

namespace modLeftOverScratch {

namespace {

// A path as it is compared with the records: the file's canonical path
// when it exists.
QString samePath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// The paths listed in the working-copy records of the three lists.
QSet<QString> listedCopies(clsRegistry& Registry)
{
    const QString missing = QStringLiteral("\t");
    QSet<QString> listed;
    for (const char* prefix :
         {TempFileRecords::DocumentValueName, TempFileRecords::MasterValueName, TempFileRecords::UserDataValueName}) {
        for (int n = 1;; ++n) {
            const QString value = Registry.GetFormSetting(nullptr, QString::fromLatin1(prefix) + QString::number(n),
                                                          missing, true, clsRegistry::MainKeyName());
            if (value == missing)
                break;
            if (!value.isEmpty())
                listed.insert(samePath(value));
        }
    }
    return listed;
}

} // namespace

void RemoveUnlistedWorkingCopies(clsRegistry& Registry, const QDateTime& RunStart)
{
    const QString folder = Registry.TempFolder();
    const QDir temp(folder);
    // The copies, and the companions (in their own folder) that stand for
    // their copies: one left without its copy goes as well.
    const QString companionSuffix = QStringLiteral(".owner");
    QStringList names = temp.entryList({QStringLiteral("PrD*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& companion : QDir(WorkingCopyOwner::OwnersFolder(folder))
                                        .entryList({QStringLiteral("PrD*.tmp") + companionSuffix},
                                                   QDir::Files | QDir::Hidden | QDir::System))
        names << companion.chopped(companionSuffix.size());
    if (names.isEmpty())
        return;
    const QSet<QString> listed = listedCopies(Registry);
    QSet<QString> seen;
    for (const QString& name : names) {
        const QString path = temp.absoluteFilePath(name);
        if (seen.contains(path))
            continue;
        seen.insert(path);
        if (!TempFileRecords::IsWorkingCopyName(path, folder) || listed.contains(samePath(path)))
            continue;
        const bool hasCompanion = WorkingCopyOwner::HasCompanion(path);
        // Only the user's own regular files, not through a link.
        struct stat info;
        const QString checked = QFileInfo::exists(path) || !hasCompanion ? path : WorkingCopyOwner::CompanionName(path);
        if (::lstat(QFile::encodeName(checked).constData(), &info) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::getuid())
            continue;
        if (hasCompanion) {
            WorkingCopyOwner::RemoveIfUnowned(path); // kept while a live process owns it
            continue;
        }
        if (QFileInfo(path).lastModified() >= RunStart.addSecs(-MakingSeconds))
            continue;
        if (TempFileRecords::WorkingCopyInUse(path))
            continue;
        QFile::remove(path); // one that cannot be removed stays for a later run
    }
}

void RemoveLeftOvers(clsRegistry& Registry, const QDateTime& RunStart)
{
    BookScratchFolder::RemoveLeftOvers();
    RemoveUnlistedWorkingCopies(Registry, RunStart);
}

} // namespace modLeftOverScratch
