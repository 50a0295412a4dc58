// The grids of the master-data dialog: set-up, load, check and save, the
// cell and row rules that keep supplied rows apart from the user's rows,
// the computed shading coefficients and the material-picture cell.
#include "pages/data/frmマスターデータ.h"

#include "app/IMainWindow.h"
#include "calc/ProjectModel.h"
#include "data/clsDataAccess.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/modDataConstants.h"
#include "data/modUtilityMath.h"
#include "model/WallLayerData.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "pages/data/MasterDataCheck.h"
#include "pages/data/MasterDataTables.h"
#include "pages/data/MaterialPicturePicker.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"
#include "platform/ImageList.h"
#include "platform/MessageBoxService.h"
#include "platform/modUtilityForm.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/SystemColors.h"
#include "ui/EntryRuling.h"
#include "ui/EditCommandKey.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/GridColumnFit.h"
#include "ui/clsEditManager.h"
#include "ui/modProjectModuleWidgets.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <QTabBar>

#include <algorithm>
#include <exception>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Row heights are in twips, as the header height set through PixelsToTwipsY shows; at 15 twips to
// the pixel (96 dpi) this is 21 pixels.
constexpr int kRowHeight = 315;

void ReportDataError(const std::exception& e)
{
    MsgBox(U("データファイルの処理中にエラーが発生しました。\n") + QString::fromUtf8(e.what()),
           MessageBoxService::Critical);
}

// Groups the writes of one data file until the end of the scope.
class Batch
{
public:
    // The batch ends with the scope whether the writes succeeded or threw, and nothing here asks
    // for a rollback. That is why WriteData puts the old rows back itself.
    explicit Batch(DaoDatabase Database) : m_db(std::move(Database)) { m_db.BeginBatch(); }
    ~Batch()
    {
        // An exception that left the destructor while another one is unwinding the stack would
        // terminate the program, so none gets out.
        try {
            m_db.EndBatch();
        } catch (...) {
            // A database closed meanwhile has no batch to end.
        }
    }
    // A copy would end the same batch a second time.
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    DaoDatabase m_db;
};

// Any grid other than the two named ones falls through to the district layout, so a further grid
// needs a branch of its own here.
const MasterDataTables::TableLayout& LayoutOf(const FlexGrid* Grid, const frmマスターデータ& Form)
{
    if (Grid == Form.fgGlassClass)
        return MasterDataTables::GlassClasses();
    if (Grid == Form.fgMaterial)
        return MasterDataTables::Materials();
    return MasterDataTables::Districts();
}

} // namespace

// Answers for the user data alone. LoadData also asks for a writable master before it opens the
// user's rows, because SaveData writes nothing without one.
bool frmマスターデータ::UserDataWritable() const
{
    clsDataUser* user = clsDataUser::Current();
    return user && !user->DataAccess().ReadOnly();
}

bool frmマスターデータ::MasterWritable() const
{
    clsDataMaster* master = clsDataMaster::Current();
    return master && !master->DataAccess().ReadOnly();
}

// There is no separate mark for a supplied row: the lock on its first non-fixed cell is the mark.
// In the glass and material grids that is the name in column 1, which LockBlankRow leaves open, so
// a blank row does not count as supplied. In the district grid it is column 0, which LoadData
// locks. When the data cannot be written the user's rows are locked as well and answer true here
// too.
bool frmマスターデータ::IsSuppliedRow(FlexGrid* Grid, int Row) const
{
    clsEditFlexGrid* w = Wrapper(Grid);
    return w && Row >= Grid->FixedRows() && w->CellLocked(Row, Grid->FixedCols());
}

// ================================================================== set-up

void frmマスターデータ::InitGrids()
{
    // Gives a grid its columns, header texts and merging from its table layout and leaves it
    // without data rows. It runs before the grid's own settings below, which address columns that
    // have to exist by then.
    auto setUp = [this](FlexGrid* g, int fixedRows, int fixedCols) {
        const MasterDataTables::TableLayout& layout = LayoutOf(g, *this);
        // Rows are deleted down to none; the rules add the blank row.
        Wrapper(g)->setMinDataRows(0);
        g->setCols(int(layout.Columns.size()));
        g->setFixedCols(fixedCols);
        g->setRows(fixedRows);
        g->setFixedRows(fixedRows);
        for (int c = 0; c < layout.Columns.size(); ++c) {
            const MasterDataTables::Column& col = layout.Columns[c];
            g->setColWidth(c, col.Width);
            g->setColAlignment(c, col.Centre ? FlexGrid::AlignCenter : FlexGrid::AlignLeft);
            g->setFixedAlignment(c, FlexGrid::AlignCenter);
            // The top header row shows the group if the column has one, and the other rows show
            // the caption. With three header rows, a column with group G and caption C reads G, C,
            // C, while one without a group reads C, C, C; equal neighbours are then merged into
            // one cell.
            for (int r = 0; r < fixedRows; ++r)
                g->setTextMatrix(r, c, r == 0 && !col.Group.isEmpty() ? col.Group : col.Caption);
            if (!col.Format.isEmpty())
                Wrapper(g)->setColNumberFormat(c, col.Format);
        }
        g->setMergeCells(1);
        for (int r = 0; r < fixedRows; ++r)
            g->setMergeRow(r, true);
        for (int c = 0; c < g->Cols(); ++c)
            g->setMergeCol(c, true);
        // Lets eventFilter see the grid's resize events and fit the columns again.
        g->installEventFilter(this);
    };

    // Three lines of the program's font take more than the designed height.
    auto threeLines = [](FlexGrid* g) {
        // With a line spacing of 15 pixels this asks for 15 * 3 + 4 = 49 pixels. The row is only
        // ever raised to that, so a header that is already higher keeps its height.
        const int px = QFontMetrics(g->horizontalHeader()->font()).lineSpacing() * 3 + 4;
        if (g->RowHeightPx(0) < px)
            g->setRowHeight(0, modUtilityForm::PixelsToTwipsY(px));
    };
    setUp(fgAreaPoint, 1, 0);
    clsEditFlexGrid* a = Wrapper(fgAreaPoint);
    a->SetRowLines(-1, 3);
    threeLines(fgAreaPoint);
    a->SetDataRowHeight(kRowHeight);

    setUp(fgGlassClass, 3, 1);
    clsEditFlexGrid* g = Wrapper(fgGlassClass);
    g->setHeaderClickSelect(2);
    // This is the starting limit; LoadData raises it when more rows are stored.
    g->setMaxDataRows(MasterDataTables::MaxDataRows);
    g->setColIsName(MasterDataTables::GlassName, true);
    fgGlassClass->setColComboList(MasterDataTables::GlassType, modDataConstants::ConstantComboList(1002));
    // A named glass class shows the window-glass icon before its name,
    // whichever way the name came (typed, pasted, loaded).
    connect(fgGlassClass, &FlexGrid::CellChanged, this, [this](int Row, int Col) {
        // Unlike the method CellChanged, this slot does not ask EventEnabled(). Header rows are
        // left out because their name cell holds the caption.
        if (Col == MasterDataTables::GlassName && Row >= fgGlassClass->FixedRows())
            fgGlassClass->setCellPicture(Row, Col, GlassIcon(Row));
    });

    setUp(fgMaterial, 1, 1);
    clsEditFlexGrid* m = Wrapper(fgMaterial);
    m->SetRowLines(-1, 3);
    threeLines(fgMaterial);
    m->setHeaderClickSelect(2);
    m->setMaxDataRows(MasterDataTables::MaxDataRows);
    m->setColIsName(MasterDataTables::MaterialName, true);
    // A conductivity of 0 would take the layer's resistance away in every
    // construction that uses the material.
    m->setColAboveZero(MasterDataTables::MaterialLambda, U("熱伝導率λ"));
    // Text lines pasted onto the new row of the glass classes or the
    // materials: a row each, or named as left out; a line of a paste over
    // several rows that leaves a row without its name is taken back and
    // named. The grid's budget is named by its tab.
    for (FlexGrid* grid : {fgGlassClass, fgMaterial}) {
        clsEditFlexGrid* gw = Wrapper(grid);
        // Tab indexes count from 0 here, whereas RowFault::Tab counts from 1, so the glass classes
        // are 1 here and 2 in FirstFault.
        const int tab = grid == fgGlassClass ? 1 : 2;
        gw->setPasteRowsFullReason(MasterDataCheck::FullGridReason(tabPage->tabText(tab), gw->MaxDataRows()));
        // Handled stays false when PasteOntoNewRows declines, which leaves the text to the grid's
        // ordinary paste.
        connect(gw, &clsEditFlexGrid::BeforePasteText, this, [this, grid](bool& Handled) {
            if (!Handled)
                Handled = PasteOntoNewRows(grid);
        });
        const int nameCol = grid == fgGlassClass ? int(MasterDataTables::GlassName) : int(MasterDataTables::MaterialName);
        // The name is trimmed first, so a row whose name is made of blanks counts as nameless.
        gw->setPasteItemRule([grid, nameCol](int Row) { return !grid->TextMatrix(Row, nameCol).trimmed().isEmpty(); },
                             PasteNamelessReason(grid));
    }
    fgMaterial->setColDataType(MasterDataTables::MaterialGroundFlag, FlexGrid::DataTypeBoolean);
    fgMaterial->setColComboList(MasterDataTables::MaterialPicture, QStringLiteral("..."));
    // The material name shows the icon of the row's picture.
    connect(fgMaterial, &FlexGrid::CellChanged, this, [this](int Row, int Col) {
        // The change is watched in the picture column, but the icon is drawn in the name column.
        if (Col == MasterDataTables::MaterialPicture && Row >= fgMaterial->FixedRows())
            fgMaterial->setCellPicture(Row, MasterDataTables::MaterialName, MaterialIcon(Row));
    });
}

// Starts from the designed widths each time instead of the current ones, so that repeated resizing
// does not add up rounding or lose the proportions.
void frmマスターデータ::FitColumns(FlexGrid* Grid)
{
    QList<int> design;
    for (const MasterDataTables::Column& col : LayoutOf(Grid, *this).Columns)
        design << col.Width;
    // The columns share the grid's inside with the vertical scroll bar.
    const int room = Grid->contentsRect().width() - Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grid);
    GridColumnFit::FitToRoom(*Grid, design, room);
}

// The event is passed on to the base class in every case; the fitting is an extra step and does
// not consume the resize.
bool frmマスターデータ::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::Resize)
        for (FlexGrid* g : {fgAreaPoint, fgGlassClass, fgMaterial})
            if (Watched == g)
                FitColumns(g);
    return QDialog::eventFilter(Watched, Event);
}

// ==================================================================== load

void frmマスターデータ::LoadData()
{
    // Filling the grids must not be handled as editing, so their events stay locked until the last
    // row is in. Exceptions derived from std::exception are caught below, which lets the unlock
    // run after a failed load too.
    mclsEditManager->FlexGridsEventLock();
    clsDataMaster* master = clsDataMaster::Current();
    clsDataUser* user = clsDataUser::Current();
    // A read-only master data saves nothing (SaveData): no row takes an
    // edit, the user's rows neither.
    const bool masterWritable = MasterWritable();
    // The user's rows open only when both files can be written, since SaveData returns early for a
    // read-only master and edits to them would be lost.
    const bool userWritable = masterWritable && UserDataWritable();
    try {
        if (master) {
            // Districts with the site lists of the seven families.
            DaoRecordset points = master->rs地点.Clone();
            // Works on clones, which as in DAO have a cursor of their own, so the shared
            // recordsets of the master data keep their position. Both clones are closed once the
            // districts are read.
            DaoRecordset prefectures = master->rs都道府県.Clone();
            // The order of this array is the order of the grid columns: families[0] feeds the list
            // of column 1 and families[6] that of column 7. The Sites of a district follow the
            // same order, so a change here has to be made in the layout and in the load and save
            // of the districts as well.
            const DaoRecordset* families[7] = {&master->rs設計用温湿度,      &master->rs設計用温湿度時刻別,
                                               &master->rsガラス窓標準日射熱取得, &master->rs太陽位置,
                                               &master->rs実効温度差ETD,       &master->rs設計用地中温度,
                                               &master->rs方位蓄熱負荷の特性値};
            for (int c = 1; c <= 7; ++c)
                fgAreaPoint->setColComboList(c, MasterDataTables::SiteList(*families[c - 1], points));
            const auto districts = MasterDataTables::LoadDistricts(master->rs気象地区, points, prefectures);
            points.Close();
            prefectures.Close();
            FlexGrid* a = fgAreaPoint;
            a->setRows(a->FixedRows() + int(districts.size()));
            int r = a->FixedRows();
            for (const auto& d : districts) {
                a->setRowHeight(r, kRowHeight);
                // The ID has to be in place before the site cells are filled, because
                // ColorSiteCell compares each cell with it. RowsToWrite later reads it back as the
                // key of the district.
                a->setRowData(r, d.AreaPointID);
                a->setTextMatrix(r, 0, d.Name);
                for (int c = 1; c <= 7; ++c) {
                    // QList::value gives an empty text when a district has fewer than seven sites,
                    // where an index would run past the end.
                    a->setTextMatrix(r, c, d.Sites.value(c - 1));
                    ColorSiteCell(r, c);
                }
                ++r;
            }
            // With a writable master the lock covers column 0, the name, and the sites stay open;
            // otherwise it reaches to the last column. The lock on column 0 is also what makes
            // IsSuppliedRow refuse to delete or insert districts.
            if (!districts.isEmpty())
                Wrapper(a)->setCellLocked(-1, 0, -1, masterWritable ? 0 : a->Cols() - 1, true);
        }

        // Glass classes and materials: supplied rows, user rows, blank row.
        auto fill = [&](FlexGrid* g, const DaoRecordset* masterTable, const DaoRecordset* userTable) {
            // Supplied rows come first, the user's rows after them and the blank row last. The
            // grid row is the list index plus FixedRows().
            const MasterDataTables::TableLayout& layout = LayoutOf(g, *this);
            clsEditFlexGrid* w = Wrapper(g);
            QList<MasterDataTables::Row> rows;
            if (masterTable)
                rows = MasterDataTables::LoadRows(*masterTable, layout, true);
            if (userTable)
                rows += MasterDataTables::LoadRows(*userTable, layout, false);
            // Every stored row is shown, so that a save never drops one.
            if (rows.size() > w->MaxDataRows())
                w->setMaxDataRows(int(rows.size()));
            const int last = g->Cols() - 1;
            g->setRows(g->FixedRows() + int(rows.size()));
            int r = g->FixedRows();
            for (const auto& row : rows) {
                g->setRowHeight(r, kRowHeight);
                g->setRowData(r, row.ID);
                // Texts[0] belongs to column 1, because column 0 is the fixed column. RowsToWrite
                // collects the texts with the same shift.
                for (int i = 0; i < row.Texts.size(); ++i)
                    g->setTextMatrix(r, i + 1, row.Texts[i]);
                // The lock starts at column 1, the cell that IsSuppliedRow reads. A user row that
                // cannot be written is therefore treated like a supplied one by the delete,
                // insert, check and save code.
                if (row.Supplied || !userWritable) {
                    w->setCellLocked(r, 1, r, last, true);
                } else if (g == fgGlassClass) {
                    // The three corrected coefficients are computed by CalcCorrectedSC, so they
                    // stay locked in an otherwise open row.
                    w->setCellLocked(r, MasterDataTables::GlassSC1, r, MasterDataTables::GlassSC1 + 2, true);
                } else {
                    // The picture is chosen through the button of the cell and not typed.
                    w->setCellButtonOnly(r, MasterDataTables::MaterialPicture, true);
                }
                ++r;
            }
            // If the limit was just raised to the number of stored rows, AddBlankRow finds the
            // grid full and returns false, and no blank row follows.
            if (userWritable && AddBlankRow(g))
                LockBlankRow(g, g->Rows() - 1);
        };
        // Without a master or user data object a null table is passed, and its part of the rows is
        // left out.
        fill(fgGlassClass, master ? &master->rsガラス種別 : nullptr, user ? &user->rsガラス種別 : nullptr);
        fill(fgMaterial, master ? &master->rs壁体材料 : nullptr, user ? &user->rs壁体材料 : nullptr);
    } catch (const std::exception& e) {
        // The rows loaded before the error stay in the grids, and the steps below still run on
        // them.
        ReportDataError(e);
    }
    // Read-only: the cells show locked, and the grids take no edit (the
    // Edit menu keeps Copy alone).
    for (FlexGrid* g : {fgAreaPoint, fgGlassClass, fgMaterial}) {
        // This depends on the master alone: with read-only user data the districts can still be
        // edited, and the glass and material rows are held by their cell locks.
        g->setEditable(masterWritable ? 2 : 0);
        FitColumns(g);
    }
    mclsEditManager->FlexGridsEventUnlock();
    mclsEditManager->ChangeCheckReset();
    // Taken last, with the blank rows already in place, so that the texts kept as the stored state
    // are those the user starts from.
    m_storedTexts = GridTexts();
}

// ============================================================ row helpers

bool frmマスターデータ::AddBlankRow(FlexGrid* Grid)
{
    // Returns false without touching the grid when there is no wrapper or the limit is reached, so
    // callers must lock the last row only after a true result; otherwise they would lock a row
    // that holds data. The event lock keeps the growth of the grid from being handled as an edit.
    clsEditFlexGrid* w = Wrapper(Grid);
    if (!w || Grid->Rows() - Grid->FixedRows() >= w->MaxDataRows())
        return false;
    w->EventLock();
    Grid->setRows(Grid->Rows() + 1);
    Grid->setRowHeight(Grid->Rows() - 1, kRowHeight);
    w->EventUnlock();
    return true;
}

// Leaves column 1 as the one open cell, so a new row has to begin with its name. CellChanged then
// calls OpenUserRow to release the rest.
void frmマスターデータ::LockBlankRow(FlexGrid* Grid, int Row)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    w->setCellLocked(Row, 2, Row, Grid->Cols() - 1, true);
    if (Grid == fgMaterial)
        w->setCellButtonOnly(Row, MasterDataTables::MaterialPicture, true);
}

// The counterpart of LockBlankRow. Unlocking from column 2 to the end also frees the computed
// coefficients, so they are locked again afterwards; the two steps cannot change places. Running
// it on a row that is already open changes nothing.
void frmマスターデータ::OpenUserRow(FlexGrid* Grid, int Row)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    w->setCellLocked(Row, 2, Row, Grid->Cols() - 1, false);
    if (Grid == fgGlassClass)
        w->setCellLocked(Row, MasterDataTables::GlassSC1, Row, MasterDataTables::GlassSC1 + 2, true);
    else
        w->setCellButtonOnly(Row, MasterDataTables::MaterialPicture, true);
}

QIcon frmマスターデータ::GlassIcon(int Row) const
{
    if (fgGlassClass->TextMatrix(Row, MasterDataTables::GlassName).isEmpty())
        return QIcon();
    // The icon is looked up once and then shared by all named rows. If no source yields one it
    // stays null, and the next call tries again.
    if (m_glassIcon.isNull()) {
        if (IMainWindow* main = IMainWindow::Current())
            if (const ImageList* images = main->ImageListNamed(QStringLiteral("ilsBmpIcon16")))
                if (images->Exists(U("窓ガラス")))
                    m_glassIcon = QIcon(QPixmap::fromImage(images->Picture(U("窓ガラス"))));
        // Without the main window's picture, the window-glass construction's.
        if (m_glassIcon.isNull())
            m_glassIcon = modProjectModule::WallTypeIcon(2);
    }
    return m_glassIcon;
}

QIcon frmマスターデータ::MaterialIcon(int Row) const
{
    const QString name = fgMaterial->TextMatrix(Row, MasterDataTables::MaterialPicture);
    if (name.isEmpty())
        return QIcon();
    // Each picture name is looked up once. An empty icon is stored as well, so a name without a
    // picture, or one asked for while there is no main window, is not looked up again.
    auto it = m_materialIcons.find(name);
    if (it == m_materialIcons.end()) {
        IMainWindow* main = IMainWindow::Current();
        it = m_materialIcons.insert(name, main ? main->GetWallMaterialIcon(name) : QIcon());
    }
    return it.value();
}

void frmマスターデータ::SetGlassIcon(int Row)
{
    fgGlassClass->setCellPicture(Row, MasterDataTables::GlassName, GlassIcon(Row));
}

// The name passed in is not used: MaterialIcon reads the picture cell, so the cell must hold the
// new name before this is called.
void frmマスターデータ::SetMaterialPictureIcon(int Row, const QString&)
{
    fgMaterial->setCellPicture(Row, MasterDataTables::MaterialName, MaterialIcon(Row));
}

// The corrected value goes four columns to the right of its base value, so the base, reference and
// corrected columns must keep their distances in the layout. Events are locked because the target
// cell is written by the program and must not come back through CellChanged.
void frmマスターデータ::CalcCorrectedSC(int Row, int Col)
{
    clsEditFlexGrid* w = Wrapper(fgGlassClass);
    w->EventLock();
    const QString reference = fgGlassClass->TextMatrix(Row, MasterDataTables::GlassSCReference);
    fgGlassClass->setTextMatrix(Row, Col + 4,
                                MasterDataCheck::CorrectedSC(fgGlassClass->TextMatrix(Row, Col), reference));
    w->EventUnlock();
}

void frmマスターデータ::ColorSiteCell(int Row, int Col)
{
    const QString text = fgAreaPoint->TextMatrix(Row, Col);
    // A site is the district's own when its number equals the ID of the row. With row ID 12, the
    // cell \"12\" gets the normal text colour, while \"15\" and an empty cell get the blue one.
    const bool own = !text.isEmpty() && modUtilityMath::ValLongClamped(text) == fgAreaPoint->RowData(Row).toInt();
    fgAreaPoint->setCell(FlexGrid::CellForeColor, Row, Col,
                         QVariant(own ? SystemColors::WindowText : SystemColors::Rgb(0, 128, 192)));
}

// ============================================================ cell changes

void frmマスターデータ::CellChanged(FlexGrid* Grid, int Row, int Col)
{
    if (Row < Grid->FixedRows())
        return;
    // The district grid is served before the event check below, so its colours follow a change
    // even while events are locked.
    if (Grid == fgAreaPoint) {
        if (Col >= 1)
            ColorSiteCell(Row, Col);
        return;
    }
    clsEditFlexGrid* w = Wrapper(Grid);
    // Cells written by the program under EventLock stop here. Code that writes under the lock must
    // therefore set icons, locks and computed cells itself, as AfterPasteRows does.
    if (!w || !w->EventEnabled())
        return;
    // Keeps one blank row at the end: once the last row holds data a new one is added, unless the
    // grid is full. Nothing happens while the last row is still blank.
    auto appendBlank = [this, Grid, w] {
        if (w->RowHasData(Grid->Rows() - 1) && AddBlankRow(Grid))
            LockBlankRow(Grid, Grid->Rows() - 1);
    };
    if (Grid == fgGlassClass) {
        if (Col == MasterDataTables::GlassName) {
            SetGlassIcon(Row);
            // A newly named row gets a kind at once, while a kind chosen earlier is kept. The lock
            // keeps this write from running through CellChanged again.
            w->EventLock();
            if (Grid->TextMatrix(Row, MasterDataTables::GlassType).isEmpty())
                Grid->setTextMatrix(Row, MasterDataTables::GlassType, QStringLiteral("1"));
            w->EventUnlock();
            OpenUserRow(Grid, Row);
            appendBlank();
        } else if (Col >= MasterDataTables::GlassSCBase1 && Col <= MasterDataTables::GlassSCReference) {
            // The bounded text is written back before the corrected values are computed, so they
            // follow from the value that is kept. The notice reads DisplayText after the write and
            // can thus show both what was typed and what stands in the cell now.
            const QString text = Grid->TextMatrix(Row, Col);
            const QString clamped = MasterDataCheck::ClampCoefficient(text);
            if (clamped != text) {
                w->EventLock();
                Grid->setTextMatrix(Row, Col, clamped);
                w->EventUnlock();
                mclsEditManager->EntryNotice(
                    EntryRuling::Bounded(U("遮へい係数SC"), U("0～1"), text, Grid->DisplayText(Row, Col)));
            }
            // Every corrected value depends on the reference, so a new reference recomputes all of
            // them; a new base value recomputes just its own.
            if (Col == MasterDataTables::GlassSCReference)
                for (int c = MasterDataTables::GlassSCBase1; c < MasterDataTables::GlassSCReference; ++c)
                    CalcCorrectedSC(Row, c);
            else
                CalcCorrectedSC(Row, Col);
        }
        return;
    }
    if (Grid == fgMaterial) {
        switch (Col) {
        case MasterDataTables::MaterialName:
            OpenUserRow(Grid, Row);
            appendBlank();
            break;
        case MasterDataTables::MaterialGroundFlag:
            // A flag set on a row that has no name yet is taken back, so the blank row does not
            // gain content without a name.
            if (Grid->TextMatrix(Row, MasterDataTables::MaterialName).isEmpty()) {
                w->EventLock();
                Grid->setTextMatrix(Row, Col, QStringLiteral("False"));
                w->EventUnlock();
            }
            break;
        case MasterDataTables::MaterialPicture:
            SetMaterialPictureIcon(Row, Grid->TextMatrix(Row, Col));
            break;
        default: break;
        }
    }
}

// ============================================================== row events

QString frmマスターデータ::UsedByConstructions(FlexGrid* Grid, int Row) const
{
    // Returns one sentence naming the constructions that use the row, or an empty string when none
    // does.
    const clsWalls* walls = ProjectModel::Current().Walls.get();
    const std::int32_t id = Grid->RowData(Row).toInt();
    // A row added since the last save has no record ID and reads as 0, so no construction can
    // refer to it yet. Supplied rows are left out because they cannot be deleted here.
    if (!walls || id == 0 || (Grid != fgGlassClass && Grid != fgMaterial) || IsSuppliedRow(Grid, Row))
        return QString();
    QStringList names;
    for (const auto& wall : *walls) {
        bool uses = false;
        if (Grid == fgGlassClass) {
            // The ID alone does not decide: the belonging ID has to match too, as it does for the
            // layers below.
            uses = wall->WallTypeID() == 2 && wall->GlassClassBelongID() == 2 && wall->GlassClassID() == id;
        } else {
            // Stops at the first matching layer, so a construction that has the material in
            // several layers is named once.
            for (std::int32_t i = 0; i < wall->LayerCount() && !uses; ++i) {
                const WallLayerData layer = wall->Layer(i);
                uses = layer.BelongID == 2 && layer.MaterialID == id;
            }
        }
        if (uses)
            names << U("'") + wall->Name() + U("'");
    }
    if (names.isEmpty())
        return QString();
    // A long list names the first ones and counts the rest.
    constexpr int Shown = 10;
    // With 12 constructions the first 10 are listed, followed by the count of the remaining 2.
    QString list = QStringList(names.mid(0, Shown)).join(U("、"));
    if (names.size() > Shown)
        list += U(" ほか %1 件").arg(names.size() - Shown);
    return U("'") + Grid->TextMatrix(Row, 1) + U("' は窓ガラス壁体の ") + list + U(" で使用されています。");
}

void frmマスターデータ::QueryDeleteRows(FlexGrid* Grid, int Row1, int Row2, bool& Cancel, bool IsCutMode)
{
    // The highlight mode is changed while the messages are shown and restored at the end. There is
    // no early return in between, and one added later would leave the grid in the changed mode.
    const int highlight = Grid->HighLight();
    Grid->setHighLight(1);
    if (Grid != fgAreaPoint && !UserDataWritable()) {
        Cancel = true;
        MsgBox(U("ユーザーデータは読み取り専用のため、変更できません。"), MessageBoxService::Exclamation);
    } else {
        clsEditFlexGrid* w = Wrapper(Grid);
        bool hasData = false;
        // One supplied row in the range refuses the whole deletion; the rows before it are not
        // deleted on their own. A range of blank rows sets neither flag and goes through without a
        // question.
        for (int r = Row1; r <= Row2 && !Cancel; ++r) {
            if (IsSuppliedRow(Grid, r))
                Cancel = true;
            else if (w->RowHasData(r))
                hasData = true;
        }
        if (Cancel) {
            MsgBox(IsCutMode ? U("初期供給データは切り取りできません。") : U("初期供給データは削除できません。"),
                   MessageBoxService::Exclamation);
        } else if (hasData) {
            // The constructions of the open document that use a row keep
            // copies of its values, which then point at nothing: the
            // question names them.
            QString uses;
            for (int r = Row1; r <= Row2; ++r)
                if (const QString used = UsedByConstructions(Grid, r); !used.isEmpty())
                    uses += used + U("\r\n");
            if (!uses.isEmpty())
                uses += U("\r\n");
            const auto answer =
                MsgBox(uses + (IsCutMode ? U("選択した行を切り取ります。") : U("選択した行を削除します。")),
                       MessageBoxService::YesNo | MessageBoxService::Exclamation);
            // Anything but an explicit Yes cancels, including a box that is closed in another way.
            Cancel = answer != MessageBoxService::Yes;
        }
    }
    Grid->setHighLight(highlight);
    Grid->setFocus();
}

void frmマスターデータ::BeforeInsertRows(FlexGrid* Grid, int Row1, int Row2, bool& Cancel)
{
    const int highlight = Grid->HighLight();
    Grid->setHighLight(1);
    if (Grid != fgAreaPoint && !UserDataWritable()) {
        Cancel = true;
        MsgBox(U("ユーザーデータは読み取り専用のため、変更できません。"), MessageBoxService::Exclamation);
    } else {
        // The rows now standing at the place of insertion are tested, so nothing can be put in
        // among the supplied rows. For the districts every loaded row counts as supplied.
        for (int r = Row1; r <= Row2 && !Cancel; ++r)
            if (IsSuppliedRow(Grid, r))
                Cancel = true;
        if (Cancel)
            MsgBox(U("初期供給データ行間は挿入できません。"), MessageBoxService::Exclamation);
    }
    Grid->setHighLight(highlight);
    Grid->setFocus();
}

void frmマスターデータ::AfterInsertRows(FlexGrid* Grid, int Row1, int Row2)
{
    if (Grid == fgAreaPoint)
        return;
    // Inserted rows begin like the blank row at the end: the name is open and the rest waits for
    // it.
    for (int r = Row1; r <= Row2; ++r)
        LockBlankRow(Grid, r);
}

void frmマスターデータ::AfterDeleteRows(FlexGrid* Grid)
{
    // The selection is read before a blank row may be added, because adding one changes the grid.
    int row = Grid->Row(), col = Grid->Col(), rowSel = Grid->RowSel(), colSel = Grid->ColSel();
    if (Grid != fgAreaPoint) {
        if (Wrapper(Grid)->RowHasData(Grid->Rows() - 1) && AddBlankRow(Grid))
            LockBlankRow(Grid, Grid->Rows() - 1);
    }
    // A negative position is replaced by the last row. That row is determined after the blank row
    // was added, so the selection ends up on the blank row when nothing else is left.
    if (row < 0)
        row = Grid->Rows() - 1;
    if (rowSel < 0)
        rowSel = Grid->Rows() - 1;
    Grid->Select(row, col, rowSel, colSel);
}

void frmマスターデータ::AfterPasteRows(FlexGrid* Grid, int Row1, int Row2)
{
    if (Grid == fgAreaPoint)
        return;
    clsEditFlexGrid* w = Wrapper(Grid);
    // The range is cut at the end of the grid, and rows that came in empty keep their locks.
    for (int r = Row1; r <= Row2 && r < Grid->Rows(); ++r) {
        if (!w->RowHasData(r))
            continue;
        OpenUserRow(Grid, r);
        // CellChanged does nothing under this lock, so the icon, the kind and the coefficients are
        // all brought up to date here for the whole row.
        w->EventLock();
        if (Grid == fgGlassClass) {
            SetGlassIcon(r);
            // A pasted kind comes as its name: back to the code.
            const QString kind = Grid->TextMatrix(r, MasterDataTables::GlassType);
            w->SetListCellByText(r, MasterDataTables::GlassType, kind);
            // Pasted coefficients obey the same bounds as typed ones, and the
            // corrected ones follow from them.
            QStringList texts;
            // The list starts at column 1, so column c is found at texts[c - 1] when the results
            // are written back. CorrectGlassRow works on the list in place, and only the
            // coefficient columns are taken from it.
            for (int c = 1; c < Grid->Cols(); ++c)
                texts << Grid->TextMatrix(r, c);
            MasterDataCheck::CorrectGlassRow(texts);
            for (int c = MasterDataTables::GlassSCBase1; c <= MasterDataTables::GlassSC1 + 2; ++c)
                w->SetCellText(r, c, texts[c - 1]);
        } else {
            SetMaterialPictureIcon(r, Grid->TextMatrix(r, MasterDataTables::MaterialPicture));
        }
        w->EventUnlock();
    }
    if (w->RowHasData(Grid->Rows() - 1) && AddBlankRow(Grid))
        LockBlankRow(Grid, Grid->Rows() - 1);
    // The cells were written with events locked, so the change is reported by hand.
    w->setDataChanged(true);
}

// True means that the text was dealt with here and the ordinary paste must not run; false hands it
// back to the grid.
bool frmマスターデータ::PasteOntoNewRows(FlexGrid* Grid)
{
    if (Grid != fgGlassClass && Grid != fgMaterial)
        return false;
    clsEditFlexGrid* w = Wrapper(Grid);
    // Rows copied in the dialog are inserted by the grid's row paste, and a
    // paste into an open editor stays in the editor.
    if (!w || !UserDataWritable())
        return false;
    clsEditFlexGrid::NewRowPaste how;
    how.MakeRow = [this, Grid](int Row) { LockBlankRow(Grid, Row); };
    how.AddNewRow = [this, Grid, w] {
        // The test for a grid without data rows comes first: its last row would be a header row,
        // and asking that one for data would say nothing about the need for a new row.
        if ((Grid->Rows() == Grid->FixedRows() || w->RowHasData(Grid->Rows() - 1)) && AddBlankRow(Grid))
            LockBlankRow(Grid, Grid->Rows() - 1);
    };
    if (!w->PasteOntoNewRows(how))
        return false;
    Grid->setFocus();
    RefreshEditMenu();
    return true;
}

QString frmマスターデータ::PasteNamelessReason(FlexGrid* Grid) const
{
    // The caption comes from the layout, so the message uses the same word as the column header.
    const int nameCol = Grid == fgGlassClass ? int(MasterDataTables::GlassName) : int(MasterDataTables::MaterialName);
    return MasterDataCheck::NamelessReason(LayoutOf(Grid, *this).Columns[nameCol].Caption);
}

// ======================================================== picture picker

void frmマスターデータ::PopupButtonClick(FlexGrid* Grid, int Row, int Col)
{
    // A blank row has no material to give a picture to. A locked row does open the picker, but
    // ShowMaterialPictureSelect then drops the choice.
    if (Grid == fgMaterial && Col == MasterDataTables::MaterialPicture && Wrapper(Grid)->RowHasData(Row))
        ShowMaterialPictureSelect(Row, Col);
}

void frmマスターデータ::ShowMaterialPictureSelect(int Row, int Col)
{
    // The picker is created at the first use and kept for later ones. Without a factory the button
    // does nothing.
    if (!m_picker && m_pickerFactory) {
        IMainWindow* main = IMainWindow::Current();
        m_picker = m_pickerFactory(main ? main->Window() : this);
    }
    if (!m_picker)
        return;
    // Just under the cell.
    const QRect cell = fgMaterial->visualRect(fgMaterial->model()->index(Row, Col));
    // The cell rectangle is relative to the viewport, so the viewport and not the grid has to
    // convert it to screen coordinates.
    const QPoint at = fgMaterial->viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 1));
    QString name = fgMaterial->TextMatrix(Row, MasterDataTables::MaterialPicture);
    clsEditFlexGrid* w = Wrapper(fgMaterial);
    // The picker takes the focus while it is open; the selection stays visible so that the user
    // sees which row is meant.
    w->setKeepSelectionVisible(true);
    const bool ok = m_picker->Pick(at, name);
    w->setKeepSelectionVisible(false);
    // Picking the same picture again is no change and leaves the data unmarked.
    if (ok && name != fgMaterial->TextMatrix(Row, MasterDataTables::MaterialPicture) &&
        !w->CellLocked(Row, MasterDataTables::MaterialPicture)) {
        // The text is set before the icon, which is read from the cell. As events are locked, the
        // change is marked by hand afterwards.
        w->EventLock();
        fgMaterial->setTextMatrix(Row, MasterDataTables::MaterialPicture, name);
        SetMaterialPictureIcon(Row, name);
        w->EventUnlock();
        w->setDataChanged(true);
    }
    fgMaterial->setFocus();
}

// ==================================================================== save

std::optional<frmマスターデータ::RowFault> frmマスターデータ::FirstFault(bool Districts, bool UserRows) const
{
    // The list starts at column 1 in all three grids: the district grid has no fixed column, but
    // its column 0 is the name, which is not checked. The columns returned by the checks are used
    // as grid columns as they are.
    auto texts = [](FlexGrid* g, int row) {
        QStringList t;
        for (int c = g->FixedCols() == 0 ? 1 : g->FixedCols(); c < g->Cols(); ++c)
            t << g->TextMatrix(row, c);
        return t;
    };
    // The grids are checked in the order of their tabs, and the first fault ends the search.
    for (int r = fgAreaPoint->FixedRows(); Districts && r < fgAreaPoint->Rows(); ++r)
        if (auto f = MasterDataCheck::CheckDistrictRow(texts(fgAreaPoint, r)))
            return RowFault{fgAreaPoint, 1, r, f->Column, f->Reason};
    // Rows that WriteData would not write need no check.
    if (!UserRows || !UserDataWritable())
        return std::nullopt;
    for (int r = fgGlassClass->FixedRows(); r < fgGlassClass->Rows(); ++r) {
        // Supplied rows cannot be corrected by the user, and the blank row at the end would
        // otherwise be reported as incomplete.
        if (IsSuppliedRow(fgGlassClass, r) || !Wrapper(fgGlassClass)->RowHasData(r))
            continue;
        if (auto f = MasterDataCheck::CheckGlassRow(texts(fgGlassClass, r)))
            return RowFault{fgGlassClass, 2, r, f->Column, f->Reason};
    }
    for (int r = fgMaterial->FixedRows(); r < fgMaterial->Rows(); ++r) {
        if (IsSuppliedRow(fgMaterial, r) || !Wrapper(fgMaterial)->RowHasData(r))
            continue;
        if (auto f = MasterDataCheck::CheckMaterialRow(texts(fgMaterial, r)))
            return RowFault{fgMaterial, 3, r, f->Column, f->Reason};
    }
    return std::nullopt;
}

QString frmマスターデータ::FaultText(const RowFault& Fault) const
{
    const MasterDataTables::Column& c = LayoutOf(Fault.Grid, *this).Columns.value(Fault.Col);
    // Columns of one group may share a caption, so the group is put in front of it.
    const QString caption = c.Group.isEmpty() ? c.Caption : c.Group + QLatin1Char(' ') + c.Caption;
    // The tab is counted from 1 and the row is given as the user counts it, without the header:
    // grid row 5 under three header rows is reported as row 3.
    return MasterDataCheck::FaultMessage(tabPage->tabText(Fault.Tab - 1), Fault.Row - Fault.Grid->FixedRows() + 1,
                                         caption, Fault.Reason);
}

QString frmマスターデータ::FirstFaultText(bool Districts, bool UserRows) const
{
    const std::optional<RowFault> fault = FirstFault(Districts, UserRows);
    return fault ? FaultText(*fault) : QString();
}

bool frmマスターデータ::CheckRows()
{
    const std::optional<RowFault> fault = FirstFault(true, true);
    if (!fault)
        return true;
    MsgBox(FaultText(*fault), MessageBoxService::Exclamation);
    // The tab comes first, so that the grid is visible when the cell is scrolled to and the focus
    // is set.
    SelectTab(fault->Tab);
    fault->Grid->Select(fault->Row, fault->Col);
    fault->Grid->ShowCell(fault->Row, fault->Col);
    fault->Grid->setFocus();
    return false;
}

void frmマスターデータ::EndCellEdit()
{
    // Setting the current column to itself leaves the cell in place but ends its open editor, so
    // that the typed text is in the grid before SaveData compares and writes.
    for (FlexGrid* g : {fgAreaPoint, fgGlassClass, fgMaterial})
        if (g->EditWindow() != nullptr)
            g->setCol(g->Col());
}

// True means that the dialog may close, whether something was written or not. False keeps it open:
// after Cancel, a faulty row or a failed write.
bool frmマスターデータ::SaveData()
{
    clsDataMaster* master = clsDataMaster::Current();
    if (!master || master->DataAccess().ReadOnly())
        return true;
    EndCellEdit();
    // Changed means the tables differ from what was loaded or last saved:
    // a deletion answered No, or a row typed and deleted again, is none.
    if (!HasChanges())
        return true;
    // The question comes first, so that "No" always closes without writing;
    // the rows are checked only for a save.
    const auto answer = MsgBox(U("マスター・ユーザーデータの内容が変更されています。\r\n\r\n変更を保存しますか？"),
                               MessageBoxService::YesNoCancel | MessageBoxService::Exclamation);
    if (answer == MessageBoxService::Cancel)
        return false;
    if (answer != MessageBoxService::Yes)
        return true;
    if (!CheckRows())
        return false;
    // The user data counts as modified only when its rows changed: a save
    // of the districts alone leaves it as it was, and a failed save of it
    // at the exit keeps nothing of it.
    const bool userRows = UserRowsChanged();
    try {
        WriteData();
    } catch (const std::exception& e) {
        // The stored texts are not renewed on this path, so the edits still count as changes and
        // can be saved again.
        ReportDataError(e);
        return false;
    }
    // WriteData writes the districts on every save, so the master is marked without asking which
    // grid was changed.
    master->DataAccess().SetModified(true);
    if (UserDataWritable() && userRows)
        clsDataUser::Current()->DataAccess().SetModified(true);
    mclsEditManager->ChangeCheckReset();
    m_storedTexts = GridTexts();
    return true;
}

frmマスターデータ::Rows frmマスターデータ::RowsToWrite() const
{
    // Supplied and blank rows are taken along, so that list index i stays grid row FixedRows() +
    // i. keepIds in WriteData relies on this; leaving rows out here would put IDs on the wrong
    // rows.
    auto rowsOf = [this](FlexGrid* g) {
        QList<MasterDataTables::Row> rows;
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
            MasterDataTables::Row row;
            row.ID = g->RowData(r).toInt();
            row.Supplied = IsSuppliedRow(g, r);
            for (int c = 1; c < g->Cols(); ++c)
                row.Texts << g->TextMatrix(r, c);
            rows << row;
        }
        return rows;
    };
    Rows rows;
    for (int r = fgAreaPoint->FixedRows(); r < fgAreaPoint->Rows(); ++r) {
        MasterDataTables::DistrictRow d;
        d.AreaPointID = fgAreaPoint->RowData(r).toInt();
        for (int c = 1; c < fgAreaPoint->Cols(); ++c)
            d.Sites << fgAreaPoint->TextMatrix(r, c);
        rows.Districts << d;
    }
    rows.Glass = rowsOf(fgGlassClass);
    rows.Materials = rowsOf(fgMaterial);
    return rows;
}

// Writes the edits into the databases passed in and not through the shared recordsets. The row
// list is a local copy, so the grids, their IDs and the stored texts stay as they are, and the
// edits still count as unsaved.
void frmマスターデータ::WriteEditsInto(DaoDatabase Master, DaoDatabase User) const
{
    Rows rows = RowsToWrite();
    // A database handle that tests false skips its half.
    if (Master) {
        Batch batch(Master);
        DaoRecordset districts = Master.OpenRecordset(QStringLiteral("気象地区"));
        MasterDataTables::SaveDistricts(districts, rows.Districts);
        districts.Close();
    }
    if (User) {
        // The batch is opened before the recordsets and they are closed before it ends, so both
        // tables fall into one group.
        Batch batch(User);
        DaoRecordset glass = User.OpenRecordset(QStringLiteral("ガラス種別"));
        MasterDataTables::SaveUserRows(glass, MasterDataTables::GlassClasses(), rows.Glass);
        glass.Close();
        DaoRecordset materials = User.OpenRecordset(QStringLiteral("壁体材料"));
        MasterDataTables::SaveUserRows(materials, MasterDataTables::Materials(), rows.Materials);
        materials.Close();
    }
}

void frmマスターデータ::WriteData()
{
    clsDataMaster* master = clsDataMaster::Current();
    // With read-only user data the pointer is null, and the reading, writing, restoring and ID
    // steps for the user's rows all fall away.
    clsDataUser* user = UserDataWritable() ? clsDataUser::Current() : nullptr;
    Rows rows = RowsToWrite();
    const QList<MasterDataTables::DistrictRow>& districts = rows.Districts;
    // Glass and materials are not const because SaveUserRows leaves the record IDs in the rows,
    // and keepIds reads them from there.
    QList<MasterDataTables::Row>& glass = rows.Glass;
    QList<MasterDataTables::Row>& materials = rows.Materials;

    // What the tables hold now, to be put back when a write fails: a save
    // changes both files or neither.
    DaoRecordset points = master->rs地点.Clone();
    DaoRecordset prefectures = master->rs都道府県.Clone();
    const auto districtsBefore = MasterDataTables::LoadDistricts(master->rs気象地区, points, prefectures);
    points.Close();
    prefectures.Close();
    QList<MasterDataTables::Row> glassBefore, materialsBefore;
    if (user) {
        glassBefore = MasterDataTables::LoadRows(user->rsガラス種別, MasterDataTables::GlassClasses(), false);
        materialsBefore = MasterDataTables::LoadRows(user->rs壁体材料, MasterDataTables::Materials(), false);
    }
    try {
        {
            // The inner block ends the batch of the master before the one of the user data begins.
            Batch batch(master->Database());
            MasterDataTables::SaveDistricts(master->rs気象地区, districts);
        }
        if (user) {
            Batch batch(user->Database());
            MasterDataTables::SaveUserRows(user->rsガラス種別, MasterDataTables::GlassClasses(), glass);
            MasterDataTables::SaveUserRows(user->rs壁体材料, MasterDataTables::Materials(), materials);
        }
    } catch (...) {
        // Each file is put back in a try block of its own, so a failure with the master does not
        // keep the user data from being restored. Errors in restoring are dropped, and the bare
        // throw at the end passes on the one that stopped the save. The grids keep their old IDs,
        // since keepIds is not reached.
        try {
            MasterDataTables::SaveDistricts(master->rs気象地区, districtsBefore);
        } catch (...) {
        }
        if (user) {
            try {
                MasterDataTables::SaveUserRows(user->rsガラス種別, MasterDataTables::GlassClasses(), glassBefore);
                MasterDataTables::SaveUserRows(user->rs壁体材料, MasterDataTables::Materials(), materialsBefore);
            } catch (...) {
            }
        }
        throw;
    }
    // The rows keep the IDs of their records for the next save.
    auto keepIds = [](FlexGrid* g, const QList<MasterDataTables::Row>& rows) {
        // Index i is grid row FixedRows() + i: with three header rows, the row at index 2 is grid
        // row 5. Rows without data have no record and are skipped. Without this step a new row
        // would still read as ID 0 at the next save.
        for (int i = 0; i < rows.size(); ++i)
            if (!rows[i].Supplied && rows[i].HasData())
                g->setRowData(g->FixedRows() + i, rows[i].ID);
    };
    if (user) {
        keepIds(fgGlassClass, glass);
        keepIds(fgMaterial, materials);
    }
}
