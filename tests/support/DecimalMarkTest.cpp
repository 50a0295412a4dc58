// The decimal mark of the run: the test programs whose number readers and
// writers CTest runs again under a decimal-comma locale hold this test, in
// both runs. The run's locale must write numbers with the mark the run is
// named for, through the C library (which the test's main and Qt's
// application object set from the environment) and through Qt's system
// locale alike; otherwise the "(LC_NUMERIC=de_DE)" run would pass without
// ever meeting a decimal comma (its variable dropped, the environment script
// not read, the locale not installed).
#include "support/CTestRun.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

TEST(DecimalMark, NumbersAreWrittenWithTheMarkTheRunIsNamedFor)
{
    if (!CTestRun::ByCTest())
        GTEST_SKIP() << "not run by CTest, which names the run's decimal mark";
    EXPECT_EQ(qEnvironmentVariable("KEL_TEST_ENVIRONMENT").toStdString(), "ctest")
        << "the environment of tests/CMakeLists.txt's script did not come";
    const std::string expected = std::string("1") + CTestRun::DecimalMark() + "5";
    char text[32];
    std::snprintf(text, sizeof text, "%g", 1.5);
    EXPECT_EQ(std::string(text), expected) << "the C library's printf";
    EXPECT_EQ(std::string(std::localeconv()->decimal_point), std::string(1, CTestRun::DecimalMark()))
        << "the C library's locale";
    EXPECT_EQ(QLocale::system().toString(1.5).toStdString(), expected) << "Qt's system locale";
}

} // namespace
