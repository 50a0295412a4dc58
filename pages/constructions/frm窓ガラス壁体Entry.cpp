// The constructions page: showing the current construction in its entry
// page (ShowWall) and storing the entry page back into it (StoreWall).
#include "pages/constructions/frm窓ガラス壁体.h"

#include "calc/ProjectModel.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/modDataConstants.h"
#include "data/modUtilityMath.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "pages/constructions/clsWallMaterialList.h"
#include "pages/constructions/modConstructionValues.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/NumberFormat.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modNumberEntry.h"
#include "ui/modUtilityControl.h"
#include "ui/modUtilityConvert.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

using modConstructionValues::Shown;

namespace {

// Carries a construction between its clsWall object and the controls of the entry page, in both
// directions. ShowWall fills the page chosen by CurrentPage, or empties it for a row without a
// construction, and then takes the edit manager's change baseline. StoreWall writes the page back
// into CurrentWall only when the manager reports a change against that baseline, so each showing
// has to end with the reset. What no visible control holds travels in "Tag" properties, in hidden
// columns of the layer grid and in m_glassClassChosen.
const QString fAlpha = QString::fromLatin1(modConstructionValues::FormatAlpha);
const QString fRt = QString::fromLatin1(modConstructionValues::FormatRt);
const QString fK = QString::fromLatin1(modConstructionValues::FormatK);
const QString fEaves = QString::fromLatin1(modConstructionValues::FormatEaves);

// Turns an exception of ValLong into 0. StoreWall relies on this: it has already reset the change
// baseline when it reads IDs, so an exception there would leave the construction half stored.
std::int32_t leadingLong(const QString& Text)
{
    try {
        return modUtilityMath::ValLong(Text);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

// Shows Wall without setting CurrentWall. The caller has to keep the two in step, since StoreWall
// writes the page into CurrentWall whatever was shown.
void frm窓ガラス壁体::ShowWall(const std::shared_ptr<clsWall>& Wall)
{
    // Before a kind is selected CurrentPage is -1, which would be an invalid index into the
    // control arrays below.
    if (CurrentPage < 0)
        return;
    // The cell writes up to the unlock fill the page and are not the user's entries, so the grids'
    // events are held back.
    mclsEditManager->FlexGridsEventLock();
    if (!Wall) {
        ShowEmpty();
    } else {
        txtWallName[size_t(CurrentPage)]->setText(Wall->Name());
        // The row already holds a construction; ShowEmpty enables the button again on an empty
        // row.
        cmdNew[size_t(CurrentPage)]->setEnabled(false);
        cmdNew[size_t(CurrentPage)]->setToolTip(QString());
        if (CurrentPage == 0)
            ShowEaves(*Wall);
        else if (CurrentPage == 1)
            ShowGlass(*Wall);
        else
            ShowLayered(*Wall);
    }
    mclsEditManager->FlexGridsEventUnlock();
    RefreshNaviButtons();
    // Has to come after the last control is filled, or the filling itself would count as a change
    // and the next StoreWall would mark the document modified.
    mclsEditManager->ChangeCheckReset();
}

// Clears and disables the entry controls of the current page, leaving the button for a new
// construction as the way in.
void frm窓ガラス壁体::ShowEmpty()
{
    const size_t page = size_t(CurrentPage);
    txtWallName[page]->clear();
    // The proposed symbol is derived from the name in the current list row or above it. The
    // tooltip shows it and the button's "Tag" keeps the same text.
    const QString proposal = GetNewWallName(CurrentWallTypeID, GetNameAtOrAbove(fgList->Row()));
    cmdNew[page]->setEnabled(true);
    cmdNew[page]->setToolTip(QStringLiteral("'") + proposal + QStringLiteral("' の新規作成"));
    cmdNew[page]->setProperty("Tag", proposal);
    auto refresh = [this](FlexGrid* g, bool enabled) {
        g->setEnabled(enabled);
        if (clsEditFlexGrid* w = Wrapper(g))
            w->RefreshColors();
    };
    if (CurrentPage == 0) {
        lblGlassRoofTypeName->clear();
        for (QLabel* l : lblGlassRoofValue)
            l->hide();
        modUtilityControl::SetControlEnabled(picGlassRoofType, false);
        cmdGlassRoofType->setEnabled(false);
        for (int c = 0; c < 9; ++c)
            fgGlassRoofValue->setTextMatrix(1, c, QString());
        refresh(fgGlassRoofValue, false);
    } else if (CurrentPage == 1) {
        CurrentGlassClassList = 1;
        // Belong 0 means that no class is shown, so none is left over from the construction shown
        // before.
        m_glassClassChosen = {};
        {
            // With the signal blocked, the tab's list is shown by the direct call below. That call
            // also works when tab 0 was already current, in which case Qt would send no signal.
            const QSignalBlocker block(tabPageGlassClassList);
            tabPageGlassClassList->setCurrentIndex(0);
        }
        ShowGlassClassTab(0);
        tabPageGlassClassList->setEnabled(false);
        modUtilityControl::SetControlEnabled(lvwGlassClassList[0], false);
        lvwGlassClassList[0]->scrollToTop();
        lvwGlassClassList[0]->clearSelection();
        lvwGlassClassList[0]->setCurrentItem(nullptr);
        txtGlassClassName->clear();
        modUtilityControl::SetControlEnabled(txtGlassClassName, false);
        for (QComboBox* c : {cboGlassType, cboBlindType, cboBlindState[0], cboBlindState[1], cboBlindState[2]}) {
            c->setCurrentIndex(-1);
            modUtilityControl::SetControlEnabled(c, false);
        }
        cboNetGlassRate->setCurrentIndex(-1);
        // Clearing the index is not enough for an editable box, where a typed text can stand
        // without a selected item.
        cboNetGlassRate->setEditText(QString());
        modUtilityControl::SetControlEnabled(cboNetGlassRate, false);
        cboDefaultGlassRoof->setCurrentIndex(-1);
        modUtilityControl::SetControlEnabled(cboDefaultGlassRoof, false);
        // Row 1 has values in columns 1 and 2 only, while row 2 has three; ShowGlass and StoreWall
        // keep to the same layout.
        fgGlassValues->setTextMatrix(1, 1, QString());
        fgGlassValues->setTextMatrix(1, 2, QString());
        for (int c = 1; c <= 3; ++c)
            fgGlassValues->setTextMatrix(2, c, QString());
        refresh(fgGlassValues, false);
    } else {
        clsEditFlexGrid* layers = Wrapper(fgWallMaterials);
        layers->ClearData();
        layers->SetRowLines(-1, 2);
        layers->RowNumberRefresh(-1, 0);
        refresh(fgWallMaterials, false);
        if (CurrentPage == 2)
            modUtilityControl::SetControlEnabled(cboETDWallType, false);
        FlexGrid* values = ValueGrid();
        // Row 2 of the ground grid is left alone, because the ground kinds have no α2 value to
        // show or store.
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 3; ++c)
                if (!(values == fgGroundWallValues && r == 2))
                    values->setTextMatrix(r, c, QString());
        refresh(values, false);
        for (QRadioButton* o : optWallOrientation) {
            // Qt does not let the checked button of an exclusive group be unchecked, so
            // exclusiveness is lifted for the moment in which both are cleared.
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
            o->setEnabled(false);
        }
        picWallFrame->setEnabled(false);
        picWall->clear();
        picWall->setEnabled(false);
    }
}

void frm窓ガラス壁体::ShowEaves(const clsWall& Wall)
{
    const std::int32_t shape = Wall.GlassRoofTypeID();
    lblGlassRoofTypeName->setText(modDataConstants::ConstantName(1004, shape));
    picGlassRoofType->setProperty("Tag", QString::number(shape));
    ShowGlassRoofPicture(shape);
    modUtilityControl::SetControlEnabled(picGlassRoofType, true);
    ShowEavesValueColumns(shape);
    cmdGlassRoofType->setEnabled(true);
    // Cell i shows value i + 1. Hidden columns are filled as well, but StoreWall writes them back
    // as empty.
    for (int i = 0; i < 9; ++i)
        fgGlassRoofValue->setTextMatrix(1, i, Shown(Wall.GlassRoofValue(i + 1), fEaves));
    fgGlassRoofValue->setEnabled(true);
    if (clsEditFlexGrid* w = Wrapper(fgGlassRoofValue))
        w->RefreshColors();
}

void frm窓ガラス壁体::ShowGlass(const clsWall& Wall)
{
    // Any value other than 2 is shown in the first list, so a stored 0 also gives list 1.
    CurrentGlassClassList = Wall.GlassClassBelongID() == 2 ? 2 : 1;
    m_glassClassChosen = {CurrentGlassClassList, Wall.GlassClassID()};
    QListWidget* shown = nullptr;
    if (CurrentGlassClassList == 2 && tabPageGlassClassList->count() < 2) {
        CurrentGlassClassList = 1;
        // The construction belongs to the second list, but that tab is not there. With no class
        // chosen, StoreWall leaves the stored class IDs untouched, while the name and values
        // further down still come from the construction.
        m_glassClassChosen = {};
        {
            const QSignalBlocker block(tabPageGlassClassList);
            tabPageGlassClassList->setCurrentIndex(0);
        }
        ShowGlassClassTab(0);
        lvwGlassClassList[0]->clearSelection();
        lvwGlassClassList[0]->setCurrentItem(nullptr);
    } else {
        {
            const QSignalBlocker block(tabPageGlassClassList);
            tabPageGlassClassList->setCurrentIndex(CurrentGlassClassList - 1);
        }
        ShowGlassClassTab(CurrentGlassClassList - 1);
        shown = lvwGlassClassList[size_t(CurrentGlassClassList - 1)];
        const int index = m_glassClasses.IndexOfID(CurrentGlassClassList, Wall.GlassClassID());
        // Marking the stored class is not a choice by the user, so the list's signals are blocked.
        const QSignalBlocker block(shown);
        if (index >= 0 && index < shown->count()) {
            shown->setCurrentRow(index);
            // Scrolling to the top first makes the item's final position independent of where the
            // list stood before.
            shown->scrollToTop();
            shown->scrollToItem(shown->item(index));
        } else {
            shown->clearSelection();
            shown->setCurrentItem(nullptr);
        }
    }
    {
        // Highlights the first item of the list not shown: always when that is the first list, but
        // for the second list only if it had a selection. This leaves m_glassClassChosen as it is,
        // so the highlight is never stored as the class.
        QListWidget* other = lvwGlassClassList[CurrentGlassClassList == 1 ? 1 : 0];
        const QSignalBlocker block(other);
        if (other->count() > 0 && (CurrentGlassClassList == 2 || !other->selectedItems().isEmpty()))
            other->setCurrentRow(0);
    }
    tabPageGlassClassList->setEnabled(true);
    for (QListWidget* l : lvwGlassClassList)
        modUtilityControl::SetControlEnabled(l, true);

    txtGlassClassName->setText(Wall.GlassClassName());
    modUtilityControl::SetControlEnabled(txtGlassClassName, true);
    cboGlassType->setCurrentIndex(modUtilityControl::FindItemData(cboGlassType, Wall.GlassTypeID()));
    modUtilityControl::SetControlEnabled(cboGlassType, true);
    cboNetGlassRate->setCurrentIndex(-1);
    cboNetGlassRate->setEditText(Shown(Wall.NetGlassRate(), QString::fromLatin1(modConstructionValues::FormatNetGlassRate)));
    modUtilityControl::SetControlEnabled(cboNetGlassRate, true);
    cboBlindType->setCurrentIndex(modUtilityControl::FindItemData(cboBlindType, Wall.BlindTypeID()));
    // The "Tag" remembers the index as shown, here and for the three state boxes below.
    cboBlindType->setProperty("Tag", QString::number(cboBlindType->currentIndex()));
    modUtilityControl::SetControlEnabled(cboBlindType, true);
    for (int i = 0; i < 3; ++i) {
        QComboBox* c = cboBlindState[size_t(i)];
        // The states can be set only with a blind type beyond the first item; index 0 and no
        // selection both disable them.
        modUtilityControl::SetControlEnabled(c, cboBlindType->currentIndex() > 0);
        // True is the item with data -1 and false the one with data 0. StoreWall reads any value
        // other than 0 as true.
        c->setCurrentIndex(modUtilityControl::FindItemData(c, Wall.BlindState(i + 1) ? -1 : 0));
        c->setProperty("Tag", QString::number(c->currentIndex()));
    }
    int n = modUtilityControl::FindItemData(cboDefaultGlassRoof, Wall.DefaultGlassRoofID());
    if (n < 1)
        n = 1;
    cboDefaultGlassRoof->setCurrentIndex(cboDefaultGlassRoof->count() < n ? -1 : n - 1);
    modUtilityControl::SetControlEnabled(cboDefaultGlassRoof, true);
    // Step t fills column t + 1: t = 1 puts SC(2) into cell (1, 2) and K(2) into cell (2, 2). For
    // t = 2 there is only a K value.
    for (int t = 0; t < 3; ++t) {
        if (t != 2)
            fgGlassValues->setTextMatrix(1, 1 + t, Shown(Wall.SC(t + 1), fK));
        fgGlassValues->setTextMatrix(2, 1 + t, Shown(Wall.K(t + 1), fK));
    }
    fgGlassValues->setEnabled(true);
    if (clsEditFlexGrid* w = Wrapper(fgGlassValues))
        w->RefreshColors();
}

void frm窓ガラス壁体::ShowLayered(const clsWall& Wall)
{
    clsEditFlexGrid* layers = Wrapper(fgWallMaterials);
    layers->ClearData();
    layers->SetRowLines(-1, 2);
    layers->RowNumberRefresh(-1, 0);
    const int first = fgWallMaterials->FixedRows();
    // The locks are set for all rows, including those that stay empty; filled rows are done again
    // below, once their cells hold the layer's data.
    for (int r = first; r < fgWallMaterials->Rows(); ++r)
        RefreshLayerRowLocks(r);
    fgWallMaterials->setEnabled(true);
    clsWallMaterialList materials;
    // The material list is needed only to turn the IDs of layers into numbers, so it is not loaded
    // for a construction without layers.
    if (Wall.LayerCount() > 0)
        materials.Load();
    // Keeps the writes inside the rows the grid has.
    const int count = std::min<int>(Wall.LayerCount(), fgWallMaterials->Rows() - first);
    for (int i = 0; i < count; ++i) {
        const int r = first + i;
        const WallLayerData layer = Wall.Layer(i);
        // A layer with BelongID 0 has no entry in a material list. It shows the number 0, and its
        // ID cells 7 and 8 are not filled.
        if (layer.BelongID == 0) {
            layers->SetCellText(r, 1, QStringLiteral("0"));
        } else {
            // The IDs stay in the hidden cells even when the list is not
            // available (no user materials), so that a store keeps them.
            fgWallMaterials->setTextMatrix(r, 7, QString::number(layer.BelongID));
            fgWallMaterials->setTextMatrix(r, 8, QString::number(layer.MaterialID));
            layers->SetCellText(r, 1, QString::number(materials.NumberOf(layer.BelongID, layer.MaterialID)));
        }
        fgWallMaterials->setTextMatrix(r, 2, layer.Name);
        layers->SetCellText(r, 3, layer.Thick);
        layers->SetCellText(r, 4, layer.λ);
        layers->SetCellText(r, 5, layer.R);
        fgWallMaterials->setTextMatrix(r, 6, layer.PictureFileTitle);
        SetLayerRowIcon(r, layer.PictureFileTitle);
        RefreshLayerRowLocks(r);
    }
    fgWallMaterials->Select(first, 1);
    fgWallMaterials->ShowCell(first, 1);
    // One layer row with a thickness is enough to lock the three K cells in row 4. They can be
    // typed only while the thickness column is blank in every row; cells holding only spaces count
    // as blank.
    bool noThickness = true;
    for (int r = first; r < fgWallMaterials->Rows() && noThickness; ++r)
        if (!fgWallMaterials->TextMatrix(r, 3).trimmed().isEmpty())
            noThickness = false;
    FlexGrid* values = ValueGrid();
    clsEditFlexGrid* v = Wrapper(values);
    v->setCellLocked(4, 1, 4, 3, !noThickness);
    if (CurrentPage == 2) {
        cboETDWallType->setCurrentIndex(modUtilityControl::FindItemData(cboETDWallType, Wall.ETDWallTypeID()));
        modUtilityControl::SetControlEnabled(cboETDWallType, true);
    }
    // Kinds 8 and 9 use the ground grid, where the α2 row is skipped.
    const bool ground = Wall.WallTypeID() == 8 || Wall.WallTypeID() == 9;
    for (int s = 1; s <= 3; ++s) {
        values->setTextMatrix(1, s, Shown(Wall.α1(s), fAlpha));
        if (!ground)
            values->setTextMatrix(2, s, Shown(Wall.α2(s), fAlpha));
        values->setTextMatrix(3, s, Shown(Wall.Rt(s), fRt));
        values->setTextMatrix(4, s, Shown(Wall.K(s), fK));
    }
    values->setEnabled(true);
    v->RefreshColors();
    for (QRadioButton* o : optWallOrientation)
        o->setEnabled(true);
    // Orientation 1 checks the first button and any other value the second, so an unset
    // orientation is shown, and later stored, as 2.
    optWallOrientation[Wall.PictureOrientationID() == 1 ? 0 : 1]->setChecked(true);
    fgWallMaterials->Select(first, 2);
    fgWallMaterials->ShowCell(first, 2);
    values->Select(1, 1);
    values->ShowCell(1, 1);
    layers->RefreshColors();
    picWallFrame->setEnabled(true);
    picWall->setEnabled(true);
    // Drawn at the end, when the layer rows and the orientation are in place.
    DrawWallSection();
}

// Writes the visible entry page into CurrentWall. Calling it without a pending change costs only
// the check, so handlers may call it freely.
void frm窓ガラス壁体::StoreWall()
{
    if (!CurrentWall || !mclsEditManager || CurrentPage < 0)
        return;
    // ChangeCheck compares the controls with the baseline before Changed is read. A flag set by
    // hand, as after choosing an eaves shape, is reported through Changed as well.
    mclsEditManager->ChangeCheck();
    if (!mclsEditManager->Changed())
        return;
    if (clsDataDocument* document = clsDataDocument::Current())
        document->DataAccess().SetModified(true);
    // The controls are not altered below, so the baseline taken here equals what gets stored, and
    // a second call without a new entry returns early.
    mclsEditManager->ChangeCheckReset();

    clsWall& w = *CurrentWall;
    w.SetName(txtWallName[size_t(CurrentPage)]->text());
    if (CurrentPage == 0) {
        w.SetGlassRoofTypeID(leadingLong(picGlassRoofType->property("Tag").toString()));
        // A dimension the shape does not use is stored as empty. After a change to a shape that
        // does not use dimension 5, for example, column 4 is hidden and its old value is dropped.
        for (int i = 1; i <= 9; ++i)
            w.SetGlassRoofValue(i, fgGlassRoofValue->ColHidden(i - 1) ? QString()
                                                                       : fgGlassRoofValue->TextMatrix(1, i - 1));
    } else if (CurrentPage == 1) {
        // The class whose name and values are shown, not whatever the list
        // of the tab shown highlights: the two never disagree in the store.
        if (m_glassClassChosen.Belong != 0) {
            w.SetGlassClassBelongID(m_glassClassChosen.Belong);
            w.SetGlassClassID(m_glassClassChosen.ID);
        }
        w.SetGlassClassName(txtGlassClassName->text());
        // The kind, like the name above, is stored from the page and not looked up from the class,
        // so the construction keeps its own copy of both.
        w.SetGlassTypeID(modUtilityControl::GetItemData(cboGlassType));
        // The ratio as the box shows it, rounded to its places; a text that
        // is no ratio keeps the stored one (the box's check says why).
        const QString rateFormat = QString::fromLatin1(modConstructionValues::FormatNetGlassRate);
        if (modNumberEntry::RefusalMessage(cboNetGlassRate->currentText(), rateFormat).isEmpty())
            w.SetNetGlassRate(modUtilityConvert::FormatNumberText(cboNetGlassRate->currentText(), rateFormat));
        w.SetBlindTypeID(modUtilityControl::GetItemData(cboBlindType));
        for (int s = 1; s <= 3; ++s)
            w.SetBlindState(s, modUtilityControl::GetItemData(cboBlindState[size_t(s - 1)]) != 0);
        // No selection is stored as 0. Otherwise the ID is parsed from the key text kept under the
        // item's second user role; the prefix ParseKey also returns is not used here.
        if (cboDefaultGlassRoof->currentIndex() < 0) {
            w.SetDefaultGlassRoofID(0);
        } else {
            QString prefix;
            w.SetDefaultGlassRoofID(modProjectModule::ParseKey(
                cboDefaultGlassRoof->itemData(cboDefaultGlassRoof->currentIndex(), Qt::UserRole + 1).toString(),
                prefix));
        }
        for (int t = 0; t < 3; ++t) {
            // The texts go through the same format as in ShowGlass, so the construction holds the
            // values as the page displays them.
            if (t != 2)
                w.SetSC(t + 1, Shown(fgGlassValues->TextMatrix(1, 1 + t), fK));
            w.SetK(t + 1, Shown(fgGlassValues->TextMatrix(2, 1 + t), fK));
        }
    } else {
        // The layers are rebuilt from the grid in row order. Empty rows are skipped, so gaps
        // close: with only the first and third rows filled, the construction gets layers 0 and 1,
        // which are shown in adjacent rows next time.
        w.ClearLayers();
        const int first = fgWallMaterials->FixedRows();
        for (int r = first; r < fgWallMaterials->Rows(); ++r) {
            bool any = false;
            // Column 0 does not count, but the picture column and the hidden ID columns do. A cell
            // with only blanks also makes the row a layer, as the text is not trimmed.
            for (int c = 1; c < fgWallMaterials->Cols() && !any; ++c)
                any = !fgWallMaterials->TextMatrix(r, c).isEmpty();
            if (!any)
                continue;
            WallLayerData layer;
            // Taken from the hidden cells and not from the number in column 1, so the material
            // reference survives even when the material list could not supply a number.
            layer.BelongID = leadingLong(fgWallMaterials->TextMatrix(r, 7));
            layer.MaterialID = leadingLong(fgWallMaterials->TextMatrix(r, 8));
            layer.Name = fgWallMaterials->TextMatrix(r, 2);
            layer.Thick = fgWallMaterials->TextMatrix(r, 3);
            layer.λ = fgWallMaterials->TextMatrix(r, 4);
            layer.R = fgWallMaterials->TextMatrix(r, 5);
            layer.PictureFileTitle = fgWallMaterials->TextMatrix(r, 6);
            w.AddLayer(layer);
        }
        if (CurrentPage == 2)
            w.SetETDWallTypeID(modUtilityControl::GetItemData(cboETDWallType));
        FlexGrid* values = ValueGrid();
        // Decided by the construction's own kind, as in ShowLayered, so both treat the α2 row
        // alike. For the ground kinds the stored α2 is left as it is.
        const bool ground = w.WallTypeID() == 8 || w.WallTypeID() == 9;
        for (int s = 1; s <= 3; ++s) {
            w.Setα1(s, values->TextMatrix(1, s));
            if (!ground)
                w.Setα2(s, values->TextMatrix(2, s));
            w.SetRt(s, values->TextMatrix(3, s));
            w.SetK(s, values->TextMatrix(4, s));
        }
        w.SetPictureOrientationID(optWallOrientation[0]->isChecked() ? 1 : 2);
    }
    // Reached only when a change was stored. There may be no rooms object yet, in which case there
    // is nothing to flag.
    if (clsRooms* rooms = ProjectModel::Current().Rooms.get())
        rooms->SetLoadCalcNeedFlag(true);
}
