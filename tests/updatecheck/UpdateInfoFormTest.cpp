// The update dialog under the offscreen platform: what it shows, how its
// check box comes back however it is closed, and which addresses it opens.
#include "CannedHttpServer.h"

#include "updatecheck/UpdateCheck.h"
#include "updatecheck/UpdateCheckUi.h"
#include "updatecheck/UpdateInfoForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// Drives the update dialog with the result of an update check that a canned local server answers.
// SetUp swaps the warning and address handlers for lambdas that record into warnings and opened,
// so a test can read what the dialog reported or tried to open. A test first calls keep, which
// serves the XML and runs the check, then form.New_(check), which fills the dialog from the
// result; after that it clicks the widgets and compares the recorded lists.
class UpdateInfoFormFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both setters return the handler they replace, which TearDown needs in order to put it
        // back.
        previousWarning = UpdateCheckUi::SetWarningHandler(
            [this](QWidget*, const QString&, const QString& text) { warnings << text; });
        previousUrl = UpdateCheckUi::SetUrlHandler([this](const QUrl& url) {
            opened << url.toString();
            return browserStarts;
        });
    }
    void TearDown() override
    {
        // The recording lambdas capture this, so they must be replaced before the fixture is
        // destroyed; a later warning would otherwise write into a dead object.
        UpdateCheckUi::SetWarningHandler(previousWarning);
        UpdateCheckUi::SetUrlHandler(previousUrl);
    }

    // A check of the running version 4.11.0.3 that keeps an entry offering
    // 4.12 with the given addresses.
    void keep(const QString& title, const QString& textUrl, const QString& fileUrl)
    {
        QByteArray xml = "<R><Kel><U VersionScopeMin=\"4\" VersionScopeMax=\"5\" LatestVersion=\"4.12\">";
        // Only a null string leaves the element out; a blank one such as "  " is still written.
        // The address goes in unescaped, so it must not contain & or <.
        if (!textUrl.isNull())
            xml += "<UpdateTextUrl>" + textUrl.toUtf8() + "</UpdateTextUrl>";
        if (!fileUrl.isNull())
            xml += "<UpdateFileUrl>" + fileUrl.toUtf8() + "</UpdateFileUrl>";
        xml += "</U></Kel></R>";
        server.reply(QStringLiteral("/info.xml"), 200, xml);
        check.New_(QStringLiteral("Kel"), server.url(QStringLiteral("/info.xml")), title, 4, 11, 3);
        ASSERT_TRUE(check.CheckStart(true));
        ASSERT_TRUE(check.CanUpdate());
    }

    // These lookups go by object name, so a widget renamed in the form must be renamed here too;
    // findChild returns null for an unknown name.
    QString text(const char* name) const { return form.findChild<QLabel*>(QLatin1String(name))->text(); }
    QPushButton* button(const char* name) const { return form.findChild<QPushButton*>(QLatin1String(name)); }
    QCheckBox* box() const { return form.findChild<QCheckBox*>(QStringLiteral("StartingUpdateCheckedCheck")); }

    CannedHttpServer server;
    UpdateCheck check;
    UpdateInfoForm form;
    QStringList warnings;
    QStringList opened;
    // The answer the address handler gives the dialog; false plays a browser that fails to start.
    bool browserStarts = true;
    UpdateCheckUi::WarningHandler previousWarning;
    UpdateCheckUi::UrlHandler previousUrl;
};

TEST_F(UpdateInfoFormFixture, ShowsTheTitleAndBothVersions)
{
    keep(QStringLiteral("Kelvane"), QStringLiteral("http://x/notes"), QStringLiteral("http://x/setup"));
    form.New_(check);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kelvane"));
    EXPECT_EQ(text("MessageLabel"), QStringLiteral("Kelvane の最新版がリリースされています。\n"
                                                  "更新プログラムをダウンロードしインストールすることを推奨します。"));
    // keep passes only 4, 11 and 3, and the 3 is shown as the revision, with a build of 0 before
    // it.
    EXPECT_EQ(text("ProductVersionLabel"), QStringLiteral("4.11.0.3"));
    EXPECT_EQ(text("LatestVersionLabel"), QStringLiteral("4.12"));
    EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("LatestVersionLabel"))->font().bold());
}

TEST_F(UpdateInfoFormFixture, AStarInTheTitleIsInsertedUnchanged)
{
    keep(QStringLiteral("K*el"), QStringLiteral("http://x/notes"), QStringLiteral("http://x/setup"));
    form.New_(check);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("K*el"));
    EXPECT_TRUE(text("MessageLabel").startsWith(QStringLiteral("K*el の最新版がリリースされています。\n")));
}

TEST_F(UpdateInfoFormFixture, TheCheckBoxComesBackHoweverTheDialogIsClosed)
{
    keep(QStringLiteral("Kelvane"), QStringLiteral("http://x/notes"), QStringLiteral("http://x/setup"));
    form.New_(check);
    struct Case {
        const char* how;
        bool preset;
        // Each action captures the fixture by reference and closes the same form, which is shown
        // anew for each case.
        std::function<void()> close;
    };
    const Case cases[] = {
        {"Esc", true, [&] { QTest::keyClick(&form, Qt::Key_Escape); }},
        {"close box", false, [&] { form.close(); }},
        {"close button", true, [&] { button("CloseButton")->click(); }},
    };
    for (const Case& c : cases) {
        form.setStartingChecked(c.preset);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The click flips the preset, so the expected state is !preset: the Esc case starts
        // checked and must end unchecked. A dialog that restored the old choice on Esc would fail
        // here.
        box()->click(); // the user changes the choice
        c.close();
        EXPECT_FALSE(form.isVisible()) << c.how;
        EXPECT_EQ(form.StartingChecked(), !c.preset) << c.how;
    }
}

TEST_F(UpdateInfoFormFixture, OpensOnlyHttpAddressesAndDisablesButtonsWithoutOne)
{
    struct Case {
        const char* why;
        QString textUrl; // null: no element
        QString fileUrl;
        bool textEnabled;
        bool fileEnabled;
        // Expected addresses in click order, the text button before the download button.
        QStringList opened;
        int warnings;
    };
    const Case cases[] = {
        {"both addresses open", QStringLiteral("http://x/notes"), QStringLiteral("https://x/setup.exe"), true, true,
         {QStringLiteral("http://x/notes"), QStringLiteral("https://x/setup.exe")}, 0},
        {"missing and blank addresses disable their buttons", QString(), QStringLiteral("  "), false, false, {}, 0},
        {"other schemes are refused with a message", QStringLiteral("file:///etc/passwd"),
         QStringLiteral("javascript:alert(1)"), true, true, {}, 2},
        {"text that is no address is refused", QStringLiteral("notes.html"), QStringLiteral("http://"), true, true, {},
         2},
    };
    // The server, check and form are reused from row to row, so New_ must also undo the former
    // state: the second row disables both buttons and the third expects them enabled again.
    for (const Case& c : cases) {
        opened.clear();
        warnings.clear();
        keep(QStringLiteral("Kelvane"), c.textUrl, c.fileUrl);
        form.New_(check);
        EXPECT_EQ(button("ShowUpdateTextButton")->isEnabled(), c.textEnabled) << c.why;
        EXPECT_EQ(button("DownloadFileButton")->isEnabled(), c.fileEnabled) << c.why;
        // click() does nothing on a disabled button, which is why the second row expects neither
        // an address nor a warning. Refused addresses leave the button enabled and are reported
        // only on the click, one warning for each button.
        button("ShowUpdateTextButton")->click();
        button("DownloadFileButton")->click();
        EXPECT_EQ(opened, c.opened) << c.why;
        EXPECT_EQ(warnings.size(), c.warnings) << c.why;
        for (const QString& w : warnings)
            EXPECT_TRUE(w.contains(QStringLiteral("' は見つかりませんでした。\r\n\r\n"))) << qPrintable(w);
    }
}

TEST_F(UpdateInfoFormFixture, ABrowserThatDoesNotStartIsReported)
{
    keep(QStringLiteral("Kelvane"), QStringLiteral("http://x/notes"), QStringLiteral("http://x/setup"));
    form.New_(check);
    // The address itself is valid here, so the single warning can come only from the handler
    // returning false.
    browserStarts = false;
    button("ShowUpdateTextButton")->click();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("'http://x/notes' は見つかりませんでした。")));
}

TEST_F(UpdateInfoFormFixture, ShowUpdateInfoDialogCarriesTheChoiceInAndOut)
{
    keep(QStringLiteral("Kelvane"), QStringLiteral("http://x/notes"), QStringLiteral("http://x/setup"));
    QWidget owner;
    owner.show();
    bool shownChecked = false;
    QString shownTitle;
    // ShowUpdateInfoDialog does not return until the dialog is closed, so the timer is set
    // beforehand and fires inside the dialog's own event loop. It notes what was shown, flips the
    // box and closes the dialog, which lets the call below return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<UpdateInfoForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownChecked = dialog->StartingChecked();
        shownTitle = dialog->windowTitle();
        dialog->findChild<QCheckBox*>(QStringLiteral("StartingUpdateCheckedCheck"))->click();
        dialog->close();
    });
    // The choice goes in as true and the timer's click turns it to false, so the two checks below
    // cover both directions.
    check.setStartingUpdateChecked(true);
    EXPECT_TRUE(check.ShowUpdateInfoDialog(&owner));
    EXPECT_TRUE(shownChecked);
    EXPECT_EQ(shownTitle, QStringLiteral("Kelvane"));
    EXPECT_FALSE(check.StartingUpdateChecked());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(UpdateInfoFormFixture, ShowUpdateInfoDialogRefusesAnOwnerThatIsNoWindowOrNoKeptEntry)
{
    // An entry is kept first, so that the two refusals that follow are due to the owner alone.
    QObject notAWindow;
    keep(QStringLiteral("Kelvane"), QStringLiteral("http://x/notes"), QStringLiteral("http://x/setup"));
    EXPECT_FALSE(check.ShowUpdateInfoDialog(&notAWindow));
    EXPECT_FALSE(check.ShowUpdateInfoDialog(nullptr));
    // The reverse case: the owner is a real widget, but this object has never run a check and so
    // keeps no entry.
    UpdateCheck fresh;
    QWidget owner;
    EXPECT_FALSE(fresh.ShowUpdateInfoDialog(&owner));
}

} // namespace
