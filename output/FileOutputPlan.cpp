#include "output/FileOutputPlan.h"

#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "data/modUtilityString.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"

#include <QStringList>

const std::array<QString, FileOutputPlan::ListCount>& FileOutputPlan::ListTexts()
{
    static const std::array<QString, ListCount> texts = {
        QStringLiteral("室内負荷 室寸法等"), QStringLiteral("室内負荷 機器等"), QStringLiteral("室内負荷 合計等"),
        QStringLiteral("室内負荷 壁体"), QStringLiteral("系統負荷"),
    };
    return texts;
}

QString FileOutputPlan::PrintTimeText(const QString& TimeList, bool WithMaxHour)
{
    QStringList hours;
    if (!TimeList.isEmpty()) {
        std::int32_t count = 0;
        for (std::int32_t h : modUtilityString::SplitToLong(TimeList, QStringLiteral(","), count))
            if (h <= 24)
                hours << QString::number(h);
    }
    QString text = hours.join(QStringLiteral(", "));
    if (!text.isEmpty())
        text += QStringLiteral("時");
    if (WithMaxHour) {
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += QStringLiteral("最大時刻");
    }
    return text;
}

QString FileOutputPlan::AddPathSeparator(const QString& Folder)
{
    if (Folder.isEmpty() || Folder.endsWith(u'/') || Folder.endsWith(u'\\'))
        return Folder;
    return Folder + u'/';
}

QString FileOutputPlan::OutputPath(const QString& Folder, const QString& FileTitle)
{
    const QString folder = AddPathSeparator(Folder);
    QString name = FileTitle;
    if (name.endsWith(QStringLiteral(".qvkel")))
        name.chop(6);
    return folder + name + QStringLiteral(".csv");
}

PrintItemEntries FileOutputPlan::Entries(const std::array<bool, ListCount>& Checked)
{
    PrintItemEntries e{};
    for (int i = 0; i < ListCount; ++i) {
        e[std::size_t(i)].Kind = i + 1;
        e[std::size_t(i)].Count = Checked[std::size_t(i)] ? 1 : 0;
    }
    return e;
}

int FileOutputPlan::ApplyRooms(clsRooms& Rooms, bool All, const Ticked& IsTicked)
{
    if (All) {
        Rooms.SetPrintSelect(true);
        return Rooms.Count();
    }
    int n = 0;
    for (const auto& room : Rooms) {
        const bool on = IsTicked && IsTicked(room->ID());
        room->SetPrintSelect(on);
        n += on ? 1 : 0;
    }
    return n;
}

int FileOutputPlan::ApplySystems(clsSeriesSets& Systems, bool All, const Ticked& IsTicked)
{
    if (All) {
        Systems.SetPrintSelectedAll(true);
        return Systems.Count();
    }
    int n = 0;
    for (const auto& system : Systems) {
        const bool on = IsTicked && IsTicked(system->ID());
        system->SetPrintSelected(on);
        n += on ? 1 : 0;
    }
    return n;
}
