#pragma once
// The content and look of one cell of a book sheet.
//
// BookValue is what a cell holds: nothing, a text, a number, or the formula
// text of a template cell (kept unchanged and written to workbook files as a
// formula; shown blank on printed pages, which evaluate nothing). A text is
// always a text: "1-2", "001" or "=A1" written by a builder stay texts.

#include <QString>
#include <QVariant>

#include <cstdint>

struct BookValue
{
    enum class Kind : std::uint8_t { Empty, Text, Number, Formula };

    Kind kind = Kind::Empty;
    QString text;
    double number = 0.0;

    static BookValue Text(const QString& value)
    {
        if (value.isEmpty())
            return {};
        return {Kind::Text, value, 0.0};
    }
    static BookValue Number(double value) { return {Kind::Number, QString(), value}; }
    static BookValue Formula(const QString& value) { return {Kind::Formula, value, 0.0}; }

    // A builder's value: a null or invalid variant is blank (so a Null field
    // of a table never ends a run), a string a text, a number a number, a
    // boolean the number 1 or 0, anything else its text.
    static BookValue FromVariant(const QVariant& value);

    bool IsEmpty() const { return kind == Kind::Empty; }
    // What the cell reads as: "" blank, the text, the formula text, or the
    // number.
    QVariant ToVariant() const;

    friend bool operator==(const BookValue&, const BookValue&) = default;
};

struct BookCell
{
    BookValue value;
    int style = 0;

    friend bool operator==(const BookCell&, const BookCell&) = default;
};
