#pragma once
// Copies of the shipped master data and the empty user data, open as the
// program's, and a private settings store; released again at the end. With
// ReadOnly the named files open read-only, as a write-protected file does.

#include "data/DataFilesTestSupport.h"

#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsRegistry.h"
#include "platform/DaoRecordset.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

class MasterDataTestFiles
{
public:
    explicit MasterDataTestFiles(bool MasterReadOnly = false, bool UserReadOnly = false)
    {
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath(QStringLiteral("registry.ini")));
        open<clsDataMaster>("KelMaster.qvdat", MasterReadOnly);
        open<clsDataUser>("KelUserData.qvdat", UserReadOnly);
    }

    ~MasterDataTestFiles()
    {
        clsDataUser::SetCurrent(nullptr);
        clsDataMaster::SetCurrent(nullptr);
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, QString());
    }

    clsDataMaster& master() const { return *clsDataMaster::Current(); }
    clsDataUser& user() const { return *clsDataUser::Current(); }

    // Deletes every record of a table.
    static void empty(const DaoRecordset& table)
    {
        DaoRecordset rs = table.Clone();
        while (rs.RecordCount() > 0) {
            rs.MoveFirst();
            rs.Delete();
        }
        rs.Close();
    }

    QTemporaryDir dir;

private:
    template <class DataFile>
    void open(const char* name, bool readOnly)
    {
        const QString copy = dir.filePath(QLatin1String(name));
        QFile::copy(builtFile(name), copy);
        auto data = std::make_unique<DataFile>();
        EXPECT_TRUE(data->DataAccess().FileOpen(copy, false, readOnly)) << name;
        DataFile::SetCurrent(std::move(data));
    }
};
