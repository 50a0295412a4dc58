#pragma once
// The value rules of the master-data dialog, without widgets: the corrected
// shading coefficients of a glass class, the upper bound of the typed
// coefficients, and the check of every row before a save.
//
// Shading coefficients: a base coefficient (SC before correction, columns
// 5-7) and the reference value (column 8) above 1 become "1"; the corrected
// coefficient of column c + 4 is RoundOff(base x reference, 2), written with
// two decimals ("0.85" x "0.95" gives "0.81"). Texts are read by their
// leading number; an empty or unreadable text reads 0.
//
// Row check: Texts are the cells of columns 1..n of one user row (the row
// kinds and columns of MasterDataTables). A glass class needs a name, a glass
// kind of the code list (1 or 2), coefficients (columns 5-11) that are
// numbers from 0 to 1 and heat-transfer coefficients (12, 13) that are
// numbers not below 0. A material needs a name and at least one of λ and R;
// given ones are numbers not below 0, and λ is above 0 at its three decimal
// places ("0.0004" is refused); the ground flag is empty, "True" or
// "False". A district's site cells are empty or site codes (whole numbers
// from 0). The first fault found is reported with its column.
//
// Lines pasted onto a grid's new row: each line is a new row; a line whose
// row got no name is left out, and so are the lines the grid had no room
// for. NamelessReason and FullGridReason say why, in the grid's paste word.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace MasterDataCheck {

QString CorrectedSC(const QString& Base, const QString& Reference);
// "1" for a text that reads above 1, else the text itself.
QString ClampCoefficient(const QString& Text);
// Clamps columns 5-8 of a glass row (texts of columns 1..13) and computes
// columns 9-11 from them.
void CorrectGlassRow(QStringList& Texts);

struct Fault {
    int Column = 0; // grid column (1 = first text)
    QString Reason;
};

std::optional<Fault> CheckGlassRow(const QStringList& Texts);
std::optional<Fault> CheckMaterialRow(const QStringList& Texts);
std::optional<Fault> CheckDistrictRow(const QStringList& Sites);

// The message of a fault: the tab, the data row (1-based), the column's
// caption (line breaks removed) and the reason.
QString FaultMessage(const QString& TabCaption, int DataRow, const QString& ColumnCaption, const QString& Reason);

// The reasons the grid's paste word gives for lines pasted onto a grid's
// new row that it leaves out: 「材料名がないため」 and 「壁体材料には 100 行ま
// でしか入らないため」.
QString NamelessReason(const QString& NameCaption);
QString FullGridReason(const QString& TabCaption, int MaxRows);

} // namespace MasterDataCheck
