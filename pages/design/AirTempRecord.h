#pragma once
// The one record of a design temperature and humidity data set (table
// 設計用温湿度) as texts, with its load and write, without widgets.
//
// For a master location the autumn humidity is derived from the summer one
// and the August and October monthly normals:
//   X2 = X1 - x(MonthAvgDB8, MonthAvgRH8) + x(MonthAvgDB10, MonthAvgRH10),
// x(t, phi) the humidity ratio at t and relative humidity phi [%]; the
// document and the user data keep their own X2.

#include "platform/DaoRecordset.h"

#include <QString>

#include <cstdint>

class AirTempRecord
{
public:
    bool Found = false;
    QString MinDB1, MaxDB1, X1, X2, MinDB3, MaxDB3, X3;
    std::int32_t PatternDB1 = 1;
    std::int32_t PatternDB3 = 1;
    QString MonthMaxDB8, MonthMaxDB10, MonthAvgDB8, MonthAvgDB10, MonthAvgMinDB;

    // The record of set ID from Table (a clone; master when 1-99999).
    static AirTempRecord Load(DaoRecordset& Table, std::int32_t ID);
    // From the data file chosen by ID and the data type (master only).
    static AirTempRecord LoadSet(std::int32_t ID, int AirTempDataType);
    // Edits or adds the record of DataID; MonthAvgRH8/10 are never written.
    void Write(DaoRecordset& Table, std::int32_t DataID) const;
    // DataID 0 into the document, else into the user data.
    void WriteSet(std::int32_t DataID) const;

    static double AutumnHumidity(double X1, double Avg8, double RH8, double Avg10, double RH10);
};
