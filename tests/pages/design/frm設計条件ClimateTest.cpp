// The climate-data families on the design page: a fresh document takes the
// district's reference sets into the grids, the store writes them under
// DataID 0 for the calculation, and a reopened page shows what was stored.
#include "DesignPageFixture.h"

#include "calc/ProjectModel.h"
#include "pages/design/ClimateFamilyRecords.h"
#include "pages/design/frm設計条件.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/modUtilityControl.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

class DesignClimatePage : public DesignDocumentTest
{
protected:
    void TearDown() override
    {
        closePage();
        ProjectModel::Current().Clear();
        DesignDocumentTest::TearDown();
    }
    frm設計条件& openPage(int mode)
    {
        closePage();
        std::unique_ptr<DocumentPage> created = frm設計条件::Create(mode, nullptr);
        page.reset(static_cast<frm設計条件*>(created.release()));
        page->Load();
        return *page;
    }
    void closePage()
    {
        if (page) {
            page->Unload();
            page.reset();
        }
    }
    bool commit()
    {
        bool cancel = false;
        page->DataUpdate(cancel);
        return !cancel;
    }
    std::unique_ptr<frm設計条件> page;
};

} // namespace

TEST_F(DesignClimatePage, DistrictSetsReachTheDocumentAndAReopenedPageShowsThem)
{
    frm設計条件& p = openPage(2);
    // Choose a district: every family takes its reference set.
    p.cboAreaPoint->setProperty("Tag", QString());
    p.cboAreaPoint->setCurrentIndex(modUtilityControl::FindItemData(p.cboAreaPoint, 13000) >= 0
                                        ? modUtilityControl::FindItemData(p.cboAreaPoint, 13000)
                                        : 0);
    p.cboAreaPoint_Click();
    const int families[] = {frm設計条件::FamilyGlassSunlight, frm設計条件::FamilyETD, frm設計条件::FamilyGroundTemp,
                            frm設計条件::FamilyDirStoreHeat};
    for (int f : families) {
        const ClimateFamilyLayout& layout = *frm設計条件::FamilyLayout(f);
        const std::int32_t id = modUtilityControl::GetItemData(p.cboFamily[f]);
        // The shipped districts name no heat-storage set.
        if (f == frm設計条件::FamilyDirStoreHeat && id == 0)
            continue;
        ASSERT_GE(id, 1) << layout.Table.toStdString();
        // The grid shows the district's master set.
        FlexGrid* g = p.FamilyGrid(f);
        const ClimateValues master = ClimateFamilyRecords::LoadSet(layout, id);
        EXPECT_EQ(g->TextMatrix(g->FixedRows(), g->FixedCols()), master[0][0]) << layout.Table.toStdString();
    }
    ASSERT_TRUE(commit());
    for (int f : families) {
        const ClimateFamilyLayout& layout = *frm設計条件::FamilyLayout(f);
        const ClimateValues stored = ClimateFamilyRecords::LoadSet(layout, 0);
        const ClimateValues master =
            ClimateFamilyRecords::LoadSet(layout, modUtilityControl::GetItemData(p.cboFamily[f]));
        if (f != frm設計条件::FamilyDirStoreHeat || !master[0][0].isEmpty()) {
            EXPECT_EQ(stored, master) << layout.Table.toStdString();
        }
    }
    // The design temperatures reach the document too.
    DaoRecordset rs = document->rs設計用温湿度.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), 0);
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Value(QStringLiteral("MaxDB1")).ToText(), p.fgDayPatternBase1->TextMatrix(2, 3));
    rs.Close();

    // An edited cell of the document's own set comes back on a new page.
    FlexGrid* g = p.fgGroundTemp;
    g->setTextMatrix(g->FixedRows() + 2, g->FixedCols(), QStringLiteral("12.5"));
    p.WriteAllClimateFamiliesToDocument();
    EXPECT_EQ(ClimateFamilyRecords::LoadSet(*frm設計条件::FamilyLayout(frm設計条件::FamilyGroundTemp), 0)[2][0],
              QStringLiteral("12.5"));
    EXPECT_EQ(item(102), QString::number(modUtilityControl::GetItemData(p.cboAreaPoint)));
    frm設計条件& again = openPage(2);
    FlexGrid* g2 = again.fgGroundTemp;
    EXPECT_EQ(g2->TextMatrix(g2->FixedRows() + 2, g2->FixedCols()), QStringLiteral("12.5"));
    // The hourly grid is filled from the daily pattern under method 1.
    EXPECT_FALSE(again.fgAirTempTime->TextMatrix(again.fgAirTempTime->FixedRows(), again.fgAirTempTime->FixedCols())
                     .isEmpty());
}
