#pragma once
// Saves a whole book as an Office Open XML workbook (.xlsx), sheet after
// sheet through BookXlsxFile:
// the sheets in order with their names, cell values (texts as texts,
// numbers as numbers rounded as their cells' formats show them, template
// formulas as formulas), looks, row heights,
// column widths, merges, pictures and page set-up (paper, orientation,
// margins, right header, centre footer, print area, row breaks, and the
// print scale at which every page between two breaks fits its paper, centred
// between the side margins, as the printed pages are).
//
// Sizes: the book's points become Excel's units (row heights in points,
// column widths in characters of the default font, margins in inches,
// pictures in pixels at 96 dots per inch).
//
// A header or footer longer than the format's 255 characters is cut and
// ends in "…".
//
// Errors: BookError 1004 with the library's message when a sheet cannot be
// added (a name the format refuses) or the file cannot be written. The file
// is replaced only by a complete workbook (an earlier one of that name stays
// when the write fails), and only a regular file is replaced.

#include "output/book/Book.h"

#include <QString>

namespace BookXlsxWriter {

void Save(const Book& book, const QString& path);

} // namespace BookXlsxWriter
