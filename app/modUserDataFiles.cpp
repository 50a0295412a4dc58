#include "app/modUserDataFiles.h"

#include "data/clsRegistry.h"
#include "data/modDataAccess.h"
#include "platform/DaoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

} // namespace

QString FileTimeText(const QDateTime& Time)
{
    return Time.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QString ZeroTimeText()
{
    return FileTimeText(QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0)));
}

Outcome PrepareUserDataFiles(const QString& ProgramFolder, const QString& UserFolder, clsRegistry& Registry)
{
    Outcome outcome;
    QDir().mkpath(UserFolder);
    const QString setup = clsRegistry::SetupKeyName();
    const QString sourceMaster = join(ProgramFolder, MasterFileName);
    const QString userMaster = join(UserFolder, MasterFileName);
    const QFileInfo sourceInfo(sourceMaster);
    const bool haveSource = sourceInfo.isFile();
    const QString sourceTime = haveSource ? FileTimeText(sourceInfo.lastModified()) : QString();
    const QString recorded = Registry.RegGetString(HKEY_CURRENT_USER, setup, QString::fromLatin1(MasterFileName),
                                                   ZeroTimeText());
    if (haveSource && (recorded != sourceTime || !QFileInfo::exists(userMaster))) {
        outcome.MasterCopyError = copyOver(sourceMaster, userMaster);
        outcome.MasterCopied = outcome.MasterCopyError.isEmpty();
    }

    Registry.RegSetString(HKEY_CURRENT_USER, setup, QStringLiteral("MasterDatasFolder"), UserFolder);
    // The source's time is recorded once the per-user copy is the source's:
    // a copy that failed (a full disk) is tried again at the next start.
    if (haveSource && outcome.MasterCopyError.isEmpty())
        Registry.RegSetString(HKEY_CURRENT_USER, setup, QString::fromLatin1(MasterFileName), sourceTime);

    const QString userData = join(UserFolder, UserDataFileName);
    const QString sourceUser = join(ProgramFolder, UserDataFileName);
    if (!QFileInfo::exists(userData) && QFileInfo(sourceUser).isFile()) {
        outcome.UserDataCopyError = copyOver(sourceUser, userData);
        outcome.UserDataCopied = outcome.UserDataCopyError.isEmpty();
    }
    return outcome;
}

} // namespace modUserDataFiles
