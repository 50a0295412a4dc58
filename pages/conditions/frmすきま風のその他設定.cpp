/*
 * Edits the infiltration rows of one room condition in four grids, two for door opening and two
 * for windows. LoadDraftRows copies the rows from the condition into the cells, the cells then
 * hold the working state, and StoreDraftRows rebuilds the rows from them when ConfirmOK runs. A
 * change in the first four columns of a window row goes through WindowCellChanged to
 * LookUpUnitVolume, which fills the two volume columns from a master table. Door rows get their
 * values by typing or from a sub-dialog, whose choice is kept as comma-separated numbers in a
 * hidden last column. The edit manager has to exist before the grids are laid out, because the
 * set-up and the later handlers fetch each grid's wrapper from it.
 */
#include "pages/conditions/frmすきま風のその他設定.h"

#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsRegistry.h"
#include "data/modDataConstants.h"
#include "data/modUtilityMath.h"
#include "model/clsRoomCondition.h"
#include "pages/conditions/GridHeaderFit.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "pages/conditions/DoorOpeningTable.h"
#include "pages/conditions/frmすきま風の扉開閉風量の選択_冷房.h"
#include "pages/conditions/frmすきま風の扉開閉風量の選択_暖房.h"
#include "platform/DaoRecordset.h"
#include "platform/widgets/ComboListSpec.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/clsPopupMenu.h"
#include "ui/modHelp.h"
#include "ui/modProjectModuleWidgets.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString U(const char* Utf8)
{
    // The literals contain Japanese text, so they are decoded as UTF-8 and not as Latin-1.
    return QString::fromUtf8(Utf8);
}

// Reads an ID from a cell or from one part of a stored selection. A text that makes ValLong throw
// gives 0, which StoreDraftRows takes as "no shape" and so as an empty window row.
std::int32_t whole(const QString& Text)
{
    try {
        return modUtilityMath::ValLong(Text);
    } catch (const std::exception&) {
        return 0;
    }
}

// List IDs for a window row whose cells are blank, indexed directly by grid column: airtightness 2
// in column 1, cooling velocity 3 in column 2, heating velocity 4 in column 3. Entry 0 only fills
// the place of the shape column, which has no default.
const char* kWindowDefaults[] = {"", "2", "3", "4"};

// Sizes a grid to its content and keeps that size in the dialog's layout.
void fitGrid(FlexGrid* Grid, clsEditFlexGrid* Wrapper)
{
    // The limits are lifted first because an earlier call has pinned them: setFixedSize sets both
    // minimum and maximum, and with those in force the grid could not grow or shrink when its row
    // count or column widths change.
    Grid->setScrollBars(0);
    Grid->setMinimumSize(0, 0);
    Grid->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    Wrapper->AutoFitSize(3);
    Grid->setFixedSize(Grid->size());
}

} // namespace

frmすきま風のその他設定::frmすきま風のその他設定(QWidget* parent)
    : QDialog(parent)
{
    // The object name is also the key of the stored window position, less its first three letters,
    // so renaming it loses the saved position.
    setObjectName(U("frmすきま風のその他設定"));
    setWindowTitle(U("扉開閉・窓面積法によるすきま風の設定"));
    auto* layout = new QVBoxLayout(this);

    auto* fra0 = new QGroupBox(U("窓面積・すきま長法"), this);
    fra0->setObjectName(QStringLiteral("fra0"));
    auto* windows = new QVBoxLayout(fra0);
    auto* options = new QHBoxLayout;
    // Both buttons have the same parent, which makes them exclusive: checking one unchecks the
    // other.
    optCalcType[0] = new QRadioButton(U("窓面積法"), fra0);
    optCalcType[1] = new QRadioButton(U("すきま長法"), fra0);
    options->addWidget(optCalcType[0]);
    options->addWidget(optCalcType[1]);
    options->addStretch(1);
    windows->addLayout(options);
    // The grid of the chosen method is shown in the frame, the other hidden
    // (a hidden widget takes no room in the layout).
    fgWindow1 = new FlexGrid(fra0);
    fgWindow2 = new FlexGrid(fra0);
    fgWindow1->setObjectName(QStringLiteral("fgWindow1"));
    fgWindow2->setObjectName(QStringLiteral("fgWindow2"));
    windows->addWidget(fgWindow1);
    windows->addWidget(fgWindow2);
    // Matches the window-area method until LoadDraftRows checks a button and OptionClick sets the
    // visibility from it.
    fgWindow2->hide();
    layout->addWidget(fra0);

    auto* fra1 = new QGroupBox(U("扉開閉法"), this);
    fra1->setObjectName(QStringLiteral("fra1"));
    auto* doors = new QVBoxLayout(fra1);
    fgDoorCool = new FlexGrid(fra1);
    fgDoorHot = new FlexGrid(fra1);
    fgDoorCool->setObjectName(QStringLiteral("fgDoorCool"));
    fgDoorHot->setObjectName(QStringLiteral("fgDoorHot"));
    doors->addWidget(fgDoorCool, 0, Qt::AlignLeft);
    doors->addWidget(fgDoorHot, 0, Qt::AlignLeft);
    layout->addWidget(fra1);

    Label1 = new QLabel(U("※冷房時の計算は、在室者の密度、占有面積、人員のいずれかが入力されている必要があります"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(U("キャンセル"), this);
    // Push buttons in a QDialog are auto-default otherwise, and Enter pressed while working in a
    // grid could then trigger OK or Cancel.
    cmdOk->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    for (FlexGrid* g : {fgWindow1, fgWindow2, fgDoorCool, fgDoorHot})
        g->setEditable(2);

    // Must come before InitDraftGrids, which asks the manager for the wrapper of each grid.
    mclsEditManager = new clsEditManager(this);
    mclsEditManager->InitClass(this);
    mPopupMenu = new clsPopupMenu(this);
    mPopupMenu->InitClass();
    modHelp::SetHelpContext(this, 57);
    InitDraftGrids();
    // Placed once the grids have given the dialog its size, so that it is
    // centred, and kept on the screen, as large as it opens.
    adjustSize();
    clsRegistry::Program().LoadWindowPosition(this, objectName().mid(3), parent);

    // The handlers are connected after the grids are set up, so filling in the headers does not
    // reach them.
    connect(cmdOk, &QPushButton::clicked, this, [this] { ConfirmOK(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    // Switching the method makes both buttons emit toggled, so OptionClick runs twice. It only
    // derives the visibility from the button state, so the second run changes nothing.
    for (QRadioButton* o : optCalcType)
        connect(o, &QRadioButton::toggled, this, [this] { OptionClick(); });
    for (FlexGrid* g : {fgWindow1, fgWindow2}) {
        // CellChanged reports a value that has reached the cell; ChangeEdit reports one still in
        // the open editor. Handling both lets a pick from a drop-down list update the row before
        // the edit ends.
        connect(g, &FlexGrid::CellChanged, this, [this, g](int r, int c) { WindowCellChanged(g, r, c); });
        connect(g, &FlexGrid::ChangeEdit, this, [this, g] {
            if (g->EditWindow() != nullptr)
                WindowCellChanged(g, g->EditRow(), g->EditCol());
        });
    }
    connect(mclsEditManager->GetEditFlexGrid(fgDoorCool), &clsEditFlexGrid::PupupButtonClick, this,
            [this](int, int) { ShowDoorCoolDialog(); });
    connect(mclsEditManager->GetEditFlexGrid(fgDoorHot), &clsEditFlexGrid::PupupButtonClick, this,
            [this](int, int) { ShowDoorHotDialog(); });
    for (FlexGrid* g : {fgWindow1, fgWindow2, fgDoorCool, fgDoorHot})
        connect(mclsEditManager->GetEditFlexGrid(g), &clsEditFlexGrid::PupupMenuShow, this,
                [this](int, int) { PopupMenuShow(); });
    connect(mPopupMenu, &clsPopupMenu::Click, this, [this](int, const QString& tag, int) { CommandDo(tag); });

    // The hidden Edit menu: its keys.
    const struct {
        // The key texts are those CommandDo compares with; a text it does not know does nothing
        // there.
        const char* key;
        QKeySequence shortcut;
    } keys[] = {{"Cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
                {"Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
                {"Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
                {"InsertRow", QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
                {"ClearOrDelete", QKeySequence(Qt::Key_Delete)},
                {"Modify", QKeySequence(Qt::Key_F2)}};
    for (const auto& k : keys) {
        auto* action = new QAction(this);
        action->setShortcut(k.shortcut);
        // With window context the shortcuts work whichever child of the dialog has the focus;
        // CommandDo then lets the edit manager decide whether the command is possible.
        action->setShortcutContext(Qt::WindowShortcut);
        const QString key = QString::fromLatin1(k.key);
        connect(action, &QAction::triggered, this, [this, key] { CommandDo(key); });
        addAction(action);
    }
}

frmすきま風のその他設定::~frmすきま風のその他設定()
{
    // Uses the same key as LoadWindowPosition in the constructor. The manager and the menu are
    // terminated here while the child widgets still exist, since QWidget deletes the children only
    // after this destructor body.
    clsRegistry::Program().SaveWindowPosition(this, objectName().mid(3));
    if (mclsEditManager)
        mclsEditManager->TermClass();
    if (mPopupMenu)
        mPopupMenu->TermClass();
}

void frmすきま風のその他設定::closeEvent(QCloseEvent* event)
{
    // Sends the close box down the same path as Cancel: m_ok stays false and nothing is stored.
    event->ignore();
    reject();
}

// ==================================================================== set-up

void frmすきま風のその他設定::InitWindowGrid(FlexGrid* g, int Method, int DataRows)
{
    // Method 1 is window area; the other value used, 2, is crack length. It selects the units, the
    // code lists and the quantity format, while the columns are the same for both: shape,
    // airtightness, cooling and heating velocity, cooling and heating volume, quantity.
    const bool area = Method == 1;
    g->setCols(7);
    g->setFixedCols(0);
    g->setRows(2 + DataRows);
    g->setFixedRows(2);
    g->setMergeCells(2);
    g->setMergeRow(0, true);
    g->setMergeRow(1, true);
    const QString unit = area ? U("すきま風量 [L/(㎡・s)]") : U("すきま風量 [L/(m・s)]");
    const QString quantity = area ? U("窓面積\r\n[㎡]") : U("すきま長\r\n[m]");
    // Equal neighbouring texts merge. In the first row the velocity and volume captions each span
    // a cooling and a heating column; shape, airtightness and quantity repeat their text in the
    // second row and so merge downwards.
    const QString headers[2][7] = {
        {U("サッシ形状"), U("サッシ\r\n気密性"), U("風速 [m/s]"), U("風速 [m/s]"), unit, unit, quantity},
        {U("サッシ形状"), U("サッシ\r\n気密性"), U("冷房時"), U("暖房時"), U("冷房時"), U("暖房時"), quantity}};
    const int widths[] = {1680, 960, 960, 960, 960, 960, 960};
    for (int c = 0; c < 7; ++c) {
        g->setTextMatrix(0, c, headers[0][c]);
        g->setTextMatrix(1, c, headers[1][c]);
        g->setMergeCol(c, true);
        g->setColWidth(c, widths[c]);
        g->setColAlignment(c, c <= 3 ? FlexGrid::AlignLeft : FlexGrid::AlignCenter);
    }
    // The code lists lie at fixed offsets from the base: 21, 22 and 23 for window area, 31, 32 and
    // 33 for crack length.
    const int base = area ? 20 : 30;
    // An entry with ID 0 and a blank text is put in front of the shapes. Choosing it empties the
    // row, as shape 0 marks an unused row throughout this dialog.
    g->setColComboList(0, QStringLiteral("#0; |") + modDataConstants::ConstantComboList(base + 1));
    g->setColComboList(1, modDataConstants::ConstantComboList(base + 2));
    const QString velocities = modDataConstants::ConstantComboList(base + 3, QString(), QStringLiteral(" m/s"));
    g->setColComboList(2, velocities);
    g->setColComboList(3, velocities);
    // A list column shows its longest entry whole beside the drop button.
    const QFontMetrics metrics(g->font());
    for (int c = 0; c <= 3; ++c) {
        int widest = 0;
        for (const ComboListItem& item : ParseComboList(g->ColComboList(c)).Items)
            widest = std::max(widest, metrics.horizontalAdvance(item.Text));
        // Text is measured in pixels and column widths are in twips, 15 to a pixel. A longest
        // entry of 60 pixels gives (60 + 28) * 15 = 1320, which replaces the preset 960; a shorter
        // one leaves the preset width.
        g->setColWidth(c, std::max(widths[c], (widest + 18 + 10) * 15));
    }
    clsEditFlexGrid* w = mclsEditManager->GetEditFlexGrid(g);
    w->setColNumberFormat(4, QStringLiteral("#0.0000"));
    w->setColNumberFormat(5, QStringLiteral("#0.0000"));
    w->setColNumberFormat(6, area ? QStringLiteral("###,##0.0") : QStringLiteral("##0.00"));
    w->SetRowLines(1, 2);
    GridHeaderFit::FitColumns(g);
    fitGrid(g, w);
}

void frmすきま風のその他設定::InitDoorGrid(FlexGrid* g, bool Cooling, int DataRows)
{
    // Cooling has one column more, the occupants in column 2, so door count, note and selection
    // stand at 3, 4, 5 for cooling and at 2, 3, 4 for heating. In both the last column is the
    // hidden selection and the one before it the note, which is why those are addressed from the
    // end.
    const int cols = Cooling ? 6 : 5;
    g->setCols(cols);
    g->setFixedCols(1);
    g->setRows(1 + DataRows);
    g->setFixedRows(1);
    if (Cooling) {
        const QString headers[] = {U("冷房時"), U("１人当りのすきま風量\r\n[L/(人・s)]"), U("室内\r\n人員"), U("扉数"),
                                   U("備考"), QString()};
        const int widths[] = {735, 1800, 600, 465, 3015, 0};
        for (int c = 0; c < cols; ++c) {
            g->setTextMatrix(0, c, headers[c]);
            g->setColWidth(c, widths[c]);
        }
    } else {
        const QString headers[] = {U("暖房時"), U("扉当りのすきま風量\r\n[L/s]"), U("扉数"), U("備考"), QString()};
        const int widths[] = {735, 1800, 1065, 3615, 0};
        for (int c = 0; c < cols; ++c) {
            g->setTextMatrix(0, c, headers[c]);
            g->setColWidth(c, widths[c]);
        }
    }
    g->setColHidden(cols - 1, true);
    g->setColAlignment(cols - 2, FlexGrid::AlignLeft);
    // The note column shows whole every note that the season's door-opening
    // table can give a row (the heating notes name the door, h, Δt and p).
    {
        const DoorOpeningTable table(Cooling ? DoorOpeningTable::Cooling : DoorOpeningTable::Heating);
        const QFontMetrics metrics(g->font());
        int widest = 0;
        for (int r = 0; r < table.DataRows(); ++r)
            for (int c = 0; c < table.DataCols(); ++c)
                widest = std::max(widest, metrics.horizontalAdvance(table.Note(r, c)));
        // Same conversion from pixels to twips: a note 250 pixels wide gives (250 + 10) * 15 =
        // 3900 and widens the cooling column from 3015. The column is never made narrower than its
        // preset.
        g->setColWidth(cols - 2, std::max(g->ColWidth(cols - 2), (widest + 10) * 15));
    }
    // Gives the value cell a button beside free typing; its click arrives as PupupButtonClick and
    // opens the season's door dialog.
    g->setColComboList(1, QStringLiteral("|..."));
    clsEditFlexGrid* w = mclsEditManager->GetEditFlexGrid(g);
    if (Cooling) {
        w->setColNumberFormat(1, QStringLiteral("#0.0"));
        w->setColNumberFormat(2, QStringLiteral("##,##0"));
        w->setColNumberFormat(3, QStringLiteral("#0"));
    } else {
        w->setColNumberFormat(1, QStringLiteral("###0"));
        w->setColNumberFormat(2, QStringLiteral("#0"));
    }
    w->SetRowLines(0, 2);
    fitGrid(g, w);
    // The season's caption in the fixed column's header.
    g->setTextMatrix(0, 0, Cooling ? U("冷房時") : U("暖房時"));
    GridHeaderFit::FitColumns(g);
    // Fitting the header can change the column widths after the first sizing, so the grid is
    // measured and pinned again.
    fitGrid(g, w);
}

void frmすきま風のその他設定::InitDraftGrids()
{
    mclsEditManager->FlexGridsEventLock();
    // The starting counts, two door rows and three window rows, are the same minimums that
    // LoadDraftRows keeps.
    InitDoorGrid(fgDoorCool, true, 2);
    InitDoorGrid(fgDoorHot, false, 2);
    InitWindowGrid(fgWindow1, 1, 3);
    InitWindowGrid(fgWindow2, 2, 3);
    mclsEditManager->FlexGridsSetColors(modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignProtectedCell).Color, -1,
                                        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignTitleBack).Color,
                                        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignTitleText).Color, -1, -1, -1);
    mclsEditManager->FlexGridsEventUnlock();
}

// ============================================================ rows in, out

void frmすきま風のその他設定::SetRoomCondition(std::shared_ptr<clsRoomCondition> Condition)
{
    // The dialog shares ownership of the condition, so StoreDraftRows later writes into the
    // caller's object and not into a copy. A null pointer leaves the grids as they are and makes
    // storing do nothing.
    m_condition = std::move(Condition);
    LoadDraftRows();
}

void frmすきま風のその他設定::LoadDraftRows()
{
    if (!m_condition)
        return;
    // Without the lock, writing the cells would run WindowCellChanged, and its look-up would
    // replace the stored volumes with those of the master table.
    mclsEditManager->FlexGridsEventLock();
    for (int set = 1; set <= 2; ++set) {
        FlexGrid* g = set == 1 ? fgDoorCool : fgDoorHot;
        std::vector<DraftDoorData> rows;
        const int count = m_condition->DraftDoors(set, rows);
        // One header row plus at least two data rows: no stored rows give 3 grid rows, five give
        // 6.
        g->setRows(1 + std::max(2, count));
        for (int j = 0; j < count; ++j) {
            const DraftDoorData& d = rows[size_t(j)];
            const int r = 1 + j;
            if (set == 1) {
                // The order of the texts is the column order from column 1, so it has to follow
                // InitDoorGrid and the reading in StoreDraftRows. The last one goes into the
                // hidden column.
                const QString texts[] = {d.Value, d.IndoorsHumanCount, d.DoorCount, d.Note, d.SelectedInfo};
                for (int c = 0; c < 5; ++c)
                    g->setTextMatrix(r, 1 + c, texts[c]);
            } else {
                const QString texts[] = {d.Value, d.DoorCount, d.Note, d.SelectedInfo};
                for (int c = 0; c < 4; ++c)
                    g->setTextMatrix(r, 1 + c, texts[c]);
            }
        }
        fitGrid(g, mclsEditManager->GetEditFlexGrid(g));
    }
    const bool area = m_condition->DraftWindowCalcTypeID() == 1;
    // A method ID other than 1 is treated as crack length.
    optCalcType[area ? 0 : 1]->setChecked(true);
    // Called directly because setChecked emits nothing when the button is already checked, and the
    // visible grid must agree with the condition in that case too.
    OptionClick();
    for (int method = 1; method <= 2; ++method) {
        FlexGrid* g = method == 1 ? fgWindow1 : fgWindow2;
        clsEditFlexGrid* w = mclsEditManager->GetEditFlexGrid(g);
        std::vector<DraftWindowData> rows;
        const int count = m_condition->DraftWindows(method, rows);
        g->setRows(2 + std::max(3, count));
        for (int k = 0; k < g->Rows() - 2; ++k) {
            const int r = 2 + k;
            // A row counts as filled only with a shape. The test against count comes first and
            // keeps the index inside the vector for the blank rows at the end.
            const bool shown = k < count && rows[size_t(k)].ShapeID != 0;
            if (k < count) {
                const DraftWindowData& d = rows[size_t(k)];
                // The list columns receive the entry's ID as text, not its caption; StoreDraftRows
                // reads the same IDs back.
                g->setTextMatrix(r, 0, QString::number(d.ShapeID));
                if (d.ShapeID != 0) {
                    g->setTextMatrix(r, 1, QString::number(d.AirtightnessID));
                    g->setTextMatrix(r, 2, QString::number(d.WindVelocityID1));
                    g->setTextMatrix(r, 3, QString::number(d.WindVelocityID2));
                    g->setTextMatrix(r, 4, d.Value1);
                    g->setTextMatrix(r, 5, d.Value2);
                    g->setTextMatrix(r, 6, d.Quantity);
                }
            } else {
                g->setTextMatrix(r, 0, QStringLiteral("0"));
            }
            // An unused row accepts input only in its shape column. WindowCellChanged unlocks the
            // other six cells once a shape is chosen and locks them again when it is cleared.
            w->setCellLocked(r, 1, r, 6, !shown);
        }
        fitGrid(g, w);
    }
    mclsEditManager->FlexGridsEventUnlock();
}

QString frmすきま風のその他設定::CellValue(FlexGrid* Grid, int Row, int Col) const
{
    // Used for the numeric columns only, which carry a display format; notes and the hidden
    // selection are stored as raw text.
    return RoomConditionEntry::PlainNumberText(Grid->TextMatrix(Row, Col).trimmed());
}

void frmすきま風のその他設定::StoreDraftRows()
{
    // Reads cell texts and not an open editor, so ConfirmOK has to end any edit first.
    if (!m_condition)
        return;
    for (int set = 1; set <= 2; ++set) {
        FlexGrid* g = set == 1 ? fgDoorCool : fgDoorHot;
        clsEditFlexGrid* w = mclsEditManager->GetEditFlexGrid(g);
        std::vector<DraftDoorData> rows;
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
            // Blank rows are left out and later ones move up: with row 1 empty and row 2 filled,
            // the condition gets a single row.
            if (!w->RowHasData(r))
                continue;
            DraftDoorData d;
            if (set == 1) {
                d.Value = CellValue(g, r, 1);
                d.IndoorsHumanCount = CellValue(g, r, 2);
                d.DoorCount = CellValue(g, r, 3);
                d.Note = g->TextMatrix(r, 4);
                d.SelectedInfo = g->TextMatrix(r, 5);
            } else {
                d.Value = CellValue(g, r, 1);
                d.DoorCount = CellValue(g, r, 2);
                d.Note = g->TextMatrix(r, 3);
                d.SelectedInfo = g->TextMatrix(r, 4);
            }
            rows.push_back(d);
        }
        // The list is handed over even when it is empty, so rows cleared in the grid do not stay
        // in the condition.
        m_condition->SetDraftDoors(set, rows, std::int32_t(rows.size()));
    }
    m_condition->SetDraftWindowCalcTypeID(optCalcType[0]->isChecked() ? 1 : 2);
    for (int method = 1; method <= 2; ++method) {
        FlexGrid* g = method == 1 ? fgWindow1 : fgWindow2;
        std::vector<DraftWindowData> rows;
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
            // Here the shape alone decides whether a row is kept.
            if (whole(g->TextMatrix(r, 0)) == 0)
                continue;
            DraftWindowData d;
            d.ShapeID = whole(g->TextMatrix(r, 0));
            d.AirtightnessID = whole(g->TextMatrix(r, 1));
            d.WindVelocityID1 = whole(g->TextMatrix(r, 2));
            d.WindVelocityID2 = whole(g->TextMatrix(r, 3));
            d.Value1 = CellValue(g, r, 4);
            d.Value2 = CellValue(g, r, 5);
            d.Quantity = CellValue(g, r, 6);
            rows.push_back(d);
        }
        m_condition->SetDraftWindows(method, rows, std::int32_t(rows.size()));
    }
    // The document is marked modified on every OK, whether or not a cell was changed.
    if (clsDataDocument* document = clsDataDocument::Current())
        document->DataAccess().SetModified(true);
}

void frmすきま風のその他設定::ConfirmOK()
{
    // StoreDraftRows sees only cell texts, so a grid with an open editor has its current column
    // set again first, to bring the typed text into the cell.
    for (FlexGrid* g : {fgWindow1, fgWindow2, fgDoorCool, fgDoorHot})
        if (g->EditWindow() != nullptr)
            g->setCol(g->Col());
    StoreDraftRows();
    // Set before accept(), which ends the modal loop, after which the caller asks OK().
    m_ok = true;
    accept();
}

void frmすきま風のその他設定::OptionClick()
{
    // Only the visibility changes. The rows of the hidden grid stay in place and are stored as
    // well.
    const bool area = optCalcType[0]->isChecked();
    fgWindow1->setVisible(area);
    fgWindow2->setVisible(!area);
}

// ================================================================ window rows

void frmすきま風のその他設定::WindowCellChanged(FlexGrid* g, int Row, int Col)
{
    clsEditFlexGrid* w = mclsEditManager->GetEditFlexGrid(g);
    // Ignores header cells and changes made under an event lock, among them those this method
    // makes itself. Without that check its own writes would call it again.
    if (w == nullptr || !w->EventEnabled() || Row < g->FixedRows())
        return;
    if (Col == 0) {
        const std::int32_t shape = w->CellItemData(Row, 0);
        if (shape != 0) {
            w->EventLock();
            // Fills only blank cells, so another shape on a filled row keeps the airtightness and
            // velocities already chosen. On an empty row the cells become 2, 3 and 4, and because
            // of the lock a single look-up follows instead of one for each cell.
            for (int c = 1; c <= 3; ++c)
                if (g->TextMatrix(Row, c).trimmed().isEmpty())
                    g->setTextMatrix(Row, c, QString::fromLatin1(kWindowDefaults[c]));
            w->EventUnlock();
            w->setCellLocked(Row, 1, Row, 6, false);
            LookUpUnitVolume(g, Row, 0);
        } else {
            w->EventLock();
            // While an editor is open the shape cell is left to it; only otherwise is the 0
            // written here.
            if (g->EditWindow() == nullptr)
                g->setTextMatrix(Row, 0, QStringLiteral("0"));
            for (int c = 1; c <= 6; ++c)
                g->setTextMatrix(Row, c, QString());
            w->EventUnlock();
            w->setCellLocked(Row, 1, Row, 6, true);
        }
    } else if (Col >= 1 && Col <= 3) {
        // In the window-area grid a blanked list cell falls back to its default, but not the cell
        // being edited at this moment, whose text may be only briefly empty. In the crack-length
        // grid a blank stays blank.
        if (g == fgWindow1 && g->TextMatrix(Row, Col).trimmed().isEmpty() &&
            !(g->EditWindow() != nullptr && g->EditRow() == Row && g->EditCol() == Col)) {
            w->EventLock();
            g->setTextMatrix(Row, Col, QString::fromLatin1(kWindowDefaults[Col]));
            w->EventUnlock();
        }
        LookUpUnitVolume(g, Row, Col);
    }
}

void frmすきま風のその他設定::LookUpUnitVolume(FlexGrid* g, int Row, int Col)
{
    (void)Col;
    // Finds the record for shape and airtightness, then takes a volume for each season from the
    // field named after its velocity ID. With cooling ID 3 and heating ID 4, Value3 goes to column
    // 4 and Value4 to column 5. If there is no master data or no matching record, the volume cells
    // keep their contents.
    clsDataMaster* master = clsDataMaster::Current();
    if (master == nullptr)
        return;
    clsEditFlexGrid* w = mclsEditManager->GetEditFlexGrid(g);
    const std::int32_t shape = w->CellItemData(Row, 0);
    const std::int32_t airtight = w->CellItemData(Row, 1);
    const DaoRecordset& table = g == fgWindow1 ? master->rsすきま風_窓面積法 : master->rsすきま風_すきま長法;
    if (table.IsNothing())
        return;
    // Works on a clone, so setting the index and seeking do not move the current record of the
    // shared master table.
    DaoRecordset rs = table.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), {DaoValue(shape), DaoValue(airtight)});
    if (!rs.NoMatch()) {
        // The volumes are written under the lock because they are results and must not count as
        // input to the row.
        w->EventLock();
        for (int i = 0; i < 2; ++i) {
            const std::int32_t n = w->CellItemData(Row, 2 + i);
            // Each season stands alone: a missing velocity, or an ID without a Value field, skips
            // that season's cell and leaves the other to be filled.
            if (n <= 0)
                continue;
            const int field = rs.FieldIndex(QStringLiteral("Value%1").arg(n));
            if (field < 0)
                continue;
            const DaoValue v = rs.Value(field);
            // A Null in the table empties the cell, so no volume from an earlier choice remains
            // there.
            w->SetCellText(Row, 4 + i, v.IsNull() ? QString() : v.ToText());
        }
        w->EventUnlock();
    }
    rs.Close();
}

// ================================================================ door rows

void frmすきま風のその他設定::ShowDoorCoolDialog()
{
    FlexGrid* g = fgDoorCool;
    const int row = g->Row();
    // The hidden cell holds room and door numbers, as in "1,3". The added comma yields two parts
    // even for an empty cell, and the empty parts go through whole.
    const QStringList parts = (g->TextMatrix(row, 5) + QStringLiteral(",")).split(QLatin1Char(','));
    const int highlight = g->HighLight();
    // The highlight mode is changed while the sub-dialog is open; the old value is put back at the
    // end, whether or not a choice was made.
    g->setHighLight(1);
    frmすきま風の扉開閉風量の選択_冷房 dialog(this);
    dialog.SetSelection(whole(parts.value(0)), whole(parts.value(1)));
    // The return value of the runner or of exec is not used. The dialog's own OK() decides, so a
    // replacement runner has to leave the dialog confirmed for the row to be filled.
    if (m_runner)
        m_runner(dialog);
    else
        dialog.exec();
    if (dialog.OK()) {
        std::int32_t room = 0, door = 0;
        QString note, value;
        dialog.GetSelection(room, door, note, value);
        g->setTextMatrix(row, 1, value);
        // One door is assumed only where no count was entered; an existing count survives a new
        // choice of volume.
        if (g->TextMatrix(row, 3).trimmed().isEmpty())
            g->setTextMatrix(row, 3, QStringLiteral("1"));
        g->setTextMatrix(row, 4, note);
        // Must keep the order in which the parts are read above, since this text preselects the
        // entries at the next opening.
        g->setTextMatrix(row, 5, QStringLiteral("%1,%2").arg(room).arg(door));
        // Moves on to the occupants, the next cell to fill in a cooling row.
        g->Select(row, 2);
    }
    g->setHighLight(highlight);
}

void frmすきま風のその他設定::ShowDoorHotDialog()
{
    FlexGrid* g = fgDoorHot;
    const int row = g->Row();
    // Same pattern as for cooling, with four numbers: door, height, temperature difference and
    // passers. Three added commas guarantee four parts for an empty cell.
    const QStringList parts = (g->TextMatrix(row, 4) + QStringLiteral(",,,")).split(QLatin1Char(','));
    const int highlight = g->HighLight();
    g->setHighLight(1);
    frmすきま風の扉開閉風量の選択_暖房 dialog(this);
    dialog.SetSelection(whole(parts.value(0)), whole(parts.value(1)), whole(parts.value(2)), whole(parts.value(3)));
    if (m_runner)
        m_runner(dialog);
    else
        dialog.exec();
    if (dialog.OK()) {
        std::int32_t door = 0, height = 0, diff = 0, passers = 0;
        QString note, value;
        dialog.GetSelection(door, height, diff, passers, note, value);
        g->setTextMatrix(row, 1, value);
        if (g->TextMatrix(row, 2).trimmed().isEmpty())
            g->setTextMatrix(row, 2, QStringLiteral("1"));
        g->setTextMatrix(row, 3, note);
        // "1,2,3,4" stands for door 1, height 2, difference 3 and passers 4; the order has to
        // match the SetSelection call above.
        g->setTextMatrix(row, 4, QStringLiteral("%1,%2,%3,%4").arg(door).arg(height).arg(diff).arg(passers));
        g->Select(row, 2);
    }
    g->setHighLight(highlight);
}

// ============================================================ edit commands

void frmすきま風のその他設定::CommandDo(const QString& Key)
{
    clsEditManager* m = mclsEditManager;
    // The enabled flags tested below depend on the active control and its selection, so they are
    // refreshed before the first one is read. ClearOrDelete, sent by the Delete key, clears when
    // clearing is possible and otherwise falls through to the delete branch.
    m->StateRefresh();
    if (Key == QLatin1String("Cut")) {
        if (m->CutEnabled())
            m->EditCut();
    } else if (Key == QLatin1String("Copy")) {
        if (m->CopyEnabled())
            m->EditCopy(false, true);
    } else if (Key == QLatin1String("Paste")) {
        if (m->PasteEnabled() || m->InsertPasteEnabled())
            m->EditPaste();
    } else if (Key == QLatin1String("InsertRow")) {
        if (m->InsertRowEnabled())
            m->EditInsertRow();
    } else if (Key == QLatin1String("Clear") || (Key == QLatin1String("ClearOrDelete") && m->ClearEnabled())) {
        if (m->ClearEnabled())
            m->EditClear();
    } else if (Key == QLatin1String("Delete") || Key == QLatin1String("ClearOrDelete")) {
        auto* grid = qobject_cast<FlexGrid*>(m->ActiveControl());
        // Columns 1 to 3 of the window grids are list cells and are not deleted by this command.
        // When the active control is not a grid, the cast gives null, which equals neither window
        // grid, so Col() is not called on it.
        const bool listCell = (grid == fgWindow1 || grid == fgWindow2) && grid->Col() >= 1 && grid->Col() <= 3;
        if (m->DeleteEnabled() && !listCell)
            m->EditDelete(false, true);
    } else if (Key == QLatin1String("Modify")) {
        if (m->ModifyEnabled())
            m->EditModify();
    }
}

void frmすきま風のその他設定::PopupMenuShow()
{
    clsEditManager* m = mclsEditManager;
    // The menu is rebuilt at each opening from the refreshed state. The chosen entry comes back
    // through the Click signal as a tag and runs in CommandDo, the same route as the shortcuts.
    m->StateRefresh();
    mPopupMenu->Clear();
    m->AddPopupMenuCommands(*mPopupMenu);
    mPopupMenu->Show(-1, -1);
}
