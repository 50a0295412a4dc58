#pragma once
// A device that fails at the close: while an instance lives, closing a file
// that lies in Folder closes it and then reports EIO, as a network file
// system reports at the close a write it could not complete. Every other
// close goes through. For this the book's test program has a close() of its
// own (FailingClose.cpp) in front of the C library's, which it passes every
// call on to; the program's own code calls it in place of the library's.

#include <QString>

class FailingClose
{
public:
    explicit FailingClose(const QString& Folder);
    ~FailingClose();
    FailingClose(const FailingClose&) = delete;
    FailingClose& operator=(const FailingClose&) = delete;

    // The closes that failed so far.
    int Failed() const;
};
