// The name boxes of the design-conditions pages as a user fills them (the
// building site and the seven climate sets' names): a name longer than its
// field is cut at the field's 255 bytes with a word on every route, so that
// the user data registers and the document stores the same name, and the
// document saves; a refused key keeps the name selected.
#include "DesignPageFixture.h"

#include "data/GeneralDataItems.h"
#include "pages/design/frm設計条件.h"
#include "support/UserEntry.h"
#include "ui/modUtilityControl.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <utility>
#include <vector>

namespace {

using F = frm設計条件;
constexpr auto Yes = MessageBoxService::Yes;

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class DesignTextEntry : public DesignDocumentTest
{
protected:
    void TearDown() override
    {
        if (page) {
            page->Unload();
            page.reset();
        }
        DesignDocumentTest::TearDown();
    }
    // Page Mode (1 design conditions, 2 weather data), shown and active,
    // with the district 13000 chosen (or, ChooseDistrict false, as the
    // document holds it).
    F& open(int Mode, bool ChooseDistrict = true)
    {
        if (page) {
            page->Unload();
            page.reset();
        }
        std::unique_ptr<DocumentPage> created = F::Create(Mode, nullptr);
        page.reset(static_cast<F*>(created.release()));
        page->Load();
        if (ChooseDistrict) {
            page->cboAreaPoint->setCurrentIndex(modUtilityControl::FindItemData(page->cboAreaPoint, 13000));
            page->cboAreaPoint_Click();
        }
        page->resize(1000, 700);
        page->show();
        QApplication::setActiveWindow(page.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        return *page;
    }
    // Page 2 with a climate set (the ground temperatures by default) made
    // editable: its tab shown, its name box open.
    F& openEditing(int Set = Family)
    {
        if (Set == F::FamilyAirTempTime) {
            // A district with an hourly set of its own (the master's 1000).
            DaoRecordset rs = master->rs気象地区.Clone();
            rs.SetIndex(S("Main"));
            rs.Seek(S("="), 13000);
            EXPECT_FALSE(rs.NoMatch());
            rs.Edit();
            rs.SetValue(S("AirTempTimeAreaPointID"), DaoValue(1000));
            rs.Update();
            rs.Close();
        }
        open(2);
        // The tab of each set: the two sets of design temperatures share
        // the first, the hourly one shown by its method.
        constexpr int tabs[F::FamilyCount] = {0, 0, 1, 2, 3, 4, 5};
        page->tabPageAreaData->setCurrentIndex(tabs[Set]);
        // Leaving a set being edited for the hourly method asks first.
        const qsizetype asked = messages.Messages().size();
        messages.Answer({Yes});
        if (Set == F::FamilyAirTempTime)
            page->optAirTempCalcType[1]->click();
        if (messages.Messages().size() > asked)
            messages.Answer({Yes});
        page->cmdEdit_Click(Set);
        return *page;
    }
    // Enters Text over the whole text of Box (the ground temperatures' name
    // box by default), as a user does after tabbing into it.
    void enter(UserEntry::Route How, const QString& Text, QLineEdit* Box = nullptr)
    {
        QLineEdit* box = Box ? Box : page->txtFamily[Family];
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        UserEntry::Enter(box, How, Text);
    }
    bool commit()
    {
        bool cancel = false;
        page->DataUpdate(cancel);
        return !cancel;
    }
    // The name of the user's set ID in the user data.
    QString userSetName(std::int32_t ID) const
    {
        DaoRecordset rs = user->rs設計用地中温度地区.Clone();
        QString name;
        if (rs.RecordCount() > 0)
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                if (rs.Value(S("ID")).ToLong() == ID)
                    name = rs.Value(S("Name")).ToText();
        rs.Close();
        return name;
    }

    // The names of the user's sets of the family.
    QStringList userSetNames() const
    {
        DaoRecordset rs = user->rs設計用地中温度地区.Clone();
        QStringList names;
        if (rs.RecordCount() > 0)
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                names << rs.Value(S("Name")).ToText();
        rs.Close();
        return names;
    }

    static constexpr int Family = F::FamilyGroundTemp;
    std::unique_ptr<F> page;
};

// A name of 300 bytes, of single-byte or of double-byte characters, typed,
// committed, composed then committed or pasted into the building site or
// into the name box of any of the seven climate sets: the box keeps the
// first 255 bytes and says so, and the page stores the name shown.
TEST_F(DesignTextEntry, EveryNameBoxOfTheClimatePagesIsCutAtItsFieldsBytes)
{
    const QString cut = S("入力できるのは 255 バイトまでのため、超えた部分を切り捨てました。");
    const struct {
        const char* box;
        int set; // -1: the building site of page 1
        std::int32_t stored;
    } boxes[] = {
        {"建設地", -1, gdiAreaPointName},
        {"設計用温湿度 (無次元化日変動率)", F::FamilyAirTemp, gdiAirTempSourceName},
        {"設計用温湿度 (時刻別データ)", F::FamilyAirTempTime, gdiAirTempTimeSourceName},
        {"ガラス窓標準日射熱取得", F::FamilyGlassSunlight, gdiGlassSunlightSourceName},
        {"太陽位置", F::FamilySunPosition, gdiSunAngleSourceName},
        {"実効温度差ETD", F::FamilyETD, gdiETDSourceName},
        {"設計用地中温度", F::FamilyGroundTemp, gdiGroundTempSourceName},
        {"方位蓄熱負荷の特性値", F::FamilyDirStoreHeat, gdiDirHeatStoreSourceName},
    };
    const struct {
        QChar unit;
        int kept;
    } names[] = {{QChar(u'a'), 255}, {QChar(u'長'), 127}};
    for (const auto& b : boxes) {
        F& p = b.set < 0 ? open(1) : openEditing(b.set);
        QLineEdit* box = b.set < 0 ? p.txtAreaName : p.txtFamily[b.set];
        ASSERT_TRUE(box->isVisible() && box->isEnabled() && !box->isReadOnly()) << b.box;
        for (const auto& n : names)
            for (UserEntry::Route route : UserEntry::TextRoutes) {
                const std::string where = std::string(b.box) + ", " + (n.unit == u'a' ? "ASCII" : "kanji") + " by "
                                          + UserEntry::RouteName(route);
                mainWindow.StatusMessages.clear();
                enter(route, QString(300 / (n.unit == u'a' ? 1 : 2), n.unit), box);
                EXPECT_EQ(box->text(), QString(n.kept, n.unit)) << where;
                ASSERT_FALSE(mainWindow.StatusMessages.isEmpty()) << where;
                EXPECT_EQ(mainWindow.StatusMessages.last(), cut) << where;
            }
        ASSERT_TRUE(commit()) << b.box;
        EXPECT_EQ(item(b.stored), QString(127, QChar(u'長'))) << b.box;
    }
}

// The name of a climate set cut so: the name registered in the user data,
// the one the document stores and the one the saved file holds are the
// same, and the document saves.
TEST_F(DesignTextEntry, AClimateSetNameIsCutAtItsFieldsBytesSoThatTheUserDataAndTheDocumentHoldTheSameName)
{
    F& p = openEditing();
    const QString cut = S("入力できるのは 255 バイトまでのため、超えた部分を切り捨てました。");
    const struct {
        QChar unit;
        int kept;
    } names[] = {{QChar(u'a'), 255}, {QChar(u'長'), 127}};
    for (const auto& n : names)
        for (UserEntry::Route route : UserEntry::TextRoutes) {
            const std::string where = std::string(n.unit == u'a' ? "ASCII" : "kanji") + " by " + UserEntry::RouteName(route);
            mainWindow.StatusMessages.clear();
            enter(route, QString(300 / (n.unit == u'a' ? 1 : 2), n.unit));
            EXPECT_EQ(p.txtFamily[Family]->text(), QString(n.kept, n.unit)) << where;
            ASSERT_FALSE(mainWindow.StatusMessages.isEmpty()) << where;
            EXPECT_EQ(mainWindow.StatusMessages.last(), cut) << where;
        }
    const QString name = p.txtFamily[Family]->text();
    ASSERT_EQ(name, QString(127, QChar(u'長')));

    messages.Answer({Yes});
    p.cmdSave_Click(Family);
    const std::int32_t id = modUtilityControl::GetItemData(p.cboFamily[Family]);
    ASSERT_GE(id, 100000) << messages.Messages().last().prompt.toStdString();
    EXPECT_EQ(userSetName(id), name);
    ASSERT_TRUE(commit());
    EXPECT_EQ(item(gdiGroundTempSourceName), name);

    // Saving changes none of the document's texts, and the saved file
    // holds the name the user data holds.
    EXPECT_TRUE(document->HoldTexts().isEmpty());
    const QString file = dir.filePath(S("名前.qvkel"));
    bool written = false;
    ASSERT_TRUE(document->DataAccess().FileSaveAs(file, written, false, true));
    ASSERT_TRUE(written);
    clsDataDocument saved;
    ASSERT_TRUE(saved.DataAccess().FileOpen(file, false, false));
    DaoRecordset general = saved.rs一般データ.Clone();
    general.SetIndex(S("Main"));
    general.Seek(S("="), gdiGroundTempSourceName);
    ASSERT_FALSE(general.NoMatch());
    EXPECT_EQ(general.Value(S("Value")).ToText(), name);
}

// Input methods commit clipboard text, with CR LF when it was copied on
// Windows: in every text box of the two pages (title, author, comment,
// building site, a climate set's name), committed at once or after its
// composition, the line break becomes a blank with a word, and the text the
// page stores is the one shown.
TEST_F(DesignTextEntry, ALineBreakCommittedIntoATextBoxBecomesABlank)
{
    const QString word = S("「改行」を「空白」に置き換えて入力しました。");
    for (int mode : {1, 2}) {
        F& p = mode == 1 ? open(1) : openEditing();
        const std::vector<std::pair<QLineEdit*, std::int32_t>> boxes =
            mode == 1 ? std::vector<std::pair<QLineEdit*, std::int32_t>>{{p.txtDocumentName, 0},
                                                                         {p.txtUserName, 0},
                                                                         {p.txtCommentName, 0},
                                                                         {p.txtAreaName, gdiAreaPointName}}
                      : std::vector<std::pair<QLineEdit*, std::int32_t>>{{p.txtFamily[Family], gdiGroundTempSourceName}};
        for (const auto& [box, stored] : boxes)
            for (UserEntry::Route route : {UserEntry::Route::InputMethod, UserEntry::Route::PreeditThenCommit}) {
                const std::string where = box->objectName().toStdString() + " by " + UserEntry::RouteName(route);
                mainWindow.StatusMessages.clear();
                enter(route, S("本社\r\nビル"), box);
                EXPECT_EQ(box->text(), S("本社 ビル")) << where;
                EXPECT_TRUE(mainWindow.StatusMessages.contains(word))
                    << where << ": " << mainWindow.StatusMessages.join(S(" | ")).toStdString();
                if (stored != 0) {
                    ASSERT_TRUE(commit()) << where;
                    EXPECT_EQ(item(stored), S("本社 ビル")) << where;
                }
            }
    }
}

// The building site is a name: blanks, U+3000 or a tab alone typed or
// pasted over it are refused with the name's word when the page stores it
// or the box is left, and the site stays; a paste of nothing (an empty
// clipboard) changes nothing and says nothing.
TEST_F(DesignTextEntry, TheBuildingSiteIsNeverLeftBlank)
{
    F& p = open(1);
    QLineEdit* box = p.txtAreaName;
    const QString site = box->text();
    ASSERT_FALSE(site.trimmed().isEmpty());
    const QString word = S("建設地は空にできません。元の値のままです。");
    const struct {
        const char* what;
        QString text; // null: an empty clipboard
        UserEntry::Route route;
    } entries[] = {
        {"a blank pasted", S(" "), UserEntry::Route::Paste},
        {"two blanks typed", S("  "), UserEntry::Route::Keys},
        {"U+3000 committed", QString(QChar(0x3000)), UserEntry::Route::InputMethod},
        {"a tab pasted", S("\t"), UserEntry::Route::Paste},
        {"an empty clipboard", QString(), UserEntry::Route::Paste},
    };
    for (const bool leave : {false, true})
        for (const auto& e : entries) {
            const std::string where = std::string(e.what) + (leave ? ", the box left" : ", stored in the box");
            mainWindow.StatusMessages.clear();
            if (e.text.isNull()) {
                QGuiApplication::clipboard()->clear();
                box->setFocus(Qt::TabFocusReason);
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                EXPECT_EQ(box->text(), site) << where;
            } else {
                enter(e.route, e.text, box);
            }
            if (leave) {
                p.txtDocumentName->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
            }
            ASSERT_TRUE(commit()) << where;
            EXPECT_EQ(box->text(), site) << where;
            EXPECT_EQ(item(gdiAreaPointName), site) << where;
            if (e.text.isNull()) {
                EXPECT_FALSE(mainWindow.StatusMessages.join(S(" | ")).contains(S("元の")))
                    << where << ": " << mainWindow.StatusMessages.join(S(" | ")).toStdString();
            } else {
                EXPECT_TRUE(mainWindow.StatusMessages.contains(word))
                    << where << ": " << mainWindow.StatusMessages.join(S(" | ")).toStdString();
            }
        }
}

// A key refused with its word keeps the name selected, so that the rest
// of what is typed replaces it; the yen sign is entered as ￥.
TEST_F(DesignTextEntry, ARefusedKeyKeepsTheNameSelected)
{
    F& p = openEditing();
    QLineEdit* box = p.txtFamily[Family];
    enter(UserEntry::Route::Keys, S("E-01 庇 600"));
    box->selectAll();
    UserEntry::TypeKeys(box, S("€1,000"));
    EXPECT_EQ(box->text(), S("1,000"));
    EXPECT_TRUE(mainWindow.StatusMessages.contains(S("「€」（U+20AC 記号）は保存できない文字のため入力できません。")))
        << mainWindow.StatusMessages.join(S(" | ")).toStdString();
    box->selectAll();
    UserEntry::TypeKeys(box, S("¥1,000"));
    EXPECT_EQ(box->text(), S("￥1,000"));
    EXPECT_EQ(mainWindow.StatusMessages.last(), S("「¥」を「￥」に置き換えて入力しました。"));
}

// A climate set's name is a name: blanks, U+3000 or a tab alone typed,
// committed or pasted over it are refused with the field's word, and the
// box gets back its name, when the page stores them and when 登録 is
// clicked; that 登録 stops there, registering nothing, and its box says
// why; the next click registers the name come back (here the master's,
// which it will not overwrite). A blank name that a document kept from
// before registers nothing either, and is asked for.
TEST_F(DesignTextEntry, AClimateSetIsNeverRegisteredUnderABlankName)
{
    F& p = openEditing();
    QLineEdit* box = p.txtFamily[Family];
    QPushButton* save = p.cmdFamilySave[Family];
    const QString earlier = box->text();
    ASSERT_FALSE(earlier.trimmed().isEmpty());
    ASSERT_TRUE(save->isVisible() && save->isEnabled());
    const QString word = S("地点は空にできません。元の値のままです。");
    const struct {
        const char* what;
        QString text;
        UserEntry::Route route;
    } entries[] = {
        {"a blank typed", S(" "), UserEntry::Route::Keys},
        {"a blank pasted", S(" "), UserEntry::Route::Paste},
        {"U+3000 committed", QString(QChar(0x3000)), UserEntry::Route::InputMethod},
        {"U+3000 pasted", QString(QChar(0x3000)), UserEntry::Route::Paste},
        {"a tab committed", S("\t"), UserEntry::Route::InputMethod},
        {"a tab pasted", S("\t"), UserEntry::Route::Paste},
    };
    for (const auto& e : entries) {
        // Stored by the page while the box has the focus.
        mainWindow.StatusMessages.clear();
        enter(e.route, e.text);
        ASSERT_TRUE(box->text().trimmed().isEmpty()) << e.what << ": " << box->text().toStdString();
        ASSERT_TRUE(commit()) << e.what;
        EXPECT_EQ(box->text(), earlier) << e.what;
        EXPECT_EQ(item(gdiGroundTempSourceName), earlier) << e.what;
        EXPECT_TRUE(mainWindow.StatusMessages.contains(word))
            << e.what << ": " << mainWindow.StatusMessages.join(S(" | ")).toStdString();
        // 登録 clicked.
        mainWindow.StatusMessages.clear();
        const qsizetype asked = messages.Messages().size();
        enter(e.route, e.text);
        ASSERT_TRUE(box->text().trimmed().isEmpty()) << e.what << ": " << box->text().toStdString();
        messages.Answer({Yes});
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_EQ(box->text(), earlier) << e.what;
        EXPECT_TRUE(mainWindow.StatusMessages.contains(word))
            << e.what << ": " << mainWindow.StatusMessages.join(S(" | ")).toStdString();
        // The 登録 stops there and its box says why, not a word about the
        // name put back, which the user did not ask to register.
        ASSERT_EQ(messages.Messages().size(), asked + 1) << e.what;
        EXPECT_EQ(messages.Messages().last().prompt,
                  S("地点は空にできません。元の値に戻したので、ユーザーデータには登録していません。"))
            << e.what;
        EXPECT_EQ(userSetNames(), QStringList()) << e.what;
        // A second click registers the name shown: here the master's, which
        // it will not overwrite.
        messages.Answer({Yes});
        QTest::mouseClick(save, Qt::LeftButton);
        ASSERT_EQ(messages.Messages().size(), asked + 2) << e.what;
        EXPECT_TRUE(messages.Messages().last().prompt.startsWith(S("'") + earlier + S("' は初期供給データです。")))
            << e.what << ": " << messages.Messages().last().prompt.toStdString();
        EXPECT_EQ(userSetNames(), QStringList()) << e.what;
    }
    ASSERT_TRUE(commit());
    EXPECT_EQ(item(gdiGroundTempSourceName), earlier);

    // A document that holds the family's own data under a blank name.
    setItem(gdiGroundTempSource, QStringLiteral("0"));
    setItem(gdiGroundTempSourceName, QString(QChar(0x3000)));
    F& q = open(2, false);
    q.tabPageAreaData->setCurrentIndex(4);
    ASSERT_EQ(q.txtFamily[Family]->text(), QString(QChar(0x3000)));
    save = q.cmdFamilySave[Family];
    ASSERT_TRUE(save->isVisible() && save->isEnabled());
    const qsizetype asked = messages.Messages().size();
    messages.Answer({Yes});
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(messages.Messages().size(), asked + 1);
    EXPECT_EQ(messages.Messages().last().prompt, S("地点を入力してください。"));
    EXPECT_EQ(userSetNames(), QStringList());
}

} // namespace
