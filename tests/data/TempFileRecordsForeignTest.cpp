// The clean-up of the working-copy records deletes only the program's own
// working copies: a record naming a file outside the temporary folder, or a
// file of another name, is dropped while the file stays.

#include "DataFilesTestSupport.h"

#include "data/TempFileRecords.h"
#include "data/clsRegistry.h"

namespace {

class TempFileRecordsForeignTest : public DataFilesTest
{
protected:
    void SetUp() override
    {
        DataFilesTest::SetUp();
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath(QStringLiteral("registry.ini")));
        reg.setProductName(QStringLiteral("Kel"));
        reg.setVersionName(QStringLiteral("4.1"));
    }
    void TearDown() override
    {
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, QString());
        DataFilesTest::TearDown();
    }
    QString makeFile(const QString& folder, const QString& name)
    {
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return path;
    }
    clsRegistry reg;
};

TEST_F(TempFileRecordsForeignTest, OnlyTheProgramsOwnCopiesAreDeleted)
{
    const QString own = makeFile(tempFolder(), QStringLiteral("PrDab12cd.tmp"));
    const QString otherName = makeFile(tempFolder(), QStringLiteral("report.qvkel"));
    const QString elsewhere = makeFile(dir.filePath(QStringLiteral("documents")), QStringLiteral("PrDzz99yy.tmp"));
    const QString prefix = QStringLiteral("DocumentTempFileName");
    const QStringList listed{own, otherName, elsewhere};
    for (int n = 0; n < listed.size(); ++n)
        reg.SaveFormSetting(nullptr, prefix + QString::number(n + 1), listed[n], true, QStringLiteral("Main"));

    TempFileRecords::TempFileInfoClear(reg, QStringLiteral("Main"), prefix);

    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo::exists(otherName));
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
    // Every record is gone: none was in use.
    EXPECT_EQ(reg.GetFormSetting(nullptr, prefix + QStringLiteral("1"), QStringLiteral("\t"), true,
                                 QStringLiteral("Main")),
              QStringLiteral("\t"));
}

TEST_F(TempFileRecordsForeignTest, WorkingCopyNames)
{
    const QString tmp = tempFolder();
    struct Case
    {
        QString path;
        bool own;
    };
    const Case cases[] = {
        {QDir(tmp).filePath(QStringLiteral("PrDa1B2c3.tmp")), true},
        {QDir(tmp).filePath(QStringLiteral("PrDa1B2c3.qvkel")), false},
        {QDir(tmp).filePath(QStringLiteral("KelMaster.qvdat")), false},
        {QDir(tmp).filePath(QStringLiteral("sub/PrDa1B2c3.tmp")), false},
        {QStringLiteral("/etc/PrDa1B2c3.tmp"), false},
        {QDir(tmp).filePath(QStringLiteral("../PrDa1B2c3.tmp")), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TempFileRecords::IsWorkingCopyName(c.path, tmp), c.own) << c.path.toStdString();
}

} // namespace
