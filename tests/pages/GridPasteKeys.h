#pragma once
// A user's paste by Ctrl+V onto a cell of a page's grid: the page takes
// Ctrl+V from the main window's Edit menu, bound here on the page as the
// main window binds it (PasteShortcut), and the word the paste shows is
// answered OK and returned (PasteByKeys).

#include "platform/ScriptedMessageBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditManager.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QStringList>
#include <QTest>

// Ctrl+V on Window runs Manager's Paste while this lives.
class PasteShortcut
{
public:
    PasteShortcut(QWidget* Window, clsEditManager* Manager)
    {
        m_action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
        QObject::connect(&m_action, &QAction::triggered, [Manager] { Manager->EditPaste(); });
        Window->addAction(&m_action);
    }

private:
    QAction m_action;
};

// A case of a table of pastes onto a grid: the text pasted onto Row, Col
// and the word expected.
struct GridPasteCase {
    const char* why;
    int row, col;
    const char* pasted;
    const char* word;
};

// Text copied, then pasted by Ctrl+V onto Row, Col of Grid: the words the
// paste showed, each answered OK.
inline QStringList PasteByKeys(FlexGrid* Grid, int Row, int Col, const QString& Text, ScriptedMessageBox& Messages)
{
    QGuiApplication::clipboard()->setText(Text);
    Grid->setFocus();
    QApplication::processEvents();
    Grid->Select(Row, Col);
    const qsizetype boxes = Messages.Messages().size();
    Messages.Answer({MessageBoxService::OK});
    QTest::keyClick(Grid, Qt::Key_V, Qt::ControlModifier);
    QStringList words;
    for (qsizetype i = boxes; i < Messages.Messages().size(); ++i)
        words << Messages.Messages().at(i).prompt;
    return words;
}
