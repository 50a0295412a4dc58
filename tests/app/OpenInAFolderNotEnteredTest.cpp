// The open of a document in a folder the user may not enter. The folder's
// permissions refuse only a user other than root (who enters every folder):
// the open runs in a child as another user.

#include "app/clsFileOperation.h"
#include "data/DocumentTestSupport.h"
#include "data/clsRegistry.h"
#include "platform/ScriptedMessageBox.h"
#include "support/TestChild.h"
#include "support/TouchFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// <file> <parent>: as another user (becomeOtherUser), the file commands
// open File; the kind of the open's failure (clsDataAccess::Failure), -1
// when it opened, -2 when the child could not become that user; the
// messages shown as its text, joined by "|".
KEL_TEST_CHILD_ROUTINE(OpenDocumentAsAnotherUser)
{
    if (!becomeOtherUser(Args.value(1).toLongLong()))
        return -2;
    ScriptedMessageBox messages;
    clsFileOperation files(nullptr, clsRegistry::Program());
    const bool opened = files.FileOpen(Args.value(0));
    QStringList shown;
    for (const auto& m : messages.Messages())
        shown << m.prompt;
    TestChild::Say(shown.join(QLatin1Char('|')));
    return opened ? -1 : int(files.LastOpenFailure());
}

namespace {

// A document in a folder without the right to be searched is there: the
// open says that the folder may not be opened, not that the document is
// missing.
TEST(OpenInAFolderNotEntered, SaysTheFolderMayNotBeOpenedNotThatTheDocumentIsMissing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("locked"));
    const QString file = folder + QStringLiteral("/office.qvkel");
    ASSERT_TRUE(TouchFile(file, QByteArray("a document")));
    giveToOtherUser(dir.path());
    // Read and written, but not searched: its names can be listed, no file
    // in it looked at.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0600), 0);

    TestChild open(QStringLiteral("OpenDocumentAsAnotherUser"), {file, QString::number(::getpid())});
    const int failure = open.start();
    const QString said = open.Text();
    open.release();
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    if (failure == -2)
        GTEST_SKIP() << "the test runs as root, whom the folder's permissions do not refuse, and cannot become user "
                     << kOtherUser << " here";
    EXPECT_EQ(failure, int(clsDataAccess::Failure::NotPermitted)) << said.toStdString();
    EXPECT_EQ(said.toStdString(),
              (QLatin1Char('\'') + file + QStringLiteral("' のフォルダを開く権限がないため、開けません。")).toStdString());
}

} // namespace
