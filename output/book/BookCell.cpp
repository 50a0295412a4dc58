/*
 * Converts between the QVariants that builders use and typed cell values. The round trip does not
 * keep every type: a boolean comes back as a number and a blank as an empty string.
 */
#include "output/book/BookCell.h"

#include <cmath>

BookValue BookValue::FromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        return Text(value.toString());
    case QMetaType::Bool:
        return Number(value.toBool() ? 1.0 : 0.0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        // NaN and infinity leave the cell blank.
        if (!std::isfinite(number))
            return {};
        return Number(number);
    }
    default:
        // A type without a text form gives an empty string here, which Text turns into a blank.
        return Text(value.toString());
    }
}

QVariant BookValue::ToVariant() const
{
    switch (kind) {
    case Kind::Empty:
        return QString();
    case Kind::Number:
        return number;
    case Kind::Text:
    case Kind::Formula:
        return text;
    }
    return QString();
}
