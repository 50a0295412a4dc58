#include "data/NameCutLog.h"

#include "data/modUtilityString.h"

#include <QStringList>

#include <mutex>

namespace {

std::mutex& lock()
{
    static std::mutex m;
    return m;
}

QList<NameCutLog::Entry>& entries()
{
    static QList<NameCutLog::Entry> e;
    return e;
}

// The names listed in the message, and the characters shown of each.
constexpr qsizetype ListedNames = 10;
constexpr qsizetype ShownChars = 40;

} // namespace

QString NameCutLog::Cut(const QString& Kind, const QString& Name, std::int32_t MaxBytes)
{
    const QString cut = modUtilityString::LeftAnsi(Name, MaxBytes);
    if (cut.size() == Name.size())
        return cut;
    std::lock_guard guard(lock());
    for (const Entry& e : entries())
        if (e.Kind == Kind && e.Name == Name)
            return cut;
    entries().append({Kind, Name});
    return cut;
}

QList<NameCutLog::Entry> NameCutLog::Take()
{
    std::lock_guard guard(lock());
    QList<Entry> taken;
    taken.swap(entries());
    return taken;
}

void NameCutLog::Clear()
{
    std::lock_guard guard(lock());
    entries().clear();
}

QString NameCutLog::Message(const QList<Entry>& Entries)
{
    if (Entries.isEmpty())
        return QString();
    QStringList lines;
    for (qsizetype i = 0; i < Entries.size() && i < ListedNames; ++i) {
        const Entry& e = Entries.at(i);
        QString shown = e.Name.left(ShownChars);
        if (shown.size() > 0 && shown.back().isHighSurrogate())
            shown.chop(1);
        if (shown.size() < e.Name.size())
            shown += QStringLiteral("…");
        lines << QStringLiteral("%1: %2").arg(e.Kind, shown);
    }
    if (Entries.size() > ListedNames)
        lines << QStringLiteral("ほか %1 件").arg(Entries.size() - ListedNames);
    return QStringLiteral("次の名前は 255 バイトを超えていたため、255 バイトまでに切り詰めて保存しました。\n\n")
        + lines.join(QLatin1Char('\n'));
}
