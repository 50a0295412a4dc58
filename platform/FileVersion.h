#pragma once
// One version of a file: what its stamp tells (the file itself by its
// device and inode, its size, its modification and change times to the
// nanosecond) and, when known, a digest of its bytes.
//
// The stamp tells only that something may have changed: a backup that
// puts the access time back, a chmod to the same mode, a hard link or an
// extended attribute moves the change time and no byte, and a file system
// whose times have whole seconds (or none) shows a copy of the same size
// written within the second by nothing at all. What a file holds is told
// by its bytes: a file is the version known when its bytes are (LookAt).
//
// The digest is SHA-1 of the bytes: no guard against a forger (another
// program that writes the file may write anything anyway), the fastest of
// the digests at hand, so that a save of a large document reads its file
// in a fraction of its write.

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QString>

#include <optional>

class FileVersion
{
public:
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
    qint64 changedNs = 0;
    // The digest of the file's bytes (Digester); empty when not known.
    QByteArray digest;

    bool operator==(const FileVersion&) const = default;
    // Whether both name the same file (whatever its content).
    bool SameFile(const FileVersion& Other) const { return device == Other.device && inode == Other.inode; }
    // Whether every field of the stamp is alike (the digests aside).
    bool SameStamp(const FileVersion& Other) const
    {
        return SameFile(Other) && size == Other.size && modifiedNs == Other.modifiedNs && changedNs == Other.changedNs;
    }
    // Whether both are known to hold the same bytes.
    bool SameBytes(const FileVersion& Other) const
    {
        return !digest.isEmpty() && size == Other.size && digest == Other.digest;
    }

    // The stamp of the open file Fd, or of the file Path names (symbolic
    // links followed), with no digest; none when it cannot be looked at (a
    // missing file).
    static std::optional<FileVersion> Of(int Fd);
    static std::optional<FileVersion> Of(const QString& Path);

    // The digest of bytes given in parts.
    class Digester
    {
    public:
        Digester() : m_hash(QCryptographicHash::Sha1) {}
        void Add(QByteArrayView Bytes) { m_hash.addData(Bytes); }
        QByteArray Result() const { return m_hash.result(); }

    private:
        QCryptographicHash m_hash;
    };
    static QByteArray DigestOf(QByteArrayView Bytes);

    // The file Path names as it stands now, its digest read in parts
    // (memory bounded whatever its size); no digest when its bytes moved
    // while they were read (another program is writing it), none when it
    // is missing or cannot be read.
    static std::optional<FileVersion> Take(const QString& Path);

    // How the file Path names stands against this version.
    enum class Look
    {
        // It holds the same bytes (whatever its stamp, whichever file).
        Same,
        // It holds other bytes, or its bytes moved while they were read.
        Changed,
        // The path names nothing.
        Missing,
        // It cannot be read (no right to read it, say) and its stamp is
        // not this version's: whether it holds other bytes is not known.
        Unreadable,
    };
    // Compares the file Path names with this version by its bytes: a size
    // that differs tells at once, else its bytes are read in parts and
    // their digest compared. With no digest known, the stamp alone is
    // compared (every field), and so it is for a file whose bytes cannot be
    // read: the stamp of this version (every field alike) is the same
    // file untouched, any other is Unreadable. Now (when given) receives
    // the file's stamp (its digest only when its bytes were read).
    Look LookAt(const QString& Path, std::optional<FileVersion>* Now = nullptr) const;
};
