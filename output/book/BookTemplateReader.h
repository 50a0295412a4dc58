#pragma once
// Reads the template of the calculation-sheet book, the program's own XML
// text (resources/book/PrintBook.xml, compiled in as ":/book/PrintBook.xml"),
// into a Book.
//
// The format:
//   <book>
//     <style name="..." base="..." size="10.5" bold="1" mono="1" wrap="1"
//            h="left|center|right" v="top|center|bottom" format="#,##0"
//            border="thin" top="..." bottom="..." left="..." right="..."/>
//     <sheet name="..." orientation="portrait|landscape" rows="R" columns="C">
//       <columns from="1" to="3" width="40"/>      points
//       <rows from="1" to="60" height="14"/>       points
//       <cell ref="B3" style="..." merge="B3:H3">text</cell>
//       <cell ref="C5" number="1.5"/>   <cell ref="C6" formula="=C5*2"/>
//       <format ref="B3:H9" style="..."/>          one look over a block
//       <box ref="B3:H9" outline="medium" inner="thin"/>  borders of a block
//       <footer center="- &amp;P -"/>
//     </sheet>
//   </book>
// Styles are defined before use; a style with base starts from that style.
// Line values: none, thin, medium, thick, double. A cell's text is kept as
// written ("#12" is field 12 for the page engine). rows and columns give the
// template page's size (its used range), which cells may only widen.
//
// Errors: BookError 53 when the file cannot be opened, 1004 for malformed
// XML, an unknown style or line, or a bad cell address, with the line number.

#include "output/book/Book.h"

#include <QString>

namespace BookTemplateReader {

// The template compiled into the program.
inline const char* const BuiltInPath = ":/book/PrintBook.xml";

Book Read(const QString& path);
Book ReadText(const QByteArray& text);

} // namespace BookTemplateReader
