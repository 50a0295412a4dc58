// The second processes of the tests (support/TestChild.h): the words they
// and the test tell each other, a wait for a word that ends as soon as the
// other side has gone, and no process left behind by a test that is
// killed, not even a stopped one.
#include "support/CTestRun.h"
#include "support/ChildWindowWatch.h"
#include "support/TestChild.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Meets the test: tells "ready", waits for "go", tells "went"; 1 when it
// heard "go", 0 when the test let it go without.
KEL_TEST_CHILD_ROUTINE(MeetTheTest)
{
    TestChild::Tell("ready");
    if (!TestChild::Hear("go"))
        return 0;
    TestChild::Tell("went");
    return 1;
}

// Ends at once, without a word nor a result.
KEL_TEST_CHILD_ROUTINE(EndWithoutAWord)
{
    std::fflush(nullptr);
    ::_exit(3);
}

KEL_TEST_CHILD_ROUTINE(Idle)
{
    return 1;
}

// Starts a child of its own (Idle), stops it and says its process id.
KEL_TEST_CHILD_ROUTINE(StartAStoppedChild)
{
    auto* child = new TestChild(QStringLiteral("Idle")); // kept until this process ends
    if (child->start() != 1)
        return 0;
    child->stop();
    TestChild::Say(QString::number(child->pid()));
    return 1;
}

// Shows a message box and waits on it, as a program would that asks its
// user; "answered" once it is answered (never: no one does), "ready" once
// the box is on screen when Args say so.
KEL_TEST_CHILD_ROUTINE(WaitOnABox)
{
    // Its stuck word never comes: only the box's word can end the wait.
    ChildWindowWatch watch(1 << 30);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Kel"), QString::fromUtf8("保存しますか？\n二行目"),
                    QMessageBox::Yes | QMessageBox::No);
    if (Args.contains(QStringLiteral("ready")))
        QTimer::singleShot(0, [] { TestChild::Tell("ready"); });
    box.exec();
    TestChild::Tell("answered");
    return 1;
}

// Blocks outside any event loop for half a minute, saying nothing, then
// ends.
KEL_TEST_CHILD_ROUTINE(BlockSilently)
{
    ::sleep(30);
    return 1;
}

// Runs its event loop and says nothing more.
KEL_TEST_CHILD_ROUTINE(StayQuiet)
{
    ChildWindowWatch watch(Args.value(0).toInt());
    // Should be ending (a close has come, say) once it runs, told or not.
    if (Args.size() > 1)
        watch.boundEnding([] { return QStringLiteral("it should be ending"); }, Args.value(1).toInt());
    QTimer words;
    QObject::connect(&words, &QTimer::timeout, [] { TestChild::Tell("word"); });
    if (Args.size() > 1)
        words.start(10);
    QWidget window;
    window.setWindowTitle(QStringLiteral("quiet"));
    window.show();
    QEventLoop().exec();
    return 1;
}

TEST(TestChildren, TheTestAndItsChildMeetByWords)
{
    TestChild child(QStringLiteral("MeetTheTest"));
    child.launch();
    ASSERT_TRUE(child.heard("ready"));
    child.tell("go");
    EXPECT_TRUE(child.heard("went"));
    EXPECT_EQ(child.result(), 1);

    // Let go before the word: the child's wait ends at once.
    TestChild released(QStringLiteral("MeetTheTest"));
    released.launch();
    ASSERT_TRUE(released.heard("ready"));
    released.release();
    EXPECT_EQ(released.result(), 0);
}

// A child that ends without the word fails the wait at once: the test never
// waits for a word from a child that has gone. Its exit code is told apart
// from the one the test expects, and named.
TEST(TestChildren, AWaitForAWordEndsWhenTheChildEnds)
{
    TestChild child(QStringLiteral("EndWithoutAWord"));
    child.setCap(30000); // a guard of this test's own
    child.launch();
    EXPECT_FALSE(child.heard("ready"));
    EXPECT_TRUE(child.Why().startsWith(QStringLiteral("the child ended (exit code 3)"))) << child.Why().toStdString();
    EXPECT_EQ(child.result(), -1);
    EXPECT_FALSE(child.endsWell());
    EXPECT_TRUE(child.endsWith(3)) << child.Why().toStdString();

    TestChild other(QStringLiteral("EndWithoutAWord"));
    other.setCap(30000);
    other.launch();
    EXPECT_FALSE(other.endsWith(1));
    EXPECT_EQ(other.Why(), QStringLiteral("the child ended (exit code 3), not with exit code 1"));
}

// A child that says nothing and cannot tell why (blocked outside its event
// loop) fails the wait after the test's cap, saying so; it would end by
// itself half a minute later, failing the wait differently.
TEST(TestChildren, ASilentChildFailsTheWaitAfterTheCap)
{
    TestChild child(QStringLiteral("BlockSilently"));
    child.setCap(300);
    child.launch();
    EXPECT_FALSE(child.heard("never"));
    EXPECT_TRUE(child.Why().startsWith(QStringLiteral("no word the test waited for in 0.3 s"))) << child.Why().toStdString();
    EXPECT_FALSE(child.ended());
    child.kill();
}

// A child that shows a box the test does not expect fails the test's wait
// at once, with the box's text; a box the test expects does not, and the
// next one does.
TEST(TestChildren, AChildWaitingOnABoxFailsTheWaitWithTheBoxsText)
{
    const QString text = QString::fromUtf8("保存しますか？\n二行目");
    {
        TestChild child(QStringLiteral("WaitOnABox"));
        // The box's word comes at once; this test's own guard is far above.
        child.setCap(30000);
        child.launch();
        EXPECT_FALSE(child.heard("answered"));
        EXPECT_EQ(child.Why(), QStringLiteral("the child shows message box 1 of 0 expected and waits on it: ") + text);
        EXPECT_EQ(child.Shown(), QStringList{text});
        EXPECT_FALSE(child.endsWell()) << "a wait for the end fails as well";
        EXPECT_FALSE(child.ended());
    } // released: killed, since it would never end
    TestChild child(QStringLiteral("WaitOnABox"), {QStringLiteral("ready")});
    child.setCap(30000);
    child.expectShown(1);
    child.launch();
    EXPECT_TRUE(child.heard("ready")) << child.Why().toStdString();
    EXPECT_TRUE(child.Why().isEmpty());
    child.kill();
}

// A child that goes quiet in its event loop tells the test so after its
// watch's rounds, naming what it shows; the wait fails with that word.
// A child that should be ending and still runs after its bound tells so
// as well, though it keeps talking.
TEST(TestChildren, AQuietChildFailsTheWaitNamingWhatItShows)
{
    const struct
    {
        QStringList args;
        const char* why;
    } cases[] = {
        {{QStringLiteral("5")}, "the child is stuck: no word for 5 rounds of its watch; on screen: "},
        {{QStringLiteral("1000000000"), QStringLiteral("5")},
         "the child is stuck: it should be ending, and 5 rounds later it still runs; on screen: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TestChild child(QStringLiteral("StayQuiet"), c.args);
        child.setCap(30000); // far above 5 rounds: the stuck word ends the wait
        child.launch();
        EXPECT_FALSE(child.heard("never"));
        ASSERT_TRUE(child.Why().startsWith(QString::fromUtf8(c.why))) << child.Why().toStdString();
        EXPECT_TRUE(child.Why().contains(QStringLiteral("「quiet」"))) << child.Why().toStdString();
        child.terminate();
        EXPECT_TRUE(child.ended());
    }
}

// A child killed as CTest kills a test that runs too long: its own child,
// stopped (it can read no end of its input, nor be asked to end), goes with
// it.
TEST(TestChildren, AKilledChildLeavesNoProcessBehindNotEvenAStoppedOne)
{
    TestChild child(QStringLiteral("StartAStoppedChild"));
    ASSERT_EQ(child.start(), 1);
    const pid_t grandchild = child.Text().toInt();
    ASSERT_GT(grandchild, 0);
    // Its end is watched as an event (the descriptor becomes readable).
    const int watch = int(::syscall(SYS_pidfd_open, grandchild, 0));
    ASSERT_GE(watch, 0) << std::strerror(errno);
    pollfd end{watch, POLLIN, 0};
    EXPECT_EQ(::poll(&end, 1, 0), 0) << "the stopped grandchild is there before";
    child.kill();
    // The system sends the kill as its parent ends; a minute is a guard
    // against a failure only, never a wait a passing test makes.
    end.revents = 0;
    const bool ended = ::poll(&end, 1, 60000) == 1;
    EXPECT_TRUE(ended) << "the stopped grandchild outlived its parent";
    if (!ended)
        ::syscall(SYS_pidfd_send_signal, watch, SIGKILL, nullptr, 0);
    ::close(watch);
}

// A stop is made when stop() returns, not only sent: what the test does
// next meets a child that is stopped. As on a busy machine, the child may
// run only after the test has let go of the processor they share (it runs
// on the test's processor, at the lowest priority, which never takes the
// processor from the test), so a stop takes effect only once the test
// waits; each round lets it go on first, so that it has to take effect
// anew.
TEST(TestChildren, AStoppedChildIsStoppedWhenTheStopReturns)
{
    TestChild child(QStringLiteral("Idle"));
    ASSERT_EQ(child.start(), 1);
    cpu_set_t own;
    ASSERT_EQ(::sched_getaffinity(0, sizeof own, &own), 0) << std::strerror(errno);
    cpu_set_t shared;
    CPU_ZERO(&shared);
    CPU_SET(::sched_getcpu(), &shared);
    const sched_param lowest{};
    ASSERT_EQ(::sched_setaffinity(pid_t(child.pid()), sizeof shared, &shared), 0) << std::strerror(errno);
    ASSERT_EQ(::sched_setscheduler(pid_t(child.pid()), SCHED_IDLE, &lowest), 0) << std::strerror(errno);
    ASSERT_EQ(::sched_setaffinity(0, sizeof shared, &shared), 0) << std::strerror(errno);
    for (int round = 0; round < 3; ++round) {
        child.resume();
        const bool stopped = child.stop();
        const char state = TestChild::stateOf(child.pid());
        EXPECT_TRUE(stopped) << child.Why().toStdString();
        EXPECT_EQ(state, 'T') << "round " << round;
        if (state != 'T')
            break;
    }
    ::sched_setaffinity(0, sizeof own, &own);
    child.release();
}

// A role that skips, as a role does when it is not given what it plays.
TEST(TestChildren, DISABLED_SkipAsARole)
{
    GTEST_SKIP() << "the role is not played here";
}

// A test that fails showing the output of a child whose test skipped is
// counted by CTest as failed, not skipped: the child's skip mark, which CTest
// would take for the test's own, reaches the test as the child's. (Nothing
// of the output goes into these messages: with the mark in them, a failure
// here would be counted as a skip.)
TEST(TestChildren, AChildsSkipIsToldAsTheChildsNotAsTheTestsOwn)
{
    auto role = TestChild::Role(QStringLiteral("TestChildren.DISABLED_SkipAsARole"));
    role->launch();
    ASSERT_TRUE(role->endsWell());
    const QString output = role->Output();
    EXPECT_FALSE(output.contains(QString::fromLatin1(TestChild::kSkippedMark)));
    EXPECT_TRUE(output.contains(QStringLiteral("[  SKIPPED (child) ] TestChildren.DISABLED_SkipAsARole")));
    EXPECT_TRUE(output.contains(QStringLiteral("the role is not played here")));
}

// The clipboard a test filled is let go at its end (support/ClipboardRelease.h):
// the first of the two roles copies a text, the second, the next test of
// the same process, finds that no client of the display holds the clipboard
// or the selection. Played only when the test asks for it.
constexpr const char* kClipboardRoleEnv = "KEL_TEST_CLIPBOARD_ROLE";

TEST(TestChildren, DISABLED_CopyAsARole)
{
    if (!qEnvironmentVariableIsSet(kClipboardRoleEnv))
        GTEST_SKIP() << "the role is not played here";
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("copied by a test"));
    clipboard->setText(QStringLiteral("selected by a test"), QClipboard::Selection);
    EXPECT_TRUE(clipboard->ownsClipboard());
    EXPECT_TRUE(clipboard->ownsSelection());
}

TEST(TestChildren, DISABLED_NoClipboardLeftAsARole)
{
    if (!qEnvironmentVariableIsSet(kClipboardRoleEnv))
        GTEST_SKIP() << "the role is not played here";
    // As another program asks the display.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    for (const char* name : {"CLIPBOARD", "PRIMARY"}) {
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name), nullptr);
        ASSERT_NE(atom, nullptr);
        xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        std::free(atom);
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->owner, xcb_window_t(XCB_NONE)) << name << " is held by window " << owner->owner;
        std::free(owner);
    }
    xcb_disconnect(connection);
}

TEST(TestChildren, AClipboardATestFilledIsLetGoAtItsEnd)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "only on a display (xcb) is the clipboard another process's to ask; on "
                     << QGuiApplication::platformName().toStdString() << " it is each process's own";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kClipboardRoleEnv), QStringLiteral("1"));
    auto role = TestChild::Role(QStringLiteral("TestChildren.DISABLED_CopyAsARole:TestChildren.DISABLED_NoClipboardLeftAsARole"),
                                env);
    role->launch();
    EXPECT_TRUE(role->endsWell()) << role->Why().toStdString() << "\n" << role->Output().toStdString();
    const QString output = role->Output();
    EXPECT_TRUE(output.contains(QStringLiteral("[       OK ] TestChildren.DISABLED_CopyAsARole")));
    EXPECT_TRUE(output.contains(QStringLiteral("[       OK ] TestChildren.DISABLED_NoClipboardLeftAsARole")));
}

// Run by CTest, a test gets the whole environment tests/CMakeLists.txt
// gives it, its last variable too. CTest's argument tells that it runs so
// (support/CTestRun.h): without the environment script it fails here; only
// a test started from the command line, with neither, has nothing to check.
TEST(TestEnvironment, CTestGivesEachVariableOfTheList)
{
    if (!CTestRun::ByCTest() && !qEnvironmentVariableIsSet("KEL_TEST_ENVIRONMENT"))
        GTEST_SKIP() << "not run by CTest";
    EXPECT_TRUE(CTestRun::ByCTest()) << "run with CTest's environment but not with its argument";
    EXPECT_EQ(qEnvironmentVariable("KEL_TEST_ENVIRONMENT").toStdString(), "ctest")
        << "the environment script of tests/CMakeLists.txt was not read";
    EXPECT_EQ(qEnvironmentVariable("LANG"), QStringLiteral("ja_JP.UTF-8"));
    EXPECT_EQ(qEnvironmentVariable("LC_ALL"), QStringLiteral("ja_JP.UTF-8"));
    EXPECT_TRUE(qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("offscreen")));
}

} // namespace
