// frm設計条件: input handlers of the tabs, the azimuth correction, the
// calculation-condition grid with the calculation-hour picker, the autumn
// and calculation-type options, the soil and the data-set name boxes.
#include "pages/design/frm設計条件.h"

#include "app/IMainWindow.h"
#include "calc/AutumnSwitch.h"
#include "pages/design/GridEventLock.h"
#include "pages/design/JapanMapView.h"
#include "pages/design/frm計算時刻の選択.h"
#include "pages/design/modDesignConditions.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/EntryRuling.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/clsGraphic.h"
#include "ui/modUtilityControl.h"
#include "ui/modUtilityConvert.h"
#include "ui/modUtilityFormWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>

// Connects the page's widgets to its handlers; the choice of signal matters. clicked, activated
// and textEdited report user input, while currentIndexChanged and textChanged also fire when code
// changes the widget, so several of those handlers test m_loaded, the focus or the box's modified
// flag before acting. A handler moved from one kind of signal to the other would start or stop
// reacting to values filled in by the program.
void frm設計条件::ConnectHandlers()
{
    QObject::connect(tabPageAreaPoint, &QTabBar::currentChanged, this, [this](int) {
        if (m_loaded)
            ApplyConditionsTab();
    });
    QObject::connect(tabPageAreaData, &QTabBar::currentChanged, this, [this](int) {
        if (m_loaded)
            ApplyWeatherDataTab();
    });
    QObject::connect(cboAreaPoint, qOverload<int>(&QComboBox::currentIndexChanged), this,
                     [this](int) { cboAreaPoint_Click(); });
    QObject::connect(sldMapScale, &QSlider::valueChanged, this, [this](int) { DrawAreaMap(); });
    QObject::connect(txtDirAngleRevision, &QLineEdit::editingFinished, this, [this] {
        // The focus leaves the box for the refusal's own message box.
        if (m_angleMessageShown)
            return;
        if (!txtDirAngleRevision_Validate())
            txtDirAngleRevision->setFocus();
    });
    QObject::connect(udDirAngleRevision[0], &QToolButton::clicked, this, [this] { udDirAngleRevision_Change(1); });
    QObject::connect(udDirAngleRevision[1], &QToolButton::clicked, this, [this] { udDirAngleRevision_Change(-1); });
    for (QLineEdit* box : {txtDocumentName, txtUserName, txtCommentName})
        QObject::connect(box, &QLineEdit::editingFinished, this, [this] { SaveDocumentTitle(); });
    // Three signals share this box. textEdited marks the data set as edited while the user types,
    // textChanged records texts written by code, and editingFinished judges the finished entry.
    QObject::connect(txtMonthAvgMinDB, &QLineEdit::textEdited, this, [this] { txtMonthAvgMinDB_Change(); });
    QObject::connect(txtMonthAvgMinDB, &QLineEdit::textChanged, this, [this] {
        // setText() clears the modified flag and typing sets it, so only a text put in by code is
        // recorded here. That text is what a refused entry falls back to.
        if (!txtMonthAvgMinDB->isModified())
            m_monthAvgMinDBKept = txtMonthAvgMinDB->text();
    });
    QObject::connect(txtMonthAvgMinDB, &QLineEdit::editingFinished, this, [this] { txtMonthAvgMinDB_Validate(); });
    QObject::connect(txtNetudendouritu, &QLineEdit::textEdited, this, [this] { txtNetudendouritu_Change(); });
    QObject::connect(cboDojyouSyurui, qOverload<int>(&QComboBox::currentIndexChanged), this,
                     [this](int) { cboDojyouSyurui_Click(); });
    QObject::connect(optCalcAutumn[0], &QRadioButton::clicked, this, [this] { optCalcAutumn_Click(); });
    QObject::connect(optCalcAutumn[1], &QRadioButton::clicked, this, [this] { optCalcAutumn_Click(); });
    for (QRadioButton* opt : optAirTempCalcType)
        QObject::connect(opt, &QRadioButton::clicked, this, [this] { optAirTempCalcType_Click(); });
    QObject::connect(chkGroundIntermittentRunning, &QCheckBox::clicked, this,
                     [this] { chkGroundIntermittentRunning_Click(); });
    QObject::connect(chkETDAreaRevise, &QCheckBox::clicked, this, [this] { ApplyETDAreaReviseCheck(); });
    QObject::connect(cmdCalcConditionResist, &QPushButton::clicked, this, [this] { cmdCalcConditionResist_Click(); });
    QObject::connect(fgCalcCondition, &FlexGrid::CellButtonClick, this,
                     [this](int Row, int Col) { fgCalcCondition_CellButtonClick(Row, Col); });
    QObject::connect(fgCalcCondition, &FlexGrid::AfterEdit, this,
                     [this](int Row, int Col) { fgCalcCondition_AfterEdit(Row, Col); });
    // The name boxes of the design temperatures and of the ETD data.
    QObject::connect(txtFamily[FamilyAirTemp], &QLineEdit::textChanged, this, [this] {
        if (m_loaded)
            UpdateETDAreaRevise(false, 1);
    });
    QObject::connect(txtFamily[FamilyAirTempTime], &QLineEdit::textChanged, this, [this] {
        if (m_loaded)
            UpdateETDAreaRevise(false, 1);
    });
    QObject::connect(txtFamily[FamilyETD], &QLineEdit::textChanged, this, [this] {
        if (m_loaded)
            UpdateETDAreaRevise(false, 2);
    });
    // A data set chosen by the user loads; one chosen by code (load,
    // district, refill) does not.
    for (int f = 0; f < FamilyCount; ++f) {
        // f is captured by value, so each connection keeps its own family number after the loop
        // has moved on.
        QObject::connect(cboFamily[f], qOverload<int>(&QComboBox::activated), this,
                         [this, f](int) { cboFamily_Click(f, true); });
        QObject::connect(cmdFamilyEdit[f], &QPushButton::clicked, this, [this, f] { cmdEdit_Click(f); });
        QObject::connect(cmdFamilySave[f], &QPushButton::clicked, this, [this, f] { cmdSave_Click(f); });
        QObject::connect(cmdFamilyDelete[f], &QPushButton::clicked, this, [this, f] { cmdDelete_Click(f); });
    }
    QObject::connect(cmdLoadEawd, &QPushButton::clicked, this, [this] { cmdLoadEawd_Click(); });
    for (FlexGrid* g : {fgDayPatternBase1, fgDayPatternBase2, fgAirTempTime, fgGlassSunlight, fgSunPosition, fgETD,
                        fgETDAreaRevise, fgGroundTemp, fgDirStoreHeat})
        QObject::connect(g, &FlexGrid::AfterEdit, this, [this, g](int Row, int Col) { ClimateGrid_AfterEdit(g, Row, Col); });
    QObject::connect(fgDayPatternBase1, &FlexGrid::ChangeEdit, this, [this] { fgDayPatternBase1_ChangeEdit(); });
    QObject::connect(cboAirTempDataType, qOverload<int>(&QComboBox::activated), this, [this](int) {
        const std::int32_t type = modUtilityControl::GetItemData(cboAirTempDataType);
        // activated also fires when the current item is picked again; without this test that would
        // reload the set and replace values the user has typed.
        if (type == AirTempDataType)
            return;
        // The other statistics of the same location.
        AirTempDataType = type;
        // Reloads the id already selected in the name list, after the new type has been stored.
        // Under method 1 the hourly values are then recalculated from the reloaded daily pattern,
        // before the ETD area correction is updated.
        LoadAirTemp(modUtilityControl::GetItemData(cboFamily[FamilyAirTemp]));
        if (AirTempCalcType() == 1)
            CalcHourlyFromDailyPattern();
        UpdateETDAreaRevise(false, 1);
    });
}

// Shows the frame of the current tab and hides the other. k counts from 1, so the second tab gives
// k = 2, shows frame 1 and asks for help context 20; with no current tab k is 0 and both frames
// are hidden.
void frm設計条件::ApplyConditionsTab()
{
    const int k = tabPageAreaPoint->currentIndex() + 1;
    for (int i = 0; i < 2; ++i)
        fraPageAreaPoint[i]->setVisible(k == i + 1);
    ConditionsTabIndex = k;
    // The help context changes only while this page is in mode 1 or still loading, so a tab set by
    // code in another mode leaves that mode's help alone.
    if (m_pageMode == 1 || !m_loaded)
        SetHelp(k == 1 ? 19 : k == 2 ? 20 : 18);
}

// Shows one of six frames by the current tab, stores the tab number, and sets the help context
// only in page mode 2.
void frm設計条件::ApplyWeatherDataTab()
{
    const int k = tabPageAreaData->currentIndex() + 1;
    for (int i = 0; i < 6; ++i)
        fraPageAreaData[i]->setVisible(k == i + 1);
    WeatherDataTabIndex = k;
    if (m_pageMode != 2)
        return;
    int context = 21;
    // The first tab has three contexts, chosen by the checked calculation method. Tabs 2 to 6
    // follow in sequence as 25 + k, so the fourth tab gives 29.
    if (k == 1)
        context = optAirTempCalcType[0]->isChecked() ? 23 : optAirTempCalcType[1]->isChecked() ? 24 : 25;
    else if (k >= 2 && k <= 6)
        context = 25 + k;
    SetHelp(context);
}

void frm設計条件::DrawOrientation()
{
    if (!OrientationGraphic)
        return;
    // The image is created in device pixels and then told its ratio, so it fills the label sharply
    // on a scaled screen: a 100 by 100 label at ratio 2 gets a 200 by 200 image, shown at 100 by
    // 100.
    QImage picture(picDirAngleRevision->size() * picDirAngleRevision->devicePixelRatio(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(picDirAngleRevision->devicePixelRatio());
    OrientationGraphic->DrawOrientation(picture, txtDirAngleRevision->text());
    picDirAngleRevision->setPixmap(QPixmap::fromImage(picture));
}

// Judges the azimuth text and applies it. The "Applied" property holds the last correction that
// was taken, and serves both as the fallback for a refused entry and as the test for a real
// change. False is returned when the value is out of range; the text then stays in the box and the
// editingFinished handler puts the focus back.
bool frm設計条件::txtDirAngleRevision_Validate()
{
    // The box takes every key; its whole text decides here, when the entry
    // ends.
    QString result;
    switch (modDesignConditions::CheckAzimuthCorrection(txtDirAngleRevision->text(), result)) {
    case modDesignConditions::AzimuthEntry::OutOfRange:
        // The flag must be raised before the box opens and lowered after it closes, because the
        // loss of focus fires editingFinished again and would judge the same text a second time.
        m_angleMessageShown = true;
        MsgBox(modDesignConditions::AzimuthCorrectionRangeMessage(),
               MessageBoxService::OKOnly | MessageBoxService::Critical);
        m_angleMessageShown = false;
        return false;
    case modDesignConditions::AzimuthEntry::Refused: {
        // No number: the box keeps the correction it had, and the status
        // bar quotes what was typed.
        txtDirAngleRevision->setText(txtDirAngleRevision->property("Applied").toString());
        // Runs the restored text through the same path so that the drawing matches it again. The
        // notice and its flag are set only afterwards, so this nested pass cannot clear the
        // message about the new refusal.
        const bool kept = txtDirAngleRevision_Validate();
        if (mclsEditManager)
            mclsEditManager->EntryNotice(result);
        m_angleRefusalShown = true;
        return kept;
    }
    case modDesignConditions::AzimuthEntry::Accepted:
        break;
    }
    if (txtDirAngleRevision->text() != result)
        txtDirAngleRevision->setText(result);
    DrawOrientation();
    // The apparent solar altitude follows the turned walls.
    if (m_loaded && txtDirAngleRevision->property("Applied").toString() != result) {
        txtDirAngleRevision->setProperty("Applied", result);
        CalcApparentSolarAltitude(0);
        // A new correction taken ends the word on a refused one.
        if (m_angleRefusalShown && mclsEditManager)
            mclsEditManager->EntryNotice(QString());
        m_angleRefusalShown = false;
    }
    return true;
}

void frm設計条件::udDirAngleRevision_Change(int Step)
{
    txtDirAngleRevision->setText(modDesignConditions::StepAzimuthCorrection(txtDirAngleRevision->text(), Step));
    // setText() does not raise editingFinished, so the stepped value has to be validated by hand
    // to be redrawn and applied.
    txtDirAngleRevision_Validate();
}

// Runs on each keystroke, before the entry is judged. Method 1 marks the daily design temperatures
// as edited and method 2 the hourly ones; under another method no data set is marked.
void frm設計条件::txtMonthAvgMinDB_Change()
{
    // The lowest monthly normal is a value of the design temperatures:
    // typing it makes them the document's own data set.
    switch (AirTempCalcType()) {
    case 1:
        EnterEditMode(FamilyAirTemp);
        break;
    case 2:
        EnterEditMode(FamilyAirTempTime);
        break;
    default:
        break;
    }
    SetAirTempDataTypeEnabled(optAirTempCalcType[0]->isChecked());
}

// Handles a choice in one of the data-set lists. The list's "Tag" holds the id handled last, so
// picking the same entry again does not reload it over edited values. Calls with ByUser false load
// nothing but still refresh the tag, the captions and the ETD area correction.
void frm設計条件::cboFamily_Click(int Family, bool ByUser)
{
    QComboBox* combo = cboFamily[Family];
    const std::int32_t id = modUtilityControl::GetItemData(combo);
    if (ByUser && combo->property("Tag").toString() != QString::number(id)) {
        // The hourly grid shows the hourly set only under that method.
        if (Family != FamilyAirTempTime || AirTempCalcType() == 2)
            LoadClimateFamily(Family, id);
        else
            ApplyFamilyControls(Family);
        if (Family == FamilyAirTemp) {
            if (AirTempCalcType() == 1)
                CalcHourlyFromDailyPattern();
            SetAirTempDataTypeEnabled(optAirTempCalcType[0]->isChecked());
        } else if (Family == FamilyAirTempTime) {
            ShowMonthAvgMinDB(false);
        }
    }
    // Written after the comparison above and also for choices made by code, so that the next user
    // choice is compared with the entry now selected.
    combo->setProperty("Tag", QString::number(id));
    RefreshAreaPointCaptions();
    if (Family == FamilyAirTemp || Family == FamilyAirTempTime)
        UpdateETDAreaRevise(false, 1);
    else if (Family == FamilyETD)
        UpdateETDAreaRevise(false, 2);
}

// Common end of edit for the climate grids. The branch for the edited grid puts its data set into
// edit mode, pulls the value into range, and only then recalculates what depends on it, so the
// calculation reads the corrected cell. Nothing happens while the wrapper has its events switched
// off.
void frm設計条件::ClimateGrid_AfterEdit(FlexGrid* Grid, int Row, int Col)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    if (!w || !w->EventEnabled())
        return;
    // The value pulled into its range; a bound is written as its plain
    // number, and a paste writing the value names it.
    auto clamp = [w, Grid, Row, Col](double Lo, double Hi) {
        const QString text = Grid->TextMatrix(Row, Col);
        const QString clamped = modDesignConditions::ClampToRange(text, Lo, Hi);
        if (clamped == text)
            return;
        Grid->setTextMatrix(Row, Col, clamped);
        const QString range = QString::number(Lo) + QStringLiteral("～") + QString::number(Hi);
        // The upper bound tells the two quantities apart: 0.1 is below 1 and gives the humidity
        // label, 50 gives the temperature label. Typing 60 into a temperature cell leaves 50 and
        // reports the range -50～50. A new range with a small upper bound would need another test.
        w->TakePasteRuling(EntryRuling::Bounded(Hi < 1 ? QStringLiteral("絶対湿度") : QStringLiteral("温度"), range,
                                                text, Grid->TextMatrix(Row, Col)));
    };
    const int firstHour = Grid->FixedCols();
    if (Grid == fgDayPatternBase1) {
        EnterEditMode(FamilyAirTemp);
        // Columns 2 and 3 are held to -50 to 50 and column 5 to 0 to 0.1; the other columns are
        // not limited here, but every edit recalculates the hourly values.
        if (Col == 2 || Col == 3)
            clamp(-50, 50);
        else if (Col == 5)
            clamp(0, 0.1);
        CalcHourlyFromDailyPattern();
    } else if (Grid == fgDayPatternBase2) {
        EnterEditMode(FamilyAirTemp);
        if (Col == 1)
            clamp(-50, 50);
        CalcHourlyFromDailyPattern();
    } else if (Grid == fgAirTempTime) {
        EnterEditMode(FamilyAirTempTime);
        // Temperature rows, then humidity rows, by the row's type key.
        if (RowKey(Grid, Row, 2) == 2)
            clamp(0, 0.1);
        else
            clamp(-50, 50);
    } else if (Grid == fgGlassSunlight) {
        EnterEditMode(FamilyGlassSunlight);
    } else if (Grid == fgSunPosition) {
        EnterEditMode(FamilySunPosition);
        // Turns the grid column into an hour number: the first column after the fixed ones passes
        // 5, and the one seven further right passes 12.
        CalcApparentSolarAltitude(Col - firstHour + 5);
    } else if (Grid == fgETD) {
        EnterEditMode(FamilyETD);
    } else if (Grid == fgETDAreaRevise) {
        if (Row == 2) {
            // This row belongs to the daily design temperatures only under method 1, so under the
            // other methods editing it does not mark that data set.
            if (AirTempCalcType() == 1)
                EnterEditMode(FamilyAirTemp);
            SetAirTempDataTypeEnabled(optAirTempCalcType[0]->isChecked());
        }
        if (Col == 2 || Col == 3)
            clamp(-50, 50);
    } else if (Grid == fgGroundTemp) {
        EnterEditMode(FamilyGroundTemp);
        if (Col == 1)
            clamp(-50, 50);
    } else if (Grid == fgDirStoreHeat) {
        EnterEditMode(FamilyDirStoreHeat);
    }
}

void frm設計条件::fgDayPatternBase1_ChangeEdit()
{
    clsEditFlexGrid* w = Wrapper(fgDayPatternBase1);
    if (!w || !w->EventEnabled())
        return;
    // For column 4 the hourly values follow while the cell editor is still open, instead of
    // waiting for AfterEdit. The focus test keeps changes made while the grid is not active from
    // starting the calculation.
    if (IsActiveControl(fgDayPatternBase1) && fgDayPatternBase1->Col() == 4)
        CalcHourlyFromDailyPattern();
}

void frm設計条件::txtMonthAvgMinDB_Validate()
{
    // Only what the user changed is judged: a normal the program put into
    // the box keeps its text, so tabbing through the box (or storing the
    // page) leaves the box, the design temperatures and the document as
    // they were.
    QLineEdit* box = txtMonthAvgMinDB;
    if (!box->isModified())
        return;
    QString refusal;
    const QString kept = modDesignConditions::EnterMonthAvgMinDB(box->text(), refusal);
    if (!refusal.isEmpty()) {
        // Restoring through setText() also clears the modified flag, so a further editingFinished
        // returns at the top and the notice stays visible.
        box->setText(m_monthAvgMinDBKept);
        if (mclsEditManager)
            mclsEditManager->EntryNotice(refusal);
        m_monthAvgMinDBRefusalShown = true;
        return;
    }
    if (kept != box->text())
        box->setText(kept);
    // Needed when the text was accepted as typed: no setText() has cleared the flag then, and the
    // same entry would be judged again at the next focus change.
    box->setModified(false);
    m_monthAvgMinDBKept = kept;
    // A normal taken ends the word on a refused one.
    if (m_monthAvgMinDBRefusalShown && mclsEditManager)
        mclsEditManager->EntryNotice(QString());
    m_monthAvgMinDBRefusalShown = false;
}

// A conductivity typed by hand belongs to the entry with item data 0, so typing over the value of
// a listed soil moves the list to that entry.
void frm設計条件::txtNetudendouritu_Change()
{
    if (modUtilityControl::GetItemData(cboDojyouSyurui) == 0)
        return;
    // The tag must be set before the index. The index change calls cboDojyouSyurui_Click, which
    // then finds tag and id equal and does not overwrite the number being typed.
    cboDojyouSyurui->setProperty("Tag", QStringLiteral("0"));
    cboDojyouSyurui->setCurrentIndex(modUtilityControl::FindItemData(cboDojyouSyurui, 0));
}

// Shows the conductivity of the soil the user picks. When the list leaves the entry with item data
// 0, the typed value is first stored at that entry's position, so going back to it brings the
// number back. Changes made without the focus on the list only update the tag.
void frm設計条件::cboDojyouSyurui_Click()
{
    const std::int32_t id = modUtilityControl::GetItemData(cboDojyouSyurui);
    const QString tag = cboDojyouSyurui->property("Tag").toString();
    if (IsActiveControl(cboDojyouSyurui) && tag != QString::number(id)) {
        if (tag == QStringLiteral("0")) {
            const int own = modUtilityControl::FindItemData(cboDojyouSyurui, 0);
            if (own >= 0 && size_t(own) < SoilConductivities.size())
                SoilConductivities[size_t(own)] = txtNetudendouritu->text();
        }
        ShowSoilConductivity(cboDojyouSyurui->currentIndex());
    }
    cboDojyouSyurui->setProperty("Tag", QString::number(id));
}

// SoilConductivities is indexed by list position, not by item data, so its order must match the
// list. An index outside it, such as -1 for no selection, leaves the box as it is. The box's "Tag"
// supplies the number format.
void frm設計条件::ShowSoilConductivity(int Index)
{
    if (Index >= 0 && size_t(Index) < SoilConductivities.size())
        txtNetudendouritu->setText(modUtilityConvert::FormatNumberText(
            SoilConductivities[size_t(Index)], txtNetudendouritu->property("Tag").toString()));
}

void frm設計条件::optCalcAutumn_Click()
{
    // Both radio buttons lead here, so the switch is read from the first button's state. It is set
    // before the page is rearranged.
    AutumnSwitch = optCalcAutumn[0]->isChecked();
    ArrangeWeatherDataPage();
}

void frm設計条件::chkGroundIntermittentRunning_Click()
{
    const bool on = chkGroundIntermittentRunning->isChecked();
    fgGroundIntermittentRunning->setEnabled(on);
    // The lock on the wrapper changes together with the grid's enabled state, so the two do not
    // disagree.
    if (clsEditFlexGrid* w = Wrapper(fgGroundIntermittentRunning))
        w->setCellLocked(-1, -1, !on);
}

// Lets the user pick calculation hours for a cell of row 1. Each picker column has a partner two
// columns to the right holding the raw hour list: column 2 for cooling keeps its list in column 4,
// and column 3 for heating in column 5. The visible cell gets only a text derived from that list.
void frm設計条件::fgCalcCondition_CellButtonClick(int Row, int Col)
{
    clsEditFlexGrid* w = Wrapper(fgCalcCondition);
    if (Row != 1 || !w)
        return;
    IMainWindow* main = IMainWindow::Current();
    frm計算時刻の選択 picker(main ? main->Window() : window());
    w->setKeepSelectionVisible(true);
    picker.SetTimeList(fgCalcCondition->TextMatrix(1, Col + 2));
    picker.SetMinSelectCount(1);
    picker.SetMaxSelectCount(24);
    picker.SetMessage((Col == 2 ? QStringLiteral("冷房") : QStringLiteral("暖房")) +
                      QStringLiteral("での選択数は $ です。範囲内になるように選択してください。"));
    // Directly below the cell, inside the screen.
    const QRect cell = fgCalcCondition->visualRect(fgCalcCondition->model()->index(Row, Col));
    // A dialog that has not been shown may still lack its final size, so it is sized first; the
    // fit into the work area comes last because it corrects the position set by move().
    if (!picker.testAttribute(Qt::WA_Resized))
        picker.adjustSize();
    picker.move(fgCalcCondition->viewport()->mapToGlobal(cell.bottomLeft()));
    modUtilityForm::FitInWorkArea(&picker);
    // When RunCalcTimePicker is set it takes the place of the modal loop; either way the result is
    // read from the picker afterwards.
    if (RunCalcTimePicker)
        RunCalcTimePicker(picker);
    else
        picker.exec();
    if (picker.OK()) {
        // The text and the raw list must be written together, since the next opening starts from
        // the list and not from the visible text. The wrapper is then told of the change, as the
        // cells were filled by code. A cancelled picker leaves both cells alone.
        fgCalcCondition->setTextMatrix(1, Col, modDesignConditions::CalcHoursText(picker.TimeList(), false));
        fgCalcCondition->setTextMatrix(1, Col + 2, picker.TimeList());
        w->setDataChanged(true);
        w->EnterAction(false);
    }
    // Reached after both OK and cancel, so the selection setting made before the dialog does not
    // stay on.
    w->setKeepSelectionVisible(false);
    fgCalcCondition->setFocus();
}

void frm設計条件::fgCalcCondition_AfterEdit(int Row, int Col)
{
    clsEditFlexGrid* w = Wrapper(fgCalcCondition);
    if (!w || !w->EventEnabled())
        return;
    // Only rows 4 to 6 hold the heat contribution rates limited to 0～100. Column 1 of the same row
    // supplies the name used in the message, and a value already in range is neither rewritten nor
    // reported.
    if (Row >= 4 && Row <= 6) {
        const QString text = fgCalcCondition->TextMatrix(Row, Col);
        const QString clamped = modDesignConditions::ClampHeatingContribution(text);
        if (clamped != text) {
            fgCalcCondition->setTextMatrix(Row, Col, clamped);
            // A paste writing the value names it.
            w->TakePasteRuling(EntryRuling::Bounded(
                QStringLiteral("%1の室内発生熱寄与率").arg(fgCalcCondition->TextMatrix(Row, 1)),
                QStringLiteral("0～100"), text, fgCalcCondition->TextMatrix(Row, Col)));
        }
    }
}
