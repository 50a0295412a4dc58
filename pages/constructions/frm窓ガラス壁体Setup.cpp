// The constructions page: its controls, their one-time set-up and colours.
#include "pages/constructions/frm窓ガラス壁体.h"

#include "calc/AutumnSwitch.h"
#include "model/clsWall.h"
#include "pages/constructions/clsWallMaterialList.h"
#include "pages/constructions/modConstructionValues.h"
#include "pages/constructions/modEavesShapePictures.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/SystemColors.h"
#include "ui/FocusFrameTabBar.h"
#include "ui/IconSpaceTabBar.h"
#include "ui/ListItemChoice.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modNumberEntry.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modUtilityControl.h"
#include "ui/modUtilityConvert.h"
#include "ui/modUtilityFormWidgets.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

QLabel* label(const QString& Text, QWidget* Parent)
{
    return new QLabel(Text, Parent);
}

// Totals are set before the fixed counts, which are part of them: the list grid asks for 102 rows
// with 2 fixed, so 100 are left for data.
FlexGrid* newGrid(const QString& Name, int Rows, int Cols, int FixedRows, int FixedCols, QWidget* Parent)
{
    auto* g = new FlexGrid(Parent);
    g->setObjectName(Name);
    g->setRows(Rows);
    g->setCols(Cols);
    g->setFixedRows(FixedRows);
    g->setFixedCols(FixedCols);
    g->setEditable(2);
    return g;
}

// Texts start at column 0, a fixed title column included, so the layer grid passes an empty first
// text to leave its corner blank. Texts must hold no more entries than the grid has columns.
void titles(FlexGrid* g, int Row, const QStringList& Texts)
{
    for (int c = 0; c < Texts.size(); ++c)
        g->setTextMatrix(Row, c, Texts.at(c));
}

// A value grid of the layered pages: 5 rows, 4 columns.
FlexGrid* valueGrid(const QString& Name, const QStringList& RowTitles, QWidget* Parent)
{
    // One heading row and four value rows; one title column and the three seasons. SetupControls
    // counts on these positions when it locks rows and hides the autumn column.
    FlexGrid* g = newGrid(Name, 5, 4, 1, 1, Parent);
    titles(g, 0, {QStringLiteral("項目"), QStringLiteral("夏期"), QStringLiteral("秋期"), QStringLiteral("冬期")});
    // Widths are in twips, 15 to a pixel: 2670 gives 178 pixels for the titles and 870 gives 58
    // for each season.
    const int widths[] = {2670, 870, 870, 870};
    for (int c = 0; c < 4; ++c)
        g->setColWidth(c, widths[c]);
    g->setColAlignment(0, FlexGrid::AlignLeft);
    g->setFixedAlignment(0, FlexGrid::AlignLeft);
    for (int c = 1; c < 4; ++c)
        g->setColAlignment(c, FlexGrid::AlignCenter);
    // Row 0 holds the season headings, so title r goes to row r + 1; four titles fill rows 1 to 4.
    for (int r = 0; r < RowTitles.size(); ++r)
        g->setTextMatrix(r + 1, 0, RowTitles.at(r));
    return g;
}

const QString kAlphaTitle = QStringLiteral(" [W/(㎡・K)]");

// The area of the entry pages scrolls as far as the page shown asks, not as
// far as the largest of them: the hidden pages ask for no room.
void fitToShownPage(QStackedWidget* Stack)
{
    for (int i = 0; i < Stack->count(); ++i) {
        // Ignored makes the stack's layout leave a page's size hints out of its own. Preferred has
        // to be given back to the page shown, since an earlier call may have set it to Ignored.
        const QSizePolicy::Policy policy = i == Stack->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        Stack->widget(i)->setSizePolicy(policy, policy);
    }
    // The stack sits in a scroll area, which has to learn that the room asked for has changed
    // before it can adapt its scroll range.
    Stack->updateGeometry();
}

} // namespace

// Creates the widgets and layouts; the choices and grid rules come from SetupControls and the
// signals from ConnectHandlers, both of which use the pointers set here. The order inside matters
// too: the five pages with their symbol fields must exist before the Build methods fill them.
void frm窓ガラス壁体::BuildControls()
{
    setObjectName(QStringLiteral("frm窓ガラス壁体"));
    setWindowTitle(QStringLiteral("窓ガラス・壁体"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    // The kinds with constructions show an icon; every tab keeps its room.
    tabPage = new IconSpaceTabBar(this);
    tabPage->setObjectName(QStringLiteral("tabPage"));
    tabPage->setExpanding(false);
    tabPage->setFocusPolicy(Qt::TabFocus);
    // Tabs are added in the order of the kinds, so a tab's index is its kind less one. The tab
    // handler relies on this and passes Index + 1 to SelectWallType: tab 0 selects kind 1, tab 8
    // kind 9.
    for (std::int32_t kind = 1; kind <= 9; ++kind)
        tabPage->addTab(modProjectModule::WallTypeName(kind));
    layout->addWidget(tabPage);

    splPane = new QSplitter(Qt::Horizontal, this);
    splPane->setObjectName(QStringLiteral("splPane"));
    // Dragging the handle can then shrink neither the list nor the entry pane to nothing.
    splPane->setChildrenCollapsible(false);
    layout->addWidget(splPane, 1);

    // Two heading rows and 100 rows for symbols. SetupControls sets both the least and the
    // greatest number of data rows to 100, so these numbers have to change together.
    fgList = newGrid(QStringLiteral("fgList"), 102, 2, 2, 1, splPane);
    fgList->setColWidth(0, 405);
    fgList->setColWidth(1, 2190);
    fgList->setColAlignment(0, FlexGrid::AlignCenter);
    fgList->setColAlignment(1, FlexGrid::AlignLeft);
    fgList->setMergeCells(2);
    fgList->setMergeCol(1, true);
    fgList->setMergeCol(0, true);
    // Both heading cells of column 0 get the same text, a single blank, to go with the merging
    // switched on for that column above.
    fgList->setTextMatrix(0, 0, QStringLiteral(" "));
    fgList->setTextMatrix(1, 0, QStringLiteral(" "));
    fgList->setMinimumWidth(120);
    splPane->addWidget(fgList);

    fraWallPane = new QWidget(splPane);
    fraWallPane->setObjectName(QStringLiteral("fraWallPane"));
    auto* pane = new QVBoxLayout(fraWallPane);
    pane->setContentsMargins(8, 8, 8, 4);
    // The entry page scrolls where the pane is smaller than it (a narrow or
    // low window: the layer grid is wider than the pane of an 800 x 600
    // window), so that no part of it is cut off where the user cannot reach
    // it; the focus scrolls a control and a grid's current cell into view.
    auto* entryArea = new QScrollArea(fraWallPane);
    entryArea->setObjectName(QStringLiteral("vptEntryPage"));
    entryArea->setFrameShape(QFrame::NoFrame);
    // The area itself takes no focus: Tab goes from control to control.
    entryArea->setFocusPolicy(Qt::NoFocus);
    // Lets the area stretch the stack to its viewport and scroll only once the stack's minimum
    // size no longer fits; otherwise the stack would keep its own size in a large window.
    entryArea->setWidgetResizable(true);
    // Made without a parent because setWidget below hands the stack to the scroll area, which then
    // owns it.
    stkPages = new QStackedWidget;
    stkPages->setObjectName(QStringLiteral("stkPages"));
    entryArea->setWidget(stkPages);
    pane->addWidget(entryArea, 1);
    // The handler reads the member when it runs, so it works on whatever pages the stack holds at
    // that moment.
    connect(stkPages, &QStackedWidget::currentChanged, this, [this] { fitToShownPage(stkPages); });
    for (int i = 0; i < 5; ++i) {
        fraPage[size_t(i)] = new QWidget(stkPages);
        fraPage[size_t(i)]->setObjectName(QStringLiteral("fraPage%1").arg(i));
        fraPage[size_t(i)]->setAutoFillBackground(true);
        // Pages are added in the order of i, so the stack's index equals the index into fraPage: 0
        // is the eaves, 1 the glass, and 2, 3 and 4 the outer, inner and ground walls.
        stkPages->addWidget(fraPage[size_t(i)]);
        // Label, field and button are only created here, with the page as parent. They get their
        // place when the page's Build method passes them to symbolRow.
        lblWallName[size_t(i)] = label(QString(), fraPage[size_t(i)]);
        txtWallName[size_t(i)] = new QLineEdit(fraPage[size_t(i)]);
        txtWallName[size_t(i)]->setObjectName(QStringLiteral("txtWallName%1").arg(i));
        txtWallName[size_t(i)]->setMaxLength(255);
        cmdNew[size_t(i)] = new QPushButton(QStringLiteral("新規作成"), fraPage[size_t(i)]);
        cmdNew[size_t(i)]->setObjectName(QStringLiteral("cmdNew%1").arg(i));
    }
    // Adding the first page makes it current and runs the handler while the stack holds that page
    // alone. Pages 1 to 4 join later without a change of the current page, so their policies have
    // to be set here.
    fitToShownPage(stkPages);
    // Needs fraPage[2], the first parent of the layer area that the three layered pages share.
    BuildLayerArea();
    BuildEavesPage(fraPage[0]);
    BuildGlassPage(fraPage[1]);
    for (int i = 2; i <= 4; ++i)
        BuildLayeredPage(i, fraPage[size_t(i)]);

    // This line and the buttons below it belong to the pane's layout, not to the scroll area, so
    // they stay in view while the entry page scrolls.
    auto* lines = new QFrame(fraWallPane);
    lines->setFrameShape(QFrame::HLine);
    lines->setFrameShadow(QFrame::Sunken);
    pane->addWidget(lines);
    auto* navi = new QHBoxLayout;
    // Index 0 goes back and index 1 goes on; ConnectHandlers passes the same index to NaviClick.
    cmdNavi[0] = new QPushButton(QStringLiteral("< 前の記号(&B)"), fraWallPane);
    cmdNavi[0]->setObjectName(QStringLiteral("cmdNavi0"));
    cmdNavi[1] = new QPushButton(QStringLiteral("次の記号(&N) >"), fraWallPane);
    cmdNavi[1]->setObjectName(QStringLiteral("cmdNavi1"));
    navi->addWidget(cmdNavi[0]);
    navi->addStretch();
    navi->addWidget(cmdNavi[1]);
    pane->addLayout(navi);
    splPane->addWidget(fraWallPane);
    // With factors 0 and 1 a wider window gives its extra room to the entry pane, and the symbol
    // list keeps its width.
    splPane->setStretchFactor(0, 0);
    splPane->setStretchFactor(1, 1);
}

// The row of the symbol: label, field and "新規作成".
static QHBoxLayout* symbolRow(QLabel* Label, QLineEdit* Field, QPushButton* New)
{
    // The row has no parent yet: the caller must add it to the page's layout, which takes it over.
    // The three widgets stay children of their page.
    auto* row = new QHBoxLayout;
    row->addWidget(Label);
    Field->setFixedWidth(180);
    row->addWidget(Field);
    row->addSpacing(12);
    row->addWidget(New);
    // The stretch takes the spare width, so that label, field and button stay together at the
    // left.
    row->addStretch();
    return row;
}

// The nine captions over the picture and the nine columns of the dimension grid use one order, c1,
// bo, c2, H, h', Lo, wo, vo1, vo2. A caption and its value are matched by index alone, so a change
// in one order needs the same change in the other.
void frm窓ガラス壁体::BuildEavesPage(QWidget* Page)
{
    auto* layout = new QVBoxLayout(Page);
    layout->addLayout(symbolRow(lblWallName[0], txtWallName[0], cmdNew[0]));
    layout->addSpacing(8);
    layout->addWidget(label(QStringLiteral("庇タイプ図:"), Page));
    auto* pictureRow = new QHBoxLayout;
    picGlassRoofType = new QLabel(Page);
    picGlassRoofType->setObjectName(QStringLiteral("picGlassRoofType"));
    picGlassRoofType->setFixedSize(modEavesShapePictures::PictureWidth, modEavesShapePictures::PictureHeight);
    picGlassRoofType->setFrameShape(QFrame::Panel);
    picGlassRoofType->setFrameShadow(QFrame::Sunken);
    // Whatever picture is set gets scaled to the fixed label size, which keeps the dimension lines
    // where the captions below expect them.
    picGlassRoofType->setScaledContents(true);
    // Events of the picture pass through the form's own event filter first, since a plain QLabel
    // has no click signal to connect.
    picGlassRoofType->installEventFilter(this);
    cmdGlassRoofType = new QPushButton(QStringLiteral("..."), Page);
    cmdGlassRoofType->setObjectName(QStringLiteral("cmdGlassRoofType"));
    cmdGlassRoofType->setFixedSize(24, modEavesShapePictures::PictureHeight);
    pictureRow->addWidget(picGlassRoofType);
    pictureRow->addWidget(cmdGlassRoofType);
    pictureRow->addSpacing(12);
    lblGlassRoofTypeName = label(QString(), Page);
    lblGlassRoofTypeName->setObjectName(QStringLiteral("lblGlassRoofTypeName"));
    pictureRow->addWidget(lblGlassRoofTypeName, 0, Qt::AlignTop);
    pictureRow->addStretch();
    layout->addLayout(pictureRow);

    // The dimension labels stand beside the dimension lines of the picture
    // (resources/icons/eave-shape-N.svg, the same places in all seven):
    // c1, bo and c2 over their line under the window, Lo, h' and H beside
    // theirs in the section, wo over the eave in the section, vo1 and vo2
    // beside the fins in the plan.
    static const char* const captions[] = {" c1 ", " bo ", " c2 ", " H ", " h' ", " Lo ", " wo ", " vo1 ", " vo2 "};
    // Places pair with captions by index: entry 3, (139, 31), belongs to " H ". They are pixels
    // from the picture's top left corner and do not scale, so another picture size needs new
    // places.
    static const QPoint places[] = {{17, 72},  {40, 72},  {65, 72},  {139, 31}, {122, 70},
                                    {122, 40}, {116, 1},  {20, 107}, {55, 107}};
    // The count must match both arrays above, lblGlassRoofValue and the columns of
    // fgGlassRoofValue.
    for (int i = 0; i < 9; ++i) {
        // The caption is a child of the picture, so it lies on top of it and moves with it.
        QLabel* l = new QLabel(QString::fromUtf8(captions[i]), picGlassRoofType);
        l->setObjectName(QStringLiteral("lblGlassRoofValue%1").arg(i));
        l->move(places[i]);
        l->setAutoFillBackground(false);
        // A caption covers part of the picture, and a mouse event there goes to the caption first.
        // It needs the filter as well, or the form would not see the event as it does on the bare
        // picture.
        l->installEventFilter(this);
        lblGlassRoofValue[size_t(i)] = l;
    }

    layout->addSpacing(8);
    layout->addWidget(label(QStringLiteral("寸法[mm]:"), Page));
    // One heading row and one row of values. There is no title column, so column 0 is already a
    // dimension, c1.
    fgGlassRoofValue = newGrid(QStringLiteral("fgGlassRoofValue"), 2, 9, 1, 0, Page);
    titles(fgGlassRoofValue, 0,
           {QStringLiteral("c1"), QStringLiteral("bo"), QStringLiteral("c2"), QStringLiteral("H"), QStringLiteral("h'"),
            QStringLiteral("Lo"), QStringLiteral("wo"), QStringLiteral("vo1"), QStringLiteral("vo2")});
    for (int c = 0; c < 9; ++c) {
        fgGlassRoofValue->setColWidth(c, 750);
        fgGlassRoofValue->setColAlignment(c, FlexGrid::AlignCenter);
    }
    layout->addWidget(fgGlassRoofValue, 0, Qt::AlignLeft);
    layout->addStretch();
}

// Two columns share the width 3 to 2: the glass class with its values at the left; the glass kind,
// blind, net glass ratio and default eaves at the right. The blind boxes are indexed by season, 0
// summer, 1 autumn, 2 winter, while the value grid's seasons start at column 1 after the titles.
void frm窓ガラス壁体::BuildGlassPage(QWidget* Page)
{
    auto* columns = new QHBoxLayout(Page);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 3);
    columns->addSpacing(16);
    columns->addLayout(right, 2);

    left->addLayout(symbolRow(lblWallName[1], txtWallName[1], cmdNew[1]));
    left->addSpacing(8);
    left->addWidget(label(QStringLiteral("ガラス種別:"), Page));
    tabPageGlassClassList = new FocusFrameTabBar(Page);
    tabPageGlassClassList->setObjectName(QStringLiteral("tabPageGlassClassList"));
    tabPageGlassClassList->addTab(QStringLiteral("標準"));
    tabPageGlassClassList->addTab(QStringLiteral("ユーザー"));
    tabPageGlassClassList->setExpanding(false);
    left->addWidget(tabPageGlassClassList);
    // List i belongs to tab i, 0 for 標準 and 1 for ユーザー. Both lie in the same column of the layout,
    // and a tab change passes its index to ShowGlassClassTab.
    for (int i = 0; i < 2; ++i) {
        auto* list = new QListWidget(Page);
        list->setObjectName(QStringLiteral("lvwGlassClassList%1").arg(i));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setMinimumHeight(120);
        left->addWidget(list, 1);
        lvwGlassClassList[size_t(i)] = list;
    }
    // Tab from the symbol goes into the list of glass classes shown, and on
    // to the tabs over it that switch the lists, instead of stopping first
    // at those tabs.
    QWidget::setTabOrder(txtWallName[1], lvwGlassClassList[0]);
    // Each call puts its second widget right behind its first, so the chain has to be built from
    // front to back. Tab passes over a hidden list, which is why both lists can stand in it.
    QWidget::setTabOrder(lvwGlassClassList[0], lvwGlassClassList[1]);
    QWidget::setTabOrder(lvwGlassClassList[1], tabPageGlassClassList);
    left->addWidget(label(QStringLiteral("ガラス種別名:"), Page));
    txtGlassClassName = new QLineEdit(Page);
    txtGlassClassName->setObjectName(QStringLiteral("txtGlassClassName"));
    left->addWidget(txtGlassClassName);
    left->addWidget(label(QStringLiteral("遮へい係数と熱通過率:"), Page));
    // Only two value rows, shading coefficient and K, so valueGrid with its four does not fit; the
    // column layout is the same.
    fgGlassValues = newGrid(QStringLiteral("fgGlassValues"), 3, 4, 1, 1, Page);
    titles(fgGlassValues, 0, {QStringLiteral("項目"), QStringLiteral("夏期"), QStringLiteral("秋期"), QStringLiteral("冬期")});
    // The title column is wide enough for "熱通過率K [W/(㎡・K)]" on one line.
    const int widths[] = {2670, 870, 870, 870};
    for (int c = 0; c < 4; ++c)
        fgGlassValues->setColWidth(c, widths[c]);
    fgGlassValues->setColAlignment(0, FlexGrid::AlignLeft);
    fgGlassValues->setFixedAlignment(0, FlexGrid::AlignLeft);
    for (int c = 1; c < 4; ++c)
        fgGlassValues->setColAlignment(c, FlexGrid::AlignCenter);
    fgGlassValues->setTextMatrix(1, 0, QStringLiteral("遮へい係数SC"));
    fgGlassValues->setTextMatrix(2, 0, QStringLiteral("熱通過率K") + kAlphaTitle);
    left->addWidget(fgGlassValues, 0, Qt::AlignLeft);

    right->addSpacing(32);
    right->addWidget(label(QStringLiteral("ガラス分類:"), Page));
    cboGlassType = new QComboBox(Page);
    cboGlassType->setObjectName(QStringLiteral("cboGlassType"));
    right->addWidget(cboGlassType);
    right->addSpacing(8);
    auto* blind = new QGroupBox(QStringLiteral("ブラインド"), Page);
    auto* grid = new QGridLayout(blind);
    grid->addWidget(label(QStringLiteral("種類:"), blind), 0, 0);
    cboBlindType = new QComboBox(blind);
    cboBlindType->setObjectName(QStringLiteral("cboBlindType"));
    grid->addWidget(cboBlindType, 0, 1);
    static const char* const seasons[] = {"夏期:", "秋期:", "冬期:"};
    for (int i = 0; i < 3; ++i) {
        lblBlindState[size_t(i)] = label(QString::fromUtf8(seasons[i]), blind);
        cboBlindState[size_t(i)] = new QComboBox(blind);
        cboBlindState[size_t(i)]->setObjectName(QStringLiteral("cboBlindState%1").arg(i));
        // Row 0 of the box holds the kind of blind, so season i goes to row i + 1.
        grid->addWidget(lblBlindState[size_t(i)], i + 1, 0);
        grid->addWidget(cboBlindState[size_t(i)], i + 1, 1);
    }
    right->addWidget(blind);
    right->addSpacing(8);
    auto* rate = new QHBoxLayout;
    rate->addWidget(label(QStringLiteral("正味ガラス率:\n(1－サッシ面積率)"), Page));
    cboNetGlassRate = new QComboBox(Page);
    cboNetGlassRate->setObjectName(QStringLiteral("cboNetGlassRate"));
    cboNetGlassRate->setEditable(true);
    // Without NoInsert, Enter would add a typed ratio to the list for good.
    cboNetGlassRate->setInsertPolicy(QComboBox::NoInsert);
    // The ratio is taken as typed: the list's entries are chosen from the
    // list only, never completed into a typed number ("0.8" would become
    // "0.85").
    cboNetGlassRate->setCompleter(nullptr);
    cboNetGlassRate->setFixedWidth(90);
    rate->addWidget(cboNetGlassRate);
    rate->addStretch();
    right->addLayout(rate);
    right->addSpacing(8);
    right->addWidget(label(QStringLiteral("標準で選択する庇:"), Page));
    cboDefaultGlassRoof = new QComboBox(Page);
    cboDefaultGlassRoof->setObjectName(QStringLiteral("cboDefaultGlassRoof"));
    cboDefaultGlassRoof->setProperty("imageCombo", true);
    right->addWidget(cboDefaultGlassRoof);
    right->addStretch();
}

// One section picture and one layer grid serve all three layered pages, so their settings and
// handlers are needed only once. Page 2 is just their first parent; they are moved to the page in
// use.
void frm窓ガラス壁体::BuildLayerArea()
{
    fraLayers = new QWidget(fraPage[2]);
    fraLayers->setObjectName(QStringLiteral("fraLayers"));
    auto* row = new QHBoxLayout(fraLayers);
    row->setContentsMargins(0, 0, 0, 0);
    picWallFrame = new QFrame(fraLayers);
    picWallFrame->setObjectName(QStringLiteral("picWallFrame"));
    auto* frame = new QVBoxLayout(picWallFrame);
    frame->setContentsMargins(0, 0, 0, 0);
    picWall = new QLabel(picWallFrame);
    picWall->setObjectName(QStringLiteral("picWall"));
    // A starting size only: SetupControls fits the picture to the height of the layer grid once
    // that is known.
    picWall->setFixedSize(150, 150);
    picWall->setFrameShape(QFrame::Box);
    picWall->setAlignment(Qt::AlignCenter);
    frame->addWidget(picWall, 1, Qt::AlignHCenter);
    fraWallOrientation = new QWidget(picWallFrame);
    auto* orientation = new QHBoxLayout(fraWallOrientation);
    orientation->setContentsMargins(0, 0, 0, 0);
    orientation->addWidget(label(QStringLiteral("図方向:"), fraWallOrientation));
    // The two buttons exclude each other because they share the parent fraWallOrientation; with
    // different parents both could be on.
    optWallOrientation[0] = new QRadioButton(QStringLiteral("縦"), fraWallOrientation);
    optWallOrientation[0]->setObjectName(QStringLiteral("optWallOrientation0"));
    optWallOrientation[1] = new QRadioButton(QStringLiteral("横"), fraWallOrientation);
    optWallOrientation[1]->setObjectName(QStringLiteral("optWallOrientation1"));
    orientation->addWidget(optWallOrientation[0]);
    orientation->addWidget(optWallOrientation[1]);
    frame->addWidget(fraWallOrientation, 0, Qt::AlignHCenter);
    // The frame is 10 pixels wider than the picture, which leaves 5 at each side of the centred
    // drawing.
    picWallFrame->setFixedWidth(160);
    row->addWidget(picWallFrame, 0, Qt::AlignTop);

    // One heading row and 12 layers, the same limit that SetupControls sets with setMaxDataRows
    // and names in its message for a paste that is too long.
    fgWallMaterials = newGrid(QStringLiteral("fgWallMaterials"), 13, 9, 1, 1, fraLayers);
    titles(fgWallMaterials, 0,
           {QString(), QStringLiteral("材料\n番号"), QStringLiteral("材料名"), QStringLiteral("厚さ\n[mm]"),
            QStringLiteral("熱伝導率λ\n[W/(m・K)]"), QStringLiteral("熱抵抗R\n[㎡・K/W]"), QStringLiteral("材料図名"),
            QStringLiteral("所属ID"), QStringLiteral("材料ID")});
    // One entry per column, in the order of the titles above: 1 material number, 2 name, 3
    // thickness, 4 conductivity, 5 resistance, 6 picture. The number formats and key handlers use
    // these column numbers directly, so a new column in between would shift them all.
    const int widths[] = {360, 510, 2700, 750, 1080, 900, 1200, 900, 900};
    const int aligns[] = {FlexGrid::AlignCenter, FlexGrid::AlignCenter, FlexGrid::AlignLeft, FlexGrid::AlignRight,
                          FlexGrid::AlignRight,  FlexGrid::AlignRight,  FlexGrid::AlignCenter, FlexGrid::AlignCenter,
                          FlexGrid::AlignCenter};
    for (int c = 0; c < 9; ++c) {
        fgWallMaterials->setColWidth(c, widths[c]);
        fgWallMaterials->setColAlignment(c, aligns[c]);
    }
    // The two id columns are hidden, not left out, so that a layer's row can carry them beside the
    // cells the user sees.
    fgWallMaterials->setColHidden(7, true);
    fgWallMaterials->setColHidden(8, true);
    // Columns 2 and 6, name and picture, are the cells with a "..." button; the choice is made in
    // a picker.
    fgWallMaterials->setColComboList(2, QStringLiteral("|..."));
    fgWallMaterials->setColComboList(6, QStringLiteral("|..."));
    fgWallMaterials->setFrozenCols(3);
    row->addSpacing(4);
    row->addWidget(fgWallMaterials, 0, Qt::AlignLeft | Qt::AlignTop);
    row->addStretch();
}

// Index must be 2, 3 or 4: it selects the symbol controls, and less 2 the layer slot. The pages
// differ only in the titles of the value grid and, on the outer wall page, in the ETD choice.
void frm窓ガラス壁体::BuildLayeredPage(int Index, QWidget* Page)
{
    auto* layout = new QVBoxLayout(Page);
    layout->addLayout(symbolRow(lblWallName[size_t(Index)], txtWallName[size_t(Index)], cmdNew[size_t(Index)]));
    layout->addSpacing(8);
    auto* heads = new QHBoxLayout;
    heads->addWidget(label(QStringLiteral("イメージ図:"), Page));
    // A fixed gap that moves the second caption towards the layer grid, which stands to the right
    // of the 160 pixel picture frame.
    heads->addSpacing(100);
    heads->addWidget(label(QStringLiteral("構成材料:"), Page));
    heads->addStretch();
    layout->addLayout(heads);
    // The shared picture frame and layer grid are moved into the slot of the
    // page shown (LoadWallList).
    auto* slot = new QVBoxLayout;
    layout->addLayout(slot);
    // Page 2 fills slot 0 and page 4 slot 2. The slot stays empty here and keeps the place between
    // the captions and the value grid.
    layerSlots[size_t(Index - 2)] = slot;
    layout->addSpacing(8);
    layout->addWidget(label(QStringLiteral("熱通過率:"), Page));
    auto* values = new QHBoxLayout;
    FlexGrid* grid = nullptr;
    // All three grids keep one row order: the coefficients in rows 1 and 2, the resistance Rt in
    // row 3, K in row 4. SetupControls locks and formats them by these row numbers in a single
    // loop. The local pointer lets the layout code below serve whichever grid was made.
    if (Index == 2) {
        grid = fgOuterWallValues = valueGrid(QStringLiteral("fgOuterWallValues"),
                                             {QStringLiteral("外表面熱伝達率αo") + kAlphaTitle,
                                              QStringLiteral("内表面熱伝達率αi") + kAlphaTitle,
                                              QStringLiteral("熱通過抵抗Rt [㎡・K/W]"),
                                              QStringLiteral("熱通過率K") + kAlphaTitle},
                                             Page);
    } else if (Index == 3) {
        grid = fgInnerWallValues = valueGrid(QStringLiteral("fgInnerWallValues"),
                                             {QStringLiteral("内表面熱伝達率αi1") + kAlphaTitle,
                                              QStringLiteral("内表面熱伝達率αi2") + kAlphaTitle,
                                              QStringLiteral("熱通過抵抗Rt [㎡・K/W]"),
                                              QStringLiteral("熱通過率K") + kAlphaTitle},
                                             Page);
    } else {
        grid = fgGroundWallValues = valueGrid(QStringLiteral("fgGroundWallValues"),
                                              {QStringLiteral("内表面熱伝達率αi") + kAlphaTitle,
                                               QString(20, QLatin1Char(' ')) + QStringLiteral("－"),
                                               QStringLiteral("熱通過抵抗Rt [㎡・K/W]"),
                                               QStringLiteral("熱通過率K") + kAlphaTitle},
                                              Page);
        // A ground wall has only the inner coefficient, so row 2 shows a dash in each season;
        // SetupControls locks the row and leaves it out of the number format.
        for (int c = 1; c <= 3; ++c)
            grid->setTextMatrix(2, c, QStringLiteral("－"));
    }
    values->addWidget(grid, 0, Qt::AlignTop);
    if (Index == 2) {
        auto* etd = new QVBoxLayout;
        etd->addWidget(label(QStringLiteral("ETD壁タイプ:"), Page));
        cboETDWallType = new QComboBox(Page);
        cboETDWallType->setObjectName(QStringLiteral("cboETDWallType"));
        etd->addWidget(cboETDWallType);
        etd->addStretch();
        values->addSpacing(12);
        values->addLayout(etd);
    }
    values->addStretch();
    layout->addLayout(values);
    layout->addStretch();
}

// The grids of the entry pages, to which ConnectHandlers attaches the check on losing focus. The
// symbol list is not among them, as it has its own handlers. The pointers are set by
// BuildControls, so call this only after it.
std::array<FlexGrid*, 6> frm窓ガラス壁体::EntryGrids() const
{
    return {fgGlassRoofValue, fgGlassValues, fgWallMaterials, fgOuterWallValues, fgInnerWallValues, fgGroundWallValues};
}

// Gives null while there is no edit manager, so callers test the result before they use it.
clsEditFlexGrid* frm窓ガラス壁体::Wrapper(FlexGrid* Grid) const
{
    return mclsEditManager ? mclsEditManager->GetEditFlexGrid(Grid) : nullptr;
}

// Fixes a grid's size to its content (the layouts keep it).
static void fitGrid(clsEditFlexGrid* w, FlexGrid* g)
{
    if (!w)
        return;
    // Sizes the grid first and then freezes that size. Columns have to be hidden and widths set
    // before this, because a later change would no longer alter the fixed size.
    w->AutoFitSize(3);
    g->setFixedSize(g->size());
}

// Needs the controls from BuildControls and an existing edit manager, which is used here without a
// test. Grids are set up in one order: hide columns, lock and format cells, then fix the size.
void frm窓ガラス壁体::SetupControls()
{
    for (auto& p : ListPositions)
        p = ListPosition{};
    for (std::int32_t kind = 1; kind <= 9; ++kind)
        RefreshTabImage(kind);
    // Holds back grid events while the grids are set up. The method has no early return between
    // this and the unlock at its end; one added later would have to unlock first.
    mclsEditManager->FlexGridsEventLock();

    LoadGlassClassLists();
    cboGlassType->clear();
    // The second argument is the entry's code, kept as item data apart from its position: here the
    // code is the position plus 1, for the blind kinds it equals the position.
    cboGlassType->addItem(QStringLiteral("透明・熱線吸収ガラス"), 1);
    cboGlassType->addItem(QStringLiteral("熱線反射ガラス"), 2);
    cboBlindType->clear();
    cboBlindType->addItem(QStringLiteral("なし"), 0);
    cboBlindType->addItem(QStringLiteral("明色"), 1);
    cboBlindType->addItem(QStringLiteral("中等色"), 2);
    for (QComboBox* c : cboBlindState) {
        // These codes do not follow the positions: closed is -1 at position 0, open is 0 at
        // position 1. Use the item data, not the index.
        c->addItem(QStringLiteral("閉じる"), -1);
        c->addItem(QStringLiteral("開く"), 0);
    }
    // Index 1 is autumn. The widgets are hidden and not removed, so winter keeps index 2 whether
    // or not autumn is in use.
    if (!AutumnSwitch) {
        lblBlindState[1]->hide();
        cboBlindState[1]->hide();
    }
    cboNetGlassRate->clear();
    cboNetGlassRate->addItem(QStringLiteral("0.85"));
    cboNetGlassRate->addItem(QStringLiteral("1.00"));
    cboNetGlassRate->setProperty("Tag", QStringLiteral("0.00"));

    if (clsEditFlexGrid* w = Wrapper(fgGlassValues)) {
        // With one fixed column this is column 2: titles in 0, summer in 1, autumn in 2. Winter
        // stays column 3, so the lock below holds in both cases.
        if (!AutumnSwitch)
            fgGlassValues->setColHidden(fgGlassValues->FixedCols() + 1, true);
        // Row 1, column 3 is the shading coefficient for winter, which takes no entry.
        w->setCellLocked(1, 3, true);
        w->setCellNumberFormat(1, -1, QStringLiteral("0.00"));
        w->setCellNumberFormat(2, -1, QStringLiteral("##0.00"));
        fitGrid(w, fgGlassValues);
    }

    // Starts with shape 1, and does so before the grid's size is fixed below, since fitGrid keeps
    // the size it finds.
    ShowGlassRoofPicture(1);
    ShowEavesValueColumns(1);
    if (clsEditFlexGrid* w = Wrapper(fgGlassRoofValue)) {
        w->setCellNumberFormat(-1, -1, QStringLiteral("##,##0"));
        fitGrid(w, fgGlassRoofValue);
    }

    if (clsEditFlexGrid* w = Wrapper(fgWallMaterials)) {
        w->setHeaderClickSelect(2);
        w->setRowNumberVisible(true);
        w->setCursorHeaderHighlight(2);
        w->SetRowLines(-1, 2);
        w->setMaxDataRows(12);
        // What a paste leaves out is named with the grid's own words: the
        // layers' number, and the picture chosen by its button.
        w->setPasteRowsFullReason(QStringLiteral("窓ガラス・壁体の層は 12 層までしか入らないため"));
        w->setColPasteNote(6, QStringLiteral("材料図は「...」ボタンで選びます"));
        w->setColIsName(2, true, QStringLiteral("材料名"));
        w->setColNumberFormat(1, QStringLiteral("000"));
        // A material number names a material of the lists: "1.6" is no
        // material's number (the format would show it as 002).
        w->setColWholeNumber(1, QStringLiteral("材料番号"));
        w->setColNumberFormat(3, QStringLiteral("#,##0.0"));
        w->setColNumberFormat(4, QStringLiteral("#,##0.000"));
        // A conductivity of 0 would take the layer's resistance away.
        w->setColAboveZero(4, QStringLiteral("熱伝導率λ"));
        w->setColNumberFormat(5, QStringLiteral("#,##0.0000"));
        // The material names whole: grades (1種, 16K) stand at their ends.
        // The picture column shows the material's picture, not its file.
        fgWallMaterials->setColWidth(2, std::max(fgWallMaterials->ColWidth(2), MaterialNameWidth()));
        fgWallMaterials->setColPictureOnly(6, true);
        fgWallMaterials->setColWidth(6, 1005);
        w->RowNumberRefresh(-1, 0);
        w->AutoFitSize(3);
        // Adds room for a scroll bar to the fitted width. ScrollBarSize is divided by 15 to turn
        // twips into pixels, so 255 twips would add 17 pixels. The column widths above have to be
        // final by now.
        fgWallMaterials->setFixedSize(fgWallMaterials->width() + modUtilityControl::ScrollBarSize(1) / 15,
                                      fgWallMaterials->height());
        // The section drawing takes the height of the layer grid beside it,
        // its direction options below it.
        const int height = fgWallMaterials->height();
        picWallFrame->setFixedHeight(height);
        const int spacing = picWallFrame->layout() ? picWallFrame->layout()->spacing() : 6;
        // With a grid 300 pixels high, options of 20 and a spacing of 6, the picture gets 274. A
        // height of 80 would leave 54, so the lower limit of 60 applies.
        picWall->setFixedSize(150, std::max(60, height - fraWallOrientation->sizeHint().height() - spacing));
    }

    for (FlexGrid* g : {fgOuterWallValues, fgInnerWallValues, fgGroundWallValues}) {
        clsEditFlexGrid* w = Wrapper(g);
        if (!w)
            continue;
        if (!AutumnSwitch)
            g->setColHidden(g->FixedCols() + 1, true);
        // Rows 3 to 3, columns 1 to 3: the resistance Rt takes no entry in any of the three grids,
        // while K in row 4 stays open.
        w->setCellLocked(3, 1, 3, 3, true);
        if (g == fgGroundWallValues)
            w->setCellLocked(2, 1, 2, 3, true);
        // The "－" row of the ground grid is no number.
        w->setCellNumberFormat(1, 1, g == fgGroundWallValues ? 1 : 2, 3, QStringLiteral("#,##0"));
        w->setCellNumberFormat(4, 1, 4, 3, QStringLiteral("#,##0.00"));
        fitGrid(w, g);
    }
    cboETDWallType->clear();
    static const char* const etd[] = {"タイプⅠ", "タイプⅡ", "タイプⅢ", "タイプⅣ"};
    // The code of a wall type is its position plus 1, so タイプⅠ is 1 and タイプⅣ is 4.
    for (int i = 0; i < 4; ++i)
        cboETDWallType->addItem(QString::fromUtf8(etd[i]), i + 1);

    if (clsEditFlexGrid* w = Wrapper(fgList)) {
        w->setHeaderClickSelect(2);
        w->setCursorHeaderHighlight(2);
        w->setKeepSelectionVisible(true);
        w->setRowNumberVisible(true);
        w->setEnterActionMode(0);
        // Equal limits keep the list at 100 rows, the 102 made in BuildControls less the two
        // headings.
        w->setMinDataRows(100);
        w->setMaxDataRows(100);
        // The symbols are names: no entry leaves one empty or blanks alone.
        w->setColIsName(1, true, SymbolCaption());
    }
    mclsEditManager->FlexGridsEventUnlock();
}

// Does nothing without an edit manager, so it may be called before there is one.
void frm窓ガラス壁体::SetGridColors()
{
    if (!mclsEditManager)
        return;
    // Before the options are loaded (no main window) the designs are zero
    // records: the defaults stand in.
    auto color = [](int Number) {
        const modProjectModule::ObjectDesign& d = modProjectModule::CurrentObjectDesign(Number);
        // A record counts as not loaded only if all three fields are zero. Black is colour 0 as
        // well, and is kept as long as Value1 or Value2 is set.
        if (d.Color == 0 && d.Value1 == 0 && d.Value2 == 0)
            return modProjectModule::DefaultObjectDesigns()[size_t(Number - 1)].Color;
        return d.Color;
    };
    mclsEditManager->FlexGridsSetColors(color(1), -1, color(3), color(4), -1, -1, -1);
}

// The width in twips that shows the longest material name of the master and
// user lists with its icon and the cell's button.
int frm窓ガラス壁体::MaterialNameWidth() const
{
    // Loads the lists anew at each call and measures every name, so this belongs in the set-up and
    // not in code that runs often.
    clsWallMaterialList materials;
    materials.Load();
    const QFontMetrics metrics(fgWallMaterials->font());
    int widest = 0;
    for (std::int32_t belong = 1; belong <= 2; ++belong)
        for (const WallMaterialRecord& r : materials.List(belong))
            widest = std::max(widest, metrics.horizontalAdvance(r.Name));
    // The 46 extra pixels are the room for icon and button. A longest name of 200 pixels gives
    // (200 + 46) * 15 = 3690 twips. Names up to 134 pixels give at most 2700, the width the column
    // already has, and SetupControls takes the larger of the two; with empty lists the result is
    // 690.
    return (widest + 16 + 12 + 18) * 15;
}

// --- Wiring of the controls' handlers ---

void frm窓ガラス壁体::ConnectHandlers()
{
    connect(tabPage, &QTabBar::currentChanged, this, [this](int Index) {
        if (m_loaded)
            SelectWallType(Index + 1);
    });
    // A row chosen by the user while the entry page refuses to be left stays
    // unchosen.
    connect(fgList, &FlexGrid::BeforeRowColChange, this, [this](int OldRow, int, int NewRow, int, bool& Cancel) {
        // A move within the row keeps the same construction and is never refused; only a change of
        // row asks whether the entry page may be left.
        if (m_loaded && OldRow != NewRow && !EntryPageLeavable())
            Cancel = true;
    });
    connect(fgList, &FlexGrid::AfterRowColChange, this, [this](int OldRow, int, int NewRow, int) {
        if (!m_loaded || OldRow == NewRow)
            return;
        // The page still shows the construction of the old row, so it must be stored before
        // ShowRowWall fills the page with the new one. The other way round, the old entries would
        // be lost.
        StoreWall();
        ShowRowWall(NewRow);
    });
    // The symbol cell changes by its editor or by a paste onto it: both
    // rename the construction as the symbol box does.
    connect(fgList, &FlexGrid::CellChanged, this, [this](int Row, int Col) { ListCellEdited(Row, Col); });
    connect(fgList, &FlexGrid::LostFocus, this, [this] {
        // Selecting the current cell alone drops a selected range, and ShowCell scrolls back to
        // it, so the list shows which construction the page belongs to.
        fgList->Select(fgList->Row(), fgList->Col());
        fgList->ShowCell(fgList->Row(), fgList->Col());
    });
    for (int i = 0; i < 2; ++i)
        connect(cmdNavi[size_t(i)], &QPushButton::clicked, this, [this, i] { NaviClick(i); });
    for (QPushButton* b : cmdNew)
        connect(b, &QPushButton::clicked, this, [this] { NewWallClick(); });

    // Controls whose leaving stores the page.
    QList<QWidget*> watched;
    for (QLineEdit* t : txtWallName)
        watched << t;
    watched << lvwGlassClassList[0] << lvwGlassClassList[1] << txtGlassClassName << cboGlassType << cboBlindType
            << cboBlindState[0] << cboBlindState[1] << cboBlindState[2] << cboNetGlassRate << cboDefaultGlassRoof
            << cboETDWallType << optWallOrientation[0] << optWallOrientation[1];
    for (QWidget* w : watched)
        w->installEventFilter(this);
    // The text of an editable combo box is typed in a line edit of its own, a separate widget that
    // needs its own filter. ValidateControl maps it back to the combo box.
    if (cboNetGlassRate->lineEdit())
        cboNetGlassRate->lineEdit()->installEventFilter(this);
    for (FlexGrid* g : EntryGrids()) {
        connect(g, &FlexGrid::LostFocus, this, [this, g] {
            // A message or a focus change during a running check can take the focus from a grid
            // again; the flag keeps that from starting a second check.
            if (m_validating || !m_loaded)
                return;
            if (!ValidateControl(g))
                g->setFocus();
        });
    }

    // Window glass.
    connect(tabPageGlassClassList, &QTabBar::currentChanged, this, [this](int Index) { ShowGlassClassTab(Index); });
    // A class chosen by the keys is chosen as by a click: its name, kind and
    // values follow the highlighted class.
    for (int i = 0; i < 2; ++i)
        ListItemChoice::Connect(lvwGlassClassList[size_t(i)], [this, i](QListWidgetItem* Item) {
            GlassClassClicked(i, lvwGlassClassList[size_t(i)]->row(Item));
        });
    // The activated signal comes only from a choice by the user, so filling these boxes from a
    // stored construction does not run the handlers.
    for (int i = 0; i < 3; ++i)
        connect(cboBlindState[size_t(i)], &QComboBox::activated, this, [this, i](int) { BlindStateClicked(i); });
    connect(cboBlindType, &QComboBox::activated, this, [this](int) { BlindTypeClicked(); });
    connect(fgGlassValues, &FlexGrid::CellChanged, this, [this](int Row, int Col) { GlassValuesEdited(Row, Col); });

    // Eaves.
    connect(cmdGlassRoofType, &QPushButton::clicked, this, [this] { ChooseGlassRoofType(); });
    connect(fgGlassRoofValue, &FlexGrid::AfterRowColChange, this,
            [this](int, int, int, int) { RefreshGlassRoofValueLabels(); });
    // A change of focus need not move the current cell, so AfterRowColChange alone would leave the
    // captions as they were.
    connect(fgGlassRoofValue, &FlexGrid::GotFocus, this, [this] { RefreshGlassRoofValueLabels(); });
    connect(fgGlassRoofValue, &FlexGrid::LostFocus, this, [this] { RefreshGlassRoofValueLabels(); });

    // Layers and values.
    connect(fgWallMaterials, &FlexGrid::CellChanged, this, [this](int Row, int Col) { LayerCellEdited(Row, Col); });
    // The material and picture cells open their pickers by their "..."
    // button, Space, F4 and Alt+Down (the grid's own keys for a cell with a
    // button); Enter moves on from them, so that a material number, Enter
    // and Enter reach the thickness.
    connect(fgWallMaterials, &FlexGrid::KeyDown, this, [this](int& KeyCode, int) {
        // 13 is Enter. KeyCode is passed by reference, and setting it to 0 tells the grid that the
        // key is used up; if LayerEnterKey returns false, the grid handles Enter itself.
        if (KeyCode == 13 && LayerEnterKey(fgWallMaterials->Row(), fgWallMaterials->Col()))
            KeyCode = 0;
    });
    connect(fgWallMaterials, &FlexGrid::KeyDownEdit, this, [this](int Row, int Col, int& KeyCode, int) {
        if (KeyCode == 13 && Col == 3) {
            // The typed thickness has to be in the cell before LayerEnterKey acts on the row;
            // until then it exists only in the editor.
            fgWallMaterials->CommitEdit();
            if (LayerEnterKey(Row, Col))
                KeyCode = 0;
        }
    });
    for (FlexGrid* g : {fgOuterWallValues, fgInnerWallValues, fgGroundWallValues})
        connect(g, &FlexGrid::CellChanged, this, [this, g](int Row, int Col) { ValueGridEdited(g, Row, Col); });
    for (QRadioButton* o : optWallOrientation)
        connect(o, &QRadioButton::clicked, this, [this] {
            modUtilityForm::SetBusyPointer(true);
            DrawWallSection();
            modUtilityForm::SetBusyPointer(false);
        });
}

// Called when a control is left; stores the page if the control belongs to it. The result is false
// only if the eaves dimensions are refused. While the page is not loaded or a check is already
// running it returns true at once, so a nested call never blocks the focus.
bool frm窓ガラス壁体::ValidateControl(QWidget* Control)
{
    if (!m_loaded || m_validating || !Control)
        return true;
    // Both ways out below clear this flag again. A further return that forgot it would switch off
    // all later checks.
    m_validating = true;
    bool ok = true;
    for (int i = 0; i < 5; ++i) {
        if (Control == txtWallName[size_t(i)]) {
            // Only the symbol field of the page shown is checked. A symbol field ends the method
            // here, so it does not reach the StoreWall below.
            if (i == CurrentPage)
                WallNameValidate();
            m_validating = false;
            return true;
        }
    }
    if (Control == fgGlassRoofValue) {
        ok = GlassRoofValueValidate();
    } else if (Control == fgList || Control == tabPage) {
        // The list and the kind tabs store through their own change handlers, so leaving them
        // needs nothing here.
        ok = true;
    } else if (isAncestorOf(Control)) {
        QWidget* entry = Control;
        if (Control == cboNetGlassRate->lineEdit())
            entry = cboNetGlassRate;
        // A net glass ratio that is no number keeps the stored one.
        if (entry == cboNetGlassRate && CurrentWall) {
            // Runs before StoreWall, so that the stored value comes from settled text. A refused
            // entry is replaced by the stored ratio and its reason shown as a notice, but ok stays
            // true and the focus may move on. Accepted text is rewritten in the format: with
            // "0.00", a typed 0.8 becomes 0.80.
            const QString format = QString::fromLatin1(modConstructionValues::FormatNetGlassRate);
            if (const QString refusal = modNumberEntry::RefusalMessage(cboNetGlassRate->currentText(), format);
                !refusal.isEmpty()) {
                cboNetGlassRate->setEditText(modConstructionValues::Shown(CurrentWall->NetGlassRate(), format));
                StatusNotice(refusal);
            } else if (const QString shown = modUtilityConvert::FormatNumberText(cboNetGlassRate->currentText(), format);
                       shown != cboNetGlassRate->currentText()) {
                cboNetGlassRate->setEditText(shown);
            }
        }
        // Only a control on the page shown may store, since StoreWall works for the current
        // construction. The layer grid passes on any layered page because it is moved into the one
        // shown. A negative CurrentPage is raised to 0 to keep the index in range.
        if (fraPage[size_t(std::max(CurrentPage, 0))]->isAncestorOf(entry))
            StoreWall();
    }
    m_validating = false;
    return ok;
}
