#include "platform/widgets/ComboListSpec.h"

#include "platform/modNumberConversion.h"


namespace {

// The leading number of the collected characters, rounded to a 32-bit
// integer with halves to even; 0 when there is none.
qint32 leadingWhole(const QString& s)
{
    return modNumberConversion::ValLongClamped(s);
}

} // namespace

ComboListSpec ParseComboList(const QString& Text)
{
    ComboListSpec list;
    QString rest = Text;
    list.Editable = rest.startsWith(QLatin1Char('|'));
    if (list.Editable)
        rest.remove(0, 1);
    if (rest.isEmpty())
        return list;
    const QStringList pieces = rest.split(QLatin1Char('|'));
    list.Count = qint32(pieces.size());
    list.Items.resize(pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString& piece = pieces.at(i);
        if (piece.isEmpty())
            continue;
        ComboListItem& item = list.Items[i];
        const QStringList columns = piece.split(QLatin1Char('\t'));
        const QString first = columns.at(0);
        if (!first.isEmpty()) {
            const qsizetype semi = first.indexOf(QLatin1Char(';'));
            if (semi >= 0) {
                item.Text = first.mid(semi + 1);
                QString data, star;
                QString* target = nullptr;
                for (QChar c : first.left(semi)) {
                    if (c == QLatin1Char('#')) {
                        target = &data;
                        item.HasItemData = true;
                    } else if (c == QLatin1Char('*')) {
                        target = &star;
                    } else if (target) {
                        target->append(c);
                    }
                }
                item.ItemData = leadingWhole(data);
                list.StarNumber = leadingWhole(star);
            } else {
                item.Text = first;
            }
        }
        item.ColumnCount = qint32(columns.size() - 1);
        item.Columns = columns.mid(1);
    }
    return list;
}

QString ComboListText(const ComboListSpec& List)
{
    QStringList entries;
    for (const ComboListItem& item : List.Items) {
        QString head;
        if (item.HasItemData) {
            head = QLatin1Char('#') + QString::number(item.ItemData);
            if (List.StarNumber != 0)
                head += QLatin1Char('*') + QString::number(List.StarNumber);
        }
        QString entry = head.isEmpty() ? item.Text : head + QLatin1Char(';') + item.Text;
        for (const QString& c : item.Columns)
            entry += QLatin1Char('\t') + c;
        entries << entry;
    }
    return (List.Editable ? QStringLiteral("|") : QString()) + entries.join(QLatin1Char('|'));
}
