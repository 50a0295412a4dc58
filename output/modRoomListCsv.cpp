/*
 * Turns rooms into the text of a comma-separated list and encodes it. The work is layered:
 * FileBytes walks the room IDs, RoomLines makes a line for each slot that names a system, Fields
 * collects the raw values, and Quoted is applied last, when the line is joined. Number texts are
 * checked and rounded on the way, while text that is no number passes through unchanged except in
 * the area field. No state is kept between calls.
 */
#include "output/modRoomListCsv.h"

#include "data/modUtilityMath.h"
#include "model/clsRoom.h"
#include "model/clsRoomCondition.h"
#include "model/clsRooms.h"
#include "platform/Cp932Codec.h"

namespace modRoomListCsv {

namespace {

// Season IDs as the room condition expects them; 2, the autumn season, has no fields in this list.
constexpr std::int32_t Summer = 1;
constexpr std::int32_t Winter = 3;

// Whether the text, blanks at both ends aside, is one decimal number:
// optional sign, digits with at most one ".", optional exponent.
bool IsNumberText(const QString& Text)
{
    const QString t = Text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && !point)
            point = true;
        else
            break;
    }
    // "5." and ".5" both pass, but a sign or a point alone does not.
    if (digits == 0)
        return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        int expDigits = 0;
        for (; i < n && t[i] >= u'0' && t[i] <= u'9'; ++i)
            ++expDigits;
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are no numbers.
        if (expDigits == 0)
            return false;
    }
    // Anything left over refuses the text: "2.7 m" stops at the inner blank and stays short of the
    // end.
    return i == n;
}

} // namespace

QString AreaField(const QString& Text)
{
    // Unlike NumberField, this does not pass other text through: an empty area is written as the
    // number 0.
    return modUtilityMath::NumberText(modUtilityMath::ValDouble(Text));
}

QString NumberField(const QString& Text, int Decimals)
{
    // Tested before converting, because ValDouble would take the leading number of a text such as
    // "2.7 m" and lose the rest.
    if (Text.isEmpty() || !IsNumberText(Text))
        return Text;
    // Rounding comes first, so that the half rule is RoundOff's and not the formatter's: 2.25 with
    // one decimal becomes 2.3. The formatting then pads, so that 3 is written as 3.0.
    const double value = modUtilityMath::RoundOff(modUtilityMath::ValDouble(Text), Decimals);
    return QString::number(value, 'f', Decimals);
}

QString Quoted(const QString& Field)
{
    if (!Field.contains(u',') && !Field.contains(u'"') && !Field.contains(u'\r') && !Field.contains(u'\n'))
        return Field;
    QString out = Field;
    // Inner quotes are doubled before the outer pair is added, otherwise the outer ones would be
    // doubled too: A"B becomes "A""B".
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

std::vector<QString> Fields(const clsRoom& Room, const QString& SystemName)
{
    std::vector<QString> f;
    f.reserve(16);
    f.push_back(Room.Number());
    f.push_back(Room.Name());
    f.push_back(Room.FloorName());
    f.push_back(SystemName);
    f.push_back(Room.FloorName());
    f.push_back(AreaField(Room.Space()));
    f.push_back(NumberField(Room.FloorHeight(), 1));
    f.push_back(NumberField(Room.CeilingHeight(), 1));
    f.push_back(NumberField(Room.Volume(), 1));
    f.push_back(NumberField(Room.IdenticalRooms(), 0));
    const clsRoomCondition* c = Room.RoomCondition().get();
    for (std::int32_t season : {Summer, Winter}) {
        // A room without a condition still gets its six empty fields, which keeps the count at 16.
        f.push_back(c ? NumberField(c->RoomTempDB(season), 1) : QString());
        f.push_back(c ? NumberField(c->RoomTempRH(season), 1) : QString());
        f.push_back(c ? NumberField(c->RoomTempX(season), 4) : QString());
    }
    return f;
}

QString RoomLines(const clsRoom& Room, const SystemNameOf& SystemName)
{
    QString out;
    if (!Room.PrintSelect())
        return out;
    for (std::int32_t slot = 0; slot < Room.SeriesIndexCount(); ++slot) {
        const std::int32_t seriesID = Room.SeriesIndexData(slot).SeriesID;
        if (seriesID == 0)
            continue;
        // An empty SystemName function leaves only the name field blank; the line is still
        // written.
        const std::vector<QString> fields = Fields(Room, SystemName ? SystemName(seriesID) : QString());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            out += Quoted(fields[i]);
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

QByteArray FileBytes(const clsRooms& Rooms, const std::vector<std::int32_t>& RoomIDs,
                     const SystemNameOf& SystemName, const std::function<void()>& EachRoom)
{
    QString text;
    for (std::int32_t id : RoomIDs) {
        // Called before the lookup, so it also runs for IDs without a room and for rooms that are
        // not printed. If it throws, no bytes are returned.
        if (EachRoom)
            EachRoom();
        if (const auto room = Rooms.Item(id))
            text += RoomLines(*room, SystemName);
    }
    return Cp932Codec::encode(text);
}

} // namespace modRoomListCsv
