// The systems page asked to store all it can (a keep of the document's
// edits that no one answers): a rename the tree refuses leaves the system
// its name and is named; one it takes is stored; the view (the system
// selected) is stored either way.
#include "SystemsPageFixture.h"

#include "data/GeneralDataItems.h"
#include "data/clsDocumentGeneral.h"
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
        clsDocumentGeneral().SetValueLong(gdiSeriesPageSeriesID, a);
        click(b);
        page->cmdTreeName->click();
        ASSERT_TRUE(page->tvwTree->IsEditing());
        QLineEdit* editor = renameEditor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        EXPECT_EQ(page->StoreAllItCan(), c.refused);
        EXPECT_EQ(sets().Item(b)->Name(), QString::fromUtf8(c.stored));
        EXPECT_EQ(clsDocumentGeneral().ValueLong(gdiSeriesPageSeriesID), b);
        // The refusal's word goes to whoever routes the messages.
        QApplication::processEvents();
        if (page->tvwTree->IsEditing())
            QTest::keyClick(renameEditor(), Qt::Key_Escape);
    }
}

// A rename refused with its word still on screen when the store comes (a
// close request while the user reads it): the rename is named, the system
// keeps its name, and the view (the system selected) is stored all the same.
TEST_F(SystemsPage, StoreAllItCanNamesARenameWhoseRefusalIsOnScreenAndStoresTheView)
{
    // Calls the store from inside the refusal's box, then answers it.
    class StoreUnderTheWord final : public MessageBoxService
    {
    public:
        explicit StoreUnderTheWord(frm系統登録& Page) : m_page(Page), m_previous(&MessageBoxService::Current())
        {
            MessageBoxService::SetCurrent(this);
        }
        ~StoreUnderTheWord() override { MessageBoxService::SetCurrent(m_previous); }
        Result Show(const QString& Prompt, int Style, const QString&) override
        {
            shown << Prompt;
            if (shown.size() == 1)
                refused = m_page.StoreAllItCan();
            return SafeAnswer(Style);
        }
        QStringList shown;
        QStringList refused;

    private:
        frm系統登録& m_page;
        MessageBoxService* m_previous;
    };

    open();
    click(b);
    clsDocumentGeneral general;
    general.SetValueLong(gdiSeriesPageSeriesID, a);
    page->cmdTreeName->click();
    QLineEdit* editor = renameEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("A1"));
    StoreUnderTheWord word(*page);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !word.shown.isEmpty(); }, 30000)) << "no refusal shown";
    EXPECT_EQ(word.shown, QStringList{SeriesTreeRules::TakenNameMessage(QStringLiteral("A1"))});
    EXPECT_EQ(word.refused, QStringList{QStringLiteral("系統名")});
    EXPECT_EQ(sets().Item(b)->Name(), QStringLiteral("B"));
    EXPECT_EQ(general.ValueLong(gdiSeriesPageSeriesID), b);
    QApplication::processEvents();
    if (page->tvwTree->IsEditing())
        QTest::keyClick(renameEditor(), Qt::Key_Escape);
}
