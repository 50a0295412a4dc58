// The master-data dialog as the Tool menu runs it in the program: opened
// modally over the main window with the program's data files, closed with
// its Close command, the open page told afterwards.

#include "MainWindowFixture.h"

#include "app/modMasterDataDialog.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

TEST_F(MainWindowTest, TheToolMenuRunsTheMasterDataDialogAndTellsThePage)
{
    frmMain& w = start();
    frmMain::Services services;
    services.MasterDataDialog = modMasterDataDialog::Run;
    w.setServices(services);
    useRecordingPages();
    w.ShowDocumentPage(4);
    pageLog.clear();
    QString shown;
    QTimer::singleShot(0, [&shown] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        shown = dialog->objectName();
        if (auto* close = dialog->findChild<QAction*>(QStringLiteral("mnuFileClose")))
            close->trigger();
    });
    w.mnuToolMasterData_Click();
    EXPECT_EQ(shown, QString::fromUtf8("frmマスターデータ"));
    EXPECT_EQ(pageLog, QStringList{QStringLiteral("MasterDataChanged 4")});
}
