/*
 * Builds the eave-type dialog and carries the choice in and out as a shape ID. Each list item
 * stores a key made from its ID; selecting by ID and reading the result back both go through that
 * key, so row positions carry no meaning. OK, Cancel, Esc and close requests all end in done(),
 * and the outcome flag stays readable until the next showing clears it. The window size is read on
 * construction and written on destruction.
 */
#include "pages/constructions/frm庇タイプの選択.h"

#include "data/clsRegistry.h"
#include "data/modDataConstants.h"
#include "pages/constructions/modEavesShapePictures.h"
#include "platform/ImageList.h"
#include "ui/modHelp.h"
#include "ui/modProjectModuleWidgets.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSizeGrip>
#include <QVBoxLayout>

#include <algorithm>

frm庇タイプの選択::frm庇タイプの選択(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frm庇タイプの選択"));
    setModal(true);
    setMinimumSize(4065 / 15, 1845 / 15);

    lvwList = new QListWidget(this);
    lvwList->setObjectName(QStringLiteral("lvwList"));
    lvwList->setViewMode(QListView::IconMode);
    lvwList->setMovement(QListView::Static);
    lvwList->setDragEnabled(false);
    lvwList->setResizeMode(QListView::Adjust);
    lvwList->setWrapping(true);
    lvwList->setIconSize(QSize(modEavesShapePictures::IconWidth, modEavesShapePictures::IconHeight));
    // The cell exceeds the picture by 60 by 40 pixels to leave room for the wrapped shape name.
    lvwList->setGridSize(QSize(modEavesShapePictures::IconWidth + 60, modEavesShapePictures::IconHeight + 40));
    lvwList->setWordWrap(true);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdOk, cmdCancel})
        b->setFixedSize(1335 / 15, 315 / 15 + 4);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addSpacing(8);
    buttons->addWidget(cmdCancel);
    auto* grip = new QHBoxLayout;
    grip->addStretch();
    grip->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    // No margin at the right and bottom, so that the size grip sits in the very corner; the
    // frameless window has no border to drag. The button row gets its own right margin below.
    layout->setContentsMargins(8, 8, 0, 0);
    layout->addWidget(lvwList, 1);
    buttons->setContentsMargins(0, 0, 8, 0);
    layout->addLayout(buttons);
    layout->addLayout(grip);

    modHelp::SetHelpContext(this, 40);

    // The shapes of code list 1004 in list order.
    const ImageList& icons = modEavesShapePictures::IconList();
    CodeList shapes;
    modDataConstants::ConstantList(1004, shapes);
    for (const CodeListEntry& shape : shapes) {
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(icons.Picture(QStringLiteral("K%1").arg(shape.ID)))),
                                         shape.Name, lvwList);
        item->setData(Qt::UserRole, modProjectModule::MakeKey(shape.ID, QStringLiteral("K")));
    }

    connect(cmdOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    // A double-click confirms only on a shape (empty space does nothing).
    connect(lvwList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OkClick(); });

    const int w = clsRegistry::Program().GetFormSettingLong(this, QStringLiteral("Width"), 9180 / 15 + 16);
    const int h = clsRegistry::Program().GetFormSettingLong(this, QStringLiteral("Height"), 4005 / 15 + 16);
    // A stored size under the minimum is raised to it: a width of 200 opens at 271. With nothing
    // stored the window opens at 628 by 283.
    resize(std::max(w, minimumWidth()), std::max(h, minimumHeight()));
}

frm庇タイプの選択::~frm庇タイプの選択()
{
    clsRegistry::Program().SaveFormSettingLong(this, QStringLiteral("Width"), width());
    clsRegistry::Program().SaveFormSettingLong(this, QStringLiteral("Height"), height());
}

void frm庇タイプの選択::SetGlassRoofTypeID(std::int32_t ID)
{
    // An ID outside 1 to 7 falls back to 1, so 0 and 9 both look for shape 1. If no item carries
    // the key, the selection stays as it was.
    const QString key = modProjectModule::MakeKey(ID >= 1 && ID <= 7 ? ID : 1, QStringLiteral("K"));
    for (int i = 0; i < lvwList->count(); ++i) {
        if (lvwList->item(i)->data(Qt::UserRole).toString() == key) {
            lvwList->setCurrentRow(i);
            lvwList->scrollToItem(lvwList->item(i));
            return;
        }
    }
}

std::int32_t frm庇タイプの選択::GlassRoofTypeID() const
{
    const QList<QListWidgetItem*> selected = lvwList->selectedItems();
    if (selected.isEmpty())
        return 1;
    QString prefix;
    return modProjectModule::ParseKey(selected.first()->data(Qt::UserRole).toString(), prefix);
}

void frm庇タイプの選択::OkClick()
{
    m_ok = true;
    // The flag is cleared at the next showing, not here, so the caller can still read OK() after
    // the window hides.
    m_resetOnShow = true;
    done(QDialog::Accepted);
}

// Leaves m_ok alone: showEvent has already made it false for this showing.
void frm庇タイプの選択::CancelClick()
{
    m_resetOnShow = true;
    done(QDialog::Rejected);
}

void frm庇タイプの選択::reject()
{
    // QDialog turns Esc into reject(). CancelClick ends with done(), not reject(), so this does
    // not recurse.
    CancelClick();
}

void frm庇タイプの選択::showEvent(QShowEvent* Event)
{
    if (m_resetOnShow) {
        m_resetOnShow = false;
        m_ok = false;
    }
    QDialog::showEvent(Event);
}

void frm庇タイプの選択::closeEvent(QCloseEvent* Event)
{
    // A close request of the user or the system acts as Cancel; the window
    // stays for its caller, which deletes it.
    if (isVisible())
        CancelClick();
    // Ignored even when the window is already hidden, so a close request never goes through to
    // Qt's own close handling.
    Event->ignore();
}
