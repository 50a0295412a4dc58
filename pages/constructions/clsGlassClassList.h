#pragma once
// The glass classes the window-glass page offers: the standard classes of
// the master data (list 1) and the user's own of the user data (list 2),
// each in the order of the index "Order" of table ガラス種別, numbered for
// display from 1 (standard) and from 101 (user) by position, not by ID.
//
// The shading coefficient and transmittance of a glass follow its class and
// blind: SC1 without a closed blind, SC2 with a closed light-coloured one,
// SC3 with a closed medium-coloured one; K1 without and K2 with any closed
// blind. The winter SC is never written (the load run does not use it).

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class DaoRecordset;
class clsWall;

struct GlassClassRecord {
    std::int32_t ID = 0;
    QString Name;
    QString SubName1;
    QString SubName2;
    std::int32_t GlassTypeID = 0;
    std::array<QString, 3> SC; // SC1-SC3
    std::array<QString, 2> K;  // K1-K2
};

class clsGlassClassList
{
public:
    // Reads both lists from the open master and user data (a missing data
    // file gives an empty list).
    void Load();
    // Reads one list from a clone of a ガラス種別 recordset.
    static std::vector<GlassClassRecord> ReadTable(const DaoRecordset& Table);
    void SetList(std::int32_t BelongID, std::vector<GlassClassRecord> Records);

    // List 1 or 2; an empty list for any other value.
    const std::vector<GlassClassRecord>& List(std::int32_t BelongID) const;
    // The record at a 0-based position of a list; nullptr outside.
    const GlassClassRecord* Record(std::int32_t BelongID, int Index) const;
    // The position of the class with that ID in a list; -1 when absent.
    int IndexOfID(std::int32_t BelongID, std::int32_t ID) const;

    // "[001] name" (user list "[101] name").
    static QString ItemText(std::int32_t BelongID, int Index, const QString& Name);
    // SubName1 and SubName2, the non-empty ones joined with ", ".
    static QString ToolTip(const GlassClassRecord& Record);

    // SC of summer and autumn and K of the three seasons for a blind type
    // (0 none, 1 light, 2 medium) and the blind's use per season (closed),
    // formatted "0.00".
    struct Values {
        std::array<QString, 2> SC;
        std::array<QString, 3> K;
    };
    static Values GlassValues(const GlassClassRecord& Record, std::int32_t BlindTypeID,
                              const std::array<bool, 3>& BlindClosed);

    // The defaults of a new window glass: the first standard class in order
    // (its ID, name, kind, SC1 and K1 in every season) and the net glass
    // ratio "0.85". Without standard classes only the ratio is set.
    void SetNewGlassDefaults(clsWall& Wall) const;

private:
    std::vector<GlassClassRecord> m_lists[2];
};
