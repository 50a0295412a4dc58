#include "data/DataFileReader.h"

#include "data/DataFileDamagedError.h"
#include "platform/Cp932Codec.h"
#include "platform/DaoError.h"

#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <unistd.h>

namespace {

// The bytes a read of the file takes at least: a window of the reader.
constexpr qint64 kWindowBytes = 1 << 20;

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
    // In memory the bytes are data_'s; from a file (data_ null) they are
    // the window's.
    const char* p;
    if (fd_ >= 0) {
        if (pos_ < windowAt_ || pos_ + n > windowAt_ + window_.size())
            Fill(n);
        p = window_.constData() + (pos_ - windowAt_);
    } else {
        p = data_ + pos_;
    }
    pos_ += n;
    return p;
}

void DataFileReader::Fill(qint64 n)
{
    if (keeping_) {
        if (pos_ + n <= keepLimit_) {
            KeepUpTo(pos_ + n);
            return;
        }
        StopKeeping();
    }
    const qint64 length = std::min(std::max(n, kWindowBytes), size_ - pos_);
    window_.resize(length);
    windowAt_ = pos_;
    const qint64 got = ReadAt(window_.data(), length, pos_);
    window_.resize(got);
    if (got < n)
        DamagedAt(pos_ + got);
}

qint64 DataFileReader::ReadAt(char* to, qint64 length, qint64 offset) const
{
    qint64 got = 0;
    while (got < length) {
        const ssize_t r = ::pread(fd_, to + got, size_t(length - got), off_t(offset + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            DaoError::Raise(DaoErr::CannotOpenFile);
        if (r == 0)
            break;
        got += r;
    }
    return got;
}

void DataFileReader::KeepBytes(qint64 Limit)
{
    if (fd_ < 0 || pos_ != 0 || !window_.isEmpty())
        return;
    // The data before the file's first hole: the whole file unless it is
    // sparse (its end counts as a hole). A file system that does not tell
    // holes shows none. Looking moves the file's offset, put back after.
    qint64 data = size_;
    const off_t offset = ::lseek(fd_, 0, SEEK_CUR);
    if (offset >= 0) {
        const off_t hole = ::lseek(fd_, 0, SEEK_HOLE);
        if (hole >= 0)
            data = std::min(data, qint64(hole));
        ::lseek(fd_, offset, SEEK_SET);
    }
    keeping_ = true;
    keepLimit_ = std::max<qint64>(0, std::min(data, Limit));
    windowAt_ = 0;
}

QByteArray DataFileReader::TakeKept()
{
    if (!keeping_)
        return QByteArray();
    keeping_ = false;
    windowAt_ = 0;
    return std::exchange(window_, QByteArray());
}

void DataFileReader::StopKeeping()
{
    keeping_ = false;
    window_ = QByteArray();
    windowAt_ = 0;
}

void DataFileReader::KeepUpTo(qint64 End)
{
    const qint64 from = window_.size();
    if (End <= from)
        return;
    const qint64 to = std::min(std::max(End, from + kWindowBytes), keepLimit_);
    // The room doubles as it grows, so that the bytes kept are copied no
    // more than about once in all; never past the data that may be kept.
    if (to > window_.capacity())
        window_.reserve(std::min(std::max(to, window_.capacity() * 2), keepLimit_));
    window_.resize(to);
    const qint64 got = ReadAt(window_.data() + from, to - from, from);
    window_.resize(from + got);
    if (from + got < End)
        DamagedAt(from + got);
}

void DataFileReader::Skip(qint64 n)
{
    if (n < 0 || n > size_ - pos_)
        Damaged();
    if (keeping_ && pos_ + n > window_.size()) {
        if (pos_ + n <= keepLimit_)
            KeepUpTo(pos_ + n);
        else
            StopKeeping();
    }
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
