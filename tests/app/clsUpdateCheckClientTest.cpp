// The main window's update check: where the address comes from, what each
// outcome of the library leads to, that the main window is always enabled
// again, and the real library loaded from the program folder.
#include "app/IUpdateCheckHost.h"
#include "app/clsUpdateCheckClient.h"
#include "data/clsRegistry.h"
#include "platform/ScriptedMessageBox.h"
#include "updatecheck/CannedHttpServer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drives clsUpdateCheckClient with a recording window, a scripted library object and a captured
// message box, so that a test can compare exactly what the client did. The fixture gives a test
// its own folder for Kel.Config.xml and for the stored settings, and fakeClient passes the client
// a factory that builds a FakeUpdateCheck. What happens then lands in three shared records:
// created counts factory calls, log holds the calls on the library object, and host.states holds
// the switching of the window. These last for a whole test, so a loop over cases has to clear the
// ones it compares. The last two tests pass no factory, and the client then loads a shared library
// from the folder it was given.
class RecordingHost : public IUpdateCheckHost
{
public:
    QWidget* UpdateCheckOwner() override { return &window; }
    void SetUpdateCheckWindowEnabled(bool Enabled) override
    {
        // The list keeps the order and number of the calls, which isEnabled() alone cannot show:
        // {false, true} means disabled once and enabled again once. The real widget is switched as
        // well, so that a dialog opened over it meets the true state.
        states << Enabled;
        window.setEnabled(Enabled);
    }
    QWidget window;
    QList<bool> states;
};

// A library object that answers from its settings and records its calls.
class FakeUpdateCheck final : public _UpdateCheck
{
public:
    // Tests fill this by position, as in {true, true, false, false}, and leave out trailing fields
    // to take the defaults. All fields are bool, so a changed order would still compile and
    // quietly turn the cases into different ones.
    struct Script {
        bool checkResult = true;
        bool canUpdate = false;
        bool userChoice = false; // the dialog's check box when closed
        bool throwInCheck = false;
    };
    // The log is held by reference and belongs to the fixture. It therefore outlives the object,
    // and the entry written by the destructor can still be read afterwards.
    explicit FakeUpdateCheck(Script s, QStringList& log)
        : script(s), log(log)
    {
    }
    // The tests compare the log while the client is still alive, so "released" as the last entry
    // shows that the object goes at the end of the check and not with the client.
    ~FakeUpdateCheck() override { log << QStringLiteral("released"); }
    void New_(const QString& product, const QString& url, const QString& title, std::int16_t major,
              std::int16_t minor, std::int16_t revision) override
    {
        log << QStringLiteral("New_(%1,%2,%3,%4.%5.%6)").arg(product, url, title).arg(major).arg(minor).arg(revision);
    }
    QString ProductShortName() const override { return {}; }
    QString UpdateInfoFileUrl() const override { return {}; }
    QString AppTitle() const override { return {}; }
    bool StartingUpdateChecked() const override { return starting; }
    void setStartingUpdateChecked(bool Value) override
    {
        log << QStringLiteral("starting=%1").arg(Value);
        starting = Value;
    }
    bool CheckStart(bool messageShow) override
    {
        // Written before the throw, so the call is on record whichever way it ends. A bool is
        // formatted as a number, hence "CheckStart(1)" in the expected lists.
        log << QStringLiteral("CheckStart(%1)").arg(messageShow);
        if (script.throwInCheck)
            throw std::runtime_error("broken");
        return script.checkResult;
    }
    bool CanUpdate() const override { return script.canUpdate; }
    bool ShowUpdateInfoDialog(QObject* owner) override
    {
        log << QStringLiteral("dialog(%1)").arg(owner ? owner->objectName() : QStringLiteral("none"));
        // Overwrites what the client set just before, as a user changing the check box would. The
        // client has to read the value back after the dialog for the choice to reach the stored
        // setting.
        starting = script.userChoice;
        return true;
    }
    // Handed over together with the object in fakeClient. It deletes through the type that new
    // created there, so it may only be given objects made as FakeUpdateCheck.
    static void destroy(_UpdateCheck* object) { delete static_cast<FakeUpdateCheck*>(object); }

    Script script;
    QStringList& log;
    bool starting = true;
};

class UpdateCheckClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The storage file is set through a static call and so is not tied to this fixture object.
        // TearDown has to undo it, or a later test would go on using a path inside a folder that
        // is removed with dir.
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath("registry.ini"));
        host.window.setObjectName(QStringLiteral("frmMain"));
    }
    void TearDown() override { clsRegistry::SetStorageFile(HKEY_CURRENT_USER, QString()); }

    // Replaces any earlier file, so a test can call it repeatedly. The file is closed when the
    // QFile goes out of scope, so the client sees the whole content once this returns. A failed
    // ASSERT here leaves only this helper; the calling test runs on, though it is marked as
    // failed.
    void writeConfig(const QByteArray& xml, const QString& folder = QString())
    {
        QFile file((folder.isEmpty() ? dir.path() : folder) + QStringLiteral("/Kel.Config.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml);
    }
    void configAddress(const QString& url)
    {
        // The address is inserted without escaping, so one that contains & or < would make the
        // file ill-formed. The root element is Config here and C or R elsewhere in the tests; the
        // settings are found under Config and C alike.
        writeConfig("<Config><Kel><UpdateInfoFileUrl>" + url.toUtf8() + "</UpdateInfoFileUrl></Kel></Config>");
    }

    // Returns a client whose factory captures this fixture, so the client must not outlive the
    // test. The factory builds a new object from the same script at each call. With create false
    // it fills in the error text and returns a null object, as a library that cannot be loaded
    // would.
    clsUpdateCheckClient fakeClient(FakeUpdateCheck::Script script, bool create = true)
    {
        return clsUpdateCheckClient(host, clsRegistry::Program(), dir.path(), app,
                                    [this, script, create](QString& error) {
                                        // Counted before the branch, so created is the number of
                                        // attempts, failed ones included. A value of 0 proves that
                                        // the client gave up before it asked for a library at all.
                                        ++created;
                                        if (!create) {
                                            error = QStringLiteral("no library");
                                            return UpdateCheckLibrary::Object(nullptr, {});
                                        }
                                        return UpdateCheckLibrary::Object(new FakeUpdateCheck(script, log),
                                                                          {&FakeUpdateCheck::destroy});
                                    });
    }

    QTemporaryDir dir;
    RecordingHost host;
    // Collects the prompts of the whole test. Tests that loop over cases put a ScriptedMessageBox
    // of their own inside the loop, so that the count starts from zero for each case.
    ScriptedMessageBox messages;
    clsUpdateCheckClient::Application app{QStringLiteral("Kelvane"), 4, 10, 1};
    QStringList log;
    int created = 0;
};

TEST_F(UpdateCheckClient, TheAddressComesFromTheFirstKelElementThatGivesOne)
{
    struct Case {
        const char* why;
        QByteArray xml; // empty: no file
        const char* address;
    };
    const Case cases[] = {
        {"no file", {}, ""},
        {"second Kel after an empty one",
         "<C><Kel><UpdateInfoFileUrl></UpdateInfoFileUrl></Kel><Kel><UpdateInfoFileUrl>http://a/2.xml</UpdateInfoFileUrl></Kel></C>",
         "http://a/2.xml"},
        {"names count with their case", "<C><kel><UpdateInfoFileUrl>http://a/x</UpdateInfoFileUrl></kel>"
                                        "<Kel><updateinfofileurl>http://a/y</updateinfofileurl></Kel></C>", ""},
        {"only the first UpdateInfoFileUrl of a Kel counts",
         "<C><Kel><UpdateInfoFileUrl/><UpdateInfoFileUrl>http://a/late</UpdateInfoFileUrl></Kel></C>", ""},
        {"comments, other elements and blanks around the address",
         "<?xml version=\"1.0\"?><!-- c --><C><Other/><Kel><!-- c --><X/><UpdateInfoFileUrl>\n  http://a/1.xml \n"
         "</UpdateInfoFileUrl></Kel></C>",
         "http://a/1.xml"},
        {"not well-formed", "<C><Kel><UpdateInfoFileUrl>http://a/1.xml</UpdateInfoFileUrl></Kel>", ""},
        {"not XML at all", "UpdateInfoFileUrl=http://a/1.xml", ""},
    };
    for (const Case& c : cases) {
        // Clears what the case before left behind; otherwise a case without a file would read the
        // previous one. The result is ignored because the file may well not exist.
        QFile::remove(dir.filePath("Kel.Config.xml"));
        if (!c.xml.isEmpty())
            writeConfig(c.xml);
        // A new client for each case, because a client keeps the first address it finds and would
        // answer later cases from it.
        clsUpdateCheckClient client = fakeClient({});
        EXPECT_EQ(client.GetUpdateInfoFileUrl(), QString::fromUtf8(c.address)) << c.why;
    }
}

TEST_F(UpdateCheckClient, ASettingsFileBeyondItsBoundsIsReportedAndTheDefaultsHold)
{
    // 100,000 opening tags of 3 bytes, a 14-byte address and 100,000 closing tags of 4 bytes make
    // 700,014 bytes. That is well below the 2,097,152 blanks of the next case, so this one is
    // refused for its depth and not for its size.
    const QByteArray deep = QByteArray("<a>").repeated(100000) + "http://a/1.xml" + QByteArray("</a>").repeated(100000);
    struct Case {
        const char* why;
        QByteArray xml;
        const char* says; // "" for no warning
        const char* address;
    };
    // In the oversized case the address stands complete before the long comment, yet the expected
    // address is empty: such a file is refused as a whole, not read up to the limit.
    const Case cases[] = {
        {"100,000 elements nested in the address", "<C><Kel><UpdateInfoFileUrl>" + deep + "</UpdateInfoFileUrl></Kel></C>",
         "入れ子が深すぎる", ""},
        {"larger than settings are", "<C><Kel><UpdateInfoFileUrl>http://a/1.xml</UpdateInfoFileUrl></Kel><!--"
                                          + QByteArray(2 * 1024 * 1024, ' ') + "--></C>",
         "大きすぎる", ""},
        {"markup inside the address, within the bounds",
         "<C><Kel><UpdateInfoFileUrl>http://<b>a</b>/1.xml</UpdateInfoFileUrl></Kel></C>", "", "http://a/1.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        writeConfig(c.xml);
        ScriptedMessageBox box;
        clsUpdateCheckClient client = fakeClient({});
        EXPECT_EQ(client.GetUpdateInfoFileUrl(), QString::fromUtf8(c.address));
        // A case without a warning stops here. Its address is valid, so the RunUpdateCheck below
        // would create a library object and break the expectation that created stays 0.
        if (*c.says == 0) {
            EXPECT_TRUE(box.Messages().isEmpty());
            continue;
        }
        // ASSERT and not EXPECT, since the lines below index the first message and must not run on
        // an empty list.
        ASSERT_EQ(box.Messages().size(), 1);
        EXPECT_TRUE(box.Messages()[0].prompt.contains(client.ConfigFilePath()));
        EXPECT_TRUE(box.Messages()[0].prompt.contains(QString::fromUtf8(c.says))) << box.Messages()[0].prompt.toStdString();
        // No check is made, and the file read again is not reported again.
        EXPECT_TRUE(client.RunUpdateCheck());
        EXPECT_EQ(created, 0);
        EXPECT_EQ(box.Messages().size(), 1);
    }
}

// A named pipe in place of the settings file: opening it to read would wait
// for a writer for ever. The start-up check names it, goes on without an
// address and creates no check. A watchdog thread plays the writer once ten
// seconds have passed, so that a read that waits on the pipe ends and fails
// the test instead of hanging it.
TEST_F(UpdateCheckClient, ANamedPipeInPlaceOfTheSettingsIsNamedAndNeverWaitedOn)
{
    const QByteArray pipe = QFile::encodeName(dir.filePath("Kel.Config.xml"));
    ASSERT_EQ(0, ::mkfifo(pipe.constData(), 0666));
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::atomic<bool> waited{false};
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The predicate form returns the value of done, so false means that the ten seconds ran
        // out. Waiting releases the mutex, which lets the test thread set done meanwhile.
        if (finished.wait_for(lock, std::chrono::seconds(10), [&] { return done; }))
            return;
        waited = true;
        // Opening the other end releases an open() that waits on the pipe;
        // closing it again ends a read() with end of file.
        while (!finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) {
            // With O_NONBLOCK, opening a pipe for writing fails at once when nobody has it open
            // for reading, so the watchdog cannot get stuck itself. It tries again every 50 ms
            // because the three calls below may each open the pipe anew.
            const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    // From here to the join no ASSERT may be used: an early return would destroy a thread that is
    // still joinable, and that ends the whole test program through std::terminate.
    clsUpdateCheckClient client = fakeClient({true, false});
    client.StartupUpdateCheck();
    const QString homePage = client.GetHomePageUrl();
    client.HelpUpdateCheck();
    {
        // Set under the mutex, so the change cannot fall between the watchdog's look at done and
        // its going to sleep, where the notification would be lost.
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    // Joined before the results are read and before the locals that the thread uses by reference
    // go out of scope.
    watchdog.join();

    EXPECT_FALSE(waited) << "the settings were read from the pipe";
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(host.states.isEmpty());
    EXPECT_EQ(homePage, QString());
    // The start-up check, the maker's page and the Help menu's check each
    // read the settings; the refusal is said once in the run, and the Help
    // menu's check says that it cannot be made for want of the file.
    ASSERT_EQ(messages.Messages().size(), 2);
    const auto& m = messages.Messages()[0];
    EXPECT_TRUE(m.prompt.startsWith(QLatin1Char('\'') + client.ConfigFilePath() + QStringLiteral("' は通常のファイルではない")))
        << m.prompt.toStdString();
    EXPECT_TRUE(m.prompt.endsWith(QStringLiteral("既定の設定のまま続けます。"))) << m.prompt.toStdString();
    EXPECT_EQ(m.style, MessageBoxService::Exclamation);
    EXPECT_EQ(messages.Messages()[1].prompt,
              QLatin1Char('\'') + client.ConfigFilePath()
                  + QStringLiteral("' を読み込めないため、更新情報ファイルのアドレスがわかりません。最新版の更新情報は確かめられません。"));
}

TEST_F(UpdateCheckClient, TheMakersPageIsASettingOfTheSameFile)
{
    clsUpdateCheckClient client = fakeClient({});
    EXPECT_EQ(client.GetHomePageUrl(), QString());
    EXPECT_EQ(client.ConfigFilePath(), dir.filePath("Kel.Config.xml"));
    // The address and the page stand in different Kel elements, which shows that each is looked up
    // across the Kel elements by itself. The same client answered with an empty page before the
    // file existed, so that empty answer is not kept. The blanks around the page's address are
    // dropped.
    writeConfig("<C><Kel><UpdateInfoFileUrl>http://a/u.xml</UpdateInfoFileUrl></Kel>"
                "<Kel><HomePageUrl> https://maker.example/ </HomePageUrl></Kel></C>");
    EXPECT_EQ(client.GetHomePageUrl(), QStringLiteral("https://maker.example/"));
    EXPECT_EQ(client.GetUpdateInfoFileUrl(), QStringLiteral("http://a/u.xml"));
}

// Without an address nothing is checked: the start-up check says nothing,
// the Help menu's check says why: no address set and where it goes, in the
// file (one that names none: a lower-case kel, an empty address; the file
// the program folder ships), or in a file to be made, with its form, when
// there is none; a file that is not well-formed cannot be read.
TEST_F(UpdateCheckClient, WithoutAnAddressNothingIsCheckedAndTheHelpMenuSaysWhy)
{
    const QString notSet =
        QStringLiteral("更新情報ファイルのアドレスが設定されていないため、最新版の更新情報は確かめられません。\r\n\r\n'");
    const QString toBeWritten =
        QStringLiteral("' の Kel 要素の UpdateInfoFileUrl 要素に、更新情報ファイルのアドレスを書いてください。");
    const QString config = dir.filePath("Kel.Config.xml");
    const QString shipped = QStringLiteral(KEL_PROGRAM_DIR);
    // A null xml and an empty one differ here: the loop tests isNull(), so QByteArray() means that
    // no file is written, while an empty but non-null array would write an empty file.
    const struct {
        const char* why;
        QByteArray xml; // null: none written
        QString folder; // empty: the test's folder
        QString told;
    } cases[] = {
        {"no file", QByteArray(), QString(),
         notSet + config
             + QStringLiteral("' がありません。次の内容でこのファイルを作り、アドレスを書いてください。\r\n\r\n"
                              "<Config><Kel><UpdateInfoFileUrl>アドレス</UpdateInfoFileUrl></Kel></Config>")},
        {"a lower-case kel", "<C><kel><UpdateInfoFileUrl>http://a/u.xml</UpdateInfoFileUrl></kel></C>", QString(),
         notSet + config + toBeWritten},
        {"an empty address", "<C><Kel><UpdateInfoFileUrl> </UpdateInfoFileUrl><HomePageUrl>http://a/</HomePageUrl></Kel></C>",
         QString(), notSet + config + toBeWritten},
        {"not well-formed", "<C><Kel><UpdateInfoFileUrl>http://a/u.xml</UpdateInfoFileUrl></Kel>", QString(),
         QLatin1Char('\'') + config
             + QStringLiteral("' を読み込めないため、更新情報ファイルのアドレスがわかりません。最新版の更新情報は確かめられません。")},
        {"the file the program folder ships", QByteArray(), shipped,
         notSet + QDir(shipped).filePath(QStringLiteral("Kel.Config.xml")) + toBeWritten},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QFile::remove(config);
        if (!c.xml.isNull())
            writeConfig(c.xml);
        ScriptedMessageBox box;
        // Built directly because the folder changes with the case, whereas fakeClient is bound to
        // the test's own folder. The shipped file is read where it lies and is not written to.
        clsUpdateCheckClient client(host, clsRegistry::Program(), c.folder.isEmpty() ? dir.path() : c.folder, app,
                                    [this](QString&) {
                                        ++created;
                                        return UpdateCheckLibrary::Object(nullptr, {});
                                    });
        client.StartupUpdateCheck();
        // True although nothing was checked. Together with the empty message list below it shows
        // that this call stays silent even when the file is ill-formed; the explanation comes from
        // HelpUpdateCheck.
        EXPECT_TRUE(client.RunUpdateCheck());
        EXPECT_TRUE(box.Messages().isEmpty());
        client.HelpUpdateCheck();
        EXPECT_EQ(created, 0);
        EXPECT_TRUE(host.states.isEmpty());
        ASSERT_EQ(box.Messages().size(), 1);
        EXPECT_EQ(box.Messages()[0].prompt, c.told);
        EXPECT_EQ(box.Messages()[0].style, MessageBoxService::Information);
    }
    // The shipped file sets no page of the maker either.
    clsUpdateCheckClient client(host, clsRegistry::Program(), shipped, app);
    EXPECT_TRUE(client.GetHomePageUrl().isEmpty());
}

TEST_F(UpdateCheckClient, EachOutcomeOfTheLibrary)
{
    struct Case {
        const char* why;
        FakeUpdateCheck::Script script;
        bool storedBefore;
        // What RunUpdateCheck returns. True does not mean that an update exists: the tests also
        // expect it when the fetch fails, no address is set, the library is missing or the check
        // throws. False is expected when the check succeeds and finds nothing newer.
        bool result;
        QStringList calls;
        bool storedAfter;
    };
    const QString newCall = QStringLiteral("New_(Kel,http://a/info.xml,Kelvane,4.10.1)");
    // The "starting=" entry appears only with a newer version and after CheckStart, so the stored
    // choice is passed on just before the dialog. In both dialog cases the user's choice is the
    // opposite of the value stored before, so an unchanged setting could not pass.
    const Case cases[] = {
        {"the information could not be fetched", {false, false, false, false}, true, true,
         {newCall, "CheckStart(1)", "released"}, true},
        {"no newer version", {true, false, false, false}, true, false, {newCall, "CheckStart(1)", "released"}, true},
        {"a newer version: the user clears the start-up check", {true, true, false, false}, true, true,
         {newCall, "CheckStart(1)", "starting=1", "dialog(frmMain)", "released"}, false},
        {"a newer version: the user sets the start-up check", {true, true, true, false}, false, true,
         {newCall, "CheckStart(1)", "starting=0", "dialog(frmMain)", "released"}, true},
    };
    configAddress(QStringLiteral("http://a/info.xml"));
    for (const Case& c : cases) {
        log.clear();
        host.states.clear();
        clsUpdateCheckClient client = fakeClient(c.script);
        // The setting is stored outside the client and carries over from one case to the next, so
        // each case has to set its own starting value.
        client.setStartingUpdateChecked(c.storedBefore);
        EXPECT_EQ(client.RunUpdateCheck(), c.result) << c.why;
        EXPECT_EQ(log, c.calls) << c.why;
        EXPECT_EQ(client.StartingUpdateChecked(), c.storedAfter) << c.why;
        EXPECT_EQ(host.states, (QList<bool>{false, true})) << c.why;
    }
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(UpdateCheckClient, TheHelpMenuSaysSoOnlyWhenNoNewerVersionFits)
{
    configAddress(QStringLiteral("http://a/info.xml"));
    struct Case {
        FakeUpdateCheck::Script script;
        int messages;
    };
    // When the fetch fails, {false, false}, no message is expected: the client adds none of its
    // own and does not claim that there is no newer version.
    const Case cases[] = {{{true, false}, 1}, {{false, false}, 0}, {{true, true}, 0}};
    for (const Case& c : cases) {
        ScriptedMessageBox box;
        fakeClient(c.script).HelpUpdateCheck();
        ASSERT_EQ(box.Messages().size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(box.Messages()[0].prompt, QStringLiteral("新しい更新プログラムはありません。"));
            EXPECT_EQ(box.Messages()[0].style, MessageBoxService::Information);
        }
    }
}

TEST_F(UpdateCheckClient, AFailedCreationOrCheckLeavesTheWindowEnabled)
{
    configAddress(QStringLiteral("http://a/info.xml"));
    struct Case {
        const char* why;
        bool create;
        bool throwInCheck;
        const char* message;
    };
    const Case cases[] = {
        {"no object", false, false, "更新チェックの機能を利用できません。"},
        {"an exception out of the check", true, true, "更新チェック中にエラーが発生しました。"},
    };
    for (const Case& c : cases) {
        ScriptedMessageBox box;
        host.states.clear();
        clsUpdateCheckClient client = fakeClient({true, false, false, c.throwInCheck}, c.create);
        EXPECT_TRUE(client.RunUpdateCheck()) << c.why;
        // Also expected when no object could be made, so the window is already disabled by the
        // time the factory is called, and the failing path has to enable it again.
        EXPECT_EQ(host.states, (QList<bool>{false, true})) << c.why;
        EXPECT_TRUE(host.window.isEnabled()) << c.why;
        ASSERT_EQ(box.Messages().size(), 1) << c.why;
        // Only the beginning is compared, which leaves room for details of the error after the
        // fixed sentence.
        EXPECT_TRUE(box.Messages()[0].prompt.startsWith(QString::fromUtf8(c.message))) << c.why;
    }
}

TEST_F(UpdateCheckClient, TheFileIsReadAgainUntilAnAddressIsFound)
{
    clsUpdateCheckClient client = fakeClient({true, false});
    EXPECT_TRUE(client.RunUpdateCheck());
    EXPECT_EQ(created, 0);
    configAddress(QStringLiteral("http://a/first.xml"));
    // The first run found no file, returned true and created nothing. This one finds first.xml,
    // and the client keeps that address, so writing second.xml changes nothing for it. The library
    // object is not kept: two checks with an address make created 2.
    EXPECT_FALSE(client.RunUpdateCheck());
    configAddress(QStringLiteral("http://a/second.xml"));
    EXPECT_FALSE(client.RunUpdateCheck());
    EXPECT_EQ(client.UpdateInfoFileUrl(), QStringLiteral("http://a/first.xml"));
    EXPECT_EQ(created, 2);
}

TEST_F(UpdateCheckClient, TheStartUpCheckFollowsTheStoredChoice)
{
    configAddress(QStringLiteral("http://a/info.xml"));
    clsUpdateCheckClient client = fakeClient({true, false});
    EXPECT_TRUE(client.StartingUpdateChecked()); // nothing stored yet
    client.setStartingUpdateChecked(false);
    client.StartupUpdateCheck();
    EXPECT_EQ(created, 0);
    client.setStartingUpdateChecked(true);
    client.StartupUpdateCheck();
    EXPECT_EQ(created, 1);
    // The check made at start-up found no newer version and says nothing, while the Help menu's
    // check reports the same outcome in a message.
    EXPECT_TRUE(messages.Messages().isEmpty());
}

// The library built beside the program, loaded at run time: a newer version
// on a local server shows its dialog, enabled over the disabled main window;
// the check box cleared there reaches the stored setting.
TEST_F(UpdateCheckClient, TheLibraryOfTheProgramFolderRunsAWholeCheck)
{
    CannedHttpServer server;
    server.reply(QStringLiteral("/info.xml"), 200,
                 "<R><Kel><U VersionScopeMin=\"4.0\" VersionScopeMax=\"4.10.0.1\" LatestVersion=\"4.11\">"
                 "<UpdateFileUrl>http://a/setup</UpdateFileUrl></U></Kel></R>");
    const QString programFolder = QStringLiteral(KEL_PROGRAM_DIR);
    // The client takes one folder for both the settings and the library. A folder of its own lets
    // the test combine the real library with an address on the local server, without touching the
    // settings file in the program folder.
    QTemporaryDir configFolder;
    writeConfig("<C><Kel><UpdateInfoFileUrl>" + server.url(QStringLiteral("/info.xml")).toUtf8()
                    + "</UpdateInfoFileUrl></Kel></C>",
                configFolder.path());
    ASSERT_TRUE(QFile::copy(programFolder + QStringLiteral("/libPravikUpdateCheck.so"),
                            configFolder.filePath("libPravikUpdateCheck.so")));
    clsUpdateCheckClient client(host, clsRegistry::Program(), configFolder.path(), app);
    // Makes the dialog open with its box checked, so that the single click below clears it and the
    // change can be seen in the stored setting.
    client.setStartingUpdateChecked(true);
    host.window.show();

    bool dialogEnabled = false;
    bool windowDisabled = false;
    QString caption;
    // The dialog comes once the download has ended; until then the timer
    // fires inside the download's wait.
    QTimer poll;
    // RunUpdateCheck does not return until the dialog is closed, so the dialog has to be handled
    // from within its event loop. The lambda uses the test's locals by reference, which holds
    // because poll is one of them and ends with them.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped first, so that events handled during the click or the close cannot start this a
        // second time on the same dialog.
        poll.stop();
        // The states are noted while the dialog is open and checked after RunUpdateCheck returns,
        // when the window is already enabled again.
        dialogEnabled = dialog->isEnabled();
        windowDisabled = !host.window.isEnabled();
        caption = dialog->windowTitle();
        auto* box = dialog->findChild<QCheckBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isChecked());
        box->click();
        dialog->close();
    });
    poll.start(10);
    EXPECT_TRUE(client.RunUpdateCheck());
    EXPECT_TRUE(dialogEnabled);
    EXPECT_TRUE(windowDisabled);
    EXPECT_EQ(caption, QStringLiteral("Kelvane"));
    EXPECT_FALSE(client.StartingUpdateChecked());
    EXPECT_TRUE(host.window.isEnabled());
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(UpdateCheckClient, AMissingLibraryOrOneOfAnotherVersionIsReportedAndTheWindowEnabled)
{
    configAddress(QStringLiteral("http://a/info.xml"));
    struct Case {
        const char* why;
        bool library; // copy the library of another version into the folder
        const char* reason;
    };
    // The order matters: a copied library stays in the folder for the rest of the test, so the
    // case without one has to come first. QFile::copy does not overwrite, so a second case with a
    // library would fail at the copy unless the file were removed before it.
    const Case cases[] = {
        {"no library", false, "ファイルが見つかりません。"},
        {"another interface version", true, "バージョン 999 のライブラリです"},
    };
    for (const Case& c : cases) {
        ScriptedMessageBox box;
        if (c.library) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(KEL_WRONG_VERSION_LIBRARY_DIR "/libPravikUpdateCheck.so"),
                                    dir.filePath("libPravikUpdateCheck.so")));
        }
        // Without a factory argument the client loads the library from this folder itself, so the
        // reasons in the messages come from the real loading code.
        clsUpdateCheckClient client(host, clsRegistry::Program(), dir.path(), app);
        EXPECT_TRUE(client.RunUpdateCheck()) << c.why;
        EXPECT_TRUE(host.window.isEnabled()) << c.why;
        ASSERT_EQ(box.Messages().size(), 1) << c.why;
        EXPECT_TRUE(box.Messages()[0].prompt.contains(QStringLiteral("libPravikUpdateCheck.so"))) << c.why;
        EXPECT_TRUE(box.Messages()[0].prompt.contains(QString::fromUtf8(c.reason))) << qPrintable(box.Messages()[0].prompt);
        EXPECT_EQ(box.Messages()[0].style, MessageBoxService::Exclamation) << c.why;
    }
}

} // namespace
