// frm設計条件: frame and life cycle, DataUpdate, pop-up menu of the grids,
// keys.
#include "pages/design/frm設計条件.h"

#include "app/IMainWindow.h"
#include "calc/ProjectModel.h"
#include "calc/clsExpressionCalc.h"
#include "pages/design/modDesignConditions.h"
#include "pages/design/modEtdAreaRevise.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/clsGraphic.h"
#include "ui/clsPopupMenu.h"
#include "ui/modHelp.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modUtilityFormWidgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPoint>
#include <QPushButton>
#include <QLineEdit>
#include <QTabBar>

#include <algorithm>
#include <iterator>

frm設計条件::frm設計条件(QWidget* parent)
    : DocumentPage(parent)
{
    setObjectName(QStringLiteral("frm設計条件"));
    setWindowTitle(QStringLiteral("設計条件"));
    BuildControls();
}

frm設計条件::~frm設計条件()
{
    if (mclsEditManager)
        mclsEditManager->TermClass();
    StopInputHandlers();
}

std::unique_ptr<DocumentPage> frm設計条件::Create(int PageType, QWidget* parent)
{
    auto page = std::make_unique<frm設計条件>(parent);
    page->New_(PageType);
    return page;
}

void frm設計条件::New_(int PageMode)
{
    m_pageMode = PageMode == 2 ? 2 : 1;
}

void frm設計条件::SetHelp(int ContextID)
{
    modHelp::SetHelpContext(this, ContextID);
    SetHelpContextID(ContextID);
}

void frm設計条件::Load()
{
    if (m_pageMode == 2)
        setWindowTitle(QStringLiteral("気象データ"));
    mclsEditManager = std::make_unique<clsEditManager>();
    if (IMainWindow* main = IMainWindow::Current())
        main->setEditManager(mclsEditManager.get());
    mclsEditManager->InitClass(this);
    // The building site and the climate sets' names (their boxes "地点:")
    // are names: no entry leaves them empty or blanks alone.
    mclsEditManager->NameBoxAdd(txtAreaName, QStringLiteral("建設地"));
    for (QLineEdit* name : txtFamily)
        mclsEditManager->NameBoxAdd(name, QStringLiteral("地点"));
    // A name refused as the focus goes to its 登録 stops that 登録
    // (eventFilter): watched before the name box's own check.
    for (int f = 0; f < FamilyCount; ++f) {
        txtFamily[f]->installEventFilter(this);
        cmdFamilySave[f]->installEventFilter(this);
    }
    mPopupMenu = std::make_unique<clsPopupMenu>();
    mPopupMenu->InitClass();
    QObject::connect(mPopupMenu.get(), &clsPopupMenu::Click, this, [](int, const QString& Tag, int) {
        if (IMainWindow* main = IMainWindow::Current())
            main->CommandDo(Tag);
    });
    QObject::connect(mclsEditManager.get(), &clsEditManager::FlexGridPupupMenuShow, this,
                     [this](FlexGrid*, int, int) { ShowPopupMenu(); });
    OrientationGraphic = std::make_unique<clsGraphic>();
    SetHelp(18);
    InitControls();
    ApplyGridColors();
    LoadDesignConditions();
    m_loaded = true;
}

bool frm設計条件::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() != QEvent::FocusOut || !mclsEditManager)
        return DocumentPage::eventFilter(Watched, Event);
    for (int f = 0; f < FamilyCount; ++f) {
        // The name box left for its own 登録 (a click on it, Tab to it): the
        // box's check of the name is made here, and a refusal is kept for
        // that 登録, which would otherwise go on with the name put back.
        if (Watched == txtFamily[f] && QApplication::focusWidget() == cmdFamilySave[f])
            m_saveNameRefused[f] = !mclsEditManager->CheckNameBox(txtFamily[f]);
        // The focus gone elsewhere from 登録: a later 登録 is a new one.
        else if (Watched == cmdFamilySave[f])
            m_saveNameRefused[f] = false;
    }
    return DocumentPage::eventFilter(Watched, Event);
}

void frm設計条件::StopInputHandlers()
{
    modUtilityForm::DetachControls(this);
}

void frm設計条件::Unload()
{
    StopInputHandlers();
    if (mclsEditManager) {
        if (IMainWindow* main = IMainWindow::Current(); main && main->EditManager() == mclsEditManager.get())
            main->setEditManager(nullptr);
        mclsEditManager->TermClass();
    }
    if (mPopupMenu)
        mPopupMenu->TermClass();
    if (ProjectModel::Current().ExpressionCalc)
        ProjectModel::Current().ExpressionCalc->ClearVariables();
    OrientationGraphic.reset();
}

void frm設計条件::DataUpdate(bool& Cancel)
{
    if (!m_loaded)
        return;
    if (!CommitPendingEdit()) {
        Cancel = true;
        return;
    }
    // An azimuth correction out of range is never stored, wherever the
    // focus is; nor a correction cell that is not a number.
    if (!txtDirAngleRevision_Validate() || !CheckETDAreaRevise()) {
        Cancel = true;
        return;
    }
    SaveDesignConditions();
}

QStringList frm設計条件::StoreAllItCan()
{
    if (!m_loaded)
        return {};
    QStringList refused;
    // An azimuth correction the box refuses (no number, out of range) is
    // stored as the one applied before, without the refusal's message.
    const QString typedAzimuth = txtDirAngleRevision->text();
    QString result;
    const bool azimuthRefused = modDesignConditions::CheckAzimuthCorrection(typedAzimuth, result)
                                != modDesignConditions::AzimuthEntry::Accepted;
    if (azimuthRefused) {
        QString earlier = txtDirAngleRevision->property("Applied").toString();
        if (earlier.isEmpty())
            earlier = m_loadedItems.DirAngleRevision;
        txtDirAngleRevision->setText(earlier);
        refused << QStringLiteral("補正角");
    } else {
        txtDirAngleRevision_Validate();
    }
    // The pending edit of any other control ends as at a store.
    CommitPendingEdit();
    // A correction cell that is not a number: stored with its earlier value.
    QList<std::pair<QPoint, QString>> typedCells;
    for (int i = 0; i < 4; ++i) {
        const int row = 2 + i / 2;
        const int col = 2 + i % 2;
        std::array<QString, 4> cells;
        cells[size_t(i)] = fgETDAreaRevise->TextMatrix(row, col);
        QString message;
        if (modEtdAreaRevise::CheckCells(cells, message))
            continue;
        typedCells.append({QPoint(col, row), cells[size_t(i)]});
        fgETDAreaRevise->setTextMatrix(row, col, m_loadedItems.ETDTemps[size_t(i)]);
        refused << QStringLiteral("実効温度差ETDの地域補正の '%1' の '%2'")
                       .arg(modEtdAreaRevise::RowTitle(row), modEtdAreaRevise::ColTitle(col));
    }
    SaveDesignConditions();
    // The page goes on showing what was typed: a user who is there meets
    // the refusal when the entry ends (the program goes on after the
    // session manager's commit request).
    if (azimuthRefused)
        txtDirAngleRevision->setText(typedAzimuth);
    for (const auto& [cell, text] : typedCells)
        fgETDAreaRevise->setTextMatrix(cell.y(), cell.x(), text);
    return refused;
}

void frm設計条件::EnvironmentColorChanged()
{
    ApplyGridColors();
}

bool frm設計条件::CommitPendingEdit()
{
    QWidget* active = mclsEditManager ? mclsEditManager->ActiveControl() : nullptr;
    if (!active)
        active = QApplication::focusWidget();
    if (!active || !isAncestorOf(active))
        return true;
    if (auto* grid = qobject_cast<FlexGrid*>(active)) {
        if (grid->EditWindow())
            grid->setCol(grid->Col());
        return true;
    }
    if (active == txtDirAngleRevision)
        return txtDirAngleRevision_Validate();
    if (active == txtNetudendouritu && mclsEditManager)
        mclsEditManager->CheckNumberTextBox(txtNetudendouritu);
    if (mclsEditManager
        && (active == txtAreaName || std::find(std::begin(txtFamily), std::end(txtFamily), active) != std::end(txtFamily)))
        mclsEditManager->CheckNameBox(static_cast<QLineEdit*>(active));
    if (active == txtMonthAvgMinDB)
        txtMonthAvgMinDB_Validate();
    else if (active == txtDocumentName || active == txtUserName || active == txtCommentName)
        SaveDocumentTitle();
    return true;
}

clsEditFlexGrid* frm設計条件::Wrapper(FlexGrid* Grid) const
{
    return mclsEditManager ? mclsEditManager->GetEditFlexGrid(Grid) : nullptr;
}

QList<FlexGrid*> frm設計条件::Grids() const
{
    return {fgCalcCondition, fgGroundIntermittentRunning, fgDayPatternBase1, fgDayPatternBase2, fgAirTempTime,
            fgGlassSunlight, fgSunPosition, fgSunAngle, fgETD, fgETDAreaRevise, fgGroundTemp, fgDirStoreHeat};
}

void frm設計条件::ShowPopupMenu()
{
    clsEditManager& m = *mclsEditManager;
    mPopupMenu->Clear();
    m.AddPopupMenuCommands(*mPopupMenu);
    if (isVisible())
        mPopupMenu->Show();
}

bool frm設計条件::IsActiveControl(const QWidget* Control) const
{
    return Control && QApplication::focusWidget() == Control;
}

void frm設計条件::keyPressEvent(QKeyEvent* e)
{
    std::int16_t key = std::int16_t(e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ? 13 : 0);
    if (key == 13) {
        std::int16_t shift = (e->modifiers() & Qt::ShiftModifier) ? 1 : 0;
        modProjectModule::EnterKeyDown(key, shift);
        if (key == 0) {
            e->accept();
            return;
        }
    }
    DocumentPage::keyPressEvent(e);
}
