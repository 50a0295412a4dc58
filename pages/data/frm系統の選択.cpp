/*
 * Shows the tree of systems in a modal dialog and answers the ID of the one chosen. SetSeriesSets
 * walks the collection recursively and gives each node a key made from its system's ID; selecting,
 * removing and reading a system then work through that key, not through the collection. The answer
 * is held in m_ok, which cmdOk_Click sets. Closing by either button sets m_reset, and the next
 * showEvent uses it to clear m_ok, so the opener can read the answer between hiding and the next
 * showing.
 */
#include "pages/data/frm系統の選択.h"

#include "app/IMainWindow.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "data/clsRegistry.h"
#include "platform/ImageList.h"
#include "ui/modProjectModuleWidgets.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The key lies in the item's user data rather than its text, so two systems of the same name stay
// distinct.
constexpr int KeyRole = Qt::UserRole;

} // namespace

QIcon frm系統の選択::SeriesIcon()
{
    IMainWindow* main = IMainWindow::Current();
    const ImageList* icons = main ? main->ImageListNamed(QStringLiteral("ilsBmpIcon16")) : nullptr;
    if (!icons)
        return QIcon();
    const QImage picture = icons->MaskedPicture(QStringLiteral("系統"));
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

frm系統の選択::frm系統の選択(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm系統の選択"));
    setWindowTitle(QStringLiteral("系統の選択"));
    setModal(true);

    lblMessage = new QLabel(QStringLiteral("系統を選択してください。"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    // The message may name a system: plain text.
    lblMessage->setTextFormat(Qt::PlainText);
    tvwTree = new QTreeWidget(this);
    tvwTree->setObjectName(QStringLiteral("tvwTree"));
    tvwTree->setHeaderHidden(true);
    tvwTree->setColumnCount(1);
    tvwTree->setSelectionMode(QAbstractItemView::SingleSelection);
    tvwTree->setIconSize(QSize(16, 16));
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // No status bar: nothing is ever written into one, and it would stand
    // as an empty strip under the buttons. The corner grip still resizes.
    setSizeGripEnabled(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(lblMessage);
    layout->addWidget(tvwTree, 1);
    layout->addLayout(buttons);
    resize(320, 400);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    // OK waits for a chosen system: a row that only has the focus is no
    // choice, and an OK without one would close the window and do nothing.
    connect(tvwTree, &QTreeWidget::itemSelectionChanged, this, [this] { RefreshOk(); });
    RefreshOk();
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // Load: the stored placement, else centred on the screen.
    clsRegistry::Program().LoadWindowPosition(this, QString(), nullptr);
    m_ok = false;
    m_reset = true;
}

frm系統の選択::~frm系統の選択()
{
    Form_Unload();
}

void frm系統の選択::Form_Unload()
{
    // An explicit call followed by the destructor stores the placement once; the first call
    // decides what is stored.
    if (m_unloaded)
        return;
    m_unloaded = true;
    clsRegistry::Program().SaveWindowPosition(this, QString(), false);
}

void frm系統の選択::SetSeriesSets(clsSeriesSets* Sets)
{
    // Kept without ownership. The nodes hold their own copies of name and key, so later changes in
    // the collection appear only after another call.
    m_seriesSets = Sets;
    tvwTree->clear();
    if (m_seriesSets)
        AddChildren(0, nullptr);
    RefreshOk();
}

// Adds the systems whose parent is ParentID and descends into each; 0 starts at the top. With 1
// (parent 0), 2 (parent 1) and 3 (parent 2) the calls run with 0, 1, 2 and 3, and the last finds
// nothing.
void frm系統の選択::AddChildren(std::int32_t ParentID, QTreeWidgetItem* ParentNode)
{
    const QIcon icon = SeriesIcon();
    for (std::int32_t i = 1; i <= m_seriesSets->Count(); ++i) {
        const auto system = m_seriesSets->ItemByIndex(i);
        // A system listed as its own parent would never end the walk.
        if (system->ParentID() != ParentID || system->ID() == ParentID)
            continue;
        // An ID gets one node even if the collection lists it twice. The node is in the tree
        // before the descent, so an ID met again below itself also ends the recursion here.
        if (NodeOf(system->ID()))
            continue;
        auto* node = ParentNode ? new QTreeWidgetItem(ParentNode) : new QTreeWidgetItem(tvwTree);
        node->setText(0, system->Name());
        node->setData(0, KeyRole, modProjectModule::MakeKey(system->ID(), QStringLiteral("K")));
        node->setIcon(0, icon);
        node->setExpanded(true);
        AddChildren(system->ID(), node);
    }
}

QTreeWidgetItem* frm系統の選択::NodeOf(std::int32_t ID) const
{
    const QString key = modProjectModule::MakeKey(ID, QStringLiteral("K"));
    for (QTreeWidgetItemIterator it(tvwTree); *it; ++it)
        if ((*it)->data(0, KeyRole).toString() == key)
            return *it;
    return nullptr;
}

std::int32_t frm系統の選択::SeriesSetID() const
{
    // Reads the selection, not the current item, because a row can be current without being
    // selected.
    const QList<QTreeWidgetItem*> selected = tvwTree->selectedItems();
    if (selected.isEmpty())
        return 0;
    QString prefix;
    return modProjectModule::ParseKey(selected.front()->data(0, KeyRole).toString(), prefix);
}

void frm系統の選択::SetSeriesSetID(std::int32_t ID)
{
    QTreeWidgetItem* node = NodeOf(ID);
    if (!node)
        return;
    tvwTree->setCurrentItem(node);
    node->setSelected(true);
    tvwTree->scrollToItem(node);
}

void frm系統の選択::RemoveSeriesSet(std::int32_t ID)
{
    // NodeOf answers null for an unknown ID, and deleting null does nothing.
    delete NodeOf(ID); // its descendants go with it
    RefreshOk();
}

QString frm系統の選択::WindowCaption() const
{
    return windowTitle();
}

void frm系統の選択::SetWindowCaption(const QString& Caption)
{
    setWindowTitle(Caption);
}

QString frm系統の選択::Message() const
{
    return lblMessage->text();
}

void frm系統の選択::SetMessage(const QString& Text)
{
    lblMessage->setText(Text);
}

void frm系統の選択::RefreshOk()
{
    cmdOk->setEnabled(!tvwTree->selectedItems().isEmpty());
}

void frm系統の選択::cmdOk_Click()
{
    // Tested again because the handler can also be called directly, past the disabled button.
    if (SeriesSetID() == 0)
        return;
    m_ok = true;
    hide();
    // Setting the result after hide() is early enough: exec reads it only once this handler has
    // returned.
    setResult(QDialog::Accepted);
    m_reset = true;
}

void frm系統の選択::cmdCancel_Click()
{
    // m_ok needs no write here, as showEvent cleared it when this showing began.
    hide();
    setResult(QDialog::Rejected);
    m_reset = true;
}

void frm系統の選択::showEvent(QShowEvent* event)
{
    // The flag limits the clearing to the first show event after a close; a further one during the
    // same showing leaves m_ok alone.
    if (m_reset) {
        m_reset = false;
        m_ok = false;
    }
    QDialog::showEvent(event);
}

void frm系統の選択::closeEvent(QCloseEvent* event)
{
    // The close box acts as Cancel; the window only hides.
    cmdCancel_Click();
    event->ignore();
}

void frm系統の選択::reject()
{
    // The base version is not called, so Escape takes the same path as the button and sets m_reset
    // too.
    cmdCancel_Click();
}
