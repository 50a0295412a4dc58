#pragma once
// The help window: the program's own help pages (resources/help, one page
// per help context, compiled in as ":/help/<context>.html") in a text
// browser. One window for the run, owned by the window it is shown for (the
// main window, or the modal dialog in front, so that it can be used while
// the dialog is up); showing a context brings it to the front. A context
// without a page of its own shows the contents page (context 3).

#include <QDialog>

class QTextBrowser;

class frmHelp final : public QDialog
{
public:
    // Shows the help window of Owner at HelpContextID.
    static frmHelp* Show(QWidget* Owner, int HelpContextID);
    // The resource of a context's page (the contents page when it has none).
    static QString PageOf(int HelpContextID);

    QTextBrowser* Browser() const { return m_browser; }
    int ShownContext() const { return m_context; }

private:
    explicit frmHelp(QWidget* Owner);
    QTextBrowser* m_browser;
    int m_context = 0;
};
