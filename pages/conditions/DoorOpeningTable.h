#pragma once
// A handbook table of infiltration through opened doors from the master data,
// as the two door-opening dialogs show it, without widgets:
//
// - cooling (すきま風_扉開閉法_冷房): per occupant [L/(人・s)], one data row per
//   room type (code list 1, field RoomTypeID), one data column per door type
//   (code list 2, fields Value1, Value2, ...); values formatted "0.0";
// - heating (すきま風_扉開閉法_暖房): per single-swing door [L/s], data rows in
//   blocks of the temperature differences (code list 13, DtID) within each
//   building height (code list 12, hID), data columns in blocks of the passer
//   counts (code list 14, Value1 ...) within each door type (code list 11,
//   DoorID); values formatted "#,##0".
//
// A row goes to the cell its IDs name (IDs run 1, 2, 3, ... in list order);
// a field without a value shows "-", a cell without a row stays empty. The
// table has as many data rows and columns as its code lists have entries
// (at least the handbook's 12 x 2 and 9 x 8), so a master table with more
// entries than the handbook is shown whole; a row whose IDs lie outside the
// code lists is not shown.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class DoorOpeningTable
{
public:
    enum Kind { Cooling, Heating };

    struct Header {
        std::int32_t ID = 0;
        QString Text;
    };

    // Reads the code lists and the master table of the program's master
    // data; an empty table without it.
    explicit DoorOpeningTable(Kind TableKind);

    Kind TableKind() const { return m_kind; }
    int DataRows() const { return int(m_cells.size()); }
    int DataCols() const { return m_cols; }
    // Data rows per building height (heating), 1 (cooling).
    int BlockRows() const;
    // The text of a data cell (0-based over the data area).
    QString CellText(int Row, int Col) const;

    // Headers of a data row: cooling level 0 the room type; heating level 0
    // the building height, level 1 the temperature difference.
    Header RowHeader(int Row, int Level) const;
    // Headers of a data column: cooling level 1 the door type (its name with
    // each " (" on a new line); heating level 0 the door type, level 1 the
    // passer count ("p=" and its name).
    Header ColHeader(int Col, int Level) const;

    // The data cell of the IDs (cooling: room type, door type; heating: door
    // type, height, temperature difference, passer count); false when a row
    // or a column is not found.
    bool Find(const std::vector<std::int32_t>& IDs, int& Row, int& Col) const;
    // The IDs of a cell in the order Find takes them.
    std::vector<std::int32_t> IDsOf(int Row, int Col) const;
    // The note naming a cell's entry (line breaks of the headers as blanks).
    QString Note(int Row, int Col) const;
    // The cell's text when it reads as a number other than 0, else empty.
    QString Value(int Row, int Col) const;
    // False when no cell holds a value: every cell is empty or "-" (the
    // master table has no rows, or none with a value).
    bool HasValues() const;

private:
    Kind m_kind;
    std::vector<Header> m_list1; // cooling rooms / heating doors
    std::vector<Header> m_list2; // cooling doors / heating heights
    std::vector<Header> m_list3; // heating temperature differences
    std::vector<Header> m_list4; // heating passer counts
    int m_cols = 0;
    std::vector<QStringList> m_cells;
};
