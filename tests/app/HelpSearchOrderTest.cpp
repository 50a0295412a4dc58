// The help's ways to the page a user looks for: a search for a keyword
// lists the keyword's pages first, in the index's order, and of the other
// pages one whose title holds the words before pages that only mention
// them; the keywords of infiltration lead first to the common indoor
// conditions, where most rooms' infiltration is set; shading, written in
// kanji or as the help writes it, finds the eaves and the glass pages; the
// about box's page tells of its third-party notices and is found by
// ライセンス; 削除 leads to the Edit menu's page, which says what it does
// and which tables ask before a row is deleted; 土間床 and 地下壁 lead to
// the pages on building one and putting it on a room; 上書き保存 and the
// words of the save's question when another program changed the document
// lead to the main window's page, which tells of that question; so do 追記
// and 権限, of a file that may only be appended to and of a folder that may
// not be opened, and the word of a paste after a click on a greyed table,
// which the Edit menu's part of that page explains; so do the words of
// the edits kept when they could not be saved and of the start's offer of
// them, and the names their files take.

#include "app/HelpIndex.h"
#include "app/frmHelp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

QList<int> contextsOf(const QList<HelpIndex::Hit>& Hits)
{
    QList<int> contexts;
    for (const HelpIndex::Hit& hit : Hits)
        contexts << hit.Context;
    return contexts;
}

// The rule on a small help folder: page 10 is about 庇 (its title) and
// mentions it once, page 11 mentions it five times and 寸法 twice, page 12
// (外壁) mentions 庇 three times and is the first page of the keyword 庇,
// page 13 holds 袖壁 in its title and 庇 in its text.
TEST(HelpSearchOrder, AKeywordsPagesComeInItsOrderThenTitlesThatHoldTheWords)
{
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QString& text) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    auto page = [&](int context, const char* title, const char* body) {
        write(QStringLiteral("%1.html").arg(context),
              U("<html><head><title>%1</title></head><body>%2</body></html>").arg(U(title), U(body)));
    };
    page(3, "目次", "目次");
    page(10, "庇の寸法", "庇の寸法を入力します。");
    page(11, "窓", "庇 庇 庇 庇 庇 寸法 寸法");
    page(12, "外壁", "外壁の庇 庇 庇");
    page(13, "袖壁", "庇と袖壁、袖壁");
    write(QStringLiteral("contents.txt"), QStringLiteral("3\n  10\n  11\n  12\n  13\n"));
    write(QStringLiteral("keywords.txt"), U("庇\tひさし\t12 10\n袖壁\tそでかべ\t13\n"));
    const HelpIndex index(dir.path());
    ASSERT_TRUE(index.Errors().isEmpty()) << index.Errors().join(QLatin1Char('\n')).toStdString();

    const struct {
        const char* query;
        QList<int> expected;
        const char* why;
    } cases[] = {
        {"庇", {12, 10, 11, 13}, "the keyword's pages in its order, then by occurrences"},
        {"ひさし", {}, "a reading finds no text"},
        {"袖壁", {13}, "one page"},
        {"庇 袖壁", {13}, "the title holding one of the words: the only page with both"},
        {"寸法", {10, 11}, "not a keyword: the title before more occurrences"},
        {"外壁 庇", {12}, "not a keyword: the title and the text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(contextsOf(index.Search(U(c.query))), c.expected) << c.query << ": " << c.why;
}

// The program's own help: the pages a user looks for come first.
TEST(HelpSearchOrder, TheProgramsHelpListsThePageAboutTheWordFirst)
{
    const HelpIndex& index = frmHelp::Index();
    ASSERT_TRUE(index.Errors().isEmpty()) << index.Errors().join(QLatin1Char('\n')).toStdString();
    // The pages of the query's keyword, spelled out as the keyword index
    // lists them (none where the query is no keyword).
    const struct {
        const char* query;
        int first;
        QList<int> keywordPages;
        const char* why;
    } cases[] = {
        {"方位", 19, {19, 28, 53, 60}, "the building's azimuth, not 方位蓄熱"},
        {"ライセンス", 90, {90}, "the about box's third-party notices"},
        {"第三者", 90, {}, "the notices' button"},
        {"換気回数法", 48, {48}, "where most rooms' infiltration is set"},
        {"すきま風", 48, {48, 57, 56, 58, 59}, "where most rooms' infiltration is set, before the door-and-window dialog's title"},
        {"隙間風", 48, {48, 57, 56, 58, 59}, "the kanji spelling"},
        {"日射遮蔽", 39, {39, 41}, "the eaves' shading, as an engineer writes it"},
        {"日射遮へい", 39, {39, 41}, "as the help writes it"},
        {"ETD", 29, {29}, "実効温度差ETD"},
        {"材料番号", 38, {38, 42}, "the layer table's column of material numbers"},
        {"削除", 7, {7}, "the Edit menu's page, not the pages of tables whose rows are deleted"},
        {"土間床", 42, {42, 54, 53, 30}, "how one is built and put on a room, before the ground temperatures"},
        {"地下壁", 42, {42, 54, 53, 30}, "how one is built and put on a room, before the ground temperatures"},
        {"上書き保存", 7, {7}, "the main window's File menu"},
        {"変更されています", 7, {}, "the save's question when another program changed the document"},
        {"ほかのプログラム", 7, {}, "the save's question when another program changed the document"},
        {"追記", 7, {}, "a file that may only be appended to opens read-only"},
        {"権限", 7, {}, "a document in a folder the user may not open"},
        {"貼り付けていません", 7, {}, "the word of a paste after a click on a greyed table"},
        {"残した変更", 7, {7}, "the edits kept when they could not be saved"},
        {"保存されていない変更", 7, {7}, "the edits kept when they could not be saved"},
        {"前回の終了時", 7, {7}, "the start's offer of the kept edits"},
        {"unsaved", 7, {7}, "the name of a file of kept edits"},
        {"declined", 7, {7}, "the name a file of kept edits the user declined takes"},
    };
    for (const auto& c : cases) {
        const QList<HelpIndex::Hit> hits = index.Search(U(c.query));
        ASSERT_FALSE(hits.isEmpty()) << c.query;
        EXPECT_EQ(hits.first().Context, c.first) << c.query << ": " << c.why;
        // The keyword's pages first, in the index's order; after them, every
        // page whose title holds the word comes before every page that only
        // mentions it.
        const QList<int>& keywordPages = c.keywordPages;
        EXPECT_EQ(contextsOf(hits).mid(0, keywordPages.size()), keywordPages) << c.query;
        // They come first as the keyword's pages, not by their own text: the
        // index holds the query as a keyword leading to them.
        QList<int> indexed;
        for (const HelpIndex::Keyword& k : index.Keywords())
            if (indexed.isEmpty() && HelpIndex::Fold(k.Text) == HelpIndex::Fold(U(c.query)))
                indexed = k.Contexts;
        EXPECT_EQ(indexed, keywordPages) << c.query << ": the keyword's pages in the index";
        bool mentionOnly = false;
        for (const HelpIndex::Hit& hit : hits.mid(keywordPages.size())) {
            const bool inTitle = HelpIndex::Fold(index.PageOf(hit.Context)->Title).contains(HelpIndex::Fold(U(c.query)));
            EXPECT_FALSE(inTitle && mentionOnly) << c.query << ": " << hit.Context << " after a page that only mentions it";
            mentionOnly = mentionOnly || !inTitle;
        }
    }
    // The page 削除 leads to says what the command does, and which tables
    // ask before their rows are deleted.
    const QString edit = index.PageOf(7)->Text;
    for (const char* said : {"削除：表の左端の見出しをクリックして選んだ行を、行ごと削除します。",
                             "次の表の行は、削除する前に確認します：窓ガラス・壁体の記号と層、共通室内条件、室と室の壁体・窓、"
                             "屋内データの人体発生熱・隣室温度差係数・隣室温度・室内発熱スケジュール。",
                             "Delete キー：表のセルを選んでいるときはクリア、行を選んでいるときは削除"})
        EXPECT_TRUE(edit.contains(HelpIndex::Fold(U(said)))) << said;
    // It says what the paste does when a click on a greyed table offers it,
    // and what an open and a save say of a file that may only be appended
    // to and of a folder the user may not open, in the program's words.
    for (const char* said : {"灰色の表（今は入力できない表）をクリックした後は、クリップボードに文字があれば貼り付け（Ctrl+V）が使えます。"
                             "このときの貼り付けは何も貼り付けず、その表に今は入力できない理由をステータスバーに表示します",
                             "追記だけが許可されているファイル（chattr +a の属性が付いたファイル）は、読み取り専用で開きます",
                             "「このファイルには追記だけが許可されていて上書きできないため」",
                             "物件ファイルのあるフォルダ（またはその上のフォルダ）を開く権限がないときは、その物件ファイルは開けません。"
                             "「'…' のフォルダを開く権限がないため、開けません。」と表示されます。"})
        EXPECT_TRUE(edit.contains(HelpIndex::Fold(U(said)))) << said;
    // The pages 土間床 leads to on a room say why its width and height are
    // locked in the perimeter calculation and where the perimeter goes.
    for (int page : {53, 54})
        EXPECT_TRUE(index.PageOf(page)->Text.contains(HelpIndex::Fold(U("「面積[㎡](周長[m])」の欄に周長[m]を入力します"))))
            << page;
}

// The page 上書き保存 leads to says what a save asks when another program
// changed or replaced the document's file since it was opened or saved,
// what each answer does, and how to keep both versions.
TEST(HelpSearchOrder, TheOverwriteSavesPageTellsOfTheQuestionAboutAnotherProgramsVersion)
{
    const HelpIndex& index = frmHelp::Index();
    const QList<HelpIndex::Hit> hits = index.Search(U("上書き保存"));
    ASSERT_FALSE(hits.isEmpty());
    const QString page = index.PageOf(hits.first().Context)->Text;
    for (const char* said :
         {"物件ファイルを開いた後（または最後に保存した後）で、ほかのプログラムがそのファイルを変更したり、"
          "別のファイルで置き換えたりしたときは、上書き保存すると",
          "上書き保存するかどうかを確認します。",
          "はい：ほかのプログラムが保存した内容を、この物件の内容で置き換えます",
          "いいえ：何も保存しません。ファイルはほかのプログラムが保存した内容のまま残ります。",
          "両方を残すには、「いいえ」を選んでから [ファイル] → [名前を付けて保存] で別の名前を付けて保存します。"})
        EXPECT_TRUE(page.contains(HelpIndex::Fold(U(said)))) << said;
}

// The page the words of kept edits lead to says when edits are kept, where,
// and what each answer of the start's offer does, in the offer's words.
TEST(HelpSearchOrder, TheKeptEditsPassageTellsWhenTheyAreKeptAndWhatTheOffersAnswersDo)
{
    const HelpIndex& index = frmHelp::Index();
    const QString page = index.PageOf(7)->Text;
    for (const char* said :
         {"保存に失敗したとき（ディスクがいっぱい、書き込みが許可されていないフォルダなど）",
          "シグナル（SIGTERM など）でプログラムが終了したとき",
          "セッションの終了時にマスターデータメンテナンスの画面が開いていたとき",
          "「<名前>.unsaved-<日付>-<時刻>.qvdat」",
          "物件の変更は、物件ファイルのあるフォルダ（物件ファイルがそこにあるとき。新しい物件では使いません）、"
          "ユーザーごとのフォルダ（~/.local/share/Pravik/Kel/4.1/）、ホームフォルダ、"
          "一時フォルダ（環境変数 TMPDIR のフォルダ、なければ /tmp）の順に、残せる最初の場所に残し",
          "それらのファイルのあるフォルダ（~/.local/share/Pravik/Kel/4.1/）",
          "「前回の終了時に保存されていなかった…が '…' に残っています。この内容で開きますか?」",
          "はい：残した変更を開きます。",
          "保存するときに上書きするかどうかを確認します（はい：残した変更を書き込みます。いいえ：ファイルはそのまま残り、変更はもう一度残します）",
          "「<名前>.declined-<日付>-<時刻>.qvdat」という名前に変わり、今後はお尋ねしません。削除はしません。",
          // A file set aside: what it is to the open, and the road back.
          "脇に置いたファイルは [ファイル] メニューの [開く] では開けません。",
          "脇に置いた変更を取り戻すには、Kelvane を終了してから、そのファイルの名前の「.declined-」を「.unsaved-」に変えて"
          "一時フォルダ（環境変数 TMPDIR のフォルダ、なければ /tmp）に移し、もう一度起動します。",
          "物件の変更は新しい物件として開きます",
          "キャンセル：ファイルはそのまま残り、次回の起動時にもう一度お尋ねします。確認している間にセッションが終了したときも、キャンセルと同じです。",
          "「.damaged-」の付いた名前で脇に置き",
          "その記録を削除するかどうかを確認します"})
        EXPECT_TRUE(page.contains(HelpIndex::Fold(U(said)))) << said;
}

// The keywords of infiltration, in kana and in kanji, lead first to the
// common indoor conditions (換気回数法 and 風量入力 are chosen there for
// most rooms), then to the door-and-window pages and the rooms' own
// conditions; the page says how the air changes become the infiltration.
TEST(HelpSearchOrder, InfiltrationKeywordsLeadToTheCommonIndoorConditions)
{
    const HelpIndex& index = frmHelp::Index();
    for (const char* typed : {"すきま風", "隙間風", "すきまかぜ"}) {
        const int found = index.FindKeyword(U(typed));
        ASSERT_GE(found, 0) << typed;
        const QList<int> pages = index.Keywords()[found].Contexts;
        ASSERT_FALSE(pages.isEmpty()) << typed;
        EXPECT_EQ(pages.first(), 48) << typed;
        for (int page : {48, 56, 57, 58, 59})
            EXPECT_TRUE(pages.contains(page)) << typed << " " << page;
    }
    for (const char* word : {"換気回数法", "風量入力", "すきま風量 [L/s] ＝ 0.28 × 換気回数 [回/h] × 室容積 [m3]"})
        for (int page : {48, 49, 50})
            EXPECT_TRUE(index.PageOf(page)->Text.contains(HelpIndex::Fold(U(word)))) << word << " " << page;
    const int keyword = index.FindKeyword(U("ライセンス"));
    ASSERT_GE(keyword, 0);
    EXPECT_EQ(index.Keywords()[keyword].Contexts, QList<int>{90});
    const QString about = index.PageOf(90)->Text;
    for (const char* said : {"「第三者のソフトウェアとデータについて...」ボタン", "THIRD-PARTY-NOTICES.txt", "licenses フォルダ"})
        EXPECT_TRUE(about.contains(HelpIndex::Fold(U(said)))) << said;
}

// Shading, as an engineer writes it (日射遮蔽, 遮蔽) or as the help does
// (遮へい), typed into the keyword box or searched, finds the eaves page,
// where the eaves' shade is explained, and the glass page, where the
// shading coefficient is.
TEST(HelpSearchOrder, ShadingFindsTheEavesAndTheGlassPages)
{
    const HelpIndex& index = frmHelp::Index();
    for (const char* typed : {"日射遮蔽", "遮蔽", "日射遮へい", "遮へい", "にっしゃしゃへい"}) {
        const int found = index.FindKeyword(U(typed));
        ASSERT_GE(found, 0) << typed;
        EXPECT_EQ(index.Keywords()[found].Contexts, (QList<int>{39, 41})) << typed;
    }
    for (const char* query : {"日射遮蔽", "遮蔽", "遮へい"}) {
        const QList<int> found = contextsOf(index.Search(U(query)));
        EXPECT_TRUE(found.contains(39) && found.contains(41)) << query;
    }
}

} // namespace
