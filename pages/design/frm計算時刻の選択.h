#pragma once
// The calculation-hour picker: the 24 hours with a check box each ("1時" to
// "24時") and the choice between all 24 hours ("24時刻") and chosen hours
// ("時刻指定"). The design-conditions page opens it from the hour cells of
// its calculation-condition grid: it creates the dialog, sets TimeList,
// MinSelectCount, MaxSelectCount and Message, places it, shows it modally
// with the main window as parent, reads TimeList when OK is true and deletes
// it. The dialog knows nothing of documents or seasons.
//
// OK refuses a number of checked hours outside MinSelectCount to
// MaxSelectCount with Message ("$" replaced by the range, exclamation icon;
// MessageBoxService) and stays open. Cancel, Esc and the close box hide the
// dialog with OK false. "24時刻" checks every hour and disables the list
// (button-face background); "時刻指定" enables it. Clicking an hour's text
// toggles its check box. The placement is kept in the settings ("Window"
// under the dialog's key). Help context 20.

#include "pages/design/CalcTimeSelection.h"

#include <QDialog>

class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class clsMINMAXINFO;

// Without the meta-object macro: moc cannot read the class's name, and the
// dialog has no signals or slots of its own.
class frm計算時刻の選択 : public QDialog
{
public:
    explicit frm計算時刻の選択(QWidget* parent = nullptr);
    ~frm計算時刻の選択() override;

    bool OK() const { return m_ok; }
    QString TimeList() const;
    void SetTimeList(const QString& List);
    std::int32_t MinSelectCount() const { return m_selection.MinSelectCount(); }
    void SetMinSelectCount(std::int32_t Value) { m_selection.SetMinSelectCount(Value); }
    std::int32_t MaxSelectCount() const { return m_selection.MaxSelectCount(); }
    void SetMaxSelectCount(std::int32_t Value) { m_selection.SetMaxSelectCount(Value); }
    QString Message() const { return m_selection.Message(); }
    void SetMessage(const QString& Text) { m_selection.SetMessage(Text); }
    // Clears the list and adds, unchecked and ascending, the hours 1 to 24
    // that are elements of the comma list.
    void FillTimeList(const QString& List);

    // The buttons' actions (also run by Enter and Esc).
    void cmdOk_Click();
    void cmdCancel_Click();

    QListWidget* lvwList = nullptr;
    QRadioButton* optCalcTimeSelect[2] = {nullptr, nullptr};
    QGroupBox* fraCalcTimeSelect = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void InitializeList();
    void ApplyOption();
    void SyncFromList();
    void SyncToList();
    int HourOf(const QListWidgetItem* Item) const;

    CalcTimeSelection m_selection;
    bool m_ok = false;
    bool m_resetOnActivate = true;
    bool m_syncing = false;
    clsMINMAXINFO* m_minMax = nullptr;
};
