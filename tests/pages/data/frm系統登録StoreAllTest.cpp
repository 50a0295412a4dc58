// The systems page asked to store all it can (a keep of the document's
// edits that no one answers): a rename the tree refuses leaves the system
// its name and is named; one it takes is stored.
#include "SystemsPageFixture.h"

#include "pages/data/SeriesDropTreeView.h"
#include "pages/data/SeriesTreeRules.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

TEST_F(SystemsPage, StoreAllItCanNamesARefusedRenameAndStoresATakenOne)
{
    const struct
    {
        const char* typed;
        const char* stored;
        QStringList refused;
    } cases[] = {
        {"A1", "B", {QStringLiteral("系統名")}},
        {"B2", "B2", {}},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        click(b);
        page->cmdTreeName->click();
        ASSERT_TRUE(page->tvwTree->IsEditing());
        QLineEdit* editor = renameEditor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        EXPECT_EQ(page->StoreAllItCan(), c.refused);
        EXPECT_EQ(sets().Item(b)->Name(), QString::fromUtf8(c.stored));
        // The refusal's word goes to whoever routes the messages.
        QApplication::processEvents();
        if (page->tvwTree->IsEditing())
            QTest::keyClick(renameEditor(), Qt::Key_Escape);
    }
}
