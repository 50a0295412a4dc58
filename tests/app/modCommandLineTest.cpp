// The document named on the command line: the rules that pick the file out
// of the line, a relative name taken from the folder the program was started
// from, and the real program started on a relative name from another folder.
#include "MainWindowFixture.h"

#include "app/modCommandLine.h"
#include "support/TestChild.h"
#include "support/TouchFile.h"

#include <QProcess>
#include <QThread>

namespace {

TEST(CommandLine, RelativeNamesAreTakenFromTheStartFolder)
{
    QTemporaryDir dir;
    const QString start = dir.filePath(QStringLiteral("start"));
    ASSERT_TRUE(TouchFile(start + QStringLiteral("/docs/office.qvkel")));
    ASSERT_TRUE(TouchFile(start + QStringLiteral("/my docs/a b.qvkel")));
    // A folder (or a pipe) of the whole name is what the line names: the
    // open says what it is.
    ASSERT_TRUE(QDir().mkpath(start + QStringLiteral("/my docs/old plans.qvkel")));
    // The working folder (the program folder by then) holds files of the
    // same relative names: they are not the ones meant.
    const QString working = dir.filePath(QStringLiteral("program"));
    ASSERT_TRUE(TouchFile(working + QStringLiteral("/docs/office.qvkel")));
    ASSERT_TRUE(TouchFile(working + QStringLiteral("/my")));
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working));

    const QString absolute = start + QStringLiteral("/docs/office.qvkel");
    const struct {
        QString line;
        QString startFolder;
        QString path;
    } cases[] = {
        {QStringLiteral("docs/office.qvkel"), start, absolute},
        {QStringLiteral("  ./docs/../docs/office.qvkel  "), start, absolute},
        {QStringLiteral("\"docs/office.qvkel\""), start, absolute},
        // Whole when that file exists in the start folder, else cut at the
        // first blank (and the part before it taken from the start folder).
        {QStringLiteral("my docs/a b.qvkel"), start, start + QStringLiteral("/my docs/a b.qvkel")},
        {QStringLiteral("\"my docs/a b.qvkel\""), start, start + QStringLiteral("/my docs/a b.qvkel")},
        {QStringLiteral("my docs/none.qvkel"), start, start + QStringLiteral("/my")},
        {QStringLiteral("my docs/old plans.qvkel"), start, start + QStringLiteral("/my docs/old plans.qvkel")},
        {QStringLiteral("\"docs/office.qvkel\" /x"), start, start + QStringLiteral("/\"docs/office.qvkel\"")},
        // An absolute name stays as it is.
        {absolute, working, absolute},
        {QLatin1Char('"') + absolute + QLatin1Char('"'), working, absolute},
        // Without a start folder the working folder counts.
        {QStringLiteral("docs/office.qvkel"), QString(), QStringLiteral("docs/office.qvkel")},
        {QStringLiteral("   "), start, QString()},
        {QString(), start, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString() + " from " + c.startFolder.toStdString());
        EXPECT_EQ(modCommandLine::DocumentPath(c.line, c.startFolder), c.path);
    }
    QDir::setCurrent(saved);
}

// The program itself (its program folder holds the data files of the build),
// started in a folder that holds docs/ on the relative name docs/...: it
// opens that document, which goes to the head of the recent files.
TEST_F(MainWindowTest, TheProgramOpensARelativeNameFromTheFolderItWasStartedIn)
{
    start();
    QDir().mkpath(path(QStringLiteral("work/docs")));
    const QString file = saveAs(QStringLiteral("work/docs/office.qvkel"));
    ASSERT_TRUE(QFileInfo(file).isFile());
    window->close();
    window.reset();

    const QString child = path(QStringLiteral("child"));
    QDir().mkpath(child + QStringLiteral("/tmp"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), child);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), child + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), child + QStringLiteral("/data"));
    env.insert(QStringLiteral("TMPDIR"), child + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ja_JP.UTF-8"));
    QProcess program;
    TestChild::EndWithTest(program);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(path(QStringLiteral("work")));
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(KEL_PROGRAM_DIR "/Kel"), {QStringLiteral("docs/office.qvkel")});
    ASSERT_TRUE(program.waitForStarted(-1));

    // The program's settings, read until the document is listed there (a
    // message that it is not found would wait for an answer instead).
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, child + QStringLiteral("/config/Kelvane/registry.ini"));
    QStringList recent;
    while (program.state() == QProcess::Running) {
        recent.clear();
        clsRegistry::Program().GetFileHistory(recent);
        if (!recent.isEmpty())
            break;
        QThread::msleep(100);
    }
    const bool running = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished(-1);
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, path(QStringLiteral("registry.ini")));
    EXPECT_TRUE(running) << program.readAll().toStdString();
    ASSERT_FALSE(recent.isEmpty()) << "the document did not open";
    EXPECT_EQ(QFileInfo(recent.value(0)).canonicalFilePath(), QFileInfo(file).canonicalFilePath())
        << recent.value(0).toStdString();
}

} // namespace
