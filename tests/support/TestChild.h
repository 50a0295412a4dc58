#pragma once
// A second process for the tests: the test program itself, started again to
// run one named child routine instead of the tests.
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
// A test process never forks itself: it has threads (the table engine's,
// Qt's), and a lock one of them held at the fork would stay taken in the
// child for ever. Waits have no time limit of their own: the test's
// timeout in CTest is the only bound, so a loaded machine never fails a
// test that would pass.

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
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
        char c;
        while (::read(STDIN_FILENO, &c, 1) > 0) {
        }
        std::fflush(nullptr);
        ::_exit(0);
    }

    // In the child: a text the routine reports with its result (a path it
    // made, say); Text() in the test.
    static void Say(const QString& Text) { said() = Text; }

    // A child that will run Routine with Args; Environment is the child's
    // whole environment (the test's own when not given).
    explicit TestChild(const QString& Routine, const QStringList& Args = {},
                       const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment())
        : m_routine(Routine), m_args(Args)
    {
        m_process.setProcessEnvironment(Environment);
        m_process.setReadChannel(QProcess::StandardOutput);
        // The child's messages reach the test's own output.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~TestChild() { release(); }
    TestChild(const TestChild&) = delete;
    TestChild& operator=(const TestChild&) = delete;

    // Starts the child and waits until it has run its routine: the result,
    // or -1 when it could not be started or ended without one.
    int start()
    {
        launch();
        return result();
    }

    // Starts the child without waiting for it; result() waits.
    void launch()
    {
        m_process.start(QCoreApplication::applicationFilePath(),
                        QStringList{QString::fromLatin1(kFlag), m_routine} + m_args);
    }

    // The routine's result once the child has reported it; -1 when the child
    // ended (or never started) without one.
    int result()
    {
        if (m_result)
            return *m_result;
        const QByteArray marker = QByteArray("\n") + kResultLine + ' ';
        for (;;) {
            m_output += m_process.readAllStandardOutput();
            const qsizetype at = m_output.indexOf(marker);
            if (at >= 0) {
                const qsizetype end = m_output.indexOf('\n', at + marker.size());
                if (end >= 0) {
                    const QList<QByteArray> parts = m_output.mid(at + marker.size(), end - at - marker.size()).split(' ');
                    bool ok = false;
                    const int value = parts.value(0).toInt(&ok);
                    m_text = QString::fromUtf8(QByteArray::fromPercentEncoding(parts.value(1)));
                    m_result = ok ? value : -1;
                    return *m_result;
                }
            }
            if (m_process.state() == QProcess::NotRunning) {
                m_output += m_process.readAllStandardOutput();
                if (m_output.indexOf(marker) < 0)
                    return *(m_result = -1);
                continue;
            }
            m_process.waitForReadyRead(-1);
        }
    }

    // The text the routine said with its result (waits for it).
    QString Text()
    {
        result();
        return m_text;
    }

    // Lets the child end and waits for it.
    void release()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        m_process.waitForFinished(-1);
    }

    // Ends the child at once, as a crash or a kill would, and waits for it.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(-1);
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

    QString m_routine;
    QStringList m_args;
    QProcess m_process;
    QByteArray m_output;
    QString m_text;
    std::optional<int> m_result;
};

// Defines a child routine Name (a function of const QStringList& Args that
// returns an int) and registers it under its name.
#define KEL_TEST_CHILD_ROUTINE(Name)                                                                          \
    static int Name(const QStringList& Args);                                                               \
    [[maybe_unused]] static const bool Name##_registered = TestChild::Register(#Name, Name);                \
    static int Name([[maybe_unused]] const QStringList& Args)
