/*
 * Builds the tool bar shared by the indoor-condition pages and publishes its controls as plain
 * pointers for the page to wire up. The constructor makes the two button pairs and the titles
 * combo. AddCellLegend may then extend the same bar, so its spacer and swatches land to the right
 * of everything already added. SetIcons is static and works on the four actions handed to it, so
 * it can run later, once a main window exists to supply the pictures.
 */
#include "pages/conditions/ConditionPageToolBar.h"

#include "app/IMainWindow.h"
#include "platform/ImageList.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QToolBar>

#include <utility>

namespace {

QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

QLabel* swatch(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFixedSize(16, 14);
    // The label fills its own background from its palette, so the page can colour the swatch by
    // changing the palette.
    l->setAutoFillBackground(true);
    l->setFrameShape(QFrame::Box);
    return l;
}

} // namespace

ConditionPageToolBar::ConditionPageToolBar(QWidget* Owner, int TitlesLength)
{
    ToolBar = new QToolBar(Owner);
    ToolBar->setObjectName(QStringLiteral("tlbToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A QActionGroup is exclusive by default, so checking one view button unchecks the other.
    // Neither is checked here; the initial choice is left to the page.
    auto* views = new QActionGroup(Owner);
    PageView = ToolBar->addAction(U("ページ表示"));
    ListView = ToolBar->addAction(U("シート表示"));
    PageView->setToolTip(U("ページ表示"));
    ListView->setToolTip(U("シート表示"));
    for (QAction* a : {PageView, ListView}) {
        a->setCheckable(true);
        views->addAction(a);
    }
    ToolBar->addSeparator();
    auto* enters = new QActionGroup(Owner);
    EnterRight = ToolBar->addAction(U("右方向"));
    EnterDown = ToolBar->addAction(U("下方向"));
    EnterRight->setToolTip(U("リターンキーを押した後に右方向に移動"));
    EnterDown->setToolTip(U("リターンキーを押した後に下方向に移動"));
    for (QAction* a : {EnterRight, EnterDown}) {
        a->setCheckable(true);
        enters->addAction(a);
    }
    TitlesFrame = new QWidget(ToolBar);
    TitlesFrame->setObjectName(QStringLiteral("fraDrawListTitles"));
    auto* titles = new QHBoxLayout(TitlesFrame);
    titles->setContentsMargins(8, 0, 0, 0);
    auto* lbl = new QLabel(U("表示項目:"), TitlesFrame);
    lbl->setObjectName(QStringLiteral("lblDrawListTitles"));
    Titles = new QComboBox(TitlesFrame);
    Titles->setObjectName(QStringLiteral("cboDrawListTitles"));
    Titles->setMinimumContentsLength(TitlesLength);
    titles->addWidget(lbl);
    titles->addWidget(Titles);
    // Once a widget sits in a QToolBar its visibility follows the action returned here, so the
    // action is kept along with the frame.
    TitlesAction = ToolBar->addWidget(TitlesFrame);
}

void ConditionPageToolBar::AddCellLegend()
{
    auto* spacer = new QWidget(ToolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolBar->addWidget(spacer);
    Legend = new QWidget(ToolBar);
    Legend->setObjectName(QStringLiteral("fraCellExp"));
    auto* legend = new QHBoxLayout(Legend);
    legend->setContentsMargins(4, 0, 8, 0);
    LegendNormal = swatch(Legend, "lblCellExpNormal");
    LegendLock = swatch(Legend, "lblCellExpLock");
    LegendRefer = swatch(Legend, "lblCellExpRefer");
    const std::pair<QLabel*, const char*> entries[] = {
        {LegendNormal, "入力セル"}, {LegendLock, "保護セル"}, {LegendRefer, "共通室内条件参照セル"}};
    for (const auto& [sw, text] : entries) {
        legend->addWidget(sw);
        auto* t = new QLabel(U(text), Legend);
        // The caption's name derives from its swatch, for example lblCellExpNormal gives
        // lblCellExpNormalText.
        t->setObjectName(sw->objectName() + QStringLiteral("Text"));
        legend->addWidget(t);
        legend->addSpacing(6);
    }
    ToolBar->addWidget(Legend);
}

void ConditionPageToolBar::SetIcons(QAction* PageView, QAction* ListView, QAction* EnterRight, QAction* EnterDown)
{
    IMainWindow* main = IMainWindow::Current();
    if (!main)
        return;
    const ImageList* images = main->ImageListNamed(QStringLiteral("ilsToolButton"));
    if (!images)
        return;
    // Keys and actions pair up by index, so both arrays must keep the same order. The list view's
    // picture is stored under リスト表示, not under the button's caption シート表示.
    const char* keys[] = {"ページ表示", "リスト表示", "EnterRight", "EnterDown"};
    QAction* actions[] = {PageView, ListView, EnterRight, EnterDown};
    for (int i = 0; i < 4; ++i)
        if (images->Exists(U(keys[i])))
            actions[i]->setIcon(QIcon(QPixmap::fromImage(images->Picture(U(keys[i])))));
}
