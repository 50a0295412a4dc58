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
// A text that is to be stored is checked with heldPart: the characters that
// do not come back unchanged from the code page (those it cannot hold, and
// those it maps to another character, such as U+301C WAVE DASH read back as
// U+FF5E FULLWIDTH TILDE) are taken out, so that what is shown is what is
// stored.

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
    // The text without the characters that do not come back unchanged; each
    // character taken out is added once to Dropped, in the order of the text.
    static QString heldPart(const QString& text, QList<char32_t>* Dropped = nullptr);
};
