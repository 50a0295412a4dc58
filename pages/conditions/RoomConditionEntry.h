#pragma once
// The entry rules of the indoor-condition items (RoomConditionItem), the same
// wherever a condition is edited: the check and bound of an entered value,
// its store into the condition through the item's property, the text the
// cell then shows and the group displays that must be redrawn.
//
// Rules (value = the leading number of the text, 0 when none):
// - hours (1, 2): 1 to 24, otherwise the previous hour stays and is written
//   back into the cell;
// - dry bulb (6, 9, 12): bounded to -50 .. 50; relative humidity (7, 10, 13):
//   0 .. 100; absolute humidity (8, 11, 14): 0 .. 0.1; load rates (40, 42,
//   44, 46) and heat-exchange efficiencies (50-53): 0 .. 100. A bounded text
//   is the bound as a plain number ("50", "-50", "100", "0.1", "0"); bounded
//   items are written back. A dry bulb or humidity also shows the absolute
//   humidity the condition computed for its season;
// - choices (3, 4, 5, 15, 32, 49) take the ID of the chosen entry; the
//   property is set only when the ID differs;
// - every other item takes the text as typed.
// Numbers are handed over as plain decimal text: the thousands separators a
// cell shows ("1,234.5") are dropped, so that the value reads back whole.
// A text that is no number never replaces a number item's value: the item
// keeps it and it is written back. The items the calculation cannot do
// without (the hours 1 and 2, the dry bulbs and humidities 6-14) refuse an
// empty text the same way; an empty text elsewhere (a density, a heat
// value) means none and is taken. Every bound and refusal comes with its
// notice for the status bar; nothing here shows a message.

#include "ui/EntryRuling.h"

#include <QList>
#include <QString>

#include <cstdint>

class clsRoomCondition;

class RoomConditionEntry
{
public:
    struct Result {
        // The cell of the item receives Text.
        bool WriteBack = false;
        QString Text;
        // A second cell to update: the absolute humidity of the season
        // (item), with its text.
        std::int32_t DerivedItem = 0;
        QString DerivedText;
        // The group displays to redraw.
        bool RefreshDraft = false;
        bool RefreshLight = false;
        bool RefreshHuman = false;
        bool RefreshFreshAir = false;
        bool RefreshHeatExchange = false;
        // Why the entry was bounded or refused (the status bar's word, or a
        // paste's); none when it was taken as typed.
        EntryRuling Ruling;
        // The text was no number: the item kept its value.
        bool Refused = false;

        // The group displays (RoomConditionLayout::Group) to redraw once
        // the item's cells are written: the draft, the light, the fresh air
        // (which shows the heat exchange too), in that order.
        QList<int> GroupsAfterWrite() const;
    };

    // Items 3, 4, 5, 15, 32, 49.
    static bool IsChoiceItem(std::int32_t Item);
    // What an item that may not be emptied holds, for the message
    // ("夏期 乾球温度"); the empty text for an item that may.
    static QString RequiredName(std::int32_t Item);
    // A typed or pasted text of a text item.
    static Result ApplyText(clsRoomCondition& Condition, std::int32_t Item, const QString& Text);
    // The chosen ID of a choice item.
    static Result ApplyChoice(clsRoomCondition& Condition, std::int32_t Item, std::int32_t ID);

    // The text of a text item as the condition reads it (item 20 the cooling
    // and heating volumes are two values: here the cooling one).
    static QString ItemText(const clsRoomCondition& Condition, std::int32_t Item);
    // The ID of a choice item.
    static std::int32_t ItemID(const clsRoomCondition& Condition, std::int32_t Item);
    // Stores the text of a text item unchecked.
    static void SetItemText(clsRoomCondition& Condition, std::int32_t Item, const QString& Text);

    // A number text without the thousands separators a grid shows; any other
    // text unchanged.
    static QString PlainNumberText(const QString& Text);
    // The value of a text: its leading number after the separators are
    // dropped, 0 when none.
    static double Value(const QString& Text);
};
