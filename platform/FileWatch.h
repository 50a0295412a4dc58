#pragma once
// Tells whether anything happened to one file from a moment on: its bytes
// written or cut, its mode, owner, times, links or attributes changed, the
// file renamed or deleted. A save that has read the file once looks at it
// again before it puts its own file in place: when nothing happened, the
// file still holds the bytes read, and it is not read a second time.
//
// The watch is the kernel's (inotify) on the file itself, so that another
// file renamed into its place is no event of it: the caller compares the
// stamp of what the path names as well. A file system whose changes the
// kernel does not see all of (a share written from another machine, a
// file system of a user-space driver) is not watched: Quiet() is false
// there, and the caller reads the file again.

#include <QString>

class FileWatch
{
public:
    // Watches the file Path names now (symbolic links followed).
    explicit FileWatch(const QString& Path);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // True while the file is watched and nothing has happened to it since
    // the watch began; false once anything did, and where it is not watched.
    bool Quiet();

private:
    int m_fd = -1;
    bool m_moved = false;
};
