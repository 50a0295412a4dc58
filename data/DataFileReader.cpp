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
    if (fd_ >= 0) {
        if (pos_ < windowAt_ || pos_ + n > windowAt_ + window_.size())
            Fill(n);
        p = window_.constData() + (pos_ - windowAt_);
    }
    pos_ += n;
    return p;
}

void DataFileReader::Fill(qint64 n)
{
    constexpr qint64 kWindowBytes = 1 << 20;
    const qint64 length = std::min(std::max(n, kWindowBytes), size_ - pos_);
    window_.resize(length);
    windowAt_ = pos_;
    qint64 got = 0;
    while (got < length) {
        const ssize_t r = ::pread(fd_, window_.data() + got, size_t(length - got), off_t(pos_ + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            DaoError::Raise(DaoErr::CannotOpenFile);
        if (r == 0)
            break;
        got += r;
    }
    window_.resize(got);
    if (got < n)
        DamagedAt(pos_ + got);
}

void DataFileReader::Skip(qint64 n)
{
    if (n < 0 || n > size_ - pos_)
        Damaged();
    pos_ += n;
}

void DataFileReader::SkipShortString()
{
    Skip(Byte());
}

void DataFileReader::SkipLongString()
{
    const qint32 n = Long();
    if (n < 0)
        Damaged();
    Skip(n);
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
