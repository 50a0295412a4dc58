#pragma once
// The cooling print hour picker ("冷房 出力時刻指定") of the print dialog.

#include "output/PrintHourPickerDialog.h"

class frm印刷時刻の選択_冷房 final : public PrintHourPickerDialog
{
public:
    explicit frm印刷時刻の選択_冷房(QWidget* parent = nullptr)
        : PrintHourPickerDialog(parent, false, QStringLiteral("frm印刷時刻の選択_冷房"))
    {
    }
};
