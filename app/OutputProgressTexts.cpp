/*
 * Builds caption and message pairs; both public functions pass their first line through message(),
 * which appends the shared waiting line.
 */
#include "app/OutputProgressTexts.h"

namespace OutputProgressTexts {

namespace {

QString message(const QString& first)
{
    return first + QStringLiteral("\r\n") + QStringLiteral("しばらくお待ちください! ");
}

} // namespace

Texts ForPrintRun(PrintRunMode Mode)
{
    switch (Mode) {
    case PrintRunMode::BookFile: return {QStringLiteral("Excel出力"), message(QStringLiteral("Excelファイル作成中です。"))};
    case PrintRunMode::BookFilePrint:
        return {QStringLiteral("Excel出力＋印刷"), message(QStringLiteral("Excelファイル作成中です。"))};
    case PrintRunMode::Preview: return {QStringLiteral("印刷プレビュー"), message(QStringLiteral("Excelファイル作成中です。"))};
    // A mode added to PrintRunMode without a case here silently gets the plain printing texts.
    default: return {QStringLiteral("印刷"), message(QStringLiteral("印刷中です。"))};
    }
}

Texts ForFileOutput()
{
    return {QStringLiteral("出力中"), message(QStringLiteral("出力中です。"))};
}

} // namespace OutputProgressTexts
