#pragma once
// The working copies that the program's settings list (the records of the
// documents', the master data's and the user data's copies), as the
// instance tests compare them with the copies that live instances hold.

#include "data/TempFileRecords.h"
#include "data/clsRegistry.h"

#include <QString>
#include <QStringList>

inline QStringList ListedCopies()
{
    QStringList listed;
    for (const char* prefix :
         {TempFileRecords::DocumentValueName, TempFileRecords::MasterValueName, TempFileRecords::UserDataValueName}) {
        for (int n = 1;; ++n) {
            const QString value =
                clsRegistry::Program().GetFormSetting(nullptr, QString::fromLatin1(prefix) + QString::number(n),
                                                      QStringLiteral("\t"), true, clsRegistry::MainKeyName());
            if (value == QStringLiteral("\t"))
                break;
            if (!value.isEmpty())
                listed << value;
        }
    }
    return listed;
}
