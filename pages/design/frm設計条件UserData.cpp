// frm設計条件: the edit mode of the climate-data families and the user's own
// data sets: Edit makes a shown set the document's own, editable values;
// register stores them in the user data under a name; Delete removes a
// user's set and leaves its values in the grids as the document's own.
#include "pages/design/frm設計条件.h"

#include "app/IMainWindow.h"

#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDataUser.h"
#include "pages/design/ClimateUserData.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/modUtilityControl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace {

constexpr int Yes = MessageBoxService::Yes;
constexpr int AskStyle = MessageBoxService::YesNo | MessageBoxService::Exclamation;
constexpr int TellStyle = MessageBoxService::OKOnly | MessageBoxService::Exclamation;

void unlockAll(clsEditFlexGrid* Wrapper, const FlexGrid* Grid)
{
    if (Wrapper && Grid->Rows() > Grid->FixedRows() && Grid->Cols() > Grid->FixedCols())
        Wrapper->setCellLocked(Grid->FixedRows(), Grid->FixedCols(), Grid->Rows() - 1, Grid->Cols() - 1, false);
}

} // namespace

void frm設計条件::EnterEditMode(int Family)
{
    if (Family < 0 || Family >= FamilyCount)
        return;
    cboFamily[Family]->setCurrentIndex(-1);
    QLineEdit* name = txtFamily[Family];
    modUtilityControl::SetControlEnabled(name, true);
    SetBoxLocked(name, false);
    cmdFamilyEdit[Family]->setEnabled(false);
    cmdFamilySave[Family]->setEnabled(clsDataUser::Current() != nullptr);
    cmdFamilyDelete[Family]->setEnabled(false);
    switch (Family) {
    case FamilyAirTemp:
        unlockAll(Wrapper(fgDayPatternBase1), fgDayPatternBase1);
        // Of the autumn row only the humidity is typed.
        if (clsEditFlexGrid* w = Wrapper(fgDayPatternBase1))
            w->setCellLocked(fgDayPatternBase1->FixedRows() + 1, 2, fgDayPatternBase1->FixedRows() + 1, 4, true);
        unlockAll(Wrapper(fgDayPatternBase2), fgDayPatternBase2);
        break;
    case FamilySunPosition:
        // The tangents are derived and never typed.
        unlockAll(Wrapper(fgSunPosition), fgSunPosition);
        break;
    default:
        unlockAll(Wrapper(FamilyGrid(Family)), FamilyGrid(Family));
        break;
    }
    if (Family == FamilyAirTemp)
        SetAirTempDataTypeEnabled(optAirTempCalcType[0]->isChecked());
    if (Family == FamilyAirTemp || Family == FamilyAirTempTime)
        SetBoxLocked(txtMonthAvgMinDB, false);
    // The normals of the ETD correction open with the set they belong to:
    // the site's with the design temperatures, the ETD city's with the ETD.
    if (Family == FamilyAirTemp || Family == FamilyAirTempTime || Family == FamilyETD)
        ApplyETDAreaReviseCheck();
    for (FlexGrid* g : {FamilyGrid(Family), fgDayPatternBase2, fgETDAreaRevise})
        if (clsEditFlexGrid* w = Wrapper(g))
            w->RefreshColors();
}

void frm設計条件::cmdEdit_Click(int Family)
{
    if (Family < 0 || Family >= FamilyCount || !clsDataDocument::Current())
        return;
    QComboBox* combo = cboFamily[Family];
    if (MsgBox(QStringLiteral("'") + combo->currentText() + QStringLiteral("' を編集可能にします。"), AskStyle) != Yes)
        return;
    if (Family == FamilyAirTemp || Family == FamilyAirTempTime)
        DesignTempEditID = modUtilityControl::GetItemData(combo);
    EnterEditMode(Family);
    txtFamily[Family]->setFocus();
    if (Family == FamilyAirTemp)
        SetAirTempDataTypeEnabled(optAirTempCalcType[0]->isChecked());
}

void frm設計条件::cmdSave_Click(int Family)
{
    clsDataUser* user = clsDataUser::Current();
    if (Family < 0 || Family >= FamilyCount || !user)
        return;
    // The name typed was refused as the focus came to this button, and the
    // box has its earlier name back: that is not the name the user asked to
    // register, so nothing is registered, and the box in front says why.
    if (std::exchange(m_saveNameRefused[Family], false)) {
        MsgBox(QStringLiteral("地点は空にできません。元の値に戻したので、ユーザーデータには登録していません。"), TellStyle);
        return;
    }
    // Another instance writes the user data, or another program did at the
    // start: nothing would be saved.
    if (user->DataAccess().ReadOnly()) {
        QString text = QStringLiteral("ユーザーデータは読み取り専用のため、登録できません。");
        if (const QString cause = user->DataAccess().HeldForWritingCause(); !cause.isEmpty())
            text += QStringLiteral("\n\n") + cause;
        MsgBox(text, TellStyle);
        return;
    }
    QComboBox* combo = cboFamily[Family];
    // The name as typed: blanks, letter case and width all count. The box
    // is a name box, which refuses a name of blanks alone typed or pasted
    // when it is left (as by the click on this button); a name of blanks
    // alone that it held already (kept by a document from before) names no
    // set either.
    const QString name = txtFamily[Family]->text();
    if (name.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("地点を入力してください。"), TellStyle);
        return;
    }
    // Master entries come first, so a name both supplied and the user's
    // counts as supplied.
    const int found = combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    std::int32_t existing = 0;
    if (found < 0) {
        if (MsgBox(QStringLiteral("'") + name + QStringLiteral("' をユーザーデータとして登録します。"), AskStyle) != Yes)
            return;
    } else {
        existing = combo->itemData(found).toInt();
        if (existing < ClimateFamilyRecords::FirstUserID) {
            MsgBox(QStringLiteral("'") + name + QStringLiteral("' は") + QStringLiteral("初期供給データ") +
                       QStringLiteral("です。上書きできません。") + QStringLiteral("\r\n") +
                       QStringLiteral(" 地点を変更してください。"),
                   TellStyle);
            return;
        }
        if (MsgBox(QStringLiteral("'") + name + QStringLiteral("' はすでに存在します。上書きしますか？"), AskStyle) != Yes)
            return;
    }
    const std::int32_t id = ClimateUserData::StoreName(*user, Family, name, existing);
    WriteClimateFamily(Family, id);
    // Registered is saved: the user data file is written now.
    if (IMainWindow* main = IMainWindow::Current())
        main->SaveDataFiles();
    FillClimateDataCombos(Family + 1);
    combo->setCurrentIndex(combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Choosing the entry again reloads it.
    combo->setProperty("Tag", QString());
    txtFamily[Family]->setText(name);
    LoadClimateFamily(Family, id);
    if (Family == FamilyAirTemp || Family == FamilyAirTempTime) {
        DesignTempEditID = 0;
        ApplyAirTempCalcType(GetAirTempCalcType());
    }
    RefreshAreaPointCaptions();
}

void frm設計条件::cmdDelete_Click(int Family)
{
    clsDataUser* user = clsDataUser::Current();
    if (Family < 0 || Family >= FamilyCount || !user)
        return;
    QComboBox* combo = cboFamily[Family];
    const std::int32_t id = modUtilityControl::GetItemData(combo);
    // Only the user's own sets are deleted; the master data stays whole.
    if (id < ClimateFamilyRecords::FirstUserID)
        return;
    if (user->DataAccess().ReadOnly()) {
        MsgBox(QStringLiteral("ユーザーデータは読み取り専用のため、削除できません。"), TellStyle);
        return;
    }
    if (MsgBox(QStringLiteral("'") + combo->currentText() + QStringLiteral("' をユーザーデータから削除します。"),
               AskStyle) != Yes)
        return;
    if (Family == FamilyAirTemp || Family == FamilyAirTempTime)
        DesignTempEditID = id;
    ClimateUserData::Delete(*user, Family, id);
    if (IMainWindow* main = IMainWindow::Current())
        main->SaveDataFiles();
    FillClimateDataCombos(Family + 1);
    combo->setProperty("Tag", QStringLiteral("0"));
    EnterEditMode(Family);
    txtFamily[Family]->setFocus();
    if (Family == FamilyAirTemp)
        SetAirTempDataTypeEnabled(optAirTempCalcType[0]->isChecked());
    RefreshAreaPointCaptions();
}
