// frm設計条件: the seven climate-data families of page 2: loading a data set
// into the family's grids, writing the grids into the document (DataID 0)
// or the user data, the hourly temperatures from the daily pattern, and the
// controls that follow the family's combo selection.
#include "pages/design/frm設計条件.h"

#include "pages/design/AirTempHourly.h"
#include "pages/design/AirTempRecord.h"
#include "pages/design/ClimateControlStates.h"
#include "pages/design/ClimateFamilyRecords.h"
#include "pages/design/ApparentSolarAltitude.h"
#include "data/clsDataUser.h"
#include "pages/design/GridEventLock.h"
#include "pages/design/GridRedrawOff.h"
#include "data/modUtilityMath.h"
#include "platform/modNumberConversion.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/modUtilityControl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Rows and columns of fgDayPatternBase1 / fgDayPatternBase2.
constexpr int RowSummer = 2, RowAutumn = 3, RowWinter = 4;
// The pattern column differs from its neighbours: its value is a number kept in the cell's item
// data, so the code reads and writes it through the grid's wrapper and not as text.
constexpr int ColMin = 2, ColMax = 3, ColPattern = 4, ColHumidity = 5;

double num(const QString& text)
{
    return modUtilityMath::ValDouble(text);
}

} // namespace

// The air-temperature family gets null, as does a number outside the enumeration, because its
// values are spread over several controls and travel in an AirTempRecord. Callers must handle that
// family first or test the result. The sun-angle table has a layout but no family number, so it is
// not reachable from here.
const ClimateFamilyLayout* frm設計条件::FamilyLayout(int Family)
{
    switch (Family) {
    case FamilyAirTempTime:
        return &ClimateFamilyLayout::AirTempTime();
    case FamilyGlassSunlight:
        return &ClimateFamilyLayout::GlassSunlight();
    case FamilySunPosition:
        return &ClimateFamilyLayout::SunPosition();
    case FamilyETD:
        return &ClimateFamilyLayout::ETD();
    case FamilyGroundTemp:
        return &ClimateFamilyLayout::GroundTemp();
    case FamilyDirStoreHeat:
        return &ClimateFamilyLayout::DirStoreHeat();
    default:
        return nullptr;
    }
}

// For the air-temperature family this is only the first of its grids. Its other values sit in
// fgDayPatternBase2, fgETDAreaRevise and txtMonthAvgMinDB, so that family is filled and read by
// LoadAirTemp and AirTempFromControls instead.
FlexGrid* frm設計条件::FamilyGrid(int Family) const
{
    switch (Family) {
    case FamilyAirTemp:
        return fgDayPatternBase1;
    case FamilyAirTempTime:
        return fgAirTempTime;
    case FamilyGlassSunlight:
        return fgGlassSunlight;
    case FamilySunPosition:
        return fgSunPosition;
    case FamilyETD:
        return fgETD;
    case FamilyGroundTemp:
        return fgGroundTemp;
    case FamilyDirStoreHeat:
        return fgDirStoreHeat;
    default:
        return nullptr;
    }
}

// Values holds data cells only and is shifted past the title rows and columns. What exceeds the
// grid is dropped, and cells beyond the end of Values keep their earlier text. Edit events are not
// locked here; the callers do that.
void frm設計条件::PutValues(FlexGrid* Grid, const ClimateValues& Values)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    GridRedrawOff redraw(w);
    for (int r = 0; r < Values.size(); ++r) {
        const int row = Grid->FixedRows() + r;
        if (row >= Grid->Rows())
            break;
        for (int c = 0; c < Values[r].size(); ++c) {
            const int col = Grid->FixedCols() + c;
            if (col < Grid->Cols())
                Grid->setTextMatrix(row, col, Values[r][c]);
        }
    }
}

// The layout, not the grid, sets the size of the result, so the grid must already have at least
// that many data rows and columns.
ClimateValues frm設計条件::TakeValues(const FlexGrid* Grid, const ClimateFamilyLayout& Layout)
{
    ClimateValues values = ClimateFamilyRecords::Empty(Layout);
    for (int r = 0; r < values.size(); ++r)
        for (int c = 0; c < values[r].size(); ++c)
            values[r][c] = Grid->TextMatrix(Grid->FixedRows() + r, Grid->FixedCols() + c);
    return values;
}

std::pair<QString, QString> frm設計条件::LockedClimateReason(int Family, const FlexGrid* Grid, int Row, int Col) const
{
    // Of the daily values' autumn row only the humidity is ever typed, under
    // any set and method: 編集 opens none of its other cells.
    if (Grid == fgDayPatternBase1 && Row == fgDayPatternBase1->FixedRows() + 1 && Col >= 2 && Col <= 4)
        return {};
    // The hourly table is typed only under the hourly method; the other
    // methods derive or import it.
    if (Family == FamilyAirTempTime && AirTempCalcType() != 2)
        return {QStringLiteral("この表は「時刻別データを使用」のときに入力するため"),
                QStringLiteral("この表は「時刻別データを使用」のときにしか入力できず")};
    // Without a selected set the family is in its edit mode, so the selection locks nothing and
    // there is no reason to give.
    const QComboBox* combo = cboFamily[Family];
    if (combo->currentIndex() < 0)
        return {};
    const QString set = QStringLiteral("「%1」のデータは「編集...」を押して").arg(combo->currentText());
    return {set + QStringLiteral("から入力するため"), set + QStringLiteral("からでないと入力できず")};
}

// ID decides only which values are loaded. The locks, buttons and name box come from the combo's
// current entry, so the combo must already show the set when this is called.
void frm設計条件::LoadClimateFamily(int Family, std::int32_t ID)
{
    switch (Family) {
    case FamilyAirTemp:
        LoadAirTemp(ID);
        return;
    case FamilySunPosition:
        LoadSunPosition(ID);
        return;
    default:
        break;
    }
    const ClimateFamilyLayout* layout = FamilyLayout(Family);
    if (!layout)
        return;
    // Filling the cells must not count as the user's editing, which would put the family into its
    // edit mode. The lock therefore covers the writing and the control states.
    GridEventLock lock(mclsEditManager.get());
    PutValues(FamilyGrid(Family), ClimateFamilyRecords::LoadSet(*layout, ID));
    ApplyFamilyControls(Family);
}

void frm設計条件::WriteClimateFamily(int Family, std::int32_t DataID)
{
    if (Family == FamilyAirTemp) {
        AirTempFromControls().WriteSet(DataID);
        return;
    }
    if (const ClimateFamilyLayout* layout = FamilyLayout(Family))
        ClimateFamilyRecords::WriteSet(*layout, DataID, TakeValues(FamilyGrid(Family), *layout));
    // The tangents have no family of their own and are stored along with the sun positions under
    // the same DataID. The document needs them: LoadSunAngle reads them back for ID 0 instead of
    // computing them.
    if (Family == FamilySunPosition) {
        const ClimateFamilyLayout& angle = ClimateFamilyLayout::SunAngle();
        ClimateFamilyRecords::WriteSet(angle, DataID, TakeValues(fgSunAngle, angle));
    }
}

// The azimuth correction box and the option of the air-temperature method must be set before this
// call, because the loads below read both.
void frm設計条件::LoadAllClimateFamilies(const std::array<std::int32_t, FamilyCount>& IDs)
{
    for (int f = 0; f < FamilyCount; ++f) {
        const std::int32_t id = IDs[size_t(f)];
        // The hourly grid keeps the document's rows, or the hourly set under
        // the hourly method; the other methods derive it.
        if (f != FamilyAirTempTime || id == 0 || AirTempCalcType() == 2)
            LoadClimateFamily(f, id);
        else
            ApplyFamilyControls(f);
        // The Tag takes the given ID even where the hourly grid was not filled from that set.
        cboFamily[f]->setProperty("Tag", QString::number(id));
    }
    // This has to follow the loop, since it reads the daily values the loop has just loaded. Under
    // method 1 it also replaces hourly rows read from the document for ID 0.
    if (AirTempCalcType() == 1)
        CalcHourlyFromDailyPattern();
}

void frm設計条件::WriteAllClimateFamiliesToDocument()
{
    for (int f = 0; f < FamilyCount; ++f)
        WriteClimateFamily(f, 0);
}

// The positions go in first because the tangents may be computed from them. The inner block ends
// its event lock before LoadSunAngle, which does its own locking.
void frm設計条件::LoadSunPosition(std::int32_t ID)
{
    {
        GridEventLock lock(mclsEditManager.get());
        PutValues(fgSunPosition, ClimateFamilyRecords::LoadSet(ClimateFamilyLayout::SunPosition(), ID));
        ApplyFamilyControls(FamilySunPosition);
    }
    LoadSunAngle(ID);
}

double frm設計条件::AzimuthCorrection() const
{
    return modNumberConversion::ParseNumber(txtDirAngleRevision->text()).value_or(0.0);
}

void frm設計条件::LoadSunAngle(std::int32_t ID)
{
    // The document keeps the tangents that were on screen; a master set's
    // are stored for an unturned building; a user's set is always computed
    // from its sun positions.
    const bool read = ID == 0 || (ID < ClimateFamilyRecords::FirstUserID && AzimuthCorrection() == 0.0);
    // For example, master set 5 is read with a correction of 0 but computed with 15, set 100000 is
    // computed in both cases, and ID 0 is read in both.
    if (!read) {
        CalcApparentSolarAltitude(0);
        return;
    }
    GridEventLock lock(mclsEditManager.get());
    const ClimateFamilyLayout& angle = ClimateFamilyLayout::SunAngle();
    PutValues(fgSunAngle, ClimateFamilyRecords::LoadSet(angle, ID));
}

void frm設計条件::CalcApparentSolarAltitude(int Hour)
{
    // The table covers the hours 5 to 19; another hour has no column and changes nothing.
    if (Hour != 0 && (Hour < 5 || Hour > 19))
        return;
    const double correction = AzimuthCorrection();
    const std::int32_t selected = modUtilityControl::GetItemData(cboFamily[FamilySunPosition]);
    if (correction == 0.0 && cboFamily[FamilySunPosition]->currentIndex() >= 0 && selected >= 1 &&
        selected < ClimateFamilyRecords::FirstUserID) {
        // This cannot loop back: a master ID with a correction of 0 is a case LoadSunAngle reads
        // and does not compute. The whole table is reloaded even when a single hour was asked for.
        LoadSunAngle(selected);
        return;
    }
    // The lock is taken and released by hand here, so a return added in between would leave the
    // grid ignoring later edits. Without a wrapper the cells are still written.
    clsEditFlexGrid* w = Wrapper(fgSunAngle);
    if (w)
        w->EventLock();
    {
        GridRedrawOff redraw(w);
        const int fromHour = Hour == 0 ? 5 : Hour;
        const int toHour = Hour == 0 ? 19 : Hour;
        // Two rows belong together, one season and one direction, and take the two tangents of the
        // pair.
        for (int r = fgSunAngle->FixedRows(); r + 1 < fgSunAngle->Rows(); r += 2) {
            const int season = RowKey(fgSunAngle, r, 0);
            const int direction = RowKey(fgSunAngle, r, 1);
            // The position grid has two rows for each season, altitude above azimuth. Season 3
            // gives the fifth data row for the altitude and the sixth for the azimuth. Rows
            // without a season key are skipped below.
            const int positionRow = fgSunPosition->FixedRows() + (season - 1) * 2;
            if (season < 1 || positionRow + 1 >= fgSunPosition->Rows())
                continue;
            for (int h = fromHour; h <= toHour; ++h) {
                // Hour 5 is the first data column in both grids, so hour 12 is the eighth. The
                // title columns are counted for each grid separately.
                const int c = fgSunAngle->FixedCols() + h - 5;
                const int cp = fgSunPosition->FixedCols() + h - 5;
                const double altitude = num(fgSunPosition->TextMatrix(positionRow, cp));
                const double azimuth = num(fgSunPosition->TextMatrix(positionRow + 1, cp));
                // An hour without a result gets two blank cells, which also removes tangents left
                // from an earlier calculation.
                const auto t = ApparentSolarAltitude::Tangents(altitude, azimuth, direction, correction);
                fgSunAngle->setTextMatrix(r, c, t ? ApparentSolarAltitude::Text(t->first) : QString());
                fgSunAngle->setTextMatrix(r + 1, c, t ? ApparentSolarAltitude::Text(t->second) : QString());
            }
        }
    }
    if (w)
        w->EventUnlock();
}

// The record's values go to four controls, which AirTempFromControls reads back. A change of a
// cell here needs the same change there.
void frm設計条件::LoadAirTemp(std::int32_t ID)
{
    GridEventLock lock(mclsEditManager.get());
    const AirTempRecord r = AirTempRecord::LoadSet(ID, AirTempDataType);
    clsEditFlexGrid* w = Wrapper(fgDayPatternBase1);
    GridRedrawOff redraw(w);
    // The record does not fill each cell, the autumn row for instance getting only its humidity,
    // so everything is cleared first and nothing of the previous set remains.
    for (int row = fgDayPatternBase1->FixedRows(); row < fgDayPatternBase1->Rows(); ++row)
        for (int col = fgDayPatternBase1->FixedCols(); col < fgDayPatternBase1->Cols(); ++col)
            fgDayPatternBase1->setTextMatrix(row, col, QString());
    for (int row = fgDayPatternBase2->FixedRows(); row < fgDayPatternBase2->Rows(); ++row)
        fgDayPatternBase2->setTextMatrix(row, 1, QString());
    auto put = [this](int row, int col, const QString& text) { fgDayPatternBase1->setTextMatrix(row, col, text); };
    put(RowSummer, ColMin, r.MinDB1);
    put(RowSummer, ColMax, r.MaxDB1);
    put(RowSummer, ColHumidity, r.X1);
    put(RowAutumn, ColHumidity, r.X2);
    put(RowWinter, ColMin, r.MinDB3);
    put(RowWinter, ColMax, r.MaxDB3);
    put(RowWinter, ColHumidity, r.X3);
    if (w) {
        // A record that was not found starts with pattern 1, because the hourly calculation
        // accepts only the numbers 1 to 4.
        w->setCellItemData(RowSummer, ColPattern, r.Found ? r.PatternDB1 : 1);
        w->setCellItemData(RowWinter, ColPattern, r.Found ? r.PatternDB3 : 1);
    }
    fgDayPatternBase2->setTextMatrix(1, 1, r.MonthMaxDB8);
    fgDayPatternBase2->setTextMatrix(2, 1, r.MonthMaxDB10);
    // The document's correction cells are also stored with the page's
    // items: a document without its own record keeps them.
    if (ID != 0 || r.Found) {
        fgETDAreaRevise->setTextMatrix(2, 2, r.MonthAvgDB8);
        fgETDAreaRevise->setTextMatrix(2, 3, r.MonthAvgDB10);
    }
    // The record's own value counts for the document and under method 1. Under another method the
    // box follows that method's set, so loading a daily set under method 2 does not put the daily
    // set's value there.
    if (ID == 0 || AirTempCalcType() == 1)
        txtMonthAvgMinDB->setText(r.MonthAvgMinDB);
    else
        ShowMonthAvgMinDB(false);
    ApplyFamilyControls(FamilyAirTemp);
}

// The texts are taken as shown, without conversion or check. For autumn only the humidity is read,
// as the record has no other daily value for it.
AirTempRecord frm設計条件::AirTempFromControls() const
{
    AirTempRecord r;
    const clsEditFlexGrid* w = const_cast<frm設計条件*>(this)->Wrapper(fgDayPatternBase1);
    auto at = [this](int row, int col) { return fgDayPatternBase1->TextMatrix(row, col); };
    r.MinDB1 = at(RowSummer, ColMin);
    r.MaxDB1 = at(RowSummer, ColMax);
    r.X1 = at(RowSummer, ColHumidity);
    r.X2 = at(RowAutumn, ColHumidity);
    r.MinDB3 = at(RowWinter, ColMin);
    r.MaxDB3 = at(RowWinter, ColMax);
    r.X3 = at(RowWinter, ColHumidity);
    // Pattern 1 is the fallback without a wrapper, the same number LoadAirTemp sets for a missing
    // record.
    r.PatternDB1 = w ? w->CellItemData(RowSummer, ColPattern) : 1;
    r.PatternDB3 = w ? w->CellItemData(RowWinter, ColPattern) : 1;
    r.MonthMaxDB8 = fgDayPatternBase2->TextMatrix(1, 1);
    r.MonthMaxDB10 = fgDayPatternBase2->TextMatrix(2, 1);
    r.MonthAvgDB8 = fgETDAreaRevise->TextMatrix(2, 2);
    r.MonthAvgDB10 = fgETDAreaRevise->TextMatrix(2, 3);
    r.MonthAvgMinDB = txtMonthAvgMinDB->text();
    return r;
}

// All six hourly rows are overwritten, so this belongs only where the method derives them;
// LoadAllClimateFamilies calls it under method 1 alone. The events of the hourly grid are locked
// meanwhile.
void frm設計条件::CalcHourlyFromDailyPattern()
{
    clsEditFlexGrid* dw = Wrapper(fgDayPatternBase1);
    clsEditFlexGrid* w = Wrapper(fgAirTempTime);
    if (w)
        w->EventLock();
    {
        GridRedrawOff redraw(w);
        // The first index of DayPatterns is 0 for summer and 1 for winter, and the second is the
        // pattern number less one: winter with pattern 2 reads DayPatterns[1][1]. A number outside
        // 1 to 4 gives a null pattern.
        auto pattern = [&](int row, int season) -> const std::array<double, 24>* {
            const int k = dw ? dw->CellItemData(row, ColPattern) : 0;
            return k >= 1 && k <= 4 ? &DayPatterns[season][k - 1].Values : nullptr;
        };
        auto cell = [this](int row, int col) { return num(fgDayPatternBase1->TextMatrix(row, col)); };
        const AirTempHourly::Hours summer =
            AirTempHourly::Temperatures(cell(RowSummer, ColMin), cell(RowSummer, ColMax), pattern(RowSummer, 0));
        const AirTempHourly::Hours winter =
            AirTempHourly::Temperatures(cell(RowWinter, ColMin), cell(RowWinter, ColMax), pattern(RowWinter, 1));
        // Autumn has no minimum, maximum or pattern of its own. Its hours come from the finished
        // summer hours and the two values of fgDayPatternBase2, so summer must be calculated
        // first.
        const AirTempHourly::Hours autumn = AirTempHourly::Autumn(
            summer, num(fgDayPatternBase2->TextMatrix(1, 1)), num(fgDayPatternBase2->TextMatrix(2, 1)));
        // The order is that of the grid's data rows, temperature then humidity for each season, so
        // index 3 is the autumn humidity. Each humidity row is worked out from the temperatures
        // just before it.
        const AirTempHourly::Hours rows[6] = {summer,
                                              AirTempHourly::Humidity(cell(RowSummer, ColHumidity), summer),
                                              autumn,
                                              AirTempHourly::Humidity(cell(RowAutumn, ColHumidity), autumn),
                                              winter,
                                              AirTempHourly::Humidity(cell(RowWinter, ColHumidity), winter)};
        const int fr = fgAirTempTime->FixedRows();
        const int fc = fgAirTempTime->FixedCols();
        for (int r = 0; r < 6 && fr + r < fgAirTempTime->Rows(); ++r)
            for (int h = 0; h < 24 && fc + h < fgAirTempTime->Cols(); ++h)
                fgAirTempTime->setTextMatrix(fr + r, fc + h, rows[r][size_t(h)]);
    }
    if (w)
        w->EventUnlock();
}

// The combo's selection is the one source of the state: a selected set is shown locked under its
// own name, while no selection means that the values are being edited and the name box keeps its
// text.
void frm設計条件::ApplyFamilyControls(int Family)
{
    QComboBox* combo = cboFamily[Family];
    QLineEdit* name = txtFamily[Family];
    const bool selected = combo->currentIndex() >= 0;
    if (selected)
        name->setText(combo->currentText());
    // The two design-temperature families follow the method in force.
    if (Family == FamilyAirTemp || Family == FamilyAirTempTime) {
        // The method decides the locks and buttons of these two families, so the general rules
        // below must not run for them.
        ApplyAirTempCalcType(AirTempCalcType());
        if (Family == FamilyAirTemp)
            SetAirTempDataTypeEnabled(optAirTempCalcType[0]->isChecked());
        return;
    }
    FlexGrid* grid = FamilyGrid(Family);
    // The same call locks the data cells for a selected set and opens them without one. A grid
    // with no data cells is left out, as its last row would lie before its first.
    if (clsEditFlexGrid* w = Wrapper(grid)) {
        if (grid->Rows() > grid->FixedRows() && grid->Cols() > grid->FixedCols())
            w->setCellLocked(grid->FixedRows(), grid->FixedCols(), grid->Rows() - 1, grid->Cols() - 1, selected);
        w->RefreshColors();
    }
    // Without a selection the ID passed is 0. Whether user data is open is passed as well, since
    // registering and deleting depend on it.
    const ClimateControlStates::Buttons b = ClimateControlStates::ButtonsFor(
        {selected, selected ? modUtilityControl::GetItemData(combo) : 0}, clsDataUser::Current() != nullptr);
    cmdFamilyEdit[Family]->setEnabled(b.Edit);
    cmdFamilySave[Family]->setEnabled(b.Save);
    cmdFamilyDelete[Family]->setEnabled(b.Delete);
    SetBoxLocked(name, selected);
}
