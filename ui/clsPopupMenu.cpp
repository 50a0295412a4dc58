#include "ui/clsPopupMenu.h"

#include "ui/clsPopupMenuItem.h"
#include "ui/frmPopupMenu.h"
#include "ui/modUtilityFormWidgets.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <limits>
#include <stdexcept>

namespace {

clsPopupMenu::MenuTracker& Tracker()
{
    static clsPopupMenu::MenuTracker tracker;
    return tracker;
}

QAction* Track(QMenu& menu, const QPoint& at)
{
    if (Tracker())
        return Tracker()(menu, at);
    return menu.exec(at);
}

} // namespace

clsPopupMenu::clsPopupMenu(QObject* parent) : QObject(parent) {}

clsPopupMenu::~clsPopupMenu()
{
    TermClass();
}

clsPopupMenu::MenuTracker clsPopupMenu::SetMenuTracker(MenuTracker NewTracker)
{
    MenuTracker previous = std::move(Tracker());
    Tracker() = std::move(NewTracker);
    return previous;
}

QList<clsPopupMenu::ItemPtr> clsPopupMenu::ItemEnum() const
{
    return m_items;
}

clsPopupMenu::ItemPtr clsPopupMenu::Item(std::int32_t Index) const
{
    const auto it = m_byIndex.constFind(Index);
    if (it == m_byIndex.constEnd())
        throw std::out_of_range("clsPopupMenu::Item: no entry with that index");
    return *it;
}

void clsPopupMenu::InitClass()
{
    TermClass();
}

void clsPopupMenu::TermClass()
{
    DestroyMenus();
    Clear();
    m_subMenus.clear();
    if (m_owner) {
        m_owner->setPopupMenu(nullptr);
        delete m_owner;
        m_owner = nullptr;
    }
    m_showID = 0;
}

void clsPopupMenu::Clear()
{
    for (const ItemPtr& item : m_items)
        item->ReleaseParent();
    m_items.clear();
    m_byIndex.clear();
    m_highestIndex = 0;
}

std::int32_t clsPopupMenu::Count() const
{
    return static_cast<std::int32_t>(m_items.size());
}

clsPopupMenu::ItemPtr clsPopupMenu::Add(std::int32_t MenuID, const QString& Caption, bool Enabled, bool Checked,
                                        bool Visible, const QString& Tag, std::int32_t ParentIndex,
                                        const QImage& Picture)
{
    std::int32_t index;
    if (m_highestIndex < std::numeric_limits<std::int32_t>::max()) {
        index = m_highestIndex + 1;
        m_highestIndex = index;
    } else {
        // Every index up to the largest has been handed out: take the lowest
        // one that no entry uses.
        index = 1;
        while (m_byIndex.contains(index))
            ++index;
    }
    auto item = std::make_shared<clsPopupMenuItem>();
    item->Init(this, index);
    item->setMenuID(MenuID);
    item->setCaption(Caption);
    item->setEnabled(Enabled);
    item->setChecked(Checked);
    item->setVisible(Visible);
    item->setTag(Tag);
    item->setParentIndex(ParentIndex);
    item->setPicture(Picture);
    m_items.append(item);
    m_byIndex.insert(index, item);
    return item;
}

void clsPopupMenu::Remove(std::int32_t Index)
{
    if (!m_byIndex.contains(Index))
        return;
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        const ItemPtr item = m_items.at(i);
        if (item->Index() == Index || item->ParentIndex() == Index) {
            item->ReleaseParent();
            m_byIndex.remove(item->Index());
            m_items.removeAt(i);
        }
    }
}

bool clsPopupMenu::Exists(std::int32_t Index) const
{
    return m_byIndex.contains(Index);
}

clsPopupMenu::ItemPtr clsPopupMenu::ItemAt(std::int32_t Position) const
{
    if (Position < 1 || Position > m_items.size())
        throw std::out_of_range("clsPopupMenu::ItemAt: no entry at that position");
    return m_items.at(Position - 1);
}

clsPopupMenu::ItemPtr clsPopupMenu::ItemByTag(const QString& Tag) const
{
    for (const ItemPtr& item : m_items)
        if (item->Tag() == Tag)
            return item;
    return nullptr;
}

clsPopupMenu::ItemPtr clsPopupMenu::ItemByMenuID(std::int32_t MenuID) const
{
    for (const ItemPtr& item : m_items)
        if (item->MenuID() == MenuID)
            return item;
    return nullptr;
}

std::int32_t clsPopupMenu::ChildCount(std::int32_t Index) const
{
    if (!m_byIndex.contains(Index))
        return 0;
    std::int32_t count = 0;
    for (const ItemPtr& item : m_items)
        if (item->ParentIndex() == Index)
            ++count;
    return count;
}

void clsPopupMenu::ShowAtWindow(const QWidget* Window, std::int32_t DefaultMenuID, std::int32_t ShowID)
{
    const QRect r = modUtilityForm::WindowRect(Window);
    const std::int32_t x = modUtilityForm::PixelsToTwipsX(r.left());
    const std::int32_t y = modUtilityForm::PixelsToTwipsY(r.top() + r.height());
    Show(static_cast<float>(x), static_cast<float>(y), DefaultMenuID, ShowID);
}

bool clsPopupMenu::IsShown(const clsPopupMenuItem& Item) const
{
    // Walk up the parent chain; the walk ends at a parent index that no entry
    // has. A chain that runs in a circle is cut after every entry has been
    // visited once.
    const clsPopupMenuItem* current = &Item;
    for (qsizetype steps = 0; steps <= m_items.size(); ++steps) {
        if (!current->Visible())
            return false;
        const auto parent = m_byIndex.constFind(current->ParentIndex());
        if (parent == m_byIndex.constEnd())
            return true;
        current = parent->get();
    }
    return true;
}

void clsPopupMenu::AddEntry(const clsPopupMenuItem& Item, std::int32_t DefaultMenuID, QMenu& TopMenu)
{
    // The entry goes into the sub-menu of its parent when that exists by now
    // (parents must come first), else into the top-level menu; never into
    // its own sub-menu.
    QMenu* target = &TopMenu;
    if (Item.ParentIndex() != Item.Index()) {
        if (QMenu* sub = m_subMenus.value(Item.ParentIndex(), nullptr))
            target = sub;
    }

    if (Item.Caption() == QLatin1String("-")) {
        target->addSeparator();
        return;
    }

    const bool isDefault = DefaultMenuID != 0 && Item.MenuID() == DefaultMenuID;
    const bool hasPicture = !Item.Picture().isNull();
    QAction* action;
    if (ChildCount(Item.Index()) > 0) {
        QMenu* sub = SubMenuHandle(Item.Index());
        if (!sub) // cannot happen: indexes are unique
            sub = m_subMenus.value(Item.Index());
        sub->setTitle(hasPicture ? QString() : Item.Caption());
        target->addMenu(sub);
        action = sub->menuAction();
    } else {
        action = target->addAction(hasPicture ? QString() : Item.Caption());
        action->setCheckable(Item.Checked());
        action->setChecked(Item.Checked());
    }
    action->setData(Item.Index());
    action->setEnabled(Item.Enabled());
    if (hasPicture) {
        action->setIcon(QIcon(QPixmap::fromImage(Item.Picture())));
        action->setIconVisibleInMenu(true);
        action->setProperty("kelPicture", true);
    }
    if (isDefault) {
        QFont font = action->font();
        font.setBold(true);
        action->setFont(font);
    }
}

void clsPopupMenu::Show(float X, float Y, std::int32_t DefaultMenuID, std::int32_t ShowID)
{
    if (m_items.isEmpty())
        return;
    m_showID = ShowID;
    if (!m_owner) {
        m_owner = new frmPopupMenu();
        m_owner->setPopupMenu(this);
        connect(m_owner, &frmPopupMenu::Click, this, &clsPopupMenu::mfrmPopupMenu_Click);
    }

    DestroyMenus();
    m_topMenu = new QMenu(m_owner);
    for (const ItemPtr& item : m_items)
        if (IsShown(*item))
            AddEntry(*item, DefaultMenuID, *m_topMenu);
    frmPopupMenu::PreparePictures(*m_topMenu);
    for (QMenu* sub : std::as_const(m_subMenus))
        frmPopupMenu::PreparePictures(*sub);

    QPoint at = QCursor::pos();
    if (X >= 0)
        at.setX(modUtilityForm::TwipsToPixelsX(X));
    if (Y >= 0)
        at.setY(modUtilityForm::TwipsToPixelsY(Y));

    // The menu runs its own event loop, in which the owning window may close
    // and release this object.
    QPointer<clsPopupMenu> self(this);
    QAction* chosen = Track(*m_topMenu, at);
    if (!self)
        return;
    if (chosen && m_owner) {
        bool ok = false;
        const std::int32_t index = chosen->data().toInt(&ok);
        if (ok)
            m_owner->PostCommand(index);
    }
    // The menus of this showing are not needed once it has closed.
    DestroyMenus();
}

QMenu* clsPopupMenu::SubMenuHandle(std::int32_t Index)
{
    if (m_subMenus.contains(Index))
        return nullptr;
    auto* menu = new QMenu(m_owner);
    m_subMenus.insert(Index, menu);
    return menu;
}

void clsPopupMenu::DestroyMenus()
{
    for (QMenu* sub : std::as_const(m_subMenus))
        delete sub;
    m_subMenus.clear();
    delete m_topMenu;
    m_topMenu = nullptr;
}

void clsPopupMenu::mfrmPopupMenu_Click(int Index)
{
    const auto it = m_byIndex.constFind(Index);
    if (it == m_byIndex.constEnd())
        return;
    const ItemPtr item = *it;
    emit Click(item->MenuID(), item->Tag(), m_showID);
}
