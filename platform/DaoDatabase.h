#pragma once
// An open database of the table engine: one SQLite file that holds the tables
// with their field and index definitions. A DaoDatabase is a handle: copies
// refer to the same open database, and the database stays open until Close or
// until the last handle (including its recordsets) is gone. A default-made
// handle refers to nothing; using it raises error 91.
//
// Files: Create makes a new file and opens it exclusively (3204 when it
// exists, 3044 when its folder does not); Open opens an existing one (3024
// missing, 3049 not a database of this engine). Opening exclusively keeps
// other openers, in this and other processes, out (3045 "file in use") for as
// long as the database is open; opening read-only refuses every change
// (3027). A writable open of a file that cannot be written fails with 3051.
// Within this process a file can be open more than once only when all its
// opens are shared and read-only (3045 otherwise). The connect string is
// accepted for compatibility; a password in it is ignored.
//
// Working copies are private temporary files, so the engine trades durability
// of the file for speed: no synchronous writes, journal in memory, and on an
// exclusive writable open the writes reach the file in groups (every 20,000
// writes and at Close or Flush), since nobody else can read it meanwhile. The
// file is complete once the database is closed.
//
// A full disk never undoes writes silently: when the file cannot grow to
// take the writes not stored yet, Flush and Close raise 3026 and keep them;
// the database stays open and working, and a later Flush or Close stores
// them once there is room (a write stored at once raises 3026 itself and
// leaves nothing half done). Only Discard, or the end of the last handle
// without a Close, drops them.
//
// Tables are listed in creation order, fields in field order, indexes in the
// order they were appended. Table, field and index names are data: they are
// stored as values and never become part of an SQL text. Names compare with
// ASCII letters folded; a name may not be empty, longer than 64 characters,
// begin with a blank, or contain control characters or . ! ` [ ] (3125).
//
// Closing closes the database's open recordsets, last opened first; a
// recordset of a closed database raises 3420 when used.

#include "platform/DaoConstants.h"
#include "platform/DaoTableDef.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class DaoRecordset;
struct DaoDatabaseImpl;

class DaoDatabase
{
public:
    DaoDatabase() = default;

    // Creates a new database file; locale is a collating-order string such as
    // Dao::dbLangJapanese (recorded, see DaoRecordset for text order).
    static DaoDatabase Create(const QString& path, const QString& locale = QString::fromLatin1(Dao::dbLangJapanese));
    // Whether Open and CopyWhole deal with a journal beside the file
    // themselves (Settle), or rely on their caller, who dealt with it for
    // the same open just before (Settled: PlayBackJournal found none beside
    // the file, or the file is a copy in which it was played back), so that
    // one open looks at the journal once.
    enum class JournalStep { Settle, Settled };
    static DaoDatabase Open(const QString& path, bool exclusive = false, bool readOnly = false,
                            const QString& connect = QString(), JournalStep journal = JournalStep::Settle);
    // A write that ended before its commit (its program killed, a power
    // cut) leaves the file half written, and the pages it changed, as they
    // were before, in the rollback journal "<path>-journal" beside it. The
    // engine deals with such a journal here, in one place, on which every
    // other reader of a data file relies:
    //
    // PlayBackJournal puts those pages back in place, so that nothing reads
    // the half-done write: it plays the journal back into a private copy
    // first and checks the result whole (the engine's integrity check);
    // only a sound result is written over the file, under SQLite's
    // exclusive lock, and then the journal is removed. True when no such
    // journal is beside the file (none was, or it has been played back; a
    // file that is no database is left alone). False when it stays: the
    // file or its folder cannot be written (or the temporary folder has no
    // room for the copy), or another opener holds the file: any lock of
    // SQLite's or of FileShareLock on it, this process's own included, which
    // is tried again within the open's one budget of waiting (HeldFileWait;
    // a call outside any open has a budget of its own). Raises 3049 naming
    // the file and its journal when the journal cannot be read or gives no
    // sound database: the file and its journal are then left as they are,
    // beside each other, for the user to keep as damaged.
    // HeldForWriting, when given, is set when the journal stays because
    // another program was writing the file all through the wait (a write
    // lock on its content at a try: a writer at work in its transaction,
    // whose journal that is), not only reading it or holding it otherwise.
    // Every Open plays the journal back first (unless Settled); when it
    // stays, Open raises 3045 when another opener holds the file, else 3049
    // (the file as it stands holds the half-done write).
    //
    // A file that another program switched to write-ahead-log mode (HasLog)
    // has its last commits in its log "<path>-wal" instead. While another
    // connection has the file open in that mode, the log is that program's
    // and the file its file being written: PlayBackJournal leaves both as
    // they are and returns false at once, HeldForWriting set when that
    // program was seen writing (the log's write or checkpoint lock held at
    // one of a few looks), else HeldOpen (it has the file open, a browser
    // that only reads it say), and Open raises 3045; nothing may be written over the file then (the log
    // would meet a file it does not belong to). A log nobody holds (its
    // program ended without closing the file) is played into the file in
    // place, and the file returned to a rollback journal, which SQLite does
    // as the file's one connection (one that opens it meanwhile is tried
    // again within the open's budget); when the file or its folder cannot
    // be written the log stays (false; Open raises 3051).
    static bool PlayBackJournal(const QString& path, bool* heldForWriting = nullptr, bool* heldOpen = nullptr);
    // CopyWhole writes into target (created, or emptied when it exists;
    // the owner's only) the content of source as it stands once a half-done
    // write is undone: the journal beside source is played back in the copy
    // and checked there, source and its journal are left as they are (a
    // copy reads, it does not mend). While a database is copied (with its
    // journal, or without one, also with Settled) source is held as a
    // reader holds it, so that nobody writes it (another program at its
    // commit) or plays the journal back meanwhile; that lock waits within
    // the open's budget of waiting, and once it is spent still waits out a
    // commit (HeldFileWait::ReaderRound): a holder that keeps the file past
    // both gives 3045. A file that is no
    // database is copied as it stands. A database in write-ahead-log mode
    // is read through SQLite in one read transaction (never by its bytes
    // alone, which lack the log's commits and which the log is played into
    // now and then): one commit, the log's included, copied into a file in
    // rollback-journal mode; source and its log are left as they are.
    // Raises 3024 when source cannot be read, 3049 as PlayBackJournal, 3026
    // when target's disk is full and -1 with the cause for another failure
    // to write target (which may then be left incomplete).
    static void CopyWhole(const QString& source, const QString& target, JournalStep journal = JournalStep::Settle);
    // CopyWhole of the file open as fd, a regular file of this process's
    // user that source names (RegularFile::OpenOwn): its bytes are read
    // through fd alone, whatever source names meanwhile, and the journal
    // (or the log) beside source, taken only when it is the user's own
    // regular file too (3051 naming it when something else is there), is
    // put back in place through fd when fd is open for writing (as
    // PlayBackJournal does; 3049 as it), and else, or when that cannot be
    // (another opener holds the file, its folder cannot be written),
    // played back in the copy. Messages name source.
    static void CopyWholeOf(int fd, const QString& source, const QString& target);
    static QString JournalName(const QString& path);
    // Whether the database file at path is in write-ahead-log mode: its
    // header says so, or a log "<path>-wal" (LogName) is beside it, through
    // which SQLite then reads the file. False for a file that is no
    // database.
    static bool HasLog(const QString& path);
    // Whether another program that has the file open in write-ahead-log
    // mode is seen writing it (see PlayBackJournal's HeldForWriting).
    static bool LogWrittenByAnother(const QString& path);
    static QString LogName(const QString& path);
    // Whether bytes (the first 16 of a file, or more) begin as an SQLite
    // database file does; whether the file at path does (false when it
    // cannot be read).
    static bool IsDatabaseImage(const QByteArray& head);
    static bool BeginsAsDatabase(const QString& path);
    // Copies a closed database into a new, compacted file (3204 when dest
    // exists, 3045 when source is open). Counter values continue where the
    // source left off; an empty locale keeps the source's.
    static void CompactDatabase(const QString& source, const QString& dest, const QString& locale = QString());

    bool IsNothing() const { return !impl_; }
    explicit operator bool() const { return bool(impl_); }
    bool IsOpen() const;
    // Stores the writes not yet in the file; 3026 when the file cannot take
    // them (see above).
    void Flush();
    // Whether writes are waiting to be stored in the file (those Flush
    // stores): the file alone does not show them yet.
    bool HasUnstoredWrites() const;
    // Stores the writes not yet in the file, then closes the open recordsets
    // (last first) and the database; when the writes cannot be stored it
    // raises like Flush and closes nothing. Closing a closed database does
    // nothing.
    void Close();
    // Closes the open recordsets and the database without storing the writes
    // not yet in the file. Never raises.
    void Discard() noexcept;
    // The bytes of the database file as it is with every write made so far,
    // those not yet stored in the file included: a complete database file,
    // also when the file's disk is full.
    QByteArray Image();
    // Whether the file this database is open on is no longer at its path:
    // removed (a temporary-folder cleaner), or another file put in its
    // place. The open database goes on working on its file meanwhile; Image
    // gives its contents.
    bool FileMoved() const;
    // Reads every page of the file, of every table and index, and checks
    // that they fit together (the engine's integrity check). "" when the
    // file is whole, else the engine's report of the first fault found.
    QString IntegrityFault();
    // How an index of a table's definition stands in the file, for a check
    // of a file that a damage, a repair tool or a hand edit may have changed
    // past the engine (which reads the definition only):
    // - Missing: the file has no index of the engine for it (searches and
    //   the unique-key checks of writes then fail);
    // - Different: the file's index has other keys, directions or
    //   comparisons than the definition gives;
    // - DuplicateKeys: the index is unique but rows without Null in its keys
    //   share a key.
    // 3265 when the table or the index is not defined.
    enum class IndexState { Sound, Missing, Different, DuplicateKeys };
    IndexState StoredIndexState(const QString& table, const QString& index);
    // The names of the triggers in the file. The engine makes none: one that
    // a tool added runs at the engine's writes and may refuse them.
    QStringList TriggerNames();

    QString Name() const; // the file path
    bool ReadOnly() const;
    bool Exclusive() const;
    QString Locale() const;

    // User tables, in creation order.
    QList<DaoTableDef> TableDefs() const;
    QStringList TableNames() const;
    int TableDefCount() const;
    // The definition of one table (3265 when there is none).
    DaoTableDef TableDef(const QString& name) const;
    bool HasTable(const QString& name) const;

    // Creates a table with its fields and indexes (3010 name taken, 3191
    // duplicate field, 3284 duplicate index, 3283 second primary index, 3259
    // unknown type, 3265 index key naming no field, 3125 invalid name).
    void AppendTableDef(const DaoTableDef& def);
    // Adds a field or an index to an existing table; existing rows get the
    // field's default (Null when it has none, false for Boolean). An index
    // that the existing rows violate is refused with 3022 or 3058. A table
    // with an open recordset cannot be changed (3211).
    void AppendField(const QString& table, const DaoField& field);
    void AppendIndex(const QString& table, const DaoIndex& index);
    void DeleteTableDef(const QString& name);

    // A table-type recordset over the table, positioned on its first row,
    // without a current index (rows in insertion order). 3265 when the table
    // does not exist; 3001 for another type.
    DaoRecordset OpenRecordset(const QString& table, int type = Dao::dbOpenTable);
    // The recordsets open on this database, in opening order (clones included).
    QList<DaoRecordset> Recordsets() const;
    int RecordsetCount() const;

    // Groups the writes made until the matching EndBatch into one
    // transaction of the file, which makes a long series of row writes many
    // times faster. Every write counts at once, as outside a batch, and
    // nothing is undone: EndBatch only closes the group, also after a failed
    // write. Batches nest; an EndBatch without its BeginBatch raises 3219.
    void BeginBatch();
    void EndBatch();

    friend bool operator==(const DaoDatabase& a, const DaoDatabase& b) { return a.impl_ == b.impl_; }

private:
    explicit DaoDatabase(std::shared_ptr<DaoDatabaseImpl> impl) : impl_(std::move(impl)) {}
    DaoDatabaseImpl& impl() const; // 91 when nothing, 3420 when closed
    std::shared_ptr<DaoDatabaseImpl> impl_;
    friend class DaoRecordset;
    friend class DaoWorkspace;
};
