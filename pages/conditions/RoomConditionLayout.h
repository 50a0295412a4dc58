#pragma once
// Where the 53 items of an indoor condition (RoomConditionItem) stand in the
// grids of the common-conditions page and of the rooms page: the seven
// condition groups with their page grids, each item's page-grid column, its
// header texts in the list and in its page grid, its number format, its
// drop-down list and its column widths (twips). Both pages lay their grids
// out from these tables; only the list columns differ (the common-conditions
// page: item + 1 for items 1-19 and the item itself for 21-53, item 20 not
// shown; the rooms page counts its own).
//
// Header texts: a list column has three header rows under the group caption,
// a page grid as many as its fixed rows. An item gives one to three texts;
// the texts fill the rows from the top and the last one fills the rows left,
// so equal texts merge downwards. "\r\n" is a line break.
//
// The drop-down lists are built afresh from the code lists, the open
// document's heat schedules and its table 人体発生熱 each time they are asked
// for (ListText).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class RoomConditionLayout
{
public:
    // The drop-down list of an item.
    enum class ListKind {
        None,
        PauseDay,     // code list 1006, with IDs
        AirConType,   // code list 1007, with IDs
        Schedule,     // the document's heat schedules, 0 "(使用しない)"
        DraftType,    // code list 1009, with IDs
        LightDelay,   // code list 1012, names only, editable
        LightRemove,  // code list 1013, names only, editable
        WorkState,    // 0 "(手入力)" and the rows of 人体発生熱
        HeatExchange, // 0 "適用しない", 1 "適用する"
    };

    // The seven condition groups, in page order.
    enum Group {
        GroupAirConditioning = 0,
        GroupTemp,
        GroupDraft,
        GroupLight,
        GroupHuman,
        GroupAppliance,
        GroupFreshAir,
        GroupCount
    };

    struct GroupLayout {
        const char* GridName;     // the page grid's control name
        const char* Caption;      // view-combo text and list header row 0
        const char* PanelCaption; // the caption panel over column 0
        std::int32_t FirstItem;
        std::int32_t LastItem;
        int FixedRows; // of the page grid
        int Cols;      // of the page grid (column 0 fixed)
    };

    struct ItemLayout {
        std::int32_t Item;
        Group GroupIndex;
        int PageColumn;
        QStringList ListHeaders; // rows 1-3 of the list
        QStringList PageHeaders; // fixed rows of the page grid
        QString ListGroupCaption; // row 0 of the list
        QString NumberFormat;     // empty: none
        ListKind List;
        int ListWidth;
        bool ListLeft;
        int PageWidth;
        bool PageLeft;
        bool Autumn; // shown only while the autumn switch is on
        // The page-grid headers of the rooms page where they differ.
        QStringList RoomPageHeaders = {};
    };

    // Groups 0-6.
    static const GroupLayout& GroupOf(int Group);
    // Item 1-53; std::out_of_range for another number.
    static const ItemLayout& Item(std::int32_t Item);
    // Items 1-53 in order (item 20 included).
    static const std::vector<ItemLayout>& Items();
    // The group of an item.
    static Group GroupOfItem(std::int32_t Item) { return Item_(Item).GroupIndex; }

    // The header text of row Row (from 0) of a column shown with Texts over
    // RowCount rows.
    static QString HeaderText(const QStringList& Texts, int Row, int RowCount);

    // --- The common-conditions page's list ---
    // List column of an item (0 for item 20), and the item of a list column
    // (0 for the name column and columns outside 2-53).
    static int CommonListColumn(std::int32_t Item);
    static std::int32_t CommonListItem(int ListColumn);
    // The list columns 2-53 and the view groups: group 0 all, 1-7 the
    // condition groups, 8 the name alone; First > Last for an empty range.
    static void CommonViewGroupColumns(int ViewGroup, int& First, int& Last);
    static QStringList ViewGroupTexts();

    // --- Drop-down lists ---
    // The ComboListSpec text of a list; the empty text for None.
    static QString ListText(ListKind List);
    // The factor of an entry of the editable lists (1012, 1013) at a position
    // of the list (the column of the entry that is a number); the empty text
    // for another position or list.
    static QString ListFactor(ListKind List, int Index);

private:
    static const ItemLayout& Item_(std::int32_t Item) { return RoomConditionLayout::Item(Item); }
};
