#pragma once
// The heating print hour picker ("暖房 出力時刻指定") of the print dialog.

#include "output/PrintHourPickerDialog.h"

class frm印刷時刻の選択_暖房 final : public PrintHourPickerDialog
{
public:
    explicit frm印刷時刻の選択_暖房(QWidget* parent = nullptr)
        : PrintHourPickerDialog(parent, true, QStringLiteral("frm印刷時刻の選択_暖房"))
    {
    }
};
