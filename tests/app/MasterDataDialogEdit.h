#pragma once
// An edit of the master-data dialog as the main window shows it (Tool >
// マスターデータ), typed as a user types it: a district's site of design
// temperature (the master data) and a new wall material (the user data),
// each cell typed key by key and ended by Enter; and the same values read
// back from a data file.

#include "pages/data/MasterDataTables.h"
#include "pages/data/frmマスターデータ.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"
#include "platform/widgets/FlexGrid.h"
#include "support/UserEntry.h"

#include <QApplication>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

namespace MasterDataDialogEdit {

// The district edited (the first row, Sapporo) and the site chosen for its
// design temperature (the next one of its list), and the material typed.
inline constexpr int District = 1000;
inline const QString Site = QStringLiteral("1001");
inline QString Material()
{
    return QString::fromUtf8("断熱試験材");
}
inline const QString Lambda = QStringLiteral("0.034");

// The dialog the main window shows now; nullptr when none.
inline frmマスターデータ* Shown()
{
    return dynamic_cast<frmマスターデータ*>(QApplication::activeModalWidget());
}

// Gives Grid the focus and waits (bounded) until it has it: on a real
// display the dialog may become the active window only a moment after it
// shows, and the keys go where the focus is.
inline void FocusGrid(FlexGrid* Grid)
{
    Grid->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([Grid] { return QApplication::focusWidget() == Grid; }, 5000))
        << "the grid never took the focus";
}

inline void TypeIntoCell(frmマスターデータ& Dialog, int Tab, FlexGrid* Grid, int Row, int Col, const QString& Text)
{
    Dialog.SelectTab(Tab);
    FocusGrid(Grid);
    Grid->Select(Row, Col);
    UserEntry::TypeKeys(Grid, Text);
    QTest::keyClick(UserEntry::KeyTarget(Grid), Qt::Key_Return);
}

// Chooses the next site of the list for the district's design temperature
// (F4 opens the cell's list, Down moves to the next entry, Enter takes it).
inline void ChooseNextSite(frmマスターデータ& Dialog)
{
    FlexGrid* a = Dialog.fgAreaPoint;
    Dialog.SelectTab(1);
    FocusGrid(a);
    a->Select(a->FixedRows(), 1);
    // The open list takes the keys that follow (it shows a moment after F4
    // on a real display).
    for (const Qt::Key key : {Qt::Key_F4, Qt::Key_Down, Qt::Key_Return}) {
        QWidget* list = QApplication::activePopupWidget();
        QTest::keyClick(list ? UserEntry::KeyTarget(list) : UserEntry::KeyTarget(a), key);
        QApplication::processEvents();
        if (key == Qt::Key_F4) {
            EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000))
                << "F4 opened no list";
        }
    }
}

// Types the edit into the dialog (not saved).
inline void Type(frmマスターデータ& Dialog)
{
    ChooseNextSite(Dialog);
    FlexGrid* m = Dialog.fgMaterial;
    const int row = m->Rows() - 1;
    TypeIntoCell(Dialog, 3, m, row, MasterDataTables::MaterialName, Material());
    TypeIntoCell(Dialog, 3, m, row, MasterDataTables::MaterialLambda, Lambda);
}

// The design temperature's site of the district in the districts' table
// (of the open master data, or of a file opened apart).
inline QString SiteIn(DaoRecordset Districts)
{
    Districts.SetIndex(QStringLiteral("Main"));
    Districts.Seek(QStringLiteral("="), District);
    return Districts.NoMatch() ? QString() : Districts.Value(QStringLiteral("AirTempAreaPointID")).ToText();
}

// The conductivity of the material typed in the materials' table; "" when
// it has no such material.
inline QString LambdaIn(DaoRecordset Materials)
{
    QString lambda;
    if (Materials.RecordCount() == 0)
        return lambda;
    for (Materials.MoveFirst(); !Materials.Eof(); Materials.MoveNext())
        if (Materials.Value(QStringLiteral("Name")).ToText() == Material())
            lambda = Materials.Value(QString::fromUtf8("λ")).ToText();
    return lambda;
}

// The same of a data file that no one has open.
inline QString InFile(const QString& File, const char* Table, QString (*Read)(DaoRecordset))
{
    DaoDatabase db = DaoDatabase::Open(File, false, true);
    const QString value = Read(db.OpenRecordset(QString::fromUtf8(Table)));
    db.Close();
    return value;
}
inline QString SiteIn(const QString& MasterFile)
{
    return InFile(MasterFile, "気象地区", &SiteIn);
}
inline QString LambdaIn(const QString& UserFile)
{
    return InFile(UserFile, "壁体材料", &LambdaIn);
}

} // namespace MasterDataDialogEdit
