#pragma once
// The shape of one climate-data family's table as its grid shows it: the
// key fields after the data-set field (in the order of the index "Main"),
// the value fields, and the table keys of every data row in grid order.
//
// Two kinds: a multi-row family (KeyFields not empty) keeps one record per
// data row and its value fields across the columns; a one-record family
// (KeyFields empty) keeps one record per data set whose value fields are the
// rows of a single column.
//
// Rows are found by their keys, so a stored record whose keys have no row
// (an unknown season, an autumn direction the grid lacks) finds none and is
// passed over, never placed in another key's row.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class ClimateFamilyLayout
{
public:
    QString Table;
    QStringList KeyFields;
    QStringList ValueFields;
    QList<QList<std::int32_t>> RowKeys;

    bool OneRecord() const { return KeyFields.isEmpty(); }
    int Rows() const { return OneRecord() ? int(ValueFields.size()) : int(RowKeys.size()); }
    int Cols() const { return OneRecord() ? 1 : int(ValueFields.size()); }
    // The data row (from 0) of a record's keys; -1 when the grid has none.
    int RowOf(const QList<std::int32_t>& Keys) const { return int(RowKeys.indexOf(Keys)); }

    // The families' layouts, their rows in the order the page's grids show
    // them.
    static const ClimateFamilyLayout& AirTempTime();
    static const ClimateFamilyLayout& GlassSunlight();
    static const ClimateFamilyLayout& SunPosition();
    static const ClimateFamilyLayout& SunAngle();
    static const ClimateFamilyLayout& ETD();
    static const ClimateFamilyLayout& GroundTemp();
    static const ClimateFamilyLayout& DirStoreHeat();

    // "Value" followed by First ... Last.
    static QStringList ValueFieldRange(int First, int Last);
};
