/*
 * Corrects and checks rows of cell texts and words the messages about them. Correction is lenient
 * and reads an unusable text as 0, while the checks demand that the whole text is a number. Each
 * row check stops at its first fault and returns it with a column counted from 1, or returns
 * nothing when the row passes. FaultMessage joins such a reason with the tab, row and column
 * captions.
 */
#include "pages/data/MasterDataCheck.h"

#include "data/modUtilityMath.h"
#include "platform/widgets/NumberFormat.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace MasterDataCheck {

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

double Leading(const QString& Text)
{
    try {
        const double v = modUtilityMath::ValDouble(Text);
        // Infinity, NaN and exceptions all end as 0, so the corrections can go on calculating
        // whatever was typed.
        return std::isfinite(v) ? v : 0.0;
    } catch (const std::exception&) {
        return 0.0;
    }
}

// A whole text that is a number (thousands separators allowed).
bool IsNumber(const QString& Text, double& Value)
{
    return NumberFormat::ParseDisplayNumber(Text, &Value) && std::isfinite(Value);
}

// Checks a number column; Max < 0 means no upper bound.
std::optional<Fault> CheckNumber(const QString& Text, int Column, double Max)
{
    double v = 0;
    if (!IsNumber(Text, v))
        return Fault{Column, U("数値を入力してください。")};
    // With Max 1.0 the value 1.2 is a fault, with Max -1.0 it passes. The message for a bounded
    // column names the range 0 to 1, so a different bound would need its own text.
    if (v < 0 || (Max >= 0 && v > Max))
        return Fault{Column, Max >= 0 ? U("0 ～ 1 の数値を入力してください。") : U("0 以上の数値を入力してください。")};
    return std::nullopt;
}

} // namespace

QString CorrectedSC(const QString& Base, const QString& Reference)
{
    double value = 0;
    try {
        // For 0.88 and 0.57 the product 0.5016 is rounded to 0.50. If the rounding throws, the
        // result shows as 0.00.
        value = modUtilityMath::RoundOff(Leading(Base) * Leading(Reference), 2);
    } catch (const std::exception&) {
        value = 0;
    }
    return NumberFormat::Apply(value, QStringLiteral("#,##0.00"));
}

QString ClampCoefficient(const QString& Text)
{
    // Only a value above 1 is replaced: "1.25" becomes "1", while a negative or non-numeric text
    // is returned unchanged for the row check to judge.
    return Leading(Text) > 1 ? QStringLiteral("1") : Text;
}

void CorrectGlassRow(QStringList& Texts)
{
    // Padding to 13 columns keeps the indexed writes below within the list for a short row.
    while (Texts.size() < 13)
        Texts << QString();
    // Texts[i] is column i + 1.
    for (int c = 5; c <= 8; ++c)
        Texts[c - 1] = ClampCoefficient(Texts[c - 1]);
    // Runs after the clamping, so the products use values already limited to 1. Texts[c + 3] is
    // column c + 4: columns 5, 6 and 7, each multiplied by column 8, fill columns 9, 10 and 11.
    for (int c = 5; c <= 7; ++c)
        Texts[c + 3] = CorrectedSC(Texts[c - 1], Texts[7]);
}

std::optional<Fault> CheckGlassRow(const QStringList& Texts)
{
    // value() returns an empty text beyond the end, so a short row ends in a fault instead of an
    // invalid access.
    if (Texts.value(0).trimmed().isEmpty())
        return Fault{1, U("名前を入力してください。")};
    const QString kind = Texts.value(3).trimmed();
    if (kind != QLatin1String("1") && kind != QLatin1String("2"))
        return Fault{4, U("ガラス分類を選択してください。")};
    // Columns 5 to 11 must lie between 0 and 1; columns 12 and 13 below have no upper limit.
    for (int c = 5; c <= 11; ++c)
        if (auto f = CheckNumber(Texts.value(c - 1), c, 1.0))
            return f;
    for (int c = 12; c <= 13; ++c)
        if (auto f = CheckNumber(Texts.value(c - 1), c, -1.0))
            return f;
    return std::nullopt;
}

std::optional<Fault> CheckMaterialRow(const QStringList& Texts)
{
    if (Texts.value(0).trimmed().isEmpty())
        return Fault{1, U("名前を入力してください。")};
    const QString lambda = Texts.value(1).trimmed();
    const QString r = Texts.value(2).trimmed();
    // One of the two is enough; each one that is given is checked by itself further down.
    if (lambda.isEmpty() && r.isEmpty())
        return Fault{2, U("熱伝導率λ か熱抵抗R のどちらかを入力してください。")};
    if (!lambda.isEmpty()) {
        if (auto f = CheckNumber(lambda, 2, -1.0))
            return f;
        // The conductivity as stored at its three places: 0 would take the
        // layer's resistance away.
        double v = 0;
        // The test uses the rounded value: 0.0004 is above 0 but becomes 0.000 and is refused,
        // while 0.0006 becomes 0.001 and passes.
        if (IsNumber(lambda, v) && modUtilityMath::RoundOff(v, 3) == 0.0)
            return Fault{2, U("0 より大きい数値を入力してください。")};
    }
    if (!r.isEmpty())
        if (auto f = CheckNumber(r, 3, -1.0))
            return f;
    const QString flag = Texts.value(3).trimmed();
    // An empty flag is accepted, and upper or lower case makes no difference.
    if (!flag.isEmpty() && flag.compare(QLatin1String("True"), Qt::CaseInsensitive) != 0 &&
        flag.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0)
        return Fault{4, U("チェックの有無で指定してください。")};
    return std::nullopt;
}

std::optional<Fault> CheckDistrictRow(const QStringList& Sites)
{
    for (int i = 0; i < Sites.size(); ++i) {
        const QString t = Sites[i].trimmed();
        if (t.isEmpty())
            continue;
        bool ok = false;
        const qlonglong code = t.toLongLong(&ok);
        // The text is parsed as 64 bits and then limited to the range of a signed 32-bit number,
        // so 3000000000 is refused rather than wrapped round.
        if (!ok || code < 0 || code > 2147483647LL)
            return Fault{i + 1, U("地点を一覧から選択してください。")};
    }
    return std::nullopt;
}

QString FaultMessage(const QString& TabCaption, int DataRow, const QString& ColumnCaption, const QString& Reason)
{
    QString caption = ColumnCaption;
    // Line breaks in a column caption are removed to keep it in one piece within the message.
    caption.replace(QLatin1Char('\n'), QString());
    // The last two texts go into one arg() call, so a percent sign with a digit in the caption is
    // not mistaken for the place of the reason.
    return U("%1 の %2 行目「%3」: %4").arg(TabCaption).arg(DataRow).arg(caption, Reason);
}

QString NamelessReason(const QString& NameCaption)
{
    return U("%1がないため").arg(NameCaption);
}

QString FullGridReason(const QString& TabCaption, int MaxRows)
{
    // The locale is fixed so that 1000 reads "1,000" whatever the system's own settings are.
    const QLocale numbers(QLocale::Japanese, QLocale::Japan);
    return U("%1には %2 行までしか入らないため").arg(TabCaption, numbers.toString(MaxRows));
}

} // namespace MasterDataCheck
