#include "pages/design/NumberKeyFilter.h"

#include "ui/modUtilityControl.h"

#include <QKeyEvent>
#include <QLineEdit>

NumberKeyFilter::NumberKeyFilter(QLineEdit* Box, const QString& Format)
    : QObject(Box), m_box(Box), m_format(Format)
{
    Box->installEventFilter(this);
}

bool NumberKeyFilter::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != m_box || Event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(Event);
    const QString text = key->text();
    if (text.size() != 1 || !text.at(0).isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // A comma of a box that groups digits goes in: the box's text is judged
    // whole when it loses the focus, so that a decimal comma is refused
    // rather than dropped ("2,5" never becomes 25).
    if (text == QStringLiteral(",") && m_format.contains(QLatin1Char(',')))
        return false;
    qint16 ascii = qint16(text.at(0).unicode() < 128 ? text.at(0).unicode() : -1);
    const int start = m_box->hasSelectedText() ? m_box->selectionStart() : m_box->cursorPosition();
    const int length = m_box->hasSelectedText() ? int(m_box->selectedText().size()) : 0;
    modUtilityControl::NumberKeyPress(m_box->text(), start, length, m_format, ascii);
    return ascii == 0;
}
