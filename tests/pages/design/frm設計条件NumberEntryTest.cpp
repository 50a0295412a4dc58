// The number boxes of the design-conditions page as a user fills them: the
// azimuth correction, the lowest monthly normal temperature and the soil's
// thermal conductivity take the whole text however it comes in (keys,
// full-width keys, an input method's commit, a paste) and judge it whole
// when the entry ends; what the page stores is the number the text means at
// the box's places, or nothing new with a message quoting the text.
#include "DesignPageFixture.h"

#include "data/GeneralDataItems.h"
#include "pages/design/AirTempRecord.h"
#include "pages/design/frm設計条件.h"
#include "support/UserEntry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <functional>

namespace {

using F = frm設計条件;

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class DesignNumberEntry : public DesignDocumentTest
{
protected:
    void TearDown() override
    {
        closePage();
        DesignDocumentTest::TearDown();
    }

    void closePage()
    {
        if (page) {
            page->Unload();
            page.reset();
        }
    }
    F& openPage(int mode)
    {
        closePage();
        std::unique_ptr<DocumentPage> created = F::Create(mode, nullptr);
        page.reset(static_cast<F*>(created.release()));
        page->Load();
        page->resize(1000, 700);
        page->show();
        QApplication::setActiveWindow(page.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        return *page;
    }
    bool commit()
    {
        bool cancel = false;
        page->DataUpdate(cancel);
        return !cancel;
    }
    // The document's own lowest monthly normal (its design-temperature
    // record 0).
    QString storedMonthAvgMinDB() const
    {
        DaoRecordset rs = document->rs設計用温湿度.Clone();
        const AirTempRecord r = AirTempRecord::Load(rs, 0);
        rs.Close();
        return r.MonthAvgMinDB;
    }

    std::unique_ptr<F> page;
};

using UserEntry::Route;
constexpr Route Keys = Route::Keys, InputMethod = Route::InputMethod, Paste = Route::Paste;

// Types, commits or pastes Text over the whole content of Box, as a user
// does after tabbing into it.
void enter(QLineEdit* Box, Route How, const QString& Text)
{
    Box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Box, Qt::Key_A, Qt::ControlModifier);
    UserEntry::Enter(Box, How, Text);
}

// One table of typed texts, run against each box by every route, then Tab
// and the page's store. "!N" no number, "!-" a negative number where the
// box has no sign, "!P" more integer places than the box has, "!R" out of
// the azimuth's range (its own message box; the focus stays and the store
// is refused).
TEST_F(DesignNumberEntry, EachBoxStoresTheNumberTheWholeTextMeansOrRefusesItWithTheText)
{
    const struct {
        const char* typed;
        const char* result[3]; // azimuth "-#0.0", monthly normal "-#0.0", conductivity "#,##0.000"
    } cases[] = {
        {"2.5", {"2.5", "2.5", "2.500"}},
        // the monthly normal keeps a plainly typed number as typed
        {"5", {"5.0", "5", "5.000"}},
        {"12.34", {"12.3", "12.3", "12.340"}},
        {"2,5", {"!N", "!N", "!N"}},
        {"1,234", {"!R", "!P", "1,234.000"}},
        {"１０００", {"!R", "!P", "1,000.000"}},
        {"１２３", {"!R", "!P", "123.000"}},
        {"１．５", {"1.5", "1.5", "1.500"}},
        {"２．５", {"2.5", "2.5", "2.500"}},
        {"１，２３４．５６７", {"!R", "!P", "1,234.567"}},
        {"-5", {"-5.0", "-5", "!-"}},
        {"－１２．５", {"-12.5", "-12.5", "!-"}},
        {"1e3", {"!R", "!P", "1,000.000"}},
        {"1e999", {"!N", "!N", "!N"}},
        {"12abc", {"!N", "!N", "!N"}},
        {"3-", {"!N", "!N", "!N"}},
        {"2.2.4", {"!N", "!N", "!N"}},
        {"2 7.5", {"!N", "!N", "!N"}},
        {".39", {"0.4", "0.4", "0.390"}},
        // the monthly normal's bound is applied to the number
        {"75", {"!R", "50", "75.000"}},
        {"-60.5", {"!R", "-50", "!-"}},
    };
    const int places[] = {2, 2, 4};
    const char* boxNames[] = {"azimuth", "monthly normal", "conductivity"};

    for (int b = 0; b < 3; ++b) {
        F& p = openPage(b == 0 ? 1 : 2);
        QLineEdit* box = nullptr;
        std::function<QString()> stored;
        if (b == 0) {
            box = p.txtDirAngleRevision;
            stored = [] { return item(gdiAzimuthCorrection); };
        } else {
            p.tabPageAreaData->setCurrentIndex(4); // 設計用地中温度
            if (b == 1) {
                // The normal belongs to the design temperatures: editable
                // once they are the document's own.
                messages.Answer({MessageBoxService::Yes});
                p.cmdFamilyEdit[F::FamilyAirTemp]->click();
                box = p.txtMonthAvgMinDB;
                stored = [this] { return storedMonthAvgMinDB(); };
            } else {
                box = p.txtNetudendouritu;
                stored = [] { return item(gdiSoilConductivity); };
            }
        }
        ASSERT_TRUE(box->isVisible() && !box->isReadOnly()) << boxNames[b];
        ASSERT_TRUE(commit());

        for (const auto& c : cases)
            for (Route route : UserEntry::Routes) {
                const QString typed = S(c.typed);
                const QString expected = S(c.result[b]);
                const std::string where = std::string(c.typed) + " in the " + boxNames[b] + " by " + UserEntry::RouteName(route);
                const QString before = stored();
                const qsizetype messageCount = messages.Messages().size();
                mainWindow.StatusMessages.clear();

                enter(box, route, typed);
                ASSERT_EQ(box->text(), typed) << where << ": the box takes the whole text";
                QTest::keyClick(box, Qt::Key_Tab);

                if (expected == S("!R")) {
                    EXPECT_TRUE(box->hasFocus()) << where;
                    EXPECT_FALSE(commit()) << where;
                    ASSERT_GT(messages.Messages().size(), messageCount) << where;
                    EXPECT_EQ(messages.Messages().last().prompt, S("方位角補正値の入力範囲は、-45.0～45.0 です。")) << where;
                    EXPECT_EQ(stored(), before) << where;
                    continue;
                }
                EXPECT_FALSE(box->hasFocus()) << where;
                EXPECT_EQ(messages.Messages().size(), messageCount) << where;
                ASSERT_TRUE(commit()) << where;
                if (!expected.startsWith(QLatin1Char('!'))) {
                    EXPECT_EQ(box->text(), expected) << where;
                    EXPECT_EQ(stored(), expected) << where;
                    continue;
                }
                const QString message = UserEntry::Refusal(expected, typed, places[b]);
                EXPECT_TRUE(mainWindow.StatusMessages.contains(message)) << where << ": " << mainWindow.StatusMessages.join(S(" | ")).toStdString();
                EXPECT_EQ(stored(), before) << where;
                EXPECT_EQ(box->text(), before) << where;
            }
    }
}

// The store ends an entry still in progress the same way as leaving the box.
TEST_F(DesignNumberEntry, TheStoreJudgesTheTextOfTheBoxThatStillHasTheFocus)
{
    F& p = openPage(1);
    ASSERT_TRUE(commit());
    enter(p.txtDirAngleRevision, Keys, S("-12.55"));
    ASSERT_TRUE(commit());
    EXPECT_EQ(item(gdiAzimuthCorrection), S("-12.6"));
    enter(p.txtDirAngleRevision, Keys, S("1,234"));
    EXPECT_FALSE(commit());
    EXPECT_EQ(item(gdiAzimuthCorrection), S("-12.6"));
    enter(p.txtDirAngleRevision, Keys, S("12abc"));
    ASSERT_TRUE(commit());
    EXPECT_EQ(p.txtDirAngleRevision->text(), S("-12.6"));
    EXPECT_TRUE(mainWindow.StatusMessages.contains(S("「12abc」は数値ではありません。元の値のままです。")));

    F& q = openPage(2);
    q.tabPageAreaData->setCurrentIndex(4);
    messages.Answer({MessageBoxService::Yes});
    q.cmdFamilyEdit[F::FamilyAirTemp]->click();
    enter(q.txtMonthAvgMinDB, Keys, S("-3.25"));
    ASSERT_TRUE(commit());
    EXPECT_EQ(storedMonthAvgMinDB(), S("-3.3"));
    QTest::keyClick(q.txtMonthAvgMinDB, Qt::Key_Tab);
    enter(q.txtMonthAvgMinDB, InputMethod, S("１２３"));
    ASSERT_TRUE(commit());
    EXPECT_EQ(storedMonthAvgMinDB(), S("-3.3"));
    const QString conductivity = item(gdiSoilConductivity);
    enter(q.txtNetudendouritu, Keys, S("-5"));
    ASSERT_TRUE(commit());
    EXPECT_EQ(item(gdiSoilConductivity), conductivity);
    EXPECT_EQ(q.txtNetudendouritu->text(), conductivity);
    EXPECT_TRUE(mainWindow.StatusMessages.contains(S("「-5」: 負の数値は入力できません。元の値のままです。")));
    enter(q.txtNetudendouritu, Paste, S("1,234"));
    ASSERT_TRUE(commit());
    EXPECT_EQ(item(gdiSoilConductivity), S("1,234.000"));
}

// A box the user does not change changes nothing: tabbing into and out of
// every box of both pages, and the page's store, leave the texts, the stored
// values and the document's modified mark as they were. The district 旭川
// shows its lowest monthly normal "-7" in the locked box; a soil chosen from
// the list shows its conductivity as the box writes it.
TEST_F(DesignNumberEntry, BoxesTabbedThroughWithoutAnEditChangeNothing)
{
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode == 1 ? "page 設計条件" : "page 気象データ");
        F& p = openPage(mode);
        const int district = p.cboAreaPoint->findText(S("旭川"), Qt::MatchContains);
        ASSERT_GE(district, 0);
        p.cboAreaPoint->setCurrentIndex(district);
        EXPECT_EQ(p.txtMonthAvgMinDB->text(), S("-7"));
        EXPECT_TRUE(p.txtMonthAvgMinDB->isReadOnly());
        if (mode == 2) {
            // Another soil, chosen by the user from the list.
            p.tabPageAreaData->setCurrentIndex(4);
            p.cboDojyouSyurui->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QTest::keyClick(p.cboDojyouSyurui, Qt::Key_Down);
            ASSERT_EQ(p.cboDojyouSyurui->currentIndex(), 1);
            EXPECT_EQ(p.txtNetudendouritu->text(), S("0.900"));
        }
        ASSERT_TRUE(commit());
        document->DataAccess().SetModified(false);
        const auto stored = [this] {
            return QStringList{item(gdiAzimuthCorrection), item(gdiSoilConductivity), storedMonthAvgMinDB()};
        };
        const QStringList storedBefore = stored();
        EXPECT_EQ(storedBefore.last(), S("-7"));
        const auto texts = [&p] {
            QStringList all;
            for (const QLineEdit* box : p.findChildren<QLineEdit*>())
                all << box->objectName() + S("=") + box->text();
            return all;
        };
        const QStringList textsBefore = texts();

        QTabBar* tabs = mode == 1 ? p.tabPageAreaPoint : p.tabPageAreaData;
        QStringList visited;
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            QApplication::processEvents();
            for (QLineEdit* box : p.findChildren<QLineEdit*>()) {
                if (!box->isVisible() || !box->isEnabled() || !(box->focusPolicy() & Qt::TabFocus)
                    || visited.contains(box->objectName()))
                    continue;
                visited << box->objectName();
                box->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                ASSERT_TRUE(box->hasFocus()) << box->objectName().toStdString();
                QTest::keyClick(box, Qt::Key_Tab);
                QApplication::processEvents();
                EXPECT_FALSE(box->hasFocus()) << box->objectName().toStdString();
            }
        }
        // Every number box of the page was among them.
        const QStringList numberBoxes = mode == 1 ? QStringList{S("txtDirAngleRevision")}
                                                  : QStringList{S("txtMonthAvgMinDB"), S("txtNetudendouritu")};
        for (const QString& name : numberBoxes)
            EXPECT_TRUE(visited.contains(name)) << name.toStdString();
        EXPECT_EQ(texts(), textsBefore);
        EXPECT_FALSE(documentModified());
        ASSERT_TRUE(commit());
        EXPECT_EQ(texts(), textsBefore);
        EXPECT_EQ(stored(), storedBefore);
        EXPECT_FALSE(documentModified());
        EXPECT_TRUE(messages.Messages().isEmpty());
    }
}

// The locked box shows the normal the program puts into it, in whatever
// spelling the data set holds: tabbing through the box and storing the
// page while it has the focus judge nothing (no rounding to the box's
// places, no clamping, no narrowing, no refusal): the text stays, no
// notice, the document unmarked.
TEST_F(DesignNumberEntry, TheLockedNormalKeepsWhatTheProgramPutIntoIt)
{
    for (const char* supplied : {"-7.25", "-55", "－７", "abc"}) {
        SCOPED_TRACE(supplied);
        F& p = openPage(2);
        const int district = p.cboAreaPoint->findText(S("旭川"), Qt::MatchContains);
        ASSERT_GE(district, 0);
        p.cboAreaPoint->setCurrentIndex(district);
        ASSERT_TRUE(p.txtMonthAvgMinDB->isReadOnly());
        for (int t = 0; t < p.tabPageAreaData->count() && !p.txtMonthAvgMinDB->isVisible(); ++t) {
            p.tabPageAreaData->setCurrentIndex(t);
            QApplication::processEvents();
        }
        ASSERT_TRUE(p.txtMonthAvgMinDB->isVisible());
        p.txtMonthAvgMinDB->setText(S(supplied));
        document->DataAccess().SetModified(false);
        mainWindow.StatusMessages.clear();

        p.txtMonthAvgMinDB->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(p.txtMonthAvgMinDB->hasFocus());
        ASSERT_TRUE(commit());
        QTest::keyClick(p.txtMonthAvgMinDB, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_FALSE(p.txtMonthAvgMinDB->hasFocus());
        EXPECT_EQ(p.txtMonthAvgMinDB->text(), S(supplied));
        EXPECT_TRUE(mainWindow.StatusMessages.isEmpty()) << mainWindow.StatusMessages.join(S(" | ")).toStdString();
        EXPECT_TRUE(messages.Messages().isEmpty());
    }
}

// The page closed as the main window closes it, with an entry still in its
// box (a document closed without saving): once unloaded the page judges
// nothing, though the focus leaves the box as the page leaves the window and
// is destroyed; no message, no notice.
TEST_F(DesignNumberEntry, APageClosedWithTheFocusInABoxJudgesNothingWhileItGoes)
{
    const struct {
        int mode;
        QLineEdit* F::*box;
        const char* typed;
    } cases[] = {
        {1, &F::txtDirAngleRevision, "99"},
        {1, &F::txtDirAngleRevision, "12abc"},
        {2, &F::txtMonthAvgMinDB, "12abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The main window: its page area and another control that takes the
        // focus once the page has gone.
        QWidget window;
        window.resize(1000, 760);
        QLineEdit other(&window);
        other.move(0, 720);
        std::unique_ptr<DocumentPage> created = F::Create(c.mode, &window);
        auto& p = static_cast<F&>(*created);
        p.Load();
        p.resize(1000, 700);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        if (c.mode == 2) {
            p.tabPageAreaData->setCurrentIndex(4);
            messages.Answer({MessageBoxService::Yes});
            p.cmdFamilyEdit[F::FamilyAirTemp]->click();
        }
        const qsizetype messageCount = messages.Messages().size();
        enter(p.*c.box, Keys, S(c.typed));
        ASSERT_TRUE((p.*c.box)->hasFocus());
        mainWindow.StatusMessages.clear();
        p.Unload();
        p.hide();
        EXPECT_FALSE((p.*c.box)->hasFocus());
        created.reset();
        EXPECT_EQ(messages.Messages().size(), messageCount);
        EXPECT_TRUE(mainWindow.StatusMessages.isEmpty()) << mainWindow.StatusMessages.join(S(" | ")).toStdString();
    }
}

} // namespace

namespace {

// The project's title, author and comment hold what the document holds:
// an entry holding a character it cannot hold is refused whole (the box
// keeps its text, the status bar names the character), a wave dash comes in
// as its twin, and no more than the 255 bytes of their fields are taken,
// with a word; the text stored is the text shown.
TEST_F(DesignNumberEntry, TheTitleBoxesTakeWhatTheDocumentHolds)
{
    F& p = openPage(1);
    ASSERT_TRUE(commit());
    const QString unheld = S("は保存できない文字のため入力できません。");
    const struct {
        QLineEdit* box;
        const char* field;
    } boxes[] = {{p.txtDocumentName, "Name"}, {p.txtUserName, "User"}, {p.txtCommentName, "comment"}};
    for (const auto& b : boxes)
        for (Route route : {InputMethod, Paste}) {
            const std::string where = std::string(b.field) + " by " + UserEntry::RouteName(route);
            enter(b.box, route, S("本社ビル"));
            mainWindow.StatusMessages.clear();
            enter(b.box, route, S("本社🏢ビル〜"));
            EXPECT_EQ(b.box->text(), S("本社ビル")) << where;
            EXPECT_TRUE(mainWindow.StatusMessages.contains(S("「🏢」（U+1F3E2 絵文字）") + unheld))
                << where << ": " << mainWindow.StatusMessages.join(S(" | ")).toStdString();
            enter(b.box, route, S("本社ビル8〜18時"));
            EXPECT_EQ(b.box->text(), S("本社ビル8～18時")) << where;
            EXPECT_EQ(mainWindow.StatusMessages.last(), S("「〜」を「～」に置き換えて入力しました。")) << where;
            enter(b.box, route, QString(300, QChar(u'長')));
            EXPECT_EQ(b.box->text(), QString(127, QChar(u'長'))) << where;
            EXPECT_EQ(mainWindow.StatusMessages.last(), S("入力できるのは 255 バイトまでのため、超えた部分を切り捨てました。"))
                << where;
            QTest::keyClick(b.box, Qt::Key_Tab);
            ASSERT_TRUE(commit()) << where;
            DaoRecordset info = document->rsInformation.Clone();
            info.MoveFirst();
            EXPECT_EQ(info.Value(S(b.field)).ToText(), b.box->text()) << where;
        }
}

} // namespace
