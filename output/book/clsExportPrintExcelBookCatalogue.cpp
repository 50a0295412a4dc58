// The report-book run: the catalogue, climate-data and indoor-data sheets (kinds 6-9, 14, 22-25).
#include "output/book/clsExportPrintExcelBook.h"

bool clsExportPrintExcelBook::buildCatalogueEntry(std::int32_t Kind, bool Selected)
{
    (void)Kind;
    (void)Selected;
    return false;
}
