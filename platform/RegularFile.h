#pragma once
// Opening the files that the program reads or replaces (data files, the
// weather files, save targets) only when they are regular files. A named
// pipe, a device, a socket or a folder in the place of such a file would
// otherwise block open() for ever or read as endless data: the type is
// checked before the open, the open itself never blocks (O_NONBLOCK), and
// the opened descriptor is checked again, since the name may have been given
// to another file in between. Symbolic links are followed.
//
// Error texts name the file in single quotes, as the program's messages do.

#include <QString>

class QFile;

class RegularFile
{
public:
    // Opens path for reading into file (which must not be open). False when
    // the path is missing, is not a regular file or cannot be opened; Error
    // then receives a sentence that names the file.
    static bool OpenForRead(QFile& file, const QString& path, QString* error = nullptr);

    // Whether something exists at path, a dangling or looping symbolic link
    // included.
    static bool Exists(const QString& path);
    // Whether path names a regular file of this process's user, looked at
    // on the file as opened, a symbolic link not followed (O_NOFOLLOW, then
    // fstat): a file another user made under the name (in a folder every
    // user may write, as /tmp), or a link, is not.
    static bool IsOwnRegular(const QString& path);
    // "'<path>' は、このユーザーの通常のファイルではないため、開かず、名前も
    // 変えず、削除もせずに、そのままにしました。"
    static QString NotOwnRegularText(const QString& path);
    // Whether something exists at path that is not a regular file (a folder,
    // a named pipe, a device, a socket, a dangling or looping link).
    static bool IsOtherThanRegular(const QString& path);

    // "'<path>' は通常のファイルではないため、開けません。"
    static QString NotRegularText(const QString& path);
    // NotRegularText that names what stands at path: "'<path>' はファイル
    // ではなくフォルダのため、開けません。" (or 名前付きパイプ, デバイス,
    // ソケット, リンク先のないシンボリック リンク); "" when path is a
    // regular file or nothing.
    static QString NotRegularKindText(const QString& path);
    // "'<path>' は、読むたびにシステムが内容を作るファイルで、通常のファイル
    // ではないため、開けません。": a regular file by its type whose bytes are
    // not what its size says (a file of the kernel's under /proc or /sys).
    static QString NotStoredText(const QString& path);
    // Raises a DaoError (-1) with NotRegularText when IsOtherThanRegular.
    static void RequireRegularOrMissing(const QString& path);

    // Writes all size bytes of data to the open descriptor fd, at its
    // position (at < 0) or from the offset at, going on after interrupted
    // and partial writes. False with errno set when a write fails.
    static bool WriteAll(int fd, const char* data, qint64 size, qint64 at = -1);
};
