// frm設計条件: the air-temperature method (daily values with a pattern,
// hourly data, or imported Expanded AMeDAS design days): its option, the
// control states it sets, the lowest monthly normal temperature of the set
// in use and the import of design weather days.
#include "pages/design/frm設計条件.h"

#include "app/IMainWindow.h"
#include "calc/clsEawdPlanWeatherDayData.h"
#include "data/clsDataUser.h"
#include "data/modUtilityMath.h"
#include "pages/design/AirTempRecord.h"
#include "pages/design/ClimateControlStates.h"
#include "pages/design/GridRedrawOff.h"
#include "pages/design/frm拡張アメダス気象データの読み込み.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/SystemColors.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/modUtilityControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

// The box stays enabled when locked, so its text can still be selected and copied; read-only mode
// stops the typing and the button-face background shows it.
void frm設計条件::SetBoxLocked(QLineEdit* Box, bool Locked)
{
    Box->setReadOnly(Locked);
    QPalette pal = Box->palette();
    const QColor back = SystemColors::ToQColor(Locked ? SystemColors::ButtonFace : SystemColors::Window);
    // The Disabled group is left out, so a disabled box keeps its own look.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        pal.setColor(g, QPalette::Base, back);
    Box->setPalette(pal);
}

// ForMethod decides the states from the method, the selections of both air-temperature families
// and whether there is user data; this method carries them over to the widgets. A state that comes
// as an empty optional leaves its widget as it was.
void frm設計条件::ApplyAirTempCalcType(int Method)
{
    using namespace ClimateControlStates;
    auto selection = [this](int Family) {
        // ID is 0 both for no selection and for an entry numbered 0, so Selected tells the two
        // apart.
        Selection s;
        s.Selected = cboFamily[Family]->currentIndex() >= 0;
        s.ID = s.Selected ? modUtilityControl::GetItemData(cboFamily[Family]) : 0;
        return s;
    };
    const MethodStates m =
        ForMethod(Method, selection(FamilyAirTemp), selection(FamilyAirTempTime), clsDataUser::Current() != nullptr);
    const std::pair<int, const TempFamily*> families[] = {{FamilyAirTemp, &m.AirTemp},
                                                          {FamilyAirTempTime, &m.AirTempTime}};
    for (const auto& [f, s] : families) {
        modUtilityControl::SetControlEnabled(cboFamily[f], s->ComboOn);
        cmdFamilyEdit[f]->setEnabled(s->Button.Edit);
        cmdFamilySave[f]->setEnabled(s->Button.Save);
        cmdFamilyDelete[f]->setEnabled(s->Button.Delete);
        modUtilityControl::SetControlEnabled(txtFamily[f], s->NameOn);
        // With its combo off, the name box keeps its last lock and background.
        if (s->ComboOn)
            SetBoxLocked(txtFamily[f], s->NameLocked);
    }
    fgDayPatternBase1->setEnabled(m.DayPatternGridsEnabled);
    fgDayPatternBase2->setEnabled(m.DayPatternGridsEnabled);
    txtEawdLoadDataInformation->setEnabled(m.EawdEnabled);
    cmdLoadEawd->setEnabled(m.EawdEnabled);
    // True shows the daily frame, false the hourly one, and an empty value keeps what is there.
    // The test below uses isHidden because isVisible would also be false for a frame whose page is
    // not on screen.
    if (m.AirTempFrameShown) {
        fraAirTempAreaPoint->setVisible(*m.AirTempFrameShown);
        fraAirTempTimeAreaPoint->setVisible(!*m.AirTempFrameShown);
    } else if (!fraAirTempAreaPoint->isHidden() && !fraAirTempTimeAreaPoint->isHidden()) {
        // A method that keeps the frame shown (the imported design days)
        // on a page that shows none yet: one frame, never both.
        fraAirTempTimeAreaPoint->hide();
    }
    clsEditFlexGrid* daily = Wrapper(fgDayPatternBase1);
    clsEditFlexGrid* normals = Wrapper(fgDayPatternBase2);
    if (m.AirTemp.CellsLocked && daily && normals) {
        const bool locked = *m.AirTemp.CellsLocked;
        // Covers rows 2 to 4 and columns 2 to 5. Unlocking this block opens the autumn row as
        // well, so the autumn lock has to follow it.
        daily->setCellLocked(fgDayPatternBase1->FixedRows(), 2, fgDayPatternBase1->Rows() - 1, 5, locked);
        // Of the autumn row only the humidity is ever typed.
        daily->setCellLocked(fgDayPatternBase1->FixedRows() + 1, 2, fgDayPatternBase1->FixedRows() + 1, 4, true);
        normals->setCellLocked(fgDayPatternBase2->FixedRows(), 1, fgDayPatternBase2->Rows() - 1, 1, locked);
    }
    if (clsEditFlexGrid* hourly = Wrapper(fgAirTempTime); hourly && m.AirTempTime.CellsLocked)
        hourly->setCellLocked(fgAirTempTime->FixedRows(), fgAirTempTime->FixedCols(), fgAirTempTime->Rows() - 1,
                              fgAirTempTime->Cols() - 1, *m.AirTempTime.CellsLocked);
    if (Method >= 1 && Method <= 3) {
        SetBoxLocked(txtMonthAvgMinDB, m.SiteNormalsLocked);
        ApplyETDAreaReviseCheck();
    }
    for (FlexGrid* g : {fgDayPatternBase1, fgDayPatternBase2, fgAirTempTime, fgETDAreaRevise})
        if (clsEditFlexGrid* w = Wrapper(g))
            w->RefreshColors();
}

// Method 3 has no reference set, so the answer is always true there. Otherwise it is true when the
// combo of the family in use, hourly for method 2 and daily for the rest, has no selection.
bool frm設計条件::SiteNormalsOpen() const
{
    const int method = AirTempCalcType();
    if (method == 3)
        return true;
    return cboFamily[method == 2 ? FamilyAirTempTime : FamilyAirTemp]->currentIndex() < 0;
}

// Enabled is a wish that the checks here can turn down but not grant. They read whether the name
// box is enabled, so after a change of method ApplyAirTempCalcType has to run first.
void frm設計条件::SetAirTempDataTypeEnabled(bool Enabled)
{
    QComboBox* combo = cboFamily[FamilyAirTemp];
    const std::int32_t id = modUtilityControl::GetItemData(combo);
    if (combo->currentIndex() < 0 && txtFamily[FamilyAirTemp]->isEnabled())
        Enabled = false;
    // The data type names master statistics: it does not apply to the
    // document's or the user's own sets.
    if (combo->currentIndex() >= 0 && (id == 0 || id >= ClimateFamilyRecords::FirstUserID))
        Enabled = false;
    fraDayPatternBase3->setEnabled(Enabled);
    cboAirTempDataType->setEnabled(Enabled);
}

// FromDocument leaves the ID at 0 and skips the range check, so LoadSet is asked for set 0.
// Otherwise the ID comes from the combo of the method in use; an ID below 1 leaves the typed value
// alone, and method 3 empties the box.
void frm設計条件::ShowMonthAvgMinDB(bool FromDocument)
{
    std::int32_t id = 0;
    if (!FromDocument) {
        switch (AirTempCalcType()) {
        case 1:
            id = modUtilityControl::GetItemData(cboFamily[FamilyAirTemp]);
            break;
        case 2:
            id = modUtilityControl::GetItemData(cboFamily[FamilyAirTempTime]);
            // The hourly family's master IDs name the same locations as the
            // daily family's; its user sets are numbered on their own and
            // name no daily set, so the typed value stays.
            if (id >= ClimateFamilyRecords::FirstUserID)
                return;
            break;
        case 3:
            txtMonthAvgMinDB->setText(QString());
            return;
        default:
            return;
        }
        if (id < 1)
            return;
    }
    txtMonthAvgMinDB->setText(AirTempRecord::LoadSet(id, AirTempDataType).MonthAvgMinDB);
}

// Handles a change of method: confirm the loss of edits, get the design days if needed, restore
// the set under editing, fill the hourly table, then set the controls. Both points where the user
// can refuse come before the first change to the data, so going back means no more than checking
// the former button again.
void frm設計条件::optAirTempCalcType_Click()
{
    if (!m_loaded)
        return;
    const int type = AirTempCalcType();
    // The Tag of the first button holds the last settled method for the whole group. Without a Tag
    // it reads as 0, which counts as a change and gives restorePrevious nothing to go back to.
    const int previous = optAirTempCalcType[0]->property("Tag").toInt();
    auto restorePrevious = [this, previous] {
        if (previous >= 1 && previous <= 3) {
            optAirTempCalcType[previous - 1]->setChecked(true);
            optAirTempCalcType[previous - 1]->setFocus();
        }
    };
    if (previous != type) {
        const bool leavesEdit = DesignTempEditID >= 1;
        if (leavesEdit && MsgBox(QStringLiteral("編集内容は保存されません。\r\n\r\nよろしいですか？"),
                                 MessageBoxService::YesNo | MessageBoxService::Exclamation) != MessageBoxService::Yes) {
            restorePrevious();
            return;
        }
        // The design days come first: a cancelled import leaves the page
        // wholly as it was, the edited values included.
        if (type == 3 && !EawdSummerDayData && !RunEawdImportDialog()) {
            restorePrevious();
            return;
        }
        if (leavesEdit) {
            if (previous == 1 || previous == 2) {
                // The set left under editing comes back: the edited one while
                // it is listed, else the district's reference of that family.
                const int family = previous == 1 ? FamilyAirTemp : FamilyAirTempTime;
                QComboBox* combo = cboFamily[family];
                int i = modUtilityControl::FindItemData(combo, DesignTempEditID);
                if (i < 0)
                    i = modUtilityControl::FindItemData(combo, SiteReferenceID(family));
                // If neither set is listed, the index is -1 and the combo is left without a
                // selection.
                combo->setCurrentIndex(i);
                cboFamily_Click(family, true);
            }
            // Cleared only now, because the search above still needs the ID of the edited set.
            DesignTempEditID = 0;
            optAirTempCalcType[type - 1]->setFocus();
        }
        // Each method has its own source for the hourly table: the daily pattern, the selected
        // hourly set or the imported design days.
        switch (type) {
        case 1:
            CalcHourlyFromDailyPattern();
            break;
        case 2: {
            const std::int32_t id = modUtilityControl::GetItemData(cboFamily[FamilyAirTempTime]);
            LoadClimateFamily(FamilyAirTempTime, id);
            cboFamily[FamilyAirTempTime]->setProperty("Tag", QString::number(id));
            break;
        }
        default:
            FillAirTempTimeFromEawd();
            break;
        }
        // The order matters: SetAirTempDataTypeEnabled reads the enabled state of the name box
        // that ApplyAirTempCalcType has just set.
        ApplyAirTempCalcType(type);
        SetAirTempDataTypeEnabled(optAirTempCalcType[0]->isChecked());
        UpdateETDAreaRevise(false, 1);
        ShowMonthAvgMinDB(false);
    }
    // The Tag is rewritten last, so until here it still names the method being left.
    RecordAirTempCalcType(type);
}

void frm設計条件::RecordAirTempCalcType(int Type)
{
    optAirTempCalcType[0]->setProperty("Tag", QString::number(Type));
    lblAirTempName->setText(AirTempCalcTypeCaption(Type));
    RefreshAreaPointCaptions();
    ApplyWeatherDataTab();
}

QString frm設計条件::AirTempCalcTypeCaption(int Type)
{
    const char* const names[3] = {"設計用温湿度 (無次元化日変動率で計算):", "設計用温湿度 (時刻別データを使用):",
                                  "設計用温湿度 (拡張アメダス気象データを使用):"};
    return Type >= 1 && Type <= 3 ? QString::fromUtf8(names[Type - 1]) : QString();
}

// The method itself does not change here, so the control states need no update; a cancelled dialog
// leaves the table and captions untouched.
void frm設計条件::cmdLoadEawd_Click()
{
    if (!RunEawdImportDialog())
        return;
    FillAirTempTimeFromEawd();
    UpdateETDAreaRevise(false, 1);
    RefreshAreaPointCaptions();
}

// The members are overwritten only after the dialog reports OK, so false means that the earlier
// design days and their description still stand.
bool frm設計条件::RunEawdImportDialog()
{
    IMainWindow* main = IMainWindow::Current();
    frm拡張アメダス気象データの読み込み dialog(main ? main->Window() : window());
    dialog.SetLoadDataInformation(EawdLoadDataInformation);
    dialog.Load();
    // RunEawdDialog, when set, takes the place of the modal exec and has to leave the dialog in a
    // state that OK() can report.
    if (RunEawdDialog)
        RunEawdDialog(dialog);
    else
        dialog.exec();
    if (!dialog.OK())
        return false;
    EawdLoadDataInformation = dialog.LoadDataInformation();
    EawdSummerDayData = dialog.SummerDayData();
    EawdAutumnDayData = dialog.AutumnDayData();
    EawdWinterDayData = dialog.WinterDayData();
    txtEawdLoadDataInformation->setText(EawdLoadDataInformation.ToString());
    return true;
}

void frm設計条件::FillAirTempTimeFromEawd()
{
    // The dialog hands over all three days or none.
    if (!EawdSummerDayData || !EawdAutumnDayData || !EawdWinterDayData)
        return;
    clsEditFlexGrid* w = Wrapper(fgAirTempTime);
    if (w)
        w->EventLock();
    {
        // The inner block ends the redraw guard before the events are unlocked.
        GridRedrawOff redraw(w);
        const int fr = fgAirTempTime->FixedRows();
        const int fc = fgAirTempTime->FixedCols();
        clsEawdPlanWeatherDayData* days[3] = {EawdSummerDayData.get(), EawdAutumnDayData.get(),
                                              EawdWinterDayData.get()};
        for (int h = 0; h < 24 && fc + h < fgAirTempTime->Cols(); ++h) {
            for (int s = 0; s < 3; ++s) {
                // T() and X() give the values of the active hour, so the index has to be set
                // before they are read.
                days[s]->setActiveTimeIndex(h);
                // Temperature and humidity alternate by row: with two fixed rows, autumn (s = 1)
                // goes to rows 4 and 5. Index h = 0 lands in column 3, which is headed 1.
                fgAirTempTime->setTextMatrix(fr + 2 * s, fc + h,
                                             QString::number(modUtilityMath::ValDouble(days[s]->T()), 'f', 1));
                fgAirTempTime->setTextMatrix(fr + 2 * s + 1, fc + h,
                                             QString::number(modUtilityMath::ValDouble(days[s]->X()), 'f', 4));
            }
        }
    }
    if (w)
        w->EventUnlock();
}
