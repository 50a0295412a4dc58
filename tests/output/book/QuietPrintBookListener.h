#pragma once
// A print-run listener that never cancels and records nothing.

#include "output/book/PrintBookListener.h"

class QuietPrintBookListener final : public PrintBookListener
{
public:
    void CurrentPrintTitleChange(const QString&) override {}
    void PrintCancelCheck(bool& Cancel) override { Cancel = false; }
    void BoforePrintPreview() override {}
    void BoforePrint() override {}
};
