#pragma once
// Load and write of the climate-data families' values, without widgets.
//
// A data set is named by an ID: 0 the document's own copy (records with
// DataID 0), 1-99999 a location of the master data (AreaPointID), from
// 100000 a set the user registered (DataID in the user data). Values are
// the stored texts, shown as stored; an empty cell is written as an empty
// text.
//
// Load seeks the first record of the set and scans forward, stopping at the
// first record of another set; records whose keys have no row are passed
// over. Write edits the record of each row's keys or adds it, never deletes,
// so writing the same values twice leaves the same records. Neither marks a
// data file modified: the callers do.

#include "pages/design/ClimateFamilyLayout.h"
#include "platform/DaoRecordset.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// The values of a family's grid: [data row][value column], texts.
using ClimateValues = QList<QStringList>;

class ClimateFamilyRecords
{
public:
    static constexpr std::int32_t FirstUserID = 100000;

    enum class Source { Document, Master, User };
    static Source SourceOf(std::int32_t ID);
    // The field naming the data set of the table chosen by ID.
    static QString SetField(std::int32_t ID);

    // A clone of the shared recordset of Table in the data file chosen by ID
    // (the file open as the program's); nothing when that file or table is
    // not open. The master's 設計用温湿度 under data type 2 is
    // 設計用温湿度1981_2000.
    static DaoRecordset Open(const QString& Table, std::int32_t ID, int AirTempDataType = 1);
    static DaoRecordset OpenIn(Source File, const QString& Table);

    // An empty value table of the layout's shape.
    static ClimateValues Empty(const ClimateFamilyLayout& Layout);

    // The values of set ID from Table (a clone the caller closes).
    static ClimateValues Load(const ClimateFamilyLayout& Layout, DaoRecordset& Table, std::int32_t ID);
    // Stores Values under DataID into Table (document or user data).
    static void Write(const ClimateFamilyLayout& Layout, DaoRecordset& Table, std::int32_t DataID,
                      const ClimateValues& Values);

    // Load from / write to the data file of the ID (Write: DataID 0 the
    // document, else the user data); nothing happens when the file is not
    // open.
    static ClimateValues LoadSet(const ClimateFamilyLayout& Layout, std::int32_t ID);
    static void WriteSet(const ClimateFamilyLayout& Layout, std::int32_t DataID, const ClimateValues& Values);
};
