// The constructions page: life cycle, kinds and tabs, the list and its rows,
// navigation, new constructions and symbols, main-window events and the
// pop-up menu.
#include "pages/constructions/frm窓ガラス壁体.h"

#include "app/IMainWindow.h"
#include "calc/ProjectModel.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "data/clsRegistry.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "pages/constructions/frm壁体材料の選択.h"
#include "pages/constructions/frm壁体材料図の選択.h"
#include "pages/constructions/modConstructionValues.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/GridColumnFit.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/clsPopupMenu.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modTextEntry.h"
#include "ui/modUtilityControl.h"
#include "ui/modUtilityFormWidgets.h"

#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kListDataRows = 100;
constexpr int kListRowHeight = 315;

} // namespace

frm窓ガラス壁体::frm窓ガラス壁体(QWidget* parent)
    : DocumentPage(parent)
{
    ShowModal = [](QDialog& Dialog) { Dialog.exec(); };
    BuildControls();
    SetHelpContextID(38);
}

frm窓ガラス壁体::~frm窓ガラス壁体()
{
    if (m_loaded)
        Unload();
    // The entry controls and grids store the page when the focus leaves
    // them, and the focus may leave them while the page's members are going
    // (the page closed with the focus in a grid): their handlers stop here.
    modUtilityForm::DetachControls(this);
}

clsWalls* frm窓ガラス壁体::Walls() const
{
    return ProjectModel::Current().Walls.get();
}

int frm窓ガラス壁体::DataRowFirst() const
{
    return fgList->FixedRows();
}

int frm窓ガラス壁体::DataRowLast() const
{
    return fgList->Rows() - 1;
}

void frm窓ガラス壁体::Load()
{
    mclsEditManager = new clsEditManager(this);
    mclsEditManager->InitClass(this);
    mclsEditManager->ChangeCheckExcludeAdd(fgList);
    mPopupMenu = new clsPopupMenu(this);
    mPopupMenu->InitClass();
    connect(mPopupMenu, &clsPopupMenu::Click, this, [this](int, const QString& Tag, int) {
        if (Tag == QStringLiteral("壁体の新規作成"))
            NewWallClick();
        else if (IMainWindow* main = IMainWindow::Current())
            main->CommandDo(Tag);
    });
    ConnectEditManager();
    ConnectHandlers();
    if (IMainWindow* main = IMainWindow::Current())
        main->setEditManager(mclsEditManager);

    const int listWidth = clsRegistry::Program().GetFormSettingLong(this, QStringLiteral("ListWidth"), 2595 + 300);
    splPane->setSizes({std::max(listWidth / 15, 60), std::max(width() - listWidth / 15, 200)});
    SetHelpContextID(38);
    SetupControls();
    SetGridColors();
    CurrentPage = -1;
    m_loaded = true;
    // Without an open document and its model there is nothing to show.
    if (!clsDataDocument::Current() || !Walls())
        return;
    {
        clsDocumentGeneral general;
        CurrentWallTypeID = modConstructionValues::StartingWallType(general.ValueLong(501));
    }
    SelectWallType(CurrentWallTypeID);
}

void frm窓ガラス壁体::Unload()
{
    if (!m_loaded)
        return;
    // A cell still in edit goes into the construction now, while the page
    // is whole; one that its checks refuse is dropped.
    FlexGrid::FinishEdits(this);
    m_loaded = false;
    mfrm壁体材料図の選択.reset();
    mfrm壁体材料の選択.reset();
    const QList<int> sizes = splPane->sizes();
    if (!sizes.isEmpty())
        clsRegistry::Program().SaveFormSettingLong(this, QStringLiteral("ListWidth"), sizes.first() * 15);
    if (IMainWindow* main = IMainWindow::Current(); main && main->EditManager() == mclsEditManager)
        main->setEditManager(nullptr);
    if (mclsEditManager) {
        mclsEditManager->TermClass();
        delete mclsEditManager;
        mclsEditManager = nullptr;
    }
    if (mPopupMenu) {
        mPopupMenu->TermClass();
        delete mPopupMenu;
        mPopupMenu = nullptr;
    }
}

// --- Kinds and the list ---

void frm窓ガラス壁体::SelectWallType(std::int32_t WallTypeID)
{
    if (WallTypeID < 1 || WallTypeID > 9)
        WallTypeID = 1;
    // A refused entry page keeps its kind: the tab goes back.
    if (m_loaded && !EntryPageLeavable()) {
        const QSignalBlocker block(tabPage);
        tabPage->setCurrentIndex(CurrentWallTypeID - 1);
        return;
    }
    // The position of the kind shown so far (none before the first kind is
    // shown, so that the starting kind opens at its top).
    if (CurrentPage >= 0 && CurrentWallTypeID >= 1 && CurrentWallTypeID <= 9) {
        ListPosition& p = ListPositions[size_t(CurrentWallTypeID - 1)];
        p.Row = fgList->Row();
        p.TopRow = fgList->TopRow();
    }
    // A kind switch stores the construction shown (its controls are left).
    if (m_loaded && CurrentWall)
        StoreWall();
    CurrentWallTypeID = WallTypeID;
    CurrentPage = modConstructionValues::PageIndexOfWallType(WallTypeID);
    {
        const QSignalBlocker block(tabPage);
        tabPage->setCurrentIndex(WallTypeID - 1);
    }
    LoadWallList(WallTypeID);
    SetHelpContextID(modConstructionValues::HelpContextOfWallType(WallTypeID));
}

void frm窓ガラス壁体::LoadWallList(std::int32_t WallTypeID)
{
    // The construction shown so far was stored by the kind selection.
    CurrentWall.reset();
    clsEditFlexGrid* w = Wrapper(fgList);
    w->SetRedraw(false);
    w->EventLock();
    w->ClearData();
    for (int r = 0; r < DataRowFirst(); ++r)
        fgList->setTextMatrix(r, 1, clsWalls::WallTypeName(WallTypeID) + QStringLiteral("記号"));
    int row = DataRowFirst();
    std::vector<std::shared_ptr<clsWall>> walls;
    if (clsWalls* all = Walls())
        for (const auto& wall : all->ItemEnum())
            if (wall->WallTypeID() == WallTypeID)
                walls.push_back(wall);
    // A kind with more constructions than the list's rows: the list grows
    // so that every construction has its row.
    const int rows = std::max<int>(kListDataRows, int(walls.size()));
    w->setMaxDataRows(rows);
    w->setMinDataRows(rows);
    fgList->setRows(DataRowFirst() + rows);
    for (const auto& wall : walls)
        SetListRow(row++, wall.get());
    w->SetDataRowHeight(kListRowHeight);
    w->RowNumberRefresh(-1, 0);
    // The symbols show whole beside their icons.
    GridColumnFit::WidenToTexts(*fgList, {1});
    const ListPosition& p = ListPositions[size_t(WallTypeID - 1)];
    const int current = p.Row >= DataRowFirst() && p.Row <= DataRowLast() ? p.Row : DataRowFirst();
    fgList->Select(current, 1);
    if (fgList->isVisible()) {
        // The kind's remembered top row, and the current row brought into
        // view.
        if (p.TopRow >= 0)
            fgList->setTopRow(p.TopRow);
        fgList->ShowCell(current, 1);
    } else {
        // The page loading: the grid is not laid out and its view has no
        // height yet, so that ShowCell would scroll the current row above
        // that empty view and the list would open a row down, its first
        // row hidden. The list opens with the current row at its top.
        fgList->setTopRow(current);
    }
    w->EventUnlock();
    w->SetRedraw(true);

    lblWallName[size_t(CurrentPage)]->setText(clsWalls::WallTypeName(WallTypeID) + QStringLiteral("記号:"));
    // The entry grids are greyed only while the list's current row holds no
    // construction, one that its symbol has not made yet (ShowEmpty): a
    // paste onto them says so, naming the symbol as the list's title does.
    const QString nameless = clsWalls::WallTypeName(WallTypeID) + SymbolCaption() + QStringLiteral("がないため");
    for (FlexGrid* g : EntryGrids())
        if (clsEditFlexGrid* entry = Wrapper(g))
            entry->setDisabledPasteReason(nameless);
    if (WallTypeID == 1 || WallTypeID == 2) {
        fraLayers->hide();
        if (WallTypeID == 2)
            FillDefaultGlassRoofCombo();
    } else {
        QVBoxLayout* slot = layerSlots[size_t(CurrentPage - 2)];
        if (slot->indexOf(fraLayers) < 0) {
            fraLayers->setParent(fraPage[size_t(CurrentPage)]);
            slot->addWidget(fraLayers);
        }
        fraLayers->show();
    }
    stkPages->setCurrentIndex(CurrentPage);
    ShowRowWall(fgList->Row());
}

void frm窓ガラス壁体::FillDefaultGlassRoofCombo()
{
    const QSignalBlocker block(cboDefaultGlassRoof);
    cboDefaultGlassRoof->clear();
    cboDefaultGlassRoof->addItem(QStringLiteral("(なし)"));
    cboDefaultGlassRoof->setItemData(0, QStringLiteral("K0"), Qt::UserRole + 1);
    const QIcon icon = modProjectModule::WallTypeIcon(1);
    if (clsWalls* all = Walls()) {
        for (const auto& wall : all->ItemEnum()) {
            if (wall->WallTypeID() != 1)
                continue;
            cboDefaultGlassRoof->addItem(icon, wall->Name());
            cboDefaultGlassRoof->setItemData(cboDefaultGlassRoof->count() - 1,
                                             modProjectModule::MakeKey(wall->ID(), QStringLiteral("K")),
                                             Qt::UserRole + 1);
        }
    }
}

void frm窓ガラス壁体::SetListRow(int Row, const clsWall* Wall)
{
    if (!Wall)
        return;
    clsEditFlexGrid* w = Wrapper(fgList);
    w->EventLock();
    SetRowWallID(Row, Wall->ID());
    // The kind's icon before the symbol; a cell keeps the icon it has.
    if (fgList->CellPicture(Row, 1).isNull())
        fgList->setCellPicture(Row, 1, modProjectModule::WallTypeIcon(Wall->WallTypeID()));
    fgList->setTextMatrix(Row, 1, Wall->Name());
    w->EventUnlock();
}

std::int32_t frm窓ガラス壁体::GetRowWallID(int Row) const
{
    if (Row < 0 || Row >= fgList->Rows())
        return 0;
    const QVariant data = fgList->RowData(Row);
    return data.isValid() ? data.toInt() : 0;
}

void frm窓ガラス壁体::SetRowWallID(int Row, std::int32_t ID)
{
    if (Row < 0 || Row >= fgList->Rows())
        return;
    fgList->setRowData(Row, ID);
}

void frm窓ガラス壁体::ShowRowWall(int Row)
{
    const std::int32_t id = GetRowWallID(Row);
    CurrentWall = id != 0 && Walls() ? Walls()->Item(id) : nullptr;
    ShowWall(CurrentWall);
}

std::shared_ptr<clsWall> frm窓ガラス壁体::CreateWall(int Row, std::int32_t WallTypeID, const QString& Name)
{
    std::shared_ptr<clsWall> wall = Walls()->NewItem();
    SetNewWallDefaults(*wall, Name, WallTypeID);
    StoreRowWall(Row, wall);
    return wall;
}

void frm窓ガラス壁体::StoreRowWall(int Row, const std::shared_ptr<clsWall>& Wall)
{
    std::int32_t before = -1;
    for (int r = Row + 1; r <= DataRowLast(); ++r) {
        if (GetRowWallID(r) > 0) {
            before = GetRowWallID(r);
            break;
        }
    }
    Walls()->Update(Wall, before, -1);
    if (clsDataDocument* document = clsDataDocument::Current())
        document->DataAccess().SetModified(true);
    SetRowWallID(Row, Wall->ID());
}

QString frm窓ガラス壁体::GetNameAtOrAbove(int Row) const
{
    for (int r = Row; r >= DataRowFirst(); --r) {
        const std::int32_t id = GetRowWallID(r);
        if (id == 0 || !Walls())
            continue;
        if (auto wall = Walls()->Item(id))
            return wall->Name();
    }
    return QString();
}

QString frm窓ガラス壁体::GetNewWallName(std::int32_t WallTypeID, const QString& BaseName) const
{
    return Walls() ? modConstructionValues::NewWallName(*Walls(), WallTypeID, BaseName) : QString();
}

void frm窓ガラス壁体::RefreshNaviButtons()
{
    const bool back = fgList->Row() > DataRowFirst();
    const bool next = fgList->Row() != fgList->Rows() - 1;
    if (cmdNavi[0]->isEnabled() != back)
        cmdNavi[0]->setEnabled(back);
    if (cmdNavi[1]->isEnabled() != next)
        cmdNavi[1]->setEnabled(next);
}

void frm窓ガラス壁体::RefreshTabImage(std::int32_t WallTypeID)
{
    if (WallTypeID < 1 || WallTypeID > 9)
        return;
    const bool has = Walls() && Walls()->TypeCount(WallTypeID) > 0;
    tabPage->setTabIcon(WallTypeID - 1, has ? modProjectModule::WallTypeIcon(WallTypeID) : QIcon());
}

void frm窓ガラス壁体::NaviClick(int Index)
{
    const int row = fgList->Row() + (Index == 1 ? 1 : -1);
    if (row < DataRowFirst() || row > DataRowLast() || !EntryPageLeavable())
        return;
    fgList->Select(row, fgList->Col());
    fgList->ShowCell(row, fgList->Col());
}

// --- New constructions and symbols ---

void frm窓ガラス壁体::NewWallClick()
{
    if (CurrentPage < 0 || !Walls())
        return;
    const QString name = cmdNew[size_t(CurrentPage)]->property("Tag").toString();
    const int row = fgList->Row();
    CreateWall(row, CurrentWallTypeID, name);
    ShowRowWall(row);
    SetListRow(row, CurrentWall.get());
    RefreshTabImage(CurrentWallTypeID);
    FocusNewWallEntry();
}

void frm窓ガラス壁体::FocusNewWallEntry()
{
    if (CurrentPage == 0)
        cmdGlassRoofType->setFocus();
    else if (CurrentPage == 1)
        lvwGlassClassList[0]->setFocus();
    else
        fgWallMaterials->setFocus();
}

void frm窓ガラス壁体::ListCellEdited(int Row, int Col)
{
    clsEditFlexGrid* w = Wrapper(fgList);
    if (!w || !w->EventEnabled() || Col != 1 || Row < DataRowFirst() || !Walls())
        return;
    ApplyWallName(Row, fgList->TextMatrix(Row, 1));
    if (Row == fgList->Row())
        ShowRowWall(Row);
    // A Tab that ended this entry, on the new row or over a construction's
    // symbol, goes on past the symbol box, which holds the symbol just
    // typed, to where the construction is entered next, so that what is
    // typed after it never replaces the symbol.
    m_symbolTypedInList = true;
    QTimer::singleShot(0, this, [this] { m_symbolTypedInList = false; });
}

void frm窓ガラス壁体::WallNameValidate()
{
    if (CurrentPage < 0 || !Walls())
        return;
    // The box drops the blanks around the symbol; a symbol typed on an
    // empty row makes the construction, shown as made.
    const int row = fgList->Row();
    if (ApplyWallName(row, txtWallName[size_t(CurrentPage)]->text().trimmed()))
        ShowRowWall(row);
}

bool frm窓ガラス壁体::ApplyWallName(int Row, const QString& Text)
{
    const std::int32_t id = GetRowWallID(Row);
    std::shared_ptr<clsWall> wall = id ? Walls()->Item(id) : nullptr;
    QLineEdit* box = CurrentPage >= 0 && Row == fgList->Row() ? txtWallName[size_t(CurrentPage)] : nullptr;
    bool made = false;
    if (!wall) {
        // A blank symbol on an empty row makes nothing, and leaves the row
        // and the box empty.
        if (Text.trimmed().isEmpty()) {
            clsEditFlexGrid* w = Wrapper(fgList);
            w->EventLock();
            fgList->setTextMatrix(Row, 1, QString());
            w->EventUnlock();
            if (box)
                box->setText(QString());
            return false;
        }
        wall = CreateWall(Row, CurrentWallTypeID, Text);
        RefreshTabImage(CurrentWallTypeID);
        made = true;
    } else if (const EntryRuling refusal = modTextEntry::NameRefusal(Text, wall->Name(), SymbolCaption());
               !refusal.IsNone()) {
        StatusNotice(refusal);
    } else if (wall->Name() != Text) {
        wall->SetName(Text);
        if (clsDataDocument* document = clsDataDocument::Current())
            document->DataAccess().SetModified(true);
    }
    SetListRow(Row, wall.get());
    if (box)
        box->setText(wall->Name());
    return made;
}

QString frm窓ガラス壁体::SymbolCaption()
{
    return QStringLiteral("記号");
}

void frm窓ガラス壁体::StatusNotice(const QString& Message)
{
    if (mclsEditManager)
        mclsEditManager->EntryNotice(Message);
}

void frm窓ガラス壁体::StatusNotice(const EntryRuling& Ruling)
{
    if (mclsEditManager)
        mclsEditManager->EntryNotice(Ruling);
}

// --- Committing ---

bool frm窓ガラス壁体::CommitActiveEdit()
{
    QWidget* active = clsEditManager::ApplicationActiveControl();
    if (!active || !isAncestorOf(active))
        return true;
    // An open cell edit is ended first (the grid applies the value); the
    // grid's own check then runs as when the focus leaves it, so that the
    // eaves dimensions are never stored unchecked.
    if (auto* grid = qobject_cast<FlexGrid*>(active); grid && grid->EditWindow())
        grid->setCol(grid->Col());
    return ValidateControl(active);
}

void frm窓ガラス壁体::DataUpdate(bool& Cancel)
{
    Cancel = false;
    if (!m_loaded)
        return;
    if (!CommitActiveEdit()) {
        Cancel = true;
        return;
    }
    StoreWall();
    if (!clsDataDocument::Current() || CurrentPage < 0)
        return;
    clsDocumentGeneral general;
    general.SetValueLong(501, CurrentWallTypeID);
}

QStringList frm窓ガラス壁体::StoreAllItCan()
{
    if (!m_loaded)
        return {};
    QStringList refused;
    QWidget* active = clsEditManager::ApplicationActiveControl();
    if (active && !isAncestorOf(active))
        active = nullptr;
    if (auto* grid = qobject_cast<FlexGrid*>(active); grid && grid->EditWindow())
        grid->setCol(grid->Col());
    // The heights the check refuses are stored as the construction holds
    // them; the grid goes on showing what was typed.
    QStringList typedHeights;
    if (CurrentPage == 0 && CurrentWall && !EavesHeightsFit()) {
        for (int c = 3; c <= 5; ++c) {
            typedHeights << fgGlassRoofValue->TextMatrix(1, c);
            fgGlassRoofValue->setTextMatrix(
                1, c,
                modConstructionValues::Shown(CurrentWall->GlassRoofValue(c + 1),
                                             QString::fromLatin1(modConstructionValues::FormatEaves)));
        }
        refused << QStringLiteral("庇の寸法 H, h', Lo");
    }
    // Any other control's check runs as when the focus leaves it (it stores
    // the entry page).
    if (active && active != fgGlassRoofValue)
        ValidateControl(active);
    StoreWall();
    for (int i = 0; i < typedHeights.size(); ++i)
        fgGlassRoofValue->setTextMatrix(1, 3 + i, typedHeights[i]);
    if (clsDataDocument::Current() && CurrentPage >= 0) {
        clsDocumentGeneral general;
        general.SetValueLong(501, CurrentWallTypeID);
    }
    return refused;
}

void frm窓ガラス壁体::MasterDataChanged()
{
    if (!m_loaded)
        return;
    mclsEditManager->FlexGridsEventLock();
    LoadGlassClassLists();
    mfrm壁体材料の選択.reset();
    mclsEditManager->FlexGridsEventUnlock();
}

void frm窓ガラス壁体::EnvironmentColorChanged()
{
    SetGridColors();
}

// --- Pop-up menu ---

void frm窓ガラス壁体::ShowPopupMenu()
{
    clsEditManager* m = mclsEditManager;
    mPopupMenu->Clear();
    m->AddPopupMenuCommands(*mPopupMenu);
    if (CurrentPage >= 0 && cmdNew[size_t(CurrentPage)]->isEnabled()) {
        mPopupMenu->Add(0, QStringLiteral("-"));
        mPopupMenu->Add(0, cmdNew[size_t(CurrentPage)]->toolTip(), true, false, true,
                        QStringLiteral("壁体の新規作成"));
    }
    mPopupMenu->Show(-1, -1);
}

// --- Focus, keys and size ---

bool frm窓ガラス壁体::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::FocusIn && m_symbolTypedInList && CurrentPage >= 0
        && Watched == txtWallName[size_t(CurrentPage)]
        && static_cast<QFocusEvent*>(Event)->reason() == Qt::TabFocusReason) {
        m_symbolTypedInList = false;
        FocusNewWallEntry();
        return false;
    }
    if (Event->type() == QEvent::FocusOut && !m_validating) {
        auto* focus = static_cast<QFocusEvent*>(Event);
        if (focus->reason() != Qt::ActiveWindowFocusReason && focus->reason() != Qt::PopupFocusReason) {
            auto* control = qobject_cast<QWidget*>(Watched);
            if (control && !ValidateControl(control))
                control->setFocus();
        }
    } else if (Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            std::int16_t code = 13;
            const std::int16_t shift = (key->modifiers() & Qt::ShiftModifier) ? 1 : 0;
            modProjectModule::EnterKeyDown(code, shift);
            if (code == 0)
                return true;
        }
    } else if (Event->type() == QEvent::MouseButtonDblClick && Watched == picGlassRoofType) {
        ChooseGlassRoofType();
        return true;
    } else if (Event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 9; ++i)
            if (Watched == lblGlassRoofValue[size_t(i)]) {
                GlassRoofValueLabelClicked(i);
                return true;
            }
    }
    return DocumentPage::eventFilter(Watched, Event);
}

void frm窓ガラス壁体::resizeEvent(QResizeEvent* Event)
{
    if (IMainWindow* main = IMainWindow::Current(); main && main->IsMinimized())
        return;
    DocumentPage::resizeEvent(Event);
}
