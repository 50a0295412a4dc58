#pragma once
// What the file-output dialog works out without a widget: the hour captions,
// the output path, the 25 entries of the run and the print flags of the
// range chosen.
//
// Path: the folder text, with a path separator added when it has none (an
// empty folder stays empty: a path relative to the current folder), then the
// document's file title without an exact ".qvkel" ending, then ".csv".
//
// Range: "すべて" flags every room (system); "指定" flags those ticked in
// the picker, and none while the picker was never opened.

#include "output/PrintItemEntry.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class clsRooms;
class clsSeriesSets;

class FileOutputPlan
{
public:
    static constexpr int ListCount = 5;
    // The list texts, keyed "K1" to "K5" in this order.
    static const std::array<QString, ListCount>& ListTexts();

    // The caption of chosen print hours: the hours of TimeList up to 24,
    // joined by ", " and followed by "時"; then, WithMaxHour, "最大時刻".
    static QString PrintTimeText(const QString& TimeList, bool WithMaxHour);
    // The folder with a path separator at its end ("" stays "").
    static QString AddPathSeparator(const QString& Folder);
    static QString OutputPath(const QString& Folder, const QString& FileTitle);
    // Entry i (0-4) is list i + 1, Count 1 when checked; entries 5-24 empty.
    static PrintItemEntries Entries(const std::array<bool, ListCount>& Checked);

    // Whether an ID is ticked in a picker (empty: the picker was never
    // opened, nothing is ticked).
    using Ticked = std::function<bool(std::int32_t ID)>;
    // Sets the print flags; returns the number of rooms (systems) flagged.
    static int ApplyRooms(clsRooms& Rooms, bool All, const Ticked& IsTicked);
    static int ApplySystems(clsSeriesSets& Systems, bool All, const Ticked& IsTicked);
};
