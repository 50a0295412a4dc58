#include "app/DocumentPage.h"
#include "app/DocumentPageFactory.h"
#include "support/FakeMainWindow.h"

#include <gtest/gtest.h>

// Every page number 1-8 makes a page with its help context (a page with two
// views that of the view it opened in); anything else makes none.
TEST(DocumentPageFactory, PagesOneToEightExistWithTheirHelpContexts)
{
    FakeMainWindow main;
    // The indoor-data page ends its load on its selected tab (33: occupant
    // heat), the rooms page on its page view's selected tab (53: walls).
    const int helpContexts[] = {18, 18, 33, 38, 49, 53, 64, 68};
    for (int page = 1; page <= 8; ++page) {
        auto created = DocumentPageFactory::Create(page, main.Window());
        ASSERT_NE(created, nullptr) << page;
        created->Load();
        EXPECT_EQ(created->HelpContextID(), helpContexts[page - 1]) << page;
        bool cancel = true;
        created->DataUpdate(cancel);
        created->Unload();
    }
    EXPECT_EQ(DocumentPageFactory::Create(0), nullptr);
    EXPECT_EQ(DocumentPageFactory::Create(9), nullptr);
}
