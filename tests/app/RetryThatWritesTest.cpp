// A save of the document that fails and then writes on 再試行: once the
// document is written, nothing of what it wrote stays as kept edits, and
// the next start offers nothing.

#include "DocumentAzimuthEdit.h"
#include "MainWindowFixture.h"
#include "TestMounts.h"

#include "app/modLeftOverScratch.h"
#include "data/DocumentTestSupport.h"
#include "support/ActingMessageBox.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A folder made read-only and writable again: by a read-only bind mount of
// it over itself for root (who writes past every folder's mode), else by
// its mode.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString& Folder) : m_folder(Folder)
    {
        if (::geteuid() == 0)
            m_mount.emplace(TestMounts::Mount::Bind(Folder, Folder, true));
    }
    ~ReadOnlyFolder() { writable(); }
    // "" when it can be made read-only here, else why not.
    QString Refused()
    {
        if (!m_mount)
            return QString();
        const QString why = m_mount->up();
        m_mount->drop();
        return why;
    }
    void readOnly()
    {
        if (m_mount)
            m_mount->up();
        else
            ::chmod(QFile::encodeName(m_folder).constData(), 0555);
    }
    void writable()
    {
        if (m_mount)
            m_mount->drop();
        else
            ::chmod(QFile::encodeName(m_folder).constData(), 0755);
    }

private:
    QString m_folder;
    std::optional<TestMounts::Mount> m_mount;
};

class RetryThatWritesTest : public MainWindowTest
{
};

// The save's question whether to write over another program's version
// answered はい after the document's folder was made read-only while it
// waited: the new file cannot take the document's place, nor its scratch
// file be removed there. The folder writable again, 再試行 writes the
// document with the edits. No scratch file stays beside it, no kept edits
// are listed, and the next start offers nothing.
TEST_F(RetryThatWritesTest, ARetryThatWritesLeavesNothingOffered)
{
    const QString folder = path(QStringLiteral("docs"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ReadOnlyFolder readOnly(folder);
    if (const QString why = readOnly.Refused(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    frmMain& w = start();
    const QString file = saveAs(QStringLiteral("docs/office.qvkel"));
    // The window the file dialog left takes the keys again.
    w.activateWindow();
    QApplication::processEvents();
    TypeAzimuthCorrection(w, QStringLiteral("7"));
    // Another program writes another version in place.
    const QByteArray theirs = fileBytes(file) + "theirs";
    writeBytes(file, theirs);

    messages.Answer({MessageBoxService::Yes, MessageBoxService::Retry});
    const qsizetype before = prompts().size();
    {
        const ActingMessageBox during([&](int Shown) {
            if (Shown == 1)
                readOnly.readOnly();
            else
                readOnly.writable();
        });
        w.CommandDo(QStringLiteral("Save"));
    }
    readOnly.writable();
    ASSERT_EQ(prompts().size(), before + 2) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts()[before], clsDataAccess::OverOtherVersionText(file));
    ASSERT_TRUE(document());
    EXPECT_FALSE(document()->DataAccess().Modified());
    EXPECT_NE(fileBytes(file), theirs);
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("~~~*")}, QDir::Files | QDir::Hidden).isEmpty())
        << QDir(folder).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(keptDocuments().isEmpty());
    EXPECT_TRUE(modLeftOverScratch::WaitingScratches(clsRegistry::Program()).isEmpty());
    ASSERT_TRUE(w.close());
    window.reset();
    EXPECT_TRUE(keptDocuments().isEmpty());

    const qsizetype shown = prompts().size();
    start();
    EXPECT_EQ(prompts().size(), shown) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("office.unsaved-*")}, QDir::Files).isEmpty());
}

} // namespace
