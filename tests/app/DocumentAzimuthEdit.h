#pragma once
// The edit the main-window tests make to an open document: the azimuth
// correction on the design page, typed as a user types it, and read back
// as the document holds it.

#include "app/frmMain.h"
#include "data/GeneralDataItems.h"
#include "data/clsDocumentGeneral.h"
#include "pages/design/frm設計条件.h"
#include "support/UserEntry.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// The document's azimuth correction as entered.
inline QString DocumentAzimuthCorrection()
{
    clsDocumentGeneral general;
    return general.ValueText(gdiAzimuthCorrection);
}

// Types Value over the azimuth correction on the design page of Window.
inline void TypeAzimuthCorrection(frmMain& Window, const QString& Value)
{
    // 設計条件, the page that shows the title boxes and the azimuth.
    Window.ShowDocumentPage(1);
    auto* page = dynamic_cast<frm設計条件*>(Window.CurrentPage());
    ASSERT_TRUE(page);
    QLineEdit* box = page->txtDirAngleRevision;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    UserEntry::TypeKeys(box, Value);
}
