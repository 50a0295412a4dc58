#pragma once
// Opening the files that the program reads or replaces (data files, the
// weather files, save targets) only when they are regular files. A named
// pipe, a device, a socket or a folder in the place of such a file would
// otherwise block open() for ever or read as endless data: the type is
// checked before the open, the open itself never blocks (O_NONBLOCK), and
// the opened descriptor is checked again, since the name may have been given
// to another file in between. Symbolic links are followed, except where a
// file is taken only as the user's own (IsOwnRegular, OpenOwn and after).
//
// Error texts name the file in single quotes, as the program's messages do.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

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
    // Opens path for reading into file (which must not be open) only when it
    // is a regular file of this process's user, looked at on the file as
    // opened: the name's link is not followed (O_NOFOLLOW), the open never
    // blocks (O_NONBLOCK), and the descriptor is then looked at (fstat).
    // What is read from file is that file's, whatever the name is given to
    // afterwards. False otherwise, nothing open; Error then receives a
    // sentence that names the file ("'<path>' が見つかりません。" when
    // nothing is there, else NotOwnRegularText).
    // Write opens it for reading and writing (a file the user may not write
    // is then refused as any other open that fails).
    static bool OpenOwn(QFile& file, const QString& path, QString* error = nullptr, bool write = false);
    // Whether path names, now, the very file open in file: the name's own
    // entry (a link not followed) has the device and inode of the open file.
    static bool Names(const QString& path, const QFile& file);
    // Removes path when it names a regular file of this process's user
    // (OpenOwn), looked at again right before the removal: the name must
    // still name the very file opened (Names). Before (when given) is called
    // just before the removal. Removed, Missing (nothing at path), NotOwn
    // (something else is there, or was put there meanwhile: left as it is),
    // or Failed (errno set).
    enum class Removal { Removed, Missing, NotOwn, Failed };
    static Removal RemoveOwn(const QString& path, const std::function<void()>& before = {});
    // The files that a rename which follows may act on, where the code that
    // renames takes only a path: a Hold opens each of its paths as OpenOwn
    // does (one that it cannot open holds nothing) and keeps them open;
    // while it lives, on its thread, MayAct(path) of one of them is true
    // only while the name still names the very file it holds (Names), so
    // that a file given the name meanwhile (another user's, a link, another
    // of the user's files) is left as it is. MayAct of any other path is
    // true.
    class Hold
    {
    public:
        explicit Hold(const QStringList& paths);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        bool Covers(const QString& path, bool* names) const;

    private:
        QList<std::pair<QString, std::shared_ptr<QFile>>> m_files;
    };
    static bool MayAct(const QString& path);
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
