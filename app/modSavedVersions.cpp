// The versions of files that this program wrote itself.

#include "app/modSavedVersions.h"

#include "app/modKeptEdits.h"
#include "data/RegistryListLock.h"
#include "data/clsRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace modSavedVersions {

namespace {

QString samePath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QStringList readLines(clsRegistry& registry)
{
    QStringList lines;
    const QJsonArray array =
        QJsonDocument::fromJson(registry
                                    .RegGetString(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(),
                                                  QString::fromLatin1(SavedVersionsValueName), QString())
                                    .toUtf8())
            .array();
    for (const QJsonValue& line : array)
        if (line.isString())
            lines << line.toString();
    return lines;
}

// The path a line is of ("" for a line that is not whole).
QString pathOf(const QString& line)
{
    QString path;
    return modKeptEdits::VersionFromLine(line, &path) ? samePath(path) : QString();
}

// The files whose kept edits wait, in every list of them.
QStringList keptSources(clsRegistry& registry)
{
    QStringList sources;
    for (const char* list :
         {modKeptEdits::DocumentValueName, modKeptEdits::MasterValueName, modKeptEdits::UserDataValueName})
        for (const modKeptEdits::Entry& entry : modKeptEdits::List(registry, list))
            if (!entry.Source.isEmpty())
                sources << samePath(entry.Source);
    return sources;
}

} // namespace

void RecordWritten(clsRegistry& Registry, const QString& File, const std::optional<FileVersion>& Version)
{
    const QString file = samePath(File);
    // Most saves are of files with no kept edits, and nothing recorded:
    // nothing to change, and no lock to take.
    if (!keptSources(Registry).contains(file) && readLines(Registry).isEmpty())
        return;
    std::optional<FileVersion> version = Version;
    RegistryListLock::Change(QStringLiteral("このプログラムが保存したファイルの記録"),
                             [registry = Registry, file, version]() mutable {
                                 const QStringList sources = keptSources(registry);
                                 const QStringList before = readLines(registry);
                                 QStringList lines;
                                 for (const QString& line : before) {
                                     const QString path = pathOf(line);
                                     if (path != file && sources.contains(path))
                                         lines << line;
                                 }
                                 if (version && !version->digest.isEmpty() && sources.contains(file))
                                     lines << modKeptEdits::VersionLine(*version, file);
                                 if (lines == before)
                                     return;
                                 registry.RegSetString(
                                     HKEY_CURRENT_USER, clsRegistry::SetupKeyName(),
                                     QString::fromLatin1(SavedVersionsValueName),
                                     lines.isEmpty() ? QString()
                                                     : QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(lines))
                                                                             .toJson(QJsonDocument::Compact)));
                             });
}

bool HoldsWhatThisProgramWrote(clsRegistry& Registry, const QString& File)
{
    const QString file = samePath(File);
    for (const QString& line : readLines(Registry)) {
        QString path;
        const std::optional<FileVersion> version = modKeptEdits::VersionFromLine(line, &path);
        if (version && !version->digest.isEmpty() && samePath(path) == file)
            return version->LookAt(File) == FileVersion::Look::Same;
    }
    return false;
}

} // namespace modSavedVersions
