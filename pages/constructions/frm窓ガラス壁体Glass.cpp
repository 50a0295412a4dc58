// The constructions page: the window-glass page (glass classes, blinds,
// shading values) and the defaults of every new construction.
#include "pages/constructions/frm窓ガラス壁体.h"

#include "app/IMainWindow.h"
#include "model/clsWall.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modUtilityControl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>

// Fills the two glass class lists and turns the chosen class and blind settings into the SC and K
// cells of the value grid. A click stores the class's list and ID, and RefreshGlassValues looks
// the record up again from these whenever a class, blind type or blind state changes, so a choice
// must be stored before it runs. The blind handlers remember the last index they applied in the
// combo box's Tag property. SetNewWallDefaults stands apart and fills a wall passed in by the
// caller.
void frm窓ガラス壁体::LoadGlassClassLists()
{
    m_glassClasses.Load();
    const QIcon icon = modProjectModule::WallTypeIcon(2);
    for (std::int32_t belong = 1; belong <= 2; ++belong) {
        QListWidget* list = lvwGlassClassList[size_t(belong - 1)];
        const QSignalBlocker block(list);
        list->clear();
        const auto& records = m_glassClasses.List(belong);
        for (size_t i = 0; i < records.size(); ++i) {
            auto* item = new QListWidgetItem(icon, clsGlassClassList::ItemText(belong, int(i), records[i].Name), list);
            item->setData(Qt::UserRole, modProjectModule::MakeKey(records[i].ID, QStringLiteral("K")));
            item->setToolTip(modUtilityControl::PlainToolTip(clsGlassClassList::ToolTip(records[i])));
        }
    }
    // With signals blocked, adding or removing the second tab raises no tab change, so
    // ShowGlassClassTab is called by hand afterwards with whatever index is then current.
    const QSignalBlocker block(tabPageGlassClassList);
    if (m_glassClasses.List(2).empty() && tabPageGlassClassList->count() == 2)
        tabPageGlassClassList->removeTab(1);
    else if (tabPageGlassClassList->count() == 1 && !m_glassClasses.List(2).empty())
        tabPageGlassClassList->addTab(QStringLiteral("ユーザー"));
    ShowGlassClassTab(tabPageGlassClassList->currentIndex());
}

// TabIndex counts from 0 and CurrentGlassClassList from 1: tab 1 shows the second list and stores
// 2. A tab bar without a current tab gives -1, which is taken as the first.
void frm窓ガラス壁体::ShowGlassClassTab(int TabIndex)
{
    if (TabIndex < 0)
        TabIndex = 0;
    for (int j = 0; j < 2; ++j)
        lvwGlassClassList[size_t(j)]->setVisible(j == TabIndex);
    CurrentGlassClassList = TabIndex + 1;
}

void frm窓ガラス壁体::GlassClassClicked(int ListIndex, int ItemIndex)
{
    const GlassClassRecord* r = m_glassClasses.Record(ListIndex + 1, ItemIndex);
    if (!r)
        return;
    m_glassClassChosen = {ListIndex + 1, r->ID};
    cboGlassType->setCurrentIndex(modUtilityControl::FindItemData(cboGlassType, r->GlassTypeID));
    txtGlassClassName->setText(r->Name);
    RefreshGlassValues();
}

void frm窓ガラス壁体::RefreshGlassValues()
{
    // The values come from the class shown; without one (none chosen, or a
    // class the lists lack) there is nothing to take them from.
    const GlassClassRecord* r = m_glassClasses.Record(
        m_glassClassChosen.Belong, m_glassClasses.IndexOfID(m_glassClassChosen.Belong, m_glassClassChosen.ID));
    if (!r)
        return;
    std::array<bool, 3> closed{};
    for (int i = 0; i < 3; ++i)
        closed[size_t(i)] = modUtilityControl::GetItemData(cboBlindState[size_t(i)]) != 0;
    const auto values =
        clsGlassClassList::GlassValues(*r, modUtilityControl::GetItemData(cboBlindType), closed);
    clsEditFlexGrid* w = Wrapper(fgGlassValues);
    if (w)
        w->EventLock();
    for (int i = 0; i < 3; ++i) {
        // The third column has no SC written; it takes only a K.
        if (i != 2)
            fgGlassValues->setTextMatrix(1, 1 + i, values.SC[size_t(i)]);
        fgGlassValues->setTextMatrix(2, 1 + i, values.K[size_t(i)]);
    }
    if (w) {
        w->EventUnlock();
        w->setDataChanged(true);
    }
}

void frm窓ガラス壁体::BlindStateClicked(int Index)
{
    // An unchanged index leaves the grid alone. The isValid test matters for the first call: a
    // missing Tag reads as 0, so choosing item 0 would otherwise look already applied.
    QComboBox* c = cboBlindState[size_t(Index)];
    if (c->currentIndex() == c->property("Tag").toString().toInt() && c->property("Tag").isValid())
        return;
    RefreshGlassValues();
    c->setProperty("Tag", QString::number(c->currentIndex()));
}

void frm窓ガラス壁体::BlindTypeClicked()
{
    if (cboBlindType->currentIndex() == cboBlindType->property("Tag").toString().toInt()
        && cboBlindType->property("Tag").isValid())
        return;
    RefreshGlassValues();
    cboBlindType->setProperty("Tag", QString::number(cboBlindType->currentIndex()));
    // Item 0 of the blind type disables the three state boxes; a later item enables them.
    for (QComboBox* c : cboBlindState)
        modUtilityControl::SetControlEnabled(c, cboBlindType->currentIndex() > 0);
}

// Types 3 to 5 get 23 and 9, types 6 and 7 get 9 and 9, and types 8 and 9 get only α1. Type 1
// keeps just its type and name.
void frm窓ガラス壁体::SetNewWallDefaults(clsWall& Wall, const QString& Name, std::int32_t WallTypeID) const
{
    Wall.SetWallTypeID(WallTypeID);
    Wall.SetName(Name);
    switch (WallTypeID) {
    case 2:
        m_glassClasses.SetNewGlassDefaults(Wall);
        break;
    case 3:
    case 4:
    case 5:
        Wall.SetETDWallTypeID(3);
        for (int s = 1; s <= 3; ++s) {
            Wall.Setα1(s, QStringLiteral("23"));
            Wall.Setα2(s, QStringLiteral("9"));
        }
        break;
    case 6:
    case 7:
        for (int s = 1; s <= 3; ++s) {
            Wall.Setα1(s, QStringLiteral("9"));
            Wall.Setα2(s, QStringLiteral("9"));
        }
        break;
    case 8:
    case 9:
        for (int s = 1; s <= 3; ++s)
            Wall.Setα1(s, QStringLiteral("9"));
        break;
    default:
        break;
    }
    // Types 3, 6 and 8 get orientation 1; types 4, 5, 7 and 9 get 2.
    if (WallTypeID >= 3 && WallTypeID <= 9)
        Wall.SetPictureOrientationID(WallTypeID == 3 || WallTypeID == 6 || WallTypeID == 8 ? 1 : 2);
    // Comes last so that filling in defaults does not leave the wall flagged as edited.
    Wall.SetChanged(false);
}
