#pragma once
// The tool bar of the pages that edit indoor conditions (the common-conditions
// page and the rooms page): the two view buttons ページ表示 / シート表示 in one
// exclusive group, a separator, the two Enter-direction buttons 右方向 /
// 下方向 in another, the frame "表示項目:" with the combo of column groups
// and, on request, the cell legend (入力セル / 保護セル / 共通室内条件参照セル)
// pushed to the right end. The pages keep the controls it builds; the
// builder owns nothing (the widgets and action groups belong to the owner).
//
// The buttons' icons come from the main window's image list ilsToolButton
// when the page loads (SetIcons); a missing picture leaves the button text
// only.

class QAction;
class QComboBox;
class QLabel;
class QToolBar;
class QWidget;

class ConditionPageToolBar
{
public:
    // Builds the tool bar on Owner; TitlesLength is the combo's minimum
    // contents length in characters.
    ConditionPageToolBar(QWidget* Owner, int TitlesLength);

    // Adds the cell legend after a stretching spacer. The swatches are
    // 16 x 14 boxes the page paints.
    void AddCellLegend();

    // The icons of the four buttons from the main window's tool button images.
    static void SetIcons(QAction* PageView, QAction* ListView, QAction* EnterRight, QAction* EnterDown);

    QToolBar* ToolBar = nullptr;
    QAction* PageView = nullptr;
    QAction* ListView = nullptr;
    QAction* EnterRight = nullptr;
    QAction* EnterDown = nullptr;
    QWidget* TitlesFrame = nullptr;
    // The tool bar shows and hides the frame through this action.
    QAction* TitlesAction = nullptr;
    QComboBox* Titles = nullptr;
    QWidget* Legend = nullptr;
    QLabel* LegendNormal = nullptr;
    QLabel* LegendLock = nullptr;
    QLabel* LegendRefer = nullptr;
};
