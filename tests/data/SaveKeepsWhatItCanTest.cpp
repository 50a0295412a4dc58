// A file written over through a new file (modDataAccess::WriteFileReplacing)
// gets the old one's extended attributes, owner and group where it can; what
// it cannot keep does not stop the write, and the log says what was not
// kept and why. The process that writes is an ordinary user's (as a user
// meets it; the test runs as root, who keeps everything): a child run as
// another user.

#include "DocumentTestSupport.h"

#include "data/modDataAccess.h"
#include "support/TestChild.h"
#include "support/TouchFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const QByteArray kNewContents("the contents saved");

QStringList& warnings()
{
    static QStringList logged;
    return logged;
}

void recordWarning(QtMsgType Type, const QMessageLogContext&, const QString& Text)
{
    if (Type == QtWarningMsg)
        warnings() << Text;
}

QString errorText(int Error)
{
    return QString::fromLocal8Bit(std::strerror(Error));
}

} // namespace

// <file> <parent>: as another user (becomeOtherUser), writes the file over
// with kNewContents; 1 when written, 0 when the write failed (its error as
// the text), -2 when the child could not become that user. The warnings
// logged meanwhile are the text, joined by "|".
KEL_TEST_CHILD_ROUTINE(WriteOverAsAnotherUser)
{
    if (!becomeOtherUser(Args.value(1).toLongLong()))
        return -2;
    const QtMessageHandler before = qInstallMessageHandler(recordWarning);
    int result = 1;
    try {
        modDataAccess::WriteFileReplacing(Args.value(0), kNewContents);
    } catch (const std::exception& e) {
        warnings() << QString::fromLocal8Bit(e.what());
        result = 0;
    }
    qInstallMessageHandler(before);
    TestChild::Say(warnings().join(QLatin1Char('|')));
    return result;
}

namespace {

class SaveKeepsWhatItCanTest : public ::testing::Test
{
protected:
    // File made in the test's folder, which the child's user owns.
    QString madeFile(const QString& Name)
    {
        const QString file = dir.filePath(Name);
        EXPECT_TRUE(TouchFile(file, QByteArray("the contents before")));
        giveToOtherUser(dir.path());
        return file;
    }
    // Writes File over in the child: the warnings it logged; Skip says why
    // the child could not run as another user.
    QString writeOver(const QString& File, QString& Skip)
    {
        TestChild child(QStringLiteral("WriteOverAsAnotherUser"), {File, QString::number(::getpid())});
        const int result = child.start();
        const QString said = child.Text();
        child.release();
        if (result == -2)
            Skip = QStringLiteral("the test runs as root and cannot become user %1 here").arg(kOtherUser);
        else
            EXPECT_EQ(result, 1) << said.toStdString();
        return said;
    }

    QTemporaryDir dir;
};

// An attribute of the old file that the writer may not read (a user.*
// attribute of a file it may write but not read) is named in the log, with
// the reason; the file is written all the same.
TEST_F(SaveKeepsWhatItCanTest, AnAttributeNotKeptIsNamedInTheLog)
{
    const QString file = madeFile(QStringLiteral("attribute.qvkel"));
    const QByteArray name = QFile::encodeName(file);
    if (::setxattr(name.constData(), "user.kel.note", "kept?", 5, 0) != 0)
        GTEST_SKIP() << "the file system of the test's folder keeps no user attribute: "
                     << std::strerror(errno);
    ASSERT_EQ(::chmod(name.constData(), 0200), 0);
    QString skip;
    const QString logged = writeOver(file, skip);
    if (!skip.isEmpty())
        GTEST_SKIP() << skip.toStdString();
    EXPECT_EQ(logged.toStdString(),
              (QLatin1Char('\'') + file
               + QStringLiteral("' の拡張属性のうち、保存した新しいファイルに引き継げなかったもの: user.kel.note (")
               + errorText(EACCES) + QLatin1Char(')'))
                  .toStdString());
    ASSERT_EQ(::chmod(name.constData(), 0600), 0);
    EXPECT_EQ(fileBytes(file), kNewContents);
}

// An owner the writer cannot give the new file (root's, for an ordinary
// user) is named in the log, with the group when that could not be kept
// either (a group the writer is not in) and the reason; the file is
// written all the same.
TEST_F(SaveKeepsWhatItCanTest, AnOwnerNotKeptIsNamedInTheLog)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another owner in a folder this user may write can only be made by root";
    const struct
    {
        const char* what;
        gid_t group; // of the old file, root its owner
        const char* notKept;
    } cases[] = {
        {"the group kept", kOtherUser, "所有者"},
        {"neither kept", 0, "所有者とグループ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = madeFile(QStringLiteral("owner %1.qvkel").arg(QLatin1String(c.what)));
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 0, c.group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0);
        QString skip;
        const QString logged = writeOver(file, skip);
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
        EXPECT_EQ(logged.toStdString(),
                  (QLatin1Char('\'') + file + QStringLiteral("' の") + QString::fromUtf8(c.notKept)
                   + QStringLiteral("は、保存した新しいファイルに引き継げませんでした (") + errorText(EPERM)
                   + QStringLiteral(")。"))
                      .toStdString());
        EXPECT_EQ(fileBytes(file), kNewContents);
    }
}

} // namespace
