// Kept edits of a document whose file is not there (a share that dropped
// and left its mount point empty, a folder renamed away): the keep never
// makes the document's folder nor writes beside a file that is not there,
// but into the per-user folder; and a kept file that a start does not find
// stays listed until the user says to forget it (no file is ever deleted).
//
// The share is a bind mount of a folder of the test (tests that need one
// are skipped where mounting is not permitted); the session's end on a
// share that dropped is the whole program in a role, ended by SIGTERM.

#include "MainWindowFixture.h"

#include "support/ChildWindowWatch.h"
#include "support/TestChild.h"

#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>

namespace {

constexpr const char* kFolderEnv = "KEL_SHARE_ROLE_FOLDER";
constexpr const char* kDocumentEnv = "KEL_SHARE_ROLE_DOCUMENT";

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A folder of the test bound at another (mount --bind) while it is up;
// dropped (umount -l) at the end at the latest.
class BindMount
{
public:
    BindMount(QString From, QString At) : m_from(std::move(From)), m_at(std::move(At)) {}
    ~BindMount() { drop(); }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    // 0 when it is up, else the errno of the mount.
    int up()
    {
        if (m_up)
            return 0;
        if (::mount(QFile::encodeName(m_from).constData(), QFile::encodeName(m_at).constData(), nullptr, MS_BIND,
                    nullptr)
            != 0)
            return errno;
        m_up = true;
        return 0;
    }
    // The share drops: its mount point stays, empty.
    void drop()
    {
        if (m_up && ::umount2(QFile::encodeName(m_at).constData(), MNT_DETACH) == 0)
            m_up = false;
    }

private:
    QString m_from;
    QString m_at;
    bool m_up = false;
};

class KeptEditsOnAShareTest : public MainWindowTest
{
protected:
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
    // Forgets every kept document (entry and file).
    static void dropKeptDocuments()
    {
        for (const modKeptEdits::Entry& e : keptDocuments()) {
            QFile::remove(e.Kept);
            modKeptEdits::Remove(clsRegistry::Program(), modKeptEdits::DocumentValueName, e.Kept);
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

        const QList<modKeptEdits::Entry> kept = keptDocuments();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(kept.first().Source, docFile);
        ASSERT_TRUE(QFileInfo(kept.first().Kept).isFile()) << kept.first().Kept.toStdString();
        EXPECT_EQ(QFileInfo(kept.first().Kept).absolutePath(), c.beside ? docs : userFolder);
        if (!c.beside)
            EXPECT_EQ(entries(docs), left) << entries(docs).join(QLatin1Char('|')).toStdString();

        ASSERT_TRUE(c.back());
        const qsizetype before = prompts().size();
        messages.Answer({MessageBoxService::Yes});
        start();
        ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + kept.first().Kept + S("' に残っています。\n\nこの内容で開きますか?")))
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
                                  + (c.folderAway ? S("' (フォルダーが見つかりません)")
                                                  : S("' (フォルダーにファイルが見つかりません)"))))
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
    const QString content = path(QStringLiteral("share-content"));
    const QString share = path(QStringLiteral("share"));
    QDir().mkpath(content);
    QDir().mkpath(share);
    BindMount mount(content, share);
    if (const int error = mount.up(); error != 0)
        GTEST_SKIP() << "a bind mount is not permitted here: " << std::strerror(error);

    const QString keptFile = keepAnEditedDocument(QStringLiteral("share/office.qvkel"));
    ASSERT_EQ(QFileInfo(keptFile).absolutePath(), share);
    mount.drop();
    ASSERT_TRUE(entries(share).isEmpty());
    start();
    EXPECT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(notFoundWord(keptFile).isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(window->close());
    window.reset();
    EXPECT_TRUE(entries(share).isEmpty()) << entries(share).join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(keptDocuments().size(), 1);

    ASSERT_EQ(mount.up(), 0);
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

// The whole program on a document on a share: edited, the share drops
// (umount -l), the session ends (SIGTERM): the program ends by itself with
// no box, nothing is written under the empty mount point, and once the
// share is back the next start offers the edits under the document's name.
TEST_F(KeptEditsOnAShareTest, TheSessionsEndAfterTheShareDroppedKeepsTheEditsForTheNextStart)
{
    const QString content = path(QStringLiteral("share-content"));
    const QString share = path(QStringLiteral("share"));
    QDir().mkpath(content);
    QDir().mkpath(share);
    BindMount mount(content, share);
    if (const int error = mount.up(); error != 0)
        GTEST_SKIP() << "a bind mount is not permitted here: " << std::strerror(error);
    const QString file = path(QStringLiteral("share/office.qvkel"));
    start();
    saveAs(QStringLiteral("share/office.qvkel"));
    ASSERT_TRUE(window->close());
    window.reset();
    DropOpenDataFiles();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFolderEnv), dir.path());
    env.insert(QString::fromLatin1(kDocumentEnv), file);
    env.insert(QStringLiteral("HOME"), home());
    env.insert(QStringLiteral("TMPDIR"), tempFolder());
    auto run = TestChild::Role(QStringLiteral("KeptEditsOnAShareRole.DISABLED_Run"), env);
    run->launch();
    ASSERT_TRUE(run->heard("ready")) << run->Why().toStdString() << run->Output().toStdString();
    mount.drop();
    ASSERT_TRUE(entries(share).isEmpty());
    ::kill(pid_t(run->pid()), SIGTERM);
    EXPECT_TRUE(run->endsWell()) << run->Why().toStdString() << run->Output().toStdString();
    EXPECT_TRUE(entries(share).isEmpty()) << entries(share).join(QLatin1Char('|')).toStdString();

    ASSERT_EQ(mount.up(), 0);
    const QList<modKeptEdits::Entry> kept = keptDocuments();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().Source, file);
    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_TRUE(document()) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(document()->DataAccess().FileName(), file) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
    messages.Answer({MessageBoxService::No});
    ASSERT_TRUE(window->close());
    window.reset();
    EXPECT_TRUE(keptDocuments().isEmpty());
}

// The role (run only as such, see above): the whole program on the test's
// folders with the document named on its command line; once the start is
// over and the document open, 7 typed over its azimuth correction, and the
// word "ready". Every message box is told to the test as it shows.
TEST(KeptEditsOnAShareRole, DISABLED_Run)
{
    const QString document = qEnvironmentVariable(kDocumentEnv);
    if (document.isEmpty())
        GTEST_SKIP();
    const QDir folder(qEnvironmentVariable(kFolderEnv));
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, folder.filePath(QStringLiteral("registry.ini")));
    ChildWindowWatch watch;
    QTimer edits;
    bool done = false;
    QObject::connect(&edits, &QTimer::timeout, [&] {
        auto* window = dynamic_cast<frmMain*>(IMainWindow::Current());
        if (done || !window || window->Starting() || QApplication::activeModalWidget())
            return;
        done = true;
        if (!clsDataDocument::Current()) {
            TestChild::TellStuck(QStringLiteral("the document did not open"));
            return;
        }
        QApplication::setActiveWindow(window->Window());
        TypeAzimuthCorrection(*window, QStringLiteral("7"));
        TestChild::Tell("ready");
    });
    edits.start(10);
    const int code = modMain::Run(document);
    DropOpenDataFiles();
    std::fflush(nullptr);
    ::_exit(code == 0 || code == 1 ? 0 : code);
}

} // namespace
