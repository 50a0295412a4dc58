// The update check against an HTTP server in the test process: which entry
// of the update-information file applies to the running version 4.11.0.3,
// and how failed or odd downloads end.
#include "CannedHttpServer.h"

#include "updatecheck/UpdateCheck.h"
#include "updatecheck/UpdateCheckUi.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTcpServer>

namespace {

// One message that the update check would have shown, kept so that a test can inspect it.
struct Warning {
    QString title;
    QString text;
};

// Gives each test its own server, check and list of warnings. Messages go through a process-wide
// handler, so the fixture swaps in one that records them and puts the old one back afterwards. A
// test sets the server's replies, calls newCheck and then CheckStart, and reads the outcome from
// the check and from warnings.
class UpdateCheckFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous = UpdateCheckUi::SetWarningHandler(
            [this](QWidget*, const QString& title, const QString& text) { warnings.push_back({title, text}); });
        // Milliseconds; a test whose server does not answer ends after two seconds unless it sets
        // its own limit.
        check.setTransferTimeout(2000);
    }
    // The recording handler captures this fixture, so it must be gone before the fixture is
    // destroyed; a later warning would otherwise write into a dead vector.
    void TearDown() override { UpdateCheckUi::SetWarningHandler(previous); }

    void newCheck(const QString& path)
    {
        check.New_(QStringLiteral("Kel"), server.url(path), QStringLiteral("Kelvane"), 4, 11, 3);
    }

    // Starts listening on a free port in its constructor, so server.url() is already usable when a
    // test body begins.
    CannedHttpServer server;
    UpdateCheck check;
    std::vector<Warning> warnings;
    UpdateCheckUi::WarningHandler previous;
};

// Puts the product elements inside the root element. The XML declaration names UTF-8, so products
// must be given in that encoding.
QByteArray document(const char* products)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<UpdateInfos>") + products + "</UpdateInfos>";
}

// An element nested depth times inside itself around text.
QByteArray nested(int depth, const QByteArray& text = "x")
{
    return QByteArray("<b>").repeated(depth) + text + QByteArray("</b>").repeated(depth);
}

// An entry that offers 4.12 to the running version, with text inside its
// UpdateTextUrl.
QByteArray offer(const QByteArray& addressText)
{
    return document("<Kel><U VersionScopeMin=\"4\" VersionScopeMax=\"5\" LatestVersion=\"4.12\"><UpdateTextUrl>"
                    + addressText + "</UpdateTextUrl></U></Kel>");
}

TEST_F(UpdateCheckFixture, NewStoresTheTextsAndTheRunningVersion)
{
    // State of a check on which New_ has not been called yet: no update is on offer, and the
    // starting check counts as done.
    EXPECT_FALSE(check.CanUpdate());
    EXPECT_TRUE(check.StartingUpdateChecked());
    newCheck(QStringLiteral("/info.xml"));
    EXPECT_EQ(check.ProductShortName(), QStringLiteral("Kel"));
    EXPECT_EQ(check.UpdateInfoFileUrl(), server.url(QStringLiteral("/info.xml")));
    EXPECT_EQ(check.AppTitle(), QStringLiteral("Kelvane"));
    EXPECT_EQ(check.AppVersion().ToString(), QStringLiteral("4.11.0.3"));
}

TEST_F(UpdateCheckFixture, TheEntryForTheRunningVersionDecidesTheUpdate)
{
    struct Case {
        const char* why;
        const char* products;
        bool canUpdate;
        const char* fileUrl; // of the kept entry
    };
    const Case cases[] = {
        {"product name matches without letter case, bounds are inclusive",
         R"(<KEL><U VersionScopeMin="4.0" VersionScopeMax="4.11.0.3" LatestVersion="4.12">
              <UpdateFileUrl>http://x/setup.exe</UpdateFileUrl></U></KEL>)",
         true, "http://x/setup.exe"},
        {"the offered version equals the running one",
         R"(<Kel><U VersionScopeMin="4.0" VersionScopeMax="4.11.0.3" LatestVersion="4.11.0.3"/></Kel>)", false, ""},
        {"a maximum of 4.11 lies below 4.11.0.3",
         R"(<Kel><U VersionScopeMin="4.0" VersionScopeMax="4.11" LatestVersion="4.12"/></Kel>)", false, ""},
        {"of two entries that apply the first is used",
         R"(<Kel><A VersionScopeMin="4" VersionScopeMax="5" LatestVersion="4.12"><UpdateFileUrl>http://x/a</UpdateFileUrl></A>
                <B VersionScopeMin="4" VersionScopeMax="5" LatestVersion="4.20"><UpdateFileUrl>http://x/b</UpdateFileUrl></B></Kel>)",
         true, "http://x/a"},
        {"only the second applies and has its own values",
         R"(<Kel><A VersionScopeMin="3" VersionScopeMax="3.9" LatestVersion="3.99"><UpdateFileUrl>http://x/a</UpdateFileUrl></A>
                <B VersionScopeMin="4" VersionScopeMax="5" LatestVersion="4.20"><UpdateFileUrl>http://x/b</UpdateFileUrl></B></Kel>)",
         true, "http://x/b"},
        {"an entry without LatestVersion is never chosen",
         R"(<Kel><A VersionScopeMin="4" VersionScopeMax="5"><UpdateFileUrl>http://x/a</UpdateFileUrl></A>
                <B VersionScopeMin="4" VersionScopeMax="5" LatestVersion="4.20"><UpdateFileUrl>http://x/b</UpdateFileUrl></B></Kel>)",
         true, "http://x/b"},
        {"an unreadable version leaves the entry out",
         R"(<Kel><A VersionScopeMin="4" VersionScopeMax="99999999999" LatestVersion="4.12"/></Kel>)", false, ""},
        {"attribute names count with their letter case",
         R"(<Kel><A versionscopemin="4" VersionScopeMax="5" LatestVersion="4.12"/></Kel>)", false, ""},
        {"only the first matching product element is read",
         R"(<Other><A VersionScopeMin="4" VersionScopeMax="5" LatestVersion="9"/></Other>
            <kel><A VersionScopeMin="4" VersionScopeMax="5" LatestVersion="4.10"/></kel>
            <Kel><A VersionScopeMin="4" VersionScopeMax="5" LatestVersion="4.12"/></Kel>)",
         false, ""},
        {"the last of a repeated address wins, comments and text are skipped",
         R"(<Kel><!-- note --><U VersionScopeMin="4" VersionScopeMax="5" LatestVersion="4.12">text
              <UpdateFileUrl>http://x/old</UpdateFileUrl><Other/><UpdateFileUrl>http://x/new</UpdateFileUrl></U></Kel>)",
         true, "http://x/new"},
        {"no product element", R"(<Pro><U VersionScopeMin="4" VersionScopeMax="5" LatestVersion="4.12"/></Pro>)",
         false, ""},
    };
    for (const Case& c : cases) {
        server.reply(QStringLiteral("/info.xml"), 200, document(c.products));
        newCheck(QStringLiteral("/info.xml"));
        // True means that the file was fetched and read, even if nothing in it applies; CanUpdate
        // tells whether there is an update.
        EXPECT_TRUE(check.CheckStart(true)) << c.why;
        EXPECT_EQ(check.CanUpdate(), c.canUpdate) << c.why;
        if (c.canUpdate) {
            EXPECT_EQ(check.UpdateInfo()->UpdateFileUrl, QString::fromUtf8(c.fileUrl)) << c.why;
        }
    }
    // Messages were asked for in every row, yet none may appear: a file without a suitable entry
    // is not a failure.
    EXPECT_TRUE(warnings.empty());
}

// Calls the parser directly, without a server. A file that breaks the depth or size limit yields
// no entries at all, not just the ones read before the limit was hit.
TEST(UpdateInfoXml, HostileFilesGiveNoEntriesAndAddressesAreReadFlat)
{
    struct Case {
        const char* why;
        QByteArray text;
        size_t entries;
        const char* textUrl; // of the one entry
    };
    // offer() already uses four levels: UpdateInfos, Kel, U and UpdateTextUrl. Nesting
    // MaxElementDepth - 4 more therefore lands exactly on the limit, and - 3 goes one past it.
    const Case cases[] = {
        {"markup inside an address counts with its text", offer("http://x/<i>a<b>b</b></i>.html"), 1,
         "http://x/ab.html"},
        {"nesting as deep as allowed", offer(nested(UpdateCheck::MaxElementDepth - 4)), 1, "x"},
        {"one level deeper than allowed", offer(nested(UpdateCheck::MaxElementDepth - 3)), 0, ""},
        {"100,000 levels inside an address", offer(nested(100000)), 0, ""},
        {"100,000 levels beside the product", document(nested(100000) + "<Kel><U VersionScopeMin=\"4\"/></Kel>"), 0,
         ""},
        {"a text above the size limit",
         offer("http://x/" + QByteArray(int(UpdateCheck::MaxUpdateInfoSize), 'a')), 0, ""},
    };
    for (const Case& c : cases) {
        const std::vector<UpdateInfo> entries = UpdateCheck::ParseUpdateInfoXml(c.text, QStringLiteral("Kel"));
        // Must be an ASSERT: entries[0] is read below, and an empty vector would make that
        // undefined behaviour.
        ASSERT_EQ(entries.size(), c.entries) << c.why;
        if (c.entries) {
            EXPECT_EQ(entries[0].UpdateTextUrl, QString::fromUtf8(c.textUrl)) << c.why;
        }
    }
}

// The second CheckStart runs on the same object without New_ in between. Its file is valid but
// names no product, so an entry left over from the first run would still make CanUpdate true.
TEST_F(UpdateCheckFixture, ARepeatedCheckForgetsTheEntryItKeptBefore)
{
    server.reply(QStringLiteral("/info.xml"), 200,
                 document(R"(<Kel><U VersionScopeMin="4" VersionScopeMax="5" LatestVersion="4.12"/></Kel>)"));
    newCheck(QStringLiteral("/info.xml"));
    ASSERT_TRUE(check.CheckStart(true));
    ASSERT_TRUE(check.CanUpdate());
    server.reply(QStringLiteral("/info.xml"), 200, document(""));
    EXPECT_TRUE(check.CheckStart(true));
    EXPECT_FALSE(check.CanUpdate());
}

TEST_F(UpdateCheckFixture, TheDeclaredEncodingIsHonoured)
{
    // "修正.html" in Shift_JIS (CP932).
    const QByteArray sjis = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><R><Kel>"
                            "<U VersionScopeMin=\"4\" VersionScopeMax=\"5\" LatestVersion=\"4.12\">"
                            "<UpdateTextUrl>http://x/\x8f\x43\x90\xb3.html</UpdateTextUrl></U></Kel></R>";
    // The reply's Content-Type has no charset, so the XML declaration alone tells how to decode
    // the address; its bytes are not valid UTF-8. The root is called R here, which shows that the
    // root's name does not matter.
    server.reply(QStringLiteral("/sjis.xml"), 200, sjis);
    newCheck(QStringLiteral("/sjis.xml"));
    ASSERT_TRUE(check.CheckStart(true));
    ASSERT_TRUE(check.CanUpdate());
    EXPECT_EQ(check.UpdateInfo()->UpdateTextUrl, QStringLiteral("http://x/修正.html"));
}

// Separates three endings: a failed download gives false and one warning, an empty body gives
// false silently, and a body without usable entries gives true without an update.
TEST_F(UpdateCheckFixture, DownloadsThatFailOrGiveNoEntries)
{
    struct Case {
        const char* why;
        // Sets the server's reply for the row. It captures the test's locals by reference, so it
        // may run only within this test.
        std::function<void()> serve;
        bool result;
        bool canUpdate;
        const char* reason; // in the one warning; nullptr: no warning
    };
    const QString path = QStringLiteral("/info.xml");
    // Ends in </UpdateInfos>. The row that cuts off five characters leaves the Kel entry complete
    // and damages only the root's end tag, yet the entry must not be used.
    const QByteArray good = document(R"(<Kel><U VersionScopeMin="4" VersionScopeMax="5" LatestVersion="4.12"/></Kel>)");
    const Case cases[] = {
        {"404 is a failed download", [&] { server.reply(path, 404, "<html>not here</html>", "text/html"); }, false, false,
         "HTTP 404"},
        {"500 with an XML body is still a failed download", [&] { server.reply(path, 500, good); }, false, false, "HTTP 500"},
        {"an empty 200 gives false without a message", [&] { server.reply(path, 200, {}); }, false, false, nullptr},
        {"an HTML page gives no entries", [&] { server.reply(path, 200, "<html><body><p>Hello<br></body></html>", "text/html"); },
         true, false, nullptr},
        {"text that is not XML gives no entries", [&] { server.reply(path, 200, "just text"); }, true, false, nullptr},
        {"XML cut short gives no entries", [&] { server.reply(path, 200, good.left(good.size() - 5)); }, true, false, nullptr},
        {"a redirect is followed", [&] {
             // Both replies are needed: the 302 only names the new address, and the file itself is
             // served from /moved.xml.
             server.redirect(path, server.url(QStringLiteral("/moved.xml")));
             server.reply(QStringLiteral("/moved.xml"), 200, good);
         },
         true, true, nullptr},
        {"elements nested 100,000 deep give no entries", [&] { server.reply(path, 200, offer(nested(100000))); }, true,
         false, nullptr},
        {"an answer above the size limit", [&] { server.reply(path, 200, offer(QByteArray(2 << 20, 'a'))); }, false,
         false, "大きすぎます"},
        {"an answer above the size limit without its length",
         [&] { server.replyUnsized(path, offer(QByteArray(2 << 20, 'a'))); }, false, false, "大きすぎます"},
        // Stalls the path for good: the last case.
        {"no answer within the timeout", [&] { server.stall(path); }, false, false, "秒以内に応答がありませんでした"},
    };
    // Short, because the row with the stalled path has to wait for the whole timeout.
    check.setTransferTimeout(300);
    for (const Case& c : cases) {
        // The list collects across rows, so it is emptied here for the count below to concern this
        // row alone.
        warnings.clear();
        c.serve();
        newCheck(path);
        EXPECT_EQ(check.CheckStart(true), c.result) << c.why;
        EXPECT_EQ(check.CanUpdate(), c.canUpdate) << c.why;
        if (c.reason) {
            ASSERT_EQ(warnings.size(), 1u) << c.why;
            EXPECT_EQ(warnings[0].title, QStringLiteral("Kelvane"));
            // The message opens with a fixed sentence and a blank line; the specific reason
            // follows and is checked separately.
            EXPECT_TRUE(warnings[0].text.startsWith(QStringLiteral("最新版のバージョン情報を取得できませんでした。\r\n\r\n")))
                << c.why;
            EXPECT_TRUE(warnings[0].text.contains(QString::fromUtf8(c.reason))) << qPrintable(warnings[0].text);
        } else {
            EXPECT_TRUE(warnings.empty()) << c.why;
        }
    }
}

// The transfer timeout limits the silence between pieces of data, so a server that keeps sending
// never triggers it. Only the deadline bounds the download as a whole.
TEST_F(UpdateCheckFixture, AServerThatTricklesIsCutOffAtTheDeadline)
{
    // Every byte comes well within the transfer timeout, the whole answer
    // long after the deadline.
    const QString path = QStringLiteral("/slow.xml");
    // trickle() sets only the pace, so the path needs this reply as well; without it the 404
    // answer would be trickled.
    server.reply(path, 200, offer("http://x/notes.html"));
    // At one byte every 50 ms about 20 bytes arrive in the 1000 ms allowed, hardly more than the
    // status line. The whole reply is well over 200 bytes and would take more than ten seconds.
    server.trickle(path, 50);
    check.setTransferTimeout(5000);
    check.setDeadline(1000);
    newCheck(path);
    EXPECT_FALSE(check.CheckStart(true));
    EXPECT_FALSE(check.CanUpdate());
    ASSERT_EQ(warnings.size(), 1u);
    // This wording differs from that of the transfer timeout, so it shows which of the two limits
    // ended the download.
    EXPECT_TRUE(warnings[0].text.contains(QStringLiteral("秒以内に更新情報を受け取れませんでした"))) << qPrintable(warnings[0].text);
}

// The argument of CheckStart decides only whether a message appears; the result is false either
// way.
TEST_F(UpdateCheckFixture, AnUnreachableAddressWarnsOnlyWhenAskedTo)
{
    // Listening briefly on port 0 lets the system pick a free port. Once closed, nothing answers
    // there, so the first address leads to a refused connection.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    for (const QString& address : {QStringLiteral("http://127.0.0.1:%1/info.xml").arg(port), QString(),
                                   QStringLiteral("not an address")}) {
        // Calls New_ directly because newCheck would build an address on the running server.
        check.New_(QStringLiteral("Kel"), address, QStringLiteral("Kelvane"), 4, 11, 3);
        warnings.clear();
        EXPECT_FALSE(check.CheckStart(false)) << qPrintable(address);
        EXPECT_TRUE(warnings.empty());
        EXPECT_FALSE(check.CheckStart(true)) << qPrintable(address);
        EXPECT_EQ(warnings.size(), 1u) << qPrintable(address);
        EXPECT_FALSE(check.CanUpdate());
    }
}

} // namespace
