// The program in a desktop session: a session manager (XSMP, as desktop
// sessions run it) asks it to save at the start of a logout and then ends it
// (Die), or cancels the logout. A logout ends the program with no question,
// the document's edits offered at the next start; a cancelled logout leaves
// it running with its edits kept.
//
// Three processes besides the test: an X server of the test's own (Xvfb);
// the session manager, this test program started again in a child routine
// that plays it with libSM's server side, step by step as the test tells it,
// and tells the test each answer of the program; and the whole program
// (modMain::Run, on the xcb platform, so that Qt meets the session manager)
// in a role on this test's folders. They meet by words only.

#include "DocumentAzimuthEdit.h"
#include "MainWindowFixture.h"
#include "MasterDataDialogEdit.h"
#include "OneDisk.h"
#include "WholeProgramRole.h"

#include "app/IMainWindow.h"
#include "app/modKeptEdits.h"
#include "data/TempFileRecords.h"
#include "support/TestChild.h"
#include "support/TestDisplay.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include <poll.h>
#include <unistd.h>

namespace {

// The document the role opens ("" for a new one).
constexpr const char* kDocumentEnv = "KEL_LOGOUT_ROLE_DOCUMENT";
// What else the role has open with its edited document: "dialog" the
// master-data dialog with an edit not saved, "run" a run (a calculation)
// under way; "" nothing.
constexpr const char* kOpenEnv = "KEL_LOGOUT_ROLE_OPEN";

// The session manager of the routine below: one client at a time.
struct ScriptedManager
{
    std::vector<IceConn> connections;
    SmsConn client = nullptr;
    int saves = 0;
};
ScriptedManager g_manager;

// The client is gone (it closed the connection or its process ended).
void clientGone()
{
    if (!g_manager.client)
        return;
    SmsCleanUp(g_manager.client);
    g_manager.client = nullptr;
    TestChild::Tell("gone");
}

Status registerClient(SmsConn Conn, SmPointer, char* PreviousId)
{
    std::free(PreviousId);
    g_manager.client = Conn;
    TestChild::Tell("registered");
    char* id = SmsGenerateClientID(Conn);
    const Status replied = SmsRegisterClientReply(Conn, id);
    std::free(id);
    return replied;
}

void interactRequest(SmsConn Conn, SmPointer, int)
{
    SmsInteract(Conn);
}

// The end of the client's leave to speak to the user (an interaction),
// asking the shutdown to be cancelled or not.
void interactDone(SmsConn, SmPointer, Bool CancelShutdown)
{
    TestChild::Tell(CancelShutdown ? "cancel-asked" : "interacted");
}

void saveYourselfDone(SmsConn, SmPointer, Bool Success)
{
    const std::string word = (Success ? "saved" : "save-failed") + std::to_string(++g_manager.saves);
    TestChild::Tell(word.c_str());
}

void closeConnection(SmsConn Conn, SmPointer, int Count, char** Reasons)
{
    SmFreeReasons(Count, Reasons);
    IceConn ice = SmsGetIceConnection(Conn);
    clientGone();
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
}

void setProperties(SmsConn, SmPointer, int Count, SmProp** Props)
{
    for (int i = 0; i < Count; ++i)
        SmFreeProperty(Props[i]);
    std::free(Props);
}

void deleteProperties(SmsConn, SmPointer, int Count, char** Names)
{
    for (int i = 0; i < Count; ++i)
        std::free(Names[i]);
    std::free(Names);
}

void getProperties(SmsConn Conn, SmPointer)
{
    SmsReturnProperties(Conn, 0, nullptr);
}

Status newClient(SmsConn, SmPointer, unsigned long* Mask, SmsCallbacks* Callbacks, char**)
{
    std::memset(Callbacks, 0, sizeof *Callbacks);
    Callbacks->register_client.callback = registerClient;
    Callbacks->interact_request.callback = interactRequest;
    Callbacks->interact_done.callback = interactDone;
    Callbacks->save_yourself_request.callback = [](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {};
    Callbacks->save_yourself_phase2_request.callback = [](SmsConn Conn, SmPointer) { SmsSaveYourselfPhase2(Conn); };
    Callbacks->save_yourself_done.callback = saveYourselfDone;
    Callbacks->close_connection.callback = closeConnection;
    Callbacks->set_properties.callback = setProperties;
    Callbacks->delete_properties.callback = deleteProperties;
    Callbacks->get_properties.callback = getProperties;
    *Mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    return 1;
}

// Every client may connect: the test's own processes (the name is ICE's).
Bool anyHost(char*)
{
    return True;
}

// The session manager. It listens, writes the address for SESSION_MANAGER
// into the file Args[0] and tells "listening"; then it registers the client
// ("registered") and does what the test tells: "logout" (save yourself,
// both kinds of data, the session shutting down, the user may be asked),
// "logout-unattended" (the same, the user may not be asked), "checkpoint"
// (save yourself, the session going on), "cancel" (the shutdown cancelled,
// then "cancelled"), "die". It lets the client speak to the user as soon as
// asked, and tells the end of that leave ("cancel-asked" when the client
// asks the shutdown to be cancelled, else "interacted"). Each save the
// client has done is told "savedN" (the Nth), or "save-failedN" when it
// says the save failed; its end "gone". Ends when released.
KEL_TEST_CHILD_ROUTINE(PlaySessionManager)
{
    IceSetIOErrorHandler([](IceConn) {});
    char error[256] = {};
    if (!SmsInitialize("KelTest", "1.0", newClient, nullptr, anyHost, sizeof error, error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error) || count == 0) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 2;
    }
    for (int i = 0; i < count; ++i)
        IceSetHostBasedAuthProc(listeners[i], anyHost);
    {
        char* address = IceComposeNetworkIdList(count, listeners);
        QFile file(Args.value(0));
        if (!file.open(QIODevice::WriteOnly) || file.write(address) < 0)
            return 3;
        std::free(address);
    }
    TestChild::Tell("listening");

    std::string input;
    for (;;) {
        std::vector<pollfd> watched{{STDIN_FILENO, POLLIN, 0}};
        for (int i = 0; i < count; ++i)
            watched.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn c : g_manager.connections)
            watched.push_back({IceConnectionNumber(c), POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents) {
            char bytes[256];
            const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
            if (n <= 0)
                break; // released
            input.append(bytes, size_t(n));
            for (size_t end; (end = input.find('\n')) != std::string::npos; input.erase(0, end + 1)) {
                const std::string word = input.substr(0, end);
                if (!g_manager.client)
                    continue;
                if (word == "logout")
                    SmsSaveYourself(g_manager.client, SmSaveBoth, True, SmInteractStyleAny, False);
                else if (word == "logout-unattended")
                    SmsSaveYourself(g_manager.client, SmSaveBoth, True, SmInteractStyleNone, False);
                else if (word == "checkpoint")
                    SmsSaveYourself(g_manager.client, SmSaveBoth, False, SmInteractStyleAny, False);
                else if (word == "die")
                    SmsDie(g_manager.client);
                else if (word == "cancel") {
                    SmsShutdownCancelled(g_manager.client);
                    TestChild::Tell("cancelled");
                }
            }
        }
        for (int i = 0; i < count; ++i) {
            if (!watched[1 + i].revents)
                continue;
            IceAcceptStatus status;
            if (IceConn c = IceAcceptConnection(listeners[i], &status))
                g_manager.connections.push_back(c);
        }
        const std::vector<IceConn> open = g_manager.connections;
        for (size_t i = 0; i < open.size(); ++i) {
            if (!watched[1 + count + i].revents)
                continue;
            IceConn c = open[i];
            const bool client = g_manager.client && SmsGetIceConnection(g_manager.client) == c;
            const IceProcessMessagesStatus status = IceProcessMessages(c, nullptr, nullptr);
            if (status == IceProcessMessagesSuccess && IceConnectionStatus(c) != IceConnectRejected)
                continue;
            // Closed by the client's goodbye (closeConnection) or ended.
            g_manager.connections.erase(std::find(g_manager.connections.begin(), g_manager.connections.end(), c));
            if (status == IceProcessMessagesConnectionClosed)
                continue;
            if (client)
                clientGone();
            IceSetShutdownNegotiation(c, False);
            IceCloseConnection(c);
        }
    }
    IceFreeListenObjs(count, listeners);
    return 0;
}

class SessionManagerLogoutTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (!TestDisplay::Installed())
            GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
        // An X server of the test's own.
        m_display = std::make_unique<TestDisplay>();
        ASSERT_TRUE(m_display->start()) << m_display->Why().toStdString();

        m_manager = std::make_unique<TestChild>(QStringLiteral("PlaySessionManager"),
                                                QStringList{path(QStringLiteral("session-manager"))});
        m_manager->launch();
        ASSERT_TRUE(m_manager->heard("listening")) << m_manager->Output().toStdString();
    }
    void TearDown() override
    {
        m_program.reset();
        m_manager.reset();
        m_display.reset();
        MainWindowTest::TearDown();
    }

    // The whole program in the session, on this test's folders (or those of
    // the folder Folder, with the settings Settings), with an edited
    // document (the document Document, when given): it has told "ready".
    // It may show Boxes message boxes.
    // Open: what else it has open (kOpenEnv).
    void startEditedProgram(const QString& Folder = QString(), const QString& Settings = QString(),
                            const QString& Document = QString(), int Boxes = 0, const QString& Open = QString())
    {
        QFile address(path(QStringLiteral("session-manager")));
        ASSERT_TRUE(address.open(QIODevice::ReadOnly));
        QProcessEnvironment env = m_display->Environment();
        env.insert(QStringLiteral("SESSION_MANAGER"), QString::fromLatin1(address.readAll()));
        env.insert(QString::fromLatin1(kDocumentEnv), Document);
        env.insert(QString::fromLatin1(kOpenEnv), Open);
        if (!Settings.isEmpty())
            env.insert(QString::fromLatin1(WholeProgramRole::kSettingsEnv), Settings);
        m_program = WholeProgramRole::Launch(QStringLiteral("SessionManagerRole.DISABLED_Run"),
                                             QStringLiteral("edited"), Folder.isEmpty() ? dir.path() : Folder, Boxes,
                                             env);
        ASSERT_TRUE(m_program->heard("ready")) << WholeProgramRole::Said(*m_program);
        ASSERT_TRUE(m_manager->heard("registered")) << m_manager->Output().toStdString();
    }

    // The manager's word on the program's Nth save: "saved" or "save-failed"
    // (the first of them it tells, so that the other fails at once).
    QString saveAnswer(int N)
    {
        const std::string saved = "saved" + std::to_string(N), failed = "save-failed" + std::to_string(N);
        const QString word = m_manager->heardFirst({saved.c_str(), failed.c_str()});
        return word.left(word.size() - QString::number(N).size());
    }

    std::unique_ptr<TestDisplay> m_display;
    std::unique_ptr<TestChild> m_manager;
    std::unique_ptr<TestChild> m_program;
};

// A logout: the program keeps the edits when asked to save, and the
// manager's Die then ends it with no question; the next start offers the
// edits.
TEST_F(SessionManagerLogoutTest, ALogoutEndsTheProgramWithNoQuestionAndTheNextStartOffersTheEdits)
{
    startEditedProgram();
    m_manager->tell("logout");
    ASSERT_EQ(saveAnswer(1), QStringLiteral("saved")) << m_manager->Output().toStdString();
    EXPECT_EQ(keptDocuments().size(), 1);
    m_manager->tell("die");
    // A question shown fails the wait at once, with its text.
    ASSERT_TRUE(m_program->endsWith(0)) << WholeProgramRole::Said(*m_program);
    EXPECT_TRUE(m_manager->heard("gone")) << m_manager->Output().toStdString();

    ASSERT_EQ(keptDocuments().size(), 1);
    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_TRUE(document());
    EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
}

// A logout the user cancels: the edits are kept at the save, and the
// program runs on with its window and its edited document, also after the
// session is saved again.
TEST_F(SessionManagerLogoutTest, ACancelledLogoutLeavesTheProgramRunningWithTheEditsKept)
{
    startEditedProgram();
    m_manager->tell("logout");
    ASSERT_EQ(saveAnswer(1), QStringLiteral("saved")) << m_manager->Output().toStdString();
    m_manager->tell("cancel");
    ASSERT_TRUE(m_manager->heard("cancelled"));
    // The program has had the cancel once it answers the next save.
    m_manager->tell("checkpoint");
    ASSERT_EQ(saveAnswer(2), QStringLiteral("saved")) << m_manager->Output().toStdString();
    m_program->tell("still");
    EXPECT_TRUE(m_program->heard("running")) << WholeProgramRole::Said(*m_program);
    EXPECT_TRUE(m_program->Shown().isEmpty()) << m_program->Shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(keptDocuments().size(), 1);
}

// The word of a commit request whose keep failed.
bool saysNotKept(const QString& Word)
{
    return Word.contains(QString::fromUtf8("の保存されていない変更を残そうとしましたが、残せませんでした。"))
           && Word.contains(QString::fromUtf8("セッションマネージャーには変更を残せなかったことを伝え"));
}

// A logout on a whole disk full (home with the per-user folder and the
// settings, the temporary folder: one tmpfs) with a new document's edits:
// no place takes a copy of them, nor the settings their record. The
// session manager's save is answered as failed, so that a session that
// kills what is left (SIGKILL) has been told: where the session lets the
// program speak to the user, the logout's cancel is asked and the user is
// told that the edits were not kept; where it does not, nothing is shown.
TEST_F(SessionManagerLogoutTest, ASaveWhoseKeepFailsIsAnsweredAsAFailure)
{
    struct Case
    {
        const char* how;
        const char* logout;
        bool userAsked;
    };
    const Case cases[] = {{"the user may be asked", "logout", true},
                          {"the user may not be asked", "logout-unattended", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const QString disk = path(QStringLiteral("disk-") + QString::fromLatin1(c.logout));
        OneDisk oneDisk(disk);
        KEL_TEST_MOUNT_UP(oneDisk.Up());
        startEditedProgram(disk, oneDisk.Settings(), QString(), c.userAsked ? 1 : 0);
        ASSERT_FALSE(oneDisk.FillUp().isEmpty());
        m_manager->tell(c.logout);
        ASSERT_EQ(saveAnswer(1), QStringLiteral("save-failed")) << m_manager->Output().toStdString();
        if (c.userAsked) {
            EXPECT_EQ(m_manager->heardFirst({"cancel-asked", "interacted"}), QStringLiteral("cancel-asked"))
                << m_manager->Output().toStdString();
            // Told once the session manager has its answer.
            ASSERT_TRUE(m_program->heard("box")) << WholeProgramRole::Said(*m_program);
            ASSERT_EQ(m_program->Shown().size(), 1);
            EXPECT_TRUE(saysNotKept(m_program->Shown().first())) << m_program->Shown().first().toStdString();
        } else {
            // The program says nothing and goes on.
            m_program->tell("still");
            EXPECT_TRUE(m_program->heard("running")) << WholeProgramRole::Said(*m_program);
            EXPECT_FALSE(m_manager->Output().contains(QStringLiteral("cancel-asked")));
        }
        m_program->kill();
        m_program.reset();
        ASSERT_TRUE(m_manager->heard("gone")) << m_manager->Output().toStdString();
        m_manager.reset();
        if (&c != &cases[std::size(cases) - 1]) {
            m_manager = std::make_unique<TestChild>(QStringLiteral("PlaySessionManager"),
                                                    QStringList{path(QStringLiteral("session-manager"))});
            m_manager->launch();
            ASSERT_TRUE(m_manager->heard("listening")) << m_manager->Output().toStdString();
        }
    }
}

// A logout on a whole disk full (home with the per-user folder and the
// settings, the temporary folder and the saved document's folder: one
// tmpfs) with a saved document's edits: at the commit request the disk has
// room for the settings' record that the edits were kept nowhere, but for
// no copy of them, and the session manager's save is answered as failed,
// with the word to the user; by the Die, in a later second, it is full to
// its last byte, so the settings take no change, the record's removal
// neither, and the working copy is kept by its rename. The next start
// offers the edits and says no word of edits lost.
TEST_F(SessionManagerLogoutTest, ALogoutOnAFullDiskNamesNoEditsLostThatItKept)
{
    const QString disk = path(QStringLiteral("disk"));
    OneDisk oneDisk(disk);
    KEL_TEST_MOUNT_UP(oneDisk.Up());
    ASSERT_TRUE(QDir().mkpath(disk + QStringLiteral("/home/docs")));
    const QString file = disk + QStringLiteral("/home/docs/office.qvkel");
    start();
    saveAs(QStringLiteral("disk/home/docs/office.qvkel"));
    ASSERT_TRUE(window->close());
    window.reset();
    DropOpenDataFiles();

    startEditedProgram(disk, oneDisk.Settings(), file, 1);
    const QString almost = oneDisk.FillUp(QStringLiteral("filler"), 64 << 10);
    ASSERT_FALSE(almost.isEmpty());
    m_manager->tell("logout");
    ASSERT_EQ(saveAnswer(1), QStringLiteral("save-failed")) << m_manager->Output().toStdString();
    ASSERT_TRUE(m_program->heard("box")) << WholeProgramRole::Said(*m_program);
    EXPECT_TRUE(saysNotKept(m_program->Shown().value(0))) << m_program->Shown().value(0).toStdString();
    const QList<modKeptEdits::Record> recorded =
        modKeptEdits::NotKeptList(clsRegistry::Program());
    ASSERT_EQ(recorded.size(), 1);
    // The working copies of the master and the user data, which the end
    // deletes, stay open in another program (a backup, an indexer), so their
    // room is not freed.
    std::vector<std::unique_ptr<QFile>> held;
    for (const char* list : {TempFileRecords::MasterValueName, TempFileRecords::UserDataValueName}) {
        held.push_back(std::make_unique<QFile>(clsRegistry::Program().GetFormSetting(
            nullptr, QString::fromLatin1(list) + QLatin1Char('1'), QString(), true, clsRegistry::MainKeyName())));
        ASSERT_TRUE(held.back()->open(QIODevice::ReadOnly)) << list;
    }
    const QString full = oneDisk.FillUp(QStringLiteral("filler-2"));
    ASSERT_FALSE(full.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) != recorded.first().Time; },
        5000));
    m_manager->tell("die");
    ASSERT_TRUE(m_program->endsWith(0)) << WholeProgramRole::Said(*m_program);
    held.clear();
    for (const QString& filler : {almost, full})
        ASSERT_TRUE(QFile::remove(filler));
    EXPECT_EQ(modKeptEdits::NotKeptList(clsRegistry::Program()), recorded);

    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts().last().contains(QString::fromUtf8("文書 'office' の変更 ("))) << prompts().last().toStdString();
    ASSERT_TRUE(document());
    EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
}

// A logout with the master-data dialog open, an edit not saved in it, and
// an edited document: the save is answered once every edit is kept, and a
// session that then kills what is left (SIGKILL, as one that gives up
// waiting does) loses none: the next start offers the master and the user
// data's edits and the document's, and Yes opens them.
TEST_F(SessionManagerLogoutTest, ALogoutWithTheMasterDataDialogOpenKeepsItsEditThroughAKill)
{
    startEditedProgram(QString(), QString(), QString(), 0, QStringLiteral("dialog"));
    m_manager->tell("logout");
    ASSERT_EQ(saveAnswer(1), QStringLiteral("saved")) << m_manager->Output().toStdString();
    m_program->kill();
    m_program.reset();

    messages.Answer({MessageBoxService::Yes, MessageBoxService::Yes, MessageBoxService::Yes});
    start();
    ASSERT_EQ(prompts().size(), 3) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(MasterDataDialogEdit::SiteIn(clsDataMaster::Current()->rs気象地区.Clone()), MasterDataDialogEdit::Site);
    EXPECT_EQ(MasterDataDialogEdit::LambdaIn(clsDataUser::Current()->rs壁体材料.Clone()), MasterDataDialogEdit::Lambda);
    ASSERT_TRUE(document());
    EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
}

// A logout while a run (a calculation) works on the edited document: the
// edits cannot be stored then, so the save is answered as failed, the
// logout's cancel asked, and the user told why.
TEST_F(SessionManagerLogoutTest, ALogoutDuringARunIsAnsweredAsAFailure)
{
    startEditedProgram(QString(), QString(), QString(), 1, QStringLiteral("run"));
    m_manager->tell("logout");
    ASSERT_EQ(saveAnswer(1), QStringLiteral("save-failed")) << m_manager->Output().toStdString();
    EXPECT_EQ(m_manager->heardFirst({"cancel-asked", "interacted"}), QStringLiteral("cancel-asked"))
        << m_manager->Output().toStdString();
    ASSERT_TRUE(m_program->heard("box")) << WholeProgramRole::Said(*m_program);
    ASSERT_EQ(m_program->Shown().size(), 1);
    EXPECT_TRUE(saysNotKept(m_program->Shown().first())) << m_program->Shown().first().toStdString();
    EXPECT_TRUE(m_program->Shown().first().contains(QString::fromUtf8("計算や出力の実行中は、")))
        << m_program->Shown().first().toStdString();
    EXPECT_TRUE(keptDocuments().isEmpty());
}

// The role (run only as such, see SessionManagerLogoutTest): the whole
// program on the test's folders, a document (the one the test names, else
// a new one) edited once the start is over, with what else kOpenEnv names
// open ("ready"). It tells each message
// box it shows (WholeProgramRole), and "box" once it shows, and
// answers "still" with "running" while its window is shown with the edited
// document and no modal window; otherwise it ends at once with exit code 3.
TEST(SessionManagerRole, DISABLED_Run)
{
    if (WholeProgramRole::Name().isEmpty())
        GTEST_SKIP();
    // Met the session manager when the application object was made.
    ASSERT_FALSE(qApp->sessionId().isEmpty()) << "no session manager";
    WholeProgramRole::Steps steps;
    steps.CommandLine = qEnvironmentVariable(kDocumentEnv);
    steps.Box = [](QMessageBox&) { TestChild::Tell("box"); };
    steps.Started = [](frmMain& window) {
        if (!clsDataDocument::Current()) {
            TestChild::TellStuck(QStringLiteral("the document did not open"));
            return;
        }
        TypeAzimuthCorrection(window, QStringLiteral("7"));
        const QString open = qEnvironmentVariable(kOpenEnv);
        if (open == QStringLiteral("dialog")) {
            QTimer::singleShot(0, &window, [&window] {
                QTimer::singleShot(0, [] {
                    frmマスターデータ* dialog = MasterDataDialogEdit::Shown();
                    if (!dialog) {
                        TestChild::TellStuck(QStringLiteral("the master-data dialog did not show"));
                        return;
                    }
                    MasterDataDialogEdit::Type(*dialog);
                    TestChild::Tell("ready");
                });
                window.mnuToolMasterData_Click();
            });
            return;
        }
        // A run begins as the recalculation does: the page's entries stored
        // into the document, the window busy.
        if (open == QStringLiteral("run") && window.FileOperation()->Refresh())
            window.SetBusy(true);
        TestChild::Tell("ready");
    };
    steps.Running = [answered = false](frmMain& window) mutable {
        if (answered || !TestChild::Told("still"))
            return;
        answered = true;
        const clsDataDocument* doc = clsDataDocument::Current();
        if (!window.isVisible() || QApplication::activeModalWidget() || !doc || !doc->DataAccess().Modified())
            ::_exit(3);
        TestChild::Tell("running");
    };
    WholeProgramRole::Run(steps);
}

} // namespace
