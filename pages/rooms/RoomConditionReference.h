#pragma once
// How a room's indoor-condition item switches between its common template's
// value and a value of the room's own, as the rooms page edits it. A room's
// condition is linked to its template's condition (clsRoomCondition::Common);
// an item that holds the inherit mark reads the template (IsInherited).
//
// Switching rules (items by RoomConditionItem):
// - the reference command resets each selected item with its group to the
//   mark (SetInherited; item 20, the door-and-window infiltration, always
//   belongs to the room: it counts as own and resets nothing);
// - a typed text becomes the room's own value, also an empty one or one
//   equal to the template's, with these exceptions:
//   - hours (1, 2) outside 1-24: the hour read before the entry (the
//     template's while inherited) is stored as the room's own and shown;
//   - group dependants (16-19, 33-38, 50-53) follow the model's group rule:
//     a value equal as a number to the template's keeps the group inherited;
//   - one member of a pair (21/22, 25/26, 47/48) or of the occupant triple
//     (29-31) stores empty own texts into the other member or members;
//   - the bounds and plain numbers of RoomConditionEntry apply;
// - a chosen list entry (3, 4, 5, 15, 32, 49) is stored only when its ID
//   differs from the value the item reads;
// - clearing a list cell (3, 4, 5, 15, 32, 49) brings it, with its group,
//   back to the template;
// - choosing another template keeps own values; the inherited ones read the
//   new template.
//
// The group cells of a room (the rooms page's group displays) are decided by
// the presence of text, not by a non-zero number: a density of "0" is a
// density. The door-and-window infiltration shows "[冷] " and the cooling
// volume, "  [暖] " and the heating volume ("###,##0.0") while the method is 2.
//
// Nothing here shows anything or marks the document.

#include "pages/conditions/RoomConditionCells.h"
#include "pages/conditions/RoomConditionEntry.h"

#include <QString>

#include <cstdint>
#include <vector>

class clsRoom;
class clsRoomCondition;

class RoomConditionReference
{
public:
    // True when some item of Items (1-53; others ignored) holds an own
    // value, so that the reference command can act on them.
    static bool CanSetReference(const clsRoomCondition& Condition, const std::vector<std::int32_t>& Items);
    // Resets each item of Items (1-53; others ignored) with its group.
    static void SetReference(clsRoomCondition& Condition, const std::vector<std::int32_t>& Items);

    // A typed or pasted text of a text item, by the switching rules.
    static RoomConditionEntry::Result ApplyText(clsRoomCondition& Condition, std::int32_t Item, const QString& Text);
    // A list cell cleared: the item (3, 4, 5, 15, 32, 49) goes back to the
    // template. False, and nothing done, for another item.
    static bool ClearChoice(clsRoomCondition& Condition, std::int32_t Item);

    // The room's template becomes ID: false, and nothing done, when it is
    // the room's template already; else the room's derived values are
    // recomputed when next read. std::invalid_argument (from the model) for
    // an ID that names no template, the room unchanged.
    static bool ChooseTemplate(clsRoom& Room, std::int32_t ID);

    // The group cells of a room's condition (see above).
    static RoomConditionCells::States Draft(const clsRoomCondition& Condition);
    static RoomConditionCells::States Light(const clsRoomCondition& Condition);
    static RoomConditionCells::States Human(const clsRoomCondition& Condition);
    static RoomConditionCells::States FreshAir(const clsRoomCondition& Condition);
    static RoomConditionCells::States HeatExchange(const clsRoomCondition& Condition);
    // The text of the door-and-window infiltration cell under method 2.
    static QString DraftOtherText(const clsRoomCondition& Condition);
};
