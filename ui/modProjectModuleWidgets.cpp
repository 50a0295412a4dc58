// The functions of modProjectModule that need the GUI library: the project
// options and colour designs (their defaults read the system colours), and
// the look-ups, icons and Enter-key navigation that work on widgets.
#include "ui/modProjectModuleWidgets.h"

#include "data/clsRegistry.h"
#include "data/modUtilityMath.h"
#include "platform/widgets/SystemColors.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTreeView>

#include <map>
#include <stdexcept>

namespace modProjectModule {

namespace {

const QString kOptionKey = QStringLiteral("Option");
constexpr int kDesignNumbers[7] = {1, 2, 3, 4, 5, 6, 99};
const char* const kDefaultWallNames[9] = {"E-01", "OG-01", "OW-01", "RW-01", "PLT-01",
                                          "IW-01", "CF-01", "GW-01", "GF-01"};

std::map<int, ObjectDesign>& designs()
{
    static std::map<int, ObjectDesign> current = {{1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}, {6, {}}, {99, {}}};
    return current;
}

QString* wallNames()
{
    static QString names[9];
    return names;
}

QString designText(const ObjectDesign& d)
{
    return QString::number(quint32(d.Color), 16).toUpper() + QLatin1Char(',') + QString::number(d.Value1)
        + QLatin1Char(',') + QString::number(d.Value2);
}

} // namespace

ObjectDesign& CurrentObjectDesign(int DesignNumber)
{
    auto it = designs().find(DesignNumber);
    if (it == designs().end())
        throw std::out_of_range("object design number");
    return it->second;
}

QString& WallDefaultNames(int WallTypeID)
{
    if (WallTypeID < 1 || WallTypeID > 9)
        throw std::out_of_range("construction kind");
    return wallNames()[WallTypeID - 1];
}

QString ObjectDesignValueName(int Group, int DesignNumber)
{
    return QStringLiteral("ObjectDesign%1").arg(Group * 100 + DesignNumber, 4, 10, QLatin1Char('0'));
}

std::array<ObjectDesign, 7> DefaultObjectDesigns()
{
    using SystemColors::Rgb;
    return {ObjectDesign{Rgb(255, 255, 212), 0, 0}, ObjectDesign{Rgb(230, 230, 230), 0, 0},
            ObjectDesign{Rgb(230, 230, 230), 0, 0}, ObjectDesign{SystemColors::SysColor(18), 0, 0},
            ObjectDesign{Rgb(254, 0, 254), 0, 0},   ObjectDesign{Rgb(227, 255, 212), 0, 0},
            ObjectDesign{16775920, 0, 0}};
}

void ReadObjectDesign(ObjectDesign& Design, int Group, int DesignNumber, std::int32_t DefaultColor,
                      std::int32_t DefaultValue1, std::int32_t DefaultValue2)
{
    const QString defaultText = designText(ObjectDesign{DefaultColor, DefaultValue1, DefaultValue2});
    const QString text = clsRegistry::Program().GetFormSetting(nullptr, ObjectDesignValueName(Group, DesignNumber),
                                                               defaultText, true, kOptionKey);
    const QStringList parts = (text + QStringLiteral(",,")).split(QLatin1Char(','));

    // The colour: the leading hexadecimal digits, up to eight of them, as a
    // 32-bit two's-complement value.
    const QString hex = parts.at(0).trimmed();
    qsizetype digits = 0;
    while (digits < hex.size() && QStringLiteral("0123456789abcdefABCDEF").contains(hex.at(digits)))
        ++digits;
    if (digits == 0)
        Design.Color = 0;
    else if (digits <= 8)
        Design.Color = std::int32_t(hex.left(digits).toUInt(nullptr, 16));

    const std::int32_t v1 = modUtilityMath::ValLongClamped(parts.at(1));
    Design.Value1 = v1 <= 0 || v1 > 56 ? 1 : v1;
    const std::int32_t v2 = modUtilityMath::ValLongClamped(parts.at(2));
    Design.Value2 = v2 <= 0 || v2 > 48 ? 1 : v2;
}

void SaveObjectDesign(const ObjectDesign& Design, int Group, int DesignNumber)
{
    clsRegistry::Program().SaveFormSetting(nullptr, ObjectDesignValueName(Group, DesignNumber), designText(Design),
                                           true, kOptionKey);
}

void LoadOptions()
{
    const std::array<ObjectDesign, 7> defaults = DefaultObjectDesigns();
    for (int i = 0; i < 7; ++i)
        ReadObjectDesign(CurrentObjectDesign(kDesignNumbers[i]), 0, kDesignNumbers[i], defaults[size_t(i)].Color, 0,
                         0);
    for (int k = 1; k <= 9; ++k)
        WallDefaultNames(k) = clsRegistry::Program().GetFormSetting(
            nullptr, QStringLiteral("WallDefaultName%1").arg(k), QString::fromLatin1(kDefaultWallNames[k - 1]), true,
            kOptionKey);
}

void SaveOptions()
{
    for (int n = 1; n <= 6; ++n)
        SaveObjectDesign(CurrentObjectDesign(n), 0, n);
    for (int k = 1; k <= 9; ++k)
        clsRegistry::Program().SaveFormSetting(nullptr, QStringLiteral("WallDefaultName%1").arg(k),
                                               WallDefaultNames(k), true, kOptionKey);
}

} // namespace modProjectModule

namespace modProjectModule {

// --- Project look-ups, keys and Enter-key navigation ---

namespace {

// The pictures of the construction kinds in the program's resources, by
// WallTypeID.
const char* const kWallTypeIconFiles[] = {
    ":/icons/walltype-eaves.svg",
    ":/icons/walltype-window-glass.svg",
    ":/icons/walltype-outer-wall.svg",
    ":/icons/walltype-roof.svg",
    ":/icons/walltype-piloti-floor.svg",
    ":/icons/walltype-inner-wall.svg",
    ":/icons/walltype-ceiling-floor.svg",
    ":/icons/walltype-underground-wall.svg",
    ":/icons/walltype-slab-on-grade.svg",
};

// The combo box that a widget belongs to: the combo itself, its edit field
// or the list of its open drop-down; nullptr for anything else.
QComboBox* ownerCombo(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo;
    }
    return nullptr;
}

// Whether a widget lies inside a list or grid: the cell editor of a grid
// belongs to the grid, which handles Enter itself.
bool insideItemView(const QWidget* w)
{
    for (w = w->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(w))
            return true;
    }
    return false;
}

bool isSingleLineTextBox(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w))
        return true;
    if (qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    // The edit field of a spin box counts as the spin box.
    return w->parentWidget() && qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
}

// Lists that Enter leaves like Tab: list boxes and list views (a list widget,
// or a tree view that shows rows without tree decoration, as a report list
// does) and tab strips. Trees keep Enter for themselves.
bool isListOrTabStrip(const QWidget* w)
{
    if (qobject_cast<const QListView*>(w) || qobject_cast<const QTabBar*>(w))
        return true;
    if (auto* tree = qobject_cast<const QTreeView*>(w))
        return !tree->rootIsDecorated();
    return false;
}

bool listIsOpen(const QComboBox* combo)
{
    return combo->view() && combo->view()->isVisible();
}

void postTab(QWidget* target, bool backwards)
{
    QCoreApplication::postEvent(target, backwards ? new QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier)
                                                  : new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

} // namespace

QIcon WallTypeIcon(std::int32_t WallTypeID)
{
    if (WallTypeName(WallTypeID).isEmpty())
        return QIcon();
    QSvgRenderer renderer(QString::fromLatin1(kWallTypeIconFiles[WallTypeID - 1]));
    if (!renderer.isValid())
        return QIcon();
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, 16, 16));
    }
    return QIcon(QPixmap::fromImage(image));
}

void EnterKeyDown(std::int16_t& KeyCode, std::int16_t Shift)
{
    constexpr std::int16_t kEnter = 13;
    if (KeyCode != kEnter)
        return;
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;

    QWidget* control = focus;
    QComboBox* combo = ownerCombo(focus);
    if (insideItemView(combo ? combo : focus))
        return;
    bool openList = false;
    if (combo) {
        control = combo;
        openList = listIsOpen(combo);
        if (!combo->isEditable() && Shift == 0 && !openList) {
            combo->showPopup();
            KeyCode = 0;
            return;
        }
    } else if (!isSingleLineTextBox(focus) && !isListOrTabStrip(focus)) {
        // Multi-line text boxes, grids, trees, buttons, check and option
        // boxes keep Enter.
        return;
    }

    if (Shift != 0 && Shift != 1)
        return;
    if (openList) {
        // Enter in an open list takes the highlighted entry and closes it
        // (the list's own handling of Enter), then the focus moves on.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(combo->view(), &enter);
        if (listIsOpen(combo))
            combo->hidePopup();
    }
    postTab(control, Shift == 1);
    KeyCode = 0;
}

void EnterKeyPress(std::int16_t& KeyAscii)
{
    if (KeyAscii != 13)
        return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && !ownerCombo(focus) && !insideItemView(focus) && isSingleLineTextBox(focus))
        KeyAscii = 0;
}

} // namespace modProjectModule
