#pragma once
// The moments of a read of a file at which a test plays another program
// that changes the file meanwhile: the snapshot's reads (FileSnapshot), the
// walk that judges a packed document and keeps its bytes (clsFileAccess),
// the reads of a file's digest (FileVersion::Take: BeforeBytes only), the
// copy of a file only the user's own may give (modDataAccess::CopyOwnFile:
// BeforeBytes only, once the file is open and checked), the copy
// of a database and its log read side by side where SQLite cannot read
// them in place (DaoDatabaseFile::CopyWhole: AfterBytes only) and the PDF's
// mending (PdfUnicodeMaps), which read a file that another program may
// rewrite; the digest of the bytes a save writes (WrittenBytes), so that a
// test can make it come late; and the save's new file filled (NewFileFilled),
// so that a test can write the file saved while the new file goes to the
// disk, before the save's last look at it. Also how the file system shows a
// file's stamp to the snapshot, so that a test can play one that keeps less
// of it (coarse times, none at all), and one that refuses this process the
// file's bytes (no right to read it: root reads any file). Nothing happens at
// these moments unless a test made a FileReadSeam.

#include "platform/FileVersion.h"

#include <QString>

#include <functional>

class FileReadSeam
{
public:
    enum class Moment
    {
        // A read took the file's stamp and is about to read its bytes.
        BeforeBytes,
        // A read has its bytes: the snapshot next takes the stamp it judges
        // them by, the database's copy next looks at its log's stamp, the
        // PDF's mending next writes what it mended.
        AfterBytes,
        // A save is about to take the digest of the bytes it writes, on a
        // thread of its own (modDataAccess::WriteFileReplacing): the Path
        // is the file it saves.
        WrittenBytes,
        // A save has its new file filled (its bytes, mode and attributes)
        // and is about to force it to the disk, then to look at the file it
        // replaces a last time (modDataAccess::WriteFileReplacing): the Path
        // is the file it saves.
        NewFileFilled,
    };
    using Hook = std::function<void(Moment, const QString& Path)>;
    // Changes a stamp of the file Path as a file system that keeps less
    // would show it (a field it does not keep set to 0).
    using Shown = std::function<void(const QString& Path, FileVersion& Stamp)>;
    // Whether the file Path may not be read now (as for a mode that grants
    // no reading).
    using Refused = std::function<bool(const QString& Path)>;

    // While it lives, At runs at every moment of every read (on the thread
    // that reads), and the stamps that the snapshot takes, and those that
    // FileVersion::LookAt compares, pass through Show (when given); the
    // reads (the snapshot's, FileVersion::Take's) of a file Refuse names
    // fail as for a file this process may not read.
    explicit FileReadSeam(Hook At, Shown Show = {}, Refused Refuse = {});
    ~FileReadSeam();
    FileReadSeam(const FileReadSeam&) = delete;
    FileReadSeam& operator=(const FileReadSeam&) = delete;

    // What the readers call at their moments, and on their stamps.
    static void Reach(Moment When, const QString& Path);
    static void Show(const QString& Path, FileVersion& Stamp);
    static bool Refuses(const QString& Path);

private:
    Hook m_at;
    Shown m_show;
    Refused m_refuse;
};
