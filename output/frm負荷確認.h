#pragma once
// The load check page ("負荷確認", document page 8): for a room picked from
// the list, the 24 hourly values of its load for one season, as a table
// (LoadCheckTable) or as a chart (bars of glass, walls, internal heat and
// fresh air, the outdoor dry-bulb temperature as a line on a second axis).
//
// The page changes nothing in the model. When it opens it first computes
// the rooms flagged for recalculation, holding the main window busy
// meanwhile so that no page switch, document change or run can start under
// the calculation. The seasons are "冷房負荷", "冷房負荷(秋期)" (only while
// the autumn switch is on when the page is made) and "暖房負荷". Every
// opening shows the first room of the list on the first season as a
// table; only the width of the room list
// ("RoomListWidth", twips) and its column layout ("RoomListInfo") are
// remembered. A click on the room already shown refills nothing. The page
// answers no DataUpdate: it never holds up a switch, a save or a run.

#include "app/DocumentPage.h"
#include "output/LoadCheckTable.h"

#include <QPointer>

#include <array>
#include <memory>

class FlexGrid;
class QBarCategoryAxis;
class QBarSet;
class QChart;
class QChartView;
class QFrame;
class QLabel;
class QLineSeries;
class QRadioButton;
class QSplitter;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class QValueAxis;
class clsEditManager;
class clsPopupMenu;
class clsRoom;

class frm負荷確認 final : public DocumentPage
{
public:
    explicit frm負荷確認(QWidget* parent = nullptr);
    ~frm負荷確認() override;

    void Load() override;
    void Unload() override;
    void EnvironmentColorChanged() override;

    // The controls, for tests and the gallery.
    QSplitter* splPane = nullptr;
    QTreeWidget* lvwList = nullptr;
    QTabBar* tabPage = nullptr;
    std::array<QRadioButton*, 2> optShowSelect{};
    std::array<QFrame*, 2> fraPage{};
    FlexGrid* fgLoadTable = nullptr;
    QLabel* lblNotice = nullptr;
    QChartView* chLoadGraph = nullptr;

    // The season shown (1 summer, 2 autumn, 3 winter) and the room.
    int SeasonID() const { return mSeasonID; }
    const clsRoom* Room() const { return mRoom.get(); }
    const LoadCheckTable& Table() const { return m_table; }
    QChart* Chart() const { return m_chart; }
    // The chart's series: bars 0-3 (glass, walls, internal heat, fresh air)
    // and the dry-bulb line.
    QBarSet* BarSet(int Index) const { return m_sets[std::size_t(Index)]; }
    QLineSeries* DryBulbLine() const { return m_line; }

    // Handlers.
    void lvwList_ItemClick(QTreeWidgetItem* Item);
    void tabPage_Click();
    void optShowSelect_Click(int Index);

private:
    void InitTabs();
    void InitTable();
    void InitGraph();
    void SetGridColors();
    void CalcRoomLoads();
    void FillRoomList();
    void ShowRoomLoad();
    void PopupMenuShow();

    clsEditManager* mclsEditManager = nullptr;
    clsPopupMenu* mPopupMenu = nullptr;
    std::shared_ptr<clsRoom> mRoom;
    int mSeasonID = 1;
    bool m_loaded = false;
    LoadCheckTable m_table;
    QChart* m_chart = nullptr;
    QBarCategoryAxis* m_axisX = nullptr;
    QValueAxis* m_axisLoad = nullptr;
    QValueAxis* m_axisTemp = nullptr;
    std::array<QBarSet*, 4> m_sets{};
    QLineSeries* m_line = nullptr;
};
