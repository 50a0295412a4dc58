#pragma once
// The bytes of one version of a file that another program may rewrite in
// place while the program reads it (a copy written over it, a synchronising
// tool that truncates and writes), or replace (deleted and written anew,
// renamed over it). The file is read into memory, never mapped: a mapped
// page that the other program cut off is a signal that ends the process,
// not an error.
//
// A read counts only when the file stood still all through it: the same
// stamp before and after (size, modification and change times), the path
// still naming the file read (its inode), and as many bytes read as it
// holds, neither fewer nor more. Each of these alone may be all that
// tells a change: a file system whose times are coarse (a USB stick's) or
// not kept shows a rewrite of the same size only by its bytes.
//
// Bytes that the caller's check refuses are looked at again after a round
// of waiting: a file that moved meanwhile (its stamp or its bytes) is read
// again, so that a file caught between its truncation and its new content
// is not taken for a damaged one; a file that stands still with the same
// bytes is what it is, and the caller says so. A file caught empty, or
// gone when it is read after the open found it, is looked at again all
// through the wait: "damaged" or "not found" is said only of a file that
// stays so; one that moved meanwhile raises FileChangingError. A file
// missing at the first look of the open is not there: not found at once.
//
// The waits are rounds of the open's one budget (HeldFileWait: a snapshot
// read outside an open has a budget of its own), and then, as a reader's
// step, a commit's time of its own (HeldFileWait::ReaderRound), so that a
// writer that holds the file all through the budget is still read between
// two of its rewrites. A file that keeps moving beyond that raises
// FileChangingError; a close request that ended the wait raises it too
// (the open under way gives up with no word).
//
// A test plays another program at the moments of a read through
// FileReadSeam.

#include "platform/FileVersion.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class FileSnapshot
{
public:
    // Whether Bytes are a whole file of the caller's kind.
    using Check = std::function<bool(const QByteArray& Bytes)>;

    // Reads Path (its first Limit bytes; all of them when Limit < 0) as one
    // version. Returns the bytes that Whole accepted (any still read when
    // Whole is empty), or the bytes Whole refused of a file that stood
    // still when it was looked at again: the caller's check then tells what
    // is wrong with them. Taken (when given) receives the version returned:
    // its stamp and the digest of the bytes returned. Raises DaoError FileNotFound (missing, as above) or
    // CannotOpenFile (not readable) naming Path, FileChangingError when no
    // still read, or none that Whole accepted while the file moved, came
    // within the wait; an error Whole raises goes through unchanged.
    static QByteArray Read(const QString& Path, const Check& Whole = {}, qint64 Limit = -1, FileVersion* Taken = nullptr);
};
