// The help pages against their windows: where a control is, which buttons a
// picker shows, where new rooms are collected, every eave dimension with the
// role the sunlit ratio gives it, the columns, cells and keys that each
// page's "表の操作" section speaks of against the tables of its window, and
// the menus, toolbars and opening windows the dialogs' pages speak of.
#include "constructions/ConstructionsTestDocument.h"

#include "data/modDataConstants.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "pages/conditions/frmすきま風のその他設定.h"
#include "pages/conditions/frmすきま風の扉開閉風量の選択_冷房.h"
#include "pages/conditions/frmすきま風の扉開閉風量の選択_暖房.h"
#include "pages/constructions/frm壁体材料の選択.h"
#include "pages/constructions/frm壁体材料図の選択.h"
#include "pages/constructions/frm庇タイプの選択.h"
#include "pages/constructions/frm窓ガラス壁体.h"
#include "pages/constructions/frm窓ガラス壁体の情報.h"
#include "pages/constructions/frm窓ガラス壁体の選択.h"
#include "pages/rooms/frmペリメータ室の選択.h"
#include "ui/modHelp.h"
#include "platform/widgets/ComboListSpec.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

QString helpText(int Context)
{
    QFile file(QStringLiteral(":/help/%1.html").arg(Context));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << Context;
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    return document.toPlainText();
}

// The sentences of a text (ended by "。" or a line end) that hold Word.
QStringList sentencesWith(const QString& Text, const QString& Word)
{
    QStringList found;
    for (const QString& s : Text.split(QRegularExpression(QStringLiteral("[。\\n]"))))
        if (s.contains(Word))
            found << s;
    return found;
}

} // namespace

TEST(HelpPages, SayWhereTheControlsAreAndWhichButtonsTheWindowsShow)
{
    const struct
    {
        int page;
        const char* phrase;
        bool present;
        const char* why;
    } cases[] = {
        {30, "土壌種類", true, "soil kind is entered on the ground-temperature tab"},
        {30, "熱伝導率λ", true, "so is the soil's conductivity"},
        {43, "「標準」", true, "the material picker's tab of the program's materials"},
        {43, "「マスター」", false, "there is no such tab"},
        {43, "「設定して次へ」と「閉じる」", true, "the buttons on a row without material"},
        {43, "行をクリックして OK を押す", false, "OK shows only on a row that has a material"},
        {54, "OK で決まります", false, "OK and 設定して次へ never show together"},
        {54, "「設定して次へ」と「閉じる」", true, "the buttons on a row without construction"},
        {40, "ウィンドウを閉じるボタン", false, "the eave-type picker has no title bar"},
        {55, "Enter キーは OK", false, "the construction viewer has no OK button"},
        // The layer table's material and picture cells open their pickers
        // by Space, F4 and Alt+Down as by their button; F2 and typing edit
        // the cell's text, Enter moves on. The volume cells of the
        // infiltration table alike.
        {38, "Space キーでは開きません", false, "Space opens the material picker"},
        {38, "材料名・材料図名の欄で Space キーを押すと、選択画面が開きます", true, "Space opens the pickers"},
        {38, "F2 キーを押すか文字を打つと、欄の文字を直接編集できます", true, "the text is edited by F2 or typing"},
        {42, "Space キーでは開きません", false, "Space opens the material picker"},
        {42, "材料名・材料図名の欄で Space キーを押すと、選択画面が開きます", true, "Space opens the pickers"},
        {42, "F2 キーを押すか文字を打つと、欄の文字を直接編集できます", true, "the text is edited by F2 or typing"},
        {57, "Space キーで表は開きません", false, "Space opens the volume table"},
        {57, "すきま風量の欄で Space キーを押すと、風量の表が開きます", true, "Space opens the volume table"},
        // The design-temperature grids have fixed rows.
        {23, "行挿入", false, "the design-temperature grid inserts no rows"},
        {24, "行挿入", false, "the hourly grid inserts no rows"},
        {64, "「系統 1」", true, "new rooms go to the first system"},
        {64, "最初は「建物集計」に属して", false, "they do not go to the root"},
        {64, "系統未設定", false, "a deleted system hands its zones to another system"},
        {65, "「系統 1」", true, "the system pickers share the systems page's guide"},
        {66, "「系統 1」", true, "the system pickers share the systems page's guide"},
        {24, "表の値を書き換えるか", false, "the cells of a chosen reference site are protected"},
        {24, "「編集...」ボタンで編集モードにします", true, "hourly values are typed in edit mode only"},
        {33, "「中間期」", true, "the occupant heat grid names its middle season 中間期"},
        {35, "to（外気乾球温度 [℃]）と tr（空調室乾球温度 [℃]）", true, "the variables the gap formulas take"},
        {83, "物件名のあとに", false, "the Excel name follows the document's file name"},
        {87, "行挿入（Shift+Insert）", false, "the options grid's nine rows take no row commands"},
        {87, "右クリックのメニュー", false, "the options grid has no pop-up menu"},
        {90, "Esc キーはキャンセル", false, "the about box has only OK"},
        // "新規作成" is greyed while a construction is shown.
        {38, "タブで種類を選び、「新規作成」を押します", false, "the button is greyed on a construction"},
        {38, "空いた行を選んでから「新規作成」を押します", true, "an empty row first"},
        {39, "空いた行を選んでから「新規作成」を押します", true, "an empty row first"},
        {41, "空いた行を選んでから「新規作成」を押します", true, "an empty row first"},
        {42, "空いた行を選んでから「新規作成」を押します", true, "an empty row first"},
        // The autumn row and column show only with the autumn calculation.
        {41, "秋期の行は、「設計条件」ページの計算条件で秋期の計算を「計算する」にしたときだけ表示されます", true,
         "the blinds' autumn row"},
        {41, "秋期の列は、秋期の計算を「計算する」にしたときだけ表示されます", true, "the SC and K table's autumn column"},
        {37, "使用率の表の行は、照明・在室者・機器 (一般)・機器 (その他) の4行に決まっていて", true,
         "the rate table's rows are fixed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(helpText(c.page).contains(U(c.phrase)), c.present) << c.page << " " << c.phrase << ": " << c.why;

    // The calculation conditions send the user to the tab that holds the
    // soil and its conductivity: no sentence places them in this window,
    // whatever page it links to.
    const QString conditions = helpText(20);
    QStringList soil = sentencesWith(conditions, U("土壌種類")) + sentencesWith(conditions, U("λ"));
    soil.removeDuplicates();
    ASSERT_FALSE(soil.isEmpty());
    const QRegularExpression here(U("この(画面|ページ|タブ)(で|に)(?!はなく)|ここで|も入力します"));
    for (const QString& s : soil) {
        EXPECT_TRUE(s.contains(U("「設計用地中温度」タブ"))) << s.toStdString();
        EXPECT_FALSE(here.match(s).hasMatch()) << s.toStdString();
    }
}

// The infiltration settings page names the two window methods as the
// window's own option buttons do, and no other way.
TEST(HelpPages, TheInfiltrationPageNamesTheWindowMethodsAsTheWindowDoes)
{
    ConstructionsTestDocument world;
    frmすきま風のその他設定 dialog;
    ASSERT_EQ(modHelp::HelpContext(&dialog), 57);
    const QString text = helpText(57);
    for (QRadioButton* option : dialog.optCalcType)
        EXPECT_TRUE(text.contains(option->text())) << option->text().toStdString();
    EXPECT_FALSE(text.contains(U("すきま長さ法"))) << "the window says すきま長法";
}

// Each dimension of the eaves page is named with what it measures, the
// projections as projections (the mistake was an eave's width entered as wo).
TEST(HelpPages, EavesPageNamesEveryDimensionWithItsRole)
{
    const QString text = helpText(39);
    const struct
    {
        const char* symbol;
        std::vector<const char*> role;
    } cases[] = {
        {"c1", {"左袖壁", "窓の左端までの幅"}},
        {"bo", {"窓の幅"}},
        {"c2", {"窓の右端から", "右袖壁"}},
        {"H", {"壁の足元", "庇の下面までの高さ"}},
        {"h'", {"壁の足元", "窓の下端までの高さ", "H − h' − 庇の影"}},
        {"Lo", {"窓の高さ"}},
        {"wo", {"庇の出", "壁に直角", "横幅ではありません"}},
        {"vo1", {"左袖壁の出"}},
        {"vo2", {"右袖壁の出"}},
    };
    for (const auto& c : cases) {
        const QRegularExpression line(QStringLiteral("(^|\\n)") + QRegularExpression::escape(QString::fromUtf8(c.symbol))
                                      + U("：([^\\n]*)"));
        const QRegularExpressionMatch m = line.match(text);
        ASSERT_TRUE(m.hasMatch()) << c.symbol;
        for (const char* word : c.role)
            EXPECT_TRUE(m.captured(2).contains(U(word))) << c.symbol << ": " << word;
    }
}

namespace {

// What the tables of a window show at one help page: the texts of their
// column headers, and whether they have cells chosen from a list (▼), cells
// with a "..." button, a button cell whose picker Space opens, and rows that
// the row header selects and Shift+Insert inserts; whether Enter starts
// editing the text of a cell with a "..." button beside it, and whether
// they have lists in which a number may be typed.
struct WindowTables
{
    QStringList columns;
    bool lists = false;
    bool buttons = false;
    bool spaceOpensPicker = false;
    bool rowInsert = false;
    bool enterEditsButtonText = false;
    bool typedLists = false;
};

// The windows' tables as their set-up code makes them, for the pages whose
// windows are not opened below: the design-conditions grids select no rows
// and insert none; the indoor-data tables have no list or button cells; the
// common conditions have list cells but no buttons; the rooms page has list
// cells and the door-and-window and wall buttons; the infiltration dialog's
// tables have list cells and the door tables' volume button, which Space
// opens, and no row commands; the options grid has nine fixed rows.
// The common conditions and the rooms page show the room conditions, whose
// lighting lists take typed numbers.
std::map<int, WindowTables> writtenTables()
{
    const auto with = [](bool Lists, bool Buttons, bool Space, bool Rows, QStringList Columns = {}) {
        return WindowTables{Columns, Lists, Buttons, Space, Rows};
    };
    std::map<int, WindowTables> t;
    t[20] = with(true, true, true, false, {U("計算時刻"), U("冷房"), U("暖房")});
    t[21] = with(true, false, false, false);
    t[23] = with(true, false, false, false);
    for (int page : {24, 27, 28, 29, 30, 31})
        t[page] = with(false, false, false, false);
    for (int page : {32, 33, 34, 35, 36, 37})
        t[page] = with(false, false, false, true);
    for (int page : {48, 49, 50})
        t[page] = with(true, false, false, true);
    for (int page : {51, 53, 56, 60, 62})
        t[page] = with(true, true, true, true);
    t[57] = with(true, true, true, false,
                 {U("サッシ形状"), U("サッシ気密性"), U("風速 [m/s]"), U("すきま風量 [L/(㎡・s)]"), U("窓面積[㎡]"),
                  U("１人当りのすきま風量[L/(人・s)]"), U("扉当りのすきま風量[L/s]"), U("室内人員"), U("扉数"),
                  U("備考")});
    for (int page : {78, 79, 80, 81})
        t[page] = with(true, true, true, true);
    t[87] = with(false, false, false, false);
    for (int page : {48, 49, 50, 51, 53, 56, 60, 62})
        t[page].typedLists = true;
    return t;
}

// A header text as one line.
QString oneLine(const QString& Text)
{
    QString line = Text;
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    return line;
}

// Adds what the shown grids of Window hold, with the cursor moved through
// their columns. Space is pressed in the first button cell of each column: a
// picker opens when the key reaches the cell (the grid's own handlers last),
// else the window took it for itself.
void readTables(QWidget& Window, clsEditManager& Manager, WindowTables& Tables)
{
    for (FlexGrid* g : Window.findChildren<FlexGrid*>()) {
        clsEditFlexGrid* w = Manager.GetEditFlexGrid(g);
        if (!w || !g->isVisibleTo(&Window))
            continue;
        if (w->InsertRowEnabled())
            Tables.rowInsert = true;
        for (int c = 0; c < g->Cols(); ++c) {
            if (g->ColHidden(c))
                continue;
            for (int r = 0; r < g->FixedRows(); ++r)
                if (!g->TextMatrix(r, c).trimmed().isEmpty())
                    Tables.columns << oneLine(g->TextMatrix(r, c).trimmed());
            if (c < g->FixedCols() || g->Rows() <= g->FixedRows())
                continue;
            // The cursor in the column, as the user sees it: a button column
            // shows its button where the cursor arrives.
            g->Select(g->FixedRows(), c);
            // A list of "..." (or "|...", text with the button) is drawn as
            // the cell's button, not as a drop-down list.
            const QString columnList = g->ColComboList(c);
            const bool buttonColumn = columnList == ComboListButton() || columnList == QStringLiteral("|...");
            for (int r = g->FixedRows(); r < g->Rows(); ++r) {
                const int kind = w->CellEditKind(r, c);
                const bool button = buttonColumn || (kind & clsEditFlexGrid::EditKindButtonBit);
                if (!button && (kind & clsEditFlexGrid::EditKindListBit))
                    Tables.lists = true;
                if (!button)
                    continue;
                Tables.buttons = true;
                g->Select(r, c);
                bool reached = false;
                const QMetaObject::Connection probe =
                    QObject::connect(g, &FlexGrid::KeyDown, g, [&reached](int& KeyCode, int) {
                        reached = KeyCode == 32;
                        KeyCode = 0;
                    });
                QTest::keyClick(g, Qt::Key_Space);
                QObject::disconnect(probe);
                if (g->EditWindow())
                    g->CancelEdit();
                Tables.spaceOpensPicker = Tables.spaceOpensPicker || reached;
                // Enter in a cell whose text is typed beside its button.
                if (columnList == QStringLiteral("|...") && w->CellTypeable(r, c)) {
                    g->Select(r, c);
                    QTest::keyClick(g, Qt::Key_Return);
                    if (g->EditWindow()) {
                        Tables.enterEditsButtonText = true;
                        g->CancelEdit();
                    }
                }
                break;
            }
        }
    }
    Tables.columns.removeDuplicates();
}

// The constructions page with one construction of every kind, the autumn
// calculation on (so that every season shows): each kind's tables under the
// help page the window shows for it. The general page speaks of the layer
// table of the layered kinds.
void readConstructionsPage(std::map<int, WindowTables>& Tables)
{
    ConstructionsTestDocument world;
    AutumnSwitch = true;
    for (int kind = 1; kind <= 9; ++kind)
        world.AddWall(kind, QStringLiteral("K-%1").arg(kind));
    frm窓ガラス壁体 page;
    page.resize(1000, 700);
    page.Load();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    for (int kind = 1; kind <= 9; ++kind) {
        page.tabPage->setCurrentIndex(kind - 1);
        ASSERT_EQ(page.CurrentWallTypeID, kind);
        ASSERT_NE(world.main.EditManager(), nullptr);
        readTables(page, *world.main.EditManager(), Tables[page.HelpContextID()]);
        if (kind >= 3)
            readTables(page, *world.main.EditManager(), Tables[38]);
    }
    page.Unload();
}

// The text of a page's "表の操作" section, up to the link to the contents.
QString tableSection(const QString& Text)
{
    const qsizetype start = Text.indexOf(U("表の操作\n"));
    if (start < 0)
        return QString();
    const qsizetype end = Text.indexOf(U("目次へ"), start);
    return Text.mid(start, end < 0 ? -1 : end - start);
}

// The columns a section names: "材料名・材料図名の欄", "（庇記号の列）".
QStringList namedColumns(const QString& Section)
{
    // "この欄", "これらの欄" point back and name no column.
    static const QRegularExpression pointer(U("^[こそあど](れら?)?$"));
    static const QRegularExpression named(U("([^\\s、。（）「」]+)\\s?の(欄|列)"));
    QStringList names;
    for (auto it = named.globalMatch(Section); it.hasNext();)
        for (const QString& name : it.next().captured(1).split(U("・")))
            if (!pointer.match(name).hasMatch())
                names << name;
    return names;
}

// What a section says of its window's tables that they do not have.
QStringList untrueClaims(const QString& Section, const WindowTables& Tables)
{
    QStringList untrue;
    if (Section.contains(U("（▼）")) && !Tables.lists)
        untrue << U("list cells (▼)");
    if (Section.contains(U("「...」ボタン")) && !Tables.buttons)
        untrue << U("\"...\" button cells");
    static const QRegularExpression spaceOpens(U("Space キー(を押す|で)[^。（）]*開きます"));
    if (spaceOpens.match(Section).hasMatch() && !Tables.spaceOpensPicker)
        untrue << U("Space opening a picker");
    if ((Section.contains(U("行挿入（Shift+Insert）")) || Section.contains(U("行見出しをクリック"))) && !Tables.rowInsert)
        untrue << U("rows selected by their header and inserted");
    static const QRegularExpression enterEdits(U("Enter キー(を押す|で)[^。]*編集"));
    if (enterEdits.match(Section).hasMatch() && !Tables.enterEditsButtonText)
        untrue << U("Enter starting to edit the text of a button cell");
    if (Section.contains(U("Enter キーでは次のセルへ進みます")) && Tables.enterEditsButtonText)
        untrue << U("Enter moving on from a button cell's text");
    // Every list opens by F4 and Alt+Down as well; a list that takes typed
    // numbers opens by them only, Enter moving on from it.
    static const QRegularExpression enterOpensList(U("Enter キーで一覧を開きます"));
    if (enterOpensList.match(Section).hasMatch()
        && !(Section.contains(U("F4 キー")) && Section.contains(U("Alt+↓ キー"))))
        untrue << U("Enter alone opening the lists");
    const bool saysTyped = Section.contains(U("Enter キーは一覧を開かずに次のセルへ進みます"));
    if (saysTyped != Tables.typedLists)
        untrue << (saysTyped ? U("lists taking typed numbers") : U("nothing of the lists taking typed numbers"));
    // Enter in the open list of a choice-only list stores the entry and
    // moves on at once; only a list that takes typed numbers puts the entry
    // into its cell's text first, for a further Enter to store.
    const bool saysSecondEnter = Section.contains(U("もう一度 Enter キー"));
    if (saysSecondEnter != Tables.typedLists)
        untrue << (saysSecondEnter ? U("a further Enter to store a list's choice")
                                   : U("nothing of the further Enter a list taking typed numbers needs"));
    for (const QString& name : namedColumns(Section)) {
        const bool shown = std::any_of(Tables.columns.begin(), Tables.columns.end(),
                                       [&name](const QString& Header) { return Header.contains(name); });
        if (!shown)
            untrue << U("column ") + name;
    }
    return untrue;
}

} // namespace

// Every page with a "表の操作" section speaks only of columns, cells and keys
// that the tables of its window have. The constructions page is read from
// the window itself.
TEST(HelpPages, TableSectionsSpeakOnlyOfWhatTheirWindowsTablesHave)
{
    std::map<int, WindowTables> tables = writtenTables();
    for (auto list : {RoomConditionLayout::ListKind::LightDelay, RoomConditionLayout::ListKind::LightRemove})
        ASSERT_TRUE(ParseComboList(RoomConditionLayout::ListText(list)).Editable) << "the lighting lists take numbers";
    readConstructionsPage(tables);
    const WindowTables& eaves = tables[39];
    const WindowTables& glass = tables[41];
    // What the window shows: the eaves' one-row dimension table and the
    // glass values' fixed rows beside the symbol lists, the layer table's
    // "..." pickers, which Space opens and Enter moves on from.
    EXPECT_TRUE(eaves.columns.contains(QStringLiteral("h'")) && eaves.columns.contains(U("庇記号"))) << eaves.columns.join(U(",")).toStdString();
    EXPECT_FALSE(eaves.buttons || eaves.lists);
    EXPECT_TRUE(glass.columns.contains(U("秋期")) && glass.columns.contains(U("窓ガラス記号")));
    EXPECT_FALSE(glass.buttons || glass.lists);
    EXPECT_TRUE(tables[42].buttons && tables[42].columns.contains(U("材料図名"))) << tables[42].columns.join(U(",")).toStdString();
    EXPECT_TRUE(tables[42].spaceOpensPicker);
    EXPECT_FALSE(tables[42].enterEditsButtonText);

    const QStringList pages = QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")});
    int sections = 0;
    for (const QString& file : pages) {
        const int page = file.section(QLatin1Char('.'), 0, 0).toInt();
        const QString section = tableSection(helpText(page));
        if (section.isEmpty())
            continue;
        ++sections;
        const auto found = tables.find(page);
        if (found == tables.end()) {
            ADD_FAILURE() << page << ": no table of its window";
            continue;
        }
        const QStringList untrue = untrueClaims(section, found->second);
        EXPECT_TRUE(untrue.isEmpty()) << page << " speaks of " << untrue.join(U(", ")).toStdString();
    }
    EXPECT_GE(sections, 30);
}

namespace {

// The pages of the main window's pages that open a dialog.
const std::set<int> kRoomsPages{51, 52, 53, 56, 60, 62};
const std::set<int> kCommonPages{48, 49, 50};

} // namespace

// The dialogs have no menu bar and no toolbar: their pages speak of neither
// (a right-click menu is the dialog's own). A page that sends the user to a
// dialog is the page of a window that opens it (the contents page aside),
// and a dialog's page names a window that does not open it only to say so.
// The door-and-window infiltration is a room's own method: the rooms'
// list of methods offers it, the common conditions' list does not.
TEST(HelpPages, MenusToolbarsAndOpeningWindowsAreThoseOfTheDialogs)
{
    ConstructionsTestDocument world;
    const QString doorAndWindow = U("扉開閉・窓面積法");
    ASSERT_TRUE(modDataConstants::ConstantComboList(1008).contains(doorAndWindow));
    ASSERT_FALSE(RoomConditionLayout::ListText(RoomConditionLayout::ListKind::DraftType).contains(doorAndWindow));

    std::set<int> masterPages{78, 79, 80, 81};
    std::set<int> layerPages{38, 42};
    std::set<int> materialPicturePages = layerPages;
    materialPicturePages.insert(masterPages.begin(), masterPages.end());
    const struct
    {
        std::function<std::unique_ptr<QWidget>()> make;
        int page;
        std::set<int> openers;  // the pages of the windows that open it
        const char* notOpener;  // a window named on the page that does not open it
    } dialogs[] = {
        {[] { return std::make_unique<frmすきま風のその他設定>(); }, 57, kRoomsPages, "共通室内条件"},
        {[] { return std::make_unique<frmすきま風の扉開閉風量の選択_冷房>(); }, 58, {57}, nullptr},
        {[] { return std::make_unique<frmすきま風の扉開閉風量の選択_暖房>(); }, 59, {57}, nullptr},
        {[] { return std::make_unique<frm庇タイプの選択>(); }, 40, {39}, nullptr},
        {[] { return std::make_unique<frm壁体材料の選択>(); }, 43, layerPages, nullptr},
        {[] { return std::make_unique<frm壁体材料図の選択>(); }, 44, materialPicturePages, nullptr},
        {[] { return std::make_unique<frm窓ガラス壁体の選択>(); }, 54, kRoomsPages, nullptr},
        {[] { return std::make_unique<frm窓ガラス壁体の情報>(); }, 55, {54}, nullptr},
        {[] { return std::make_unique<frmペリメータ室の選択>(); }, 61, kRoomsPages, nullptr},
    };
    static const QRegularExpression menuOrToolbar(U("メニューの「|」メニュー|ツールバー"));
    const QStringList files = QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")});
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.page);
        const std::unique_ptr<QWidget> dialog = d.make();
        ASSERT_EQ(modHelp::HelpContext(dialog.get()), d.page);
        ASSERT_TRUE(dialog->findChildren<QMenuBar*>().isEmpty());
        ASSERT_TRUE(dialog->findChildren<QToolBar*>().isEmpty());
        const QString text = helpText(d.page);
        for (const QString& sentence : text.split(QRegularExpression(QStringLiteral("[。\\n]"))))
            EXPECT_FALSE(menuOrToolbar.match(sentence).hasMatch()) << "no menu bar or toolbar: " << sentence.toStdString();
        if (d.notOpener) {
            for (const QString& sentence : sentencesWith(text, U(d.notOpener)))
                EXPECT_TRUE(sentence.contains(U("ません"))) << d.notOpener << " does not open it: " << sentence.toStdString();
        }

        const QString link = QStringLiteral("href=\"%1.html\"").arg(d.page);
        for (const QString& file : files) {
            const int page = file.section(QLatin1Char('.'), 0, 0).toInt();
            if (page == 3 || page == d.page)
                continue;
            QFile html(QStringLiteral(":/help/") + file);
            ASSERT_TRUE(html.open(QIODevice::ReadOnly));
            if (QString::fromUtf8(html.readAll()).contains(link)) {
                EXPECT_TRUE(d.openers.count(page)) << page << " sends the user to " << d.page << ", which its window does not open";
            }
        }
    }
    // The common conditions' pages say where the method is chosen.
    for (int page : kCommonPages)
        for (const QString& sentence : sentencesWith(helpText(page), doorAndWindow))
            EXPECT_TRUE(sentence.contains(U("選べません")) || sentence.contains(U("室登録"))) << page << ": " << sentence.toStdString();
}

// Delete and Cut on a selected name cell keep the name and say so in the
// status bar: every page whose window has name cells says it, naming them,
// in its table section, where it speaks of Delete; the common conditions'
// and the rooms' temperatures, humidities and hours are kept alike; the
// heat-schedule list deletes the row after a question. A block pasted onto
// the new row of the rooms list or of a master-data table makes a row of
// each named line, and the lines left out are named with their reason.
TEST(HelpPages, SayThatDeleteKeepsTheNamesAndWhatABlockPastedOntoTheNewRowMakes)
{
    const std::vector<const char*> rooms{"室番号", "室名", "階", "計算開始時刻", "乾球温度"};
    const std::vector<const char*> common{"共通室内条件名", "計算開始時刻", "乾球温度"};
    const std::vector<const char*> master{"ガラス種別名", "材料名"};
    const struct
    {
        int page;
        std::vector<const char*> kept;
    } cases[] = {
        {32, {"作業状態", "非空調室名", "隣室名"}}, {33, {"作業状態"}}, {34, {"非空調室名", "隣室名"}},
        {35, {"非空調室名"}}, {36, {"隣室名"}}, {38, {"材料名"}}, {42, {"材料名"}},
        {48, common}, {49, common}, {50, common},
        {51, rooms}, {53, rooms}, {56, rooms}, {60, rooms}, {62, rooms},
        {78, master}, {80, master}, {81, master},
    };
    for (const auto& c : cases) {
        const QString section = tableSection(helpText(c.page));
        ASSERT_FALSE(section.isEmpty()) << c.page;
        const QStringList kept = sentencesWith(section, U("は空にできないので、Delete キーや切り取り（Ctrl+X）では消えずにそのまま残り"));
        ASSERT_EQ(kept.size(), 1) << c.page;
        for (const char* name : c.kept)
            EXPECT_TRUE(kept.first().contains(U(name))) << c.page << " " << name;
        EXPECT_TRUE(section.contains(U("ステータスバーに「…は空にできません。元の値のままです。」と表示します"))) << c.page;
    }
    const QString schedules = tableSection(helpText(37));
    EXPECT_TRUE(schedules.contains(U("スケジュールの名前を選んで Delete キーを押すと、確認のあとそのスケジュールを削除します")));
    EXPECT_FALSE(schedules.contains(U("空にできない")));

    for (int page : {51, 52, 53, 56, 60, 62}) {
        const QString text = helpText(page);
        EXPECT_TRUE(text.contains(U("一覧の最後の空いた行に貼り付けると、室名のある行ごとに室ができます"))) << page;
        EXPECT_TRUE(text.contains(U("室名のない行や、室の数の上限を超えた行からは室を作らず、何行目をなぜ作らなかったかを知らせます"))) << page;
    }
    for (int page : {78, 79, 80, 81})
        EXPECT_TRUE(helpText(page).contains(U("表の最後の空いた行に貼り付けると、名前のある行ごとに行が加わります。名前のない行や、表に入りきらない行は加えず、何行目をなぜ加えなかったかを知らせます")))
            << page;
}
