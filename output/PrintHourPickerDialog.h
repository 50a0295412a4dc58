#pragma once
// The frame of the two print hour pickers: the calculation hours as a list
// with a check box per hour, OK and キャンセル. OK checks the ticked count
// against the limits (PrintHourList) and warns, staying open, when it lies
// outside; otherwise it hides the dialog with OK true. Closing the window
// acts as キャンセル. A click on an hour toggles its tick; the window has a
// fixed size.
//
// The heating picker adds the options "最大時刻" (the list disabled and
// cleared) and "時刻指定" (the list enabled); writing TimeList selects
// "時刻指定" when an hour is then ticked, else "最大時刻".
//
// The placement "Window" under the window's own key (its name without
// "frm") is restored when the picker is made (without one it is centred on
// the screen) and stored when it goes.

#include "output/PrintHourList.h"

#include <QDialog>

#include <array>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class PrintHourPickerDialog : public QDialog
{
public:
    bool OK() const { return mOK; }
    // Shows the picker modally with the owner; returns OK.
    bool ShowModal(QWidget* Owner);

    void FillTimeList(const QString& CalcHours);
    QString TimeList();
    void SetTimeList(const QString& List);
    std::int32_t MaxSelectCount() const { return mHours.MaxSelectCount(); }
    void SetMaxSelectCount(std::int32_t Value) { mHours.SetMaxSelectCount(Value); }
    std::int32_t MinSelectCount() const { return mHours.MinSelectCount(); }
    void SetMinSelectCount(std::int32_t Value) { mHours.SetMinSelectCount(Value); }
    QString Message() const { return mHours.Message(); }
    void SetMessage(const QString& Value) { mHours.SetMessage(Value); }

    // "OK": the count check, then hiding.
    void cmdOk_Click();

    QListWidget* List() const { return mList; }
    QPushButton* OkButton() const { return mOk; }
    QPushButton* CancelButton() const { return mCancel; }
    // The heating picker's options ("最大時刻", "時刻指定"); nullptr in the
    // cooling picker.
    std::array<QRadioButton*, 2> optCalcTimeSelect{};

    ~PrintHourPickerDialog() override;

protected:
    // Name: the window's name ("frm印刷時刻の選択_冷房" or "..._暖房").
    PrintHourPickerDialog(QWidget* parent, bool Heating, const QString& Name);

private:
    void readTicks();
    void showHours();
    void optionChanged();

    PrintHourList mHours;
    QListWidget* mList;
    QPushButton* mOk;
    QPushButton* mCancel;
    bool mOK = false;
    bool mCheckHandled = false;
};
