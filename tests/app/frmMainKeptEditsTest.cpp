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
#include "MasterDataDialogEdit.h"
#include "MasterDataItem.h"
#include "TestMounts.h"
#include "WholeProgramRole.h"

#include "app/modKeptEdits.h"
#include "app/modMasterDataDialog.h"
#include "app/modUserDataFiles.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/modDataAccess.h"
#include "platform/DaoDatabase.h"
#include "platform/FileShareLock.h"
#include "pages/design/frm設計条件.h"
#include "pages/design/modDesignConditions.h"
#include "support/ActingMessageBox.h"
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
#include <functional>
#include <utility>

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

// The one kept file of the kind List stands for, recorded again as an
// earlier version of the program recorded it: in that kind's own list,
// with its source and no version.
void recordAsAnEarlierVersion(const char* List)
{
    clsRegistry& registry = clsRegistry::Program();
    const QList<modKeptEdits::Record> kept = modKeptEdits::List(registry, List);
    ASSERT_EQ(kept.size(), 1);
    modKeptEdits::Remove(registry, List, kept.first().File);
    registry.SaveFormSetting(nullptr, QString::fromLatin1(List), kept.first().File, true, clsRegistry::MainKeyName());
    registry.SaveFormSetting(nullptr, QString::fromLatin1(List) + QStringLiteral("Source"), kept.first().Source, true,
                             clsRegistry::MainKeyName());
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

        const QList<modKeptEdits::Record> kept = keptDocuments();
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
    EXPECT_EQ(keptDocuments().first().File, keptFile);
}

// Edits kept at the session's end and taken at the next start: their save
// compares the file with the version the edits were made on, not with the
// file as it stood when they were taken; the offer says so. Another
// program's version there
// (copied over the document before the keep, or before a save whose
// question was waiting when the session's commit request kept them, the
// program killed then) is asked about as at any save, and いいえ leaves
// that program's bytes byte for byte; a file that holds the version they
// were made on is written with no word. A version this program saved in a
// later run (the offer left for later there) is named as its save, not
// another program's, by the offer and the question. A record of an earlier
// version of the program holds no version: whether the file changed cannot
// be told, and its first save asks.
TEST_F(KeptEditsTest, TheSaveOfTakenEditsAsksWhenTheFileHoldsAnotherVersionThanTheyWereMadeOn)
{
    enum class Other { None, BeforeTheKeep, WhileTheQuestionWaits, ThisProgramLater, ThisProgramThenAnother,
                       ThisProgramOverAnother };
    const struct
    {
        const char* what;
        Other other;
        bool recorded;
    } cases[] = {
        {"the file still holds the version", Other::None, true},
        {"another program's version copied over before the keep", Other::BeforeTheKeep, true},
        {"kept while the save's question waited", Other::WhileTheQuestionWaits, true},
        {"saved by this program in a later run", Other::ThisProgramLater, true},
        {"saved by this program in a later run, then written by another program", Other::ThisProgramThenAnother, true},
        {"saved by this program in a later run over another program's write, the user's choice",
         Other::ThisProgramOverAnother, true},
        {"a record of an earlier version of the program", Other::None, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        frmMain& w = start();
        const QString theirs = saveAs(QStringLiteral("theirs%1.qvkel").arg(n));
        TypeAzimuthCorrection(w, QStringLiteral("3"));
        const QString file = saveAs(QStringLiteral("office%1.qvkel").arg(n));
        ASSERT_NE(fileBytes(file), fileBytes(theirs));
        TypeAzimuthCorrection(w, QStringLiteral("7"));
        if (c.other == Other::BeforeTheKeep || c.other == Other::WhileTheQuestionWaits)
            writeBytes(file, fileBytes(theirs));
        if (c.other == Other::WhileTheQuestionWaits) {
            // The session manager's request to save comes while the question
            // waits; the question then gets いいえ.
            messages.Answer({MessageBoxService::No});
            const qsizetype asked = prompts().size();
            const ActingMessageBox logout([&w] { w.CommitSessionData(); });
            w.CommandDo(QStringLiteral("Save"));
            EXPECT_EQ(prompts().mid(asked), QStringList{clsDataAccess::OverOtherVersionText(file)});
            // The program is killed then: the edits kept while the question
            // waited are the ones the next start offers.
            clsDataDocument::SetCurrent(nullptr);
            ASSERT_TRUE(w.close());
        } else {
            w.CloseUnattended();
        }
        ASSERT_FALSE(w.isVisible());
        window.reset();
        if (c.other == Other::ThisProgramLater || c.other == Other::ThisProgramThenAnother
            || c.other == Other::ThisProgramOverAnother) {
            // A run that leaves the offer for later, opens the document and
            // saves an edit of its own.
            messages.Answer({MessageBoxService::Cancel});
            frmMain& later = start(file);
            ASSERT_TRUE(document());
            ASSERT_EQ(document()->DataAccess().FileName(), file);
            TypeAzimuthCorrection(later, QStringLiteral("5"));
            if (c.other == Other::ThisProgramOverAnother) {
                // Another program writes it first; the save asks, はい.
                writeBytes(file, fileBytes(theirs));
                messages.Answer({MessageBoxService::Yes});
            }
            const QByteArray kept = fileBytes(file);
            later.CommandDo(QStringLiteral("Save"));
            ASSERT_NE(fileBytes(file), kept);
            ASSERT_TRUE(later.close());
            window.reset();
            if (c.other == Other::ThisProgramThenAnother)
                writeBytes(file, fileBytes(theirs));
        }
        const QByteArray before = fileBytes(file);
        ASSERT_EQ(keptDocuments().size(), 1);
        EXPECT_TRUE(keptDocuments().first().Version.has_value());
        if (!c.recorded)
            recordAsAnEarlierVersion(modKeptEdits::DocumentValueName);

        const qsizetype shown = prompts().size();
        messages.Answer({MessageBoxService::Yes});
        frmMain& next = start();
        ASSERT_EQ(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
        const QString yes =
            c.other == Other::ThisProgramLater
                ? S("(はい: この内容で開きます。保存されている内容は、この変更のもとになった内容から、このプログラムの"
                    "後の実行での保存によって変更されているため、保存するときに上書きするかどうかをお尋ねします。\n")
            : c.other == Other::ThisProgramOverAnother
                ? S("(はい: この内容で開きます。保存されている内容は、この変更のもとになった内容から、ほかのプログラムと、"
                    "このプログラムの後の実行での保存によって変更されているため、"
                    "保存するときに上書きするかどうかをお尋ねします。\n")
            : c.other == Other::ThisProgramThenAnother
                ? S("(はい: この内容で開きます。保存されている内容は、この変更のもとになった内容から、このプログラムの"
                    "後の実行での保存と、その後のほかのプログラムによって変更されているため、"
                    "保存するときに上書きするかどうかをお尋ねします。\n")
            : c.other != Other::None
                ? S("(はい: この内容で開きます。保存されている内容は、この変更のもとになった内容からほかのプログラムによって"
                    "変更されているため、保存するときに上書きするかどうかをお尋ねします。\n")
            : !c.recorded ? S("(はい: この内容で開きます。この変更のもとになった内容は記録されていないため、"
                              "保存するときに上書きするかどうかをお尋ねします。\n")
                          : S("(はい: この内容で開きます。保存すると、保存されている内容を置き換えます。\n");
        EXPECT_TRUE(prompts().last().contains(yes)) << prompts().last().toStdString();
        ASSERT_TRUE(document());
        ASSERT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
        const QString question =
            c.other == Other::ThisProgramLater
                ? QLatin1Char('\'') + file
                      + S("' は、この文書の変更 (前回の終了時に残っていたもの) のもとになった内容から、"
                          "このプログラムの後の実行での保存によって変更されています。\n\n"
                          "上書き保存すると、その実行で保存した内容は、この文書の内容で置き換えられます。"
                          "両方を残すには、[いいえ] を選んでから [ファイル] メニューの [名前を付けて保存] で"
                          "別の名前を付けて保存してください。\n\n上書き保存しますか?")
            : c.other == Other::ThisProgramOverAnother
                ? QLatin1Char('\'') + file
                      + S("' は、この文書の変更 (前回の終了時に残っていたもの) のもとになった内容から、"
                          "ほかのプログラムと、このプログラムの後の実行での保存によって変更されています。\n\n"
                          "上書き保存すると、その実行で保存した内容は、この文書の内容で置き換えられます。"
                          "両方を残すには、[いいえ] を選んでから [ファイル] メニューの [名前を付けて保存] で"
                          "別の名前を付けて保存してください。\n\n上書き保存しますか?")
            : c.other == Other::ThisProgramThenAnother
                ? QLatin1Char('\'') + file
                      + S("' は、この文書の変更 (前回の終了時に残っていたもの) のもとになった内容から、"
                          "このプログラムの後の実行での保存と、その後のほかのプログラムによって変更されています。\n\n"
                          "上書き保存すると、ほかのプログラムが保存した内容は、この文書の内容で置き換えられます。"
                          "両方を残すには、[いいえ] を選んでから [ファイル] メニューの [名前を付けて保存] で"
                          "別の名前を付けて保存してください。\n\n上書き保存しますか?")
            : c.other != Other::None ? TakenDocumentOverAnotherVersionText(file)
                                 : !c.recorded         ? clsDataAccess::OverUnknownVersionText(file)
                                                       : QString();
        if (!question.isEmpty()) {
            messages.Answer({MessageBoxService::No});
            next.CommandDo(QStringLiteral("Save"));
            ASSERT_EQ(prompts().size(), shown + 2) << prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(prompts().last(), question);
            EXPECT_EQ(fileBytes(file), before);
            EXPECT_TRUE(document()->DataAccess().Modified());
            messages.Answer({MessageBoxService::Yes});
        }
        next.CommandDo(QStringLiteral("Save"));
        EXPECT_EQ(prompts().size(), shown + (question.isEmpty() ? 1 : 3))
            << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(document()->DataAccess().Modified());
        EXPECT_NE(fileBytes(file), before);
        EXPECT_TRUE(keptDocuments().isEmpty());
        ASSERT_TRUE(next.close());
        window.reset();
        if (HasFailure())
            return;
    }
}

QList<modKeptEdits::Record> keptMaster()
{
    return modKeptEdits::List(clsRegistry::Program(), modKeptEdits::MasterValueName);
}

// Master-data edits kept at an exit that could not save them (the per-user
// folder away), taken at the next start while the master data holds
// another version: one another program wrote after the keep, one this
// program saved in a later run (the offer answered キャンセル there; twice),
// the same over another program's write, or the one the program's update
// put there at this start (the old copy, holding
// the user's saved edits, kept beside it). The offer says which, and that the
// save asks; the save's question names the file and what replaced it: いいえ
// leaves the file byte for byte and keeps the edits, an edit of this run
// with them, in a file of their own again; はい writes them all, and nothing
// is offered any more. A record of an earlier version of the program holds
// no version: the offer says, as it did, that a save replaces what is
// stored, changes saved after the keep too, and the save writes the edits.
TEST_F(KeptEditsTest, TakenMasterDataEditsOverAnotherVersionAreWrittenAsTheUserAnswers)
{
    enum class By { AnotherProgram, ThisProgramLater, AnotherThenThisProgram, ThisProgramThenAnother, TheUpdate,
                    NoVersionRecorded };
    const struct
    {
        const char* what;
        By by;
    } cases[] = {
        {"another program's version", By::AnotherProgram},
        {"this program's save in a later run", By::ThisProgramLater},
        {"another program's write, then this program's save in a later run", By::AnotherThenThisProgram},
        {"this program's save in a later run, then another program's write", By::ThisProgramThenAnother},
        {"the program's update", By::TheUpdate},
        {"a record of an earlier version of the program", By::NoVersionRecorded},
    };
    const QString asks = S("保存するときに上書きするかどうかをお尋ねします。");
    const QString answers =
        S("\n\n上書き保存すると、保存されている内容は、この変更 (その後に加えた変更を含みます) で置き換えられます。"
          "\n\n上書き保存しますか?\n(はい: 上書き保存します。この変更は今後はお尋ねしません。"
          "\nいいえ: 保存されている内容はそのままにし、変更はまた別のファイルに残します。次回の起動時にもう一度お尋ねします。)");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's edit differs from what the master holds by then.
        const QString edit = QStringLiteral("13,%1").arg(++n);
        const QString runEdit = QStringLiteral("1,%1").arg(n);
        frmMain& w = start();
        const QString folder = w.UserDataFolder();
        const QString masterFile = clsDataMaster::Current()->DataAccess().FileName();
        if (c.by == By::TheUpdate) {
            // Saved edits, which the update keeps in the old copy.
            SetMasterItem(QStringLiteral("5,6"), 201);
            w.SaveDataFiles();
            ASSERT_EQ(MasterItemIn(masterFile, 201), QStringLiteral("5,6"));
        }
        SetMasterItem(edit, 201);
        // The per-user folder is away at exit: the edits are kept in the
        // temporary folder.
        ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
        messages.Answer({MessageBoxService::Cancel});
        ASSERT_TRUE(w.close());
        window.reset();
        ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".away"), folder));
        ASSERT_EQ(keptMaster().size(), 1);
        const QString keptFile = keptMaster().first().File;
        EXPECT_TRUE(keptMaster().first().Version.has_value());
        if (c.by == By::NoVersionRecorded)
            recordAsAnEarlierVersion(modKeptEdits::MasterValueName);
        // Kept an hour ago; then another program writes an item of its own
        // into the master data, or the program is updated.
        {
            QFile f(keptFile);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        if (c.by == By::TheUpdate) {
            clsRegistry::Program().RegSetString(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(),
                                                QString::fromLatin1(modUserDataFiles::MasterFileName),
                                                modUserDataFiles::ZeroTimeText());
        } else if (c.by != By::ThisProgramLater && c.by != By::ThisProgramThenAnother) {
            ASSERT_EQ(MasterItemIn(masterFile, 201, QStringLiteral("21,22")), QStringLiteral("21,22"));
        }
        if (c.by == By::ThisProgramLater || c.by == By::AnotherThenThisProgram || c.by == By::ThisProgramThenAnother) {
            // A run that leaves the offer for later and saves edits of its
            // own, twice.
            messages.Answer({MessageBoxService::Cancel});
            frmMain& later = start();
            ASSERT_EQ(keptMaster().size(), 1);
            SetMasterItem(QStringLiteral("41,42"), 201);
            later.SaveDataFiles();
            SetMasterItem(QStringLiteral("43,44"), 201);
            later.SaveDataFiles();
            ASSERT_TRUE(later.close());
            window.reset();
            DropOpenDataFiles();
            ASSERT_EQ(MasterItemIn(masterFile, 201), QStringLiteral("43,44"));
        }
        if (c.by == By::ThisProgramThenAnother) {
            ASSERT_EQ(MasterItemIn(masterFile, 201, QStringLiteral("21,22")), QStringLiteral("21,22"));
        }

        qsizetype shown = prompts().size();
        if (c.by == By::TheUpdate)
            messages.Answer({MessageBoxService::OK, MessageBoxService::Yes});
        else
            messages.Answer({MessageBoxService::Yes});
        frmMain& next = start();
        ASSERT_EQ(prompts().size(), shown + (c.by == By::TheUpdate ? 2 : 1))
            << prompts().join(QLatin1Char('|')).toStdString();
        QString old;
        if (c.by == By::TheUpdate) {
            const std::optional<QString> updated = modUserDataFiles::UpdatedWith(clsRegistry::Program(), masterFile);
            ASSERT_TRUE(updated.has_value());
            old = *updated;
            EXPECT_EQ(MasterItemIn(old, 201), QStringLiteral("5,6"));
        }
        const QString offer = prompts().last();
        EXPECT_TRUE(offer.contains(keptFile)) << offer.toStdString();
        const QString yes =
            c.by == By::AnotherProgram
                ? S("(はい: 保存されている内容は、この変更のもとになった内容からほかのプログラムによって変更されているため、")
                      + asks + QLatin1Char('\n')
            : c.by == By::ThisProgramLater
                ? S("(はい: 保存されている内容は、この変更のもとになった内容から、このプログラムの後の実行での保存によって"
                    "変更されているため、") + asks
                      + QLatin1Char('\n')
            : c.by == By::AnotherThenThisProgram
                ? S("(はい: 保存されている内容は、この変更のもとになった内容から、ほかのプログラムと、このプログラムの後の"
                    "実行での保存によって変更されているため、") + asks
                      + QLatin1Char('\n')
            : c.by == By::ThisProgramThenAnother
                ? S("(はい: 保存されている内容は、この変更のもとになった内容から、このプログラムの後の実行での保存と、"
                    "その後のほかのプログラムによって変更されているため、") + asks
                      + QLatin1Char('\n')
            : c.by == By::TheUpdate
                ? S("(はい: 保存されている内容は、この変更を残した後でプログラムの更新で置き換えられているため、") + asks
                      + S("これまでの内容は '") + old + S("' に残っています。\n")
                : S("(はい: 保存すると、保存されている内容を置き換えます。この変更を残した後 (");
        EXPECT_TRUE(offer.contains(yes)) << offer.toStdString();
        EXPECT_TRUE(offer.endsWith(QLatin1Char('\n') + modKeptEdits::DeclineAnswersText() + QLatin1Char(')')))
            << offer.toStdString();
        ASSERT_TRUE(clsDataMaster::Current());
        EXPECT_EQ(MasterItem(clsDataMaster::Current()->rs一般データ.Clone()), edit);
        // An edit of this run, after the kept edits were taken.
        SetMasterItem(runEdit, 202);
        const QByteArray theirs = fileBytes(masterFile);
        shown = prompts().size();

        if (c.by != By::NoVersionRecorded) {
            // What changed the file after the edits were kept.
            const QString question =
                QLatin1Char('\'') + masterFile
                + S("' は、起動時に開いた変更 (前回の終了時に残っていたもの) のもとになった内容から、")
                + (c.by == By::TheUpdate
                       ? S("プログラムの更新で置き換えられています。これまでの内容は '") + old + S("' に残っています。")
                   : c.by == By::ThisProgramLater ? S("このプログラムの後の実行での保存によって変更されています。")
                   : c.by == By::AnotherThenThisProgram
                       ? S("ほかのプログラムと、このプログラムの後の実行での保存によって変更されています。")
                   : c.by == By::ThisProgramThenAnother
                       ? S("このプログラムの後の実行での保存と、その後のほかのプログラムによって変更されています。")
                       : S("ほかのプログラムによって変更されています。"))
                + answers;
            messages.Answer({MessageBoxService::No});
            next.SaveDataFiles();
            ASSERT_EQ(prompts().size(), shown + 2) << prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(prompts()[shown], question);
            // The word says that the file was left as it is, not that the
            // save failed.
            EXPECT_TRUE(prompts().last().startsWith(QLatin1Char('\'') + masterFile
                                                    + S("' は上書きせずにそのままにしました。\n\n変更した内容は '")))
                << prompts().last().toStdString();
            EXPECT_TRUE(prompts().last().endsWith(S("' に残しました。次回の起動時にもう一度お尋ねします。")))
                << prompts().last().toStdString();
            EXPECT_EQ(fileBytes(masterFile), theirs);
            EXPECT_TRUE(clsDataMaster::Current()->DataAccess().Modified());
            // Both edits are in a kept file the next start offers, in place
            // of the one taken.
            ASSERT_EQ(keptMaster().size(), 1);
            const QString again = keptMaster().first().File;
            EXPECT_NE(again, keptFile);
            EXPECT_FALSE(QFileInfo::exists(keptFile));
            EXPECT_EQ(MasterItemIn(again, 201), edit);
            EXPECT_EQ(MasterItemIn(again, 202), runEdit);

            messages.Answer({MessageBoxService::Yes});
            next.SaveDataFiles();
            ASSERT_EQ(prompts().size(), shown + 3) << prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(prompts().last(), question);
            EXPECT_FALSE(QFileInfo::exists(again));
        } else {
            next.SaveDataFiles();
            EXPECT_EQ(prompts().size(), shown) << prompts().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_FALSE(clsDataMaster::Current()->DataAccess().Modified());
        EXPECT_TRUE(keptMaster().isEmpty());
        ASSERT_TRUE(next.close());
        window.reset();
        DropOpenDataFiles();
        EXPECT_EQ(MasterItemIn(masterFile, 201), edit);
        EXPECT_EQ(MasterItemIn(masterFile, 202), runEdit);
        // Nothing is offered any more.
        shown = prompts().size();
        start();
        EXPECT_EQ(prompts().size(), shown) << prompts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(window->close());
        window.reset();
        DropOpenDataFiles();
        if (HasFailure())
            return;
    }
}

// Every offer of kept edits, a document's and the per-user data's, is
// asked with three answers: いいえ sets the kept file aside for good beside
// it (".declined-", nothing deleted; the word says where), and no start
// offers it again, the master data opening as stored; キャンセル, the answer
// of a box nobody sees too, leaves it offered at the next start.
TEST_F(KeptEditsTest, AnOfferOfKeptEditsCanBeSetAsideForGood)
{
    const struct
    {
        bool document;
        MessageBoxService::Result answer;
    } cases[] = {
        {false, MessageBoxService::No},
        {false, MessageBoxService::Cancel},
        {true, MessageBoxService::No},
        {true, MessageBoxService::Cancel},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.document ? "a document, " : "the master data, ")
                     + (c.answer == MessageBoxService::No ? "No" : "Cancel"));
        const auto kept = [&] { return c.document ? keptDocuments() : keptMaster(); };
        QString keptFile;
        if (c.document) {
            keptFile = keepAnEditedDocument(QStringLiteral("office%1.qvkel").arg(++n));
        } else {
            frmMain& w = start();
            const QString folder = w.UserDataFolder();
            SetMasterItem(QStringLiteral("13,14"), 201);
            ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
            messages.Answer({MessageBoxService::Cancel});
            ASSERT_TRUE(w.close());
            window.reset();
            ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".away"), folder));
            ASSERT_EQ(kept().size(), 1);
            keptFile = kept().first().File;
        }
        ASSERT_FALSE(keptFile.isEmpty());
        const QFileInfo keptInfo(keptFile);
        const QString declinedPattern =
            keptInfo.fileName().left(keptInfo.fileName().indexOf(QStringLiteral(".unsaved-"))) + S(".declined-*");
        const auto declined = [&] { return keptInfo.dir().entryList({declinedPattern}, QDir::Files); };

        // Files an earlier case set aside stay beside it.
        const QStringList asideBefore = declined();
        const auto newlyAside = [&] {
            QStringList now = declined();
            now.removeIf([&](const QString& name) { return asideBefore.contains(name); });
            return now;
        };
        qsizetype shown = prompts().size();
        messages.Answer({c.answer});
        start();
        ASSERT_GE(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
        const QString offer = prompts()[shown];
        EXPECT_TRUE(offer.contains(keptFile)) << offer.toStdString();
        EXPECT_TRUE(offer.endsWith(QLatin1Char('\n') + modKeptEdits::DeclineAnswersText() + QLatin1Char(')')))
            << offer.toStdString();
        EXPECT_EQ(messages.Messages()[shown].style & 7, int(MessageBoxService::YesNoCancel));
        if (!c.document) {
            ASSERT_TRUE(clsDataMaster::Current());
            EXPECT_NE(MasterItem(clsDataMaster::Current()->rs一般データ.Clone()), QStringLiteral("13,14"));
        }
        if (c.answer == MessageBoxService::No) {
            ASSERT_EQ(prompts().size(), shown + 2) << prompts().join(QLatin1Char('|')).toStdString();
            ASSERT_EQ(newlyAside().size(), 1);
            const QString aside = keptInfo.dir().filePath(newlyAside().first());
            EXPECT_TRUE(prompts().last().contains(S("' を '") + aside + S("' の名前で同じフォルダに残しました")))
                << prompts().last().toStdString();
            EXPECT_FALSE(QFileInfo::exists(keptFile));
            EXPECT_TRUE(kept().isEmpty());
        } else {
            EXPECT_EQ(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(QFileInfo::exists(keptFile));
            EXPECT_TRUE(newlyAside().isEmpty());
            EXPECT_EQ(kept().size(), 1);
        }
        ASSERT_TRUE(window->close());
        window.reset();
        DropOpenDataFiles();

        // The next start: offered again after Cancel only; No here clears
        // the case away.
        shown = prompts().size();
        messages.Answer({MessageBoxService::No});
        start();
        if (c.answer == MessageBoxService::Cancel) {
            ASSERT_GE(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(prompts()[shown].contains(keptFile)) << prompts()[shown].toStdString();
        } else {
            messages.TakeBackLastAnswer();
            EXPECT_EQ(prompts().size(), shown) << prompts().join(QLatin1Char('|')).toStdString();
        }
        ASSERT_TRUE(window->close());
        window.reset();
        DropOpenDataFiles();
        EXPECT_TRUE(kept().isEmpty());
        if (HasFailure())
            return;
    }
}

// Two instances offered the same kept file at once, and both answered
// いいえ: the other one set it aside while this one's offer waited, or took
// it and saved it (the file gone). This one's word says what became of the
// file, not that it stays and will be asked about again: set aside under
// the name the other gave it (its offer ends), or not found, with the
// causes that can remove it.
TEST_F(KeptEditsTest, TheSecondOfTwoDeclinesOfOneKeptFileSaysWhatBecameOfIt)
{
    const struct
    {
        bool document;
        bool setAside; // else gone
    } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.document ? "a document, " : "the master data, ")
                     + (c.setAside ? "set aside by the other" : "gone"));
        const char* list = c.document ? modKeptEdits::DocumentValueName : modKeptEdits::MasterValueName;
        QString keptFile;
        if (c.document) {
            keptFile = keepAnEditedDocument(QStringLiteral("twice%1.qvkel").arg(++n));
        } else {
            frmMain& w = start();
            const QString folder = w.UserDataFolder();
            SetMasterItem(QStringLiteral("13,%1").arg(++n), 201);
            ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
            messages.Answer({MessageBoxService::Cancel});
            ASSERT_TRUE(w.close());
            window.reset();
            DropOpenDataFiles();
            ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".away"), folder));
            ASSERT_EQ(modKeptEdits::List(clsRegistry::Program(), list).size(), 1);
            keptFile = modKeptEdits::List(clsRegistry::Program(), list).first().File;
        }
        ASSERT_TRUE(QFileInfo(keptFile).isFile());
        QString aside;
        // The other instance answers while this one's offer shows.
        const ActingMessageBox other([&] {
            if (c.setAside) {
                aside = modKeptEdits::SetAside(keptFile, nullptr, modKeptEdits::DeclinedLabel);
            } else {
                QFile::remove(keptFile);
            }
            modKeptEdits::Remove(clsRegistry::Program(), list, keptFile);
        });
        const qsizetype shown = prompts().size();
        messages.Answer({MessageBoxService::No});
        start();
        ASSERT_GE(prompts().size(), shown + 2) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts()[shown].contains(keptFile)) << prompts()[shown].toStdString();
        const QString word = prompts()[shown + 1];
        if (c.setAside) {
            ASSERT_FALSE(aside.isEmpty());
            EXPECT_EQ(word, QLatin1Char('\'') + keptFile + S("' は、同時に起動しているほかの Kel がすでに '") + aside
                                + S("' の名前で同じフォルダに残しています。削除はされていません。この変更は今後はお尋ねしません。"));
        } else {
            EXPECT_EQ(word, QLatin1Char('\'') + keptFile
                                + S("' が見つからないため、脇に置けませんでした。同時に起動しているほかの Kel が"
                                    "この変更を開いて保存したか、ほかのプログラムが移動または削除したか、"
                                    "取り外したドライブやネットワーク上の場所にあります。"));
        }
        EXPECT_FALSE(QFileInfo::exists(keptFile));
        ASSERT_TRUE(window->close());
        window.reset();
        DropOpenDataFiles();
        // Nothing of it is offered any more.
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

// A document's kept edits set aside by いいえ: ファイル › 開く says what the
// file is and how to take the edits back, not that it is no file of the
// program; and the road it names leads back: renamed as it was kept and
// put into the temporary folder, the next start offers the edits, and はい
// opens them as a new document.
TEST_F(KeptEditsTest, ADeclinedFileSaysHowToTakeItsEditsBackAndTheRoadLeadsBack)
{
    const QString keptFile = keepAnEditedDocument(QStringLiteral("road.qvkel"));
    ASSERT_FALSE(keptFile.isEmpty());
    messages.Answer({MessageBoxService::No});
    frmMain& w = start();
    const QFileInfo keptInfo(keptFile);
    const QStringList declined = keptInfo.dir().entryList({S("road.declined-*.qvdat")}, QDir::Files);
    ASSERT_EQ(declined.size(), 1);
    const QString aside = keptInfo.dir().filePath(declined.first());
    const QString back = QDir(tempFolder()).filePath(QString(declined.first()).replace(S(".declined-"), S(".unsaved-")));

    const qsizetype shown = prompts().size();
    files.Answer({aside});
    w.mnuFileOpen_Click();
    ASSERT_EQ(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
    const QString word = prompts().last();
    EXPECT_FALSE(word.contains(S("のファイルではありません"))) << word.toStdString();
    EXPECT_TRUE(word.startsWith(QLatin1Char('\'') + aside
                                + S("' は、保存されていなかった変更を Kelvane が残したファイルで、起動時の確認で [いいえ] が"
                                    "選ばれたため、名前を変えて脇に置かれています。[開く] では開けません。")))
        << word.toStdString();
    EXPECT_TRUE(word.contains(S("この変更を取り戻すには、Kelvane を終了してから、このファイルの名前を '")
                              + QFileInfo(back).fileName() + S("' に変えて一時フォルダ '") + QDir::cleanPath(tempFolder())
                              + S("' に移し、もう一度起動してください。起動時に、この内容で開くかどうかお尋ねします。"
                                  "[はい] を選ぶと、新しい物件として開きます。")))
        << word.toStdString();
    ASSERT_TRUE(window->close());
    window.reset();
    DropOpenDataFiles();

    // The road back.
    ASSERT_TRUE(QFile::rename(aside, back));
    const qsizetype before = prompts().size();
    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts().last().contains(S("文書 'road' の変更"))) << prompts().last().toStdString();
    ASSERT_TRUE(document());
    EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
    messages.Answer({MessageBoxService::No});
    ASSERT_TRUE(window->close());
    window.reset();
}

// The master-data dialog's edits kept at the session's end record the
// version of each data file they were made on: taken at the next start
// while another program's version is in the master data, the offer says
// that the save asks, and it does before it writes over that version.
TEST_F(KeptEditsTest, TheDialogsKeptEditsRecordTheVersionTheyWereMadeOn)
{
    frmMain& w = start();
    frmMain::Services services;
    services.MasterDataDialog = modMasterDataDialog::Run;
    w.setServices(services);
    const QString masterFile = clsDataMaster::Current()->DataAccess().FileName();
    const QString userFile = clsDataUser::Current()->DataAccess().FileName();
    bool typed = false;
    QTimer::singleShot(0, [&] {
        frmマスターデータ* dialog = MasterDataDialogEdit::Shown();
        if (!dialog)
            return;
        MasterDataDialogEdit::Type(*dialog);
        typed = true;
        w.CloseUnattended();
    });
    w.mnuToolMasterData_Click();
    ASSERT_TRUE(typed) << "the dialog did not show";
    ASSERT_TRUE(withinCloseSteps([&] { return w.Unloaded(); }));
    window.reset();
    DropOpenDataFiles();
    for (const auto& [list, file] : {std::pair{modKeptEdits::MasterValueName, masterFile},
                                     std::pair{modKeptEdits::UserDataValueName, userFile}}) {
        SCOPED_TRACE(list);
        const QList<modKeptEdits::Record> kept = modKeptEdits::List(clsRegistry::Program(), list);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(kept.first().FromMasterDataDialog);
        ASSERT_TRUE(kept.first().Version.has_value());
        EXPECT_EQ(kept.first().Version->LookAt(file), FileVersion::Look::Same);
    }

    // Another program's version in the master data.
    {
        DaoDatabase db = DaoDatabase::Open(masterFile);
        DaoRecordset rs = db.OpenRecordset(QString::fromUtf8("一般データ"));
        rs.SetIndex(QStringLiteral("Main"));
        rs.Seek(QStringLiteral("="), 201);
        rs.Edit();
        rs.SetValue(QStringLiteral("Value"), QStringLiteral("21,22"));
        rs.Update();
        rs.Close();
        db.Close();
    }
    const QByteArray theirs = fileBytes(masterFile);
    const qsizetype shown = prompts().size();
    messages.Answer({MessageBoxService::Yes, MessageBoxService::Yes});
    frmMain& next = start();
    ASSERT_EQ(prompts().size(), shown + 2) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts()[shown].contains(S("ほかのプログラムによって変更されているため、保存するときに上書きするかどうかをお尋ねします。")))
        << prompts()[shown].toStdString();
    messages.Answer({MessageBoxService::No});
    next.SaveDataFiles();
    ASSERT_EQ(prompts().size(), shown + 4) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts()[shown + 2].startsWith(QLatin1Char('\'') + masterFile
                                                + S("' は、起動時に開いた変更 (前回の終了時に残っていたもの) のもとになった内容から、"
                                                    "ほかのプログラムによって変更されています。")))
        << prompts()[shown + 2].toStdString();
    EXPECT_EQ(fileBytes(masterFile), theirs);
    messages.Answer({MessageBoxService::Yes});
    ASSERT_TRUE(next.close());
    window.reset();
    DropOpenDataFiles();
    EXPECT_EQ(MasterDataDialogEdit::SiteIn(masterFile), MasterDataDialogEdit::Site);
    EXPECT_EQ(MasterDataDialogEdit::LambdaIn(userFile), MasterDataDialogEdit::Lambda);
    EXPECT_TRUE(keptMaster().isEmpty());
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
