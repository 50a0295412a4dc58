#pragma once
// A user's paste by Ctrl+V onto a cell of a page's grid: the page takes
// Ctrl+V from the main window's Edit menu, bound here on the page as the
// main window binds it, its enabled state following the edit manager's
// (PasteShortcut), and the word the paste shows is answered OK and
// returned (PasteByKeys).

#include "platform/ScriptedMessageBox.h"
#include "support/UserEntry.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/EditCommandKey.h"
#include "ui/clsEditManager.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QStringList>
#include <QTest>

// Ctrl+V on Window runs Manager's Paste while this lives, as the Edit
// menu's 貼り付け does: only while the item is enabled, which it is while
// the manager offers a paste (as of its last refresh). A greyed item leaves
// the key to the control that has the focus.
class PasteShortcut
{
public:
    PasteShortcut(QWidget* Window, clsEditManager* Manager)
    {
        m_action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
        m_action.setShortcutContext(Qt::WindowShortcut);
        m_action.setEnabled(false);
        QObject::connect(&m_action, &QAction::triggered,
                         [Manager] { EditCommandKey::Run(*Manager, EditCommandKey::Paste); });
        QObject::connect(Manager, &clsEditManager::ChengeEditMenu, &m_action,
                         [this, Manager] { m_action.setEnabled(Manager->InsertPasteEnabled() || Manager->PasteEnabled()); });
        Window->addAction(&m_action);
        Manager->EditMenuRefresh();
    }
    // The item, to see whether it is greyed.
    const QAction& Action() const { return m_action; }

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
    // A paste that showed no word leaves no answer behind for a later
    // question.
    if (Messages.Messages().size() == boxes)
        Messages.TakeBackLastAnswer();
    QStringList words;
    for (qsizetype i = boxes; i < Messages.Messages().size(); ++i)
        words << Messages.Messages().at(i).prompt;
    return words;
}

// Text typed key by key onto Row, Col of Grid (the first key opens the
// cell's editor) and committed with Enter: the road a pasted value is held
// against.
inline void TypeByKeys(FlexGrid* Grid, int Row, int Col, const QString& Text)
{
    Grid->setFocus();
    QApplication::processEvents();
    Grid->Select(Row, Col);
    UserEntry::TypeKeys(Grid, Text);
    QTest::keyClick(UserEntry::KeyTarget(Grid), Qt::Key_Return);
}
