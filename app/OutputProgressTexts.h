#pragma once
// The texts of the progress window of an output run: its caption and its
// message, whose second line is always "しばらくお待ちください! " (joined by
// a carriage return and line feed).
//
// Workbook runs by mode: 2 "Excel出力", 3 "Excel出力＋印刷" and 4
// "印刷プレビュー" with "Excelファイル作成中です。"; any other mode "印刷"
// with "印刷中です。". The file-output run: "出力中" with "出力中です。".

#include "output/PrintItemEntry.h"

#include <QString>

namespace OutputProgressTexts {

struct Texts
{
    QString Caption;
    QString Message;
};

Texts ForPrintRun(PrintRunMode Mode);
Texts ForFileOutput();

} // namespace OutputProgressTexts
