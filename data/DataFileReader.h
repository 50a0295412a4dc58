#pragma once
// Reads the primitive items of the packed document format (little-endian
// numbers, short and long strings in code page 932) from bytes in memory,
// or from an open file through a window of bounded size, so that a walk
// through a file of gigabytes holds only the window (and a long string it
// reads; Skip passes over bytes without reading them). A reader over a file
// may keep the bytes it reads instead (KeepBytes), so that a walk through
// the whole file leaves it in memory, read once.
// Nothing in the bytes is trusted: every read and every announced count is
// checked against the bytes that remain, and a shortfall raises a DaoError
// (number -1) that says the file is damaged, with the place where it was
// noticed. A file that comes shorter than the size it was given raises the
// same error at the place where its bytes ended; a read the system refuses
// raises DaoError CannotOpenFile.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class DataFileReader
{
public:
    DataFileReader(const char* data, qint64 size) : data_(data), size_(size) {}
    // The first size bytes of the open file fd (which stays the caller's).
    DataFileReader(int fd, qint64 size) : size_(size), fd_(fd) {}

    qint64 Position() const { return pos_; }
    qint64 Remaining() const { return size_ - pos_; }
    bool AtEnd() const { return pos_ >= size_; }

    // What is being read, for the error message ("テーブル '室'").
    void SetContext(const QString& context) { context_ = context; }

    quint8 Byte();
    qint16 Integer();
    qint32 Long();
    float Single();
    double Double();
    // A Byte length and that many bytes of text.
    QString ShortString();
    // A Long length and that many bytes of text.
    QString LongString();
    // Reads a short string's bytes without converting them.
    QByteArray ShortStringBytes();
    // Passes over n bytes, a short string and a long string.
    void Skip(qint64 n);
    void SkipShortString();
    void SkipLongString();

    // Keeps the bytes of the file from its first on (called before the
    // first read): each window is added to the bytes kept instead of taking
    // the place of the last one, and Skip reads the bytes it passes over.
    // Only the file's data is kept, and no more than Limit bytes: a read or
    // a skip that goes past a hole of a sparse file (a count or length that
    // points into a tail of gigabytes of nothing) or past Limit drops the
    // bytes kept and goes on through the window, without keeping.
    void KeepBytes(qint64 Limit);
    bool Keeping() const { return keeping_; }
    // The bytes kept, from the file's first on (a window read ahead may
    // follow the position); empty when none are kept. The reader keeps no
    // more bytes afterwards.
    QByteArray TakeKept();

    // Checks that count items of at least minBytes bytes each can still
    // follow; a negative count or one the remaining bytes cannot hold is
    // damage.
    void RequireItems(qint64 count, qint64 minBytes);

    // Raises the damaged-file error at the current position; detail (what
    // the table engine refused, say) follows the place.
    [[noreturn]] void Damaged(const QString& detail = QString()) const;
    // The same at an earlier position (where the damaged item begins).
    [[noreturn]] void DamagedAt(qint64 position, const QString& detail = QString()) const;

private:
    const char* Take(qint64 n);
    // Fills the window of a file with its bytes from the position on, at
    // least n of them.
    void Fill(qint64 n);
    // Adds the file's bytes to those kept up to at least End (a window
    // more when the file's data holds it).
    void KeepUpTo(qint64 End);
    void StopKeeping();
    // Reads length bytes of the file at offset into to; the number read,
    // fewer only at the file's end.
    qint64 ReadAt(char* to, qint64 length, qint64 offset) const;

    const char* data_ = nullptr;
    qint64 size_;
    qint64 pos_ = 0;
    QString context_;
    // The file read, -1 for bytes in memory; the window of its bytes and
    // where in the file it begins.
    int fd_ = -1;
    QByteArray window_;
    qint64 windowAt_ = 0;
    // While the bytes are kept, the window holds all of them from the
    // file's first (windowAt_ 0), and grows no further than keepLimit_.
    bool keeping_ = false;
    qint64 keepLimit_ = 0;
};
