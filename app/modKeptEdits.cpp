#include "app/modKeptEdits.h"

#include "data/RegistryListLock.h"
#include "data/clsRegistry.h"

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

// Writes the whole list; the values after its end are emptied as far as
// they were set.
void store(clsRegistry& registry, const char* name, const QList<Entry>& entries)
{
    int n = 1;
    for (const Entry& e : entries) {
        write(registry, valueName(name, "", n), e.Kept);
        write(registry, valueName(name, "Source", n), e.Source);
        ++n;
    }
    for (; !read(registry, valueName(name, "", n)).isEmpty() || !read(registry, valueName(name, "Source", n)).isEmpty();
         ++n) {
        write(registry, valueName(name, "", n), QString());
        write(registry, valueName(name, "Source", n), QString());
    }
}

} // namespace

QList<Entry> List(clsRegistry& Registry, const char* Name)
{
    QList<Entry> entries;
    for (int n = 1;; ++n) {
        const QString kept = read(Registry, valueName(Name, "", n));
        if (kept.isEmpty())
            break;
        entries << Entry{kept, read(Registry, valueName(Name, "Source", n))};
    }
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
        QList<Entry> entries = List(registry, Name);
        entries.removeIf([&](const Entry& e) { return e.Kept == Kept.Kept; });
        entries << Kept;
        store(registry, Name, entries);
    });
}

void Remove(clsRegistry& Registry, const char* Name, const QString& Kept)
{
    RegistryListLock::Change(ListText(), [registry = Registry, Name, Kept]() mutable {
        QList<Entry> entries = List(registry, Name);
        if (entries.removeIf([&](const Entry& e) { return e.Kept == Kept; }) > 0)
            store(registry, Name, entries);
    });
}

} // namespace modKeptEdits
