// The hourly design temperatures as a user enters them through the real main
// window: under the hourly method, after the set's 編集, values typed and
// pasted into the hourly grid mark the document changed (the close asks to
// save them), are saved, and show again when the document is opened anew.

#include "MainWindowFixture.h"

#include "pages/design/frm設計条件.h"
#include "platform/widgets/FlexGrid.h"
#include "support/UserEntry.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

using F = frm設計条件;

F* weatherPage(frmMain& Window)
{
    Window.ShowDocumentPage(2);
    return dynamic_cast<F*>(Window.CurrentPage());
}

TEST_F(MainWindowTest, HourlyValuesTypedAndPastedAfterEditAreSavedAndShownOnReopen)
{
    // The hourly method chosen just now, or chosen, saved and opened again.
    for (const bool reopened : {false, true})
    for (const UserEntry::Route route : {UserEntry::Route::Keys, UserEntry::Route::Paste}) {
        SCOPED_TRACE(UserEntry::RouteName(route));
        SCOPED_TRACE(reopened ? "method saved and opened again" : "method just chosen");
        frmMain& w = start();
        const QString file = saveAs(QStringLiteral("hourly-%1-%2.qvkel").arg(int(route)).arg(int(reopened)));
        F* page = weatherPage(w);
        ASSERT_TRUE(page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        page->optAirTempCalcType[1]->click();
        ASSERT_TRUE(page->optAirTempCalcType[1]->isChecked());
        if (reopened) {
            w.mnuFileSave_Click();
            w.mnuFileNew_Click();
            w.mnuFileHistry_Click(0);
            page = weatherPage(w);
            ASSERT_TRUE(page);
            ASSERT_TRUE(page->optAirTempCalcType[1]->isChecked());
        }
        // The district's hourly set is shown; 編集 makes it the document's own.
        ASSERT_TRUE(page->cmdFamilyEdit[F::FamilyAirTempTime]->isEnabled());
        messages.Answer({MessageBoxService::Yes});
        page->cmdFamilyEdit[F::FamilyAirTempTime]->click();
        ASSERT_EQ(page->cboFamily[F::FamilyAirTempTime]->currentIndex(), -1);

        // Summer temperature at 2 o'clock and winter humidity at 5 o'clock.
        FlexGrid* g = page->fgAirTempTime;
        const int hour1 = g->FixedCols();
        const struct {
            int row, col;
            const char* given;
            const char* shown;
        } cells[] = {{2, hour1 + 1, "31.5", "31.5"}, {7, hour1 + 4, "0.0031", "0.0031"}};
        for (const auto& c : cells) {
            g->setFocus();
            QApplication::processEvents();
            g->Select(c.row, c.col);
            UserEntry::Enter(g, route, QString::fromLatin1(c.given));
            if (route == UserEntry::Route::Keys)
                QTest::keyClick(UserEntry::KeyTarget(g), Qt::Key_Return);
            EXPECT_EQ(g->TextMatrix(c.row, c.col), QString::fromLatin1(c.shown)) << c.given;
        }

        // The close of the document asks to save the edits: they count as
        // changes; はい saves them.
        const qsizetype shownBefore = prompts().size();
        messages.Answer({MessageBoxService::Yes});
        w.mnuFileNew_Click();
        const QString asked = prompts().mid(shownBefore).join(QLatin1Char('|'));
        EXPECT_TRUE(asked.contains(QStringLiteral("変更を保存しますか"))) << asked.toStdString();

        w.mnuFileHistry_Click(0);
        ASSERT_TRUE(document());
        ASSERT_EQ(document()->DataAccess().FileName(), file);
        F* again = weatherPage(w);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->optAirTempCalcType[1]->isChecked());
        for (const auto& c : cells)
            EXPECT_EQ(again->fgAirTempTime->TextMatrix(c.row, c.col), QString::fromLatin1(c.shown)) << c.given;
        window.reset();
        DropOpenDataFiles();
    }
}

} // namespace
