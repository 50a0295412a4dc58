/*
 * Builds the progress window of a run and passes a cancel request to the main window. The text
 * setters repaint their label at once, because the caller may be busy and not return to the event
 * loop for a while. The button, a close request and Escape all end in cmdCancel_Click, so there is
 * a single way to cancel.
 */
#include "output/frm印刷中.h"

#include "app/IMainWindow.h"
#include "platform/modUtilityForm.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frm印刷中::frm印刷中(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frm印刷中"));
    setWindowTitle(QStringLiteral("印刷中"));
    setModal(false);
    lblPrintTitle = new QLabel(this);
    lblPrintPage = new QLabel(this);
    lblPrint = new QLabel(QStringLiteral("を印刷中です。\nしばらくお待ちください!"), this);
    // The title carries names (a room's, a system's): plain text.
    for (QLabel* l : {lblPrintTitle, lblPrintPage, lblPrint}) {
        l->setAlignment(Qt::AlignCenter);
        l->setTextFormat(Qt::PlainText);
    }
    // Both labels start empty; a minimum height of one text line keeps their place in the layout.
    lblPrintTitle->setMinimumHeight(lblPrintTitle->fontMetrics().height());
    lblPrintPage->setMinimumHeight(lblPrintPage->fontMetrics().height());
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setMinimumWidth(100);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(lblPrintTitle);
    layout->addWidget(lblPrintPage);
    layout->addSpacing(6);
    layout->addWidget(lblPrint);
    layout->addSpacing(6);
    layout->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    setMinimumWidth(320);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // A page or title is never shown before the main window writes one.
    lblPrintTitle->clear();
    lblPrintPage->clear();
}

void frm印刷中::WindowCaption(const QString& Text)
{
    setWindowTitle(Text);
}

void frm印刷中::PrintTitle(const QString& Text)
{
    lblPrintTitle->setText(Text);
    // repaint draws immediately, whereas update would wait for the event loop. A hidden label
    // needs no drawing.
    if (lblPrintTitle->isVisible())
        lblPrintTitle->repaint();
}

void frm印刷中::PrintPage(const QString& Text)
{
    lblPrintPage->setText(Text);
    if (lblPrintPage->isVisible())
        lblPrintPage->repaint();
}

void frm印刷中::PrintMessage(const QString& Text)
{
    // Line breaks arrive as CR LF; the label breaks at the LF.
    lblPrint->setText(QString(Text).remove(u'\r'));
    // Only the CR is removed, so "A\r\nB" is shown as "A\nB" on two lines.
    if (lblPrint->isVisible())
        lblPrint->repaint();
}

QString frm印刷中::PageText(int Page, int LastPage)
{
    // Page 3 of 12 gives "3/12 ページ".
    return QStringLiteral("%1/%2 ページ").arg(Page).arg(LastPage);
}

void frm印刷中::cmdCancel_Click()
{
    // The flag is set before the window goes; without a main window only the hiding remains.
    if (IMainWindow* main = IMainWindow::Current())
        main->SetCancelOutput(true);
    hide();
}

bool frm印刷中::event(QEvent* Event)
{
    // mActivated limits this to the first activation, so later ones leave the pointer as it is.
    if (Event->type() == QEvent::WindowActivate && !mActivated) {
        mActivated = true;
        modUtilityForm::SetBusyPointer(false);
    }
    return QDialog::event(Event);
}

void frm印刷中::closeEvent(QCloseEvent* Event)
{
    // Ignoring the event keeps Qt from closing the window itself; cmdCancel_Click hides it
    // instead.
    Event->ignore();
    cmdCancel_Click();
}

void frm印刷中::keyPressEvent(QKeyEvent* Event)
{
    // Escape acts as キャンセル, never as a silent close.
    if (Event->key() == Qt::Key_Escape) {
        // QDialog's own Escape handling would call reject, which hides the window without setting
        // the cancel flag.
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(Event);
}
