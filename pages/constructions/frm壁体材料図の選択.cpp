/*
 * Offers the wall material pictures as half-size thumbnails in a frameless pop-up and reports the
 * end of the choice through AfterClose. The constructor takes the pictures from the main window's
 * image list, scales them with BuildThumbnails and adds one item per picture. The owner preselects
 * a name with SetPictureFileTitle and reads the choice with PictureFileTitle. Every way of closing
 * goes through finish, where m_closed limits AfterClose to one call per showing; showEvent resets
 * it.
 */
#include "pages/constructions/frm壁体材料図の選択.h"

#include "app/IMainWindow.h"
#include "data/clsRegistry.h"
#include "data/modUtilityString.h"
#include "ui/modHelp.h"
#include "ui/modProjectModuleWidgets.h"

#include <QGuiApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

frm壁体材料図の選択::frm壁体材料図の選択(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frm壁体材料図の選択"));
    setModal(true);
    lvwList = new QListWidget(this);
    lvwList->setObjectName(QStringLiteral("lvwList"));
    lvwList->setViewMode(QListView::IconMode);
    lvwList->setMovement(QListView::Static);
    lvwList->setDragEnabled(false);
    lvwList->setResizeMode(QListView::Adjust);
    cmdViewList = new QToolButton(this);
    cmdViewList->setText(QStringLiteral("一覧"));
    cmdViewList->setToolTip(QStringLiteral("一覧"));
    cmdViewReport = new QToolButton(this);
    cmdViewReport->setText(QStringLiteral("詳細"));
    cmdViewReport->setToolTip(QStringLiteral("詳細"));
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // As the default button, OK is also pressed by Enter.
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdOk, cmdCancel})
        b->setFixedSize(1335 / 15, 315 / 15 + 4);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(lvwList, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 0, 0, 0);
    bottom->addWidget(cmdViewList);
    bottom->addWidget(cmdViewReport);
    bottom->addStretch();
    bottom->addWidget(cmdOk);
    bottom->addSpacing(8);
    bottom->addWidget(cmdCancel);
    layout->addLayout(bottom);
    // Frameless, it is sized by the grip at its corner.
    auto* grip = new QHBoxLayout;
    grip->addStretch();
    grip->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
    layout->addLayout(grip);
    // Gives 2 * 89 + 36 = 214 by 21 + 24 = 45 pixels.
    setMinimumSize(2 * (1335 / 15) + 540 / 15, 315 / 15 + 360 / 15);
    resize(5370 / 15, 3510 / 15);

    // Like a drop-down list: another window of the program taking the focus
    // closes it; a switch to another program (no window of the program has
    // the focus then) leaves it open.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* Window) {
        // The window's own gain of focus is ignored, and so is a change while it is hidden, which
        // would otherwise cancel a picker that is not open.
        if (isVisible() && Window != nullptr && Window != windowHandle())
            CancelClick();
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(lvwList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OkClick(); });
    connect(cmdViewList, &QToolButton::clicked, this, [this] { lvwList->setViewMode(QListView::IconMode); });
    connect(cmdViewReport, &QToolButton::clicked, this, [this] { lvwList->setViewMode(QListView::ListMode); });

    clsRegistry::Program().LoadWindowPosition(this, QString(), nullptr, true);
    modHelp::SetHelpContext(this, 44);

    // Stands in when there is no main window or no such image list; the picker then opens without
    // items.
    static const ImageList none;
    const ImageList* source = IMainWindow::Current()
                                  ? IMainWindow::Current()->ImageListNamed(QStringLiteral("ilsWallMaterialPictures"))
                                  : nullptr;
    BuildThumbnails(source ? *source : none, m_thumbnails);
    lvwList->setIconSize(QSize(m_thumbnails.ImageWidth(), m_thumbnails.ImageHeight()));
    // Room for the names under the narrow pictures.
    lvwList->setGridSize(QSize(std::max(m_thumbnails.ImageWidth(), 40) + 56, m_thumbnails.ImageHeight() + 24));
    lvwList->setWordWrap(true);
    // Image lists count from 1. The item shows the key without its first character, and that text
    // is what PictureFileTitle returns; the full key is kept as item data.
    for (int i = 1; i <= m_thumbnails.Count(); ++i) {
        const QString key = m_thumbnails.Key(i);
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(m_thumbnails.Picture(i))), key.mid(1), lvwList);
        item->setData(Qt::UserRole, key);
    }
}

frm壁体材料図の選択::~frm壁体材料図の選択()
{
    clsRegistry::Program().SaveWindowPosition(this);
}

void frm壁体材料図の選択::BuildThumbnails(const ImageList& Source, ImageList& Thumbnails)
{
    Thumbnails.Clear();
    // nearbyint rounds halves to the even number by default: a width of 33 gives 16, a width of 35
    // gives 18.
    const int w = int(std::nearbyint(Source.ImageWidth() / 2.0));
    const int h = int(std::nearbyint(Source.ImageHeight() / 2.0));
    Thumbnails.setImageWidth(w);
    Thumbnails.setImageHeight(h);
    for (int i = 1; i <= Source.Count(); ++i) {
        // At least one pixel each way, since a QImage of size 0 is null and cannot be painted on.
        QImage canvas(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32);
        // A new QImage has undefined contents, so the parts the picture does not cover need a
        // colour first.
        canvas.fill(Thumbnails.MaskColor());
        {
            // The inner block ends the painter before the canvas is handed to the list.
            QPainter painter(&canvas);
            modProjectModule::StretchDrawPicture(painter, 1, 1, w - 1, h - 1, Source.Picture(i), Source.ImageWidth(),
                                                 Source.ImageHeight());
        }
        Thumbnails.Add(Source.Key(i), canvas);
    }
}

QString frm壁体材料図の選択::PictureFileTitle() const
{
    const QList<QListWidgetItem*> selected = lvwList->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void frm壁体材料図の選択::SetPictureFileTitle(const QString& Name)
{
    // Needed because the first item serves as the fallback below.
    if (lvwList->count() == 0)
        return;
    const QString wanted = modUtilityString::LCaseAscii(Name);
    lvwList->clearSelection();
    // An unknown or empty name selects the first picture, so a filled list has a selection
    // afterwards.
    QListWidgetItem* hit = lvwList->item(0);
    for (int i = 0; i < lvwList->count(); ++i) {
        // Both sides are lower-cased, so the ASCII case of the stored title does not matter.
        if (modUtilityString::LCaseAscii(lvwList->item(i)->text()) == wanted) {
            hit = lvwList->item(i);
            break;
        }
    }
    lvwList->setCurrentItem(hit);
    hit->setSelected(true);
    // Scrolling to the top first makes the final position independent of where the list stood
    // before.
    lvwList->scrollToItem(lvwList->item(0));
    lvwList->scrollToItem(hit);
}

void frm壁体材料図の選択::OkClick()
{
    // Only a missing selection stops OK; a selected item with an empty text is still accepted.
    if (PictureFileTitle().isEmpty() && lvwList->selectedItems().isEmpty())
        return;
    finish(true);
}

void frm壁体材料図の選択::CancelClick()
{
    finish(false);
}

void frm壁体材料図の選択::finish(bool OK)
{
    // Hidden before AfterClose runs, so a focus change made by the owner finds the window
    // invisible and does not cancel it.
    hide();
    setResult(OK ? QDialog::Accepted : QDialog::Rejected);
    if (!m_closed) {
        // Set before the call, so that a close triggered from within AfterClose does not report
        // again.
        m_closed = true;
        if (AfterClose)
            AfterClose(OK);
    }
    // Ends a modal loop with the same result that was set above for AfterClose to read.
    done(OK ? QDialog::Accepted : QDialog::Rejected);
}

void frm壁体材料図の選択::reject()
{
    // Sends Escape through finish, so AfterClose is told of it as of a click on Cancel.
    CancelClick();
}

void frm壁体材料図の選択::showEvent(QShowEvent* Event)
{
    m_closed = false;
    lvwList->setFocus();
    QDialog::showEvent(Event);
}

void frm壁体材料図の選択::closeEvent(QCloseEvent* Event)
{
    // When finish has already hidden the window there is nothing left to cancel, and the event is
    // only ignored.
    if (isVisible())
        CancelClick();
    Event->ignore();
}
