#pragma once
// Items of the general data of the master data (201 unless named): an edit
// of the master that a test makes (marked modified, not yet in its file),
// another program's write into a master file, and the item read back.

#include "data/clsDataMaster.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"

#include <QString>

#include <gtest/gtest.h>

// The item as the recordset (of the open master, or of a master file opened
// apart) holds it; "" when it is missing.
inline QString MasterItem(DaoRecordset rs, int Id = 201)
{
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), Id);
    return rs.NoMatch() ? QString() : rs.Value(QStringLiteral("Value")).ToText();
}

// Sets the item of the open master data.
inline void SetMasterItem(const QString& Value, int Id = 201)
{
    clsDataMaster& master = *clsDataMaster::Current();
    DaoRecordset rs = master.rs一般データ.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), Id);
    rs.Edit();
    rs.SetValue(QStringLiteral("Value"), Value);
    master.RecordUpdate(rs);
    rs.Close();
}

// The item of the master file File, which no one has open ("" when
// missing); with Value, another program's write of it first.
inline QString MasterItemIn(const QString& File, int Id = 201, const QString& Value = QString())
{
    DaoDatabase db = DaoDatabase::Open(File, false, Value.isEmpty());
    DaoRecordset rs = db.OpenRecordset(QString::fromUtf8("一般データ"));
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), Id);
    EXPECT_TRUE(Value.isEmpty() || !rs.NoMatch()) << "no item " << Id << " to write in " << File.toStdString();
    if (!rs.NoMatch() && !Value.isEmpty()) {
        rs.Edit();
        rs.SetValue(QStringLiteral("Value"), Value);
        rs.Update();
    }
    const QString value = rs.NoMatch() ? QString() : rs.Value(QStringLiteral("Value")).ToText();
    rs.Close();
    db.Close();
    return value;
}
