#pragma once
// Another program that rewrites a data file of the table engine in one
// transaction after another, in a child process (support/TestChild.h),
// with a rollback journal or in write-ahead-log mode.

#include "platform/HalfDoneWrite.h"
#include "support/TestChild.h"

#include <QFile>
#include <QThread>

#include <sqlite3.h>

// "CommitInALoop" <file> <table> <field> [WAL]: rewrites <field> of every
// row of <table> in one transaction after another, back to back, each 20 ms
// inside: 10 ms at work as the file's writer (readers come in), then 10 ms
// with its write made (a small cache spills it: with a rollback journal it
// reaches the file itself, no reader comes in, as during a slow commit; in
// write-ahead-log mode it goes to the log), then its commit, which gives
// every row the number of the transaction (a copy with rows of two commits
// is torn). With WAL it switches the file to write-ahead-log mode first
// (the file keeps the mode) and holds it open in that mode all through;
// the log is played into the file now and then (SQLite's checkpoints).
// Tells "committing" after its first commit and goes on until it is
// killed; 0 when it could not write.
inline int childCommitInALoop(const QStringList& Args)
{
    const auto [db, table, column] = openForChild(Args.value(0), Args.value(1), Args.value(2));
    if (table.isEmpty())
        return 0;
    const QByteArray update = "UPDATE " + table + " SET " + column + " = ";
    const QByteArray mode = Args.value(3) == QLatin1String("WAL") ? "WAL" : "DELETE";
    // No waits for the disk: the writer's steps last as long as said.
    const QByteArray setUp = "PRAGMA journal_mode=" + mode + "; PRAGMA synchronous=OFF; PRAGMA cache_size=2";
    if (sqlite3_exec(db, setUp.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return 0;
    for (int round = 1;; ++round) {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return 0;
        QThread::msleep(10);
        if (sqlite3_exec(db, (update + QByteArray::number(round)).constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return 0;
        QThread::msleep(10);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            return 0;
        if (round == 1)
            TestChild::Tell("committing");
    }
}
inline const bool childCommitInALoopRegistered = TestChild::Register("CommitInALoop", childCommitInALoop);

// The writer above in a child of the test, killed however the test ends
// (it never ends by itself).
class CommitInALoopChild : public TestChild
{
public:
    explicit CommitInALoopChild(const QStringList& Args) : TestChild(QStringLiteral("CommitInALoop"), Args) {}
    ~CommitInALoopChild() { kill(); }
};
