// The constructions page asked to store all it can (a keep of the
// document's edits that no one answers): eaves heights the check refuses
// (h' + Lo above H) are stored as the construction held them, with no word
// on screen, while the grid goes on showing them; the eaves shape chosen
// with them is stored.
#include "pages/constructions/frm窓ガラス壁体.h"

#include "ConstructionsTestDocument.h"

#include "model/clsWall.h"
#include "pages/constructions/frm庇タイプの選択.h"
#include "platform/widgets/FlexGrid.h"
#include "support/UserEntry.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

TEST(ConstructionsPageStoreAll, RefusedEavesHeightsAreStoredAsBeforeAndTheShapeIsStored)
{
    ConstructionsTestDocument world;
    auto page = std::make_unique<frm窓ガラス壁体>();
    page->resize(1000, 700);
    page->Load();
    page->show();
    page->activateWindow();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));

    const struct
    {
        const char* H;
        const char* h2;
        const char* Lo;
        bool refused;
    } cases[] = {
        {"1800", "300", "1501", true},
        {"1800", "300", "1500", false},
    };
    page->NewWallClick();
    const auto eaves = page->CurrentWall;
    page->ShowModal = [](QDialog& d) {
        auto& picker = static_cast<frm庇タイプの選択&>(d);
        picker.SetGlassRoofTypeID(4);
        picker.OkClick();
    };
    page->ChooseGlassRoofType();
    FlexGrid* g = page->fgGlassRoofValue;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lo);
        const QStringList earlier{eaves->GlassRoofValue(4), eaves->GlassRoofValue(5), eaves->GlassRoofValue(6)};
        const QStringList typed{QString::fromUtf8(c.H), QString::fromUtf8(c.h2), QString::fromUtf8(c.Lo)};
        g->setFocus();
        for (int i = 0; i < 3; ++i) {
            g->Select(1, 3 + i);
            UserEntry::TypeKeys(g, typed[i]);
            // The last cell's edit is still open when the store comes.
            if (i < 2 && g->EditWindow())
                g->CommitEdit();
        }
        const qsizetype shown = world.messages.Messages().size();
        EXPECT_EQ(page->StoreAllItCan(), c.refused ? QStringList{QStringLiteral("庇の寸法 H, h', Lo")} : QStringList());
        EXPECT_EQ(world.messages.Messages().size(), shown);
        EXPECT_EQ(eaves->GlassRoofTypeID(), 4);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(g->TextMatrix(1, 3 + i).remove(QLatin1Char(',')), typed[i]) << i;
            EXPECT_EQ(QString(eaves->GlassRoofValue(4 + i)).remove(QLatin1Char(',')),
                      c.refused ? QString(earlier[i]).remove(QLatin1Char(',')) : typed[i])
                << i;
        }
    }
    page->Unload();
}
