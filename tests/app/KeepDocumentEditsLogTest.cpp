// The keep of a document's edits that no one answers (the session's end,
// the session manager's commit request): an entry the open page refuses is
// named in the log, the page's words go to the log instead of a box, a
// page whose store fails still leaves the document kept, and edits that no
// place takes are named in the log and at the next start, with why.

#include "MainWindowFixture.h"
#include "TestMounts.h"
#include "WholeProgramRole.h"

#include "data/DocumentTestSupport.h"
#include "pages/data/SeriesDropTreeView.h"
#include "pages/data/SeriesTreeRules.h"
#include "pages/data/frm系統登録.h"
#include "support/FileSizeLimit.h"
#include "support/TestChild.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QMessageBox>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The log line of an entry a keep left at its earlier value.
QString refusedLine(const char* Entry)
{
    return QLatin1Char('\'') + S(Entry) + S("' の入力は保存できないため、前の値のまま残しました。");
}

// Qt's messages (the program's log) while it lives, besides their usual way.
class LogCapture
{
public:
    LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::handle)) { current() = this; }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& Lines() const { return m_lines; }
    QString Text() const { return m_lines.join(QLatin1Char('\n')); }

private:
    static LogCapture*& current()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
    {
        if (LogCapture* capture = current()) {
            capture->m_lines << Message;
            if (capture->m_previous)
                capture->m_previous(Type, Context, Message);
        }
    }

    QtMessageHandler m_previous;
    QStringList m_lines;
};

// Calls Then while the message with Prompt waits on screen (a close request
// that comes while the user reads a refusal), then answers it OK; every
// other message gets the safe answer. The prompts shown are kept.
class WordOnScreen final : public MessageBoxService
{
public:
    WordOnScreen(QString Prompt, std::function<void()> Then)
        : m_prompt(std::move(Prompt)), m_then(std::move(Then)), m_previous(&MessageBoxService::Current())
    {
        MessageBoxService::SetCurrent(this);
    }
    ~WordOnScreen() override { MessageBoxService::SetCurrent(m_previous); }
    Result Show(const QString& Prompt, int Style, const QString&) override
    {
        shown << Prompt;
        if (Prompt == m_prompt && m_then)
            std::exchange(m_then, nullptr)();
        return SafeAnswer(Style);
    }
    QStringList shown;

private:
    QString m_prompt;
    std::function<void()> m_then;
    MessageBoxService* m_previous;
};

class KeepDocumentEditsLogTest : public MainWindowTest
{
protected:
    // Makes every place a keep tries after the document's folder refuse the
    // kept file: the home folder (the per-user folder in it) and the
    // temporary folder (the one TMPDIR names from now on) are read-only or
    // full (a tmpfs of a few KiB over each); and the folder of the working
    // copies may not be written (a read-only bind of it over itself), so
    // that not even the working copy can be kept. "" when done, else why
    // not (for the test's skip).
    QString refuseThePlaces(bool ReadOnly)
    {
        homeMount.emplace(TestMounts::Mount::Tmpfs(home(), 4096, ReadOnly));
        tempMount.emplace(TestMounts::Mount::Tmpfs(refusingTemp(), 4096, ReadOnly));
        copiesMount.emplace(TestMounts::Mount::Bind(tempFolder(), tempFolder(), true));
        for (auto* m : {&homeMount, &tempMount, &copiesMount})
            if (const QString why = (*m)->up(); !why.isEmpty())
                return why;
        qputenv("TMPDIR", QFile::encodeName(refusingTemp()));
        return QString();
    }
    void givePlacesBack()
    {
        qputenv("TMPDIR", QFile::encodeName(tempFolder()));
        copiesMount.reset();
        tempMount.reset();
        homeMount.reset();
    }
    QString refusingTemp() const { return path(QStringLiteral("tmp-refusing")); }
    static QList<modKeptEdits::Record> notKept()
    {
        return modKeptEdits::NotKeptList(clsRegistry::Program());
    }
    std::optional<TestMounts::Mount> homeMount;
    std::optional<TestMounts::Mount> tempMount;
    std::optional<TestMounts::Mount> copiesMount;

    // The systems page of Window with the rename of its first system under
    // the root begun and its name deleted in the editor (an empty name,
    // which the tree refuses).
    frm系統登録* emptyARename(frmMain& Window)
    {
        Window.ShowDocumentPage(7);
        auto* page = dynamic_cast<frm系統登録*>(Window.CurrentPage());
        if (!page || page->tvwTree->topLevelItemCount() == 0 || page->tvwTree->topLevelItem(0)->childCount() == 0)
            return nullptr;
        page->tvwTree->setCurrentItem(page->tvwTree->topLevelItem(0)->child(0));
        QApplication::processEvents();
        page->cmdTreeName->click();
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : page->tvwTree->viewport()->findChildren<QLineEdit*>())
            if (!e->isHidden())
                editor = e;
        if (!editor)
            return nullptr;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        return page;
    }
    // The name of the systems page's first system under the root as the
    // document's model holds it.
    static QString firstSystemName(frm系統登録& Page)
    {
        QTreeWidgetItem* node = Page.tvwTree->topLevelItem(0)->child(0);
        return node ? node->text(0) : QString();
    }
};

// The session's end while the design page refuses its azimuth correction:
// the log names the entry left at its earlier value.
TEST_F(KeepDocumentEditsLogTest, TheLogNamesAnEntryThePageLeftAtItsEarlierValue)
{
    frmMain& w = start();
    TypeAzimuthCorrection(w, QStringLiteral("99"));
    LogCapture log;
    w.CloseUnattended();
    ASSERT_EQ(keptDocuments().size(), 1);
    EXPECT_TRUE(log.Lines().contains(refusedLine("補正角"))) << log.Text().toStdString();
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
}

// The systems page refusing a rename (an empty name) at the session
// manager's commit request, the name still in its editor or its refusal
// already on screen: no box shows, the log has the page's word and names
// the name, which stays as it was, and the edits are kept.
TEST_F(KeepDocumentEditsLogTest, ARefusedRenameOfTheSystemsPageGoesToTheLogWithNoBox)
{
    for (const bool wordOnScreen : {false, true}) {
        SCOPED_TRACE(wordOnScreen ? "the refusal on screen" : "the name in its editor");
        frmMain& w = start();
        frm系統登録* page = emptyARename(w);
        ASSERT_TRUE(page);
        const QString name = firstSystemName(*page);
        ASSERT_FALSE(name.isEmpty());
        LogCapture log;
        const qsizetype before = prompts().size();
        if (wordOnScreen) {
            // The request comes while the refusal waits for its OK.
            WordOnScreen screen(SeriesTreeRules::EmptyNameMessage(), [&] { w.CommitSessionData(); });
            // The editor ends with Enter; its check shows the refusal once
            // the editor has closed.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.shown.isEmpty(); }, 30000)) << "no refusal shown";
            // The refusal, and nothing from the keep.
            EXPECT_EQ(screen.shown, QStringList{SeriesTreeRules::EmptyNameMessage()})
                << screen.shown.join(QLatin1Char('|')).toStdString();
        } else {
            w.CommitSessionData();
        }
        EXPECT_EQ(prompts().size(), before) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(keptDocuments().size(), 1);
        EXPECT_TRUE(log.Lines().contains(refusedLine("系統名"))) << log.Text().toStdString();
        if (!wordOnScreen) {
            EXPECT_TRUE(log.Lines().contains(SeriesTreeRules::EmptyNameMessage())) << log.Text().toStdString();
        }
        EXPECT_EQ(firstSystemName(*page), name);
        EXPECT_TRUE(w.isVisible());
        w.CloseUnattended();
        window.reset();
        for (const modKeptEdits::Record& e : keptDocuments()) {
            QFile::remove(e.File);
            modKeptEdits::Remove(clsRegistry::Program(), modKeptEdits::DocumentValueName, e.File);
        }
    }
}

// A page whose store fails (an error of the table engine) at the session's
// end: what the working copy holds is kept all the same, the document
// counted as modified, though nothing was marked modified before.
TEST_F(KeepDocumentEditsLogTest, APageStoreThatFailsStillKeepsTheDocument)
{
    start();
    saveAs(QStringLiteral("office.qvkel"));
    useRecordingPages();
    window->ShowDocumentPage(3);
    ASSERT_FALSE(document()->DataAccess().Modified());
    failPage = true;
    LogCapture log;
    window->CommitSessionData();
    EXPECT_TRUE(document()->DataAccess().Modified());
    ASSERT_EQ(keptDocuments().size(), 1) << log.Text().toStdString();
    EXPECT_EQ(keptDocuments().first().Source, path(QStringLiteral("office.qvkel")));
    EXPECT_TRUE(log.Text().contains(S("ページの入力を保存できませんでした。"))) << log.Text().toStdString();
    failPage = false;
    messages.Answer({MessageBoxService::No});
    ASSERT_TRUE(window->close());
}

// The session's end when no place takes the kept file: the document's
// folder is away (a share dropped), and the home folder (the per-user
// folder in it) and the temporary folder are read-only or full (a tmpfs
// of a few KiB over each). Nothing is listed as kept; the log says that
// the document's edits could not be kept, and why, a line a place; the
// next start says so once, from a record of the settings; the start after
// says nothing.
TEST_F(KeepDocumentEditsLogTest, EditsNoPlaceTakesAreNamedInTheLogAndAtTheNextStart)
{
    const QString docs = path(QStringLiteral("docs"));
    const QString file = path(QStringLiteral("docs/office.qvkel"));
    const struct
    {
        const char* what;
        bool readOnly;
        // What each place's line says.
        QString why;
    } cases[] = {
        {"read-only", true, QString::fromLocal8Bit(std::strerror(EROFS))},
        {"full", false, S("ディスクの空き領域が不足しているため")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(docs);
        frmMain& w = start();
        const QString userFolder = w.UserDataFolder();
        saveAs(QStringLiteral("docs/office.qvkel"));
        TypeAzimuthCorrection(w, QStringLiteral("7"));
        ASSERT_TRUE(QDir().rename(docs, path(QStringLiteral("away"))));
        KEL_TEST_MOUNT_UP(refuseThePlaces(c.readOnly));
        std::optional<LogCapture> log(std::in_place);
        w.CloseUnattended();
        const QString logged = log->Text();
        log.reset();
        givePlacesBack();
        ASSERT_FALSE(w.isVisible());
        window.reset();
        EXPECT_TRUE(keptDocuments().isEmpty());
        EXPECT_TRUE(logged.contains(QLatin1Char('\'') + file + S("' の保存されていない変更を残せませんでした。")))
            << logged.toStdString();
        EXPECT_GE(logged.count(c.why), c.readOnly ? 2 : 3) << logged.toStdString();
        EXPECT_TRUE(logged.contains(QLatin1Char('\'') + QDir::cleanPath(refusingTemp()))) << logged.toStdString();
        if (c.readOnly) {
            EXPECT_TRUE(logged.contains(QLatin1Char('\'') + userFolder + S("' を作成できません。"))) << logged.toStdString();
        }

        const qsizetype before = prompts().size();
        start();
        ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
        const QString word = prompts().last();
        EXPECT_TRUE(word.startsWith(S("前回、保存されていなかった次の変更は、残せませんでした。\n\n'")
                                    + file + S("' の変更 (")))
            << word.toStdString();
        EXPECT_GE(word.count(c.why), c.readOnly ? 2 : 3) << word.toStdString();
        ASSERT_TRUE(window->close());
        window.reset();
        start();
        EXPECT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(window->close());
        window.reset();
        QDir(path(QStringLiteral("away"))).removeRecursively();
        if (HasFailure())
            return;
    }
}

// Edits that no place took at the session manager's commit request, and
// that the session's end keeps once a place takes them again: the record
// that they were not kept goes, and the next start offers them with no
// word that they were lost.
TEST_F(KeepDocumentEditsLogTest, ARecordOfEditsKeptNowhereGoesOnceALaterKeepTakesThem)
{
    QDir().mkpath(path(QStringLiteral("docs")));
    frmMain& w = start();
    saveAs(QStringLiteral("docs/office.qvkel"));
    TypeAzimuthCorrection(w, QStringLiteral("7"));
    ASSERT_TRUE(QDir().rename(path(QStringLiteral("docs")), path(QStringLiteral("away"))));
    KEL_TEST_MOUNT_UP(refuseThePlaces(true));
    w.CommitSessionData();
    givePlacesBack();
    ASSERT_EQ(notKept().size(), 1);
    ASSERT_TRUE(keptDocuments().isEmpty());

    w.CloseUnattended();
    window.reset();
    EXPECT_TRUE(notKept().isEmpty());
    ASSERT_EQ(keptDocuments().size(), 1);
    const qsizetype before = prompts().size();
    start();
    ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts().last().contains(S("' に残っています。"))) << prompts().last().toStdString();
}

// A keep that the per-user folder refuses (read-only) and the home folder
// takes: the log names the kept file and, below, the refusal of the
// per-user folder with its cause.
TEST_F(KeepDocumentEditsLogTest, TheLogOfAKeepNamesTheKeptFileAndThePlaceThatRefused)
{
    frmMain& w = start();
    const QString userFolder = w.UserDataFolder();
    TypeAzimuthCorrection(w, QStringLiteral("7"));
    homeMount.emplace(TestMounts::Mount::Tmpfs(userFolder, 4096, true));
    KEL_TEST_MOUNT_UP(homeMount->up());
    std::optional<LogCapture> log(std::in_place);
    w.CloseUnattended();
    const QString logged = log->Text();
    log.reset();
    homeMount.reset();
    window.reset();
    const QList<modKeptEdits::Record> kept = keptDocuments();
    ASSERT_EQ(kept.size(), 1);
    ASSERT_EQ(QFileInfo(kept.first().File).absolutePath(), home());
    EXPECT_TRUE(logged.contains(S("新しい文書の保存されていない変更を '") + kept.first().File + S("' に残しました。\n'")
                                + userFolder + S("' にファイルを作成できません。")
                                + QString::fromLocal8Bit(std::strerror(EROFS))))
        << logged.toStdString();
}

// The session's end when no place takes a copy of the edits but the
// working copy is kept by its rename (the folder of the working copies has
// room for no new file, yet a rename needs none): one log message names
// each place that refused, then, last, where the edits went; nothing says
// that they could not be kept.
TEST_F(KeepDocumentEditsLogTest, TheLogOfAKeepByTheWorkingCopysRenameSaysWhereTheEditsWentLast)
{
    QDir().mkpath(path(QStringLiteral("docs")));
    frmMain& w = start();
    const QString file = saveAs(QStringLiteral("docs/office.qvkel"));
    TypeAzimuthCorrection(w, QStringLiteral("7"));
    ASSERT_TRUE(QDir().rename(path(QStringLiteral("docs")), path(QStringLiteral("away"))));
    homeMount.emplace(TestMounts::Mount::Tmpfs(home(), 4096));
    tempMount.emplace(TestMounts::Mount::Tmpfs(refusingTemp(), 4096));
    for (auto* m : {&homeMount, &tempMount})
        KEL_TEST_MOUNT_UP((*m)->up());
    qputenv("TMPDIR", QFile::encodeName(refusingTemp()));
    std::optional<LogCapture> log(std::in_place);
    w.CloseUnattended();
    const QString logged = log->Text();
    log.reset();
    givePlacesBack();
    window.reset();
    const QList<modKeptEdits::Record> kept = keptDocuments();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(QFileInfo(kept.first().File).absolutePath(), tempFolder());
    EXPECT_FALSE(logged.contains(S("残せませんでした"))) << logged.toStdString();
    const QString where = QLatin1Char('\'') + file + S("' の保存されていない変更を、作業用コピーの名前を変えて '")
                          + kept.first().File + S("' に残しました。");
    const qsizetype at = logged.indexOf(where);
    ASSERT_GE(at, 0) << logged.toStdString();
    for (const QString& place : {home(), QDir::cleanPath(refusingTemp())}) {
        const qsizetype refused = logged.indexOf(QLatin1Char('\'') + place);
        EXPECT_GE(refused, 0) << place.toStdString() << "\n" << logged.toStdString();
        EXPECT_LT(refused, at) << logged.toStdString();
    }
}

// Two keeps of one run that no place takes (the session manager's commit
// request, then the session's end): the next start names the document's
// edits once, as 「新しい文書の変更」 for a document never saved.
TEST_F(KeepDocumentEditsLogTest, TwoKeepsThatNoPlaceTakesAreNamedOnceAtTheNextStart)
{
    frmMain& w = start();
    TypeAzimuthCorrection(w, QStringLiteral("7"));
    KEL_TEST_MOUNT_UP(refuseThePlaces(true));
    w.CommitSessionData();
    w.CloseUnattended();
    givePlacesBack();
    ASSERT_FALSE(w.isVisible());
    window.reset();
    EXPECT_TRUE(keptDocuments().isEmpty());
    EXPECT_EQ(notKept().size(), 1);

    start();
    ASSERT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts().last().count(S("新しい文書の変更 (")), 1) << prompts().last().toStdString();
    EXPECT_EQ(prompts().last().count(S("の変更 (")), 1) << prompts().last().toStdString();
}

// A keep that takes the edits after a keep of the same run took them
// nowhere (a full disk at the session manager's commit request, room again
// at the session's end, a second later): the kept file carries the time of
// the record of that failed keep, by which a start knows that record's
// edits are kept should the settings have refused to remove it. The full
// disk is the process's file-size limit, which a user who may not mount
// meets too.
TEST_F(KeepDocumentEditsLogTest, AKeepAfterAFailedOneCarriesItsRecordsTime)
{
    QDir().mkpath(path(QStringLiteral("docs")));
    frmMain& w = start();
    saveAs(QStringLiteral("docs/office.qvkel"));
    TypeAzimuthCorrection(w, QStringLiteral("7"));
    ASSERT_GT(QFileInfo(document()->DataAccess().TempFileName()).size(), 64 << 10);
    {
        FileSizeLimit full(64 << 10);
        w.CommitSessionData();
    }
    const QList<modKeptEdits::Record> recorded = notKept();
    ASSERT_EQ(recorded.size(), 1);
    const QString format = QStringLiteral("yyyy/MM/dd HH:mm:ss");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QDateTime::currentDateTime().toString(format) != recorded.first().Time; }, 5000));
    w.CloseUnattended();
    window.reset();
    const QList<modKeptEdits::Record> kept = keptDocuments();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(QFileInfo(kept.first().File).fileName().toStdString(),
              (QStringLiteral("office.unsaved-")
               + QDateTime::fromString(recorded.first().Time, format).toString(QStringLiteral("yyyyMMdd-HHmmss"))
               + QStringLiteral(".qvdat"))
                  .toStdString());
    EXPECT_TRUE(notKept().isEmpty());
}

// The session's end while the start names edits kept nowhere: the word is
// answered unseen, so the record stays and the next start names them.
TEST_F(KeepDocumentEditsLogTest, TheRecordOfEditsKeptNowhereStaysWhenTheSessionEndsDuringItsWord)
{
    const modKeptEdits::Record record = modKeptEdits::Record::NotKeptAt(QStringLiteral("2026/12/01 10:00:00"), path(QStringLiteral("office.qvkel")),
                                       S("'/nowhere' にファイルを作成できません。"));
    modKeptEdits::AddNotKept(clsRegistry::Program(), record);
    auto run = WholeProgramRole::Launch(QStringLiteral("KeepDocumentEditsLogRole.DISABLED_Run"),
                                        QStringLiteral("word-up"), dir.path(), 1);
    ASSERT_TRUE(run->heard("word")) << WholeProgramRole::Said(*run);
    ::kill(pid_t(run->pid()), SIGTERM);
    EXPECT_TRUE(run->endsWith(1)) << WholeProgramRole::Said(*run);
    EXPECT_EQ(notKept(), QList<modKeptEdits::Record>{record});

    start();
    ASSERT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts().last().contains(record.Why)) << prompts().last().toStdString();
    ASSERT_TRUE(window->close());
    window.reset();
    EXPECT_TRUE(notKept().isEmpty());
}

// A kept file whose folder is there but may not be entered by the user
// (the test runs as root, who enters every folder: the start runs in a
// child as another user) keeps its entry, with the word that names it and
// why, and is offered once the folder may be entered.
TEST_F(KeepDocumentEditsLogTest, AKeptFileInAFolderTheUserMayNotEnterKeepsItsEntry)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the folder's permissions refuse only another user, whom only root can become";
    QDir().mkpath(path(QStringLiteral("locked")));
    const QString keptFile = keepAnEditedDocument(QStringLiteral("locked/office.qvkel"));
    ASSERT_FALSE(keptFile.isEmpty());
    ASSERT_EQ(QFileInfo(keptFile).absolutePath(), path(QStringLiteral("locked")));
    giveToOtherUser(dir.path());
    // Root's own, entered by root only.
    const QByteArray locked = QFile::encodeName(path(QStringLiteral("locked")));
    ASSERT_EQ(::chown(locked.constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(locked.constData(), 0700), 0);

    TestChild run(QStringLiteral("StartAsAnotherUser"), {dir.path(), QString::number(::getpid()), QStringLiteral("no")});
    EXPECT_EQ(run.start(), 1) << run.Text().toStdString();
    const QString said = run.Text();
    run.release();
    ASSERT_EQ(said.count(keptFile), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1Char('\'') + keptFile + S("' (フォルダを開く権限がありません)")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(S("いいえ: 記録を残し、次回の起動時にもう一度お尋ねします。"))) << said.toStdString();
    EXPECT_FALSE(said.contains(S("この内容で開きますか"))) << said.toStdString();
    ASSERT_EQ(keptDocuments().size(), 1);
    EXPECT_EQ(keptDocuments().first().File, keptFile);
    EXPECT_TRUE(QFileInfo(keptFile).isFile());

    // Entered again: offered (and declined).
    ASSERT_EQ(::chmod(locked.constData(), 0777), 0);
    TestChild again(QStringLiteral("StartAsAnotherUser"), {dir.path(), QString::number(::getpid()), QStringLiteral("no")});
    EXPECT_EQ(again.start(), 1) << again.Text().toStdString();
    const QString offered = again.Text();
    again.release();
    EXPECT_TRUE(offered.contains(QLatin1Char('\'') + keptFile + S("' に残っています。\n\nこの内容で開きますか?")))
        << offered.toStdString();
    EXPECT_EQ(keptDocuments().size(), 1);
}

// The role (run only as such, see above): the whole program, which tells
// the test "word" while the word that edits were kept nowhere is on screen,
// and leaves it there.
TEST(KeepDocumentEditsLogRole, DISABLED_Run)
{
    if (WholeProgramRole::Name().isEmpty())
        GTEST_SKIP();
    WholeProgramRole::Steps steps;
    steps.Box = [](QMessageBox& box) {
        if (box.text().contains(QString::fromUtf8("前回、保存されていなかった次の変更は、残せませんでした。")))
            TestChild::Tell("word");
    };
    WholeProgramRole::Run(steps);
}

} // namespace
