// A paste onto the selected material name of a layer that leaves nothing
// for the name (a spreadsheet's empty cell, a blank line, a line break
// alone) keeps the name, says why and stores the layer so.
#include "pages/constructions/frm窓ガラス壁体.h"

#include "ConstructionsTestDocument.h"

#include "model/clsWalls.h"
#include "pages/constructions/clsWallMaterialList.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The fixture opens the page before each test and closes it after. The world member is declared
// first, so it is destroyed last and outlives the page and the action.
class LayerNamePaste : public ::testing::Test
{
protected:
    void SetUp() override { open(); }
    void TearDown() override { close(); }

    // The page shown and active, with Ctrl+V bound to its edit manager's
    // paste as the main window binds it.
    void open()
    {
        page = std::make_unique<frm窓ガラス壁体>();
        page->resize(1000, 700);
        page->Load();
        clsEditManager* manager = page->EditManager();
        ASSERT_NE(manager, nullptr);
        paste = std::make_unique<QAction>(page.get());
        paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
        // The lambda holds the manager as a bare pointer taken from the page, so the action must
        // not outlast the page.
        QObject::connect(paste.get(), &QAction::triggered, [manager] { manager->EditPaste(); });
        page->addAction(paste.get());
        page->show();
        page->activateWindow();
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }
    void close()
    {
        // The action also has the page as its Qt parent. Deleting it first takes it off the page's
        // child list; otherwise the page would delete it and this pointer would delete it again.
        paste.reset();
        // A test may close the page itself before it saves, and TearDown then comes here a second
        // time with no page.
        if (!page)
            return;
        page->Unload();
        page.reset();
    }

    ConstructionsTestDocument world;
    std::unique_ptr<frm窓ガラス壁体> page;
    std::unique_ptr<QAction> paste;
};

TEST_F(LayerNamePaste, ALineBreakPastedOntoTheSelectedMaterialNameKeepsTheName)
{
    // Zero means not found, and the assertion after the loop stops the test on it.
    int concrete = 0;
    clsWallMaterialList materials;
    materials.Load();
    for (const auto& m : materials.List(1))
        if (m.Name == T("コンクリート"))
            concrete = m.Number;
    ASSERT_GT(concrete, 0);
    // Tabs count from 0 and kinds from 1, so index 2 is kind 3, the outer walls.
    page->tabPage->setCurrentIndex(2);
    page->NewWallClick();
    FlexGrid* layers = page->fgWallMaterials;
    const int r1 = layers->FixedRows();
    // Entering the number in column 1 fills in the name in column 2, which the pastes then aim at.
    layers->setTextMatrix(r1, 1, QString::number(concrete));
    ASSERT_EQ(layers->TextMatrix(r1, 2), T("コンクリート"));

    const QString word = T("入力されたのが改行や制御文字だけのため、元の文字列のままです。");
    const struct {
        const char* what;
        QString text;
    } pastes[] = {
        {"CR LF", QStringLiteral("\r\n")},
        {"LF", QStringLiteral("\n")},
        {"CR", QStringLiteral("\r")},
        {"NEL", QString(QChar(0x85))},
        {"a tab", QStringLiteral("\t")},
    };
    for (const auto& p : pastes) {
        // Cleared on each pass, so that the word from an earlier paste cannot satisfy the check
        // for this one.
        world.main.StatusMessages.clear();
        QGuiApplication::clipboard()->setText(p.text);
        layers->setFocus();
        layers->Select(r1, 2);
        QTest::keyClick(layers, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(layers->EditWindow(), nullptr) << p.what;
        EXPECT_EQ(layers->TextMatrix(r1, 2), T("コンクリート")) << p.what;
        EXPECT_TRUE(world.main.StatusMessages.contains(word))
            << p.what << ": " << world.main.StatusMessages.join(T(" | ")).toStdString();
    }

    bool cancel = false;
    // The page's entries are stored before it closes, as the checks after the reopen read the
    // document and not the grid.
    page->DataUpdate(cancel);
    ASSERT_FALSE(cancel);
    close();
    ASSERT_TRUE(world.SaveAndReopen());
    // Walls are indexed from 1 here, layers from 0.
    auto wall = world.walls().ItemByIndex(1);
    ASSERT_TRUE(wall);
    ASSERT_EQ(wall->LayerCount(), 1);
    EXPECT_EQ(wall->Layer(0).Name, T("コンクリート"));
}

} // namespace
