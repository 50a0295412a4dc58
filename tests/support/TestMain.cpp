// Test entry point: a Qt application object for the tests' lifetime (the
// program's own for the tests of the application shell), the
// Japanese locale, and an isolated settings location so that no test touches
// the user's own settings; a wait on a held file that would never end fails
// the test (support/TestWaitClock.h). Started again by a test (TestChild),
// the program runs the child routine it was asked for instead of the tests.
// Run by CTest, it takes the argument that says so (support/CTestRun.h).
// A test's clipboard is let go at its end (support/ClipboardRelease.h).
// Asked to, it runs in a user namespace of its own (support/UserNamespace.h).
#include "support/CTestRun.h"
#include "support/TestChild.h"
#include "support/UserNamespace.h"
#if !defined(KEL_TEST_WITHOUT_CORE)
#include "support/TestWaitClock.h"
#endif

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#if defined(KEL_TEST_KEL_APPLICATION)
#include "app/KelApplication.h"
#elif defined(KEL_TEST_GUI)
#include <QApplication>
#endif
#if defined(KEL_TEST_GUI)
#include "support/ClipboardRelease.h"
#endif

int main(int argc, char** argv)
{
    // Before any thread starts (a test that mounts may ask for it).
    UserNamespace::EnterIfAsked();
    CTestRun::TakeArgument(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#if defined(KEL_TEST_SCREEN_CONFIG)
    // The gallery's windows are measured on the screen the gallery pictures
    // are taken on: on the small default screen every window larger than it
    // is shrunk to fit, and its texts with it.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KEL_TEST_SCREEN_CONFIG);
#endif
    std::setlocale(LC_ALL, "");
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
#if defined(KEL_TEST_KEL_APPLICATION)
    KelApplication app(argc, argv);
#elif defined(KEL_TEST_GUI)
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    QCoreApplication::setOrganizationName("KelvaneTest");
    QCoreApplication::setApplicationName("KelTest");
#if !defined(KEL_TEST_WITHOUT_CORE)
    // A wait on a held file that would never end fails the test instead.
    HeldFileWait::SetClock(TestWaitClock());
#endif
    // Started again by a test to run one of its child routines.
    TestChild::RunIfStartedAsChild();
#if defined(KEL_TEST_GUI)
    // A test's clipboard does not outlive it (on a display another process,
    // a later test's child, would ask this one for it).
    ::testing::UnitTest::GetInstance()->listeners().Append(new ClipboardRelease);
#endif
    return RUN_ALL_TESTS();
}
