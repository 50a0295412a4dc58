#include "platform/DaoDatabase.h"

#include "platform/DaoDatabaseFile.h"
#include "platform/DaoEngine.h"
#include "platform/DaoError.h"
#include "platform/DaoRecordset.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <new>

DaoDatabaseImpl& DaoDatabase::impl() const
{
    if (!impl_)
        DaoError::Raise(DaoErr::ObjectNotSet);
    if (!impl_->IsOpen())
        DaoError::Raise(DaoErr::ObjectInvalid);
    return *impl_;
}

DaoDatabase DaoDatabase::Create(const QString& path, const QString& locale)
{
    return DaoDatabase(DaoDatabaseImpl::OpenFile(path, true, false, true, locale));
}

DaoDatabase DaoDatabase::Open(const QString& path, bool exclusive, bool readOnly, const QString& /*connect*/,
                              JournalStep journal)
{
    return DaoDatabase(
        DaoDatabaseImpl::OpenFile(path, exclusive, readOnly, false, QString(), journal == JournalStep::Settle));
}

QString DaoDatabase::JournalName(const QString& path)
{
    return path + QStringLiteral("-journal");
}

QString DaoDatabase::LogName(const QString& path)
{
    return path + QStringLiteral("-wal");
}

bool DaoDatabase::HasLog(const QString& path)
{
    return DaoDatabaseFile::HasLog(path);
}

bool DaoDatabase::LogWrittenByAnother(const QString& path)
{
    return DaoDatabaseFile::LogHeldByAnother(path) == DaoDatabaseFile::LogHolder::Writing;
}

bool DaoDatabase::IsDatabaseImage(const QByteArray& Head)
{
    return Head.startsWith(QByteArray("SQLite format 3\0", 16));
}

bool DaoDatabase::BeginsAsDatabase(const QString& Path)
{
    QFile probe;
    return RegularFile::OpenForRead(probe, Path) && IsDatabaseImage(probe.read(16));
}

bool DaoDatabase::PlayBackJournal(const QString& path, bool* heldForWriting, bool* heldOpen)
{
    return DaoDatabaseFile::SettleJournal(path, heldForWriting, heldOpen) == DaoDatabaseFile::Journal::None;
}

void DaoDatabase::CopyWhole(const QString& source, const QString& target, JournalStep journal)
{
    DaoDatabaseFile::CopyWhole(source, target, journal == JournalStep::Settle);
}

void DaoDatabase::CopyWholeOf(int fd, const QString& source, const QString& target)
{
    DaoDatabaseFile::CopyWholeOf(fd, source, target);
}

void DaoDatabase::CompactDatabase(const QString& source, const QString& dest, const QString& locale)
{
    if (QFileInfo::exists(dest))
        DaoError::Raise(DaoErr::DatabaseExists, dest);
    if (!QFileInfo(dest).absoluteDir().exists())
        DaoError::Raise(DaoErr::InvalidPath, dest);
    // Opening exclusively refuses a source that is open anywhere else.
    auto src = DaoDatabaseImpl::OpenFile(source, true, true, false, QString());
    {
        sqlite3_stmt* stmt = src->CachedSql("VACUUM INTO ?1");
        DaoStatement st(*src, stmt);
        const QString target = QFileInfo(dest).absoluteFilePath();
        sqlite3_bind_text16(stmt, 1, target.utf16(), int(target.size() * 2), SQLITE_TRANSIENT);
        st.Step();
    }
    src->Close();
    if (!locale.isEmpty()) {
        auto out = DaoDatabaseImpl::OpenFile(dest, true, false, false, QString());
        sqlite3_stmt* stmt = out->CachedSql("UPDATE _kel_engine SET value = ?1 WHERE key = 'locale'");
        DaoStatement st(*out, stmt);
        sqlite3_bind_text16(stmt, 1, locale.utf16(), int(locale.size() * 2), SQLITE_TRANSIENT);
        st.Step();
    }
}

bool DaoDatabase::IsOpen() const
{
    return impl_ && impl_->IsOpen();
}

void DaoDatabase::Flush()
{
    impl().Commit();
}

void DaoDatabase::Close()
{
    if (!impl_)
        DaoError::Raise(DaoErr::ObjectNotSet);
    impl_->Close();
}

QByteArray DaoDatabase::Image()
{
    auto& db = impl();
    // The counter values given out reach the catalogue with the image.
    if (db.inTransaction && !sqlite3_get_autocommit(db.db)) {
        for (const auto& t : db.tables)
            db.SaveCounters(*t);
    }
    sqlite3_int64 size = 0;
    unsigned char* data = sqlite3_serialize(db.db, "main", &size, 0);
    if (!data)
        throw std::bad_alloc();
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    sqlite3_free(data);
    return bytes;
}

bool DaoDatabase::HasUnstoredWrites() const
{
    const auto& db = impl();
    return db.inTransaction && !sqlite3_get_autocommit(db.db);
}

bool DaoDatabase::FileMoved() const
{
    auto& db = impl();
    int moved = 0;
    if (sqlite3_file_control(db.db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return false;
    return moved != 0;
}

QString DaoDatabase::IntegrityFault()
{
    auto& db = impl();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr) != SQLITE_OK) {
        const QString fault = QString::fromUtf8(sqlite3_errmsg(db.db));
        sqlite3_finalize(stmt);
        return fault;
    }
    QString fault;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const QString report = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        if (report != QLatin1String("ok"))
            fault = report.simplified().remove(QStringLiteral("*** in database main ***")).trimmed();
    } else {
        // A file damaged so badly that the check itself cannot go on.
        fault = QString::fromUtf8(sqlite3_errmsg(db.db));
    }
    sqlite3_finalize(stmt);
    return fault;
}

QStringList DaoDatabase::TriggerNames()
{
    auto& db = impl();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.db, "SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name", -1, &stmt,
                           nullptr)
        != SQLITE_OK) {
        const int rc = sqlite3_errcode(db.db);
        sqlite3_finalize(stmt);
        db.Fail(rc);
    }
    QStringList names;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        db.Fail(rc);
    return names;
}

DaoDatabase::IndexState DaoDatabase::StoredIndexState(const QString& table, const QString& index)
{
    auto& db = impl();
    const auto t = db.Table(table);
    const int position = t->IndexPosition(index);
    if (position < 0)
        DaoError::Raise(DaoErr::ItemNotFound, index);
    const DaoIndexInfo& ix = t->indexes[size_t(position)];
    auto firstRow = [&](const std::string& sql, const QByteArray& name, QString* tableName, QString* text) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db.db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            db.Fail(sqlite3_errcode(db.db));
        }
        if (!name.isEmpty())
            sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW && tableName && text) {
            *tableName = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            *text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            db.Fail(rc);
        return rc == SQLITE_ROW;
    };
    // A key naming no field of the table has no index to compare with.
    for (int field : ix.keyFields) {
        if (field < 0)
            return IndexState::Different;
    }
    QString tableName;
    QString text;
    if (!firstRow("SELECT tbl_name, sql FROM sqlite_master WHERE type = 'index' AND name = ?1 COLLATE NOCASE",
                  QByteArray::fromStdString(ix.sqlName), &tableName, &text))
        return IndexState::Missing;
    if (tableName.compare(QString::fromStdString(t->sqlName), Qt::CaseInsensitive) != 0
        || text != QString::fromStdString(t->CreateIndexSql(ix)))
        return IndexState::Different;
    if (ix.def.Unique() && firstRow(t->DuplicateKeySql(ix), QByteArray(), nullptr, nullptr))
        return IndexState::DuplicateKeys;
    return IndexState::Sound;
}

void DaoDatabase::Discard() noexcept
{
    if (impl_)
        impl_->Discard();
}

QString DaoDatabase::Name() const
{
    if (!impl_)
        DaoError::Raise(DaoErr::ObjectNotSet);
    return impl_->path;
}

bool DaoDatabase::ReadOnly() const
{
    return impl().readOnly;
}

bool DaoDatabase::Exclusive() const
{
    return impl().exclusive;
}

QString DaoDatabase::Locale() const
{
    return impl().locale;
}

QList<DaoTableDef> DaoDatabase::TableDefs() const
{
    auto& db = impl();
    QList<DaoTableDef> defs;
    for (const auto& t : db.tables) {
        db.RowCount(*t);
        defs.append(t->Definition());
    }
    return defs;
}

QStringList DaoDatabase::TableNames() const
{
    QStringList names;
    for (const auto& t : impl().tables)
        names.append(t->name);
    return names;
}

int DaoDatabase::TableDefCount() const
{
    return int(impl().tables.size());
}

DaoTableDef DaoDatabase::TableDef(const QString& name) const
{
    auto& db = impl();
    auto t = db.Table(name);
    db.RowCount(*t);
    return t->Definition();
}

bool DaoDatabase::HasTable(const QString& name) const
{
    return impl().FindTable(name) != nullptr;
}

void DaoDatabase::AppendTableDef(const DaoTableDef& def)
{
    impl().CreateTable(def);
}

void DaoDatabase::AppendField(const QString& table, const DaoField& field)
{
    auto& db = impl();
    auto t = db.Table(table);
    if (db.TableHasOpenRecordset(*t))
        DaoError::Raise(DaoErr::TableInUse, t->name);
    db.AddField(*t, field);
}

void DaoDatabase::AppendIndex(const QString& table, const DaoIndex& index)
{
    auto& db = impl();
    auto t = db.Table(table);
    if (db.TableHasOpenRecordset(*t))
        DaoError::Raise(DaoErr::TableInUse, t->name);
    db.AddIndex(*t, index);
}

void DaoDatabase::DeleteTableDef(const QString& name)
{
    auto& db = impl();
    auto t = db.Table(name);
    if (db.TableHasOpenRecordset(*t))
        DaoError::Raise(DaoErr::TableInUse, t->name);
    db.DropTable(*t);
}

DaoRecordset DaoDatabase::OpenRecordset(const QString& table, int type)
{
    auto& db = impl();
    if (type != Dao::dbOpenTable)
        DaoError::Raise(DaoErr::InvalidArgument);
    auto t = db.Table(table);
    DaoRecordset handle(DaoNewRecordset(impl_, t));
    handle.Requery();
    return handle;
}

QList<DaoRecordset> DaoDatabase::Recordsets() const
{
    QList<DaoRecordset> list;
    for (const auto& w : impl().recordsets) {
        if (auto rs = w.lock(); rs && DaoRecordset(rs).IsOpen())
            list.append(DaoRecordset(rs));
    }
    return list;
}

int DaoDatabase::RecordsetCount() const
{
    return int(Recordsets().size());
}

void DaoDatabase::BeginBatch()
{
    impl().BeginBatch();
}

void DaoDatabase::EndBatch()
{
    impl().EndBatch();
}
