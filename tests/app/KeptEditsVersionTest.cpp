// The version of the document's file that kept edits were made on goes with
// them through every keep: the working copy kept in place of a kept file,
// and the edits of a document whose file was missing at the start, taken
// as a new document and kept again; the save after they are taken at a
// later start compares the file with it.

#include "DocumentAzimuthEdit.h"
#include "MainWindowFixture.h"
#include "TestMounts.h"

#include "app/modKeptEdits.h"
#include "platform/FileVersion.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <optional>

namespace {

class KeptEditsVersionTest : public MainWindowTest
{
protected:
    // Saves the open document as Name and types an edit into it.
    QString savedAndEdited(frmMain& Window, const QString& Name)
    {
        const QString file = saveAs(Name);
        // The window the file dialog left takes the keys again.
        Window.activateWindow();
        QApplication::processEvents();
        TypeAzimuthCorrection(Window, QStringLiteral("7"));
        return file;
    }
    QByteArray bytesOf(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// No place takes a kept file (the document's folder is gone, the home and
// the temporary folder are full): the working copy itself is kept, with
// the version of the file the edits were made on.
TEST_F(KeptEditsVersionTest, TheWorkingCopyKeptInPlaceOfAFileRecordsTheVersionOfTheEdits)
{
    QDir().mkpath(path(QStringLiteral("docs")));
    frmMain& w = start();
    const QString file = savedAndEdited(w, QStringLiteral("docs/office.qvkel"));
    const std::optional<FileVersion> saved = FileVersion::Take(file);
    ASSERT_TRUE(saved && !saved->digest.isEmpty());
    ASSERT_TRUE(QDir().rename(path(QStringLiteral("docs")), path(QStringLiteral("away"))));
    const QString refusingTemp = path(QStringLiteral("tmp-refusing"));
    std::optional<TestMounts::Mount> homeMount(TestMounts::Mount::Tmpfs(home(), 4096));
    std::optional<TestMounts::Mount> tempMount(TestMounts::Mount::Tmpfs(refusingTemp, 4096));
    for (auto* m : {&homeMount, &tempMount})
        KEL_TEST_MOUNT_UP((*m)->up());
    qputenv("TMPDIR", QFile::encodeName(refusingTemp));
    w.CloseUnattended();
    qputenv("TMPDIR", QFile::encodeName(tempFolder()));
    tempMount.reset();
    homeMount.reset();
    window.reset();
    const QList<modKeptEdits::Record> kept = keptDocuments();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(QFileInfo(kept.first().File).absolutePath(), tempFolder());
    EXPECT_EQ(kept.first().Source, file);
    ASSERT_TRUE(kept.first().Version);
    EXPECT_TRUE(kept.first().Version->SameBytes(*saved));
    EXPECT_TRUE(kept.first().Version->SameFile(*saved));
}

// The document's file is missing at the start that takes its kept edits:
// they open as a new document and the session's end keeps them again as
// the file's, with the version they were made on. The file back, holding
// another program's version, the save after the next start takes them asks
// whether to write over it (No keeps that program's file).
TEST_F(KeptEditsVersionTest, EditsTakenAsANewDocumentCarryTheirVersionToTheNextKeepAndSave)
{
    QDir().mkpath(path(QStringLiteral("docs")));
    frmMain& w = start();
    const QString file = savedAndEdited(w, QStringLiteral("docs/office.qvkel"));
    const std::optional<FileVersion> saved = FileVersion::Take(file);
    ASSERT_TRUE(saved && !saved->digest.isEmpty());
    w.CloseUnattended();
    window.reset();
    ASSERT_EQ(keptDocuments().size(), 1);

    const QString away = path(QStringLiteral("docs/office.away"));
    ASSERT_TRUE(QFile::rename(file, away));
    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_TRUE(document());
    ASSERT_TRUE(document()->DataAccess().NewFile());
    EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
    window->CloseUnattended();
    window.reset();
    QList<modKeptEdits::Record> kept = keptDocuments();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().Source, file);
    ASSERT_TRUE(kept.first().Version);
    EXPECT_TRUE(kept.first().Version->SameBytes(*saved));

    ASSERT_TRUE(QFile::rename(away, file));
    const QByteArray theirs = bytesOf(file) + "theirs";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(theirs);
    }
    messages.Answer({MessageBoxService::Yes, MessageBoxService::No});
    const qsizetype before = prompts().size();
    start();
    ASSERT_TRUE(document());
    EXPECT_FALSE(document()->DataAccess().NewFile());
    window->CommandDo(QStringLiteral("Save"));
    ASSERT_EQ(prompts().size(), before + 2) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts().last(), TakenDocumentOverAnotherVersionText(file));
    EXPECT_EQ(bytesOf(file), theirs);
    EXPECT_TRUE(document()->DataAccess().Modified());
    window->CloseUnattended();
    window.reset();
}

// Kept edits of a file missing at the start, taken as a new document, and
// then given up (ファイル › 新規, いいえ to saving them): the new document
// the user goes on with is no one's edits. Kept at the session's end, its
// edits are a new document's, with no version of any file.
TEST_F(KeptEditsVersionTest, EditsGivenUpTakeTheirVersionWithThem)
{
    QDir().mkpath(path(QStringLiteral("docs")));
    frmMain& w = start();
    const QString file = savedAndEdited(w, QStringLiteral("docs/office.qvkel"));
    w.CloseUnattended();
    window.reset();
    ASSERT_EQ(keptDocuments().size(), 1);
    ASSERT_TRUE(keptDocuments().first().Version.has_value());
    ASSERT_TRUE(QFile::rename(file, path(QStringLiteral("docs/office.away"))));

    // Take them (はい), then give them up at ファイル › 新規 (いいえ).
    messages.Answer({MessageBoxService::Yes, MessageBoxService::No});
    const qsizetype shown = prompts().size();
    frmMain& next = start();
    ASSERT_TRUE(document());
    ASSERT_TRUE(document()->DataAccess().NewFile());
    next.CommandDo(QStringLiteral("New"));
    ASSERT_EQ(prompts().size(), shown + 2) << prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(document());
    EXPECT_FALSE(document()->DataAccess().Modified());
    EXPECT_TRUE(keptDocuments().isEmpty());
    next.activateWindow();
    QApplication::processEvents();
    TypeAzimuthCorrection(next, QStringLiteral("9"));
    next.CloseUnattended();
    window.reset();
    const QList<modKeptEdits::Record> kept = keptDocuments();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept.first().Source.isEmpty()) << kept.first().Source.toStdString();
    EXPECT_FALSE(kept.first().Version.has_value());
}

} // namespace
