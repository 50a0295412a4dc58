#pragma once
// The message box the program shows on the screen, seen as a user sees it:
// while it lives, the first box that shows is read (its text, where it lies
// and where its OK button lies, against the free area of its screen, and
// how far its text scrolls) and answered by a click on OK.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

class BoxOnScreen
{
public:
    BoxOnScreen()
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { look(); });
        m_poll.start();
    }
    BoxOnScreen(const BoxOnScreen&) = delete;
    BoxOnScreen& operator=(const BoxOnScreen&) = delete;

    bool Seen() const { return m_seen; }
    QString Text() const { return m_text; }
    // The box with its window frame, its OK button, and the screen's free
    // area, in screen coordinates.
    QRect Frame() const { return m_frame; }
    QRect OkButton() const { return m_ok; }
    QRect Screen() const { return m_screen; }
    // The box lies inside the screen's free area with its OK button; a
    // word saying where each lay otherwise.
    std::string Misfit() const
    {
        if (!m_seen)
            return "no box was seen";
        if (m_screen.contains(m_frame) && m_screen.contains(m_ok))
            return {};
        return "box " + rect(m_frame) + ", OK " + rect(m_ok) + ", screen " + rect(m_screen);
    }
    // Every line of the text can be brought into sight: the text lies
    // whole in the box, or its pane scrolls to its last line.
    bool TextReachable() const { return m_reachable; }
    bool Scrolls() const { return m_scrolls; }

private:
    static std::string rect(const QRect& R)
    {
        return QStringLiteral("%1x%2+%3+%4").arg(R.width()).arg(R.height()).arg(R.x()).arg(R.y()).toStdString();
    }
    void look()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->button(QMessageBox::Ok))
            return;
        m_poll.stop();
        m_seen = true;
        m_text = box->text();
        m_frame = box->frameGeometry();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        m_ok = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        m_screen = box->screen()->availableGeometry();
        auto* pane = box->findChild<QScrollArea*>();
        QLabel* label = nullptr;
        for (QLabel* candidate : box->findChildren<QLabel*>())
            if (candidate->text() == box->text())
                label = candidate;
        if (pane && label && pane->isAncestorOf(label)) {
            m_scrolls = true;
            QScrollBar* bar = pane->verticalScrollBar();
            bar->setValue(bar->maximum());
            QApplication::processEvents();
            // The label's bottom in the pane's viewport at the end of the
            // scroll.
            const int bottom = label->mapTo(pane->viewport(), QPoint(0, label->height())).y();
            m_reachable = bottom <= pane->viewport()->height() && label->width() <= pane->viewport()->width();
        } else if (label) {
            m_reachable = box->rect().contains(QRect(label->mapTo(box, QPoint(0, 0)), label->size()));
        }
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    QTimer m_poll;
    bool m_seen = false;
    bool m_reachable = false;
    bool m_scrolls = false;
    QString m_text;
    QRect m_frame, m_ok, m_screen;
};
