#pragma once
// Mends the text layer of a PDF file written by Qt's PDF engine, so that
// extracting, searching or copying its text gives the characters that were
// drawn.
//
// The engine embeds each font as a subset and tells readers the character
// of every glyph through a ToUnicode map, which it makes by looking the
// glyph up in the font's character map from the lowest code point upwards.
// A CJK font draws many characters with one glyph: the kanji 一 and the
// Kangxi radical ⼀ (U+2F00), 長 and ⻑ (U+2ED1), ・ and ‧ (U+2027), a blank
// and a tab. The lower code point wins, so the file names a radical where
// the page shows a kanji. Knowing which characters were drawn in which font,
// the maps are rewritten: a glyph named by a character that was never drawn
// is named by the drawn character that the font shows with the same glyph.
//
// The file is changed in place: the ToUnicode streams (written by the engine
// without compression, after the pages) are replaced, the objects after the
// first replaced one move, and the cross-reference table is written anew.
// Files of any other writer, or without such maps, are left as they are.
// A test plays another program that rewrites the file between the read and
// the write at FileReadSeam's moment AfterBytes.

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QSet>
#include <QString>

#include <vector>

class PdfUnicodeMaps
{
public:
    // Remembers the characters of a text drawn in a font.
    void AddDrawn(const QFont& Font, const QString& Text);

    // Rewrites the ToUnicode maps of the file at Path; false when the file
    // cannot be read or written (it is then unchanged), true otherwise, also
    // when nothing needed mending. The file is read into memory, never
    // mapped; one that another program changes while it is read or mended
    // is left as that program made it: false, and Why (when given) says so,
    // naming the file.
    bool Mend(const QString& Path, QString* Why = nullptr) const;

    // The code point that a map entry naming CodePoint should name instead:
    // CodePoint itself when it was drawn or no drawn character shares its
    // glyph.
    char32_t DrawnCharacter(char32_t CodePoint) const;

private:
    struct Face
    {
        QFont font;
        QSet<char32_t> drawn;
    };
    // Per face (family and weight), in the order first drawn.
    QHash<QString, int> m_faceIndex;
    std::vector<Face> m_faces;
    // Every drawn character, whatever its face.
    QSet<char32_t> m_drawn;
    // Glyph -> drawn character, per face, made on first use.
    mutable std::vector<QHash<quint32, char32_t>> m_glyphs;
    mutable std::vector<QRawFont> m_raw;
    mutable bool m_glyphsMade = false;

    void makeGlyphs() const;
};
