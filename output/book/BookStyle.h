#pragma once
// The look of a cell of a calculation-sheet book: font size and weight, the
// number font, alignment, wrapping, the four borders and the number format.
// Sizes are points. A book keeps its styles in one table (Book::AddStyle)
// and cells refer to them by index; index 0 is the default look.
//
// NumberFormat is "" (general: numbers with up to 15 significant digits) or
// a format of the "#,##0.0" family (platform/widgets/NumberFormat.h); it
// applies to number cells only, texts are shown as they are.

#include <QString>

#include <cstdint>

struct BookStyle
{
    enum class HAlign : std::uint8_t { General, Left, Center, Right };
    enum class VAlign : std::uint8_t { Top, Center, Bottom };
    enum class Line : std::uint8_t { None, Thin, Medium, Thick, Double };

    double FontSize = 10.0;
    bool Bold = false;
    // Numbers and codes in the monospaced gothic face.
    bool Mono = false;
    bool Wrap = false;
    HAlign H = HAlign::General;
    VAlign V = VAlign::Center;
    Line Top = Line::None;
    Line Bottom = Line::None;
    Line Left = Line::None;
    Line Right = Line::None;
    QString NumberFormat;

    friend bool operator==(const BookStyle&, const BookStyle&) = default;
};
