#include "data/TempFileRecords.h"

#include "data/RegistryListLock.h"
#include "data/WorkingCopyOwner.h"
#include "data/clsDataAccess.h"
#include "data/clsRegistry.h"
#include "platform/FileShareLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace TempFileRecords {

namespace {

// A tab marks a missing value: no recorded path holds one.
const QString kMissing = QStringLiteral("\t");

QString valueName(const QString& prefix, int n)
{
    return prefix + QString::number(n);
}

QString readValue(const clsRegistry& registry, const QString& key, const QString& prefix, int n)
{
    return registry.GetFormSetting(nullptr, valueName(prefix, n), kMissing, true, key);
}

const QString RecordsText = QStringLiteral("作業用コピーの記録");

} // namespace

bool IsWorkingCopyName(const QString& Path, const QString& TempFolder)
{
    const QFileInfo info(Path);
    const QString name = info.fileName();
    if (!name.startsWith(QLatin1String("PrD")) || !name.endsWith(QLatin1String(".tmp")))
        return false;
    const QFileInfo folder(TempFolder);
    const QString expected = folder.canonicalFilePath().isEmpty() ? QDir::cleanPath(folder.absoluteFilePath())
                                                                   : folder.canonicalFilePath();
    const QFileInfo parent(info.absolutePath());
    const QString actual = parent.canonicalFilePath().isEmpty() ? QDir::cleanPath(parent.absoluteFilePath())
                                                                 : parent.canonicalFilePath();
    return actual == expected;
}

bool WorkingCopyInUse(const QString& Path)
{
    const QFileInfo info(Path);
    if (!info.exists())
        return false;
    // A copy of this process is never opened here: closing that second
    // opener would release the table engine's locks on it.
    if (clsDataAccess::IsWorkingCopyOfThisProcess(Path) || WorkingCopyOwner::OwnedHere(Path))
        return true;
    // A copy with a companion is in use exactly while a live process owns
    // it; one without is probed (its table engine's lock) as copies of
    // earlier versions of the program are.
    if (WorkingCopyOwner::HasCompanion(Path))
        return WorkingCopyOwner::OwnedElsewhere(Path);
    return !FileShareLock::CanOpenForWrite(Path);
}

namespace {

void clearNow(clsRegistry& Registry, const QString& RegKeyName, const QString& RegValueName)
{
    int lastKept = 0;
    int n = 1;
    for (;; ++n) {
        const QString value = readValue(Registry, RegKeyName, RegValueName, n);
        if (value == kMissing)
            break;
        if (value.isEmpty())
            continue;
        // Only the program's own working copies are deleted: a record that
        // names a file elsewhere, or one of another name, is only dropped.
        const bool workingCopy = IsWorkingCopyName(value, Registry.TempFolder());
        // A copy with a companion is taken only through its owner lock, in
        // one step with the test: its owner may be between a close and a
        // reopen of the table engine.
        if (workingCopy && WorkingCopyOwner::HasCompanion(value) && !WorkingCopyOwner::OwnedHere(value)) {
            if (!WorkingCopyOwner::RemoveIfUnowned(value) && QFileInfo::exists(value)) {
                lastKept = n;
                continue;
            }
        } else if (WorkingCopyInUse(value)) {
            lastKept = n;
            continue;
        } else if (workingCopy) {
            QFile::remove(value); // a copy that cannot be deleted is simply no longer listed
        }
        Registry.SaveFormSetting(nullptr, valueName(RegValueName, n), QString(), true, RegKeyName);
    }
    const QString key = Registry.FormKeyName(nullptr, true, RegKeyName);
    for (int k = lastKept + 1; k < n; ++k)
        Registry.RegDeleteValue(HKEY_CURRENT_USER, key, valueName(RegValueName, k), 0);
}

void addNow(clsRegistry& Registry, const QString& RegKeyName, const QString& RegValueName, const QString& TempFileName)
{
    clearNow(Registry, RegKeyName, RegValueName);
    int target = 0;
    for (int n = 1;; ++n) {
        const QString value = readValue(Registry, RegKeyName, RegValueName, n);
        if (value == kMissing) {
            if (target == 0)
                target = n;
            break;
        }
        if (value == TempFileName)
            return;
        if (value.isEmpty() && target == 0)
            target = n;
    }
    Registry.SaveFormSetting(nullptr, valueName(RegValueName, target), TempFileName, true, RegKeyName);
}

} // namespace

void TempFileInfoClear(clsRegistry& Registry, const QString& RegKeyName, const QString& RegValueName)
{
    RegistryListLock::Change(RecordsText, [registry = Registry, RegKeyName, RegValueName]() mutable {
        clearNow(registry, RegKeyName, RegValueName);
    });
}

void TempFileInfoAdd(clsRegistry& Registry, const QString& RegKeyName, const QString& RegValueName,
                     const QString& TempFileName)
{
    if (TempFileName.isEmpty())
        return; // nothing to record; an empty value marks an emptied slot
    RegistryListLock::Change(RecordsText, [registry = Registry, RegKeyName, RegValueName, TempFileName]() mutable {
        addNow(registry, RegKeyName, RegValueName, TempFileName);
    });
}

} // namespace TempFileRecords
