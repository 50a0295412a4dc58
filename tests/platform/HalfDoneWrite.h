#pragma once
// A write of another program killed before its commit, made for real: a
// child process changes every row of one table of a database file of the
// table engine through SQLite with a rollback journal on disk and a cache
// so small that changed pages reach the file itself, then is killed. The
// file is left half written (its structure whole) with the hot journal
// "<file>-journal" beside it.

#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"
#include "support/TestChild.h"

#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <tuple>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

// The text the half-done write gives the changed field.
inline constexpr const char* kHalfDoneText = "torn";

// The names SQLite knows Table and its field Field of a database of the
// table engine by (which keeps the names as data: "t<number>" and
// "c<number>"); empty when it has no such table or field.
inline std::pair<QByteArray, QByteArray> engineNames(sqlite3* Db, const QString& Table, const QString& Field)
{
    sqlite3_stmt* find = nullptr;
    sqlite3_prepare_v2(Db,
                       "SELECT t.seq, f.ordinal FROM _kel_tables t JOIN _kel_fields f ON f.table_seq = t.seq "
                       "WHERE t.name = ?1 AND f.name = ?2",
                       -1, &find, nullptr);
    const QByteArray table = Table.toUtf8();
    const QByteArray field = Field.toUtf8();
    sqlite3_bind_text(find, 1, table.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(find, 2, field.constData(), -1, SQLITE_TRANSIENT);
    std::pair<QByteArray, QByteArray> names;
    if (sqlite3_step(find) == SQLITE_ROW)
        names = {"t" + QByteArray::number(sqlite3_column_int64(find, 0)),
                 "c" + QByteArray::number(sqlite3_column_int64(find, 1))};
    sqlite3_finalize(find);
    return names;
}

// A child program's own connection to the database file Path, waiting up to
// a minute on another program's lock, and the names SQLite knows Table and
// its field Field by: Table empty when the file could not be opened or has
// no such table or field.
struct ChildConnection {
    sqlite3* Db = nullptr;
    QByteArray Table, Column;
};
inline ChildConnection openForChild(const QString& Path, const QString& Table, const QString& Field)
{
    ChildConnection c;
    if (sqlite3_open_v2(QFile::encodeName(Path).constData(), &c.Db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return c;
    sqlite3_busy_timeout(c.Db, 60000);
    std::tie(c.Table, c.Column) = engineNames(c.Db, Table, Field);
    return c;
}

// "HalfDoneWrite" <file> <table> <field>: begins the write of <field> of
// every row of <table>, tells "written" and waits to be killed; 0 when the
// write could not be made.
inline int childHalfDoneWrite(const QStringList& Args)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(Args.value(0)).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 0;
    const auto [table, column] = engineNames(db, Args.value(1), Args.value(2));
    if (table.isEmpty())
        return 0;
    const QByteArray update = "UPDATE " + table + " SET " + column + " = '" + kHalfDoneText + "'";
    if (sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA cache_size=2; BEGIN", nullptr, nullptr, nullptr)
            != SQLITE_OK
        || sqlite3_exec(db, update.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return 0;
    TestChild::Tell("written");
    TestChild::Hear("never");
    return 1;
}
inline const bool childHalfDoneWriteRegistered = TestChild::Register("HalfDoneWrite", childHalfDoneWrite);

// Adds rows 1..Rows to Table of the open database Db: ID, and in Field a
// text long enough that a change of every row spans many pages.
inline void fillRows(DaoDatabase& Db, const QString& Table, const QString& Field, int Rows)
{
    Db.BeginBatch();
    DaoRecordset rs = Db.OpenRecordset(Table);
    for (int id = 1; id <= Rows; ++id) {
        rs.AddNew();
        rs.SetValue(QStringLiteral("ID"), id);
        rs.SetValue(Field, QStringLiteral("行 %1 ").arg(id) + QString(80, QLatin1Char('x')));
        rs.Update();
    }
    rs.Close();
    Db.EndBatch();
}

// Leaves File half written by a killed child (see above); false when the
// child could not write.
inline bool leaveHalfDoneWrite(const QString& File, const QString& Table, const QString& Field)
{
    TestChild writer(QStringLiteral("HalfDoneWrite"), {File, Table, Field});
    writer.launch();
    const bool written = writer.heard("written");
    writer.kill();
    return written;
}

// How many rows of Table hold the half-done write's text in Field, read
// from the file's bytes alone (a copy without the journal, as a reader
// that ignored the journal would see them); -1 when it cannot be read.
inline int halfDoneRowsAsTheyStand(const QString& File, const QString& Table, const QString& Field)
{
    const QString copy = File + QStringLiteral(".bytes");
    QFile::remove(copy);
    if (!QFile::copy(File, copy))
        return -1;
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        if (const auto [table, column] = engineNames(db, Table, Field); !table.isEmpty()) {
            const QByteArray sql = "SELECT count(*) FROM " + table + " WHERE " + column + " = '" + kHalfDoneText + "'";
            sqlite3_stmt* rows = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &rows, nullptr) == SQLITE_OK && sqlite3_step(rows) == SQLITE_ROW)
                count = sqlite3_column_int(rows, 0);
            sqlite3_finalize(rows);
        }
    }
    sqlite3_close_v2(db);
    QFile::remove(copy);
    return count;
}

// "HoldReadLock" <file>: holds SQLite's shared lock on the file as a reader
// of another program does while it reads (an SQLite shell in a read
// transaction, a backup tool): a record lock of the process on the bytes
// SQLite's readers lock. 1 when taken. While it is held nobody can play a
// journal back in place or write the file.
inline int childHoldReadLock(const QStringList& Args)
{
    const int fd = ::open(QFile::encodeName(Args.value(0)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct flock fl = {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0x40000000 + 2;
    fl.l_len = 510;
    return ::fcntl(fd, F_SETLK, &fl) == 0 ? 1 : 0; // the descriptor stays open with the process
}
inline const bool childHoldReadLockRegistered = TestChild::Register("HoldReadLock", childHoldReadLock);

// Damages the first page image in the journal "<File>-journal" other than
// the file's first page: its first bytes (the page's own header, which the
// journal's checksum does not sample) are overwritten, so that SQLite plays
// the page back as it stands and the file it gives is malformed. False
// when the journal has no such page.
inline bool damageJournalPage(const QString& File)
{
    QFile journal(File + QStringLiteral("-journal"));
    if (!journal.open(QIODevice::ReadWrite))
        return false;
    const QByteArray bytes = journal.readAll();
    const auto number = [&](qsizetype at) {
        return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16
               | quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
    };
    if (bytes.size() < 28)
        return false;
    const qsizetype sector = qsizetype(number(20));
    const qsizetype page = qsizetype(number(24));
    for (qsizetype at = sector; at + 4 + page + 4 <= bytes.size(); at += 4 + page + 4) {
        if (number(at) == 1)
            continue;
        journal.seek(at + 4);
        return journal.write(QByteArray(12, '\x5a')) == 12;
    }
    return false;
}
