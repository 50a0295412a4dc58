#include "data/DataFileReader.h"

#include "data/DataFileDamagedError.h"
#include "platform/Cp932Codec.h"
#include "platform/DaoError.h"

#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

template <class T>
T little(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the packed format is little-endian");
    return v;
}

} // namespace

void DataFileReader::Damaged(const QString& detail) const
{
    DamagedAt(pos_, detail);
}

void DataFileReader::DamagedAt(qint64 position, const QString& detail) const
{
    QString where = QStringLiteral("%1 バイト目").arg(QLocale(QLocale::English).toString(position));
    if (!context_.isEmpty())
        where = context_ + QStringLiteral("、") + where;
    if (!detail.isEmpty())
        where += QStringLiteral(": ") + detail;
    throw DataFileDamagedError(where);
}

const char* DataFileReader::Take(qint64 n)
{
    if (n < 0 || n > size_ - pos_)
        Damaged();
    const char* p = data_ + pos_;
    pos_ += n;
    return p;
}

quint8 DataFileReader::Byte()
{
    return static_cast<quint8>(*Take(1));
}

qint16 DataFileReader::Integer()
{
    return little<qint16>(Take(2));
}

qint32 DataFileReader::Long()
{
    return little<qint32>(Take(4));
}

float DataFileReader::Single()
{
    return little<float>(Take(4));
}

double DataFileReader::Double()
{
    return little<double>(Take(8));
}

QString DataFileReader::ShortString()
{
    const quint8 n = Byte();
    if (n == 0)
        return QString();
    const char* p = Take(n);
    return Cp932Codec::decode(p, n);
}

QByteArray DataFileReader::ShortStringBytes()
{
    const quint8 n = Byte();
    const char* p = Take(n);
    return QByteArray(p, n);
}

QString DataFileReader::LongString()
{
    const qint32 n = Long();
    if (n < 0)
        Damaged();
    if (n == 0)
        return QString();
    const char* p = Take(n);
    return Cp932Codec::decode(p, n);
}

void DataFileReader::RequireItems(qint64 count, qint64 minBytes)
{
    if (count < 0)
        Damaged();
    if (minBytes > 0 && count > (size_ - pos_) / minBytes)
        Damaged();
}
