#pragma once
// A shown window with one grid (1 fixed row, 1 fixed column, DataRows x
// DataCols data cells, editable) bound to its editing wrapper, and helpers
// to drive it with keys and to read its texts.

#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/modEditFlexGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

class EditGridFixture : public ::testing::Test
{
protected:
    static constexpr int DataRows = 6;
    static constexpr int DataCols = 4;

    void SetUp() override
    {
        window.resize(700, 500);
        grid = new FlexGrid(&window);
        grid->setGeometry(0, 0, 700, 500);
        grid->setRows(DataRows + 1);
        grid->setCols(DataCols + 1);
        grid->setEditable(2);
        for (int c = 1; c <= DataCols; ++c)
            grid->setTextMatrix(0, c, QString(QChar('A' + c - 1)));
        wrapper.InitClass(grid);
        wrapper.setHeaderClickSelect(2);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        QApplication::processEvents();
        QGuiApplication::clipboard()->clear();
        modEditFlexGrid::CopyRowsClear();
        modEditFlexGrid::CopiedDataTitle.clear();
    }
    void TearDown() override { wrapper.TermClass(); }

    // The keys go to this window's focus widget, whichever window the
    // display keeps the active one (without a window manager the
    // activation may come late, or go back to a window of an earlier test).
    void key(int qtKey, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* target = window.focusWidget() ? window.focusWidget() : grid;
        QTest::keyClick(target, Qt::Key(qtKey), m);
    }
    void type(const QString& text)
    {
        for (QChar c : text) {
            QWidget* target = window.focusWidget() ? window.focusWidget() : grid;
            QTest::keyClick(target, c.toLatin1());
        }
    }
    // Data cell texts row by row, cells joined by "|", rows by "/".
    QString texts(int row1 = 1, int row2 = DataRows, int col1 = 1, int col2 = DataCols) const
    {
        QStringList rows;
        for (int r = row1; r <= row2; ++r) {
            QStringList cells;
            for (int c = col1; c <= col2; ++c)
                cells << grid->TextMatrix(r, c);
            rows << cells.join('|');
        }
        return rows.join('/');
    }
    void fill(const QStringList& rows)
    {
        wrapper.EventLock();
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows.at(r).split('|');
            for (int c = 0; c < cells.size(); ++c)
                grid->setTextMatrix(r + 1, c + 1, cells.at(c));
        }
        wrapper.EventUnlock();
    }
    QPoint cursor() const { return QPoint(grid->Col(), grid->Row()); }
    QRect selection() const
    {
        int r1, c1, r2, c2;
        wrapper.GetSelectionRange(r1, c1, r2, c2);
        return QRect(QPoint(c1, r1), QPoint(c2, r2));
    }
    void selectRows(int row1, int row2) { grid->Select(row1, 1, row2, grid->Cols() - 1); }

    QWidget window;
    FlexGrid* grid = nullptr;
    clsEditFlexGrid wrapper;
};
