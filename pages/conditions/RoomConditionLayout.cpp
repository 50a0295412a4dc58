/*
 * Describes the 53 condition items in one table and answers questions about their headers, columns
 * and drop-down lists. The table is built at the first call of Items and then shared; Item indexes
 * it directly, so buildItems must add the items from 1 to 53 in order and without a gap. The
 * common list leaves out item 20, and the column functions make up for that by arithmetic. List
 * texts are composed on request, since some depend on the open document or the current schedules,
 * and ListFactor parses such a text again to find its number.
 */
#include "pages/conditions/RoomConditionLayout.h"

#include "calc/CurrentIndoorHeatSchedules.h"
#include "calc/ProjectModel.h"
#include "data/clsDataDocument.h"
#include "data/modDataConstants.h"
#include "model/clsIndoorHeatSchedules.h"
#include "platform/DaoRecordset.h"
#include "platform/widgets/ComboListSpec.h"

#include <stdexcept>

namespace {

// The literals hold Japanese text, so they are decoded explicitly as UTF-8.
QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

QStringList L(std::initializer_list<const char*> Texts)
{
    QStringList out;
    for (const char* t : Texts)
        out << U(t);
    return out;
}

using LK = RoomConditionLayout::ListKind;
using G = RoomConditionLayout::Group;

// Rows are looked up by the Group value, so their order must follow that enum. The first two
// numbers are the first and last item of the group and must agree with the items added in
// buildItems; together the ranges cover 1 to 53 without overlap.
const RoomConditionLayout::GroupLayout kGroups[] = {
    {"fgRoomAirConditioning", "計算条件", "計算条件", 1, 5, 2, 6},
    {"fgRoomTemp", "室内温湿度", "室内温湿度", 6, 14, 3, 10},
    {"fgRoomDraft", "すきま風", "すきま風", 15, 20, 2, 6},
    {"fgRoomLight", "照明", "照明", 21, 28, 2, 9},
    {"fgRoomHuman", "在室者", "在室者", 29, 38, 2, 11},
    {"fgRoomAppliance", "機器", "機器", 39, 46, 3, 9},
    {"fgRoomFreshAir", "外気量・全熱交換器", "外気量\n・\n全熱交換器", 47, 53, 3, 8},
};

std::vector<RoomConditionLayout::ItemLayout> buildItems()
{
    std::vector<RoomConditionLayout::ItemLayout> v;
    // pageCol counts from 1 within the group, not across the whole table. The caption comes from
    // the group's row in kGroups.
    auto add = [&](std::int32_t item, G group, int pageCol, QStringList listHeaders, QStringList pageHeaders,
                   const char* format, LK list, int listWidth, bool listLeft, int pageWidth, bool pageLeft,
                   bool autumn = false) {
        // The values are given by position, so their order must match the members of ItemLayout.
        // RoomPageHeaders and ListGroupCaption are not passed here; they are filled in below for
        // the items that need them.
        RoomConditionLayout::ItemLayout s{item,
                                        group,
                                        pageCol,
                                        std::move(listHeaders),
                                        std::move(pageHeaders),
                                        U(kGroups[group].Caption),
                                        U(format),
                                        list,
                                        listWidth,
                                        listLeft,
                                        pageWidth,
                                        pageLeft,
                                        autumn};
        v.push_back(std::move(s));
    };
    // Hours and mode.
    add(1, G::GroupAirConditioning, 1, L({"計算時刻範囲", "開始\r\n時刻"}), L({"計算時刻範囲", "開始時刻"}), "#0",
        LK::None, 705, false, 1020, false);
    add(2, G::GroupAirConditioning, 2, L({"計算時刻範囲", "終了\r\n時刻"}), L({"計算時刻範囲", "終了時刻"}), "#0",
        LK::None, 705, false, 1020, false);
    add(3, G::GroupAirConditioning, 3, L({"空調条件", "空調休止日"}), L({"空調条件", "空調休止日"}), "",
        LK::PauseDay, 1110, true, 1020, true);
    add(4, G::GroupAirConditioning, 4, L({"空調条件", "冷暖房区分"}), L({"空調条件", "冷暖房区分"}), "",
        LK::AirConType, 1110, true, 1020, true);
    add(5, G::GroupAirConditioning, 5, L({"室内発熱スケジュール"}), L({"室内発熱スケジュール"}), "", LK::Schedule,
        2010, true, 2040, true);
    // Indoor air of the three seasons.
    const char* seasons[] = {"夏期", "秋期", "冬期"};
    // Each pass adds three items in neighbouring columns: s = 1 gives items 9, 10 and 11 in
    // columns 4, 5 and 6. The entry rules derive season and kind from the same spacing.
    for (int s = 0; s < 3; ++s) {
        const bool autumn = s == 1;
        const QStringList db = {U(seasons[s]), U("乾球温度\r\n[℃]")};
        const QStringList rh = {U(seasons[s]), U("相対湿度\r\n[％]")};
        const QStringList x = {U(seasons[s]), U("絶対湿度\r\n[g/g(DA)]")};
        add(6 + 3 * s, G::GroupTemp, 1 + 3 * s, db, db, "-#0.0", LK::None, 1005, false, 1020, false, autumn);
        add(7 + 3 * s, G::GroupTemp, 2 + 3 * s, rh, rh, "##0.0", LK::None, 1005, false, 1020, false, autumn);
        add(8 + 3 * s, G::GroupTemp, 3 + 3 * s, x, x, "0.0000", LK::None, 1005, false, 1020, false, autumn);
    }
    // Infiltration.
    add(15, G::GroupDraft, 1, L({"計算方法"}), L({"計算方法"}), "", LK::DraftType, 1725, true, 2040, true);
    add(16, G::GroupDraft, 2, L({"換気回数 [回/h]", "冷房時"}), L({"換気回数 [回/h]", "冷房時"}), "#0.0", LK::None,
        900, false, 1020, false);
    add(17, G::GroupDraft, 3, L({"換気回数 [回/h]", "暖房時"}), L({"換気回数 [回/h]", "暖房時"}), "#0.0", LK::None,
        900, false, 1020, false);
    add(18, G::GroupDraft, 4, L({"すきま風量 [L/s]", "冷房時"}), L({"すきま風量 [L/s]", "冷房時"}), "###,##0.0",
        LK::None, 900, false, 1020, false);
    add(19, G::GroupDraft, 5, L({"すきま風量 [L/s]", "暖房時"}), L({"すきま風量 [L/s]", "暖房時"}), "###,##0.0",
        LK::None, 900, false, 1020, false);
    // Door and window infiltration: shown by the rooms page only.
    // Wide enough for "[冷] 1,234.5  [暖] 1,234.5".
    add(20, G::GroupDraft, 6, L({"扉・窓すきま風量\r\n[L/s]"}), L({"扉・窓すきま風量 [L/s]"}), "", LK::None, 2040,
        false, 2040, false);
    // Lighting of the two lamp kinds.
    const char* lamps[] = {"蛍光灯", "白熱灯・省エネルギー型蛍光灯"};
    // The second lamp kind starts at base 25 and column 5, so its items 25 to 28 take columns 5 to
    // 8.
    for (int k = 0; k < 2; ++k) {
        const int base = 21 + 4 * k;
        const int col = 1 + 4 * k;
        auto h = [&](const char* second) { return QStringList{U(lamps[k]), U(second)}; };
        add(base, G::GroupLight, col, h("密度\r\n[W/㎡]"), h("密度\r\n[W/㎡]"), "##0.0", LK::None, 900, false, 1020,
            false);
        add(base + 1, G::GroupLight, col + 1, h("発熱量\r\n[W/室]"), h("発熱量\r\n[W/室]"), "###,##0", LK::None, 900,
            false, 1020, false);
        // The two coefficients have a number format as well as a list, while the other items with
        // a list have an empty format.
        add(base + 2, G::GroupLight, col + 2, h("負荷遅れ\r\n係数"), h("負荷遅れ\r\n係数"), "#0.00", LK::LightDelay,
            900, false, 840, false);
        add(base + 3, G::GroupLight, col + 3, h("吸込トロッファ\r\n熱除去率"), h("吸込トロッファ\r\n熱除去率"),
            "#0.00", LK::LightRemove, 1200, false, 1200, false);
    }
    // Occupants.
    add(29, G::GroupHuman, 1, L({"密度\r\n[人/㎡]"}), L({"密度\r\n[人/㎡]"}), "#0.00", LK::None, 900, false, 1020,
        false);
    add(30, G::GroupHuman, 2, L({"占有面積\r\n[㎡/人]"}), L({"占有面積\r\n[㎡/人]"}), "#,##0.0", LK::None, 900, false,
        1020, false);
    add(31, G::GroupHuman, 3, L({"人員\r\n[人/室]"}), L({"人員\r\n[人/室]"}), "##,##0", LK::None, 900, false, 1020,
        false);
    add(32, G::GroupHuman, 4, L({"作業状態"}), L({"作業状態"}), "", LK::WorkState, 2010, true, 2040, true);
    // Each season adds a sensible and a latent heat: s = 2 gives items 37 and 38 in columns 9 and
    // 10.
    for (int s = 0; s < 3; ++s) {
        const bool autumn = s == 1;
        const QStringList sh = {U(seasons[s]), U("顕熱\r\n[W/人]")};
        const QStringList lh = {U(seasons[s]), U("潜熱\r\n[W/人]")};
        add(33 + 2 * s, G::GroupHuman, 5 + 2 * s, sh, sh, "#,##0", LK::None, 765, false, 765, false, autumn);
        add(34 + 2 * s, G::GroupHuman, 6 + 2 * s, lh, lh, "#,##0", LK::None, 765, false, 765, false, autumn);
        // The rooms page puts the unit beside the season, one line each.
        const QString above = U(seasons[s]) + U("[W/人]");
        // The last two elements are the pair just added, so these lines must directly follow both
        // add calls.
        v[v.size() - 2].RoomPageHeaders = {above, U("顕熱")};
        v.back().RoomPageHeaders = {above, U("潜熱")};
    }
    // Appliances.
    struct A {
        const char* kind;
        const char* heat;
        const char* value;
        const char* format;
    };
    const A appliances[] = {{"一般", "顕熱", "密度[W/㎡]", "##0.0"},
                            {"一般", "潜熱", "密度[W/㎡]", "##0.0"},
                            {"その他", "顕熱", "熱量[W/室]", "###,##0"},
                            {"その他", "潜熱", "熱量[W/室]", "###,##0"}};
    // Value and load rate alternate: i = 2 gives items 43 and 44 in columns 5 and 6. The value
    // keeps the format of its row, with one decimal for densities and none for heat per room,
    // while the rate has a fixed format.
    for (int i = 0; i < 4; ++i) {
        const A& a = appliances[i];
        const QStringList value = {U(a.kind), U(a.heat), U(a.value)};
        const QStringList rate = {U(a.kind), U(a.heat), U("負荷率[％]")};
        add(39 + 2 * i, G::GroupAppliance, 1 + 2 * i, value, value, a.format, LK::None, 1005, false, 1020, false);
        add(40 + 2 * i, G::GroupAppliance, 2 + 2 * i, rate, rate, "##0", LK::None, 1005, false, 1020, false);
    }
    // Outdoor air and the total heat exchanger.
    add(47, G::GroupFreshAir, 1, L({"1人当り\r\n[m3/(人・h)]"}), L({"外気量", "1人当り\r\n[m3/(人・h)]"}), "#,##0",
        LK::None, 1140, false, 1020, false);
    add(48, G::GroupFreshAir, 2, L({"室当り\r\n[m3/h]"}), L({"外気量", "室当り\r\n[m3/h]"}), "###,##0", LK::None, 900,
        false, 1020, false);
    add(49, G::GroupFreshAir, 3, L({"適用状況"}), L({"熱交換器\r\n適用状況"}), "", LK::HeatExchange, 1080, true, 1020,
        true);
    const char* modes[] = {"冷房", "暖房"};
    const char* heats[] = {"顕熱", "潜熱"};
    // The division picks the mode and the remainder the heat: i = 2 gives item 52 in column 6 with
    // 暖房 and 顕熱.
    for (int i = 0; i < 4; ++i) {
        const QStringList h = {U("熱交換効率 [％]"), U(modes[i / 2]), U(heats[i % 2])};
        add(50 + i, G::GroupFreshAir, 4 + i, h, h, "##0", LK::None, 735, false, 1020, false);
    }
    // The fresh-air group carries two captions in the list. Items 47 and 48 belong to that group
    // as well, so they have to be tested before the group is.
    for (auto& s : v) {
        if (s.Item == 47 || s.Item == 48)
            s.ListGroupCaption = U("外気量");
        else if (s.GroupIndex == G::GroupFreshAir)
            s.ListGroupCaption = U("全熱交換器");
    }
    return v;
}

QString fieldText(const DaoRecordset& rs, const char* name)
{
    const DaoValue v = rs[name].Value();
    // A null field becomes an empty text, so the list entry keeps its shape.
    return v.IsNull() ? QString() : v.ToText();
}

// The occupant activities of the open document: "(手入力)", then every row
// of 人体発生熱 in the order of its index "Order" with its name and example.
QString workStateList()
{
    // The manual entry with ID 0 comes first and is the whole list when no document or table is
    // available.
    QString list = U("#0;(手入力)");
    clsDataDocument* document = clsDataDocument::Current();
    if (document == nullptr || document->rs人体発生熱.IsNothing())
        return list;
    // The index, the moves and the closing apply to this clone instead of the document's own
    // recordset.
    DaoRecordset rs = document->rs人体発生熱.Clone();
    rs.SetIndex(QStringLiteral("Order"));
    // Seek works on the index set just before. It starts at the first row with a key of 0 or more;
    // if there is none, NoMatch keeps the loop from running.
    rs.Seek(QStringLiteral(">="), {DaoValue(0)});
    while (!rs.NoMatch() && !rs.Eof()) {
        // An entry reads "#ID;name", a tab and the example; the bar in front separates it from the
        // entry before.
        list += QStringLiteral("|#") + QString::number(rs[QStringLiteral("ID")].ToLong()) + QLatin1Char(';') +
                fieldText(rs, "Name") + QLatin1Char('\t') + fieldText(rs, "Example");
        rs.MoveNext();
    }
    rs.Close();
    return list;
}

QString scheduleList()
{
    // The current project's schedules take precedence and the global object is the fallback. With
    // neither, the list still offers the entry with ID 0.
    const clsIndoorHeatSchedules* schedules = ProjectModel::Current().IndoorHeatSchedules.get();
    if (schedules == nullptr)
        schedules = CurrentIndoorHeatSchedules;
    if (schedules == nullptr)
        return U("#0;(使用しない)");
    return schedules->ComboList();
}

} // namespace

const RoomConditionLayout::GroupLayout& RoomConditionLayout::GroupOf(int Group)
{
    if (Group < 0 || Group >= GroupCount)
        throw std::out_of_range("condition group");
    return kGroups[Group];
}

const std::vector<RoomConditionLayout::ItemLayout>& RoomConditionLayout::Items()
{
    // The vector is not changed after it is built, so references returned by Item stay valid for
    // later use.
    static const std::vector<ItemLayout> items = buildItems();
    return items;
}

const RoomConditionLayout::ItemLayout& RoomConditionLayout::Item(std::int32_t Item)
{
    if (Item < 1 || Item > 53)
        throw std::out_of_range("condition item");
    // Item n sits at index n - 1, which holds only while the table has no gap.
    return Items()[size_t(Item - 1)];
}

QString RoomConditionLayout::HeaderText(const QStringList& Texts, int Row, int RowCount)
{
    if (Texts.isEmpty() || Row < 0 || Row >= RowCount)
        return QString();
    // Rows count from 0. When there are fewer texts than rows the last one repeats: two texts over
    // three rows put the second text in rows 1 and 2.
    const int last = int(Texts.size()) - 1;
    return Texts.at(std::min(Row, last));
}

int RoomConditionLayout::CommonListColumn(std::int32_t Item)
{
    // Items 1 to 19 stand one column to the right of their number, so item 19 is in column 20.
    // Item 20 has no column, which cancels the shift, and item 21 is in column 21. The result 0
    // means no column.
    if (Item >= 1 && Item <= 19)
        return Item + 1;
    if (Item >= 21 && Item <= 53)
        return Item;
    return 0;
}

std::int32_t RoomConditionLayout::CommonListItem(int ListColumn)
{
    // Inverse of CommonListColumn: column 20 gives item 19 and column 21 gives item 21. Columns
    // outside 2 to 53 give 0, so callers must test for it before using the item.
    if (ListColumn >= 2 && ListColumn <= 20)
        return ListColumn - 1;
    if (ListColumn >= 21 && ListColumn <= 53)
        return ListColumn;
    return 0;
}

void RoomConditionLayout::CommonViewGroupColumns(int ViewGroup, int& First, int& Last)
{
    // These are list columns, not items: 16 to 20 stands for items 15 to 19. Row 0 spans all item
    // columns, rows 1 to 7 the groups in order, and row 8 column 1 alone.
    static const int ranges[][2] = {{2, 53}, {2, 6}, {7, 15}, {16, 20}, {21, 28}, {29, 38}, {39, 46}, {47, 53}, {1, 1}};
    if (ViewGroup < 0 || ViewGroup > 8) {
        // First above Last describes an empty range, so a loop from First to Last does nothing for
        // an unknown group.
        First = 1;
        Last = 0;
        return;
    }
    First = ranges[ViewGroup][0];
    Last = ranges[ViewGroup][1];
}

QStringList RoomConditionLayout::ViewGroupTexts()
{
    // The position of a text is the ViewGroup number, so the order must match rows 0 to 7 of the
    // ranges in CommonViewGroupColumns. Row 8 has no text here.
    return L({"すべて表示", "計算条件", "室内温湿度", "すきま風", "照明", "在室者", "機器", "外気量・全熱交換器"});
}

QString RoomConditionLayout::ListText(ListKind List)
{
    using modDataConstants::ConstantComboList;
    switch (List) {
    case ListKind::None: return QString();
    case ListKind::PauseDay: return ConstantComboList(1006);
    case ListKind::AirConType: return ConstantComboList(1007);
    case ListKind::Schedule: return scheduleList();
    case ListKind::DraftType: return ConstantComboList(1009);
    // The two coefficient lists get a leading bar and extra arguments; they are also the two kinds
    // that ListFactor accepts.
    case ListKind::LightDelay: return QStringLiteral("|") + ConstantComboList(1012, QString(), QString(), true);
    case ListKind::LightRemove: return QStringLiteral("|") + ConstantComboList(1013, QString(), QString(), true);
    case ListKind::WorkState: return workStateList();
    case ListKind::HeatExchange: return U("#0;適用しない|#1;適用する");
    }
    return QString();
}

QString RoomConditionLayout::ListFactor(ListKind List, int Index)
{
    // Other kinds return before their list is composed, which spares reading the document for
    // them.
    if (List != ListKind::LightDelay && List != ListKind::LightRemove)
        return QString();
    const auto parsed = ParseComboList(ListText(List));
    // Index counts the parsed entries from 0. A position outside the list, such as -1 for no
    // selection, gives an empty text.
    if (Index < 0 || Index >= parsed.Items.size())
        return QString();
    // The factor is the part of the entry that reads as a number.
    const ComboListItem& item = parsed.Items.at(Index);
    // The entry's text is tried before its further columns, and the first part that is a number as
    // a whole wins: "A" followed by "0.85" gives "0.85", while a part such as "0.85 x" is passed
    // over.
    QStringList parts = {item.Text};
    parts += item.Columns;
    for (const QString& part : parts) {
        bool number = false;
        part.trimmed().toDouble(&number);
        if (number)
            return part.trimmed();
    }
    return QString();
}
