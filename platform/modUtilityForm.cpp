#include "platform/modUtilityForm.h"

#include "platform/modNumberConversion.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <optional>

namespace modUtilityForm {

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double DefaultTwipsPerPixel = 15.0;

// Only a GUI application has screens and a pointer.
QGuiApplication* GuiApp()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

double TwipsPerPixel(bool horizontal)
{
    if (!GuiApp())
        return DefaultTwipsPerPixel;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return DefaultTwipsPerPixel;
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? TwipsPerInch / dpi : DefaultTwipsPerPixel;
}

std::optional<Qt::CursorShape> ShapeOf(std::int32_t pointer)
{
    switch (pointer) {
    case 1: return Qt::ArrowCursor;
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5:
    case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return std::nullopt;
    }
}

} // namespace

double TwipsPerPixelX()
{
    return TwipsPerPixel(true);
}

double TwipsPerPixelY()
{
    return TwipsPerPixel(false);
}

std::int32_t PixelsToTwipsX(double Pixels)
{
    return modNumberConversion::CLng(Pixels * TwipsPerPixelX());
}

std::int32_t PixelsToTwipsY(double Pixels)
{
    return modNumberConversion::CLng(Pixels * TwipsPerPixelY());
}

std::int32_t TwipsToPixelsX(double Twips)
{
    return modNumberConversion::CLng(Twips / TwipsPerPixelX());
}

std::int32_t TwipsToPixelsY(double Twips)
{
    return modNumberConversion::CLng(Twips / TwipsPerPixelY());
}

void SetBusyPointer(bool Busy)
{
    SetMousePointer(Busy ? 11 : 0);
}

void SetMousePointer(std::int32_t Pointer)
{
    if (!GuiApp())
        return;
    // The pointer is one program-wide value, not a stack: the program's own
    // override is replaced, and the default pointer removes it entirely.
    if (Pointer == 0) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    const std::optional<Qt::CursorShape> shape = ShapeOf(Pointer);
    if (!shape)
        return;
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(*shape));
    else
        QGuiApplication::setOverrideCursor(QCursor(*shape));
}

std::int32_t MousePointer()
{
    if (!GuiApp())
        return 0;
    const QCursor* cursor = QGuiApplication::overrideCursor();
    if (!cursor)
        return 0;
    for (std::int32_t code = 1; code <= 15; ++code) {
        const std::optional<Qt::CursorShape> shape = ShapeOf(code);
        if (shape && *shape == cursor->shape())
            return code;
    }
    return 0;
}

} // namespace modUtilityForm
