#pragma once
// Share modes of open files between processes of the program, the way the
// program's data files need them: an open document denies write access to
// every other opener while it lets them read, and a save first tests whether
// the target could be opened for writing.
//
// They are advisory open-file-description locks (fcntl F_OFD_SETLK) over the
// whole file: "deny write" is a shared lock, "open for writing" an exclusive
// one. The one writer of a file holds, besides the shared lock, an exclusive
// lock on a byte far past any content (OpenSoleWriter). Every opener of the program honours them, in this process and in
// others; the locks belong to the open file, so closing one opener never
// releases the lock of another. Programs that do not take these locks are
// not kept out.
//
// Only regular files are opened (without ever blocking): a folder, a named
// pipe or a device fails every open of this class.
//
// A file without the owner's write permission counts as read-only for
// everyone, the superuser included, as a file with the read-only attribute
// does: no write open of this class succeeds on it.

#include <QString>

class FileShareLock
{
public:
    FileShareLock() = default;
    ~FileShareLock();
    FileShareLock(const FileShareLock&) = delete;
    FileShareLock& operator=(const FileShareLock&) = delete;
    FileShareLock(FileShareLock&& other) noexcept;
    FileShareLock& operator=(FileShareLock&& other) noexcept;

    // Opens an existing file for reading and denies write access to every
    // other opener for as long as it stays open. False when the file cannot
    // be opened for reading or another opener holds it for writing.
    bool OpenReadDenyWrite(const QString& path);
    // Opens the file for writing (creating it when create is true and it is
    // missing) and denies write access to every other opener. False when it
    // cannot be opened for writing, or another opener holds it open for
    // writing or denies write access.
    bool OpenWriteDenyWrite(const QString& path, bool create);
    // Opens an existing file as the one opener that may write it
    // back: it denies write access to every other opener as OpenReadDenyWrite
    // does, and only one opener at a time holds a file so. Taking it is the
    // decision itself (no test beforehand): false when another opener holds
    // the file so, holds it for writing or denies write access, and when the
    // file cannot be opened for writing. A file that another file replaced
    // while it was being locked is taken at its path again.
    bool OpenSoleWriter(const QString& path);

    bool IsOpen() const { return fd_ >= 0; }
    // Whether the lock was taken by OpenSoleWriter.
    bool IsSoleWriter() const { return fd_ >= 0 && soleWriter_; }
    QString Path() const { return path_; }
    void Close();

    // Whether path names the very file this lock holds (same device and
    // inode): false when the lock is closed, the path is missing, or another
    // file has been put in its place since the lock was taken.
    bool HoldsFile(const QString& path) const;
    // The file held was renamed to path (the lock stays with the file).
    void Renamed(const QString& path) { path_ = path; }

    // Whether the existing file could be opened for writing now: the file
    // system allows it and no opener denies write access.
    static bool CanOpenForWrite(const QString& path);
    // Whether the existing file can be opened for reading.
    static bool CanOpenForRead(const QString& path);
    // Whether another opener holds the file for writing now: a write lock
    // on the bytes of its content, as a program that writes the file takes
    // (an SQLite writer at its commit, a copy under way). An opener of this
    // class that holds the file open, its one writer included, holds no
    // such lock; OpenWriteDenyWrite does, for the moment of a write.
    static bool IsHeldForWriting(const QString& path);
    // Whether the file exists and is read-only: it lacks the owner's write
    // permission, or the file system does not let this process write it
    // over (its rights, the immutable attribute, or the append-only one:
    // IsAppendOnly).
    static bool IsReadOnlyFile(const QString& path);
    // Whether the file exists and carries the append-only attribute
    // (chattr +a): bytes may be added at its end, but it can be neither
    // written over, nor replaced or removed, by anyone, the superuser
    // included.
    static bool IsAppendOnly(const QString& path);

    // Takes (F_RDLCK, F_WRLCK) or releases (F_UNLCK) a lock of the open file
    // description fd on length bytes from start (0: to the end of any file),
    // without waiting; false when another description holds a conflicting
    // one.
    static bool LockRange(int fd, short type, qint64 start, qint64 length);

private:
    int fd_ = -1;
    QString path_;
    bool soleWriter_ = false;
};
