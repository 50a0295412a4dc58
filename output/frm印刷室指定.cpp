/*
 * Fills the shared picker dialog with one row per room, keyed by the room's ID. The rows and
 * column widths are in place before RestoreSettings and UpdateButtons run.
 */
#include "output/frm印刷室指定.h"

#include "model/clsRoom.h"
#include "model/clsRooms.h"

#include <QHeaderView>
#include <QTreeWidget>

frm印刷室指定::frm印刷室指定(QWidget* parent, const clsRooms* Rooms)
    : PrintPickerDialog(parent, QStringLiteral("出力室指定"), 73,
                        {QStringLiteral("室番号"), QStringLiteral("室名"), QStringLiteral("階"),
                         QStringLiteral("床面積 [㎡]")})
{
    setObjectName(QStringLiteral("frm印刷室指定"));
    // Without a collection the list stays empty, but the steps below still run.
    if (Rooms) {
        const QIcon icon = SharedIcon(QStringLiteral("室"));
        for (const auto& room : *Rooms) {
            QTreeWidgetItem* item =
                AddEntry(room->ID(), {room->Number(), room->Name(), room->FloorName(), room->Space()});
            item->setIcon(0, icon);
            item->setTextAlignment(2, Qt::AlignCenter);
            item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // 900, 3000, 800 and 1100 twips.
    List()->setColumnWidth(0, 60);
    List()->setColumnWidth(1, 200);
    List()->setColumnWidth(2, 53);
    List()->setColumnWidth(3, 73);
    RestoreSettings(true);
    UpdateButtons();
}
