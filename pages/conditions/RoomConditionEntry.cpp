/*
 * Connects item numbers with the properties of a condition and applies typed texts and chosen IDs
 * to it. ApplyText normalises the text, refuses what cannot be taken, bounds the rest, stores it
 * and reads the value back for the cell; ApplyChoice stores an ID if it differs. Both change
 * nothing but the condition and report the remaining work in a Result, which the caller has to
 * carry out. ItemText and SetItemText use the same item arithmetic and must be changed together.
 */
#include "pages/conditions/RoomConditionEntry.h"

#include "data/modUtilityMath.h"
#include "model/clsRoomCondition.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "platform/widgets/NumberFormat.h"
#include "ui/modNumberEntry.h"
#include "ui/modUtilityConvert.h"

#include <stdexcept>

namespace {

// Season (1-3) and kind of a temperature item 6-14: 0 dry bulb, 1 relative
// humidity, 2 absolute humidity.
void tempOf(std::int32_t item, int& season, int& kind)
{
    // Items run in threes per season: item 10 gives 4 / 3 + 1 = season 2 and 4 % 3 = kind 1.
    season = (item - 6) / 3 + 1;
    kind = (item - 6) % 3;
}

// The text within low .. high; a bounded entry leaves its ruling.
QString bounded(const QString& plain, double low, const QString& lowText, double high, const QString& highText,
                const char* name, EntryRuling& ruling)
{
    const double v = RoomConditionEntry::Value(plain);
    // Both limits are inclusive, and a value within them keeps its typed form: with a limit of 50,
    // "50.0" stays and "50.1" becomes "50". An empty text reads as 0, which lies within the ranges
    // used here, so it passes unchanged.
    const QString text = v > high ? highText : v < low ? lowText : plain;
    if (text != plain)
        ruling = EntryRuling::Bounded(QString::fromUtf8(name), lowText + QStringLiteral("～") + highText, plain, text);
    return text;
}

} // namespace

QList<int> RoomConditionEntry::Result::GroupsAfterWrite() const
{
    // RefreshHuman adds no group and remains a flag for the caller to read. Fresh air and heat
    // exchange share one group, which is added once even if both flags are set.
    QList<int> groups;
    if (RefreshDraft)
        groups << RoomConditionLayout::GroupDraft;
    if (RefreshLight)
        groups << RoomConditionLayout::GroupLight;
    if (RefreshFreshAir || RefreshHeatExchange)
        groups << RoomConditionLayout::GroupFreshAir;
    return groups;
}

bool RoomConditionEntry::IsChoiceItem(std::int32_t Item)
{
    switch (Item) {
    case 3: case 4: case 5: case 15: case 32: case 49: return true;
    default: return false;
    }
}

QString RoomConditionEntry::RequiredName(std::int32_t Item)
{
    // ApplyText uses a non-empty name as the test for an item that may not be emptied, so adding a
    // name here also makes that item required.
    if (Item == 1 || Item == 2)
        return QString::fromUtf8(Item == 1 ? "計算開始時刻" : "計算終了時刻");
    if (Item < 6 || Item > 14)
        return QString();
    int season, kind;
    tempOf(Item, season, kind);
    static const char* const seasons[] = {"夏期", "秋期", "冬期"};
    static const char* const kinds[] = {"乾球温度", "相対湿度", "絶対湿度"};
    return QString::fromUtf8(seasons[season - 1]) + QLatin1Char(' ') + QString::fromUtf8(kinds[kind]);
}

QString RoomConditionEntry::PlainNumberText(const QString& Text)
{
    if (!Text.contains(QLatin1Char(',')))
        return Text;
    double value = 0;
    // Commas are dropped only after the text has parsed as a number; otherwise it keeps them and
    // is judged as it stands.
    if (!NumberFormat::ParseDisplayNumber(Text, &value))
        return Text;
    return modUtilityMath::WithoutGroupCommas(Text.trimmed());
}

double RoomConditionEntry::Value(const QString& Text)
{
    // A failed conversion counts as 0, so the lock and bound decisions built on this value need no
    // error handling of their own.
    try {
        return modUtilityMath::ValDouble(PlainNumberText(Text));
    } catch (const std::exception&) {
        return 0;
    }
}

QString RoomConditionEntry::ItemText(const clsRoomCondition& c, std::int32_t Item)
{
    switch (Item) {
    case 1: case 2: return c.AirConditioningTime(Item);
    case 16: case 17: return c.DraftVentilationCount(Item - 15);
    case 18: case 19: return c.DraftValue(Item - 17);
    case 20: return c.DraftOtherValue(1);
    case 21: case 25: return c.LightDensity(Item == 21 ? 1 : 2);
    case 22: case 26: return c.LightValue(Item == 22 ? 1 : 2);
    case 23: case 27: return c.LightDelayCoefficient(Item == 23 ? 1 : 2);
    case 24: case 28: return c.LightRemoveCoefficient(Item == 24 ? 1 : 2);
    case 29: return c.HumanDensity();
    case 30: return c.HumanOccupantSpace();
    case 31: return c.HumanCount();
    case 47: case 48: return c.FreshAirValue(Item - 46);
    default: break;
    }
    if (Item >= 6 && Item <= 14) {
        int season, kind;
        tempOf(Item, season, kind);
        return kind == 0 ? c.RoomTempDB(season) : kind == 1 ? c.RoomTempRH(season) : c.RoomTempX(season);
    }
    if (Item >= 33 && Item <= 38)
        return c.HumanWorkStateValue((Item - 33) / 2 + 1, (Item - 33) % 2 + 1);
    if (Item >= 39 && Item <= 46) {
        // Each appliance kind has four items, value and working rate in turn. Item 44 gives n = 5,
        // hence kind 2, sub 1, and the odd n selects the rate.
        const int n = Item - 39;
        const int kind = n / 4 + 1, sub = (n % 4) / 2 + 1;
        return n % 2 == 0 ? c.ApplianceValue(kind, sub) : c.ApplianceWorkingRate(kind, sub);
    }
    // Item 51 gives (1, 2) and item 52 gives (2, 1).
    if (Item >= 50 && Item <= 53)
        return c.HeatExchangeRate((Item - 50) / 2 + 1, (Item - 50) % 2 + 1);
    // Choice items end here too, as they hold an ID and are read through ItemID.
    throw std::out_of_range("not a text item");
}

std::int32_t RoomConditionEntry::ItemID(const clsRoomCondition& c, std::int32_t Item)
{
    switch (Item) {
    case 3: return c.AirConditioningPauseDayID();
    case 4: return c.AirConditioningTypeID();
    case 5: return c.IndoorHeatScheduleID();
    case 15: return c.DraftCalcTypeID();
    case 32: return c.HumanWorkStateID();
    case 49: return c.HeatExchangeAppStateID();
    default: throw std::out_of_range("not a choice item");
    }
}

void RoomConditionEntry::SetItemText(clsRoomCondition& c, std::int32_t Item, const QString& Text)
{
    // Item 20 can be read through ItemText but has no case here, so it reaches the throw at the
    // end.
    switch (Item) {
    case 1: case 2: c.SetAirConditioningTime(Item, Text); return;
    case 16: case 17: c.SetDraftVentilationCount(Item - 15, Text); return;
    case 18: case 19: c.SetDraftValue(Item - 17, Text); return;
    case 21: case 25: c.SetLightDensity(Item == 21 ? 1 : 2, Text); return;
    case 22: case 26: c.SetLightValue(Item == 22 ? 1 : 2, Text); return;
    case 23: case 27: c.SetLightDelayCoefficient(Item == 23 ? 1 : 2, Text); return;
    case 24: case 28: c.SetLightRemoveCoefficient(Item == 24 ? 1 : 2, Text); return;
    case 29: c.SetHumanDensity(Text); return;
    case 30: c.SetHumanOccupantSpace(Text); return;
    case 31: c.SetHumanCount(Text); return;
    case 47: case 48: c.SetFreshAirValue(Item - 46, Text); return;
    default: break;
    }
    if (Item >= 6 && Item <= 14) {
        int season, kind;
        tempOf(Item, season, kind);
        if (kind == 0)
            c.SetRoomTempDB(season, Text);
        else if (kind == 1)
            c.SetRoomTempRH(season, Text);
        else
            c.SetRoomTempX(season, Text);
        return;
    }
    if (Item >= 33 && Item <= 38) {
        c.SetHumanWorkStateValue((Item - 33) / 2 + 1, (Item - 33) % 2 + 1, Text);
        return;
    }
    if (Item >= 39 && Item <= 46) {
        const int n = Item - 39;
        const int kind = n / 4 + 1, sub = (n % 4) / 2 + 1;
        if (n % 2 == 0)
            c.SetApplianceValue(kind, sub, Text);
        else
            c.SetApplianceWorkingRate(kind, sub, Text);
        return;
    }
    if (Item >= 50 && Item <= 53) {
        c.SetHeatExchangeRate((Item - 50) / 2 + 1, (Item - 50) % 2 + 1, Text);
        return;
    }
    throw std::out_of_range("not a text item");
}

RoomConditionEntry::Result RoomConditionEntry::ApplyText(clsRoomCondition& c, std::int32_t Item, const QString& Text)
{
    Result r;
    // Narrowing has to come first, because PlainNumberText looks for the ASCII comma alone.
    const QString plain = PlainNumberText(modUtilityConvert::ToNarrow(Text));
    static const QString zero = QStringLiteral("0");
    static const QString hundred = QStringLiteral("100");
    if (IsChoiceItem(Item) || Item == 20)
        throw std::out_of_range("not a text item");
    // A text that is no number keeps the item's value, and so does an empty
    // text of an item the calculation cannot do without.
    EntryRuling refusal = modNumberEntry::NotANumber(plain);
    // The check for a missing text runs only if the number check raised nothing, so an earlier
    // ruling is not overwritten.
    if (const QString name = RequiredName(Item); refusal.IsNone() && !name.isEmpty() && plain.trimmed().isEmpty())
        refusal = EntryRuling::Required(name);
    if (!refusal.IsNone()) {
        r.WriteBack = true;
        // Nothing has been stored at this point, so this reads the previous value.
        r.Text = ItemText(c, Item);
        r.Ruling = refusal;
        r.Refused = true;
        return r;
    }
    switch (Item) {
    case 1: case 2: {
        const double v = Value(plain);
        // The range is the sole test, so 8.5 is stored as typed while 0 and 25 are turned away.
        if (v >= 1 && v <= 24) {
            c.SetAirConditioningTime(Item, plain);
        } else {
            // Refused stays false for an hour out of range; the caller recognises this case by the
            // ruling and the write-back. The ruling quotes the text as it was typed, before
            // narrowing.
            r.WriteBack = true;
            r.Text = c.AirConditioningTime(Item);
            r.Ruling = EntryRuling::OutOfRange(RequiredName(Item), QStringLiteral("1～24"), Text);
        }
        return r;
    }
    case 21: case 22: case 25: case 26:
        // These values decide which neighbouring cells are locked, so storing one asks for its
        // group to be redrawn, even if the number is unchanged.
        SetItemText(c, Item, plain);
        r.RefreshLight = true;
        return r;
    case 29: case 30: case 31:
        SetItemText(c, Item, plain);
        r.RefreshHuman = true;
        return r;
    case 47: case 48:
        SetItemText(c, Item, plain);
        r.RefreshFreshAir = true;
        return r;
    case 40: case 42: case 44: case 46: case 50: case 51: case 52: case 53:
        SetItemText(c, Item, bounded(plain, 0, zero, 100, hundred, Item <= 46 ? "負荷率" : "熱交換効率", r.Ruling));
        // The write-back happens even when nothing was bounded, so the cell shows what the
        // condition returns after the store.
        r.WriteBack = true;
        r.Text = ItemText(c, Item);
        return r;
    default: break;
    }
    if (Item >= 6 && Item <= 14) {
        int season, kind;
        tempOf(Item, season, kind);
        if (kind == 0) {
            c.SetRoomTempDB(season,
                            bounded(plain, -50, QStringLiteral("-50"), 50, QStringLiteral("50"), "乾球温度", r.Ruling));
            r.RefreshHuman = true;
        } else if (kind == 1) {
            c.SetRoomTempRH(season, bounded(plain, 0, zero, 100, hundred, "相対湿度", r.Ruling));
        } else {
            c.SetRoomTempX(season, bounded(plain, 0, zero, 0.1, QStringLiteral("0.1"), "絶対湿度", r.Ruling));
        }
        r.WriteBack = true;
        r.Text = ItemText(c, Item);
        // A dry bulb or relative humidity also updates the absolute humidity of its season, read
        // after the store. For item 9, season 2, the second cell is 6 + 3 * 1 + 2 = 11. An
        // absolute humidity typed directly is already its own cell.
        if (kind != 2) {
            r.DerivedItem = 6 + 3 * (season - 1) + 2;
            r.DerivedText = c.RoomTempX(season);
        }
        return r;
    }
    // Left for this line are items 16 to 19, 23, 24, 27, 28, 33 to 39, 41, 43 and 45, which are
    // stored without bounds. An unknown item number makes the call throw.
    SetItemText(c, Item, plain);
    return r;
}

RoomConditionEntry::Result RoomConditionEntry::ApplyChoice(clsRoomCondition& c, std::int32_t Item, std::int32_t ID)
{
    Result r;
    // ItemID throws for an item that is no choice, so a wrong number fails before any setter runs.
    // An unchanged ID returns an empty Result and causes no redraw.
    if (ItemID(c, Item) == ID)
        return r;
    switch (Item) {
    case 3: c.SetAirConditioningPauseDayID(ID); break;
    case 4: c.SetAirConditioningTypeID(ID); break;
    case 5: c.SetIndoorHeatScheduleID(ID); break;
    case 15:
        c.SetDraftCalcTypeID(ID);
        r.RefreshDraft = true;
        break;
    case 32:
        c.SetHumanWorkStateID(ID);
        r.RefreshHuman = true;
        break;
    case 49:
        c.SetHeatExchangeAppStateID(ID);
        r.RefreshHeatExchange = true;
        break;
    default: throw std::out_of_range("not a choice item");
    }
    return r;
}
