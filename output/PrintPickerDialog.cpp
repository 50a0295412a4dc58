/*
 * Runs a list or tree of checkable entries, each found again by the ID stored in its first column.
 * The ticks live only in the items: SetTicked and TickAll change them with signals blocked and
 * then refresh the buttons themselves, while a tick by the user reaches UpdateButtons through
 * itemChanged. ShowModal refreshes the buttons again and reports how that showing ended.
 * RestoreSettings also decides, through two flags, what the destructor stores.
 */
#include "output/PrintPickerDialog.h"

#include "app/IMainWindow.h"
#include "data/clsRegistry.h"
#include "platform/ImageList.h"
#include "ui/modHelp.h"
#include "ui/modUtilityFormWidgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <functional>

namespace {
constexpr int IdRole = Qt::UserRole + 1;
}

PrintPickerDialog::PrintPickerDialog(QWidget* parent, const QString& Caption, int HelpContext,
                                     const QStringList& Headers)
    : QDialog(parent)
{
    setWindowTitle(Caption);
    setSizeGripEnabled(true);
    resize(442, 263); // 6630 x 3945 twips
    modHelp::SetHelpContext(this, HelpContext);

    mList = new QTreeWidget(this);
    mList->setObjectName(QStringLiteral("lvwList"));
    mList->setHeaderLabels(Headers);
    mList->setRootIsDecorated(false);
    mList->setUniformRowHeights(true);
    mList->installEventFilter(this);
    mAllSelect = new QPushButton(QStringLiteral("すべて選択"), this);
    mAllDeselect = new QPushButton(QStringLiteral("すべて解除"), this);
    mOk = new QPushButton(QStringLiteral("OK"), this);
    mCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    // Push buttons in a dialog are auto-default, so Enter pressed in the list would click one of
    // them.
    for (QPushButton* b : {mAllSelect, mAllDeselect, mOk, mCancel})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mAllSelect);
    buttons->addWidget(mAllDeselect);
    buttons->addStretch(1);
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mList, 1);
    layout->addLayout(buttons);

    connect(mAllSelect, &QPushButton::clicked, this, [this] { TickAll(true); });
    connect(mAllDeselect, &QPushButton::clicked, this, [this] { TickAll(false); });
    connect(mOk, &QPushButton::clicked, this, [this] {
        mOK = true;
        accept();
    });
    connect(mCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(mList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // The check boxes stand in column 0; changes in other columns cannot alter the tick count.
        if (column != 0)
            return;
        mList->setCurrentItem(item);
        UpdateButtons();
    });
    mList->header()->setSectionsClickable(true);
    connect(mList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Column 0 ascending is the starting state, so a first click on column 0 sorts descending,
        // while a first click on column 1 sorts it ascending.
        if (column == mSortColumn)
            mSortOrder = mSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        else {
            mSortColumn = column;
            mSortOrder = Qt::AscendingOrder;
        }
        mList->sortItems(mSortColumn, mSortOrder);
        // Sorting can move the current row out of view.
        if (mList->currentItem())
            mList->scrollToItem(mList->currentItem());
    });
}

PrintPickerDialog::~PrintPickerDialog()
{
    // The list goes with the window, after this object: none of its
    // signals reaches the picker then.
    modUtilityForm::DetachControls(this);
    // A dialog whose settings were never restored stores nothing, so it cannot overwrite a saved
    // placement with its initial one.
    if (!mSettingsRestored)
        return;
    clsRegistry& registry = clsRegistry::Program();
    registry.SaveWindowPosition(this);
    if (mColumnSettings)
        registry.SaveColumnWidths(this, QStringLiteral("List"), mList->header());
}

void PrintPickerDialog::RestoreSettings(bool Columns)
{
    IMainWindow* main = IMainWindow::Current();
    // Centring comes first so that a stored placement, loaded next, replaces it.
    clsRegistry::CenterForm(this, main ? main->Window() : nullptr, true);
    clsRegistry& registry = clsRegistry::Program();
    registry.LoadWindowPosition(this, QString(), nullptr, true);
    if (Columns)
        registry.LoadColumnWidths(this, QStringLiteral("List"), mList->header());
    mSettingsRestored = true;
    mColumnSettings = Columns;
}

QIcon PrintPickerDialog::SharedIcon(const QString& Key)
{
    if (IMainWindow* main = IMainWindow::Current())
        if (const ImageList* images = main->ImageListNamed(QStringLiteral("ilsBmpIcon16")))
            if (images->Exists(Key))
                return QIcon(QPixmap::fromImage(images->MaskedPicture(Key)));
    return QIcon();
}

bool PrintPickerDialog::ShowModal(QWidget* Owner)
{
    if (Owner && parentWidget() != Owner)
        setParent(Owner, windowFlags());
    mOK = false;
    UpdateButtons();
    // The Ctrl+A handling in eventFilter sees only key presses that go to the list, so the list
    // gets the focus at the start.
    mList->setFocus();
    exec();
    return mOK;
}

QTreeWidgetItem* PrintPickerDialog::AddEntry(std::int32_t ID, const QStringList& Texts, QTreeWidgetItem* Parent)
{
    auto* item = Parent ? new QTreeWidgetItem(Parent, Texts) : new QTreeWidgetItem(mList, Texts);
    item->setData(0, IdRole, ID);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const QSignalBlocker block(mList);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

void PrintPickerDialog::forEachItem(const std::function<void(QTreeWidgetItem*)>& f) const
{
    // The iterator also visits nested entries, so in a tree both parents and children are counted,
    // searched and ticked.
    for (QTreeWidgetItemIterator it(mList); *it; ++it)
        f(*it);
}

QTreeWidgetItem* PrintPickerDialog::ItemOf(std::int32_t ID) const
{
    QTreeWidgetItem* found = nullptr;
    forEachItem([&](QTreeWidgetItem* item) {
        // The walk cannot stop early, so the test on found keeps the first match if an ID occurs
        // twice.
        if (!found && item->data(0, IdRole).toInt() == ID)
            found = item;
    });
    return found;
}

bool PrintPickerDialog::IsTicked(std::int32_t ID) const
{
    const QTreeWidgetItem* item = ItemOf(ID);
    // An ID without an entry reads as not ticked.
    return item && item->checkState(0) == Qt::Checked;
}

void PrintPickerDialog::SetTicked(std::int32_t ID, bool Ticked)
{
    if (QTreeWidgetItem* item = ItemOf(ID)) {
        const QSignalBlocker block(mList);
        item->setCheckState(0, Ticked ? Qt::Checked : Qt::Unchecked);
    }
    UpdateButtons();
}

void PrintPickerDialog::TickAll(bool Ticked)
{
    {
        // Without the block each changed item would become the current one and trigger a recount
        // of the whole list. The inner scope ends the block before the single refresh below.
        const QSignalBlocker block(mList);
        forEachItem([&](QTreeWidgetItem* item) { item->setCheckState(0, Ticked ? Qt::Checked : Qt::Unchecked); });
    }
    UpdateButtons();
}

void PrintPickerDialog::UpdateButtons()
{
    int n = 0, k = 0;
    forEachItem([&](QTreeWidgetItem* item) {
        ++n;
        k += item->checkState(0) == Qt::Checked ? 1 : 0;
    });
    // With 1 of 3 entries ticked all three buttons are enabled; with 3 of 3 only "すべて選択" is
    // disabled. An empty list gives 0 of 0 and disables all three.
    mAllSelect->setEnabled(k < n);
    mAllDeselect->setEnabled(k > 0);
    mOk->setEnabled(k > 0);
}

bool PrintPickerDialog::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == mList && Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        // The modifiers must be exactly Ctrl, so Ctrl+Shift+A goes on to the normal handling.
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            if (mAllSelect->isEnabled())
                TickAll(true);
            // The key is consumed even when everything is already ticked, so it does not reach the
            // list's own key handling.
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}
