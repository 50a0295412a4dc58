// The formula evaluator: grammar, normalised text, values and result codes.
#include "calc/clsExpressionCalc.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

constexpr int OK = clsExpressionCalc::CodeEvaluated;
constexpr int BAD = clsExpressionCalc::CodeInvalid;
constexpr int OVF = clsExpressionCalc::CodeOverflow;
constexpr int DIV0 = clsExpressionCalc::CodeDivisionByZero;

struct Case {
    const char16_t* text;
    int code;
    double value;               // checked when code is OK
    const char16_t* formatted;  // nullptr: the cleaned text (failures)
};

// Variables: to = 32, tr = 26 (as the indoor-data page sets them).
const Case kCases[] = {
    // empty and blank
    {u"", OK, 0, u""},
    {u"  \u3000\t ", OK, 0, u""},
    // grouping from the left, precedence, signs
    {u"8-3-2", OK, 3, u"8 - 3 - 2"},
    {u"8/4/2", OK, 1, u"8 / 4 / 2"},
    {u"2^3^2", OK, 64, u"2 ^ 3 ^ 2"},
    {u"-2^2", OK, 4, u"-2 ^ 2"},
    {u"2*-3", OK, -6, u"2 * -3"},
    {u"2^-1", OK, 0.5, u"2 ^ -1"},
    {u"+5", OK, 5, u"5"},
    {u"--5", OK, 5, u"--5"},
    {u"-+-5", OK, 5, u"--5"},
    {u"1--2", OK, 3, u"1 - -2"},
    {u"2+3*4", OK, 14, u"2 + 3 * 4"},
    {u"2*3+4", OK, 10, u"2 * 3 + 4"},
    {u"2*3^2", OK, 18, u"2 * 3 ^ 2"},
    {u"2^3*4", OK, 32, u"2 ^ 3 * 4"},
    {u"1-2*3-4", OK, -9, u"1 - 2 * 3 - 4"},
    // parentheses
    {u"2 * (３ + 4)", OK, 14, u"2 * (3 + 4)"},
    {u"((1+2)*3)", OK, 9, u"((1 + 2) * 3)"},
    {u"(1+2)*(3+4)", OK, 21, u"(1 + 2) * (3 + 4)"},
    {u"(1+(2))*3", OK, 9, u"(1 + (2)) * 3"},
    {u"-(2-5)", OK, 3, u"-(2 - 5)"},
    {u"+(2-5)", OK, -3, u"(2 - 5)"},
    {u"(0-2)^2", OK, 4, u"(0 - 2) ^ 2"},
    {u"2^(1+1)^3", OK, 64, u"2 ^ (1 + 1) ^ 3"},
    {u"((((7))))", OK, 7, u"((((7))))"},
    // numbers keep their typed decimals
    {u"2.50", OK, 2.5, u"2.50"},
    {u".5", OK, 0.5, u"0.5"},
    {u"007", OK, 7, u"7"},
    {u"12.", OK, 12, u"12."},
    {u"00.250", OK, 0.25, u"0.250"},
    {u"2 3", OK, 23, u"23"},
    // numbers that would print in exponent form or rounded to 15 digits
    {u"0.00001", OK, 0.00001, u"0.00001"},
    {u"(0.00001)", OK, 0.00001, u"(0.00001)"},
    {u"1234567890123456.5", OK, 1234567890123456.5, u"1234567890123456.5"},
    {u"99999999999999.99", OK, 99999999999999.99, u"99999999999999.99"},
    {u"12345678901234567", OK, 12345678901234567.0, u"12345678901234567"},
    // a bracketed value goes on rounded to 15 significant digits
    {u"(1234567890123456.5)+1", OK, 1234567890123461.0, u"(1234567890123456.5) + 1"},
    {u"(1/3)*3", OK, 0.333333333333333 * 3, u"(1 / 3) * 3"},
    {u"(10^20)*2", OK, 2e20, u"(10 ^ 20) * 2"},
    // full-width input, upper case, variables
    {u"１２＋３", OK, 15, u"12 + 3"},
    {u"（ＴＯ－ｔｒ）＊０．５", OK, 3, u"(to - tr) * 0.5"},
    {u"10\u22123", OK, 7, u"10 - 3"},
    // the signs of the printed sheets
    {u"10\u00D76", OK, 60, u"10 * 6"},
    {u"(4\u00D72.5)\u00F72", OK, 5, u"(4 * 2.5) / 2"},
    {u"TR", OK, 26, u"tr"},
    {u"-to+tr", OK, -6, u"-to + tr"},
    {u"(to-tr)/2", OK, 3, u"(to - tr) / 2"},
    {u"x", BAD, 0, nullptr},
    {u"tr2", BAD, 0, nullptr},
    {u"2tr", BAD, 0, nullptr},
    // invalid texts
    {u"2(3)", BAD, 0, nullptr},
    {u"(2)3", BAD, 0, nullptr},
    {u"(3", BAD, 0, nullptr},
    {u"3)", BAD, 0, nullptr},
    {u"()", BAD, 0, nullptr},
    {u"2+", BAD, 0, nullptr},
    {u"*2", BAD, 0, nullptr},
    {u"2*/3", BAD, 0, nullptr},
    {u"1e5", BAD, 0, nullptr},
    {u"2.3.4", BAD, 0, nullptr},
    {u".", BAD, 0, nullptr},
    {u"sin(1)", BAD, 0, nullptr},
    {u"1\u0001", BAD, 0, nullptr},
    {u"\u00012\u0002", BAD, 0, nullptr},
    {u"1\n+1", BAD, 0, nullptr},
    // failing operations: codes 2 and 3 only for the last operation of a
    // formula without parentheses
    {u"1/0", DIV0, 0, nullptr},
    {u"0/0", DIV0, 0, nullptr},
    {u"-5/(0)", BAD, 0, nullptr},
    {u"1/(1-1)", BAD, 0, nullptr},
    {u"2*(1/0)", BAD, 0, nullptr},
    {u"1/0+1", BAD, 0, nullptr},
    {u"10^400", OVF, 0, nullptr},
    {u"10^300*10^300", OVF, 0, nullptr},
    {u"(10^300)*(10^300)", BAD, 0, nullptr},
    {u"-10^300*10^300-1", BAD, 0, nullptr},
    {u"(0-8)^0.5", BAD, 0, nullptr},
    {u"0^-1", BAD, 0, nullptr},
};

QString cleanedText(const QString& s)
{
    QString out;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == 0x3000)
            continue;
        out += (u >= 0xFF01 && u <= 0xFF5E) ? QChar(char16_t(u - 0xFEE0)) : c;
    }
    return out.toLower();
}

TEST(ExpressionCalc, TableOfCases)
{
    clsExpressionCalc calc;
    calc.setVariable(QStringLiteral("to"), QStringLiteral("32"));
    calc.setVariable(QStringLiteral("TR"), QStringLiteral("26"));
    for (const Case& c : kCases) {
        const QString text = QString::fromUtf16(c.text);
        calc.setExpression(text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(calc.Expression(), text);
        EXPECT_EQ(calc.ErrorCode(), c.code);
        if (c.code == OK)
            EXPECT_DOUBLE_EQ(calc.Value(), c.value);
        else
            EXPECT_EQ(calc.Value(), 0.0);
        const QString formatted = c.formatted ? QString::fromUtf16(c.formatted) : cleanedText(text);
        EXPECT_EQ(calc.FormattedExpression(), formatted);
        if (c.code == OK) {
            // The normalised text is itself a formula with the same reading.
            calc.setExpression(formatted);
            EXPECT_EQ(calc.ErrorCode(), OK);
            EXPECT_DOUBLE_EQ(calc.Value(), c.value);
            EXPECT_EQ(calc.FormattedExpression(), formatted);
        }
    }
}

TEST(ExpressionCalc, OverflowOfALoneNumberAndInsideAFormula)
{
    clsExpressionCalc calc;
    const QString huge = QStringLiteral("9").repeated(400);
    calc.setExpression(huge);
    EXPECT_EQ(calc.ErrorCode(), OVF);
    calc.setExpression(QStringLiteral("1+") + huge);
    EXPECT_EQ(calc.ErrorCode(), BAD);
    // Too small for a double: 0, not an error.
    calc.setExpression(QStringLiteral("0.") + QStringLiteral("0").repeated(400) + QStringLiteral("1"));
    EXPECT_EQ(calc.ErrorCode(), OK);
    EXPECT_EQ(calc.Value(), 0.0);
}

TEST(ExpressionCalc, VariablesAreReadAsTheirLeadingNumber)
{
    clsExpressionCalc calc;
    EXPECT_EQ(calc.Variable(QStringLiteral("to")), QStringLiteral("0"));
    const struct { const char* text; double value; } values[] = {
        {"-2.5", -2.5}, {" 12abc", 12}, {"abc", 0}, {"", 0}, {"&H1F", 31}, {"1.2.3", 1.2},
    };
    for (const auto& v : values) {
        calc.setVariable(QStringLiteral("Ab1"), QString::fromLatin1(v.text));
        EXPECT_EQ(calc.Variable(QStringLiteral("aB1")), QString::fromLatin1(v.text));
        calc.setExpression(QStringLiteral("ab1"));
        EXPECT_EQ(calc.ErrorCode(), OK) << v.text;
        EXPECT_DOUBLE_EQ(calc.Value(), v.value) << v.text;
    }
    // A value beyond the double range: overflow, reported as such only when
    // the variable is the whole formula.
    calc.setVariable(QStringLiteral("big"), QStringLiteral("1e999"));
    calc.setExpression(QStringLiteral("big"));
    EXPECT_EQ(calc.ErrorCode(), OVF);
    calc.setExpression(QStringLiteral("big+1"));
    EXPECT_EQ(calc.ErrorCode(), BAD);

    calc.RemoveVariable(QStringLiteral("AB1"));
    EXPECT_EQ(calc.Variable(QStringLiteral("ab1")), QStringLiteral("0"));
    calc.setExpression(QStringLiteral("ab1"));
    EXPECT_EQ(calc.ErrorCode(), BAD);

    calc.setVariable(QStringLiteral("to"), QStringLiteral("1"));
    calc.setVariable(QStringLiteral("tr"), QStringLiteral("2"));
    calc.ClearVariables();
    calc.setExpression(QStringLiteral("to+tr"));
    EXPECT_EQ(calc.ErrorCode(), BAD);
}

TEST(ExpressionCalc, BracketedValuesAreRoundedTo15SignificantDigits)
{
    clsExpressionCalc calc;
    calc.setVariable(QStringLiteral("to"), QStringLiteral("33.3"));
    calc.setVariable(QStringLiteral("tr"), QStringLiteral("26"));
    const struct {
        const char* text;
        double value;
    } cases[] = {
        // 33.3 - 26 is 7.299999999999997 as a double: halved unrounded it
        // would round to 3.6 K at one decimal instead of 3.65 -> 3.7 K.
        {"(to-tr)*0.5", 3.65},
        {"(0.1+0.2)-0.3", 0.0},
        {"(1/3)*3", 0.333333333333333 * 3},
        // Very large and very small values stay numbers, rounded alike.
        {"(2^1000)", 1.07150860718627e301},
        {"(0.1^300)", 1.00000000000002e-300},
        {"(-(2/3))", -0.666666666666667},
    };
    for (const auto& c : cases) {
        calc.setExpression(QString::fromLatin1(c.text));
        ASSERT_EQ(calc.ErrorCode(), OK) << c.text;
        EXPECT_EQ(calc.Value(), c.value) << c.text;
    }
}

TEST(ExpressionCalc, EachEvaluationReplacesTheLastResults)
{
    clsExpressionCalc calc;
    calc.setExpression(QStringLiteral("1+2"));
    ASSERT_EQ(calc.Value(), 3.0);
    calc.setExpression(QStringLiteral("1/0"));
    EXPECT_EQ(calc.ErrorCode(), DIV0);
    EXPECT_EQ(calc.Value(), 0.0);
    EXPECT_EQ(calc.FormattedExpression(), QStringLiteral("1/0"));
    calc.setExpression(QString());
    EXPECT_EQ(calc.ErrorCode(), OK);
    EXPECT_EQ(calc.FormattedExpression(), QString());
    calc.setExpression(QStringLiteral("-0"));
    EXPECT_FALSE(std::signbit(calc.Value()));
}

TEST(ExpressionCalc, LongAndDeepFormulasNeverCrash)
{
    clsExpressionCalc calc;
    // A long sum evaluates.
    QString sum = QStringLiteral("1");
    for (int i = 0; i < 500; ++i)
        sum += QStringLiteral("+1");
    calc.setExpression(sum);
    EXPECT_EQ(calc.ErrorCode(), OK);
    EXPECT_EQ(calc.Value(), 501.0);
    // Absurd nesting is refused, not a stack overflow.
    calc.setExpression(QStringLiteral("(").repeated(20000) + QStringLiteral("1") + QStringLiteral(")").repeated(20000));
    EXPECT_EQ(calc.ErrorCode(), BAD);
    calc.setExpression(QStringLiteral("1-").repeated(20000) + QStringLiteral("1"));
    EXPECT_EQ(calc.ErrorCode(), BAD);
}

} // namespace
