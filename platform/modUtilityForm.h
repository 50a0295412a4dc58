#pragma once
// The screen and pointer helpers that every window and every long run share:
// twips per pixel of the screen, conversions between twips and pixels, and
// the mouse pointer of the whole program (the hourglass of a long run).
// QtGui only (the screen and the application's override cursor); without a
// GUI application the screen factor is 15 and the pointer is left alone.
// The window placement helpers are in ui/modUtilityFormWidgets.h.
//
// Lengths in twips are 1/1440 inch; twips per pixel is the screen's factor
// (1440 / logical dots per inch, 15 at 96 dpi), read afresh at each use.
// Conversions between twips and pixels give the nearest whole number, halves
// to even; std::overflow_error when a result leaves the 32-bit range.

#include <cstdint>

namespace modUtilityForm {

// Twips per pixel across and down of the primary screen; 15 when there is
// no screen (no GUI application).
double TwipsPerPixelX();
double TwipsPerPixelY();

// Pixels -> twips and twips -> pixels with the screen's factors.
std::int32_t PixelsToTwipsX(double Pixels);
std::int32_t PixelsToTwipsY(double Pixels);
std::int32_t TwipsToPixelsX(double Twips);
std::int32_t TwipsToPixelsY(double Twips);

// The hourglass (pointer 11) when Busy, else the default pointer (0).
void SetBusyPointer(bool Busy);
// Sets the pointer of the whole program by its code: 0 default, 1 arrow,
// 2 cross, 3 I-beam, 5 and 15 size all, 6 size NE-SW, 7 size N-S, 8 size
// NW-SE, 9 size W-E, 10 up arrow, 11 hourglass, 12 no drop, 13 arrow and
// hourglass, 14 arrow and question mark. Other codes change nothing, and
// without a GUI application nothing is done.
void SetMousePointer(std::int32_t Pointer);
// The code of the pointer the program has set (the first code that gives
// its shape: 5 for size all); 0 when none is set or without a GUI
// application. Runs that show the hourglass remember it and restore it.
std::int32_t MousePointer();

} // namespace modUtilityForm
