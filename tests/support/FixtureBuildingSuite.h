#pragma once
// A test suite on the fixture building (FixtureBuilding.h): the building is
// made and saved once per suite, and every test opens the saved document
// afresh into `building`. A suite that does more before each test overrides
// SetUp, calls this one first and returns when it failed fatally:
//
//   void SetUp() override
//   {
//       FixtureBuildingSuite::SetUp();
//       if (HasFatalFailure())
//           return;
//       ...
//   }
//
// Needs KEL_PROGRAM_DIR (the program folder with the data files).

#include "support/FixtureBuilding.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <memory>

class FixtureBuildingSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        file = folder->filePath(QStringLiteral("office.qvkel"));
        FixtureBuilding made(QStringLiteral(KEL_PROGRAM_DIR));
        built = made.Build() && made.Save(file);
        error = made.Error();
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(built) << error.toStdString();
        building = std::make_unique<FixtureBuilding>(QStringLiteral(KEL_PROGRAM_DIR));
        ASSERT_TRUE(building->Open(file)) << building->Error().toStdString();
    }

    // The saved document.
    static inline QString file;
    std::unique_ptr<FixtureBuilding> building;

private:
    static inline QTemporaryDir* folder = nullptr;
    static inline bool built = false;
    static inline QString error;
};
