#pragma once
// A second process for the tests: the test program itself, started again to
// run one named child routine, or one of its tests (a role), instead of the
// tests.
//
// A routine is a function int(const QStringList& Args) registered under its
// name with KEL_TEST_CHILD_ROUTINE in any source file of the test program;
// names are unique in a program. The child runs it once the application
// object exists (as a test does), reports its result (an int) on its
// standard output, and then stays alive, holding whatever the routine made
// or opened, until the test releases it (closes its standard input) or
// kills it (as a crash would end it). Arguments are plain texts (paths,
// names); nothing of the test's own memory reaches the child.
//
// A role is a test of the program (named DISABLED_ so that it runs only when
// asked for) that the child runs on the environment it is given: another
// instance of the program, say, that meets the test at agreed moments.
//
// The test and its child meet by words on the child's standard input and
// output: the child tells (Tell) and the test hears (heard); the test tells
// (tell) and the child hears (Hear, Told). A wait for a word ends at the word
// or at once when the other side has ended (its end of the pipe closes), so
// a child that dies fails the test at once, and nothing waits on a clock.
//
// A child can also tell the test that it waits on something the test did
// not ask for: a message box it shows (TellShown; support/ChildWindowWatch.h
// tells every one), or that it is stuck (TellStuck). Every wait of the test
// (heard, result, endsWell, release, terminate) then ends at once and fails,
// and Why() names what the child said: a box beyond the number the test
// expects (expectShown) or any stuck word. A child left waiting on a box
// fails the test with the box's text instead of hanging it.
//
// Every process a test starts ends with the test (EndWithTest): killed, as
// by SIGKILL, however the test ends (killed by CTest, say), stopped or not.
//
// A test process never forks itself: it has threads (the table engine's,
// Qt's), and a lock one of them held at the fork would stay taken in the
// child for ever. Waits end at the child's words or its end; a wait that
// lasts longer than a wall-clock cap far above any normal wait (setCap; 90 s
// unless said) fails with a word, long before CTest's timeout would end the
// test without one: a child blocked outside its event loop, where its watch
// cannot speak, or one that talks on without the word waited for.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

class TestChild
{
public:
    using Routine = std::function<int(const QStringList& Args)>;

    // Registers a routine under Name; true (for a static initialiser).
    static bool Register(const char* Name, Routine Work)
    {
        if (!routines().emplace(QString::fromUtf8(Name), std::move(Work)).second) {
            std::fprintf(stderr, "two child routines named %s\n", Name);
            std::abort();
        }
        return true;
    }

    // In a process started as a child (the test program's main calls this
    // once its application object exists): runs the routine, reports its
    // result, waits to be released and ends; never returns then. Returns at
    // once in the test process itself.
    static void RunIfStartedAsChild()
    {
        const QStringList arguments = QCoreApplication::arguments();
        const qsizetype at = arguments.indexOf(QString::fromLatin1(kFlag));
        if (at < 0 || at + 1 >= arguments.size())
            return;
        const auto found = routines().find(arguments[at + 1]);
        int result = -1;
        if (found != routines().end()) {
            result = found->second(arguments.mid(at + 2));
        } else {
            std::fprintf(stderr, "no child routine named %s\n", qPrintable(arguments[at + 1]));
        }
        std::printf("\n%s %d %s\n", kResultLine, result, said().toUtf8().toPercentEncoding().constData());
        std::fflush(stdout);
        // Until released (the test closes this end) or killed. What the
        // routine holds is held until here; nothing is torn down in order,
        // as a process that ends would not either.
        while (readWord())
            ;
        std::fflush(nullptr);
        ::_exit(0);
    }

    // In the child: a text the routine reports with its result (a path it
    // made, say); Text() in the test.
    static void Say(const QString& Text) { said() = Text; }

    // In the child: tells the test Word (a plain word, no blank), which the
    // test hears with heard().
    static void Tell(const char* Word)
    {
        std::printf("\n%s %s\n", kWordLine, Word);
        std::fflush(stdout);
        ++wordsTold();
    }
    // In the child: tells the test that it shows a message box with Text
    // and waits on it (see expectShown).
    static void TellShown(const QString& Text) { tellLine(kShownLine, Text); }
    // In the child: tells the test that it is stuck, What saying where; the
    // test's waits fail at once with it.
    static void TellStuck(const QString& What) { tellLine(kStuckLine, What); }
    // In the child: how many words (of any kind) it has told so far.
    static int WordsTold() { return wordsTold(); }
    // In the child: how many words the test has told that the child has
    // read so far.
    static int WordsHeard() { return int(heardWords().size()); }
    // In the child: waits until the test has told Word (with tell()); false
    // when the test released the child or ended first.
    static bool Hear(const char* Word)
    {
        for (;;) {
            if (heardWords().count(Word))
                return true;
            if (!readWord())
                return false;
        }
    }
    // In the child: waits for the next word the test tells and returns it;
    // empty when the test released the child or ended first. For a child
    // that takes its orders one after another (not to be mixed with Hear
    // and Told, which may have read the words before).
    static QString NextWord()
    {
        if (!readWord())
            return QString();
        return QString::fromStdString(lastWord());
    }
    // In the child: whether the test has told Word by now (never waits).
    static bool Told(const char* Word)
    {
        for (;;) {
            if (heardWords().count(Word))
                return true;
            pollfd input{STDIN_FILENO, POLLIN, 0};
            if (::poll(&input, 1, 0) <= 0 || !readWord())
                return false;
        }
    }

    // Lets Process (started after this) end with the test process: the
    // system kills it (SIGKILL, which ends a stopped process too) as soon as
    // the thread that starts it, the test's, ends, however it ends. A test
    // that ended while the process was being started is caught as well: the
    // process then ends at once.
    static void EndWithTest(QProcess& Process)
    {
        const pid_t test = ::getpid();
        Process.setChildProcessModifier([test] {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // Ended before the line above: the new parent would never tell.
            if (::getppid() != test)
                ::_exit(127);
        });
    }

    // A child that will run Routine with Args; Environment is the child's
    // whole environment (the test's own when not given).
    explicit TestChild(const QString& Routine, const QStringList& Args = {},
                       const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment())
        : m_arguments(QStringList{QString::fromLatin1(kFlag), Routine} + Args)
    {
        m_process.setProcessEnvironment(Environment);
        m_process.setReadChannel(QProcess::StandardOutput);
        // The child's messages reach the test's own output.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        EndWithTest(m_process);
    }
    // A child that will run the test Test of this program (its full name,
    // "Suite.DISABLED_Name") on Environment. Its test output is kept
    // (Output()); it is killed when it is still running at the end.
    static std::unique_ptr<TestChild> Role(const QString& Test,
                                           const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment())
    {
        auto child = std::make_unique<TestChild>(QString(), QStringList(), Environment);
        child->m_arguments = {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + Test};
        child->m_killAtEnd = true;
        return child;
    }
    ~TestChild()
    {
        if (m_killAtEnd)
            kill();
        else
            release();
    }
    TestChild(const TestChild&) = delete;
    TestChild& operator=(const TestChild&) = delete;

    // Starts the child and waits until it has run its routine: the result,
    // or -1 when it could not be started or ended without one.
    int start()
    {
        launch();
        return result();
    }

    // Starts the child without waiting for it; result() and heard() wait.
    void launch()
    {
        m_process.start(m_program.isEmpty() ? QCoreApplication::applicationFilePath() : m_program, m_arguments);
    }
    // The test program's file that launch starts (this one's unless said):
    // a copy of it, say, in a program folder of the test's own.
    void setProgram(const QString& Program) { m_program = Program; }

    // The routine's result once the child has reported it; -1 when the child
    // ended (or never started) without one.
    int result()
    {
        if (m_result)
            return *m_result;
        const QByteArray marker = QByteArray("\n") + kResultLine + ' ';
        qsizetype at = -1;
        qsizetype end = -1;
        const auto reported = [&] {
            at = m_output.indexOf(marker);
            end = at < 0 ? -1 : m_output.indexOf('\n', at + marker.size());
            return end >= 0;
        };
        if (!readUntil(reported))
            return *(m_result = -1);
        const QList<QByteArray> parts = m_output.mid(at + marker.size(), end - at - marker.size()).split(' ');
        bool ok = false;
        const int value = parts.value(0).toInt(&ok);
        m_text = QString::fromUtf8(QByteArray::fromPercentEncoding(parts.value(1)));
        m_result = ok ? value : -1;
        return *m_result;
    }

    // The text the routine said with its result (waits for it).
    QString Text()
    {
        result();
        return m_text;
    }

    // Waits until the child has told Word (with Tell); false at once when it
    // ended (or never started) without telling it, or said it waits on
    // something unexpected (Why()).
    bool heard(const char* Word)
    {
        const QByteArray line = QByteArray("\n") + kWordLine + ' ' + Word + '\n';
        return readUntil([&] { return m_output.contains(line); });
    }
    // Waits until the child has told one of Words: the one it told first;
    // "" when it ended (or never started) without telling any, or said it
    // waits on something unexpected (Why()). For a child that tells one
    // word or another (a success, a failure), so that the other one fails
    // the wait at once rather than at the cap.
    QString heardFirst(std::initializer_list<const char*> Words)
    {
        QString first;
        readUntil([&] {
            qsizetype at = -1;
            for (const char* word : Words) {
                const qsizetype i = m_output.indexOf(QByteArray("\n") + kWordLine + ' ' + word + '\n');
                if (i >= 0 && (at < 0 || i < at)) {
                    at = i;
                    first = QString::fromLatin1(word);
                }
            }
            return at >= 0;
        });
        return first;
    }
    // The number of message boxes the test expects the child to show (0
    // unless said): a wait fails as soon as the child tells of one more.
    void expectShown(int Count) { m_expectedShown = Count; }
    // The texts of the message boxes the child told it showed (so far).
    QStringList Shown()
    {
        scan();
        return m_shown;
    }
    // Why the last wait that failed ended: the child's end, a box it showed
    // beyond those expected, or the child's stuck word; empty when none
    // failed.
    QString Why()
    {
        scan();
        return m_why;
    }
    // Tells the child Word (which it hears with Hear or Told), also while it
    // is stopped: the word waits in the pipe.
    void tell(const char* Word)
    {
        m_process.write(QByteArray(Word) + '\n');
        m_process.waitForBytesWritten(-1);
    }

    qint64 pid() const { return m_process.processId(); }
    // Stops the child (as Ctrl+Z or a debugger would) and waits until the
    // system shows it stopped: the signal takes effect when the child next
    // runs, which on a busy machine may be well after it was sent, and a
    // test goes on as if it were stopped. False when the child ended first
    // or was not stopped within the cap (Why() says which).
    bool stop()
    {
        signal(SIGSTOP);
        const QDeadlineTimer cap(m_cap < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(m_cap));
        for (;;) {
            if (stateOf(pid()) == 'T')
                return true;
            if (ended()) {
                m_why = QStringLiteral("the child ended (exit code %1) instead of stopping").arg(m_process.exitCode());
                return false;
            }
            if (cap.hasExpired()) {
                m_why = QStringLiteral("the child was not stopped %1 s after the signal").arg(m_cap / 1000.0);
                return false;
            }
            ::usleep(1000);
        }
    }
    void resume() const { signal(SIGCONT); }
    // The state letter of the process's /proc/<pid>/stat ('T' stopped, 'S'
    // sleeping, 'R' running...); 0 when it cannot be read.
    static char stateOf(qint64 Pid)
    {
        if (Pid <= 0)
            return 0;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(Pid));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray text = stat.readAll();
        // The name in parentheses may hold anything; the state follows the
        // last ')'.
        const qsizetype end = text.lastIndexOf(')');
        return end >= 0 && end + 2 < text.size() ? text.at(end + 2) : 0;
    }

    // Whether the child has ended (never waits).
    bool ended() { return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(0); }
    // Waits for the child's end; whether it ended by itself with exit code 0
    // (false at once when it said it waits on something unexpected: it is
    // then still running).
    bool endsWell() { return endsWith(0); }
    // Waits for the child's end; whether it ended by itself with exit code
    // Code (Why() names the code it ended with otherwise).
    bool endsWith(int Code)
    {
        if (!waitForEnd())
            return false;
        if (m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == Code)
            return true;
        if (m_why.isEmpty())
            m_why = QStringLiteral("the child ended (%1 %2), not with exit code %3")
                        .arg(m_process.exitStatus() == QProcess::NormalExit ? QStringLiteral("exit code")
                                                                              : QStringLiteral("killed, signal"))
                        .arg(m_process.exitCode())
                        .arg(Code);
        return false;
    }
    // The longest a wait lasts (milliseconds) before it fails with a word;
    // -1: no cap (CTest's timeout ends it).
    void setCap(int Milliseconds) { m_cap = Milliseconds; }
    // What the child wrote on its standard output so far (its test output,
    // with the words), for the test's messages. The test framework's mark of
    // a skipped test is told as the child's ("[  SKIPPED (child) ]"): CTest
    // counts a test whose output holds the mark as skipped, whatever its end,
    // so a test that failed showing the output of a child whose test skipped
    // would otherwise be counted as skipped, not failed.
    QString Output()
    {
        m_output += m_process.readAllStandardOutput();
        return QString::fromUtf8(m_output).replace(QString::fromLatin1(kSkippedMark),
                                                   QStringLiteral("[  SKIPPED (child) ]"));
    }
    // The test framework's mark of a skipped test, which CTest looks for in
    // a test's output (tests/CMakeLists.txt).
    static constexpr const char* kSkippedMark = "[  SKIPPED ]";

    // Lets the child end and waits for it.
    void release()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        resume();
        m_process.closeWriteChannel();
        // A child stuck on something unexpected would never end.
        if (!waitForEnd())
            kill();
    }

    // Ends the child at once, as a crash or a kill would, and waits for it.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(-1);
    }
    // Ends the child as the session's end does (SIGTERM) and waits for it.
    void terminate()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!waitForEnd())
            kill();
    }

    // Runs a routine in a child that ends at once; its result.
    static int run(const QString& Routine, const QStringList& Args = {})
    {
        TestChild child(Routine, Args);
        const int result = child.start();
        child.release();
        return result;
    }

private:
    static constexpr const char* kFlag = "--kel-test-child";
    static constexpr const char* kResultLine = "kel-test-child-result";
    static constexpr const char* kWordLine = "kel-test-child-word";
    static constexpr const char* kShownLine = "kel-test-child-shown";
    static constexpr const char* kStuckLine = "kel-test-child-stuck";

    // In the child: a line of the kind with Text on one line (its line
    // breaks written as \n), readable in the test's output as it stands.
    static void tellLine(const char* Kind, const QString& Text)
    {
        QString one = Text;
        one.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        one.remove(QLatin1Char('\r'));
        std::printf("\n%s %s\n", Kind, one.toUtf8().constData());
        std::fflush(stdout);
        ++wordsTold();
    }
    static int& wordsTold()
    {
        static int count = 0;
        return count;
    }

    // Reads the child's new lines of the kinds above: the boxes it showed
    // and its stuck word, which make m_why.
    void scan()
    {
        m_output += m_process.readAllStandardOutput();
        for (;;) {
            const qsizetype start = m_output.indexOf('\n', m_scanned);
            if (start < 0)
                return;
            const qsizetype end = m_output.indexOf('\n', start + 1);
            if (end < 0)
                return;
            const QByteArray line = m_output.mid(start + 1, end - start - 1);
            m_scanned = end;
            const auto text = [&](const char* kind) {
                const QString t = QString::fromUtf8(line.mid(qsizetype(std::strlen(kind)) + 1));
                QString plain;
                for (qsizetype i = 0; i < t.size(); ++i) {
                    if (t[i] == QLatin1Char('\\') && i + 1 < t.size()) {
                        ++i;
                        plain += t[i] == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : t[i];
                    } else {
                        plain += t[i];
                    }
                }
                return plain;
            };
            if (line.startsWith(QByteArray(kShownLine) + ' ')) {
                m_shown << text(kShownLine);
                if (m_shown.size() > m_expectedShown && m_why.isEmpty())
                    m_why = QStringLiteral("the child shows message box %1 of %2 expected and waits on it: %3")
                                .arg(m_shown.size())
                                .arg(m_expectedShown)
                                .arg(m_shown.last());
            } else if (line.startsWith(QByteArray(kStuckLine) + ' ') && m_why.isEmpty()) {
                m_why = QStringLiteral("the child is stuck: ") + text(kStuckLine);
            }
        }
    }
    // Waits for the child's end; false (and it runs on) when it said it
    // waits on something unexpected first.
    bool waitForEnd()
    {
        return readUntil([this] { return m_process.state() == QProcess::NotRunning; });
    }

    void signal(int Signal) const
    {
        if (pid() > 0) // never 0: that would signal the test's whole group
            ::kill(pid_t(pid()), Signal);
    }

    // Reads the child's output until Found holds (true), the child has
    // ended without it, or it said it waits on something unexpected (false;
    // Why() says which).
    template <class Pred>
    bool readUntil(Pred Found)
    {
        const QDeadlineTimer cap(m_cap < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(m_cap));
        for (;;) {
            scan();
            if (Found())
                return true;
            if (!m_why.isEmpty())
                return false;
            if (m_process.state() == QProcess::NotRunning) {
                scan();
                if (Found())
                    return true;
                if (m_why.isEmpty())
                    m_why = m_process.error() == QProcess::FailedToStart
                        ? QStringLiteral("the child never started")
                        : QStringLiteral("the child ended (%1 %2) before the word the test waited for")
                              .arg(m_process.exitStatus() == QProcess::NormalExit ? QStringLiteral("exit code")
                                                                                    : QStringLiteral("killed, signal"))
                              .arg(m_process.exitCode());
                return false;
            }
            if (cap.hasExpired()) {
                m_why = QStringLiteral("no word the test waited for in %1 s (the child may be blocked outside its "
                                       "event loop); it wrote:\n%2")
                            .arg(m_cap / 1000.0)
                            .arg(QString::fromUtf8(m_output.right(2000)));
                return false;
            }
            m_process.waitForReadyRead(int(std::min<qint64>(cap.remainingTime(), 1000)));
        }
    }

    // In the child: reads the next word the test told; false at the end of
    // the input (the test released the child or ended).
    static bool readWord()
    {
        std::string word;
        for (;;) {
            char c;
            const ssize_t n = ::read(STDIN_FILENO, &c, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            if (c == '\n')
                break;
            word += c;
        }
        lastWord() = word;
        heardWords().insert(std::move(word));
        return true;
    }
    static std::string& lastWord()
    {
        static std::string word;
        return word;
    }
    static std::set<std::string>& heardWords()
    {
        static std::set<std::string> words;
        return words;
    }
    static QString& said()
    {
        static QString text;
        return text;
    }
    static std::map<QString, Routine>& routines()
    {
        static std::map<QString, Routine> all;
        return all;
    }

    QStringList m_arguments;
    QString m_program;
    QProcess m_process;
    QByteArray m_output;
    QString m_text;
    std::optional<int> m_result;
    bool m_killAtEnd = false;
    int m_cap = 90000;
    qsizetype m_scanned = 0;
    int m_expectedShown = 0;
    QStringList m_shown;
    QString m_why;
};

// Defines a child routine Name (a function of const QStringList& Args that
// returns an int) and registers it under its name.
#define KEL_TEST_CHILD_ROUTINE(Name)                                                                          \
    static int Name(const QStringList& Args);                                                               \
    [[maybe_unused]] static const bool Name##_registered = TestChild::Register(#Name, Name);                \
    static int Name([[maybe_unused]] const QStringList& Args)
