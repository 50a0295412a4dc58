// The report-book run: the heat-load calculation sheets (kinds 10 and 11).
#include "output/book/clsExportPrintExcelBook.h"

bool clsExportPrintExcelBook::buildCalcSheetEntry(std::int32_t Kind, bool Selected)
{
    (void)Kind;
    (void)Selected;
    return false;
}
