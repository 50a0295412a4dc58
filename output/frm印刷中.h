#pragma once
// The progress window of an output run ("印刷中"): a small modeless window
// in front of the main window that shows the kind of run (caption and
// message), the sheet being built and a page counter, and offers キャンセル.
//
// It holds no state of the run: the main window creates it for each run,
// writes its texts and destroys it when the run returns. Both the title and
// the page label are empty until the main window writes them. キャンセル
// sets the main window's cancel flag (IMainWindow::SetCancelOutput) and
// hides the window, which stays alive until the run ends; the run stops at
// its next cancel check. Closing the window acts as キャンセル. The first
// activation gives the pointer its normal arrow back.

#include <QDialog>

class QLabel;
class QPushButton;

class frm印刷中 final : public QDialog
{
public:
    explicit frm印刷中(QWidget* parent = nullptr);

    void WindowCaption(const QString& Text);
    void PrintTitle(const QString& Text);
    void PrintPage(const QString& Text);
    void PrintMessage(const QString& Text);
    // The page counter's text: Page + "/" + LastPage + " ページ".
    static QString PageText(int Page, int LastPage);

    void cmdCancel_Click();

    QLabel* lblPrintTitle = nullptr;
    QLabel* lblPrintPage = nullptr;
    QLabel* lblPrint = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool event(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    bool mActivated = false;
};
