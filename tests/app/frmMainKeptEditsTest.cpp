// The edits a close keeps for the next start: every edit the document holds
// is kept whatever the open page holds (an entry the page refuses stays at
// its earlier value and holds back none of the others), and a kept file
// stays offered until the user takes or deletes it, also across a start at
// which its folder is away.
//
// The whole-program runs are this test program started again in a role
// that runs the program (modMain::Run, as the program's main does) on this
// test's folders, with the real message boxes.

#include "DocumentAzimuthEdit.h"
#include "MainWindowFixture.h"
#include "TestMounts.h"
#include "WholeProgramRole.h"

#include "app/modKeptEdits.h"
#include "data/clsDataDocument.h"
#include "platform/FileShareLock.h"
#include "pages/design/frm設計条件.h"
#include "pages/design/modDesignConditions.h"
#include "support/ModalCap.h"
#include "support/TestChild.h"
#include "support/UserEntry.h"
#include "platform/widgets/QtMessageBoxService.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The comment of the open document as it holds it.
QString documentComment()
{
    DaoRecordset rs = clsDataDocument::Current()->rsInformation.Clone();
    rs.MoveFirst();
    const DaoValue v = rs.Value(QStringLiteral("comment"));
    const QString text = v.IsNull() ? QString() : v.ToText();
    rs.Close();
    return text;
}

// The design page of Window with a comment typed into コメント and Azimuth
// typed over the azimuth correction (the entry not yet ended).
frm設計条件* typeCommentAndAzimuth(frmMain& Window, const QString& Comment, const QString& Azimuth)
{
    // 設計条件, the page that shows the title boxes and the azimuth.
    Window.ShowDocumentPage(1);
    auto* page = dynamic_cast<frm設計条件*>(Window.CurrentPage());
    if (!page)
        return nullptr;
    page->txtCommentName->setFocus();
    QTest::keyClicks(page->txtCommentName, Comment);
    QLineEdit* box = page->txtDirAngleRevision;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    UserEntry::TypeKeys(box, Azimuth);
    return page;
}

class KeptEditsTest : public MainWindowTest
{
protected:
    // The whole program in the role, on this test's folders, started; it
    // shows the refusal's word.
    std::unique_ptr<TestChild> launch(const char* role)
    {
        return WholeProgramRole::Launch(QStringLiteral("KeptEditsRole.DISABLED_Run"), QString::fromLatin1(role),
                                        dir.path(), 1);
    }
};

// The session's end while the design page refuses its azimuth correction
// (99, out of range), its word on screen or answered: the program ends by
// itself, and the next start offers the document's edits, the comment typed
// before among them; the refused correction stays at its earlier value.
TEST_F(KeptEditsTest, TheSessionsEndKeepsTheEditsOfAPageThatRefusesAnEntry)
{
    // The correction a new document holds, which the refused one leaves.
    start();
    const QString earlier = DocumentAzimuthCorrection();
    ASSERT_TRUE(window->close());
    window.reset();
    for (const char* role : {"refused-word-shown", "refused-word-answered"}) {
        SCOPED_TRACE(role);
        auto run = launch(role);
        ASSERT_TRUE(run->heard("ready")) << WholeProgramRole::Said(*run);
        ::kill(pid_t(run->pid()), SIGTERM);
        ASSERT_TRUE(run->endsWith(0)) << WholeProgramRole::Said(*run);
        EXPECT_EQ(run->Shown(), QStringList{modDesignConditions::AzimuthCorrectionRangeMessage()})
            << run->Shown().join(QLatin1Char('|')).toStdString();

        const QList<modKeptEdits::Entry> kept = keptDocuments();
        ASSERT_EQ(kept.size(), 1);
        messages.Answer({MessageBoxService::Yes});
        start();
        ASSERT_TRUE(document());
        EXPECT_EQ(documentComment(), QStringLiteral("kept at the end"));
        // The earlier value, as the page writes it ("0.0" for "0").
        bool number = false;
        EXPECT_EQ(DocumentAzimuthCorrection().toDouble(&number), earlier.toDouble())
            << DocumentAzimuthCorrection().toStdString();
        EXPECT_TRUE(number) << DocumentAzimuthCorrection().toStdString();
        // Given up: nothing is offered to the next run.
        messages.Answer({MessageBoxService::No});
        ASSERT_TRUE(window->close());
        window.reset();
        ASSERT_TRUE(keptDocuments().isEmpty());
    }
}

// The design page stores all it can without a word on screen: a correction
// it refuses is stored as the one applied before and named, while the box
// goes on showing what was typed; the comment typed is stored either way;
// an accepted correction is stored. The ordinary store still refuses an
// out-of-range correction with the page's word.
TEST_F(KeptEditsTest, TheDesignPageStoresAllItCanAndNamesWhatItRefused)
{
    const struct
    {
        const char* typed;
        const char* stored; // "" for the earlier value
        bool refusedByTheStore;
    } cases[] = {
        {"99", "", true},
        {"-45.1", "", true},
        {"abc", "", false},
        {"12.5", "12.5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        frmMain& w = start();
        const QString earlier = DocumentAzimuthCorrection();
        const QString typed = QString::fromUtf8(c.typed);
        frm設計条件* page = typeCommentAndAzimuth(w, QStringLiteral("typed"), typed);
        ASSERT_TRUE(page);
        if (c.refusedByTheStore) {
            messages.Answer({MessageBoxService::OK});
            bool cancel = false;
            page->DataUpdate(cancel);
            EXPECT_TRUE(cancel);
            ASSERT_FALSE(prompts().isEmpty());
            EXPECT_EQ(prompts().last(), modDesignConditions::AzimuthCorrectionRangeMessage());
        }
        const qsizetype before = prompts().size();
        EXPECT_EQ(page->StoreAllItCan(), *c.stored ? QStringList() : QStringList{S("補正角")});
        EXPECT_EQ(prompts().size(), before) << prompts().join(QLatin1Char('|')).toStdString();
        if (*c.stored)
            EXPECT_EQ(DocumentAzimuthCorrection(), typed);
        else
            EXPECT_EQ(DocumentAzimuthCorrection().toDouble(), earlier.toDouble()) << DocumentAzimuthCorrection().toStdString();
        if (!*c.stored) {
            EXPECT_EQ(page->txtDirAngleRevision->text(), typed);
        }
        EXPECT_EQ(documentComment(), QStringLiteral("typed"));
        EXPECT_TRUE(document()->DataAccess().Modified());
        // A correction the page takes, and the close.
        QTest::keyClick(page->txtDirAngleRevision, Qt::Key_A, Qt::ControlModifier);
        UserEntry::TypeKeys(page->txtDirAngleRevision, QStringLiteral("1"));
        messages.Answer({MessageBoxService::No});
        ASSERT_TRUE(window->close());
        window.reset();
    }
}

// The commit request and the session's end while the open page refuses an
// entry: the rest of the page's edits are kept; and a refused entry that is
// the only edit since the save still counts as edits to keep, never as
// "nothing to keep". After the commit request the program goes on, the
// page showing what was typed.
TEST_F(KeptEditsTest, APageThatRefusesAnEntryNeverMeansNothingToKeep)
{
    const struct
    {
        bool commit;
        const char* comment;
    } cases[] = {
        {true, "comment"},
        {false, "comment"},
        {false, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.commit ? "commit request " : "session's end ") + c.comment);
        frmMain& w = start();
        saveAs(QStringLiteral("office%1.qvkel").arg(++n));
        ASSERT_FALSE(document()->DataAccess().Modified());
        frm設計条件* page = typeCommentAndAzimuth(w, QString::fromUtf8(c.comment), QStringLiteral("99"));
        ASSERT_TRUE(page);
        const qsizetype before = prompts().size();
        if (c.commit)
            w.CommitSessionData();
        else
            w.CloseUnattended();
        ASSERT_EQ(keptDocuments().size(), 1);
        EXPECT_EQ(prompts().size(), before) << prompts().join(QLatin1Char('|')).toStdString();
        if (c.commit) {
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(page->txtDirAngleRevision->text(), QStringLiteral("99"));
            w.CloseUnattended();
        }
        EXPECT_FALSE(w.isVisible());
        window.reset();
        messages.Answer({MessageBoxService::Yes});
        start();
        ASSERT_TRUE(document());
        EXPECT_EQ(documentComment(), QString::fromUtf8(c.comment));
        messages.Answer({MessageBoxService::No});
        ASSERT_TRUE(window->close());
        window.reset();
        ASSERT_TRUE(keptDocuments().isEmpty());
    }
}

// A close the user asks for while the page refuses an entry stops with the
// page's word, before the save question: the user corrects the entry, and
// nothing of the page's edits is given up unseen. The window says that the
// program did not end, and why; the corrected entry's close asks to save.
TEST_F(KeptEditsTest, AUsersCloseStopsAtThePagesRefusal)
{
    frmMain& w = start();
    ASSERT_TRUE(typeCommentAndAzimuth(w, QStringLiteral("comment"), QStringLiteral("99")));
    messages.Answer({MessageBoxService::OK});
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(prompts(), QStringList{modDesignConditions::AzimuthCorrectionRangeMessage()});
    EXPECT_EQ(w.StatusMessageLabel()->text(), S("入力された値を受け付けられないため、Kelvane を終了しませんでした。"
                                                "値を直してから、もう一度終了してください。"));
    auto* page = dynamic_cast<frm設計条件*>(w.CurrentPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->txtCommentName->text(), QStringLiteral("comment"));
    EXPECT_TRUE(keptDocuments().isEmpty());

    // The save question's Cancel keeps the window too, but the user chose
    // that: no word.
    w.StatusMessageLabel()->clear();
    QTest::keyClick(page->txtDirAngleRevision, Qt::Key_A, Qt::ControlModifier);
    UserEntry::TypeKeys(page->txtDirAngleRevision, QStringLiteral("1"));
    messages.Answer({MessageBoxService::Cancel});
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(prompts().last().contains(S("変更を保存しますか"))) << prompts().last().toStdString();
    EXPECT_TRUE(w.StatusMessageLabel()->text().isEmpty()) << w.StatusMessageLabel()->text().toStdString();
    messages.Answer({MessageBoxService::No});
    EXPECT_TRUE(w.close());
}

// A kept file whose folder is away at a start (a removed stick, a renamed
// folder) keeps its entry, with a word that it is offered again, and is
// offered once its folder is back. One the user deleted from its folder is
// no longer offered.
TEST_F(KeptEditsTest, AKeptFileWhoseFolderIsAwayIsOfferedWhenItIsBack)
{
    QDir().mkpath(path(QStringLiteral("stick")));
    const QString keptFile = keepAnEditedDocument(QStringLiteral("stick/office.qvkel"));
    ASSERT_FALSE(keptFile.isEmpty());
    ASSERT_TRUE(QDir().rename(path(QStringLiteral("stick")), path(QStringLiteral("stick-away"))));
    start();
    const QStringList away = prompts().filter(keptFile);
    ASSERT_EQ(away.size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(away.first().contains(S("次回の起動時にもう一度お尋ねします"))) << away.first().toStdString();
    EXPECT_FALSE(away.first().contains(S("この内容で開きますか"))) << away.first().toStdString();
    ASSERT_TRUE(window->close());
    window.reset();
    EXPECT_EQ(keptDocuments().size(), 1);

    ASSERT_TRUE(QDir().rename(path(QStringLiteral("stick-away")), path(QStringLiteral("stick"))));
    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_TRUE(document());
    EXPECT_EQ(document()->DataAccess().FileName(), path(QStringLiteral("stick/office.qvkel")));
    EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
    messages.Answer({MessageBoxService::No});
    ASSERT_TRUE(window->close());
    window.reset();
    EXPECT_TRUE(keptDocuments().isEmpty());

    // Deleted by the user while its folder is there: named once, and
    // forgotten when the user says so.
    const QString deleted = keepAnEditedDocument(QStringLiteral("stick/office.qvkel"));
    ASSERT_TRUE(QFile::remove(deleted));
    const qsizetype before = prompts().size();
    messages.Answer({MessageBoxService::Yes});
    start();
    EXPECT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(keptDocuments().isEmpty());
}

// A taken kept file that cannot be removed once its edits are saved (a
// mount over it, which no removal passes): it stays, and so does the
// journal beside it, both byte for byte, since the journal belongs to it.
TEST_F(KeptEditsTest, TheJournalOfAKeptFileThatCannotBeRemovedStaysWithIt)
{
    const QString keptFile = keepAnEditedDocument(QStringLiteral("office.qvkel"));
    ASSERT_FALSE(keptFile.isEmpty());
    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_TRUE(document());
    ASSERT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
    const QString journal = DaoDatabase::JournalName(keptFile);
    const QByteArray journalBytes("a journal beside the kept file");
    {
        QFile f(journal);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(journalBytes);
    }
    QFile kf(keptFile);
    ASSERT_TRUE(kf.open(QIODevice::ReadOnly));
    const QByteArray keptBytes = kf.readAll();
    kf.close();
    TestMounts::Mount held = TestMounts::Mount::Bind(keptFile, keptFile);
    KEL_TEST_MOUNT_UP(held.up());
    ASSERT_FALSE(QFile(keptFile).remove());

    window->CommandDo(QStringLiteral("Save"));
    ASSERT_FALSE(document()->DataAccess().Modified());
    held.drop();
    ASSERT_TRUE(kf.open(QIODevice::ReadOnly));
    EXPECT_EQ(kf.readAll(), keptBytes);
    kf.close();
    QFile jf(journal);
    ASSERT_TRUE(jf.open(QIODevice::ReadOnly)) << journal.toStdString();
    EXPECT_EQ(jf.readAll(), journalBytes);
}

// A kept document whose document another opener holds (here only to read
// it, keeping writers out): that start does not offer it and says why and
// that it waits; the next start, the document free, offers it.
TEST_F(KeptEditsTest, AKeptDocumentWhoseDocumentIsInUseSaysWhyItWaits)
{
    const QString keptFile = keepAnEditedDocument(QStringLiteral("office.qvkel"));
    ASSERT_FALSE(keptFile.isEmpty());
    const QString file = path(QStringLiteral("office.qvkel"));
    {
        FileShareLock holder;
        ASSERT_TRUE(holder.OpenReadDenyWrite(file));
        ASSERT_FALSE(FileShareLock::CanOpenForWrite(file));
        start();
        ASSERT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
        const QString word = prompts().last();
        EXPECT_TRUE(word.contains(QLatin1Char('\'') + keptFile + S("' に残っていますが、'") + file
                                  + S("' はいま、ほかの Kel かほかのプログラムが使用しているため開けません。")))
            << word.toStdString();
        EXPECT_TRUE(word.contains(S("使用が終わった後の起動時に、この内容で開くかどうかお尋ねします。"))) << word.toStdString();
        ASSERT_TRUE(window->close());
        window.reset();
    }
    ASSERT_EQ(keptDocuments().size(), 1);
    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_EQ(prompts().size(), 2) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + keptFile + S("' に残っています。\n\nこの内容で開きますか?")))
        << prompts().last().toStdString();
    ASSERT_TRUE(document());
    EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
    messages.Answer({MessageBoxService::No});
    ASSERT_TRUE(window->close());
}

// The word that a kept file is not found, on the program's real box: its
// default button is いいえ, so that Return, pressed as a user presses it at
// once, keeps the entry for the next start.
TEST_F(KeptEditsTest, ReturnOnTheRealNotFoundWordKeepsTheEntry)
{
    QDir().mkpath(path(QStringLiteral("stick")));
    const QString keptFile = keepAnEditedDocument(QStringLiteral("stick/office.qvkel"));
    ASSERT_FALSE(keptFile.isEmpty());
    ASSERT_TRUE(QDir().rename(path(QStringLiteral("stick")), path(QStringLiteral("stick-away"))));

    QtMessageBoxService real;
    MessageBoxService::SetCurrent(&real);
    QString shown;
    bool defaultIsNo = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        shown = box->text();
        defaultIsNo = box->defaultButton() && static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::No);
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start();
    // A box that does not show, or stays after Return, is closed after a
    // cap far above the normal time.
    ModalCap cap;
    start();
    cap.Stop();
    poll.stop();
    MessageBoxService::SetCurrent(&messages);
    EXPECT_FALSE(cap.Capped()) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1Char('\'') + keptFile + S("' (フォルダが見つかりません)"))) << shown.toStdString();
    EXPECT_TRUE(defaultIsNo);
    ASSERT_TRUE(window->close());
    window.reset();
    ASSERT_EQ(keptDocuments().size(), 1);
    EXPECT_EQ(keptDocuments().first().Kept, keptFile);
}

// The role (run only as such, see KeptEditsTest::launch): the whole program
// on the test's folders; once the start is over, a comment typed on the
// design page, then 99 typed over the azimuth correction and Tab. It tells
// the test each message box it shows (WholeProgramRole) and "ready" with
// the refusal's word on screen ("refused-word-shown") or once it was
// answered with OK ("refused-word-answered").
TEST(KeptEditsRole, DISABLED_Run)
{
    const QString role = WholeProgramRole::Name();
    if (role.isEmpty())
        GTEST_SKIP();
    const bool answer = role == QStringLiteral("refused-word-answered");
    WholeProgramRole::Steps steps;
    steps.Box = [answer](QMessageBox& box) {
        if (!answer)
            TestChild::Tell("ready");
        else if (QAbstractButton* ok = box.button(QMessageBox::Ok))
            ok->click();
    };
    steps.Started = [answer](frmMain& window) {
        // The window has the keyboard, as the user's window has.
        QApplication::setActiveWindow(window.Window());
        frm設計条件* page = typeCommentAndAzimuth(window, QStringLiteral("kept at the end"), QStringLiteral("99"));
        if (!page)
            return;
        // The refusal's word shows while the key is handled.
        QTest::keyClick(page->txtDirAngleRevision, Qt::Key_Tab);
        if (answer)
            TestChild::Tell("ready");
    };
    WholeProgramRole::Run(steps);
}

} // namespace
