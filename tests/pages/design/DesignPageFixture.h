#pragma once
// The shipped master data, an empty user data file and a new document from
// the template, opened as the program's, with the settings in a private
// file, a recording main window and scripted message boxes: the setting in
// which the design-conditions page and its logic are driven.

#include "data/DataFilesTestSupport.h"
#include "data/clsDataDocument.h"
#include "data/clsDataUser.h"
#include "data/clsDocumentGeneral.h"
#include "data/clsRegistry.h"
#include "platform/ScriptedMessageBox.h"
#include "support/FakeMainWindow.h"

#include <gtest/gtest.h>

#include <memory>

class DesignDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedTmp = qgetenv("TMPDIR");
        QDir().mkpath(dir.filePath(QStringLiteral("tmp")));
        qputenv("TMPDIR", QFile::encodeName(dir.filePath(QStringLiteral("tmp"))));
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath(QStringLiteral("registry.ini")));
        master = open<clsDataMaster>("KelMaster.qvdat");
        user = open<clsDataUser>("KelUserData.qvdat");
        const QString templateCopy = dir.filePath(QStringLiteral("KelDocument.qvdat"));
        QFile::copy(builtFile("KelDocument.qvdat"), templateCopy);
        auto created = std::make_unique<clsDataDocument>();
        ASSERT_TRUE(created->DataAccess().FileOpen(QStringLiteral("物件1"), true, false, templateCopy));
        clsDataDocument::SetCurrent(std::move(created));
        document = clsDataDocument::Current();
    }
    void TearDown() override
    {
        clsDataDocument::SetCurrent(nullptr);
        clsDataUser::SetCurrent(nullptr);
        clsDataMaster::SetCurrent(nullptr);
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, QString());
        qputenv("TMPDIR", savedTmp);
    }

    template <class DataFile>
    DataFile* open(const char* name)
    {
        const QString copy = dir.filePath(QLatin1String(name));
        QFile::copy(builtFile(name), copy);
        auto file = std::make_unique<DataFile>();
        EXPECT_TRUE(file->DataAccess().FileOpen(copy, false, false)) << name;
        DataFile::SetCurrent(std::move(file));
        return DataFile::Current();
    }

    static QString item(std::int32_t ID) { return clsDocumentGeneral().ValueText(ID); }
    static void setItem(std::int32_t ID, const QString& Value) { clsDocumentGeneral().SetValueText(ID, Value); }
    bool documentModified() const { return document->DataAccess().Modified(); }

    QTemporaryDir dir;
    QByteArray savedTmp;
    ScriptedMessageBox messages;
    FakeMainWindow mainWindow;
    clsDataMaster* master = nullptr;
    clsDataUser* user = nullptr;
    clsDataDocument* document = nullptr;
};
