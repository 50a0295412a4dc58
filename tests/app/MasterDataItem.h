#pragma once
// Item 201 of the general data of the master data: an edit of the master
// that a test makes (marked modified, not yet in its file) and reads back.

#include "data/clsDataMaster.h"
#include "platform/DaoRecordset.h"

#include <QString>

// The item as the recordset (of the open master, or of a master file opened
// apart) holds it; "" when it is missing.
inline QString MasterItem(DaoRecordset rs)
{
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), 201);
    return rs.NoMatch() ? QString() : rs.Value(QStringLiteral("Value")).ToText();
}

// Sets the item of the open master data.
inline void SetMasterItem(const QString& Value)
{
    clsDataMaster& master = *clsDataMaster::Current();
    DaoRecordset rs = master.rs一般データ.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), 201);
    rs.Edit();
    rs.SetValue(QStringLiteral("Value"), Value);
    master.RecordUpdate(rs);
    rs.Close();
}
