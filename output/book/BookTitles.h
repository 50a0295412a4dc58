#pragma once
// Names of the pages and sheets of a calculation-sheet book.
//
// - PageTitle: the base title on a sheet of one page, otherwise
//   "base [page/pages]".
// - RoomCopyName: a per-room copy of a sheet (at most 10 rooms each) is named
//   after its model sheet, a blank and the running number of its first room,
//   and "-" and the number of its last room once it holds more than one.
// - AutumnTwin: the autumn twin of a sheet, the name followed by " (秋期)";
//   AllSeasons: the construction lists' variant, the name followed by
//   "(夏秋冬)".

#include <QString>

namespace BookTitles {

inline QString PageTitle(const QString& base, int page, int pages)
{
    if (pages <= 1)
        return base;
    return QStringLiteral("%1 [%2/%3]").arg(base).arg(page).arg(pages);
}

inline QString RoomCopyName(const QString& model, int firstRoom, int lastRoom)
{
    if (lastRoom <= firstRoom)
        return QStringLiteral("%1 %2").arg(model).arg(firstRoom);
    return QStringLiteral("%1 %2-%3").arg(model).arg(firstRoom).arg(lastRoom);
}

inline QString AutumnTwin(const QString& name)
{
    return name + QStringLiteral(" (秋期)");
}

inline QString AllSeasons(const QString& name)
{
    return name + QStringLiteral("(夏秋冬)");
}

} // namespace BookTitles
