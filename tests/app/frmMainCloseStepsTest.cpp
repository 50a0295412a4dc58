// The steps of a request to end the program, followed in this process: a
// question on screen when the session ends gets the answer a click would
// give; a run that is on is cancelled and the edits are kept only once it
// has returned; no run starts after the request; a request during the
// start ends it at its next step; and Abort on the word about another Kel
// that holds the settings, after the start, closes the window as File >
// Exit does once the windows open at that moment have returned.

#include "DocumentAzimuthEdit.h"
#include "MainWindowFixture.h"

#include "app/SettingsLockPrompt.h"
#include "app/clsUpdateCheckClient.h"
#include "app/modKeptEdits.h"
#include "data/RegistryListLock.h"
#include "platform/widgets/QtMessageBoxService.h"
#include "support/TestChild.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The two requests to end: the session's (no one answers) and the user's
// (Abort on a word).
struct Request
{
    const char* name;
    std::function<void(frmMain&)> make;
};
const Request kRequests[] = {
    {"the session's end", [](frmMain& w) { w.CloseUnattended(); }},
    {"the user's end", [](frmMain& w) { w.EndRequested(); }},
};

class CloseStepsTest : public MainWindowTest
{
};

// A dialog's own question is on screen when the session ends (the user had
// pressed Esc): it gets the closing answer (No) as a click gives it, so the
// dialog closes. Rejected instead, the box would answer Cancel (its Esc
// answer), and the dialog would stay until asked again unseen. A close step
// that comes while the dialog's code still returns from the box leaves it
// to end its close: the question is asked once.
TEST_F(CloseStepsTest, AQuestionOnScreenGetsTheClosingAnswerAsAClickGivesIt)
{
    frmMain& w = start();
    TypeAzimuthCorrection(w, QStringLiteral("7"));
    class Asking final : public QDialog
    {
    public:
        using QDialog::QDialog;
        void reject() override
        {
            answers << int(MsgBox(S("変更を保存しますか？"), MessageBoxService::YesNoCancel));
            if (answers.last() != MessageBoxService::Cancel || answers.size() > 20)
                QDialog::reject();
        }
        QList<int> answers;
    };
    // The program's real boxes from here on.
    QtMessageBoxService boxes;
    MessageBoxService::SetCurrent(&boxes);
    Asking dialog(&w);
    bool visibleAfterTheDialog = false;
    QTimer::singleShot(0, &w, [&] {
        QTimer::singleShot(0, &dialog, [&] {
            // Comes once the question shows.
            QTimer::singleShot(0, &w, [&] { w.CloseUnattended(); });
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        dialog.exec();
        visibleAfterTheDialog = w.isVisible();
    });
    EXPECT_TRUE(withinCloseSteps([&] { return !w.isVisible(); }));
    EXPECT_EQ(dialog.answers, QList<int>{MessageBoxService::No});
    EXPECT_TRUE(visibleAfterTheDialog);
    EXPECT_EQ(keptDocuments().size(), 1);
    MessageBoxService::SetCurrent(&messages);
}

// A message box of the program on screen when the session ends gets the
// answer that changes nothing, clicked as a user would: Cancel to the one
// OK/Cancel question (the room wall's change to 外気接周長計算, whose OK
// clears the widths and heights entered), No where No is offered (a save
// question), Abort, and OK only to a box that offers nothing else.
TEST_F(CloseStepsTest, ABoxOnScreenAtTheSessionsEndGetsTheAnswerThatChangesNothing)
{
    const struct
    {
        const char* text;
        int style;
        MessageBoxService::Result answer;
    } cases[] = {
        {"(外気接周長計算) に変更します。\n\n変更すると入力済みの幅と高さがクリアされ、面積[㎡]は周長[ｍ]となります。",
         MessageBoxService::OKCancel | MessageBoxService::Exclamation, MessageBoxService::Cancel},
        {"変更を保存しますか?", MessageBoxService::YesNoCancel, MessageBoxService::No},
        {"上書きしますか?", MessageBoxService::YesNo, MessageBoxService::No},
        {"もう一度試しますか?", MessageBoxService::RetryCancel, MessageBoxService::Cancel},
        {"中止しますか?", MessageBoxService::AbortRetryIgnore, MessageBoxService::Abort},
        {"お知らせ", MessageBoxService::OKOnly, MessageBoxService::OK},
    };
    // The program's real boxes while it lives.
    struct RealBoxes
    {
        explicit RealBoxes(MessageBoxService& After) : after(After) { MessageBoxService::SetCurrent(&boxes); }
        ~RealBoxes() { MessageBoxService::SetCurrent(&after); }
        QtMessageBoxService boxes;
        MessageBoxService& after;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        frmMain& w = start();
        RealBoxes real(messages);
        int answer = -1;
        QTimer::singleShot(0, &w, [&] {
            // Comes once the box shows.
            QTimer::singleShot(0, &w, [&] { w.CloseUnattended(); });
            answer = MsgBox(S(c.text), c.style);
        });
        ASSERT_TRUE(withinCloseSteps([&] { return !w.isVisible(); }));
        EXPECT_EQ(answer, c.answer);
    }
}

// The session ends while a file output runs: the run is told to cancel, the
// edits are not kept while it still works on the document, and once it has
// returned they are kept and the window closes. The next start offers them.
TEST_F(CloseStepsTest, ARunOnAtTheRequestIsCancelledAndTheEditsAreKeptOnceItHasReturned)
{
    frmMain& w = start();
    TypeAzimuthCorrection(w, QStringLiteral("7"));
    bool cancelled = false;
    qsizetype keptWhileRunning = -1;
    bool visibleWhileRunning = false;
    frmMain::Services services;
    services.FileOutput = [&](const QString&, bool, const PrintItemEntries&, ProgressBar&,
                              const std::function<bool()>& Cancel) {
        w.CloseUnattended();
        // The writer asks between its lists, the close steps go on meanwhile.
        cancelled = bool(withinCloseSteps(Cancel, 20));
        withinCloseSteps([] { return false; }, 10);
        keptWhileRunning = keptDocuments().size();
        visibleWhileRunning = w.isVisible();
        return true;
    };
    w.setServices(std::move(services));
    EXPECT_FALSE(w.RunFileOutput(path(QStringLiteral("out.xlsx")), false, {}, S("出力中")));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(keptWhileRunning, 0);
    EXPECT_TRUE(visibleWhileRunning);
    EXPECT_TRUE(withinCloseSteps([&] { return !w.isVisible(); }));
    ASSERT_EQ(keptDocuments().size(), 1);
    window.reset();

    messages.Answer({MessageBoxService::Yes});
    start();
    EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
}

// Once the program is to end, neither the print nor the file output runs,
// whichever request it was.
TEST_F(CloseStepsTest, NoRunStartsAfterTheRequest)
{
    for (const Request& request : kRequests) {
        SCOPED_TRACE(request.name);
        frmMain& w = start();
        int runs = 0;
        frmMain::Services services;
        services.FileOutput = [&](auto&&...) {
            ++runs;
            return true;
        };
        services.PrintBook = [&](auto&&...) {
            ++runs;
            return true;
        };
        w.setServices(std::move(services));
        bool printed = true;
        bool written = true;
        {
            // A dialog keeps the window while the runs are asked for.
            QDialog dialog(&w);
            QTimer::singleShot(0, &dialog, [&] {
                request.make(w);
                printed = w.RunPrintExcelBook(path(QStringLiteral("book.xlsx")), false, PrintRunMode::BookFile, {},
                                              S("印刷中"), QString(), QString());
                written = w.RunFileOutput(path(QStringLiteral("out.xlsx")), false, {}, S("出力中"));
                dialog.reject();
            });
            dialog.exec();
        }
        EXPECT_FALSE(printed);
        EXPECT_FALSE(written);
        EXPECT_EQ(runs, 0);
        EXPECT_TRUE(withinCloseSteps([&] { return !w.isVisible(); }));
        window.reset();
    }
}

// A request while the start waits on the user ends the start at its next
// step: at the offer of kept edits, it opens neither the file named on the
// command line nor a new document, and the kept edits stay offered; at the
// word of its last step (the update check's about its settings file) the
// window does not open. A request that came while the window loaded ends
// the start before its first step, before even the word about the
// system's region.
TEST_F(CloseStepsTest, ARequestDuringTheStartEndsItAtItsNextStep)
{
    start();
    const QString named = saveAs(QStringLiteral("named.qvkel"));
    ASSERT_TRUE(window->close());
    window.reset();
    {
        frmMain& w = start();
        TypeAzimuthCorrection(w, QStringLiteral("7"));
        w.CloseUnattended();
        window.reset();
    }
    ASSERT_EQ(keptDocuments().size(), 1);
    // A settings file of the update check too large to be read: a word.
    const QString programFolder = path(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkpath(programFolder));
    {
        QFile config(programFolder + QStringLiteral("/Kel.Config.xml"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QByteArray(clsUpdateCheckClient::MaxConfigSize + 1, ' '));
    }

    // The word at which the request comes: it gets the closing answer (No to
    // the offer of kept edits, as the close clicks it), which must not set
    // the kept edits aside. The words before it are put off (キャンセル to
    // the offer), else answered safely.
    class RequestAtAWord final : public MessageBoxService
    {
    public:
        RequestAtAWord(const QString& Word, std::function<void()> Make)
            : m_word(Word), m_make(std::move(Make)), m_previous(&Current())
        {
            SetCurrent(this);
        }
        ~RequestAtAWord() override { SetCurrent(m_previous); }
        Result Show(const QString& prompt, int style, const QString&) override
        {
            shown << prompt;
            if (!prompt.contains(m_word))
                return SafeAnswer(style);
            m_make();
            return (style & 7) == YesNoCancel ? No : SafeAnswer(style);
        }
        QStringList shown;

    private:
        QString m_word;
        std::function<void()> m_make;
        MessageBoxService* m_previous;
    };
    const struct
    {
        const char* word;
        bool pageLoaded; // the start's document was there before the word
    } moments[] = {
        {"保存されていなかった", false},
        {"大きすぎる", true},
    };
    for (const auto& moment : moments) {
        for (const Request& request : kRequests) {
            SCOPED_TRACE(std::string(moment.word) + ", " + request.name);
            frmMain& w = load();
            useRecordingPages();
            w.setCommandLine(named);
            w.setUpdateCheckClient(std::make_unique<clsUpdateCheckClient>(w, clsRegistry::Program(), programFolder,
                                                                          clsUpdateCheckClient::Application{}));
            pageLog.clear();
            {
                RequestAtAWord answers(S(moment.word), [&] { request.make(w); });
                w.show();
                EXPECT_FALSE(w.Activate());
                EXPECT_EQ(answers.shown.filter(S(moment.word)).size(), 1)
                    << answers.shown.join(QLatin1Char('|')).toStdString();
            }
            EXPECT_TRUE(w.Unloaded());
            EXPECT_FALSE(w.isVisible());
            if (!moment.pageLoaded) {
                EXPECT_TRUE(pageLog.isEmpty()) << pageLog.join(QLatin1Char('|')).toStdString();
            }
            window.reset();
            EXPECT_EQ(keptDocuments().size(), 1);
        }
    }

    // Asked for while the window loaded: no step runs, not even the check
    // of the system's region, which would say so.
    frmMain& w = load(false);
    const qsizetype before = prompts().size();
    w.EndRequested();
    w.show();
    EXPECT_FALSE(w.Activate());
    EXPECT_TRUE(w.Unloaded());
    EXPECT_EQ(prompts().size(), before) << prompts().join(QLatin1Char('|')).toStdString();
}

// Abort on the word about a stopped Kel that holds the settings, while a
// dialog of the program is open after the start: the dialog stays for the
// user to close (the user chose to end and answers their own windows);
// once it has returned the window closes as File > Exit does, asking
// whether to save the edits.
TEST_F(CloseStepsTest, AbortOnTheStoppedSiblingsWordAfterTheStartClosesTheWindowOnceItsDialogsHaveReturned)
{
    frmMain& w = start();
    TypeAzimuthCorrection(w, QStringLiteral("7"));
    TestChild holder(QStringLiteral("HoldSettingsLock"), {path(QStringLiteral("registry.ini"))});
    ASSERT_EQ(holder.start(), 1);
    holder.stop();

    messages.Answer({MessageBoxService::Abort, MessageBoxService::No});
    QDialog dialog(&w);
    bool dialogLeftOpen = false;
    bool visibleAfterTheWord = false;
    bool visibleAfterTheDialog = false;
    QTimer::singleShot(0, &w, [&] {
        QTimer::singleShot(0, &dialog, [&] {
            // A change of the settings from inside the dialog meets the
            // stopped holder: the word, answered Abort.
            RegistryListLock::Change(S("一覧"), [] {});
            withinCloseSteps([] { return false; }, 20);
            dialogLeftOpen = dialog.isVisible();
            visibleAfterTheWord = w.isVisible();
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        dialog.exec();
        visibleAfterTheDialog = w.isVisible();
    });
    EXPECT_TRUE(withinCloseSteps([&] { return !w.isVisible(); }));
    EXPECT_TRUE(dialogLeftOpen);
    EXPECT_TRUE(visibleAfterTheWord);
    EXPECT_TRUE(visibleAfterTheDialog);
    EXPECT_TRUE(w.Unloaded());
    const QStringList shown = prompts();
    ASSERT_GE(shown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown[0], SettingsLockPrompt::BusyText(holder.pid()));
    EXPECT_TRUE(shown[1].contains(S("変更を保存しますか"))) << shown[1].toStdString();
    // The user's No: nothing is kept for the next start.
    EXPECT_TRUE(keptDocuments().isEmpty());
    holder.kill();
}

} // namespace
