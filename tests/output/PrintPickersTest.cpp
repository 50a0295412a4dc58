// The room and system pickers of the output dialogs on the fixture
// building: their entries with the main window's icons, and the placement
// and column layout they keep between uses.

#include "output/frm印刷室指定.h"
#include "output/frm印刷系統指定.h"

#include "calc/clsSeriesSets.h"
#include "data/clsRegistry.h"
#include "model/clsRooms.h"
#include "support/FakeMainWindow.h"
#include "support/FixtureBuildingSuite.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

class PrintPickers : public FixtureBuildingSuite
{
protected:
    void SetUp() override
    {
        FixtureBuildingSuite::SetUp();
        if (HasFatalFailure())
            return;
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        for (const char* key : {"室", "系統"})
            main.ImageLists[QStringLiteral("ilsBmpIcon16")].Add(QString::fromUtf8(key), picture);
    }
    static QString setting(const char* Key, const char* Value)
    {
        return clsRegistry::Program().GetFormSetting(nullptr, QString::fromUtf8(Value), QString(), true,
                                                    QString::fromUtf8(Key));
    }
    static bool allHaveIcons(const QTreeWidget* List)
    {
        int n = 0;
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(List)); *it; ++it, ++n)
            if ((*it)->icon(0).isNull())
                return false;
        return n > 0;
    }
    FakeMainWindow main;
};

} // namespace

TEST_F(PrintPickers, RoomPickerShowsItsIconAndKeepsPlacementAndColumns)
{
    const clsRooms* rooms = building->Model().Rooms.get();
    {
        frm印刷室指定 picker(nullptr, rooms);
        EXPECT_TRUE(allHaveIcons(picker.List())) << "each room shows the image \"室\"";
        picker.setGeometry(40, 50, 520, 330);
        picker.List()->header()->resizeSection(1, 260);
    }
    EXPECT_FALSE(setting("印刷室指定", "Window").isEmpty());
    const QStringList columns = setting("印刷室指定", "List").split(QLatin1Char(','));
    ASSERT_EQ(columns.size(), 8) << "width and position of the four columns";
    EXPECT_EQ(columns[2], QStringLiteral("260"));
    frm印刷室指定 again(nullptr, rooms);
    EXPECT_EQ(again.size(), QSize(520, 330));
    EXPECT_EQ(again.List()->header()->sectionSize(1), 260);
}

TEST_F(PrintPickers, SystemPickerShowsItsIconAndKeepsPlacement)
{
    const clsSeriesSets* systems = building->Model().SeriesSets.get();
    {
        frm印刷系統指定 picker(nullptr, systems);
        EXPECT_TRUE(allHaveIcons(picker.List())) << "each system shows the image \"系統\"";
        picker.resize(480, 360);
    }
    EXPECT_FALSE(setting("印刷系統指定", "Window").isEmpty());
    EXPECT_TRUE(setting("印刷系統指定", "List").isEmpty()) << "the tree keeps no column layout";
    frm印刷系統指定 again(nullptr, systems);
    EXPECT_EQ(again.size(), QSize(480, 360));
}
