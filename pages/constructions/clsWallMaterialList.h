#pragma once
// The wall materials the material picker offers: the master data's (list 1)
// and the user's own (list 2), each in the order of the index "Order" of
// table 壁体材料, with the material number the layer grid shows: master
// materials 1-100, user materials 101-999 by position. The numbering holds
// at most 100 master and 899 user materials; materials beyond those counts
// cannot be given a number of their own and are left out of the lists.
//
// A layer stores the list (BelongID) and the material's ID, never the
// number, which is valid for one reading of the lists.

#include "model/WallLayerData.h"

#include <QString>

#include <cstdint>
#include <vector>

class DaoRecordset;

struct WallMaterialRecord {
    std::int32_t ID = 0;
    std::int32_t Number = 0;
    QString Name;
    QString λ;                // the field texts
    QString R;
    QString PictureFileTitle; // ASCII letters lower-cased
};

class clsWallMaterialList
{
public:
    static constexpr int MaxMasterMaterials = 100;
    static constexpr int MaxUserMaterials = 899;

    // Reads both lists from the open master and user data.
    void Load();
    // Reads one list from a clone of a 壁体材料 recordset, numbered from 1
    // (list 1) or 101 (list 2), at most as many as the list can number.
    static std::vector<WallMaterialRecord> ReadTable(const DaoRecordset& Table, std::int32_t BelongID);
    // Sets a list, numbering its records and cutting it at its limit.
    void SetList(std::int32_t BelongID, std::vector<WallMaterialRecord> Records);

    const std::vector<WallMaterialRecord>& List(std::int32_t BelongID) const;
    // The position of the material with that ID; -1 when absent.
    int IndexOfID(std::int32_t BelongID, std::int32_t ID) const;
    // The number of a material of a list; 0 when the list lacks it.
    std::int32_t NumberOf(std::int32_t BelongID, std::int32_t ID) const;
    // The list a number belongs to: 1 for 1-100, 2 for 101-999, 0 otherwise.
    static std::int32_t ListOfNumber(std::int32_t Number);

    // Fills BelongID, MaterialID, Name, λ, R and PictureFileTitle of Layer
    // from the material with that number (λ and R as the table holds them,
    // empty when they read 0); Thick is left alone. False, and Layer
    // unchanged, when no material has the number.
    bool FindByNumber(std::int32_t Number, WallLayerData& Layer) const;

    // The list item text: "[", the number in three digits, "] ", the name.
    static QString ItemText(const WallMaterialRecord& Record);
    // The number read from the three characters after the first "[" of an
    // item text; 0 when there is none.
    static std::int32_t NumberOfItemText(const QString& Text);
    // A λ or R field as the list shows it: "#,##0.000", "-" when empty.
    static QString ShownValue(const QString& Field);

    // Digit type-ahead: the position of the next item after Current (-1: no
    // item selected) whose text begins with "[" + Digit, wrapping once to
    // the top; -1 when none does.
    static int NextByDigit(const std::vector<WallMaterialRecord>& List, int Current, QChar Digit);

private:
    std::vector<WallMaterialRecord> m_lists[2];
};
