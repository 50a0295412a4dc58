#include "app/modKeptEdits.h"

#include "data/RegistryListLock.h"
#include "data/clsRegistry.h"

#include <QStringList>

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
