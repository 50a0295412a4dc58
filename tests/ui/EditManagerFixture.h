/*
 * Builds the window that tests of the edit-command manager work in, with helpers for focus,
 * clicks, typing and the clipboard. SetUp creates the controls, binds the manager to the form,
 * connects the recorder and only then shows the window. Each manager signal connected in record()
 * appends one text to events; a test acts through a helper and compares what take() returns. The
 * list is emptied at the end of SetUp, so a test sees only what its own steps cause. TearDown
 * unbinds the manager while the form and its controls still exist.
 */
#pragma once
// A shown editor window with two grids, three text boxes (one numeric, one
// limited to 10 bytes), an editable and a drop-down combo box, a spin box,
// a check box and a button, bound to an edit-command manager; the manager's
// events are recorded.

#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modEditFlexGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

class EditManagerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.setObjectName(QStringLiteral("frmTest"));
        form.resize(600, 700);
        auto* layout = new QVBoxLayout(&form);
        fgA = addGrid(layout, QStringLiteral("fgA"));
        txtName = add<QLineEdit>(layout, QStringLiteral("txtName"));
        txtNumber = add<QLineEdit>(layout, QStringLiteral("txtNumber"));
        // The number format travels in a dynamic property; txtName has none, which is what sets
        // the two boxes apart.
        txtNumber->setProperty("Tag", QStringLiteral("#,##0.0"));
        txtShort = add<QLineEdit>(layout, QStringLiteral("txtShort"));
        txtShort->setMaxLength(10);
        cboEdit = add<QComboBox>(layout, QStringLiteral("cboEdit"));
        cboEdit->setEditable(true);
        // The first entry added to an empty combo box becomes current, so the edit field starts
        // with "x", not empty.
        cboEdit->addItems({QStringLiteral("x"), QStringLiteral("y")});
        cboList = add<QComboBox>(layout, QStringLiteral("cboList"));
        cboList->addItems({QStringLiteral("a"), QStringLiteral("b")});
        spin = add<QSpinBox>(layout, QStringLiteral("spnCount"));
        chk = add<QCheckBox>(layout, QStringLiteral("chkFlag"));
        cmd = add<QPushButton>(layout, QStringLiteral("cmdOK"));
        fgB = addGrid(layout, QStringLiteral("fgB"));

        // The form is all the manager is given, so every control is already its child by now.
        manager.InitClass(&form);
        record();

        form.show();
        form.activateWindow();
        // A failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // The clipboard and the copied rows and title live outside the fixture, so an earlier
        // test's copy would otherwise still be there.
        QGuiApplication::clipboard()->clear();
        modEditFlexGrid::CopyRowsClear();
        modEditFlexGrid::CopiedDataTitle.clear();
        // Qt sends no focus-in event to a widget that already has the focus; starting on the
        // button makes a test's first move to a box or grid a real change.
        focusBy(cmd, Qt::OtherFocusReason);
        events.clear();
    }
    void TearDown() override { manager.TermClass(); }

    template <class W>
    W* add(QVBoxLayout* layout, const QString& name)
    {
        auto* w = new W(&form);
        w->setObjectName(name);
        layout->addWidget(w);
        return w;
    }
    // The counts include the fixed row and column: data cells are rows 1 to 4 and columns 1 to 3.
    FlexGrid* addGrid(QVBoxLayout* layout, const QString& name)
    {
        auto* g = add<FlexGrid>(layout, name);
        g->setRows(5);
        g->setCols(4);
        g->setFixedRows(1);
        g->setFixedCols(1);
        g->setEditable(2);
        g->setMinimumHeight(120);
        return g;
    }

    // Records the manager's events as short texts.
    void record()
    {
        using M = clsEditManager;
        QObject::connect(&manager, &M::SetFocus, [this](QWidget* w, bool mouse) {
            events << QStringLiteral("SetFocus %1 %2").arg(nameOf(w), mouse ? "mouse" : "key");
        });
        // The title is an answer: the slot runs directly inside the signal and writes through the
        // reference. For fgB it is always replaced, even by an empty titleForB; for other controls
        // it stays as it came.
        QObject::connect(&manager, &M::ActiveControlChenged, [this](QWidget* w, QString& title) {
            events << QStringLiteral("ActiveControlChenged %1").arg(nameOf(w));
            if (w == fgB)
                title = titleForB;
        });
        QObject::connect(&manager, &M::ChengeEditMenu, [this] { events << QStringLiteral("ChengeEditMenu"); });
        QObject::connect(&manager, &M::FlexGridAfterInsertRows, [this](FlexGrid* fg, int r1, int r2) {
            events << QStringLiteral("FlexGridAfterInsertRows %1 %2 %3").arg(nameOf(fg)).arg(r1).arg(r2);
        });
        QObject::connect(&manager, &M::FlexGridEditMode, [this](FlexGrid* fg, bool mode) {
            events << QStringLiteral("FlexGridEditMode %1 %2").arg(nameOf(fg), mode ? "on" : "off");
        });
    }
    static QString nameOf(const QObject* w) { return w ? w->objectName() : QStringLiteral("none"); }
    // Hands over the events so far and empties the list, so the next call returns only later ones.
    QStringList take()
    {
        QStringList e = events;
        events.clear();
        return e;
    }

    static void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    static void focusBy(QWidget* w, Qt::FocusReason reason)
    {
        w->setFocus(reason);
        settle();
    }
    // Replaces a box's text as a user does (select all, delete, type), then
    // leaves the box, so that the entry under test comes into it afresh.
    static void typeAfresh(QLineEdit* box, const QString& text)
    {
        focusBy(box, Qt::OtherFocusReason);
        // Real keys rather than setText, which would not emit textEdited.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        box->clearFocus();
        settle();
    }
    void clickInto(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        settle();
    }
    // Text committed by the input method (characters that have no key).
    static void commit(QWidget* w, const QString& text)
    {
        // The empty first argument means no text is still being composed. sendEvent delivers at
        // once, so the text has been handled on return.
        QInputMethodEvent e(QString(), {});
        e.setCommitString(text);
        QCoreApplication::sendEvent(w, &e);
    }
    static void setClipboard(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        settle();
    }

    // Owns the controls below; declared before manager, so it is destroyed after it.
    QWidget form;
    FlexGrid* fgA = nullptr;
    FlexGrid* fgB = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtNumber = nullptr;
    QLineEdit* txtShort = nullptr;
    QComboBox* cboEdit = nullptr;
    QComboBox* cboList = nullptr;
    QSpinBox* spin = nullptr;
    QCheckBox* chk = nullptr;
    QPushButton* cmd = nullptr;
    clsEditManager manager;
    QStringList events;
    QString titleForB; // the copy data title the window names for fgB
};
