#pragma once
// A workspace: the session through which data files are created and opened.
// Closing it closes every database opened through it that is still open (one
// whose pending writes its disk cannot take is closed without them); it never
// raises.

#include "platform/DaoDatabase.h"

#include <QList>
#include <QString>
#include <memory>

class DaoWorkspace
{
public:
    DaoWorkspace();

    DaoDatabase CreateDatabase(const QString& path, const QString& locale = QString::fromLatin1(Dao::dbLangJapanese));
    DaoDatabase OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false,
                             const QString& connect = QString());
    // The databases opened through this workspace that are still open.
    QList<DaoDatabase> Databases() const;
    void Close();

private:
    struct Data;
    std::shared_ptr<Data> data_;
};
