#pragma once
// What a report-book run tells its caller while it runs (the main window's
// print run implements it). Every member has a default that ignores the
// event.
//
// - CurrentPrintTitleChange: a sheet is begun, or a per-room copy renamed,
//   with its name (for the progress window).
// - PrintCancelCheck: asked before every report (and by the per-room
//   builders before every room); set Cancel to true to stop the run, which
//   then saves nothing and returns false.
// - BoforePrintPreview: just before the modal preview is shown (take the
//   progress window down).
// - BoforePrint: once, before the first report is built, when that report
//   is wanted and the run prints.

#include <QString>

class PrintBookListener
{
public:
    virtual ~PrintBookListener() = default;
    virtual void CurrentPrintTitleChange(const QString& Title) { (void)Title; }
    virtual void PrintCancelCheck(bool& Cancel) { (void)Cancel; }
    virtual void BoforePrintPreview() {}
    virtual void BoforePrint() {}
};
