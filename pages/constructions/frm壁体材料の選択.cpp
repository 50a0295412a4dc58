/*
 * Shows the wall materials in two lists behind tabs and hands the number of the chosen one to the
 * owner's callbacks. The constructor builds the controls, restores the stored layout and then
 * calls fillLists, which loads m_materials and adds one row per record in the same order, so a
 * position in a list is also its row. m_currentList, 1 or 2, decides which list the queries and
 * the selection methods use; applyTab keeps it in step with the visible tab. Clicks, Enter, Space
 * and double-clicks end in OkClick, while Escape and a close request end in CancelClick. Both
 * leave m_pendingActivation set when they hide the window, so that the next showing starts afresh.
 */
#include "pages/constructions/frm壁体材料の選択.h"

#include "app/IMainWindow.h"
#include "data/clsRegistry.h"
#include "platform/ImageList.h"
#include "ui/modUtilityControl.h"
#include "ui/ListItemChoice.h"
#include "ui/modHelp.h"
#include "ui/modProjectModuleWidgets.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int KeyRole = Qt::UserRole;

} // namespace

frm壁体材料の選択::frm壁体材料の選択(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("frm壁体材料の選択"));
    setWindowTitle(QStringLiteral("壁体材料の選択"));
    setModal(true);
    tabPageSourceList = new QTabBar(this);
    tabPageSourceList->setObjectName(QStringLiteral("tabPageSourceList"));
    tabPageSourceList->addTab(QStringLiteral("標準"));
    tabPageSourceList->addTab(QStringLiteral("ユーザー"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);
    layout->addWidget(tabPageSourceList);
    for (int i = 0; i < 2; ++i) {
        auto* list = new QTreeWidget(this);
        list->setObjectName(QStringLiteral("lvwSourceList%1").arg(i));
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setHeaderLabels({QStringLiteral("材料名"), QStringLiteral("熱伝導率"), QStringLiteral("熱抵抗"),
                               QStringLiteral("材料図名")});
        list->header()->setSectionsClickable(false);
        // A wider window gives its room to the names, not to the pictures.
        list->header()->setStretchLastSection(false);
        list->header()->setSectionResizeMode(0, QHeaderView::Interactive);
        const int widths[] = {3165, 915, 915, 1125};
        // The widths are divided by 15 to give pixels: 3165 / 15 = 211 for the name column, then
        // 61, 61 and 75.
        for (int c = 0; c < 4; ++c)
            list->setColumnWidth(c, widths[c] / 15);
        // Key presses go to the focused list, not to the dialog, so eventFilter has to watch both
        // lists.
        list->installEventFilter(this);
        layout->addWidget(list, 1);
        lvwSourceList[i] = list;
        // A material chosen by a click or by the keys can be taken.
        ListItemChoice::Connect(list, [this](QTreeWidgetItem*) { cmdOk->setEnabled(true); });
        // A double-click follows the state of the OK button, so it takes nothing while OK is
        // disabled.
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*) {
            if (cmdOk->isEnabled())
                OkClick();
        });
    }
    // The handlers above read cmdOk only when they run. The lists have no rows until fillLists, so
    // the button exists by then.
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // Neither button is an automatic default, so Enter does not press one by itself; eventFilter
    // decides what Enter does in a list.
    cmdOk->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    for (QPushButton* b : {cmdOk, cmdCancel})
        b->setMinimumSize(1335 / 15, 315 / 15 + 4);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addSpacing(8);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    // Connected after the tabs are added: adding the first tab already changes the current index,
    // and applyTab would then meet lists that do not exist yet.
    connect(tabPageSourceList, &QTabBar::currentChanged, this, [this](int index) { applyTab(index); });

    // Sets the size for a first use; it must come before the stored placement is loaded, or it
    // would overwrite it.
    resize(7125 / 15, 6345 / 15);
    clsRegistry::Program().LoadWindowPosition(this, QString(), nullptr, true);
    // Both lists share one stored column layout. It must be loaded before fillLists, which treats
    // the stored name width as a minimum.
    for (QTreeWidget* list : lvwSourceList)
        clsRegistry::Program().LoadColumnWidths(this, QStringLiteral("SourceList"), list->header());
    modHelp::SetHelpContext(this, 43);
    fillLists();
    // Wide enough for every column once the names show whole.
    if (QTreeWidget* list = lvwSourceList[0]) {
        int columns = 0;
        for (int c = 0; c < list->columnCount(); ++c)
            columns += list->columnWidth(c);
        // Default columns add up to 211 + 61 + 61 + 75 = 408, to which the scroll bar, both frame
        // edges and 16 pixels of slack are added.
        const int wanted = columns + list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth() + 16;
        const QScreen* screen = this->screen();
        // Without a known screen the limit is the wanted width itself. The window is only ever
        // widened here, so a larger stored size survives.
        const int most = screen ? screen->availableGeometry().width() : wanted;
        if (width() < wanted)
            resize(std::min(wanted, most), height());
    }
}

frm壁体材料の選択::~frm壁体材料の選択()
{
    clsRegistry::Program().SaveWindowPosition(this);
    // The shared layout is taken from the list that is current at the end; column widths changed
    // in the other list are not saved.
    if (QTreeWidget* list = currentListView())
        clsRegistry::Program().SaveColumnWidths(this, QStringLiteral("SourceList"), list->header());
}

void frm壁体材料の選択::fillLists()
{
    m_materials.Load();
    for (int belong = 1; belong <= 2; ++belong) {
        QTreeWidget* list = lvwSourceList[belong - 1];
        list->clear();
        for (const WallMaterialRecord& r : m_materials.List(belong)) {
            auto* item = new QTreeWidgetItem(list);
            item->setText(0, clsWallMaterialList::ItemText(r));
            item->setText(1, clsWallMaterialList::ShownValue(r.λ));
            item->setText(2, clsWallMaterialList::ShownValue(r.R));
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            // The row carries the ID as a key with the prefix "K"; MaterialID parses it back from
            // the selected row.
            item->setData(0, KeyRole, modProjectModule::MakeKey(r.ID, QStringLiteral("K")));
            // The picture column shows the picture; its file is the tip.
            const QIcon icon = materialIcon(r.PictureFileTitle);
            item->setIcon(0, icon);
            item->setIcon(3, icon);
            item->setToolTip(3, modUtilityControl::PlainToolTip(r.PictureFileTitle));
        }
        // Every name whole, so that grades (1種, 16K) can be told apart.
        const int stored = list->columnWidth(0);
        // Resizing to the contents may also narrow the column, so the larger width is kept: stored
        // 211 and contents 260 give 260, contents 150 give 211.
        list->resizeColumnToContents(0);
        list->setColumnWidth(0, std::max(stored, list->columnWidth(0)));
    }
    // Without user materials the tab strip shows "標準" only.
    if (m_materials.List(2).empty() && tabPageSourceList->count() > 1)
        tabPageSourceList->removeTab(1);
    // Called directly, because an unchanged tab index sends no signal and both lists would stay
    // visible.
    applyTab(tabPageSourceList->currentIndex());
}

// The small icon of a material: its picture's, else the generic material
// icon "K" of the main window.
QIcon frm壁体材料の選択::materialIcon(const QString& PictureFileTitle)
{
    IMainWindow* main = IMainWindow::Current();
    if (!main)
        return QIcon();
    QIcon icon = main->GetWallMaterialIcon(PictureFileTitle);
    if (icon.isNull())
        if (const ImageList* icons = main->ImageListNamed(QStringLiteral("ilsWallMaterialIcons")))
            if (icons->Exists(QStringLiteral("K")))
                icon = QIcon(QPixmap::fromImage(icons->Picture(QStringLiteral("K"))));
    return icon;
}

void frm壁体材料の選択::applyTab(int Index)
{
    for (int i = 0; i < 2; ++i)
        lvwSourceList[i]->setVisible(i == Index);
    // Tab indexes count from 0 and lists from 1, so tab 1 is list 2.
    m_currentList = Index + 1;
}

QTreeWidget* frm壁体材料の選択::currentListView() const
{
    return m_currentList == 1 || m_currentList == 2 ? lvwSourceList[m_currentList - 1] : nullptr;
}

bool frm壁体材料の選択::HasSourceList(std::int32_t BelongID) const
{
    // Only the user list can be missing; any value other than 2 gives true.
    return !(BelongID == 2 && tabPageSourceList->count() < 2);
}

void frm壁体材料の選択::SetCurrentSourceList(std::int32_t BelongID)
{
    m_currentList = BelongID == 2 ? 2 : 1;
    m_fallback = false;
    // The user list was asked for but has no tab. m_fallback records that list 1 stands in for it,
    // which changes the row SelectMaterial picks, and lasts until the next showing or the next
    // call.
    if (m_currentList > 1 && tabPageSourceList->count() == 1) {
        m_currentList = 1;
        m_fallback = true;
    }
    // The signal is blocked and applyTab called by hand, so the switch is applied exactly once,
    // even when the tab index does not change.
    const QSignalBlocker block(tabPageSourceList);
    tabPageSourceList->setCurrentIndex(m_currentList - 1);
    applyTab(m_currentList - 1);
}

bool frm壁体材料の選択::ContainsMaterial(std::int32_t MaterialID) const
{
    return m_materials.IndexOfID(m_currentList, MaterialID) >= 0;
}

void frm壁体材料の選択::SelectMaterial(std::int32_t MaterialID)
{
    QTreeWidget* list = currentListView();
    if (!list)
        return;
    if (ContainsMaterial(MaterialID)) {
        // After a fallback the ID was meant for the user list, so a match in list 1 is not
        // followed; the first row is selected instead.
        const int index = m_fallback ? 0 : m_materials.IndexOfID(m_currentList, MaterialID);
        QTreeWidgetItem* item = list->topLevelItem(index);
        list->setCurrentItem(item);
        item->setSelected(true);
        list->scrollToItem(item);
        // Gives the other list a selected first row if it has none, so that a later tab switch
        // does not lead to a list without a choice.
        if (tabPageSourceList->count() == 2) {
            QTreeWidget* other = lvwSourceList[m_currentList == 1 ? 1 : 0];
            if (other->selectedItems().isEmpty() && other->topLevelItemCount() > 0) {
                other->setCurrentItem(other->topLevelItem(0));
                other->scrollToItem(other->topLevelItem(0));
            }
        }
        cmdOk->setEnabled(true);
    } else {
        // An unknown ID clears both lists, not just the current one, so no row from an earlier use
        // can be taken by mistake.
        for (QTreeWidget* l : lvwSourceList) {
            l->clearSelection();
            l->setCurrentItem(nullptr);
        }
        cmdOk->setEnabled(false);
    }
}

std::int32_t frm壁体材料の選択::MaterialID() const
{
    QTreeWidget* list = currentListView();
    if (!list || list->selectedItems().isEmpty())
        return 0;
    QString prefix;
    // ParseKey also hands back the prefix, which is not needed here.
    return modProjectModule::ParseKey(list->selectedItems().first()->data(0, KeyRole).toString(), prefix);
}

std::int32_t frm壁体材料の選択::MaterialNumber() const
{
    QTreeWidget* list = currentListView();
    if (!list || list->selectedItems().isEmpty())
        return 0;
    // The number is read back from the item text, so a row "[105] name" gives 105.
    return clsWallMaterialList::NumberOfItemText(list->selectedItems().first()->text(0));
}

std::int32_t frm壁体材料の選択::MaterialCount() const
{
    QTreeWidget* list = currentListView();
    return list ? list->topLevelItemCount() : 0;
}

bool frm壁体材料の選択::FindMaterialByNumber(std::int32_t Number, WallLayerData& Layer)
{
    // Changes m_currentList alone; the tab and the visible list stay as they are until
    // SetCurrentSourceList or a tab change aligns them.
    m_currentList = Number <= 100 ? 1 : 2;
    return m_materials.FindByNumber(Number, Layer);
}

void frm壁体材料の選択::SetContinuousMode(bool Value)
{
    m_continuous = Value;
    cmdOk->setText(Value ? QStringLiteral("設定して次へ") : QStringLiteral("OK"));
    cmdCancel->setText(Value ? QStringLiteral("閉じる") : QStringLiteral("キャンセル"));
}

void frm壁体材料の選択::OkClick()
{
    // OK needs a selected material of the current list (a tab switch can
    // leave OK enabled without one): then it does nothing.
    const std::int32_t number = MaterialNumber();
    if (number == 0)
        return;
    // The number is handed over before MoveNext, so the owner can store it for the present cell
    // before the position changes.
    if (Regist)
        Regist(number);
    bool hidden = false;
    if (m_continuous) {
        // Stays false unless the owner's handler sets it, so without a handler there is no move.
        bool canMove = false;
        if (EnabledMoveNext)
            EnabledMoveNext(canMove);
        if (canMove && MoveNext)
            MoveNext();
    } else {
        hidden = true;
    }
    // Set before done, which returns control to a modal caller. In continuous mode the window
    // stays open, and CancelClick leaves m_ok alone, so OK() still tells that a material was taken
    // before closing.
    m_ok = true;
    if (hidden) {
        m_pendingActivation = true;
        done(QDialog::Accepted);
    }
}

void frm壁体材料の選択::CancelClick()
{
    m_pendingActivation = true;
    done(QDialog::Rejected);
}

void frm壁体材料の選択::reject()
{
    // Escape arrives here. CancelClick ends with done rather than reject, so the two do not call
    // each other endlessly.
    CancelClick();
}

void frm壁体材料の選択::showEvent(QShowEvent* Event)
{
    m_fallback = false;
    // True at first and after each OK or Cancel that hid the window. A show event without such an
    // ending keeps m_ok and the focus as they were.
    if (m_pendingActivation) {
        m_pendingActivation = false;
        m_ok = false;
        if (QTreeWidget* list = currentListView())
            list->setFocus();
    }
    QDialog::showEvent(Event);
}

void frm壁体材料の選択::closeEvent(QCloseEvent* Event)
{
    // A window that is already hidden is not cancelled a second time. The event is ignored because
    // CancelClick has done the hiding.
    if (isVisible())
        CancelClick();
    Event->ignore();
}

void frm壁体材料の選択::SelectByDigit(QChar Digit)
{
    QTreeWidget* list = currentListView();
    if (!list)
        return;
    const auto& materials = m_materials.List(m_currentList);
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    // The row index can be passed on as a list position because fillLists adds the rows in list
    // order.
    const int current = selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
    const int next = clsWallMaterialList::NextByDigit(materials, current, Digit);
    if (next < 0)
        return;
    list->clearSelection();
    QTreeWidgetItem* item = list->topLevelItem(next);
    list->setCurrentItem(item);
    item->setSelected(true);
    list->scrollToItem(item);
    cmdOk->setEnabled(true);
}

bool frm壁体材料の選択::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress && (Watched == lvwSourceList[0] || Watched == lvwSourceList[1])) {
        auto* key = static_cast<QKeyEvent*>(Event);
        // The keypad modifier is left out of the test on purpose: Enter on the number pad carries
        // it and must still count as a plain key.
        const bool plain = (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)) {
            if (cmdOk->isEnabled())
                OkClick();
            // The key is consumed even when OK is disabled, so the list does not act on it.
            return true;
        }
        // isDigit also accepts digits of other scripts, such as full-width ones, but the item
        // texts are matched by ASCII digits. A consumed digit does not reach the list's own
        // keyboard search.
        if (key->text().size() == 1 && key->text().at(0).isDigit() && key->text().at(0).unicode() < 128) {
            SelectByDigit(key->text().at(0));
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}
