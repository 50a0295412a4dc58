// The Tool and File commands that open other windows from the main window:
// the options dialog (its tab remembered within the run, the colour change
// told to the page only after OK, the recent-file menu rebuilt), the
// master-data dialog, and a file dropped on the window.

#include "MainWindowFixture.h"

#include "app/clsUpdateCheckClient.h"

#include <QDropEvent>
#include <QMenu>
#include <QTest>
#include <QMimeData>
#include <QUrl>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// Closes the next modal dialog with the button of that object name, after
// choosing a tab when asked; records the tab it opened on.
void closeNextDialog(const QString& button, int& openedOnTab, int chooseTab = -1)
{
    QTimer::singleShot(0, [=, &openedOnTab] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        if (auto* tabs = dialog->findChild<QTabWidget*>()) {
            openedOnTab = tabs->currentIndex() + 1;
            if (chooseTab > 0)
                tabs->setCurrentIndex(chooseTab - 1);
        }
        if (auto* b = dialog->findChild<QPushButton*>(button))
            b->click();
    });
}

TEST_F(MainWindowTest, OptionsDialogFromTheToolMenu)
{
    frmMain& w = start();
    useRecordingPages();
    w.ShowDocumentPage(4);
    pageLog.clear();
    int tab = 0;
    // First time: the first tab; Cancel tells the page nothing.
    closeNextDialog(QStringLiteral("cmdCancel"), tab, 3);
    w.mnuToolOption_Click();
    EXPECT_EQ(tab, 1);
    EXPECT_TRUE(pageLog.isEmpty());
    // Then the tab it was closed with; OK tells the page, changed colours
    // or not.
    closeNextDialog(QStringLiteral("cmdOk"), tab);
    w.mnuToolOption_Click();
    EXPECT_EQ(tab, 3);
    EXPECT_EQ(pageLog, QStringList{QStringLiteral("EnvironmentColorChanged 4")});
    // The recent-file menu follows the list after the dialog.
    w.AddRecentFile(path(QStringLiteral("x.qvkel")));
    clsRegistry::Program().FileHistoryClear();
    closeNextDialog(QStringLiteral("cmdCancel"), tab);
    w.mnuToolOption_Click();
    EXPECT_FALSE(action("mnuFileHistry(0)"));
}

TEST_F(MainWindowTest, MasterDataDialogTellsThePageOnlyWhenItSaved)
{
    frmMain& w = start();
    EXPECT_FALSE(action("mnuToolMasterData")->isEnabled()); // no dialog yet
    bool saved = false;
    frmMain::Services services;
    services.MasterDataDialog = [&](QWidget*) { return saved; };
    w.setServices(services);
    EXPECT_TRUE(action("mnuToolMasterData")->isEnabled());
    useRecordingPages();
    w.ShowDocumentPage(4);
    pageLog.clear();
    w.mnuToolMasterData_Click();
    EXPECT_TRUE(pageLog.isEmpty());
    saved = true;
    w.mnuToolMasterData_Click();
    EXPECT_EQ(pageLog, QStringList{QStringLiteral("MasterDataChanged 4")});
}

TEST_F(MainWindowTest, ADroppedFileAsksAboutTheModifiedDocumentFirst)
{
    frmMain& w = start();
    const QString a = saveAs(QStringLiteral("a.qvkel"));
    const QString b = saveAs(QStringLiteral("b.qvkel"));
    document()->DataAccess().SetModified(true);
    // Three files dropped: the question, then only the first one opens.
    messages.Answer({MessageBoxService::No});
    w.HandleDropFiles({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl::fromLocalFile(path(QStringLiteral("c")))});
    ASSERT_FALSE(prompts().isEmpty());
    EXPECT_EQ(prompts().last(), QStringLiteral("'b.qvkel' の内容が変更されています。\n\n変更を保存しますか?"));
    ASSERT_TRUE(document());
    EXPECT_EQ(document()->DataAccess().FileName(), a);
    EXPECT_FALSE(document()->DataAccess().Modified());
}

TEST_F(MainWindowTest, WallMaterialIcons)
{
    // A picture folder with one picture, named in mixed case.
    const QString folder = path(QStringLiteral("pictures"));
    QDir().mkpath(folder);
    QImage brick(12, 60, QImage::Format_RGB32);
    brick.fill(QColor(200, 60, 40));
    ASSERT_TRUE(brick.save(folder + QStringLiteral("/Brick.png")));
    clsRegistry::SetStorageFile(HKEY_LOCAL_MACHINE, path(QStringLiteral("machine.ini")));
    clsRegistry::Program().RegSetString(HKEY_LOCAL_MACHINE, QStringLiteral("Setup"),
                                        QStringLiteral("MaterialPicturesFolder"), folder);
    frmMain& w = start();
    clsRegistry::SetStorageFile(HKEY_LOCAL_MACHINE, QString());
    const QIcon own = w.GetWallMaterialIcon(QStringLiteral("BRICK.PNG"));
    const QIcon generic = w.GetWallMaterialIcon(QStringLiteral("none.png"));
    ASSERT_FALSE(own.isNull());
    ASSERT_FALSE(generic.isNull());
    EXPECT_NE(own.pixmap(16, 16).toImage(), generic.pixmap(16, 16).toImage());
    EXPECT_EQ(own.pixmap(16, 16).toImage(), w.GetWallMaterialIcon(QStringLiteral("brick.png")).pixmap(16, 16).toImage());
    EXPECT_TRUE(w.GetWallMaterialIcon(QString()).isNull());
}

TEST_F(MainWindowTest, HelpMenuOpensTheMakersPageOfTheSettings)
{
    frmMain& w = start();
    QList<QUrl> opened;
    w.setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    const QString folder = path(QStringLiteral("program"));
    QDir().mkpath(folder);
    w.setUpdateCheckClient(std::make_unique<clsUpdateCheckClient>(
        w, clsRegistry::Program(), folder, clsUpdateCheckClient::Application{QStringLiteral("Kelvane"), 4, 10, 1}));
    // No address set: the message says where to set it, nothing is opened.
    action("mnuHelpHomopage")->trigger();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages()[0].prompt.startsWith(QStringLiteral("ホームページのアドレスが設定されていません。")));
    EXPECT_TRUE(messages.Messages()[0].prompt.contains(QStringLiteral("Kel.Config.xml")));

    QFile config(folder + QStringLiteral("/Kel.Config.xml"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<Config><Kel><HomePageUrl>https://maker.example/kel/</HomePageUrl></Kel></Config>");
    config.close();
    action("mnuHelpHomopage")->trigger();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://maker.example/kel/"))});
    EXPECT_EQ(messages.Messages().size(), 1);
}

// ヘルプ › 最新版の更新情報 chosen with the keys (Alt+H, then U) where no
// address of the update information is set, as the program ships (its
// program folder's settings file): the message says so and where the
// address goes, and nothing is checked.
TEST_F(MainWindowTest, TheHelpMenusUpdateCheckSaysThatNoAddressIsSet)
{
    frmMain& w = start();
    const QString folder = QStringLiteral(KEL_PROGRAM_DIR);
    w.setUpdateCheckClient(std::make_unique<clsUpdateCheckClient>(
        w, clsRegistry::Program(), folder, clsUpdateCheckClient::Application{QStringLiteral("Kelvane"), 4, 10, 1}));
    QApplication::setActiveWindow(&w);
    const qsizetype before = messages.Messages().size();
    QTest::keyClick(&w, Qt::Key_H, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("ヘルプ(&H)"));
    QTest::keyClick(menu, Qt::Key_U);
    ASSERT_EQ(messages.Messages().size(), before + 1);
    EXPECT_EQ(messages.Messages().last().prompt,
              QStringLiteral("更新情報ファイルのアドレスが設定されていないため、最新版の更新情報は確かめられません。\r\n\r\n'")
                  + QDir(folder).filePath(QStringLiteral("Kel.Config.xml"))
                  + QStringLiteral("' の Kel 要素の UpdateInfoFileUrl 要素に、更新情報ファイルのアドレスを書いてください。"));
    EXPECT_TRUE(w.isEnabled());
}

} // namespace
