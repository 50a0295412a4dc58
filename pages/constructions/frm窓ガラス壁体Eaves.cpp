// The constructions page: the eaves page (shape, picture, dimensions and
// the height check).
#include "pages/constructions/frm窓ガラス壁体.h"

#include "app/IMainWindow.h"
#include "data/modDataConstants.h"
#include "data/modUtilityMath.h"
#include "model/clsWalls.h"
#include "pages/constructions/frm庇タイプの選択.h"
#include "pages/constructions/modConstructionValues.h"
#include "pages/constructions/modEavesShapePictures.h"
#include "platform/ImageList.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modUtilityFormWidgets.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

// Runs the eaves page: choosing a shape, showing its picture and the dimension columns it uses,
// marking the label of the current column, and refusing heights that do not fit. The shape number
// is kept as text in the "Tag" property of picGlassRoofType, which the picker, the height check
// and StoreWall read. The dimensions stay in row 1 of the grid until GlassRoofValueValidate has
// found the heights fitting and calls StoreWall.
void frm窓ガラス壁体::ChooseGlassRoofType()
{
    if (!cmdGlassRoofType->isEnabled())
        return;
    IMainWindow* main = IMainWindow::Current();
    frm庇タイプの選択 picker(main ? main->Window() : this);
    const QPoint below = picGlassRoofType->mapToGlobal(QPoint(0, picGlassRoofType->height()));
    picker.move(below);
    const QString tag = picGlassRoofType->property("Tag").toString();
    std::int32_t shown = 0;
    try {
        shown = modUtilityMath::ValLong(tag);
    } catch (const std::exception&) {
        shown = 0;
    }
    picker.SetGlassRoofTypeID(shown);
    modUtilityForm::FitInWorkArea(&picker);
    ShowModal(picker);
    if (!picker.OK())
        return;
    const std::int32_t g = picker.GlassRoofTypeID();
    // Choosing the shape already shown changes nothing, so the page is not marked as changed.
    if (tag != QString::number(g)) {
        picGlassRoofType->setProperty("Tag", QString::number(g));
        ShowGlassRoofPicture(g);
        lblGlassRoofTypeName->setText(modDataConstants::ConstantName(1004, g));
        ShowEavesValueColumns(g);
        // Set by hand, because StoreWall returns without storing unless the manager reports a
        // change.
        mclsEditManager->setChanged(true);
    }
    modUtilityForm::SendTabKey();
}

void frm窓ガラス壁体::ShowGlassRoofPicture(std::int32_t GlassRoofTypeID)
{
    const ImageList& pictures = modEavesShapePictures::PictureList();
    const QImage image = pictures.Picture(QStringLiteral("K%1").arg(GlassRoofTypeID));
    if (image.isNull())
        picGlassRoofType->clear();
    else
        picGlassRoofType->setPixmap(QPixmap::fromImage(image));
}

void frm窓ガラス壁体::ShowEavesValueColumns(std::int32_t GlassRoofTypeID)
{
    // Column c holds dimension c + 1: column 3, for example, is shown when the shape uses
    // dimension 4. StoreWall stores a hidden column as empty.
    for (int c = 0; c < 9; ++c)
        fgGlassRoofValue->setColHidden(c, !clsWalls::IsEavesValueUsed(GlassRoofTypeID, c + 1));
    if (clsEditFlexGrid* w = Wrapper(fgGlassRoofValue)) {
        w->AutoFitSize(3);
        fgGlassRoofValue->setFixedSize(fgGlassRoofValue->size());
    }
    int firstShown = -1;
    for (int c = 0; c < 9; ++c) {
        const bool shown = !fgGlassRoofValue->ColHidden(c);
        lblGlassRoofValue[size_t(c)]->setVisible(shown);
        if (shown && firstShown < 0)
            firstShown = c;
    }
    if (firstShown >= 0)
        fgGlassRoofValue->Select(1, firstShown);
    RefreshGlassRoofValueLabels();
}

void frm窓ガラス壁体::RefreshGlassRoofValueLabels()
{
    // An open cell editor counts as active too, since the focus may be in the editor and not in
    // the grid while a dimension is typed.
    const bool active = fgGlassRoofValue->hasFocus() || (fgGlassRoofValue->EditWindow() != nullptr);
    for (int c = 0; c < 9; ++c) {
        QLabel* l = lblGlassRoofValue[size_t(c)];
        const bool highlight = active && c == fgGlassRoofValue->Col();
        l->setAutoFillBackground(highlight);
        l->setBackgroundRole(highlight ? QPalette::Highlight : QPalette::Window);
        l->setForegroundRole(highlight ? QPalette::HighlightedText : QPalette::WindowText);
    }
}

void frm窓ガラス壁体::GlassRoofValueLabelClicked(int Index)
{
    if (Index < 0 || Index > 8 || fgGlassRoofValue->ColHidden(Index))
        return;
    fgGlassRoofValue->setFocus();
    fgGlassRoofValue->Select(1, Index);
    RefreshGlassRoofValueLabels();
}

bool frm窓ガラス壁体::EavesHeightsFit() const
{
    const std::int32_t shape = [this] {
        try {
            return modUtilityMath::ValLong(picGlassRoofType->property("Tag").toString());
        } catch (const std::exception&) {
            // A tag that cannot be read as a number is checked as shape 0.
            return 0;
        }
    }();
    return modConstructionValues::EavesHeightFits(shape, fgGlassRoofValue->TextMatrix(1, 3),
                                                  fgGlassRoofValue->TextMatrix(1, 4),
                                                  fgGlassRoofValue->TextMatrix(1, 5));
}

void frm窓ガラス壁体::RefuseEavesHeights()
{
    fgGlassRoofValue->Select(1, 4);
    // Keeps the refused cell marked while the message box has the focus; switched off again once
    // the box is closed.
    if (clsEditFlexGrid* w = Wrapper(fgGlassRoofValue))
        w->setKeepSelectionVisible(true);
    MsgBox(QStringLiteral("h' ＋ Lo が H を超えています。変更してください。"), MessageBoxService::Exclamation);
    if (clsEditFlexGrid* w = Wrapper(fgGlassRoofValue))
        w->setKeepSelectionVisible(false);
    fgGlassRoofValue->setFocus();
    // One user action meets the refusal once: a click on the list or a
    // button first takes the focus from the grid (refused here) and then
    // tries its own move, which is refused without a second message.
    m_eavesRefused = true;
    // The zero timer fires when control is back in the event loop, so the flag lasts for the rest
    // of the present action. It is started only after the message box has closed, because the
    // box's own event loop would otherwise clear the flag too early.
    QTimer::singleShot(0, this, [this] { m_eavesRefused = false; });
}

bool frm窓ガラス壁体::GlassRoofValueValidate()
{
    if (!EavesHeightsFit()) {
        RefuseEavesHeights();
        return false;
    }
    StoreWall();
    return true;
}

bool frm窓ガラス壁体::EntryPageLeavable()
{
    // Only the eaves page has a check, and a row without a construction has nothing to check.
    if (CurrentPage != 0 || !CurrentWall)
        return true;
    // A dimension still in its cell editor is checked with the others: the
    // edit ends first (the grid takes the value; nothing is stored yet), as
    // when the focus leaves the grid. A text the cell refuses keeps its
    // editor open, and the page.
    if (fgGlassRoofValue->EditWindow() != nullptr && !fgGlassRoofValue->CommitEdit())
        return false;
    if (EavesHeightsFit())
        return true;
    // The move is refused in either case; the flag only spares the user a second message.
    if (!m_eavesRefused)
        RefuseEavesHeights();
    return false;
}
