#include "app/modKeptEdits.h"

#include "app/modUserDataFiles.h"
#include "data/RegistryListLock.h"
#include "data/clsRegistry.h"
#include "platform/DaoDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace modKeptEdits {

namespace {

QString valueName(const char* name, const char* part, int n)
{
    QString value = QString::fromLatin1(name) + QString::fromLatin1(part);
    if (n > 1)
        value += QString::number(n);
    return value;
}

QString read(clsRegistry& registry, const QString& value)
{
    return registry.GetFormSetting(nullptr, value, QString(), true, clsRegistry::MainKeyName());
}

void write(clsRegistry& registry, const QString& value, const QString& text)
{
    registry.SaveFormSetting(nullptr, value, text, true, clsRegistry::MainKeyName());
}

// A list's rows: one text per part of the value names (the first part,
// "", never empty in a row).
using Parts = std::initializer_list<const char*>;
constexpr Parts kEntryParts = {"", "Source"};
constexpr Parts kNotKeptParts = {"", "Source", "Why"};

QList<QStringList> rows(clsRegistry& registry, const char* name, Parts parts)
{
    QList<QStringList> all;
    for (int n = 1;; ++n) {
        QStringList row;
        for (const char* part : parts)
            row << read(registry, valueName(name, part, n));
        if (row.first().isEmpty())
            break;
        all << row;
    }
    return all;
}

// Writes the whole list; the values after its end are emptied as far as
// they were set.
void store(clsRegistry& registry, const char* name, Parts parts, const QList<QStringList>& all)
{
    int n = 1;
    for (const QStringList& row : all) {
        int i = 0;
        for (const char* part : parts)
            write(registry, valueName(name, part, n), row.value(i++));
        ++n;
    }
    for (;; ++n) {
        bool set = false;
        for (const char* part : parts)
            set = set || !read(registry, valueName(name, part, n)).isEmpty();
        if (!set)
            break;
        for (const char* part : parts)
            write(registry, valueName(name, part, n), QString());
    }
}

QStringList row(const NotKept& r)
{
    return {r.Time, r.Source, r.Why};
}

} // namespace

QList<Entry> List(clsRegistry& Registry, const char* Name)
{
    QList<Entry> entries;
    for (const QStringList& r : rows(Registry, Name, kEntryParts))
        entries << Entry{r.value(0), r.value(1)};
    return entries;
}

QString ListText()
{
    return QStringLiteral("保存されていない変更を残したファイルの一覧");
}

void Add(clsRegistry& Registry, const char* Name, const Entry& Kept)
{
    if (Kept.Kept.isEmpty())
        return;
    // Read and written under the settings lock: another instance's entry,
    // added meanwhile, stays.
    RegistryListLock::Change(ListText(), [registry = Registry, Name, Kept]() mutable {
        QList<QStringList> all = rows(registry, Name, kEntryParts);
        all.removeIf([&](const QStringList& r) { return r.value(0) == Kept.Kept; });
        all << QStringList{Kept.Kept, Kept.Source};
        store(registry, Name, kEntryParts, all);
    });
}

void Remove(clsRegistry& Registry, const char* Name, const QString& Kept)
{
    RegistryListLock::Change(ListText(), [registry = Registry, Name, Kept]() mutable {
        QList<QStringList> all = rows(registry, Name, kEntryParts);
        if (all.removeIf([&](const QStringList& r) { return r.value(0) == Kept; }) > 0)
            store(registry, Name, kEntryParts, all);
    });
}

QString SetAside(const QString& Kept, QString* Why)
{
    const QFileInfo info(Kept);
    QString name = info.fileName();
    if (const qsizetype at = name.indexOf(QStringLiteral(".unsaved-")); at >= 0)
        name.replace(at, 9, QStringLiteral(".damaged-"));
    else
        name = info.completeBaseName() + QStringLiteral(".damaged.") + info.suffix();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString stem = info.absoluteDir().filePath(name.left(name.size() - suffix.size()));
    const QString journal = DaoDatabase::JournalName(Kept);
    struct stat st;
    const bool hasJournal = ::lstat(QFile::encodeName(journal).constData(), &st) == 0;
    QString why = QStringLiteral("名前を変えられません。");
    for (int n = 1; n < 1000; ++n) {
        const QString target = n == 1 ? stem + suffix : stem + QLatin1Char('-') + QString::number(n) + suffix;
        const QString targetJournal = DaoDatabase::JournalName(target);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink() || QFileInfo::exists(targetJournal)
            || QFileInfo(targetJournal).isSymLink())
            continue;
        why = modUserDataFiles::RenameAside(Kept, target);
        if (!why.isEmpty())
            break;
        if (hasJournal) {
            why = modUserDataFiles::RenameAside(journal, targetJournal);
            if (!why.isEmpty()) {
                // The file and its journal stay together.
                modUserDataFiles::RenameAside(target, Kept);
                break;
            }
        }
        return target;
    }
    if (Why)
        *Why = why;
    return QString();
}

QList<NotKept> NotKeptList(clsRegistry& Registry, const char* Name)
{
    QList<NotKept> records;
    for (const QStringList& r : rows(Registry, Name, kNotKeptParts))
        records << NotKept{r.value(0), r.value(1), r.value(2)};
    return records;
}

QString NotKeptListText()
{
    return QStringLiteral("保存されていない変更を残せなかった文書の記録");
}

void AddNotKept(clsRegistry& Registry, const char* Name, const NotKept& Record)
{
    if (Record.Time.isEmpty())
        return;
    RegistryListLock::Change(NotKeptListText(), [registry = Registry, Name, Record]() mutable {
        QList<QStringList> all = rows(registry, Name, kNotKeptParts);
        all << row(Record);
        store(registry, Name, kNotKeptParts, all);
    });
}

void RemoveNotKept(clsRegistry& Registry, const char* Name, const QList<NotKept>& Records)
{
    RegistryListLock::Change(NotKeptListText(), [registry = Registry, Name, Records]() mutable {
        QList<QStringList> all = rows(registry, Name, kNotKeptParts);
        if (all.removeIf([&](const QStringList& r) {
                return std::any_of(Records.begin(), Records.end(), [&](const NotKept& k) { return row(k) == r; });
            }) > 0)
            store(registry, Name, kNotKeptParts, all);
    });
}

} // namespace modKeptEdits
