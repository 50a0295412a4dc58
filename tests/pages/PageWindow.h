#pragma once
// A page shown as a window of its own and made active, so that the focus
// moves and keys and the paste shortcut reach its grids as a user's do.

#include <QSize>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

inline void ShowPageActive(QWidget* Page, QSize Size = QSize(1200, 800))
{
    Page->setParent(nullptr);
    Page->resize(Size);
    Page->show();
    Page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Page));
}
