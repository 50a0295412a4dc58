/*
 * Fills a construction list from the open project's catalogue and, for the selected row, builds
 * text rows and paints a square picture. Control converges on SelectWall, reached from NewClass
 * with the start construction and from the list when the user picks a row. SelectWall sets
 * m_current and runs showProperties, which turns the result of InfoRows into list rows and calls
 * placeFigure, which sizes the picture label and ends in drawFigure. A resize of the figure pane
 * enters the same chain at placeFigure. Stored and designed sizes are in twips, 15 to a pixel.
 */
#include "pages/constructions/frm窓ガラス壁体の情報.h"

#include "app/IMainWindow.h"
#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "data/clsRegistry.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "pages/constructions/modConstructionValues.h"
#include "pages/constructions/modEavesShapePictures.h"
#include "platform/ImageList.h"
#include "ui/ListItemChoice.h"
#include "ui/modHelp.h"
#include "ui/modProjectModuleWidgets.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Indexed by eaves type minus one, so type 4 reads "庇". InfoRows checks for 1 to 7 before it reads
// here.
const char* const kShapeNames[] = {"庇＋左袖壁＋右袖壁", "庇＋左袖壁", "庇＋右袖壁", "庇", "左袖壁＋右袖壁", "左袖壁", "右袖壁"};
// Indexed by value number minus one: value 4 is "H", value 9 is "vo2".
const char* const kDimensionNames[] = {"c1", "bo", "c2", "H", "h2", "Lo", "wo", "vo1", "vo2"};
const char* const kEtdNames[] = {"タイプⅠ", "タイプⅡ", "タイプⅢ", "タイプⅣ"};

// Resolves the icon key of an InfoRow in a fixed order: empty gives no icon, "ItemIcon" the
// general picture, a kind name that kind's icon, and "K" plus a picture title the icon of a layer
// material. A key that matches none of these gives a null icon, which leaves the row without a
// picture.
QIcon iconOf(const QString& Key)
{
    if (Key.isEmpty())
        return QIcon();
    if (Key == QStringLiteral("ItemIcon"))
        return QIcon(QStringLiteral(":/icons/item-icon.svg"));
    for (std::int32_t kind = 1; kind <= 9; ++kind)
        if (Key == modProjectModule::WallTypeName(kind))
            return modProjectModule::WallTypeIcon(kind);
    // Material icons belong to the main window, so without one the layer row simply has no icon.
    // Mid(1) drops the "K" that InfoRows puts before the picture title.
    if (Key.startsWith(QLatin1Char('K')))
        if (IMainWindow* main = IMainWindow::Current())
            return main->GetWallMaterialIcon(Key.mid(1));
    return QIcon();
}

// Format is read as Latin-1, so it should hold plain ASCII patterns such as "#,##0". Units with
// other characters, such as ㎡, are appended by the callers.
QString formatted(const QString& Text, const char* Format)
{
    return modConstructionValues::Shown(Text, QString::fromLatin1(Format));
}

} // namespace

// Builds the widgets at their designed sizes. The rows come later from NewClass, which also
// replaces the sizes set here with the stored ones.
frm窓ガラス壁体の情報::frm窓ガラス壁体の情報(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frm窓ガラス壁体の情報"));
    setWindowTitle(QStringLiteral("窓ガラス・壁体の情報"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    sptPage = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(sptPage);
    lvwWallList = new QTreeWidget(sptPage);
    lvwWallList->setObjectName(QStringLiteral("lvwWallList"));
    lvwWallList->setRootIsDecorated(false);
    lvwWallList->setHeaderLabels({QStringLiteral("記号"), QStringLiteral("種類")});
    // Twips to pixels: 2100 / 15 = 140 and 1185 / 15 = 79.
    lvwWallList->setColumnWidth(0, 2100 / 15);
    lvwWallList->setColumnWidth(1, 1185 / 15);
    sptInfo = new QSplitter(Qt::Vertical, sptPage);
    lvwInfoList = new QTreeWidget(sptInfo);
    lvwInfoList->setObjectName(QStringLiteral("lvwInfoList"));
    lvwInfoList->setRootIsDecorated(false);
    lvwInfoList->setHeaderLabels({QStringLiteral("項目"), QStringLiteral("値")});
    lvwInfoList->setColumnWidth(0, 3000 / 15);
    lvwInfoList->setColumnWidth(1, 1440 / 15);
    lvwInfoList->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    picImageBase = new QWidget(sptInfo);
    picImageBase->installEventFilter(this);
    // The label is a child of the pane without a layout, so its position and size come from
    // placeFigure alone.
    picImage = new QLabel(picImageBase);
    picImage->setObjectName(QStringLiteral("picImage"));
    picImage->setAlignment(Qt::AlignCenter);
    // The order of these calls fixes the pane indexes: list 0 and details 1 in sptPage, properties
    // 0 and figure 1 in sptInfo. The stretch factors, the size lists and the values saved by the
    // destructor rely on them.
    sptPage->addWidget(lvwWallList);
    sptPage->addWidget(sptInfo);
    sptInfo->addWidget(lvwInfoList);
    sptInfo->addWidget(picImageBase);
    // A resized window gives or takes its room to the property list only:
    // the construction list keeps its width, the figure its height.
    sptPage->setStretchFactor(0, 0);
    sptPage->setStretchFactor(1, 1);
    sptInfo->setStretchFactor(0, 1);
    sptInfo->setStretchFactor(1, 0);
    resize(9600 / 15, 5400 / 15 + 60);
    sptPage->setSizes({4050 / 15, 9600 / 15 - 4050 / 15});
    sptInfo->setSizes({2160 / 15, 1515 / 15});
    // A construction chosen by a click or by the keys is shown.
    ListItemChoice::Connect(lvwWallList, [this](QTreeWidgetItem* Item) {
        // A row holds just the construction's ID, so the object is looked up in the catalogue at
        // the time of the choice. Without a catalogue SelectWall gets nullptr and clears the
        // details.
        const std::int32_t id = Item->data(0, Qt::UserRole).toInt();
        clsWalls* walls = ProjectModel::Current().Walls.get();
        SelectWall(walls ? walls->Item(id) : nullptr);
    });
    modHelp::SetHelpContext(this, 55);
}

// Stores the layout for the next viewer. The child widgets still exist while this body runs,
// because Qt deletes them later in the base class destructor.
frm窓ガラス壁体の情報::~frm窓ガラス壁体の情報()
{
    clsRegistry& registry = clsRegistry::Program();
    registry.SaveWindowPosition(this);
    // Pixels go back to twips, so a list 270 pixels wide is stored as 4050 and read back as 270.
    registry.SaveFormSettingLong(this, QStringLiteral("ListWidth"), sptPage->sizes().value(0) * 15);
    registry.SaveFormSettingLong(this, QStringLiteral("ImageHeight"), sptInfo->sizes().value(1) * 15);
    registry.SaveColumnWidths(this, QStringLiteral("WallList"), lvwWallList->header());
    registry.SaveColumnWidths(this, QStringLiteral("InfoList"), lvwInfoList->header());
}

void frm窓ガラス壁体の情報::NewClass(QWidget* Owner, const std::shared_ptr<clsWall>& Wall)
{
    m_owner = Owner;
    m_start = Wall;
    clsRegistry& registry = clsRegistry::Program();
    // The window size has to be restored first, because the pane sizes below are worked out from
    // width() and height().
    registry.LoadWindowPosition(this, QString(), Owner, true);
    const int listWidth = registry.GetFormSettingLong(this, QStringLiteral("ListWidth"), 4050);
    const int imageHeight = registry.GetFormSettingLong(this, QStringLiteral("ImageHeight"), 1515);
    // The stored size belongs to the list, and the details get the rest but at least 60 pixels. In
    // a window 640 wide, 4050 gives the list 270 and the details 370.
    sptPage->setSizes({listWidth / 15, std::max(width() - listWidth / 15, 60)});
    sptInfo->setSizes({std::max(height() - imageHeight / 15, 60), imageHeight / 15});
    registry.LoadColumnWidths(this, QStringLiteral("WallList"), lvwWallList->header());
    registry.LoadColumnWidths(this, QStringLiteral("InfoList"), lvwInfoList->header());
    // The list is filled after the stored column widths are loaded, so that fillList can still
    // widen a name column that is too narrow, and before SelectWall, which searches the rows for
    // the construction to highlight.
    fillList();
    SelectWall(m_start);
}

void frm窓ガラス壁体の情報::fillList()
{
    lvwWallList->clear();
    clsWalls* walls = ProjectModel::Current().Walls.get();
    if (!walls)
        return;
    // One pass over the catalogue for each kind gives the grouping by kind and keeps the catalogue
    // order inside a group without a sort.
    for (std::int32_t kind = 1; kind <= 9; ++kind) {
        for (const auto& wall : walls->ItemEnum()) {
            if (wall->WallTypeID() != kind)
                continue;
            auto* item = new QTreeWidgetItem(lvwWallList, {wall->Name(), clsWalls::WallTypeName(kind)});
            item->setIcon(0, modProjectModule::WallTypeIcon(kind));
            item->setData(0, Qt::UserRole, wall->ID());
        }
    }
    // The construction names show whole.
    const QAbstractItemView* view = lvwWallList;
    // The hint is asked through the QAbstractItemView pointer because QTreeView makes its own
    // override protected. The maximum keeps a wider column as the user left it.
    lvwWallList->setColumnWidth(0, std::max(lvwWallList->columnWidth(0), view->sizeHintForColumn(0)));
    m_filled = true;
}

// Makes a construction the current one, marks its row and rebuilds the details. It serves both the
// program and the list, so the row may or may not be highlighted already on entry.
void frm窓ガラス壁体の情報::SelectWall(const std::shared_ptr<clsWall>& Wall)
{
    // The same construction again is no work. A repeated nullptr returns early just when the
    // property list is already empty, so leftover rows still get cleared.
    if (m_current == Wall && (Wall || lvwInfoList->topLevelItemCount() == 0))
        return;
    // Set before the list is touched: should the new selection lead back into SelectWall with the
    // same construction, the test above ends that call.
    m_current = Wall;
    if (!Wall) {
        lvwWallList->clearSelection();
    } else {
        for (int i = 0; i < lvwWallList->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = lvwWallList->topLevelItem(i);
            if (item->data(0, Qt::UserRole).toInt() == Wall->ID()) {
                // After a click the row is selected already, and then it is just scrolled into
                // view.
                if (!item->isSelected())
                    lvwWallList->setCurrentItem(item);
                lvwWallList->scrollToItem(item);
                break;
            }
        }
    }
    showProperties();
    // Before the window is shown, as in the call from NewClass, the focus is left alone.
    if (isVisible())
        lvwWallList->setFocus();
}

// Works from its two arguments and touches no widget, so the rows can be had without a window.
// Kind 1 lists the eaves dimensions, kind 2 the glass data, and the other kinds their layers
// followed by the transmittance. Icon holds a key that iconOf resolves, not a picture.
std::vector<frm窓ガラス壁体の情報::InfoRow> frm窓ガラス壁体の情報::InfoRows(const clsWall& Wall, bool Autumn)
{
    std::vector<InfoRow> rows;
    const QString item = QStringLiteral("ItemIcon");
    auto transmittance = [&] {
        for (std::int32_t season = 1; season <= 3; ++season) {
            // Season 2 is autumn; with Autumn false the rows run from season 1 straight to season
            // 3.
            if (season == 2 && !Autumn)
                continue;
            const QString k = Wall.K(season);
            rows.push_back({QStringLiteral("熱通過率 K (") + modProjectModule::SeasonName(season) + QStringLiteral(")"),
                            item,
                            k.trimmed().isEmpty() ? QStringLiteral("-")
                                                  : formatted(k, "0.0") + QStringLiteral(" W/(㎡・K)")});
        }
    };
    const std::int32_t kind = Wall.WallTypeID();
    if (kind == 1) {
        // The type is tested before it is used as an index: type 7 reads the last name, while 0 or
        // 8 shows "-".
        const std::int32_t shape = Wall.GlassRoofTypeID();
        rows.push_back({QStringLiteral("庇タイプ: ")
                            + (shape >= 1 && shape <= 7 ? QString::fromUtf8(kShapeNames[shape - 1]) : QStringLiteral("-")),
                        QStringLiteral("庇"), QStringLiteral(" ")});
        // Values are numbered from 1 and the names from 0. Dimensions the eaves type does not use
        // are skipped, so the number of rows depends on the type.
        for (std::int32_t n = 1; n <= Wall.GlassRoofValueCount(); ++n)
            if (clsWalls::IsEavesValueUsed(shape, n))
                rows.push_back({QStringLiteral("寸法 ") + QString::fromLatin1(kDimensionNames[n - 1]), item,
                                formatted(Wall.GlassRoofValue(n), "#,##0") + QStringLiteral(" mm")});
    } else if (kind == 2) {
        rows.push_back({Wall.GlassClassName(), QStringLiteral("窓ガラス"), QStringLiteral(" ")});
        rows.push_back({QStringLiteral("ガラス分類"), item,
                        Wall.GlassTypeID() == 2 ? QStringLiteral("熱線反射") : QStringLiteral("透明・熱線吸収")});
        // Blind types other than 1 and 2 are listed as "なし".
        rows.push_back({QStringLiteral("ブラインド種類"), item,
                        Wall.BlindTypeID() == 1   ? QStringLiteral("明色")
                        : Wall.BlindTypeID() == 2 ? QStringLiteral("中等色")
                                                  : QStringLiteral("なし")});
        // A spacer row: a blank text and an empty icon key, which iconOf turns into no icon.
        rows.push_back({QStringLiteral(" "), QString(), QStringLiteral(" ")});
        rows.push_back({QStringLiteral("遮へい係数 SC"), item,
                        Wall.SC(1).trimmed().isEmpty() ? QStringLiteral("-") : formatted(Wall.SC(1), "0.00")});
        transmittance();
    } else {
        if (Wall.LayerCount() == 0) {
            rows.push_back({QStringLiteral("構成材料なし"), item, QStringLiteral("-")});
        } else {
            for (std::int32_t i = 0; i < Wall.LayerCount(); ++i) {
                const WallLayerData layer = Wall.Layer(i);
                // The "K" marks the key as a material picture for iconOf. A blank thickness shows
                // "-" without the unit, so that it does not read as a measured value.
                rows.push_back({layer.Name, QStringLiteral("K") + layer.PictureFileTitle,
                                layer.Thick.trimmed().isEmpty() ? QStringLiteral("-")
                                                                : formatted(layer.Thick, "#,##0.0") + QStringLiteral(" mm")});
            }
        }
        rows.push_back({QStringLiteral(" "), QString(), QStringLiteral(" ")});
        transmittance();
        // Type 0 gives no row at all. Types 1 to 4 give their name, 3 for instance "タイプⅢ", and
        // another number gives "-".
        if (Wall.ETDWallTypeID() != 0) {
            const std::int32_t etd = Wall.ETDWallTypeID();
            rows.push_back({QStringLiteral("ETD壁タイプ"), item,
                            etd >= 1 && etd <= 4 ? QString::fromUtf8(kEtdNames[etd - 1]) : QStringLiteral("-")});
        }
    }
    return rows;
}

// Rebuilds the right side from m_current. With no construction it empties the list and the picture
// and leaves the figure pane as it is.
void frm窓ガラス壁体の情報::showProperties()
{
    lvwInfoList->clear();
    if (!m_current) {
        drawFigure();
        return;
    }
    // Window glass has no figure: the property list takes the whole pane.
    picImageBase->setVisible(m_current->WallTypeID() != 2);
    for (const InfoRow& row : InfoRows(*m_current, AutumnSwitch)) {
        auto* item = new QTreeWidgetItem(lvwInfoList, {row.Text, row.Value});
        item->setIcon(0, iconOf(row.Icon));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The property names show whole (a material's grade ends its name): the
    // name column widens to its longest text.
    const QAbstractItemView* view = lvwInfoList;
    lvwInfoList->setColumnWidth(0, std::max(lvwInfoList->columnWidth(0), view->sizeHintForColumn(0)));
    // Called directly, since choosing another construction need not resize the pane and then no
    // resize event would redraw the figure.
    placeFigure();
}

// Centres a square in the pane, 16 pixels smaller than the shorter side. A pane of 370 by 101
// gives a side of 101 - 16 = 85, placed at x = (370 - 85) / 2 = 142 and y = 8. A pane whose
// shorter side is 16 pixels or less hides the label.
void frm窓ガラス壁体の情報::placeFigure()
{
    const int w = picImageBase->width();
    const int h = picImageBase->height();
    const int margin = 240 / 15;
    const int side = (w >= h ? h : w) - margin;
    if (side > 0) {
        picImage->show();
        if (w >= h)
            picImage->setGeometry((w - side) / 2, margin / 2, side, side);
        else
            picImage->setGeometry(margin / 2, (h - side) / 2, side, side);
    } else {
        picImage->hide();
    }
    drawFigure();
}

void frm窓ガラス壁体の情報::drawFigure()
{
    // Cleared first, so that the early returns below leave no figure of the previous construction
    // behind.
    picImage->clear();
    if (!m_current || m_current->WallTypeID() == 2)
        return;
    const QSize box = picImage->size();
    if (box.width() <= 0 || box.height() <= 0)
        return;
    QImage image(box, QImage::Format_RGB32);
    // 3780 dots per metre is 96 dots per inch (3780 × 0.0254 ≈ 96), the same resolution that
    // DrawSection gets as its last argument below.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    // A new QImage has undefined pixels, so the background must be painted before anything else.
    image.fill(palette().color(QPalette::Base));
    if (m_current->WallTypeID() == 1) {
        const QImage picture =
            modEavesShapePictures::IconList().Picture(QStringLiteral("K%1").arg(m_current->GlassRoofTypeID()));
        // With no picture for this eaves type the figure stays a plain background.
        if (!picture.isNull()) {
            QPainter painter(&image);
            // Half of the room left over on each axis; a negative value means the picture is
            // larger than the box.
            int hm = (box.width() - picture.width()) / 2;
            int vm = (box.height() - picture.height()) / 2;
            QSize size = picture.size();
            // The box is square, so the smaller of the two margins belongs to the longer side of
            // the picture, and that side is fitted. With a box of 85 and a picture of 100 by 120,
            // hm is -7 and vm is -17, so the height becomes 85 and the width 85 × 100 / 120 = 70.
            if (hm < 0 || vm < 0) {
                // Shrunk to the box with its proportions, at the top left.
                if (hm <= vm)
                    size = QSize(box.width(), box.width() * picture.height() / picture.width());
                else
                    size = QSize(box.height() * picture.width() / picture.height(), box.height());
                hm = vm = 0;
            }
            painter.drawImage(QRect(QPoint(hm, vm), size), picture);
        }
    } else {
        // An empty list stands in when there is no main window or it has no such list, since
        // DrawSection takes a reference and cannot be given a null pointer.
        static const ImageList none;
        const ImageList* pictures =
            IMainWindow::Current() ? IMainWindow::Current()->ImageListNamed(QStringLiteral("ilsWallMaterialPictures"))
                                   : nullptr;
        QPainter painter(&image);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::Text));
        m_current->DrawSection(painter, pictures ? *pictures : none, 96);
    }
    // Both painters have gone out of scope by now, so the painting on the image is finished before
    // it is copied.
    picImage->setPixmap(QPixmap::fromImage(image));
}

bool frm窓ガラス壁体の情報::eventFilter(QObject* Watched, QEvent* Event)
{
    // The figure box follows every size of the figure pane (window resize or
    // a split bar moved).
    if (Watched == picImageBase && Event->type() == QEvent::Resize)
        placeFigure();
    // The event is passed on rather than consumed, so the pane still handles its own resize.
    return QDialog::eventFilter(Watched, Event);
}
