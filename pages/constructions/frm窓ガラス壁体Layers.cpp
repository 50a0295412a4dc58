// The constructions page: the layer grid of the walls, roofs and floors,
// the material and picture choices, the section drawing and the
// heat-transmission values of the value grids.
#include "pages/constructions/frm窓ガラス壁体.h"

#include "app/IMainWindow.h"
#include "calc/ProjectModel.h"
#include "model/WallLayerData.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "pages/constructions/clsWallMaterialList.h"
#include "pages/constructions/frm壁体材料の選択.h"
#include "pages/constructions/frm壁体材料図の選択.h"
#include "pages/constructions/modConstructionValues.h"
#include "platform/ImageList.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/EntryRuling.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modUtilityFormWidgets.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>

using modConstructionValues::NumberValue;

// One grid serves pages 2 to 4. On other pages the result is null, which callers use both as a
// test for a layer page and in comparisons that then match no real grid.
FlexGrid* frm窓ガラス壁体::LayerGrid() const
{
    return CurrentPage >= 2 && CurrentPage <= 4 ? fgWallMaterials : nullptr;
}

// The value grid belonging to the current page, paired with LayerGrid: both are null outside pages
// 2 to 4.
FlexGrid* frm窓ガラス壁体::ValueGrid() const
{
    switch (CurrentPage) {
    case 2: return fgOuterWallValues;
    case 3: return fgInnerWallValues;
    case 4: return fgGroundWallValues;
    default: return nullptr;
    }
}

// Decides which of thickness (column 3), λ (4) and R (5) can be typed, so that R is either derived
// or entered, not both. A row with a thickness or λ has R locked; a row with only R has the other
// two locked; a row with data but none of the three opens them all. Clearing the last of them
// therefore lets the user switch to the other way of entry.
void frm窓ガラス壁体::RefreshLayerRowLocks(int Row)
{
    clsEditFlexGrid* w = Wrapper(fgWallMaterials);
    if (!w || Row < fgWallMaterials->FixedRows() || Row >= fgWallMaterials->Rows())
        return;
    // A row without data has nothing to describe yet, so columns 3 to 6 stay locked until a
    // material number or name is given.
    if (!w->RowHasData(Row)) {
        w->setCellLocked(Row, 3, Row, 6, true);
        w->setCellButtonOnly(Row, 6, false);
        return;
    }
    const bool thick = !fgWallMaterials->TextMatrix(Row, 3).trimmed().isEmpty();
    const bool lambda = !fgWallMaterials->TextMatrix(Row, 4).trimmed().isEmpty();
    const bool r = !fgWallMaterials->TextMatrix(Row, 5).trimmed().isEmpty();
    if (!thick && !lambda && !r) {
        w->setCellLocked(Row, 3, Row, 5, false);
    } else if (thick || lambda) {
        w->setCellLocked(Row, 3, Row, 4, false);
        w->setCellLocked(Row, 5, true);
    } else {
        w->setCellLocked(Row, 3, Row, 4, true);
        w->setCellLocked(Row, 5, false);
    }
    w->setCellLocked(Row, 6, false);
    w->setCellButtonOnly(Row, 6, true);
}

// Derives R from thickness and λ, with the grid's events locked so that the write is not handled
// as an edit of R. Callers that go on changing the row pass false for RecalcU and call
// CalcWallUValues once themselves.
void frm窓ガラス壁体::CalcLayerResistance(int Row, bool RecalcU)
{
    clsEditFlexGrid* w = Wrapper(fgWallMaterials);
    w->EventLock();
    const QString thick = fgWallMaterials->TextMatrix(Row, 3);
    const QString lambda = fgWallMaterials->TextMatrix(Row, 4);
    // With both cells blank, R is a value of its own (typed, or from the material) and must not be
    // overwritten.
    if (!thick.trimmed().isEmpty() || !lambda.trimmed().isEmpty())
        w->SetCellText(Row, 5, modConstructionValues::LayerResistanceText(thick, lambda));
    w->EventUnlock();
    if (RecalcU)
        CalcWallUValues();
}

void frm窓ガラス壁体::SetLayerRowIcon(int Row, const QString& PictureFileTitle)
{
    // The material picture's icon before the material name and in the
    // picture column; none for a layer without a picture.
    clsEditFlexGrid* w = Wrapper(fgWallMaterials);
    if (w)
        w->EventLock();
    IMainWindow* main = IMainWindow::Current();
    const QIcon icon = PictureFileTitle.isEmpty() || !main ? QIcon() : main->GetWallMaterialIcon(PictureFileTitle);
    fgWallMaterials->setCellPicture(Row, 2, icon);
    fgWallMaterials->setCellPicture(Row, 6, icon);
    if (w)
        w->EventUnlock();
}

// Brings the rest of a layer row into line after one cell was edited. Column 1 is the material
// number, 2 the name, 3 to 5 thickness, λ and R, 6 the picture, 7 and 8 the list and ID of the
// material. Edits arriving while events are locked are ignored, which keeps the writes made here
// from starting the method again.
void frm窓ガラス壁体::LayerCellEdited(int Row, int Col)
{
    clsEditFlexGrid* w = Wrapper(fgWallMaterials);
    if (!w || !w->EventEnabled() || !LayerGrid() || Row < fgWallMaterials->FixedRows())
        return;
    switch (Col) {
    case 1: {
        clsWallMaterialList materials;
        materials.Load();
        WallLayerData layer;
        std::int32_t number = 0;
        // Text that cannot be read as a number counts as 0, and so makes the layer one named by
        // hand instead of being refused.
        try {
            number = std::int32_t(NumberValue(fgWallMaterials->TextMatrix(Row, 1)));
        } catch (const std::exception&) {
            number = 0;
        }
        if (!materials.FindByNumber(number, layer)) {
            // A number no material of the lists has is refused: the layer
            // keeps its material and the cell its number, instead of
            // showing the number typed over a layer stored as none. 0 (or
            // an empty cell) makes the layer one named by hand.
            if (number != 0) {
                // The typed text is read before the cell is overwritten, since the notice quotes
                // it. Columns 7 and 8 still describe the earlier material at this point, so its
                // number can be worked out from them.
                const QString typed = fgWallMaterials->TextMatrix(Row, 1);
                const std::int32_t belong = std::int32_t(NumberValue(fgWallMaterials->TextMatrix(Row, 7)));
                QString earlier;
                if (belong != 0)
                    earlier = QString::number(
                        materials.NumberOf(belong, std::int32_t(NumberValue(fgWallMaterials->TextMatrix(Row, 8)))));
                else if (!fgWallMaterials->TextMatrix(Row, 2).isEmpty())
                    earlier = QStringLiteral("0");
                w->EventLock();
                w->SetCellText(Row, 1, earlier);
                w->EventUnlock();
                w->RefuseEntry(Row, Col, EntryRuling::NoSuchItem(typed, QStringLiteral("材料番号の材料")));
                return;
            }
            layer = WallLayerData{};
            // A λ of "0" is not empty, so the row follows the thickness and λ branch below: those
            // two cells stay open for typing and R is locked.
            layer.λ = QStringLiteral("0");
        }
        w->EventLock();
        w->SetRedraw(false);
        fgWallMaterials->setTextMatrix(Row, 7, QString::number(layer.BelongID));
        fgWallMaterials->setTextMatrix(Row, 8, QString::number(layer.MaterialID));
        fgWallMaterials->setTextMatrix(Row, 2, layer.Name);
        // A material with a λ drops the old R, which is derived again below. One without a λ
        // brings its own R, so the old thickness is cleared; with thickness and λ both blank,
        // CalcLayerResistance then leaves that R as it is.
        if (!layer.λ.isEmpty()) {
            fgWallMaterials->setTextMatrix(Row, 5, QString());
        } else {
            fgWallMaterials->setTextMatrix(Row, 3, QString());
            w->SetCellText(Row, 5, layer.R);
        }
        w->SetCellText(Row, 4, layer.λ);
        fgWallMaterials->setTextMatrix(Row, 6, layer.PictureFileTitle);
        CalcLayerResistance(Row, false);
        SetLayerRowIcon(Row, layer.PictureFileTitle);
        // The locks depend on the texts of columns 3 to 5, so they are set only after these are
        // final.
        RefreshLayerRowLocks(Row);
        CalcWallUValues();
        DrawWallSection();
        w->SetRedraw(true);
        w->EventUnlock();
        return;
    }
    case 2:
        // Runs before the drawing test at the end, which looks at whether the number cell is still
        // empty.
        ShowLayerMaterialNumber(Row);
        RefreshLayerRowLocks(Row);
        break;
    case 3:
    case 4:
        CalcLayerResistance(Row, true);
        RefreshLayerRowLocks(Row);
        break;
    case 5:
        CalcWallUValues();
        RefreshLayerRowLocks(Row);
        break;
    case 6:
        SetLayerRowIcon(Row, fgWallMaterials->TextMatrix(Row, 6));
        DrawWallSection();
        return;
    default:
        return;
    }
    if (fgWallMaterials->TextMatrix(Row, 1).isEmpty())
        DrawWallSection();
}

void frm窓ガラス壁体::ShowLayerMaterialNumber(int Row)
{
    // A layer named without a material number (its name typed or pasted)
    // shows the number it is shown with once stored: that of its material
    // of the lists, 0 for none.
    clsEditFlexGrid* w = Wrapper(fgWallMaterials);
    if (!w || !fgWallMaterials->TextMatrix(Row, 1).isEmpty() || !w->RowHasData(Row))
        return;
    // List 0 stands for a layer without a listed material, so the material lists are loaded only
    // for other values.
    const std::int32_t belong = std::int32_t(NumberValue(fgWallMaterials->TextMatrix(Row, 7)));
    std::int32_t number = 0;
    if (belong != 0) {
        clsWallMaterialList materials;
        materials.Load();
        number = materials.NumberOf(belong, std::int32_t(NumberValue(fgWallMaterials->TextMatrix(Row, 8))));
    }
    w->EventLock();
    w->SetCellText(Row, 1, QString::number(number));
    w->EventUnlock();
}

// Moves Enter in the thickness column down to the next cell that needs typing; other columns
// return false, leaving the key unhandled here. Rows whose thickness is locked are passed over,
// and a row without a material number stops the search at its number cell. If row 3 has a locked
// thickness and row 4 has no number, Enter in row 2 goes to row 4, column 1.
bool frm窓ガラス壁体::LayerEnterKey(int Row, int Col)
{
    if (Col != 3)
        return false;
    clsEditFlexGrid* w = Wrapper(fgWallMaterials);
    int row = Row + 1;
    int col = 3;
    // On the last row the cursor stays where it is.
    if (row >= fgWallMaterials->Rows()) {
        row = Row;
    } else {
        while (true) {
            if (fgWallMaterials->TextMatrix(row, 1).isEmpty()) {
                col = 1;
                break;
            }
            if (!w->CellLocked(row, 3))
                break;
            // When the remaining rows are all locked, the search ends on the last row even though
            // its thickness is locked too.
            if (row + 1 >= fgWallMaterials->Rows())
                break;
            ++row;
        }
    }
    fgWallMaterials->Select(row, col);
    fgWallMaterials->ShowCell(row, col);
    return true;
}

// Connects the picker to the grid through callbacks. Regist writes to the grid's current row, so
// it is the selection made in MoveNext that decides which row the next registered material goes
// to.
void frm窓ガラス壁体::ConnectMaterialPicker()
{
    frm壁体材料の選択* picker = mfrm壁体材料の選択.get();
    picker->Regist = [this](std::int32_t Number) {
        WallLayerData layer;
        if (mfrm壁体材料の選択->FindMaterialByNumber(Number, layer))
            ApplyMaterialToRow(fgWallMaterials->Row(), layer);
    };
    picker->EnabledMoveNext = [](bool& CanMove) { CanMove = true; };
    picker->MoveNext = [this] {
        const int row = fgWallMaterials->Row() + 1;
        if (row >= fgWallMaterials->Rows())
            return;
        fgWallMaterials->Select(row, 2);
        clsEditFlexGrid* w = Wrapper(fgWallMaterials);
        if (w->RowHasData(row)) {
            // A row that already has data shows its own material in the picker; list 0 is no list
            // of the picker, so list 1 is shown instead.
            std::int32_t belong = std::int32_t(NumberValue(fgWallMaterials->TextMatrix(row, 7)));
            mfrm壁体材料の選択->SetCurrentSourceList(belong == 0 ? 1 : belong);
            mfrm壁体材料の選択->SelectMaterial(std::int32_t(NumberValue(fgWallMaterials->TextMatrix(row, 8))));
        }
        // The last row has no row after it, so continuous entry is switched off there.
        if (row == fgWallMaterials->Rows() - 1)
            mfrm壁体材料の選択->SetContinuousMode(false);
        fgWallMaterials->ShowCell(row, 2);
        fgWallMaterials->Select(row, 1, row, 2);
    };
}

// Opens the material picker for a row, creating it on first use and keeping it afterwards. The
// material is written by the Regist callback, not here; the result only tells the caller whether
// the picker was closed with OK.
bool frm窓ガラス壁体::ChooseLayerMaterial(int Row, int)
{
    if (!mfrm壁体材料の選択) {
        IMainWindow* main = IMainWindow::Current();
        mfrm壁体材料の選択 = std::make_unique<frm壁体材料の選択>(main ? main->Window() : this);
        ConnectMaterialPicker();
    }
    frm壁体材料の選択& picker = *mfrm壁体材料の選択;
    clsEditFlexGrid* w = Wrapper(fgWallMaterials);
    if (w->RowHasData(Row)) {
        picker.SetContinuousMode(false);
        const std::int32_t belong = std::int32_t(NumberValue(fgWallMaterials->TextMatrix(Row, 7)));
        picker.SetCurrentSourceList(belong == 0 ? 1 : belong);
        picker.SelectMaterial(std::int32_t(NumberValue(fgWallMaterials->TextMatrix(Row, 8))));
    } else {
        // An empty row starts continuous entry unless it is the last one. The picker keeps the
        // material it had selected before, and material 1 is taken only when it has none.
        picker.SetContinuousMode(Row != fgWallMaterials->Rows() - 1);
        picker.SetCurrentSourceList(1);
        if (picker.MaterialID() == 0)
            picker.SelectMaterial(1);
    }
    w->setKeepSelectionVisible(true);
    modUtilityForm::FitInWorkArea(&picker);
    ShowModal(picker);
    w->setKeepSelectionVisible(false);
    return picker.OK();
}

// Writes a picked material into a row. Picking the material the row already has changes nothing,
// so a thickness typed earlier survives; in both cases the cursor ends in the thickness column,
// ready for typing.
void frm窓ガラス壁体::ApplyMaterialToRow(int Row, const WallLayerData& Layer)
{
    clsEditFlexGrid* w = Wrapper(fgWallMaterials);
    w->EventLock();
    w->SetRedraw(false);
    // Cells that already hold the text are not written again.
    auto put = [this, w, Row](int Col, const QString& Text) {
        if (fgWallMaterials->TextMatrix(Row, Col) != Text)
            w->SetCellText(Row, Col, Text);
    };
    if (fgWallMaterials->TextMatrix(Row, 7) != QString::number(Layer.BelongID)
        || fgWallMaterials->TextMatrix(Row, 8) != QString::number(Layer.MaterialID)) {
        fgWallMaterials->setTextMatrix(Row, 7, QString::number(Layer.BelongID));
        fgWallMaterials->setTextMatrix(Row, 8, QString::number(Layer.MaterialID));
        const std::int32_t number = mfrm壁体材料の選択 ? mfrm壁体材料の選択->Materials().NumberOf(Layer.BelongID, Layer.MaterialID) : 0;
        w->SetCellText(Row, 1, QString::number(number));
        put(2, Layer.Name);
        // The same rule as for a typed number: a material with λ has its R derived, while one
        // without λ brings R and loses the thickness.
        if (!Layer.λ.isEmpty()) {
            put(5, QString());
        } else {
            put(3, QString());
            put(5, Layer.R);
        }
        put(4, Layer.λ);
        put(6, Layer.PictureFileTitle);
        CalcLayerResistance(Row, false);
        SetLayerRowIcon(Row, Layer.PictureFileTitle);
        RefreshLayerRowLocks(Row);
        CalcWallUValues();
        modUtilityForm::SetBusyPointer(true);
        DrawWallSection();
        modUtilityForm::SetBusyPointer(false);
        // These writes run with events locked, so the change is reported to the grid explicitly.
        w->setDataChanged(true);
    }
    w->SetRedraw(true);
    w->EventUnlock();
    fgWallMaterials->Select(Row, 3);
}

// The picker is created once and hands its result to PictureAfterClose through the AfterClose
// callback, so nothing is read from it here after it closes.
void frm窓ガラス壁体::ChooseLayerPicture(int Row, int)
{
    if (!mfrm壁体材料図の選択) {
        IMainWindow* main = IMainWindow::Current();
        mfrm壁体材料図の選択 = std::make_unique<frm壁体材料図の選択>(main ? main->Window() : this);
        mfrm壁体材料図の選択->AfterClose = [this](bool OK) { PictureAfterClose(OK); };
    }
    frm壁体材料図の選択& picker = *mfrm壁体材料図の選択;
    // A second request while the picker is open is ignored.
    if (picker.isVisible())
        return;
    // Below the picture cell as the grid shows it now (scrolled or not).
    const QPoint below(fgWallMaterials->columnViewportPosition(6),
                       fgWallMaterials->rowViewportPosition(Row) + fgWallMaterials->rowHeight(Row));
    picker.move(fgWallMaterials->viewport()->mapToGlobal(below));
    picker.SetPictureFileTitle(fgWallMaterials->TextMatrix(Row, 6));
    clsEditFlexGrid* w = Wrapper(fgWallMaterials);
    w->setKeepSelectionVisible(true);
    modUtilityForm::FitInWorkArea(&picker);
    ShowModal(picker);
    w->setKeepSelectionVisible(false);
}

// Works on the grid's current row, so the row must be selected before the picker opens. Only a
// different picture marks the data as changed; focus returns to the grid on cancel as well.
void frm窓ガラス壁体::PictureAfterClose(bool OK)
{
    const int row = fgWallMaterials->Row();
    if (OK && mfrm壁体材料図の選択) {
        const QString name = mfrm壁体材料図の選択->PictureFileTitle();
        if (name != fgWallMaterials->TextMatrix(row, 6)) {
            clsEditFlexGrid* w = Wrapper(fgWallMaterials);
            w->EventLock();
            fgWallMaterials->setTextMatrix(row, 6, name);
            SetLayerRowIcon(row, name);
            modUtilityForm::SetBusyPointer(true);
            DrawWallSection();
            modUtilityForm::SetBusyPointer(false);
            w->EventUnlock();
            w->setDataChanged(true);
        }
    }
    fgWallMaterials->setFocus();
}

// Collects the rows with data, top to bottom, and returns how many there are. Blank rows are
// skipped, so CurrentIndex is a position in Layers and not a grid row: with data in rows 1 and 3
// and row 3 current, it is 1. It stays 0 when the current row is blank.
int frm窓ガラス壁体::GetGridLayers(std::vector<WallLayerData>& Layers, int& CurrentIndex) const
{
    Layers.clear();
    CurrentIndex = 0;
    clsEditFlexGrid* w = Wrapper(fgWallMaterials);
    for (int r = fgWallMaterials->FixedRows(); r < fgWallMaterials->Rows(); ++r) {
        if (!w || !w->RowHasData(r))
            continue;
        if (r == fgWallMaterials->Row())
            CurrentIndex = int(Layers.size());
        WallLayerData layer;
        layer.BelongID = std::int32_t(NumberValue(fgWallMaterials->TextMatrix(r, 7)));
        layer.MaterialID = std::int32_t(NumberValue(fgWallMaterials->TextMatrix(r, 8)));
        layer.Name = fgWallMaterials->TextMatrix(r, 2);
        layer.Thick = fgWallMaterials->TextMatrix(r, 3);
        layer.λ = fgWallMaterials->TextMatrix(r, 4);
        layer.R = fgWallMaterials->TextMatrix(r, 5);
        layer.PictureFileTitle = fgWallMaterials->TextMatrix(r, 6);
        Layers.push_back(layer);
    }
    return int(Layers.size());
}

// Draws from the grid's present contents by way of a temporary wall, so the section also shows
// layers not yet stored in the catalogue.
void frm窓ガラス壁体::DrawWallSection()
{
    clsWalls* walls = ProjectModel::Current().Walls.get();
    if (!walls)
        return;
    std::shared_ptr<clsWall> temp = walls->NewItem();
    temp->SetWallTypeID(CurrentWallTypeID);
    temp->SetPictureOrientationID(optWallOrientation[0]->isChecked() ? 1 : 2);
    std::vector<WallLayerData> layers;
    int current = 0;
    const int count = GetGridLayers(layers, current);
    temp->SetLayers(layers, count);
    static const ImageList none;
    const ImageList* pictures = IMainWindow::Current()
                                    ? IMainWindow::Current()->ImageListNamed(QStringLiteral("ilsWallMaterialPictures"))
                                    : nullptr;
    QImage image(picWall->size(), QImage::Format_RGB32);
    // 3780 dots per metre is 96 dpi (96 / 0.0254 ≈ 3779.5), matching the 96 passed to DrawSection.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(palette().color(QPalette::Base));
    {
        // The inner block ends the painter before the image is turned into a pixmap.
        QPainter painter(&image);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::Text));
        temp->DrawSection(painter, pictures ? *pictures : none, 96);
    }
    picWall->setPixmap(QPixmap::fromImage(image));
}

// Adds up column 5 of the layers and fills rows 3 (Rt) and 4 (K) of the page's value grid for its
// three columns, using rows 1 and 2 of the same column. If no layer has a thickness, K is entered
// directly instead.
void frm窓ガラス壁体::CalcWallUValues()
{
    FlexGrid* g = LayerGrid();
    FlexGrid* v = ValueGrid();
    if (!g || !v)
        return;
    bool direct = true;
    double sumR = 0;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        // A single thickness is enough to switch to calculated values. Layers that have only an R
        // do not, although their R is counted once another layer has a thickness.
        if (!g->TextMatrix(r, 3).trimmed().isEmpty())
            direct = false;
        sumR += NumberValue(g->TextMatrix(r, 5));
    }
    clsEditFlexGrid* w = Wrapper(v);
    w->EventLock();
    for (int c = 1; c <= 3; ++c) {
        if (direct) {
            // In direct entry Rt is blanked but K is left alone, since it may be the user's own
            // value.
            v->setTextMatrix(3, c, QString());
            continue;
        }
        const auto values = modConstructionValues::CalcSeasonUValues(CurrentPage == 4, v->TextMatrix(1, c),
                                                                     v->TextMatrix(2, c), sumR);
        v->setTextMatrix(3, c, values.Rt);
        v->setTextMatrix(4, c, values.K);
    }
    w->EventUnlock();
    // K can be typed only in direct entry; otherwise the next calculation would overwrite it.
    w->setCellLocked(4, 1, 4, 3, !direct);
}

// Only rows 1 and 2 feed the calculation. An edit of K in row 4 must not start it.
void frm窓ガラス壁体::ValueGridEdited(FlexGrid* Grid, int Row, int)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    if (!w || !w->EventEnabled() || Grid != ValueGrid())
        return;
    if (Row == 1 || Row == 2)
        CalcWallUValues();
}

// Limits SC in row 1 to at most 1: an entry of 1.2 becomes 1 and a notice quotes both values,
// while exactly 1 passes. K in row 2 is not limited here.
void frm窓ガラス壁体::GlassValuesEdited(int Row, int Col)
{
    clsEditFlexGrid* w = Wrapper(fgGlassValues);
    if (!w || !w->EventEnabled() || Row != 1)
        return;
    if (const QString given = fgGlassValues->TextMatrix(Row, Col); NumberValue(given) > 1) {
        w->EventLock();
        w->SetCellText(Row, Col, QStringLiteral("1"));
        w->EventUnlock();
        StatusNotice(EntryRuling::Bounded(QStringLiteral("遮へい係数SC"), QStringLiteral("0～1"), given,
                                          fgGlassValues->TextMatrix(Row, Col)));
    }
}
