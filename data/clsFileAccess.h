#pragma once
// The reader and writer of the packed document file format (DataFileFormat):
// a header of three short strings (AppName, Version and Name of the first
// row of table Information), an Integer table count, then per user table its
// name, its index records (the primary index first), its field records
// (name, attribute bits, DAO type, size) and its rows, each value a flag
// byte (0 Null, 2 the empty value, 1 a value follows; any other byte is
// damage) and the value encoded by the field's type. Numbers are
// little-endian, texts code page 932 with a Byte length (a Long length for
// Memo values).
//
// The reader trusts nothing in a file: every count and length is checked
// against the bytes that remain, names reach the table engine only as data,
// and a damaged or truncated file raises a DaoError that says so. A file is
// read into memory as one still version, never mapped, so that another
// program that rewrites it in place meanwhile (a copy written over it)
// neither ends the process nor gets it called damaged. The file is walked
// first (its header, then each table's definitions and rows, with the
// checks that need no table engine), keeping the bytes it reads: a whole
// document that stood still through the walk is unpacked from them, the
// file read once. Any other file is read again as one still version
// (FileSnapshot), and a file that keeps changing through the open's wait
// raises FileChangingError; only the bytes up to the place where it stops
// being a document are read then, and the walk keeps no hole of a sparse
// file, so that a document with a tail of gigabytes, or whose counts point
// into one, is refused in moments with the memory of its real part.
//
// The writer packs a database in memory and replaces the document file in one
// step (modDataAccess::WriteFileReplacing): a failed pack leaves the old file
// as it was. A file it writes unpacks and packs again to the same bytes.
//
// No state is kept between calls.

#include "data/modDataAccess.h"
#include "platform/FileVersion.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class FileShareLock;
class ProgressBar;

class clsFileAccess
{
public:
    // The largest document file the program writes (the save of a larger
    // one is refused) and so the largest it reads: a larger file is none
    // that it wrote, and is refused by its size before it is read.
    static constexpr qint64 LargestFileBytes = 2147483647;
    // The bound in force: LargestFileBytes, unless a test set a smaller one
    // (SetMaxFileBytes; 0 or less puts LargestFileBytes back).
    static qint64 MaxFileBytes();
    static void SetMaxFileBytes(qint64 Bytes);

    // The tables and fields that a packed file of one kind may hold: those
    // of the kind's empty file. Names compare with ASCII letters folded, as
    // the table engine compares them. A table name outside them is damage
    // (a file of this kind never holds another table); a field name only in
    // a file of Version (one of an older version may hold fields since
    // dropped). Empty: every name is taken.
    struct Definitions
    {
        QString Version;
        // Table name -> its field names, both folded.
        QHash<QString, QSet<QString>> Fields;
        bool IsEmpty() const { return Fields.isEmpty(); }
        void AddTable(const QString& Table, const QStringList& FieldNames);
        bool HasTable(const QString& Table) const;
        bool HasField(const QString& Table, const QString& Field) const;
    };

    // Reads the header of FileName. ReadOnly becomes true when the file
    // cannot be opened for writing (its permissions, or another opener
    // denies write access). False when the file is unreadable, no regular
    // file or shorter than its header; raises FileChangingError (another
    // program kept changing it) and DaoError FileNotFound (missing, as
    // FileSnapshot tells) only.
    bool ReadHeader(const QString& FileName, QString& AppName, QString& Version, QString& Name, bool& ReadOnly);
    // The same without the look at whether the file can be written, for a
    // caller that has decided that already.
    bool ReadHeader(const QString& FileName, QString& AppName, QString& Version, QString& Name);

    // Creates the database DatabaseFile (deleting a file of that name first)
    // from the packed file FileName. True on success; any error (a damaged
    // file, a definition or value the engine refuses, a name that Known does
    // not hold) raises after the file and the database are closed; the
    // half-built database stays on disk.
    // Read (when given) receives the version of FileName unpacked: its stamp
    // and the digest of the bytes read.
    bool FileToDatabase(const QString& FileName, const QString& DatabaseFile, ProgressBar* progressBar,
                        const Definitions* Known = nullptr, FileVersion* Read = nullptr);
    // The same from packed bytes in memory.
    void UnpackToDatabase(QByteArrayView bytes, const QString& DatabaseFile, ProgressBar* progressBar,
                          const Definitions* Known = nullptr);

    // Packs the database DatabaseFile into FileName. True when the file was
    // written; false when a value of an unsupported field type stopped it
    // (after the message "DataType = n このデータ型はサポートしていません。"),
    // in which case FileName is untouched. Other errors raise, FileName
    // untouched: among them a Text value, name or header string longer than
    // 255 bytes, reported with its table and field. KeepLock: the lock of
    // the instance that has FileName open, kept on the file across the
    // replacement, Version, the version of FileName it knows, and Ask, what
    // is to be done with another version found there at the last moment
    // (modDataAccess::WriteFileReplacing: false, FileName untouched, when
    // it answered not to write over it).
    bool DatabaseToFile(const QString& DatabaseFile, const QString& FileName, ProgressBar* progressBar,
                        FileShareLock* KeepLock = nullptr, std::optional<FileVersion>* Version = nullptr,
                        const modDataAccess::OtherVersionAsk& Ask = {});

    // The number of tables of a packed file, with their names and record
    // counts (index 0 upward). Raises like FileToDatabase for a damaged file.
    qint16 ReadTableList(const QString& FileName, QStringList& TableNames, QList<qint32>& RecordCounts);
};
