// The scope guards of the design-conditions page: an error while grids are
// filled never leaves them locked against the user's edits or undrawn.
#include "pages/design/GridEventLock.h"
#include "pages/design/GridRedrawOff.h"
#include "platform/widgets/FlexGrid.h"

#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>

#include <stdexcept>

namespace {

TEST(GridGuards, AnErrorInsideTheScopeReleasesLockAndRedraw)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new FlexGrid(&window);
    grid->setRows(3);
    grid->setCols(3);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setEditable(2);
    layout->addWidget(grid);
    clsEditManager manager;
    manager.InitClass(&window);
    clsEditFlexGrid* wrapper = manager.GetEditFlexGrid(grid);
    ASSERT_NE(wrapper, nullptr);

    try {
        GridEventLock outer(&manager);
        {
            GridEventLock inner(&manager); // locks nest
            GridRedrawOff redraw(wrapper);
            EXPECT_FALSE(wrapper->EventEnabled());
            EXPECT_EQ(grid->Redraw(), 0);
            throw std::runtime_error("a data file error while filling");
        }
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(wrapper->EventEnabled());
    EXPECT_NE(grid->Redraw(), 0);
    manager.TermClass();
}

} // namespace
