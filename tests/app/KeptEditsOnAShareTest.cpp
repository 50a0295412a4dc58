// Kept edits of a document whose file is not there (a share that dropped
// and left its mount point empty, a folder renamed away): the keep never
// makes the document's folder nor writes beside a file that is not there,
// but into the per-user folder, and when that cannot take it (full,
// read-only) into the home folder, then the temporary folder; and a kept
// file that a start does not find stays listed until the user says to
// forget it (no file is ever deleted). The offer says what はい does: opens
// the edits as a new document while the share is away (reconnected first,
// as the document), read-only where the document cannot be written.
//
// The share is a bind mount of a folder of the test, a full or read-only
// folder a tmpfs over it, made in the test's own mount namespace
// (TestMounts.h; tests that need one are skipped where mounting is not
// permitted); the session's end on a share that dropped is the whole
// program in a role (WholeProgramRole), ended by SIGTERM.

#include "MainWindowFixture.h"
#include "MasterDataItem.h"
#include "OneDisk.h"
#include "TestMounts.h"
#include "WholeProgramRole.h"

#include "app/modLeftOverScratch.h"
#include "data/DocumentTestSupport.h"
#include "data/TempFileRecords.h"
#include "platform/FileShareLock.h"
#include "support/FileSizeLimit.h"
#include "support/TestChild.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <csignal>
#include <optional>

namespace {

constexpr const char* kDocumentEnv = "KEL_SHARE_ROLE_DOCUMENT";
// The value the role gives the master data's item 201 ("" for none).
constexpr const char* kMasterEnv = "KEL_SHARE_ROLE_MASTER";

// Item 201 of the open master data.
QString masterItem()
{
    return MasterItem(clsDataMaster::Current()->rs一般データ.Clone());
}

// The mount namespace of this process: read before any test runs, in the
// one the process started in.
QString mountNamespace()
{
    return QFileInfo(QStringLiteral("/proc/self/ns/mnt")).symLinkTarget();
}
const QString kStartNamespace = mountNamespace();

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class KeptEditsOnAShareTest : public MainWindowTest
{
protected:
    // The share: share-content of the test's folder bound at share (made
    // first), read-only when said; "" when it is up, else why not (for the
    // test's skip).
    QString shareUp(bool ReadOnly = false)
    {
        QDir().mkpath(path(QStringLiteral("share-content")));
        if (!share)
            share.emplace(TestMounts::Mount::Bind(path(QStringLiteral("share-content")), path(QStringLiteral("share")),
                                                  ReadOnly));
        return share->up();
    }
    std::optional<TestMounts::Mount> share;
    // The folder's entries (also hidden ones).
    static QStringList entries(const QString& Folder)
    {
        return QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // The word that names File as not found, among the prompts from the
    // From-th on (a kept file's name repeats in the same second); "" when
    // none.
    QString notFoundWord(const QString& File, qsizetype From = 0) const
    {
        const QStringList words = prompts().mid(From).filter(File);
        for (const QString& w : words)
            if (w.contains(S("見つからないため、開けません")))
                return w;
        return QString();
    }
    // The working copy a list of the settings names (TempFileRecords).
    static QString workingCopy(const char* List)
    {
        return clsRegistry::Program().GetFormSetting(nullptr, QString::fromLatin1(List) + QLatin1Char('1'), QString(),
                                                     true, clsRegistry::MainKeyName());
    }
    // The start after a close that a full disk let keep no copy of the edits
    // of the master data (its item 201 set to Master) and, when Document is
    // given, of that document (its azimuth correction 7): the working copies
    // were kept under the kept files' names unless a cleaner took them
    // (CopiesTaken). The start offers the master's edits, and はい brings
    // them back, then the document's, with no word of edits lost; or it
    // names the edits lost once, each. The start after says nothing.
    void expectTheNextStartHasThem(bool CopiesTaken, const QString& Master, const QString& UserFolder,
                                   const QString& Document = QString())
    {
        const qsizetype before = prompts().size();
        if (!CopiesTaken && Document.isEmpty())
            messages.Answer({MessageBoxService::Yes});
        else if (!CopiesTaken)
            messages.Answer({MessageBoxService::Yes, MessageBoxService::Yes});
        start();
        const QStringList shown = prompts().mid(before);
        const QString all = shown.join(QLatin1Char('|'));
        const QString masterFile = QDir(UserFolder).filePath(QStringLiteral("KelMaster.qvdat"));
        if (CopiesTaken) {
            ASSERT_EQ(shown.size(), 1) << all.toStdString();
            EXPECT_TRUE(shown.first().startsWith(S("前回、保存されていなかった次の変更は、残せませんでした。")))
                << all.toStdString();
            EXPECT_EQ(shown.first().count(QLatin1Char('\'') + masterFile + S("' の変更 (")), 1) << all.toStdString();
            EXPECT_EQ(shown.first().count(S("文書 'office' の変更 (")), Document.isEmpty() ? 0 : 1) << all.toStdString();
            EXPECT_EQ(shown.first().count(S("の変更 (")), Document.isEmpty() ? 1 : 2) << all.toStdString();
            EXPECT_NE(masterItem(), Master);
        } else {
            ASSERT_EQ(shown.size(), Document.isEmpty() ? 1 : 2) << all.toStdString();
            EXPECT_FALSE(all.contains(S("残せませんでした"))) << all.toStdString();
            EXPECT_TRUE(shown.first().startsWith(S("前回の終了時に保存されていなかった '") + masterFile + S("' の変更 (")))
                << all.toStdString();
            EXPECT_TRUE(shown.first().contains(QDir(tempFolderOf()).filePath(S("KelMaster.unsaved-"))))
                << all.toStdString();
            ASSERT_TRUE(clsDataMaster::Current());
            EXPECT_EQ(masterItem(), Master);
            EXPECT_TRUE(clsDataMaster::Current()->DataAccess().Modified());
            if (!Document.isEmpty()) {
                EXPECT_TRUE(shown.last().contains(S("文書 'office' の変更 ("))) << all.toStdString();
                ASSERT_TRUE(document());
                EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
            }
            // The document's edits given up at the close; the master's are
            // saved.
            messages.Answer({MessageBoxService::No});
        }
        ASSERT_TRUE(window->close());
        window.reset();
        DropOpenDataFiles();
        const QStringList left = QDir(tempFolderOf()).entryList({QStringLiteral("*.unsaved-*"), QStringLiteral("*.notkept-*")});
        EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('|')).toStdString();
        const qsizetype after = prompts().size();
        start();
        EXPECT_EQ(prompts().size(), after) << prompts().join(QLatin1Char('|')).toStdString();
        if (!CopiesTaken) {
            EXPECT_EQ(masterItem(), Master);
        }
        ASSERT_TRUE(window->close());
        window.reset();
        DropOpenDataFiles();
    }
    // The default layout on a one-partition machine (OneDisk) at "disk"; ""
    // when it is up, else why not.
    QString oneDisk()
    {
        diskMount.emplace(path(QStringLiteral("disk")));
        return diskMount->Up();
    }
    std::optional<OneDisk> diskMount;
    // The temporary folder TMPDIR names now.
    static QString tempFolderOf() { return qEnvironmentVariable("TMPDIR"); }
    // Forgets every kept document (entry and file).
    static void dropKeptDocuments()
    {
        for (const modKeptEdits::Record& e : keptDocuments()) {
            QFile::remove(e.File);
            modKeptEdits::Remove(clsRegistry::Program(), modKeptEdits::DocumentValueName, e.File);
        }
    }
};

// The session's end when the document's file is not there: the kept file
// goes into the per-user folder, the document's folder is neither made
// again nor written into, and the next start, the document back, offers the
// edits (saying where they are) under the document's own name. A document
// that is there keeps its edits beside it.
TEST_F(KeptEditsOnAShareTest, TheKeepWritesIntoThePerUserFolderWhenTheDocumentIsNotThere)
{
    const QString docs = path(QStringLiteral("docs"));
    const QString docFile = path(QStringLiteral("docs/office.qvkel"));
    const QString away = path(QStringLiteral("away"));
    const struct
    {
        const char* what;
        // Takes the document away, and puts it back.
        std::function<bool()> leave;
        std::function<bool()> back;
        bool beside;
    } cases[] = {
        {"the folder renamed away", [&] { return QDir().rename(docs, away); }, [&] { return QDir().rename(away, docs); },
         false},
        {"the file gone from its folder (a share's empty mount point)",
         [&] { return QDir().mkpath(away) && QFile::rename(docFile, away + QStringLiteral("/office.qvkel")); },
         [&] { return QFile::rename(away + QStringLiteral("/office.qvkel"), docFile) && QDir(away).removeRecursively(); },
         false},
        {"the document there", [] { return true; }, [] { return true; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(docs);
        frmMain& w = start();
        saveAs(QStringLiteral("docs/office.qvkel"));
        TypeAzimuthCorrection(w, QStringLiteral("7"));
        const QString userFolder = w.UserDataFolder();
        ASSERT_TRUE(c.leave());
        const QStringList left = entries(docs);
        w.CloseUnattended();
        ASSERT_FALSE(w.isVisible());
        window.reset();

        const QList<modKeptEdits::Record> kept = keptDocuments();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(kept.first().Source, docFile);
        ASSERT_TRUE(QFileInfo(kept.first().File).isFile()) << kept.first().File.toStdString();
        EXPECT_EQ(QFileInfo(kept.first().File).absolutePath(), c.beside ? docs : userFolder);
        if (!c.beside) {
            EXPECT_EQ(entries(docs), left) << entries(docs).join(QLatin1Char('|')).toStdString();
        }

        ASSERT_TRUE(c.back());
        const qsizetype before = prompts().size();
        messages.Answer({MessageBoxService::Yes});
        start();
        ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + kept.first().File + S("' に残っています。\n\nこの内容で開きますか?")))
            << prompts().last().toStdString();
        ASSERT_TRUE(document());
        EXPECT_EQ(document()->DataAccess().FileName(), docFile);
        EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
        messages.Answer({MessageBoxService::No});
        ASSERT_TRUE(window->close());
        window.reset();
        EXPECT_TRUE(keptDocuments().isEmpty());
        QDir(docs).removeRecursively();
    }
}

// A kept file a start does not find (its folder renamed away, or the file
// gone from a folder that is there, as a share's mount point is when the
// share is away) is named once with why, and the user chooses: いいえ keeps
// its entry for the next start, はい forgets the entry. No file is deleted
// either way.
TEST_F(KeptEditsOnAShareTest, AKeptFileNotFoundIsForgottenOnlyWhenTheUserSaysSo)
{
    const QString stick = path(QStringLiteral("stick"));
    const QString away = path(QStringLiteral("away"));
    const struct
    {
        const char* what;
        bool folderAway;
        MessageBoxService::Result answer;
    } cases[] = {
        {"folder away, ask again", true, MessageBoxService::No},
        {"folder away, forget", true, MessageBoxService::Yes},
        {"file not in its folder, ask again", false, MessageBoxService::No},
        {"file not in its folder, forget", false, MessageBoxService::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(stick);
        const QString keptFile = keepAnEditedDocument(QStringLiteral("stick/office.qvkel"));
        ASSERT_EQ(QFileInfo(keptFile).absolutePath(), stick);
        QString movedTo;
        if (c.folderAway) {
            ASSERT_TRUE(QDir().rename(stick, away));
            movedTo = away + QLatin1Char('/') + QFileInfo(keptFile).fileName();
        } else {
            QDir().mkpath(away);
            movedTo = away + QStringLiteral("/kept.qvdat");
            ASSERT_TRUE(QFile::rename(keptFile, movedTo));
        }
        const qsizetype before = prompts().size();
        messages.Answer({c.answer});
        start();
        const QString word = notFoundWord(keptFile, before);
        ASSERT_FALSE(word.isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(word.contains(QLatin1Char('\'') + keptFile
                                  + (c.folderAway ? S("' (フォルダが見つかりません)")
                                                  : S("' (フォルダにファイルが見つかりません)"))))
            << word.toStdString();
        EXPECT_TRUE(word.contains(S("はい: 記録を消し、次回からはお尋ねしません。ファイルは削除しません。")))
            << word.toStdString();
        EXPECT_TRUE(word.contains(S("いいえ: 記録を残し、次回の起動時にもう一度お尋ねします。"))) << word.toStdString();
        ASSERT_TRUE(window->close());
        window.reset();
        EXPECT_EQ(keptDocuments().size(), c.answer == MessageBoxService::Yes ? 0 : 1);
        EXPECT_TRUE(QFileInfo(movedTo).isFile());
        dropKeptDocuments();
        QDir(stick).removeRecursively();
        QDir(away).removeRecursively();
    }
}

// A kept file beside a document on a share: the share away for one start
// (its mount point there, empty) and back for the next: the first start
// says it is not found and keeps its entry (いいえ, the answer no one
// there gives), the second offers it, and はい opens the edits.
TEST_F(KeptEditsOnAShareTest, AKeptFileOnAShareAwayForOneStartIsOfferedAtTheNext)
{
    KEL_TEST_MOUNT_UP(shareUp());
    // The share is up in the test's own namespace, never on the machine.
    ASSERT_FALSE(kStartNamespace.isEmpty());
    EXPECT_NE(mountNamespace(), kStartNamespace);
    const QString shared = path(QStringLiteral("share"));
    const QString keptFile = keepAnEditedDocument(QStringLiteral("share/office.qvkel"));
    ASSERT_EQ(QFileInfo(keptFile).absolutePath(), shared);
    share->drop();
    ASSERT_TRUE(entries(shared).isEmpty());
    start();
    EXPECT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(notFoundWord(keptFile).isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(window->close());
    window.reset();
    EXPECT_TRUE(entries(shared).isEmpty()) << entries(shared).join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(keptDocuments().size(), 1);

    ASSERT_EQ(shareUp(), QString());
    const qsizetype before = prompts().size();
    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + keptFile + S("' に残っています。")))
        << prompts().last().toStdString();
    ASSERT_TRUE(document());
    EXPECT_EQ(document()->DataAccess().FileName(), path(QStringLiteral("share/office.qvkel")));
    EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
    messages.Answer({MessageBoxService::No});
    ASSERT_TRUE(window->close());
    window.reset();
}

// Edits kept in the per-user folder while the document's share is away,
// offered at a start at which it is still away: the offer says that はい
// opens them as a new document, and that the share reconnected first opens
// them as the document. Taken so, and kept again by another session's end,
// they are still the document's: once the share is back, the next start
// opens them as the document.
TEST_F(KeptEditsOnAShareTest, EditsTakenWhileTheShareIsAwayStayTheDocumentsAtTheNextKeep)
{
    KEL_TEST_MOUNT_UP(shareUp());
    const QString file = path(QStringLiteral("share/office.qvkel"));
    frmMain& w = start();
    saveAs(QStringLiteral("share/office.qvkel"));
    TypeAzimuthCorrection(w, QStringLiteral("7"));
    share->drop();
    w.CloseUnattended();
    window.reset();
    ASSERT_EQ(keptDocuments().size(), 1);
    ASSERT_EQ(keptDocuments().first().Source, file);

    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts().last().contains(
        S("(はい: '") + file
        + S("' が見つからないため、新しい文書として開きます。取り外したドライブやネットワーク上の場所にあるときは、"
            "つなぎ直してから起動すると、'")
        + file + S("' として開けます。")))
        << prompts().last().toStdString();
    ASSERT_TRUE(document());
    EXPECT_TRUE(document()->DataAccess().NewFile());
    EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
    window->CloseUnattended();
    window.reset();
    const QList<modKeptEdits::Record> kept = keptDocuments();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().Source, file);

    ASSERT_EQ(shareUp(), QString());
    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_TRUE(document());
    EXPECT_EQ(document()->DataAccess().FileName(), file);
    EXPECT_FALSE(document()->DataAccess().NewFile());
    EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
    messages.Answer({MessageBoxService::No});
    ASSERT_TRUE(window->close());
    window.reset();
    EXPECT_TRUE(keptDocuments().isEmpty());
}

// The offer of edits kept beside a document on a share says what はい
// does: where the share may be written, the save replaces the document;
// where it is read-only, the document opens read-only and the offer says
// so, not that a save replaces it.
TEST_F(KeptEditsOnAShareTest, TheOfferSaysWhatASaveDoesToADocumentOnAReadOnlyShare)
{
    const QString content = path(QStringLiteral("share-content"));
    const QString file = path(QStringLiteral("share/office.qvkel"));
    const QString replaces = S("(はい: この内容で開きます。保存すると、保存されている内容を置き換えます。");
    const QString readOnly = S("(はい: この内容で開きます。'") + file
                             + S("' には書き込めないため、読み取り専用で開きます。変更を残すには、別の名前を付けて保存してください。");
    for (const bool shareReadOnly : {false, true}) {
        SCOPED_TRACE(shareReadOnly ? "read-only share" : "writable share");
        KEL_TEST_MOUNT_UP(shareUp());
        const QString keptFile = keepAnEditedDocument(QStringLiteral("share/office.qvkel"));
        ASSERT_EQ(QFileInfo(keptFile).absolutePath(), path(QStringLiteral("share")));
        share.reset();
        KEL_TEST_MOUNT_UP(shareUp(shareReadOnly));
        ASSERT_EQ(FileShareLock::IsReadOnlyFile(file), shareReadOnly);

        const qsizetype before = prompts().size();
        messages.Answer({MessageBoxService::Yes});
        start();
        ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
        const QString offer = prompts().last();
        EXPECT_EQ(offer.contains(replaces), !shareReadOnly) << offer.toStdString();
        EXPECT_EQ(offer.contains(readOnly), shareReadOnly) << offer.toStdString();
        ASSERT_TRUE(document());
        EXPECT_EQ(document()->DataAccess().ReadOnly(), shareReadOnly);
        EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
        messages.Answer({MessageBoxService::No});
        ASSERT_TRUE(window->close());
        window.reset();
        share.reset();
        dropKeptDocuments();
        QDir(content).removeRecursively();
        if (HasFailure())
            return;
    }
}

// The edits a save killed at its question left packed beside the document
// (its "~~~" scratch file, recorded), when the share is mounted read-only at
// the next start: the start cannot take them as kept edits there, and says
// where they are and why, at each start while it stays so; mounted
// writable again, the next start offers them, and はい opens them.
TEST_F(KeptEditsOnAShareTest, ASavesEditsOnAShareMountedReadOnlyAreSaidWhereTheyWait)
{
    KEL_TEST_MOUNT_UP(shareUp());
    frmMain& w = start();
    const QString file = saveAs(QStringLiteral("share/office.qvkel"));
    TypeAzimuthCorrection(w, QStringLiteral("7"));
    const QString packed = saveAs(QStringLiteral("share/packed.qvkel"));
    ASSERT_TRUE(window->close());
    window.reset();
    DropOpenDataFiles();
    const QString scratch = path(QStringLiteral("share/~~~office.qvkel.k1Lm2N"));
    ASSERT_TRUE(QFile::rename(packed, scratch));
    clsRegistry::Program().SaveFormSetting(
        nullptr, QString::fromLatin1(modLeftOverScratch::SaveScratchValueName),
        QString::fromUtf8(QJsonDocument(QJsonArray{scratch, file}).toJson(QJsonDocument::Compact)), true,
        clsRegistry::MainKeyName());
    share.reset();
    KEL_TEST_MOUNT_UP(shareUp(true));
    ASSERT_TRUE(FileShareLock::IsReadOnlyFile(scratch));

    const QString word = QLatin1Char('\'') + file + S("' の保存の途中で終了した実行の変更が '") + scratch
                         + S("' に残っていますが、'") + path(QStringLiteral("share"))
                         + S("' が読み取り専用でマウントされたファイルシステムにあるため、いまは開けません。"
                             "このファイルはそのまま残り、書き込めるようになった後の起動時に、この内容で開くかどうかお尋ねします。");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const qsizetype shown = prompts().size();
        start();
        EXPECT_EQ(prompts().mid(shown), QStringList{word});
        ASSERT_TRUE(window->close());
        window.reset();
        DropOpenDataFiles();
        EXPECT_TRUE(QFileInfo(scratch).isFile());
    }

    share.reset();
    KEL_TEST_MOUNT_UP(shareUp());
    const qsizetype before = prompts().size();
    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts().last().startsWith(S("前回の終了時に保存されていなかった'") + file + S("' の変更")))
        << prompts().last().toStdString();
    ASSERT_TRUE(document());
    EXPECT_EQ(document()->DataAccess().FileName(), file);
    EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
    messages.Answer({MessageBoxService::No});
    ASSERT_TRUE(window->close());
    window.reset();
    dropKeptDocuments();
}

// The whole program on a document on a share: edited, the share drops
// (umount -l), the session ends (SIGTERM): the program ends by itself with
// no box, nothing is written under the empty mount point, and once the
// share is back the next start offers the edits under the document's name.
// The kept file goes into the per-user folder; when that is full or
// read-only, into the home folder; when the home folder (with the per-user
// folder in it) is full, into the temporary folder.
TEST_F(KeptEditsOnAShareTest, TheSessionsEndAfterTheShareDroppedKeepsTheEditsForTheNextStart)
{
    KEL_TEST_MOUNT_UP(shareUp());
    const QString shared = path(QStringLiteral("share"));
    const QString file = path(QStringLiteral("share/office.qvkel"));
    const QString userFolder = start().UserDataFolder();
    saveAs(QStringLiteral("share/office.qvkel"));
    ASSERT_TRUE(window->close());
    window.reset();
    DropOpenDataFiles();
    const struct
    {
        const char* what;
        // The folder that is full or read-only ("" for none), and the one
        // that takes the kept file.
        QString refuses;
        bool readOnly;
        QString takes;
    } cases[] = {
        {"the per-user folder takes it", QString(), false, userFolder},
        {"the per-user folder full", userFolder, false, home()},
        {"the per-user folder read-only", userFolder, true, home()},
        {"the home folder full", home(), false, tempFolder()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDocumentEnv), file);
        auto run = WholeProgramRole::Launch(QStringLiteral("KeptEditsOnAShareRole.DISABLED_Run"), QStringLiteral("edit"),
                                            dir.path(), 0, env);
        ASSERT_TRUE(run->heard("ready")) << WholeProgramRole::Said(*run);
        share->drop();
        ASSERT_TRUE(entries(shared).isEmpty());
        std::optional<TestMounts::Mount> refusing;
        if (!c.refuses.isEmpty()) {
            // A few KiB: the kept document does not fit.
            refusing.emplace(TestMounts::Mount::Tmpfs(c.refuses, 4096, c.readOnly));
            ASSERT_EQ(refusing->up(), QString());
        }
        ::kill(pid_t(run->pid()), SIGTERM);
        EXPECT_TRUE(run->endsWith(0)) << WholeProgramRole::Said(*run);
        EXPECT_TRUE(entries(shared).isEmpty()) << entries(shared).join(QLatin1Char('|')).toStdString();
        refusing.reset();

        ASSERT_EQ(shareUp(), QString());
        const QList<modKeptEdits::Record> kept = keptDocuments();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(kept.first().Source, file);
        EXPECT_EQ(QFileInfo(kept.first().File).absolutePath(), c.takes) << kept.first().File.toStdString();
        const qsizetype before = prompts().size();
        messages.Answer({MessageBoxService::Yes});
        start();
        ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + kept.first().File + S("' に残っています。")))
            << prompts().last().toStdString();
        ASSERT_TRUE(document());
        EXPECT_EQ(document()->DataAccess().FileName(), file);
        EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
        messages.Answer({MessageBoxService::No});
        ASSERT_TRUE(window->close());
        window.reset();
        EXPECT_TRUE(keptDocuments().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(kept.first().File));
        // A run that failed fails the test at once.
        if (HasFailure())
            return;
    }
}

// The default layout on a one-partition machine whose disk is full: home
// (the per-user folder and the settings in ~/.config in it) and the
// temporary folder on one full disk (a tmpfs filled up), the document on a
// share that dropped, and the session's end (SIGTERM). No place takes a copy
// of the edits and the settings take no record, but the working copy holds
// the edits: it stays in the temporary folder under the kept files' name,
// and once there is room again the next start offers it, as the document's
// name alone tells whose edits they are: はい opens them as a new document.
// When even the working copy cannot be kept (a cleaner of the temporary
// folder took it, and the full disk cannot take it back), the next start
// still names the document whose edits were lost, once.
TEST_F(KeptEditsOnAShareTest, AFullDiskLeavesTheEditsInTheWorkingCopyForTheNextStart)
{
    KEL_TEST_MOUNT_UP(shareUp());
    const QString disk = path(QStringLiteral("disk"));
    ASSERT_EQ(oneDisk(), QString());
    const QString settings = clsRegistry::StorageFile(HKEY_CURRENT_USER);

    const QString file = path(QStringLiteral("share/office.qvkel"));
    start();
    saveAs(QStringLiteral("share/office.qvkel"));
    ASSERT_TRUE(window->close());
    window.reset();
    DropOpenDataFiles();
    const QDir temp(disk + QStringLiteral("/tmp"));
    for (const bool copyGone : {false, true}) {
        SCOPED_TRACE(copyGone ? "the working copy taken by a cleaner" : "the working copy there");
        ASSERT_EQ(shareUp(), QString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDocumentEnv), file);
        env.insert(QString::fromLatin1(WholeProgramRole::kSettingsEnv), settings);
        auto run = WholeProgramRole::Launch(QStringLiteral("KeptEditsOnAShareRole.DISABLED_Run"), QStringLiteral("edit"),
                                            disk, 0, env);
        ASSERT_TRUE(run->heard("ready")) << WholeProgramRole::Said(*run);
        share->drop();
        if (copyGone) {
            const QString copy = workingCopy(TempFileRecords::DocumentValueName);
            ASSERT_TRUE(copy.startsWith(temp.path())) << copy.toStdString();
            ASSERT_TRUE(QFile::remove(copy));
        }
        const QString filler = diskMount->FillUp();
        ASSERT_FALSE(filler.isEmpty());
        ::kill(pid_t(run->pid()), SIGTERM);
        EXPECT_TRUE(run->endsWith(0)) << WholeProgramRole::Said(*run);
        const QString settingsText = QString::fromUtf8(fileBytes(settings));
        ASSERT_FALSE(settingsText.isEmpty());
        EXPECT_FALSE(settingsText.contains(QStringLiteral("DocumentUnsavedFileName"))) << settingsText.toStdString();
        EXPECT_FALSE(settingsText.contains(QRegularExpression(QStringLiteral("^KeptEdits\\d*=."),
                                                              QRegularExpression::MultilineOption)))
            << settingsText.toStdString();
        EXPECT_FALSE(settingsText.contains(QStringLiteral("DocumentNotKept"))) << settingsText.toStdString();
        const QStringList left = temp.entryList({QStringLiteral("office.unsaved-*.qvdat")});
        ASSERT_EQ(left.size(), copyGone ? 0 : 1) << entries(temp.path()).join(QLatin1Char('|')).toStdString();

        // Room again, and the share back.
        ASSERT_TRUE(QFile::remove(filler));
        ASSERT_EQ(shareUp(), QString());
        const qsizetype before = prompts().size();
        if (!copyGone)
            messages.Answer({MessageBoxService::Yes});
        start();
        ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
        const QString word = prompts().last();
        if (copyGone) {
            EXPECT_TRUE(word.startsWith(S("前回、保存されていなかった次の変更は、残せませんでした。"
                                          "\n\n文書 'office' の変更 (")))
                << word.toStdString();
            EXPECT_EQ(word.count(S("の変更 (")), 1) << word.toStdString();
            EXPECT_FALSE(document() && document()->DataAccess().Modified());
        } else {
            const QString keptFile = temp.filePath(left.first());
            EXPECT_TRUE(word.contains(S("文書 'office' の変更 (")));
            EXPECT_TRUE(word.contains(QLatin1Char('\'') + keptFile + S("' に残っています。"))) << word.toStdString();
            EXPECT_TRUE(word.contains(S("新しい文書として開きます。"))) << word.toStdString();
            ASSERT_TRUE(document());
            EXPECT_TRUE(document()->DataAccess().NewFile());
            EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
            // Given up at the close: the kept file goes.
            messages.Answer({MessageBoxService::No});
        }
        ASSERT_TRUE(window->close());
        window.reset();
        DropOpenDataFiles();
        EXPECT_TRUE(temp.entryList({QStringLiteral("office.*.qvdat")}).isEmpty())
            << entries(temp.path()).join(QLatin1Char('|')).toStdString();
        // Named once: the start after says nothing.
        const qsizetype after = prompts().size();
        start();
        EXPECT_EQ(prompts().size(), after) << prompts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(window->close());
        window.reset();
        DropOpenDataFiles();
        if (HasFailure())
            return;
    }
}

// The whole disk full (home with the per-user folder and the settings, the
// temporary folder and the saved document's folder: one tmpfs filled to its
// last byte) with edits of the document and of the master data, and the
// session's end (SIGTERM): no copy fits and the settings take no entry nor
// record, but the working copies, kept under the kept files' names, hold
// the edits: the next start offers the master's (はい brings them back) and
// the document's, with no word that edits were lost. With the working
// copies taken by a cleaner first, the next start names both edits once.
TEST_F(KeptEditsOnAShareTest, AWholeFullDiskKeepsTheMastersAndTheDocumentsEditsForTheNextStart)
{
    const QString disk = path(QStringLiteral("disk"));
    KEL_TEST_MOUNT_UP(oneDisk());
    ASSERT_TRUE(QDir().mkpath(disk + QStringLiteral("/home/docs")));
    const QString settings = clsRegistry::StorageFile(HKEY_CURRENT_USER);
    const QString file = path(QStringLiteral("disk/home/docs/office.qvkel"));
    const QString userFolder = start().UserDataFolder();
    saveAs(QStringLiteral("disk/home/docs/office.qvkel"));
    ASSERT_TRUE(window->close());
    window.reset();
    DropOpenDataFiles();
    const struct
    {
        bool copiesTaken;
        const char* master;
    } cases[] = {{false, "13,14"}, {true, "15,16"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copiesTaken ? "the working copies taken by a cleaner" : "the working copies there");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDocumentEnv), file);
        env.insert(QString::fromLatin1(kMasterEnv), QString::fromLatin1(c.master));
        env.insert(QString::fromLatin1(WholeProgramRole::kSettingsEnv), settings);
        auto run = WholeProgramRole::Launch(QStringLiteral("KeptEditsOnAShareRole.DISABLED_Run"), QStringLiteral("edit"),
                                            disk, 0, env);
        ASSERT_TRUE(run->heard("ready")) << WholeProgramRole::Said(*run);
        if (c.copiesTaken) {
            for (const char* list : {TempFileRecords::DocumentValueName, TempFileRecords::MasterValueName})
                ASSERT_TRUE(QFile::remove(workingCopy(list))) << list;
        }
        const QString filler = diskMount->FillUp();
        ASSERT_FALSE(filler.isEmpty());
        ::kill(pid_t(run->pid()), SIGTERM);
        EXPECT_TRUE(run->endsWith(0)) << WholeProgramRole::Said(*run);
        ASSERT_TRUE(QFile::remove(filler));
        expectTheNextStartHasThem(c.copiesTaken, QString::fromLatin1(c.master), userFolder, file);
        if (HasFailure())
            return;
    }
}

// The same without a mount, so that a user who may not mount runs it too:
// the process's file-size limit (which holds for root as well) lets no
// file grow past 64 KiB, so no copy of the master data fits; the master's
// working copy is kept by its rename, or, taken by a cleaner first, cannot
// be written again. The settings file is smaller and takes the entry or the
// record (a settings file cut at the limit is no full disk to copy); the
// entry is then dropped, as the full disk's settings refuse it. The next
// start offers the master's edits, or names them once.
TEST_F(KeptEditsOnAShareTest, AFullDiskWithoutAMountKeepsTheMastersEditsForTheNextStart)
{
    for (const bool copyTaken : {false, true}) {
        SCOPED_TRACE(copyTaken ? "the working copy taken by a cleaner" : "the working copy there");
        const QString value = copyTaken ? QStringLiteral("15,16") : QStringLiteral("13,14");
        frmMain& w = start();
        const QString userFolder = w.UserDataFolder();
        SetMasterItem(value);
        const QString copy = workingCopy(TempFileRecords::MasterValueName);
        ASSERT_GT(QFileInfo(copy).size(), 64 << 10);
        ASSERT_LT(QFileInfo(clsRegistry::StorageFile(HKEY_CURRENT_USER)).size(), 32 << 10);
        if (copyTaken) {
            ASSERT_TRUE(QFile::remove(copy));
        }
        {
            FileSizeLimit full(64 << 10);
            w.CloseUnattended();
        }
        ASSERT_FALSE(w.isVisible());
        window.reset();
        DropOpenDataFiles();
        const QList<modKeptEdits::Record> kept = modKeptEdits::List(clsRegistry::Program(), modKeptEdits::MasterValueName);
        ASSERT_EQ(kept.size(), copyTaken ? 0 : 1);
        // Edits lost are recorded both ways: in the settings, and by an empty
        // mark in the temporary folder should the settings not take the
        // record (each names them alone: see the marks' test below).
        const QList<modKeptEdits::Record> lost =
            modKeptEdits::NotKeptList(clsRegistry::Program());
        ASSERT_EQ(lost.size(), copyTaken ? 1 : 0);
        if (copyTaken) {
            EXPECT_EQ(lost.first().Source, QDir(userFolder).filePath(QStringLiteral("KelMaster.qvdat")));
        }
        EXPECT_EQ(QDir(tempFolderOf()).entryList({QStringLiteral("KelMaster.notkept-*.qvdat")}).size(), copyTaken ? 1 : 0);
        for (const modKeptEdits::Record& e : kept)
            modKeptEdits::Remove(clsRegistry::Program(), modKeptEdits::MasterValueName, e.File);
        expectTheNextStartHasThem(copyTaken, value, userFolder);
        if (HasFailure())
            return;
    }
}

// A record that edits were kept nowhere which the full disk kept from going
// once the working copy was kept under the kept files' name, with the time
// of the run's first record of those edits (the record's own, or the one a
// later record of the run holds): the start offers the edits and names
// nothing as lost, and the record goes. A record of another time, or of
// another document, is named.
TEST_F(KeptEditsOnAShareTest, ARecordOfEditsAKeptFileOfItsTimeHoldsIsNotNamed)
{
    const struct
    {
        const char* what;
        const char* time;
        const char* first;
        const char* source;
        bool named;
    } cases[] = {
        {"the kept file's time and document", "2026/12/14 10:00:00", "", "/docs/office.qvkel", false},
        {"a new document at the kept file's time", "2026/12/14 10:00:00", "", "", false},
        {"a later record of the run whose first is the kept file's time", "2026/12/14 10:00:02", "2026/12/14 10:00:00",
         "/docs/office.qvkel", false},
        {"another time", "2026/12/14 09:59:59", "", "/docs/office.qvkel", true},
        {"a later record of a run whose first is another time", "2026/12/14 10:00:00", "2026/12/14 09:59:58",
         "/docs/office.qvkel", true},
        {"another document", "2026/12/14 10:00:00", "", "/docs/other.qvkel", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString keptFile = QDir(tempFolder()).filePath(QStringLiteral("office.unsaved-20261214-100000.qvdat"));
        ASSERT_TRUE(QFile::copy(provideProgramFile("KelDocument.qvdat"), keptFile));
        const modKeptEdits::Record record = modKeptEdits::Record::NotKeptAt(QString::fromLatin1(c.time), QString::fromLatin1(c.source),
                                           S("'/nowhere' にファイルを作成できません。"), QString::fromLatin1(c.first));
        modKeptEdits::AddNotKept(clsRegistry::Program(), record);
        const qsizetype before = prompts().size();
        start();
        const QStringList shown = prompts().mid(before);
        EXPECT_EQ(shown.filter(S("前回、保存されていなかった次の変更は、残せませんでした。")).size(), c.named ? 1 : 0)
            << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(shown.filter(QLatin1Char('\'') + keptFile + S("' に残っています。")).size(), 1)
            << shown.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(window->close());
        window.reset();
        EXPECT_TRUE(modKeptEdits::NotKeptList(clsRegistry::Program()).isEmpty());
        ASSERT_TRUE(QFile::remove(keptFile));
        if (HasFailure())
            return;
    }
}

// A mark of edits kept nowhere that no record names (the settings took
// none): the start names whose edits they were, once, a per-user data
// file's by that file, a document's by its name; the mark goes.
TEST_F(KeptEditsOnAShareTest, AMarkOfEditsKeptNowhereNamesWhoseTheyWere)
{
    const QString userFolder = start().UserDataFolder();
    ASSERT_TRUE(window->close());
    window.reset();
    DropOpenDataFiles();
    const struct
    {
        const char* base;
        QString whose;
    } cases[] = {
        {"KelMaster", QLatin1Char('\'') + QDir(userFolder).filePath(QStringLiteral("KelMaster.qvdat")) + QLatin1Char('\'')},
        {"KelUserData", QLatin1Char('\'') + QDir(userFolder).filePath(QStringLiteral("KelUserData.qvdat")) + QLatin1Char('\'')},
        {"office", S("文書 'office'")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        const QString mark = QDir(tempFolder()).filePath(QLatin1String(c.base) + QStringLiteral(".notkept-20261214-100000.qvdat"));
        {
            QFile f(mark);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const qsizetype before = prompts().size();
        start();
        const QStringList shown = prompts().mid(before);
        ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(shown.first().startsWith(S("前回、保存されていなかった次の変更は、残せませんでした。\n\n")
                                             + c.whose + S(" の変更 (2026/12/14 10:00:00)")))
            << shown.first().toStdString();
        ASSERT_TRUE(window->close());
        window.reset();
        DropOpenDataFiles();
        EXPECT_FALSE(QFileInfo::exists(mark));
        if (HasFailure())
            return;
    }
}

// Edits kept in the temporary folder whose file is gone at the next start
// (a restart empties that folder): the word says it is gone from the
// temporary folder, not that reconnecting a drive gives it back.
// The per-user folder and the home folder refuse the kept file without a
// mount, so that a user who may not mount runs it too: HOME names a file
// at the close (no folder can be made in it, for root neither).
TEST_F(KeptEditsOnAShareTest, AKeptFileGoneFromTheTemporaryFolderIsSaidToBeGoneFromIt)
{
    frmMain& w = start();
    TypeAzimuthCorrection(w, QStringLiteral("7"));
    const QString notAFolder = path(QStringLiteral("home-a-file"));
    {
        QFile f(notAFolder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", QFile::encodeName(notAFolder));
    if (!dataHome.isEmpty())
        qputenv("XDG_DATA_HOME", QFile::encodeName(notAFolder + QStringLiteral("/.local/share")));
    w.CloseUnattended();
    window.reset();
    qputenv("HOME", QFile::encodeName(home()));
    if (!dataHome.isEmpty())
        qputenv("XDG_DATA_HOME", dataHome);
    const QList<modKeptEdits::Record> kept = keptDocuments();
    ASSERT_EQ(kept.size(), 1);
    ASSERT_EQ(QFileInfo(kept.first().File).absolutePath(), tempFolder());
    ASSERT_TRUE(QFile::remove(kept.first().File));
    start();
    const QString word = notFoundWord(kept.first().File);
    ASSERT_FALSE(word.isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(word.contains(QLatin1Char('\'') + kept.first().File + S("' (一時フォルダからなくなっています。")))
        << word.toStdString();
    EXPECT_FALSE(word.contains(S("つなぎ直して"))) << word.toStdString();
}

// The role (run only as such, see above): the whole program with the
// document named on its command line; once the start is over and the
// document open, 7 typed over its azimuth correction (and the master data's
// item 201 set, when the test names a value), and the word "ready".
TEST(KeptEditsOnAShareRole, DISABLED_Run)
{
    if (WholeProgramRole::Name().isEmpty())
        GTEST_SKIP();
    WholeProgramRole::Steps steps;
    steps.CommandLine = qEnvironmentVariable(kDocumentEnv);
    steps.Started = [](frmMain& window) {
        if (!clsDataDocument::Current()) {
            TestChild::TellStuck(QStringLiteral("the document did not open"));
            return;
        }
        QApplication::setActiveWindow(window.Window());
        TypeAzimuthCorrection(window, QStringLiteral("7"));
        if (const QString master = qEnvironmentVariable(kMasterEnv); !master.isEmpty())
            SetMasterItem(master);
        TestChild::Tell("ready");
    };
    WholeProgramRole::Run(steps);
}

} // namespace
