#pragma once
// The room list file: one line per printed room and system assignment, with
// the room's dimensions and its summer and winter indoor design conditions.
//
// Format: code page 932 text, CR LF after every line, no header, 16 fields
// separated by ",":
//   1 room number, 2 room name, 3 floor, 4 system name, 5 floor again,
//   6 floor area (plain decimal number: up to 15 significant digits, no
//     grouping, no trailing zeros), 7 storey height, 8 ceiling height,
//   9 room volume (one decimal each), 10 identical rooms (whole number),
//   11-13 summer indoor dry bulb, relative humidity (one decimal) and
//     absolute humidity (four decimals), 14-16 the same for winter.
// A number text is rounded half away from zero to its field's decimals,
// never grouped; an empty text stays empty; any other text is written as it
// is. A field that holds ",", a double quote, CR or LF is quoted (RFC 4180:
// inside quotes every double quote is doubled), so that a reader always
// finds 16 fields; every other field is written bare.
//
// Lines: for each room in the given order whose print flag is set, one line
// for each series slot (in slot order) that names a system; the whole-room
// slot of a room split over several systems names none.
//
// Nothing here shows a message or touches a file. std::overflow_error for a
// number beyond the range of a double.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class clsRoom;
class clsRooms;

namespace modRoomListCsv {

// The name of a system by its ID ("" when there is none).
using SystemNameOf = std::function<QString(std::int32_t SeriesID)>;

// Field 6: the leading number of the text (0 when there is none).
QString AreaField(const QString& Text);
// Fields 7 to 16: a number text rounded to Decimals.
QString NumberField(const QString& Text, int Decimals);
// A field as it stands in the file: quoted only when it must be.
QString Quoted(const QString& Field);

// The 16 fields of one line (before quoting).
std::vector<QString> Fields(const clsRoom& Room, const QString& SystemName);
// The lines of one room, each ended by CR LF, as text; empty when the room
// is not printed or names no system.
QString RoomLines(const clsRoom& Room, const SystemNameOf& SystemName);
// The whole file as code page 932 bytes: the rooms of RoomIDs (IDs without
// a room are passed over). Between rooms EachRoom is called (may be empty).
QByteArray FileBytes(const clsRooms& Rooms, const std::vector<std::int32_t>& RoomIDs,
                     const SystemNameOf& SystemName, const std::function<void()>& EachRoom = {});

} // namespace modRoomListCsv
