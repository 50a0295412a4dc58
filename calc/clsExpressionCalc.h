#pragma once
// The formula evaluator of the small arithmetic formulas that users type:
// room floor areas and the temperature differences of non-conditioned
// neighbouring rooms ("to" outdoor, "tr" room temperature).
//
// Grammar (after blanks are removed, full-width characters made half-width,
// the signs × and ÷ read as * and / and the text lower-cased): numbers (12, 12., 12.5, .5), variables (a letter
// followed by letters and digits, which must exist), runs of + and - signs in
// front of an operand (an odd number of - negates), the binary operators
// + - * / ^ (^ binds tighter than * and /, which bind tighter than + and -;
// all group from the left; a sign binds tighter than ^), and parentheses.
//
// The value of a parenthesised part goes on rounded to 15 significant digits,
// the precision of a value written out by the method; a formula of
// neighbouring-room temperatures thus gives the method's result also at
// rounding boundaries ((33.3 - 26) * 0.5 is 3.65, not 3.6499999999999986).
//
// Besides the value, an evaluation gives a normalised text of the formula
// (one blank on each side of a binary operator, the typed digits of each
// number without leading zeros) and a result code.
//
// One instance is shared by the whole program (created by the main window).

#include <QHash>
#include <QString>

class clsExpressionCalc
{
public:
    // Result codes (ErrorCode).
    enum Code {
        CodeEvaluated = 0,      // evaluated, or the formula is empty
        CodeInvalid = 1,        // not a valid formula, an unknown variable, any other failure
        CodeOverflow = 2,       // the last operation of the formula overflowed
        CodeDivisionByZero = 3, // the last operation of the formula divided by zero
    };

    // Stores the text and evaluates it: sets FormattedExpression, Value and
    // ErrorCode.
    void setExpression(const QString& text);
    // The text as last set, before any clean-up.
    const QString& Expression() const { return m_expression; }
    // The normalised formula of the last evaluation; after a failure the
    // cleaned formula (blanks removed, half-width, lower case).
    const QString& FormattedExpression() const { return m_formatted; }
    // The value of the last evaluation; 0 unless ErrorCode is 0.
    double Value() const { return m_value; }
    int ErrorCode() const { return m_errorCode; }

    void ClearVariables();
    void RemoveVariable(const QString& name);
    // The value text of the variable, "0" when there is none.
    QString Variable(const QString& name) const;
    // Adds or replaces a variable. Only a name of a letter followed by letters
    // and digits can be referenced by a formula.
    void setVariable(const QString& name, const QString& valueText);

private:
    QString m_expression;
    QString m_formatted;
    double m_value = 0.0;
    int m_errorCode = CodeEvaluated;
    QHash<QString, QString> m_variables; // lower-case name -> value text
};
