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

// A line read: the version, the path it is of, and whether another
// program's write came before it; none for a line that is not whole.
struct Line
{
    FileVersion version;
    QString path;
    bool afterAnother = false;
};
std::optional<Line> readLine(const QString& text)
{
    const bool afterAnother = text.startsWith(QLatin1Char(AfterAnotherMark));
    QString path;
    const std::optional<FileVersion> version =
        modKeptEdits::VersionFromLine(afterAnother ? text.mid(1) : text, &path);
    if (!version || version->digest.isEmpty())
        return std::nullopt;
    return Line{*version, samePath(path), afterAnother};
}

// The path a line is of ("" for a line that is not whole).
QString pathOf(const QString& line)
{
    const std::optional<Line> read = readLine(line);
    return read ? read->path : QString();
}

// Whether two versions are known to be the same content (by their bytes, or
// the same file untouched).
bool sameVersion(const FileVersion& a, const FileVersion& b)
{
    return a.SameBytes(b) || a.SameStamp(b);
}

// The files whose kept edits wait, in every list of them, with the version
// each kept file's edits were made on (when recorded).
QList<modKeptEdits::Entry> keptEntries(clsRegistry& registry)
{
    QList<modKeptEdits::Entry> entries;
    for (const char* list :
         {modKeptEdits::DocumentValueName, modKeptEdits::MasterValueName, modKeptEdits::UserDataValueName})
        for (const modKeptEdits::Entry& entry : modKeptEdits::List(registry, list))
            if (!entry.Source.isEmpty())
                entries << entry;
    return entries;
}

QStringList keptSources(clsRegistry& registry)
{
    QStringList sources;
    for (const modKeptEdits::Entry& entry : keptEntries(registry))
        sources << samePath(entry.Source);
    return sources;
}

} // namespace

void RecordWritten(clsRegistry& Registry, const QString& File, const std::optional<FileVersion>& Version,
                   const std::optional<FileVersion>& Replaced)
{
    const QString file = samePath(File);
    // Most saves are of files with no kept edits, and nothing recorded:
    // nothing to change, and no lock to take.
    if (!keptSources(Registry).contains(file) && readLines(Registry).isEmpty())
        return;
    RegistryListLock::Change(
        QStringLiteral("このプログラムが保存したファイルの記録"), [registry = Registry, file, Version, Replaced]() mutable {
            const QList<modKeptEdits::Entry> kept = keptEntries(registry);
            QStringList sources;
            for (const modKeptEdits::Entry& entry : kept)
                sources << samePath(entry.Source);
            const QStringList before = readLines(registry);
            // The write replaced a version no other program wrote: the one
            // kept edits of the file were made on, or this program's own
            // recorded write that came so.
            bool onlyThisProgram = false;
            if (Replaced) {
                for (const modKeptEdits::Entry& entry : kept)
                    if (samePath(entry.Source) == file && entry.Version && sameVersion(*entry.Version, *Replaced))
                        onlyThisProgram = true;
                for (const QString& line : before)
                    if (const std::optional<Line> read = readLine(line);
                        read && read->path == file && !read->afterAnother && sameVersion(read->version, *Replaced))
                        onlyThisProgram = true;
            }
            QStringList lines;
            for (const QString& line : before) {
                const QString path = pathOf(line);
                if (path != file && sources.contains(path))
                    lines << line;
            }
            if (Version && !Version->digest.isEmpty() && sources.contains(file))
                lines << (onlyThisProgram ? QString() : QString(QLatin1Char(AfterAnotherMark)))
                             + modKeptEdits::VersionLine(*Version, file);
            if (lines == before)
                return;
            registry.RegSetString(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(),
                                  QString::fromLatin1(SavedVersionsValueName),
                                  lines.isEmpty() ? QString()
                                                  : QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(lines))
                                                                          .toJson(QJsonDocument::Compact)));
        });
}

Writer WhoWrote(clsRegistry& Registry, const QString& File)
{
    const QString file = samePath(File);
    for (const QString& line : readLines(Registry))
        if (const std::optional<Line> read = readLine(line); read && read->path == file) {
            if (read->version.LookAt(File) != FileVersion::Look::Same)
                return Writer::AnotherAfterThisProgram;
            return read->afterAnother ? Writer::ThisProgramAfterAnother : Writer::ThisProgram;
        }
    return Writer::Another;
}

QString ThisProgramsSaveText(Writer Who)
{
    switch (Who) {
    case Writer::ThisProgramAfterAnother:
        return QStringLiteral("ほかのプログラムと、このプログラムの後の実行での保存によって");
    case Writer::AnotherAfterThisProgram:
        return QStringLiteral("このプログラムの後の実行での保存と、その後のほかのプログラムによって");
    default:
        return QStringLiteral("このプログラムの後の実行での保存によって");
    }
}

} // namespace modSavedVersions
