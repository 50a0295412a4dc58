// The report-book run: the glass and wall load sheets and the sunlit share of glass (kinds 3-5).
#include "output/book/clsExportPrintExcelBook.h"

bool clsExportPrintExcelBook::buildEnvelopeEntry(std::int32_t Kind, bool Selected)
{
    (void)Kind;
    (void)Selected;
    return false;
}
