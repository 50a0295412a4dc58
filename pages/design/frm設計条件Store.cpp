// frm設計条件: loading and saving the design conditions, the title fields
// of table Information and the calculation-condition defaults.
#include "pages/design/frm設計条件.h"

#include "app/IMainWindow.h"
#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "data/GeneralDataItems.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDocumentGeneral.h"
#include "data/clsRegistry.h"
#include "data/modUtilityMath.h"
#include "model/clsRooms.h"
#include "pages/design/GridEventLock.h"
#include "pages/design/GridRedrawOff.h"
#include "pages/design/modDesignConditions.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modUtilityControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>

namespace {

// Data columns of fgCalcCondition.
constexpr int ColCooling = 2;
// Must stay one above ColCooling: the loops below reach cooling and heating as ColCooling + i with
// i = 0 and 1.
constexpr int ColHeating = 3;
// Holds the calculation hours in their stored form, cooling here and heating in the next column.
// Columns 2 and 3 of the same row carry just the display text made from them.
constexpr int ColCoolingList = 4;

// A Null field reads as an empty string, so SaveDocumentTitle sees no difference between Null and
// an empty box and leaves the record alone.
QString fieldText(const DaoRecordset& rs, const char* name)
{
    const DaoValue v = rs.Value(QString::fromUtf8(name));
    return v.IsNull() ? QString() : v.ToText();
}

} // namespace

void frm設計条件::LoadDocumentTitle()
{
    clsDataDocument* doc = clsDataDocument::Current();
    if (!doc)
        return;
    DaoRecordset rs = doc->rsInformation.Clone();
    rs.MoveFirst();
    txtDocumentName->setText(fieldText(rs, "Name"));
    txtUserName->setText(fieldText(rs, "User"));
    txtCommentName->setText(fieldText(rs, "comment"));
    rs.Close();
}

// Writes just the fields whose text differs from the record, each in its own Edit and Update pair,
// because a DAO record accepts new values only between those two calls.
void frm設計条件::SaveDocumentTitle()
{
    clsDataDocument* doc = clsDataDocument::Current();
    if (!doc)
        return;
    DaoRecordset rs = doc->rsInformation.Clone();
    rs.MoveFirst();
    const std::pair<const char*, QLineEdit*> fields[] = {
        {"Name", txtDocumentName}, {"User", txtUserName}, {"comment", txtCommentName}};
    for (const auto& [name, box] : fields) {
        if (fieldText(rs, name) == box->text())
            continue;
        rs.Edit();
        rs.SetValue(QString::fromUtf8(name), DaoValue(box->text()));
        rs.Update();
    }
    rs.Close();
}

// Fills m_loadedItems first, then the controls from it, then the climate data. Only after that may
// a missing district be replaced by the last one used, and the change check is reset at the very
// end. Without a current document the controls stay as they are.
void frm設計条件::LoadDesignConditions()
{
    if (!clsDataDocument::Current())
        return;
    {
        GridEventLock lock(mclsEditManager.get());
        clsDocumentGeneral general;
        m_loadedItems.Load(general);
        const DesignConditionItems& items = m_loadedItems;

        LoadDocumentTitle();

        // Tag is set before the selection, so cboAreaPoint_Click finds this district already
        // applied and does not replace the document's own climate data with the master's reference
        // sets.
        cboAreaPoint->setProperty("Tag", QString::number(items.AreaPointID));
        SelectItemData(cboAreaPoint, items.AreaPointID);
        if (cboAreaPoint->currentIndex() >= 0)
            DrawAreaMap();

        txtAreaName->setText(items.AreaName);
        txtDirAngleRevision->setText(items.DirAngleRevision);
        {
            // The correction the stored tangents were computed with.
            QString applied;
            // Any result other than Accepted leaves the property empty, so text that was not
            // accepted is not recorded as an applied correction.
            if (modDesignConditions::CheckAzimuthCorrection(items.DirAngleRevision, applied)
                != modDesignConditions::AzimuthEntry::Accepted)
                applied.clear();
            txtDirAngleRevision->setProperty("Applied", applied);
        }
        DrawOrientation();

        clsEditFlexGrid* calc = Wrapper(fgCalcCondition);
        GridRedrawOff redraw(calc);
        for (int i = 0; i < 2; ++i) {
            // For i = 0 the display text goes to column 2 and the stored list to column 4; for i =
            // 1 to columns 3 and 5. ItemsFromControls reads back columns 4 and 5, so the formatted
            // text never reaches the document.
            fgCalcCondition->setTextMatrix(1, ColCooling + i, modDesignConditions::CalcHoursText(items.CalcHours[size_t(i)], false));
            fgCalcCondition->setTextMatrix(1, ColCoolingList + i, items.CalcHours[size_t(i)]);
            if (calc) {
                calc->SetCellText(2, ColCooling + i, items.SHIncrease[size_t(i)]);
                // The negative load choice is a number kept as item data of the cell, and is read
                // back through CellItemData, not from the cell text.
                calc->setCellItemData(3, ColCooling + i, items.NegativeLoad[size_t(i)]);
            }
        }
        for (int i = 0; i < 3; ++i)
            fgCalcCondition->setTextMatrix(4 + i, ColHeating, items.HeatingRates[size_t(i)]);

        // Button 0 stands for on and button 1 for off. ItemsFromControls stores the same
        // AutumnSwitch as AutumnCalc.
        optCalcAutumn[AutumnSwitch ? 0 : 1]->setChecked(true);

        chkGroundIntermittentRunning->setChecked(items.GroundIntermittent);
        // Setting a check box from code does not emit clicked(), so the handler is called
        // directly.
        chkGroundIntermittentRunning_Click();
        for (int i = 0; i < 4; ++i)
            fgGroundIntermittentRunning->setTextMatrix(2, 1 + i, items.HeatStoreFactors[size_t(i)]);
        chkGroundIntermittentDirHeatStoreAdvance->setChecked(items.Preheat2Hours);

        // Has to come before ApplyAreaPoint: with calculation method 3 the caption refresh there
        // shows the LocationName of this member.
        EawdLoadDataInformation = items.Eawd;
        txtEawdLoadDataInformation->setText(EawdLoadDataInformation.ToString());

        // ID 0 selects the branch that restores sources, names and calculation method from
        // m_loadedItems.
        ApplyAreaPoint(0);
        // The document's own climate data, whatever set each family names.
        LoadAllClimateFamilies({});
        // The tags are taken once ApplyAreaPoint has set the combos and buttons, so they record
        // the state just loaded.
        for (int f = 0; f < FamilyCount; ++f)
            cboFamily[f]->setProperty("Tag", QString::number(modUtilityControl::GetItemData(cboFamily[f])));
        optAirTempCalcType[0]->setProperty("Tag", QString::number(AirTempCalcType()));
        lblAirTempName->setText(AirTempCalcTypeCaption(AirTempCalcType()));

        // Soil: the stored kind, else the first entry; the user's own value
        // kept with the entry "(ユーザー設定)".
        int soil = items.SoilKindID ? modUtilityControl::FindItemData(cboDojyouSyurui, *items.SoilKindID) : -1;
        // Falls back to the first entry when no kind is stored or the stored one is not listed; -1
        // remains for an empty list.
        if (soil < 0)
            soil = cboDojyouSyurui->count() > 0 ? 0 : -1;
        // Item data 0 marks the user's own entry, and its position is also its index in
        // SoilConductivities. The value must be in place before ShowSoilConductivity runs below.
        const int own = modUtilityControl::FindItemData(cboDojyouSyurui, 0);
        if (own >= 0 && size_t(own) < SoilConductivities.size())
            SoilConductivities[size_t(own)] = items.SoilUserConductivity;
        // Signals are blocked so that the selection triggers no handler while loading; the
        // conductivity is shown by the direct call below.
        cboDojyouSyurui->blockSignals(true);
        cboDojyouSyurui->setCurrentIndex(soil);
        cboDojyouSyurui->blockSignals(false);
        cboDojyouSyurui->setProperty("Tag", QString::number(modUtilityControl::GetItemData(cboDojyouSyurui)));
        ShowSoilConductivity(soil);
    }

    // A document without a district takes the one stored last; a document
    // whose district is not in the list keeps its own data, unselected.
    if (m_loadedItems.AreaPointID == 0) {
        // 13000 is the district used when none has been remembered yet.
        const std::int32_t last =
            clsRegistry::Program().GetFormSettingLong(this, QStringLiteral("LastAreaPointID"), 13000);
        // An empty Tag equals no ID written as text, so cboAreaPoint_Click is certain to apply the
        // district. If the remembered ID is not in the list, nothing is selected and the document
        // stays without a district.
        cboAreaPoint->setProperty("Tag", QString());
        SelectItemData(cboAreaPoint, last);
        if (cboAreaPoint->currentIndex() >= 0)
            cboAreaPoint_Click();
    }

    // Tabs are stored counting from 1, the tab bar counts from 0. A stored 2 gives index 1, and a
    // stored 0 is raised to 1 and gives index 0.
    tabPageAreaPoint->setCurrentIndex(std::max(m_loadedItems.ConditionsTab, 1) - 1);
    ApplyConditionsTab();
    tabPageAreaData->setCurrentIndex(std::max(m_loadedItems.WeatherTab, 1) - 1);
    ApplyWeatherDataTab();
    fraPage[0]->setVisible(m_pageMode == 1);
    fraPage[1]->setVisible(m_pageMode == 2);
    // Both tabs were applied above; the one belonging to the visible page is applied once more, so
    // that it comes last and after the pages have been shown or hidden.
    if (m_pageMode == 1)
        ApplyConditionsTab();
    else
        ApplyWeatherDataTab();
    ArrangeWeatherDataPage();
    // Comes last so that filling the controls does not count as editing. This also covers a
    // district taken from the registry, which SaveDesignConditions stores regardless because the
    // document has none yet.
    if (mclsEditManager)
        mclsEditManager->ChangeCheckReset();
}

// Starts from a copy of m_loadedItems, so values without a control, or whose control has no
// selection, keep what was loaded. Nothing is written to the document here.
DesignConditionItems frm設計条件::ItemsFromControls() const
{
    DesignConditionItems items = m_loadedItems;
    items.ConditionsTab = ConditionsTabIndex;
    items.WeatherTab = WeatherDataTabIndex;

    // A stored district that is not in the list stays stored, so that the
    // document is never given the last district later.
    const int s = cboAreaPoint->currentIndex();
    if (s >= 0)
        items.AreaPointID = modUtilityControl::GetItemData(cboAreaPoint);
    items.AreaName = txtAreaName->text();
    if (s >= 0 && size_t(s) < AreaPointLocations.size()) {
        items.Ido = AreaPointLocations[size_t(s)].Ido;
        items.Keido = AreaPointLocations[size_t(s)].Keido;
    } else {
        // Coordinates come only from a selected list entry with a location; otherwise both are
        // emptied.
        items.Ido.reset();
        items.Keido.reset();
    }
    items.DirAngleRevision = txtDirAngleRevision->text();

    // Wrapper is not a const method, hence the cast; the grid is only read here. Without a wrapper
    // the negative load becomes 0.
    const clsEditFlexGrid* calc = const_cast<frm設計条件*>(this)->Wrapper(fgCalcCondition);
    for (int i = 0; i < 2; ++i) {
        items.CalcHours[size_t(i)] = fgCalcCondition->TextMatrix(1, ColCoolingList + i);
        items.SHIncrease[size_t(i)] = fgCalcCondition->TextMatrix(2, ColCooling + i);
        items.NegativeLoad[size_t(i)] = calc ? calc->CellItemData(3, ColCooling + i) : 0;
    }
    for (int i = 0; i < 3; ++i)
        items.HeatingRates[size_t(i)] = fgCalcCondition->TextMatrix(4 + i, ColHeating);
    items.AutumnCalc = AutumnSwitch;
    items.GroundIntermittent = chkGroundIntermittentRunning->isChecked();
    for (int i = 0; i < 4; ++i)
        items.HeatStoreFactors[size_t(i)] = fgGroundIntermittentRunning->TextMatrix(2, 1 + i);
    items.Preheat2Hours = chkGroundIntermittentDirHeatStoreAdvance->isChecked();

    // If no button is checked the loaded CalcType stays, unlike AirTempCalcType(), which would
    // answer 3.
    for (int i = 0; i < 3; ++i) {
        if (optAirTempCalcType[i]->isChecked())
            items.CalcType = i + 1;
    }
    items.DesignTempEditID = DesignTempEditID;
    for (int f = 0; f < FamilyCount; ++f) {
        items.Sources[size_t(f)] = modUtilityControl::GetItemData(cboFamily[f]);
        items.SourceNames[size_t(f)] = txtFamily[f]->text();
    }
    items.DataType = AirTempDataType;

    items.ETDAreaRevise = chkETDAreaRevise->isChecked();
    // Row by row: both columns of grid row 2, then both of row 3. The order must match the one in
    // which ETDTemps is read elsewhere.
    items.ETDTemps = {fgETDAreaRevise->TextMatrix(2, 2), fgETDAreaRevise->TextMatrix(2, 3),
                      fgETDAreaRevise->TextMatrix(3, 2), fgETDAreaRevise->TextMatrix(3, 3)};
    items.Eawd = EawdLoadDataInformation;

    const int soil = cboDojyouSyurui->currentIndex();
    if (soil >= 0)
        items.SoilKindID = modUtilityControl::GetItemData(cboDojyouSyurui);
    items.SoilConductivity = txtNetudendouritu->text();
    // With the user's own entry selected, the text box holds the user's value. With another soil
    // it holds that soil's value, so the user's value is taken from SoilConductivities instead and
    // survives the change of soil. An empty SoilKindID does not compare equal to 0.
    if (soil >= 0 && items.SoilKindID == 0) {
        items.SoilUserConductivity = txtNetudendouritu->text();
    } else {
        const int own = modUtilityControl::FindItemData(cboDojyouSyurui, 0);
        if (own >= 0 && size_t(own) < SoilConductivities.size())
            items.SoilUserConductivity = SoilConductivities[size_t(own)];
    }
    return items;
}

// Collects the controls, decides whether anything needs storing, then writes title, rooms, items
// and climate data. It does nothing without a current document.
void frm設計条件::SaveDesignConditions()
{
    clsDataDocument* doc = clsDataDocument::Current();
    if (!doc)
        return;
    clsDocumentGeneral general;
    const DesignConditionItems items = ItemsFromControls();
    // Tabs are saved ahead of the change test, so a mere change of tab is kept without marking the
    // document as modified.
    items.SaveTabs(general);

    // Changed() is asked only after ChangeCheck has compared the present values.
    mclsEditManager->ChangeCheck();
    const bool changed = mclsEditManager->Changed();
    // Three cases: changed values are written and mark the document modified; unchanged values
    // with a stored district end here; unchanged values without one are still written, so that the
    // document gets its district, but do not set the modified mark.
    if (changed)
        doc->DataAccess().SetModified(true);
    else if (!general.ValueText(gdiAreaPointID).isEmpty())
        return;

    SaveDocumentTitle();
    // Remembered only for a district really selected in the list, as LoadDesignConditions offers
    // this ID to documents that have none.
    if (cboAreaPoint->currentIndex() >= 0)
        clsRegistry::Program().SaveFormSettingLong(this, QStringLiteral("LastAreaPointID"), items.AreaPointID);
    if (clsRooms* rooms = ProjectModel::Current().Rooms.get()) {
        // The coefficient is numbered from 1, so i = 0 sets number 1 for cooling and i = 1 number
        // 2 for heating.
        for (int i = 0; i < 2; ++i)
            rooms->SetInnerSHIncreaseCoefficient(i + 1, modUtilityMath::ValDouble(items.SHIncrease[size_t(i)]));
    }
    items.Save(general);
    WriteAllClimateFamiliesToDocument();
    // Makes the saved state the new base for ItemsFromControls and for ApplyAreaPoint(0), which
    // would otherwise go back to the values from before this save.
    m_loadedItems = items;
    // Marks the loads for recalculation once the new conditions and climate data have been
    // written.
    if (clsRooms* rooms = ProjectModel::Current().Rooms.get())
        rooms->SetLoadCalcNeedFlag(true);
    // The values count as stored only now: after a failed write the next
    // store still sees them as changed and writes them all.
    if (changed)
        mclsEditManager->ChangeCheckReset();
}

// Pairs each item number with its value as text, taken from the controls as they stand, so edits
// not yet saved to the document are included.
QList<QPair<std::int32_t, QString>> frm設計条件::CalcConditionDefaults() const
{
    const clsEditFlexGrid* calc = const_cast<frm設計条件*>(this)->Wrapper(fgCalcCondition);
    QList<QPair<std::int32_t, QString>> values;
    values << qMakePair(gdiCoolingCalcTimes, fgCalcCondition->TextMatrix(1, ColCoolingList));
    values << qMakePair(gdiHeatingCalcTimes, fgCalcCondition->TextMatrix(1, ColCoolingList + 1));
    values << qMakePair(gdiCoolingSHIncrease, fgCalcCondition->TextMatrix(2, ColCooling));
    values << qMakePair(gdiHeatingSHIncrease, fgCalcCondition->TextMatrix(2, ColHeating));
    values << qMakePair(gdiCoolingNegativeLoad, QString::number(calc ? calc->CellItemData(3, ColCooling) : 0));
    values << qMakePair(gdiHeatingNegativeLoad, QString::number(calc ? calc->CellItemData(3, ColHeating) : 0));
    // Relies on consecutive item numbers: gdiHeatingLightRate + 0 to + 2 take grid rows 4 to 6.
    // The heat store factors below do the same with + 0 to + 3 and columns 1 to 4.
    for (int i = 0; i < 3; ++i)
        values << qMakePair(gdiHeatingLightRate + i, fgCalcCondition->TextMatrix(4 + i, ColHeating));
    // Off is given as empty text here, whereas the two check boxes below give "0".
    values << qMakePair(qint32(gdiAutumnCalc), optCalcAutumn[0]->isChecked() ? QStringLiteral("1") : QString());
    values << qMakePair(qint32(gdiIntermittentCalc), chkGroundIntermittentRunning->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    for (int i = 0; i < 4; ++i)
        values << qMakePair(gdiHeatStoreFactorNoRest + i, fgGroundIntermittentRunning->TextMatrix(2, 1 + i));
    values << qMakePair(qint32(gdiPreheat2Hours),
                        chkGroundIntermittentDirHeatStoreAdvance->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return values;
}

// Puts the defaults into the master data first and then has the main window save the data files;
// without a master neither happens.
void frm設計条件::StoreCalcConditionDefaults()
{
    clsDataMaster* master = clsDataMaster::Current();
    if (!master)
        return;
    modDesignConditions::StoreCalcConditionDefaults(*master, CalcConditionDefaults());
    // The next defaults are saved: the master data file is written now.
    if (IMainWindow* main = IMainWindow::Current())
        main->SaveDataFiles();
}

// Replaces the defaults only after the user answers Yes; the current document is not touched.
void frm設計条件::cmdCalcConditionResist_Click()
{
    if (MsgBox(QStringLiteral("現在の計算条件を次回の初期値に設定します。"),
               MessageBoxService::YesNo | MessageBoxService::Exclamation) == MessageBoxService::Yes)
        StoreCalcConditionDefaults();
}
