#include "platform/DaoWorkspace.h"

struct DaoWorkspace::Data
{
    QList<DaoDatabase> databases;
    void prune()
    {
        databases.removeIf([](const DaoDatabase& db) { return !db.IsOpen(); });
    }
};

DaoWorkspace::DaoWorkspace() : data_(std::make_shared<Data>()) {}

DaoDatabase DaoWorkspace::CreateDatabase(const QString& path, const QString& locale)
{
    DaoDatabase db = DaoDatabase::Create(path, locale);
    data_->prune();
    data_->databases.append(db);
    return db;
}

DaoDatabase DaoWorkspace::OpenDatabase(const QString& path, bool exclusive, bool readOnly, const QString& connect)
{
    DaoDatabase db = DaoDatabase::Open(path, exclusive, readOnly, connect);
    data_->prune();
    data_->databases.append(db);
    return db;
}

QList<DaoDatabase> DaoWorkspace::Databases() const
{
    data_->prune();
    return data_->databases;
}

void DaoWorkspace::Close()
{
    // The end of the workspace's databases: one whose writes cannot be
    // stored any more is closed without them (its owner closes it first).
    for (qsizetype i = data_->databases.size() - 1; i >= 0; --i) {
        try {
            data_->databases[i].Close();
        } catch (...) {
            data_->databases[i].Discard();
        }
    }
    data_->databases.clear();
}
