#pragma once
// Conversion between Unicode text and the bytes of the Windows code page 932
// (Japanese ANSI code page). Used wherever the number of bytes of a text
// matters: name lengths, the packed document format, CSV and weather files.
//
// The conversion follows the Windows code page, not JIS X 0208: characters
// that Linux input methods produce, such as U+301C WAVE DASH or U+2212 MINUS
// SIGN, map to their code page 932 bytes. A character the code page cannot
// hold becomes "?" (one byte), as the Windows conversion does.
//
// A character the code page stores as a double-byte character that reads
// back as another one has a twin: U+301C WAVE DASH is stored as U+FF5E
// FULLWIDTH TILDE, which a Japanese reader takes for the same character
// (likewise − ¢ £ ¬ ‖ — as － ￠ ￡ ￢ ∥ ―). The yen sign and the overline,
// which the code page turns into the single-byte "\" and "~", have the
// code page's double-byte ￥ and ￣ as their twins. A text that is to be
// stored is checked with heldPart or storedText, which put each twin in
// place, so that what is shown is what is stored. Characters the code page
// cannot hold have no twin.

#include <QByteArray>
#include <QList>
#include <QString>

class Cp932Codec
{
public:
    // Text -> code page 932 bytes.
    static QByteArray encode(const QString& text);
    // Code page 932 bytes -> text. Invalid bytes become U+FFFD.
    static QString decode(const QByteArray& bytes);
    static QString decode(const char* data, qsizetype size);
    // Number of code page 932 bytes of the text.
    static qsizetype byteLength(const QString& text);
    // Whether the byte at the given position is the first byte of a
    // double-byte character.
    static bool isLeadByte(unsigned char byte);
    // The longest leading part of the text whose encoding takes at most
    // maxBytes bytes; never splits a double-byte character.
    static QString leftBytes(const QString& text, qsizetype maxBytes);
    // Whether the character (one code point) comes back unchanged when it is
    // encoded and decoded again.
    static bool holds(char32_t ch);
    // The twin of a character that does not come back unchanged: the
    // character it comes back as, when the code page stores it as a
    // double-byte character, and ￥ for ¥, ￣ for ‾; 0 for a character that
    // has none (one that comes back unchanged, one the code page cannot
    // hold).
    static char32_t twin(char32_t ch);
    // The text with each character that has a twin replaced by its twin,
    // and without the characters that neither come back unchanged nor have
    // a twin; each character taken out is added once to Dropped, each one
    // replaced once to Twinned, in the order of the text.
    static QString heldPart(const QString& text, QList<char32_t>* Dropped = nullptr,
                            QList<char32_t>* Twinned = nullptr);
    // The text as a document stores it, shown before it is stored: each
    // character with a twin replaced by its twin, each character that has
    // none and does not come back unchanged replaced by "?", as the code
    // page writes it; encoded and decoded again it stays the same.
    static QString storedText(const QString& text, QList<char32_t>* Dropped = nullptr,
                              QList<char32_t>* Twinned = nullptr);
};
