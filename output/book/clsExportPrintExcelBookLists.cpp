// The report-book run: the load lists, template and room input sheets and the infiltration sheet (kinds 12, 13, 15-21).
#include "output/book/clsExportPrintExcelBook.h"

bool clsExportPrintExcelBook::buildListEntry(std::int32_t Kind, bool Selected)
{
    (void)Kind;
    (void)Selected;
    return false;
}
