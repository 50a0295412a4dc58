#pragma once
// What a rule did with a value entered into a field or a cell, made where the
// rule acts: the rule's kind, the value as given, and the bound, the field's
// name or the characters it speaks of. A ruling either refuses the value (the
// field keeps what it held) or takes it changed (a value bounded to its range,
// a formula taken whose result is left empty). Every word about an entry is
// written from its ruling: the status line of a typed entry (Message), and
// the clauses of a paste's word, which names the value with its line
// (Reason, Joined, Outcome). Nothing reads a ruling back from its words.

#include <QList>
#include <QString>

class EntryRuling
{
public:
    enum class Kind {
        None,          // the value was taken as given
        NotANumber,    // 「abc」 in a number field
        Negative,      // a negative number where the field takes none
        TooManyDigits, // more integer digits than the field has places
        Zero,          // 0 where the field must hold more
        RoundsToZero,  // a number the field's places round to 0 there
        Fraction,      // a fraction where the field takes whole numbers
        NoSuchItem,    // a number no item of a list has
        Required,      // an empty value where the field must hold one
        OutOfRange,    // a value outside the field's range, refused
        NothingLeft,   // line breaks or control characters alone
        Unheld,        // characters the document cannot hold
        Bounded,       // a value outside the field's range, taken as its bound
        Formula,       // a formula taken whose result could not be computed
        Overwritten,   // a value taken, then changed by a later value of the same entry
        Rounded,       // a number taken rounded to the field's decimal places
    };
    // Why a formula's result could not be computed.
    enum class FormulaFault { Syntax, OutOfRange, Overflow, DivisionByZero };

    EntryRuling() = default;

    static EntryRuling NotANumber(const QString& Value);
    static EntryRuling Negative(const QString& Value);
    // Places: the field's integer places.
    static EntryRuling TooManyDigits(const QString& Value, int Places);
    // Name: what the field holds (「熱伝導率λ」).
    static EntryRuling Zero(const QString& Value, const QString& Name);
    // Places: the field's decimal places.
    static EntryRuling RoundsToZero(const QString& Value, int Places, const QString& Name);
    static EntryRuling Fraction(const QString& Value, const QString& Name);
    // Item: what the number looks up (「材料番号の材料」).
    static EntryRuling NoSuchItem(const QString& Value, const QString& Item);
    static EntryRuling Required(const QString& Name);
    // Range as written (「1～24」).
    static EntryRuling OutOfRange(const QString& Name, const QString& Range, const QString& Value);
    static EntryRuling NothingLeft();
    static EntryRuling Unheld(const QList<char32_t>& Characters);
    // Shown: the bound the field now holds, as it shows it.
    static EntryRuling Bounded(const QString& Name, const QString& Range, const QString& Value, const QString& Shown);
    // Name: the formula's field (「床面積式」); Result: what its result fills
    // (「床面積」), left empty; Range: the result's range as written, for a
    // result outside it.
    static EntryRuling Formula(const QString& Name, const QString& Value, FormulaFault Fault, const QString& Result,
                               const QString& Range = QString());

    // Places: the field's decimal places (0: whole numbers); Shown: the
    // number the field now holds, as it shows it.
    static EntryRuling Rounded(const QString& Name, int Places, const QString& Value, const QString& Shown);

    // By: the later value that changed it, with its field (「面積「30」」);
    // Shown: what the field shows now (empty: emptied).
    static EntryRuling Overwritten(const QString& Value, const QString& By, const QString& Shown);

    Kind kind() const { return m_kind; }
    bool IsNone() const { return m_kind == Kind::None; }
    // The value was refused: the field kept what it held.
    bool Refused() const { return m_kind != Kind::None && !Changed(); }
    // The value was taken, but not as given.
    bool Changed() const
    {
        return m_kind == Kind::Bounded || m_kind == Kind::Formula || m_kind == Kind::Overwritten
            || m_kind == Kind::Rounded;
    }
    // The value as given, trimmed (empty for an empty value).
    QString Value() const { return m_value; }
    // The same ruling of Value as given by the user (a rule that read the
    // value from a cell saw it as the cell shows it: 「150.0」 for 「150」);
    // a ruling that names no value is kept as it is.
    EntryRuling GivenAs(const QString& Value) const;

    // The status line's word (「「abc」は数値ではありません。元の値のままです。」).
    QString Message() const;
    // The paste's clause that says why, ending in 「ため」 (「「abc」は数値ではない
    // ため」), and the one that joins a further reason (「「abc」は数値ではなく」).
    QString Reason() const;
    QString Joined() const;
    // What became of a value taken changed, as the paste's word ends its
    // sentence after naming the value's place (「「150」は 100 にしました」);
    // empty for a refusal.
    QString Outcome() const;

    bool operator==(const EntryRuling& Other) const = default;

private:
    // A value the field took otherwise than typed (Bounded, Rounded,
    // Overwritten): what was typed, under whose name, and what it shows.
    static EntryRuling Changed(Kind What, const QString& Name, const QString& Value, const QString& Shown);

    Kind m_kind = Kind::None;
    QString m_value;
    QString m_name;   // the field's name, the item a number looks up, or the later value
    QString m_range;  // the range as written
    QString m_shown;  // the bound taken, the result left empty, or what the field shows now
    int m_places = 0;
    FormulaFault m_fault = FormulaFault::Syntax;
    QList<char32_t> m_characters;
};
