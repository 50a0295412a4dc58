#pragma once
// The shipped master data, an empty user data file and a new document from
// the template, opened as the program's, with the settings in a private
// file, a recording main window and scripted message boxes: the setting in
// which the design-conditions page and its logic are driven.

#include "data/clsDataDocument.h"
#include "data/clsDataUser.h"
#include "data/clsDocumentGeneral.h"
#include "data/clsRegistry.h"
#include "pages/PageTestDocument.h"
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
        PageTestDocument::OpenSettings(dir);
        master = open<clsDataMaster>("KelMaster.qvdat");
        user = open<clsDataUser>("KelUserData.qvdat");
        ASSERT_TRUE(PageTestDocument::OpenNewDocument(dir));
        document = clsDataDocument::Current();
    }
    void TearDown() override
    {
        clsDataDocument::SetCurrent(nullptr);
        clsDataUser::SetCurrent(nullptr);
        clsDataMaster::SetCurrent(nullptr);
        PageTestDocument::CloseSettings();
        qputenv("TMPDIR", savedTmp);
    }

    template <class DataFile>
    DataFile* open(const char* name)
    {
        return PageTestDocument::OpenDataFile<DataFile>(dir, name);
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
