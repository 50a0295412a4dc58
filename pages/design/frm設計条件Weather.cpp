// frm設計条件: the ETD regional correction grid, the layout of the weather
// page by the autumn switch, and the grid colours.
#include "pages/design/frm設計条件.h"

#include "calc/AutumnSwitch.h"
#include "data/clsDocumentGeneral.h"
#include "data/modUtilityMath.h"
#include "pages/design/GridEventLock.h"
#include "pages/design/GridRedrawOff.h"
#include "pages/design/modEtdAreaRevise.h"
#include "platform/MessageBoxService.h"
#include "platform/modUtilityForm.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modUtilityControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

// The glass-type title of fgGlassSunlight stands top to bottom over the
// shown rows of its glass type, fewer while the autumn rows are hidden:
// those rows grow, evenly, until the title fits whole; with room enough they
// keep the grid's row height.
void fitGlassTypeTitles(FlexGrid* Grid)
{
    // The title is measured in the header font, the one it is drawn with. Measuring with another
    // font would give a height that doesn't match the drawn text.
    const QFontMetrics metrics(Grid->horizontalHeader()->font());
    const int rowPx = Grid->RowHeightPx(-1);
    for (std::int32_t glass = 1; glass <= 2; ++glass) {
        QList<int> rows;
        QString title;
        for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
            if (frm設計条件::RowKey(Grid, r, 0) != glass)
                continue;
            // The title is taken from hidden rows too, but only shown rows are collected to share
            // its height. A glass type with no shown row is skipped below, which also keeps the
            // division by the row count off zero.
            title = Grid->TextMatrix(r, 0);
            if (!Grid->RowHidden(r))
                rows << r;
        }
        if (rows.isEmpty())
            continue;
        // As the grid draws a header text: one pixel inside the cell above
        // and below.
        const int needs = metrics.boundingRect(QRect(0, 0, Grid->ColWidthPx(0), 1 << 20),
                                               Qt::AlignCenter | Qt::TextWordWrap, title).height() + 2;
        // The share of each row is rounded up so that the sum never falls short of the title: 100
        // px over 3 rows gives (100 + 2) / 3 = 34, and 3 * 34 = 102. With a grid row height of 40
        // the rows would stay at 40.
        const int each = std::max(rowPx, (needs + int(rows.size()) - 1) / int(rows.size()));
        for (int r : rows)
            Grid->setRowHeight(r, modUtilityForm::PixelsToTwipsY(each));
    }
}

} // namespace

// Follows the calculation type: types 1 and 2 name the set of their own climate family, type 3
// names the location of the loaded weather data, and any other type gives an empty name.
QString frm設計条件::AirTempSourceName() const
{
    switch (AirTempCalcType()) {
    case 1: return FamilySourceName(FamilyAirTemp);
    case 2: return FamilySourceName(FamilyAirTempTime);
    case 3: return EawdLoadDataInformation.LocationName;
    default: return QString();
    }
}

QString frm設計条件::ETDSourceName() const
{
    return FamilySourceName(FamilyETD);
}

// Fills the grid in one of two ways. With FromDocument the check box and both rows come from the
// document's items 310 to 314 and Target is ignored. Otherwise the normals are looked up again for
// the sets now chosen: Target 1 refreshes the site's row 2, Target 2 the ETD city's row 3, and 0
// both.
void frm設計条件::UpdateETDAreaRevise(bool FromDocument, int Target)
{
    // Both guards last until the function is left, so the early returns below are covered as well.
    GridEventLock lock(mclsEditManager.get());
    GridRedrawOff redraw(Wrapper(fgETDAreaRevise));
    FlexGrid* g = fgETDAreaRevise;
    if (FromDocument) {
        clsDocumentGeneral general;
        chkETDAreaRevise->setChecked(general.ValueBoolean(310));
        ApplyETDAreaReviseCheck();
        // An item without text stays an empty cell. Passed straight through ValueDouble it would
        // be shown as a number, and "not entered" could no longer be told apart from an entered
        // value.
        auto shown = [&general](std::int32_t item) {
            return general.ValueText(item).isEmpty() ? QString()
                                                     : modUtilityMath::NumberText(general.ValueDouble(item));
        };
        g->setTextMatrix(2, 1, AirTempSourceName());
        g->setTextMatrix(2, 2, shown(311));
        g->setTextMatrix(2, 3, shown(312));
        g->setTextMatrix(3, 1, ETDSourceName());
        g->setTextMatrix(3, 2, shown(313));
        g->setTextMatrix(3, 3, shown(314));
        return;
    }
    if (Target == 0 || Target == 1) {
        // The ID stays 0 for a calculation type without a climate family, whose normals are
        // emptied in the switch. With types 1 and 2 an ID of 0 means the document's own
        // temperatures: only the name is refreshed, and normals already typed are kept.
        std::int32_t id = 0;
        switch (AirTempCalcType()) {
        case 1: id = modUtilityControl::GetItemData(cboFamily[FamilyAirTemp]); break;
        case 2: id = modUtilityControl::GetItemData(cboFamily[FamilyAirTempTime]); break;
        default:
            g->setTextMatrix(2, 2, QString());
            g->setTextMatrix(2, 3, QString());
            break;
        }
        g->setTextMatrix(2, 1, AirTempSourceName());
        if (id >= 1) {
            const auto normals = modEtdAreaRevise::FindMonthlyNormals(AirTempDataType, id);
            g->setTextMatrix(2, 2, normals ? normals->August : QString());
            g->setTextMatrix(2, 3, normals ? normals->October : QString());
        }
    }
    if (Target == 0 || Target == 2) {
        const std::int32_t id = modUtilityControl::GetItemData(cboFamily[FamilyETD]);
        const QString name = txtFamily[FamilyETD]->text();
        // The document's own ETD data has no set to look up, so the typed normals in columns 2 and
        // 3 must survive and only the name follows the text box.
        if (id == 0) {
            g->setTextMatrix(3, 1, name);
            return;
        }
        const auto normals = modEtdAreaRevise::FindMonthlyNormals(AirTempDataType, id);
        if (!normals) {
            g->setTextMatrix(3, 2, QString());
            g->setTextMatrix(3, 3, QString());
            g->setTextMatrix(3, 1, name);
            return;
        }
        g->setTextMatrix(3, 2, normals->August);
        g->setTextMatrix(3, 3, normals->October);
        if (id >= 100000) {
            // A user's set counts only when the design-temperature set of
            // the same ID bears the ETD set's name.
            g->setTextMatrix(3, 1, name);
            if (modEtdAreaRevise::UserAirTempSetName(normals->DataID) != name) {
                g->setTextMatrix(3, 2, QString());
                g->setTextMatrix(3, 3, QString());
            }
        } else {
            // A supplied set is named by its area point and not by the text box.
            g->setTextMatrix(3, 1, modProjectModule::GetAreaPointName(id));
        }
    }
}

// Works from the current selection of the combo boxes, so it has to run after a selection changes;
// EnterEditMode clears the combo first for that reason. The locks are set anew for both rows at
// each call: with the box checked and a listed ETD city chosen, row 3 is locked while row 2 may
// still be open.
void frm設計条件::ApplyETDAreaReviseCheck()
{
    const bool on = chkETDAreaRevise->isChecked();
    fgETDAreaRevise->setEnabled(on);
    lblETDAreaRevise[0]->setEnabled(on);
    lblETDAreaRevise[1]->setEnabled(on);
    if (clsEditFlexGrid* w = Wrapper(fgETDAreaRevise)) {
        // The site's normals are typed only for the document's own design
        // temperatures; the ETD city's only for the document's own ETD data.
        const bool siteOwn = SiteNormalsOpen();
        const bool cityOwn = modUtilityControl::GetItemData(cboFamily[FamilyETD]) == 0;
        w->setCellLocked(2, 2, 2, 3, !(on && siteOwn));
        w->setCellLocked(3, 2, 3, 3, !(on && cityOwn));
    }
}

bool frm設計条件::CheckETDAreaRevise()
{
    QString message;
    // The order is site August, site October, city August, city October. Column 3 is read even
    // while ArrangeWeatherDataPage hides it.
    const std::array<QString, 4> cells{fgETDAreaRevise->TextMatrix(2, 2), fgETDAreaRevise->TextMatrix(2, 3),
                                       fgETDAreaRevise->TextMatrix(3, 2), fgETDAreaRevise->TextMatrix(3, 3)};
    if (modEtdAreaRevise::CheckCells(cells, message))
        return true;
    MsgBox(message, MessageBoxService::OKOnly | MessageBoxService::Exclamation);
    return false;
}

// Rows and columns are hidden or shown first and the grids fitted afterwards, because the fit
// depends on what is shown. Hiding leaves the cell values in place, so they reappear when the
// autumn switch is turned on again.
void frm設計条件::ArrangeWeatherDataPage()
{
    const bool autumn = AutumnSwitch;
    // The second data row is the autumn one, the same row in which EnterEditMode leaves only the
    // humidity open.
    fgDayPatternBase1->setRowHidden(fgDayPatternBase1->FixedRows() + 1, !autumn);
    FitGrid(fgDayPatternBase1, 3);
    fgDayPatternBase2->setVisible(autumn);
    const std::pair<FlexGrid*, int> seasonal[] = {
        {fgAirTempTime, 1}, {fgGlassSunlight, 1}, {fgSunPosition, 0}, {fgSunAngle, 0}, {fgETD, 0}};
    for (const auto& [grid, col] : seasonal) {
        for (int r : AutumnRows(grid, col))
            grid->setRowHidden(r, !autumn);
    }
    // Has to follow the loop above, since the title height is divided among the rows still shown.
    fitGlassTypeTitles(fgGlassSunlight);
    if (clsEditFlexGrid* w = Wrapper(fgSunPosition)) {
        FitGrid(fgSunPosition, 2);
        // Room for the horizontal scroll bar when no vertical one shows.
        if (!w->ScrollBarVisible(1))
            FitGrid(fgSunPosition, 2, modUtilityControl::ScrollBarSize(2));
    }
    fgETDAreaRevise->setColHidden(3, !autumn);
    FitGrid(fgETDAreaRevise, 3);
}

void frm設計条件::ApplyGridColors()
{
    // Does nothing until the edit manager exists, so a call before that has to be repeated later
    // for the colours to appear.
    if (!mclsEditManager)
        return;
    mclsEditManager->FlexGridsSetColors(modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignProtectedCell).Color,
                                        -1,
                                        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignTitleBack).Color,
                                        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignTitleText).Color,
                                        -1, -1, -1);
}
