/*
 * Lets the user pick a perimeter room from a list headed by a "none" row. The caller fills the
 * list with LoadRooms, marks the present choice with SetPerimeterRoomID, shows the dialog and
 * reads PerimeterRoomID; the row keys carry the room IDs between these steps. OK, Cancel, Esc and
 * the close button hide the window without destroying it, and m_hidden tells the next showing to
 * start afresh. RefreshOk keeps the OK button in step with the selection.
 */
#include "pages/rooms/frmペリメータ室の選択.h"

#include "app/IMainWindow.h"
#include "calc/ProjectModel.h"
#include "data/clsRegistry.h"
#include "data/modDataConstants.h"
#include "data/modProjectModule.h"
#include "model/WallTypeID.h"
#include "model/clsRoom.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "platform/ImageList.h"
#include "platform/widgets/NumberFormat.h"
#include "ui/modHelp.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace {

// The role under which column 0 of each row holds its key, "K" combined with the room ID by
// MakeKey.
constexpr int KeyRole = Qt::UserRole;

QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

} // namespace

frmペリメータ室の選択::frmペリメータ室の選択(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmペリメータ室の選択"));
    setWindowTitle(U("ペリメータ室の選択"));
    setModal(true);

    lblMessage = new QLabel(U("ペリメータ室を選択してください。"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lvwList = new QTreeWidget(this);
    lvwList->setObjectName(QStringLiteral("lvwList"));
    lvwList->setRootIsDecorated(false);
    lvwList->setUniformRowHeights(true);
    lvwList->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwList->setHeaderLabels({U("室番号"), U("室名"), U("階"), U("室奥行D[m]"), U("ガラス窓方位")});
    lvwList->header()->setSectionsClickable(false);
    // The sizes here are written in fifteenths of a pixel: 1050 / 15 gives a column of 70 pixels,
    // 2400 / 15 one of 160.
    const int widths[] = {1050, 2400, 750, 1200, 2400};
    for (int c = 0; c < 5; ++c)
        lvwList->setColumnWidth(c, widths[c] / 15);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // Neither button is an auto-default, so that Enter pressed in the list does not trigger one of
    // them.
    cmdOk->setAutoDefault(false);
    cmdCancel = new QPushButton(U("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    for (QPushButton* b : {cmdOk, cmdCancel})
        b->setMinimumSize(1335 / 15, 315 / 15 + 4);
    sbStatus = new QStatusBar(this);
    sbStatus->setObjectName(QStringLiteral("sbStatus"));
    sbStatus->setSizeGripEnabled(true);

    // The list fills the window; the buttons sit at its bottom right.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->setSpacing(8);
    body->addWidget(lblMessage);
    body->addWidget(lvwList, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addSpacing(8);
    buttons->addWidget(cmdCancel);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    layout->addWidget(sbStatus);

    connect(cmdOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(lvwList, &QTreeWidget::itemSelectionChanged, this, [this] { RefreshOk(); });
    // A double click takes the same way as the button, so OkClick has to check the row itself.
    connect(lvwList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*) { OkClick(); });

    resize(8400 / 15, 5400 / 15);
    IMainWindow* main = IMainWindow::Current();
    // Size and centring come first as defaults; the stored position and column widths are loaded
    // afterwards so that they have the last word.
    clsRegistry::CenterForm(this, main ? main->Window() : Owner, true);
    clsRegistry::Program().LoadWindowPosition(this, QString(), main ? main->Window() : Owner, true);
    clsRegistry::Program().LoadColumnWidths(this, QStringLiteral("List"), lvwList->header());
    modHelp::SetHelpContext(this, 61);
    RefreshOk();
}

frmペリメータ室の選択::~frmペリメータ室の選択()
{
    // The layout is saved once, when the dialog is destroyed and not each time it is hidden. The
    // list still exists here, as child widgets are deleted after this body has run.
    clsRegistry::Program().SaveWindowPosition(this);
    clsRegistry::Program().SaveColumnWidths(this, QStringLiteral("List"), lvwList->header());
}

// Names the directions of the room's glass windows. The directions are collected as flags first,
// so that several windows facing one way give one name and the names follow the order of the IDs,
// not that of the walls. A room without a parent, catalogue or walls gives an empty text.
QString frmペリメータ室の選択::WindowDirections(const clsRoom& Room)
{
    const clsRooms* rooms = Room.Parent();
    const clsWalls* catalogue = rooms ? rooms->Walls() : nullptr;
    // Directions 1 to 10 index the array directly; slot 0 is unused. The range check in the loop
    // guards this index.
    std::array<bool, 11> facing{};
    if (catalogue && Room.RoomWalls())
        for (const auto& entry : *Room.RoomWalls()) {
            const std::int32_t dir = entry->DirectionID();
            if (dir < 1 || dir > 10)
                continue;
            const auto wall = catalogue->Item(entry->WallID());
            // The wall's ID may have no entry in the catalogue, so the result is tested before its
            // type is read.
            if (wall && wall->WallTypeID() == WallTypeWindowGlass)
                facing[size_t(dir)] = true;
        }
    QStringList names;
    for (std::int32_t dir = 1; dir <= 10; ++dir)
        if (facing[size_t(dir)])
            names.append(modDataConstants::ConstantName(1001, dir));
    return names.join(QStringLiteral(", "));
}

// Rebuilds the list, which drops the former selection; SetPerimeterRoomID has to follow it, not
// precede it.
void frmペリメータ室の選択::LoadRooms(std::int32_t RoomID)
{
    lvwList->clear();
    // The row for "none" must stay the first: SetPerimeterRoomID falls back to row 0. Its key
    // holds the ID 0, which PerimeterRoomID then returns.
    auto* none = new QTreeWidgetItem(lvwList);
    none->setText(1, U("(なし)"));
    none->setData(0, KeyRole, modProjectModule::MakeKey(0, QStringLiteral("K")));
    QIcon icon;
    if (IMainWindow* main = IMainWindow::Current())
        if (const ImageList* images = main->ImageListNamed(QStringLiteral("ilsBmpIcon16")))
            if (images->Exists(U("室")))
                icon = QIcon(QPixmap::fromImage(images->Picture(U("室"))));
    // Without the main window's icon the rooms page's own picture stands in.
    if (icon.isNull())
        icon = QIcon(QStringLiteral(":/icons/page-rooms.svg"));
    if (clsRooms* rooms = ProjectModel::Current().Rooms.get())
        for (const auto& room : *rooms) {
            // Only rooms whose zone ID is 1 are offered; a room given another zone since it was
            // chosen is no longer found in the list.
            if (room->DirHeatStoreZoneID() != 1)
                continue;
            auto* item = new QTreeWidgetItem(lvwList);
            item->setText(0, room->Number());
            item->setIcon(0, icon);
            item->setText(1, room->Name());
            item->setText(2, room->FloorName());
            const QString depth = room->DirHeatStoreDepth();
            // An empty depth stays empty in the list, so that it can be told from a depth of 0,
            // shown as "0.0".
            item->setText(3, depth.trimmed().isEmpty()
                                 ? QString()
                                 : NumberFormat::Apply(RoomConditionEntry::Value(depth), QStringLiteral("##0.0")));
            item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
            item->setText(4, WindowDirections(*room));
            item->setData(0, KeyRole, modProjectModule::MakeKey(room->ID(), QStringLiteral("K")));
            // A room is never its own perimeter room.
            if (room->ID() == RoomID)
                item->setDisabled(true);
        }
    RefreshOk();
}

void frmペリメータ室の選択::SetPerimeterRoomID(std::int32_t ID)
{
    const QString key = modProjectModule::MakeKey(ID, QStringLiteral("K"));
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < lvwList->topLevelItemCount() && !found; ++i)
        if (lvwList->topLevelItem(i)->data(0, KeyRole).toString() == key)
            found = lvwList->topLevelItem(i);
    // An ID that is not in the list selects the "none" row. Only a list that was never loaded has
    // no row 0, and then nothing is selected.
    if (!found)
        found = lvwList->topLevelItem(0);
    lvwList->clearSelection();
    if (found) {
        lvwList->setCurrentItem(found);
        found->setSelected(true);
        lvwList->scrollToItem(found);
    }
    RefreshOk();
}

// 0 stands both for the "none" row and for no selection at all. The prefix that ParseKey splits
// off is not needed here.
std::int32_t frmペリメータ室の選択::PerimeterRoomID() const
{
    const QList<QTreeWidgetItem*> selected = lvwList->selectedItems();
    if (selected.isEmpty())
        return 0;
    QString prefix;
    return modProjectModule::ParseKey(selected.first()->data(0, KeyRole).toString(), prefix);
}

void frmペリメータ室の選択::RefreshOk()
{
    const QList<QTreeWidgetItem*> selected = lvwList->selectedItems();
    cmdOk->setEnabled(!selected.isEmpty() && !selected.first()->isDisabled());
}

void frmペリメータ室の選択::OkClick()
{
    // The button's state is brought up to date before it is used as the test, since a double click
    // arrives here without passing the button.
    RefreshOk();
    if (!cmdOk->isEnabled())
        return;
    m_ok = true;
    m_hidden = true;
    done(QDialog::Accepted);
}

void frmペリメータ室の選択::CancelClick()
{
    m_hidden = true;
    done(QDialog::Rejected);
}

// QDialog calls this for Esc. CancelClick ends in done(), not in reject(), so the two do not call
// each other endlessly.
void frmペリメータ室の選択::reject()
{
    CancelClick();
}

void frmペリメータ室の選択::showEvent(QShowEvent* Event)
{
    // Only the first showing after OK or Cancel resets the result; a show event in between, as
    // after minimizing, leaves it alone. The caller therefore has to read the result before
    // showing the dialog again.
    if (m_hidden) {
        m_hidden = false;
        m_ok = false;
        lvwList->setFocus();
    }
    QDialog::showEvent(Event);
}

void frmペリメータ室の選択::closeEvent(QCloseEvent* Event)
{
    // A close request that reaches a window already hidden must not run CancelClick, which would
    // replace an accepted result by Rejected. The event is ignored in either case: done() has
    // hidden the window, and the dialog stays alive for its next use.
    if (isVisible())
        CancelClick();
    Event->ignore();
}
