// The master-data dialog on copies of the shipped master data and the empty
// user data: loading, the editing rules of supplied and user rows, the
// computed coefficients, the save question and the check after it, the save, the
// read-only files and the picture cell.
#include "MasterDataTestFiles.h"
#include "../constructions/ConstructionsTestDocument.h"
#include "support/FakeMainWindow.h"
#include "support/XKeys.h"

#include "calc/ProjectModel.h"
#include "calc/clsExpressionCalc.h"
#include "data/clsDataAccess.h"
#include "model/WallLayerData.h"
#include "pages/data/MasterDataTables.h"
#include "pages/data/MaterialPicturePicker.h"
#include "pages/data/frmマスターデータ.h"
#include "platform/HeldForWriting.h"
#include "platform/ScriptedMessageBox.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/SystemColors.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsPopupMenu.h"
#include "ui/modHelp.h"

#include "support/UserEntry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Answers the picture picker from a script and records what it was shown.
struct ScriptedPicker : MaterialPicturePicker {
    bool Pick(const QPoint&, QString& Name) override
    {
        Shown << Name;
        if (Answer.isEmpty())
            return false;
        Name = Answer;
        return true;
    }
    QString Answer;
    QStringList Shown;
};

struct Dialog {
    explicit Dialog(ScriptedPicker* picker = nullptr)
    {
        if (!ProjectModel::Current().ExpressionCalc)
            ProjectModel::Current().ExpressionCalc = std::make_unique<clsExpressionCalc>();
        dialog = std::make_unique<frmマスターデータ>();
        if (picker)
            dialog->setPickerFactory([picker](QWidget*) {
                // The dialog owns what the factory gives; hand it a forwarder.
                struct Forward : MaterialPicturePicker {
                    ScriptedPicker* p;
                    explicit Forward(ScriptedPicker* P) : p(P) {}
                    bool Pick(const QPoint& At, QString& Name) override { return p->Pick(At, Name); }
                };
                return std::make_unique<Forward>(picker);
            });
        dialog->Load();
        dialog->show();
        dialog->FirstActivate();
    }
    ~Dialog()
    {
        if (dialog)
            dialog->Unload();
    }
    frmマスターデータ* operator->() const { return dialog.get(); }
    clsEditFlexGrid* w(FlexGrid* g) const { return dialog->Wrapper(g); }
    std::unique_ptr<frmマスターデータ> dialog;
};

void type(FlexGrid* g, int row, int col, const QString& text)
{
    g->Select(row, col);
    g->EditCell();
    g->setEditText(text);
    g->CommitEdit();
}

int lastRow(FlexGrid* g) { return g->Rows() - 1; }

void selectRows(FlexGrid* g, int r1, int r2) { g->Select(r1, g->FixedCols(), r2, g->Cols() - 1); }

// Types a complete glass class into the blank last row; returns its row.
int typeGlass(FlexGrid* g, const char* name)
{
    const int r = lastRow(g);
    type(g, r, 1, U(name));
    type(g, r, 8, QStringLiteral("0.95"));
    type(g, r, 5, QStringLiteral("0.85"));
    type(g, r, 6, QStringLiteral("0.5"));
    type(g, r, 7, QStringLiteral("0.6"));
    type(g, r, 12, QStringLiteral("5.8"));
    type(g, r, 13, QStringLiteral("4.2"));
    return r;
}

QStringList prompts(const ScriptedMessageBox& m)
{
    QStringList out;
    for (const auto& s : m.Messages())
        out << s.prompt;
    return out;
}

} // namespace

TEST(frmマスターデータTest, LoadsDistrictsAndSuppliedRowsLockedBeforeOneBlankRow)
{
    MasterDataTestFiles files;
    FakeMainWindow main;
    ScriptedMessageBox messages;
    Dialog d;
    EXPECT_EQ(d->windowTitle(), U("マスターデータ"));
    EXPECT_TRUE(messages.Messages().isEmpty()) << "no notice for writable files";

    FlexGrid* a = d->fgAreaPoint;
    ASSERT_EQ(a->Rows() - 1, files.master().rs気象地区.RecordCount());
    EXPECT_EQ(a->TextMatrix(1, 0), U("札幌 (北海道)"));
    EXPECT_EQ(a->RowData(1).toInt(), 1000);
    EXPECT_TRUE(d.w(a)->CellLocked(1, 0));
    EXPECT_FALSE(d.w(a)->CellLocked(1, 1)) << "site columns stay editable";
    EXPECT_TRUE(a->ColComboList(1).startsWith(U("#1000;札幌|")));
    EXPECT_EQ(a->ColComboList(7), QString()) << "a family table without records";
    // District 1001 takes its ETD values from Sapporo: shown in blue.
    EXPECT_EQ(a->Cell(FlexGrid::CellForeColor, 2, 1).toInt(), SystemColors::WindowText);
    EXPECT_EQ(a->Cell(FlexGrid::CellForeColor, 2, 5).toInt(), SystemColors::Rgb(0, 128, 192));

    FlexGrid* g = d->fgGlassClass;
    const int supplied = int(files.master().rsガラス種別.RecordCount());
    ASSERT_EQ(g->Rows(), 3 + supplied + 1);
    EXPECT_TRUE(d.w(g)->CellLocked(3, 1));
    EXPECT_TRUE(d.w(g)->CellLocked(3, 13));
    EXPECT_EQ(g->DisplayText(3, 4), U("透明・熱線吸収ガラス"));
    const int blank = lastRow(g);
    EXPECT_FALSE(d.w(g)->CellLocked(blank, 1)) << "the blank row takes a name";
    EXPECT_TRUE(d.w(g)->CellLocked(blank, 2)) << "and nothing else";

    FlexGrid* m = d->fgMaterial;
    ASSERT_EQ(m->Rows(), 1 + files.master().rs壁体材料.RecordCount() + 1);
    EXPECT_TRUE(d.w(m)->CellLocked(1, 5)) << "a supplied picture cannot be changed";
    EXPECT_TRUE(d.w(m)->CellButtonOnly(lastRow(m), 5));

    d->SelectTab(2);
    EXPECT_TRUE(d->fraPage[1]->isVisible());
    EXPECT_FALSE(d->fraPage[0]->isVisible());
    EXPECT_EQ(modHelp::HelpContext(d.dialog.get()), 80);
}

TEST(frmマスターデータTest, TypingIntoTheBlankRowOpensItAndCoefficientsFollowTheirRules)
{
    MasterDataTestFiles files;
    FakeMainWindow main;
    ScriptedMessageBox messages;
    Dialog d;
    FlexGrid* g = d->fgGlassClass;
    const int r = lastRow(g);
    type(g, r, 1, U("Low-E 複層"));
    EXPECT_EQ(g->TextMatrix(r, 4), QStringLiteral("1")) << "the glass kind defaults to 1";
    EXPECT_FALSE(d.w(g)->CellLocked(r, 5));
    EXPECT_TRUE(d.w(g)->CellLocked(r, 9)) << "the corrected coefficients are computed";
    ASSERT_EQ(lastRow(g), r + 1) << "a new blank row follows";
    EXPECT_TRUE(d.w(g)->CellLocked(r + 1, 2));

    struct Case {
        int col;
        const char* typed;
        const char* shown;
        int sc;
        const char* corrected;
        const char* why;
    };
    const Case cases[] = {
        {8, "0.95", "0.95", 9, "0.00", "the reference first: no base yet"},
        {5, "0.85", "0.85", 9, "0.81", "0.85 x 0.95 = 0.8075 rounds to 0.81"},
        {6, "1.2", "1.00", 10, "0.95", "a base above 1 becomes 1"},
        {7, "0.6", "0.60", 11, "0.57", "0.57 exactly"},
        {8, "1.5", "1.00", 9, "0.85", "a reference above 1 becomes 1 and every column follows"},
    };
    for (const Case& c : cases) {
        type(g, r, c.col, U(c.typed));
        EXPECT_EQ(g->DisplayText(r, c.col), U(c.shown)) << c.why;
        EXPECT_EQ(g->TextMatrix(r, c.sc), U(c.corrected)) << c.why;
    }
    EXPECT_EQ(g->TextMatrix(r, 10), QStringLiteral("1.00"));

    // A material whose name was cleared cannot be flagged as ground.
    FlexGrid* m = d->fgMaterial;
    const int mr = lastRow(m);
    type(m, mr, 1, U("杉板"));
    EXPECT_FALSE(d.w(m)->CellLocked(mr, 2));
    EXPECT_TRUE(d.w(m)->CellButtonOnly(mr, 5)) << "the picture is chosen, not typed";
    EXPECT_EQ(lastRow(m), mr + 1);
    // Delete leaves the name as it is (neither it nor an editor or a paste
    // leaves a name empty); a name emptied all the same, by a change of the
    // grid itself, still takes the flag away.
    m->Select(mr, 1);
    d.w(m)->Delete(false);
    EXPECT_EQ(m->TextMatrix(mr, 1), U("杉板"));
    m->setTextMatrix(mr, 1, QString());
    ASSERT_TRUE(m->TextMatrix(mr, 1).isEmpty());
    m->setTextMatrix(mr, 4, QStringLiteral("True"));
    EXPECT_EQ(m->TextMatrix(mr, 4), QStringLiteral("False"));
}

// Every entry the dialog refuses or bounds says why in its status bar, as on
// the pages, and the cell keeps its value: a text that is no number, a
// negative number, a conductivity that is 0 or would be stored as 0 at its
// three places, a shading coefficient above 1. The next accepted entry
// clears the word.
TEST(frmマスターデータTest, ARefusedEntrySaysWhyInTheStatusBar)
{
    MasterDataTestFiles files;
    FakeMainWindow main;
    ScriptedMessageBox messages;
    Dialog d;
    d->show();
    QApplication::setActiveWindow(d.dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.dialog.get()));
    FlexGrid* m = d->fgMaterial;
    FlexGrid* g = d->fgGlassClass;
    const int mr = lastRow(m);
    type(m, mr, 1, U("断熱板"));
    const int gr = typeGlass(g, "自社ガラス");
    // Typed key by key into the cell, the edit ended with Return.
    auto typeKeys = [&](FlexGrid* grid, int row, int col, const QString& text) {
        d->SelectTab(grid == m ? 3 : 2);
        grid->setFocus();
        QApplication::processEvents();
        grid->Select(row, col);
        UserEntry::TypeKeys(grid, text);
        ASSERT_NE(grid->EditWindow(), nullptr);
        QTest::keyClick(UserEntry::KeyTarget(grid), Qt::Key_Return);
    };
    const QString zero = U("「%1」: 熱伝導率λに 0 は入力できません。元の値のままです。");
    const QString rounded = U("「%1」は小数 3 桁に丸めると 0 になります。熱伝導率λに 0 は入力できません。元の値のままです。");
    const struct Case {
        FlexGrid* grid;
        int row, col;
        const char* before;
        const char* typed;
        const char* shown;
        QString message;
    } cases[] = {
        {m, mr, MasterDataTables::MaterialLambda, "0.041", "0", "0.041", zero},
        {m, mr, MasterDataTables::MaterialLambda, "0.041", "0.0004", "0.041", rounded},
        {m, mr, MasterDataTables::MaterialLambda, "0.041", "abc", "0.041", UserEntry::Refusal(U("!N"), U("%1"))},
        {m, mr, MasterDataTables::MaterialLambda, "0.041", "-0.04", "0.041", UserEntry::Refusal(U("!-"), U("%1"))},
        {m, mr, MasterDataTables::MaterialLambda, "0.041", "0.0005", "0.001", QString()},
        {m, mr, MasterDataTables::MaterialR, "0.5", "abc", "0.5000", UserEntry::Refusal(U("!N"), U("%1"))},
        {g, gr, MasterDataTables::GlassK1, "5.8", "abc", "5.80", UserEntry::Refusal(U("!N"), U("%1"))},
        {g, gr, MasterDataTables::GlassK2, "4.2", "-0.04", "4.20", UserEntry::Refusal(U("!-"), U("%1"))},
        {g, gr, MasterDataTables::GlassSCBase1, "0.85", "1.2", "1.00",
         U("遮へい係数SCは 0～1 の範囲です。1.00 にしました。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in column " + std::to_string(c.col));
        typeKeys(c.grid, c.row, c.col, U(c.before));
        EXPECT_EQ(d->stb->currentMessage(), QString()) << "an accepted entry clears the word";
        typeKeys(c.grid, c.row, c.col, U(c.typed));
        EXPECT_EQ(c.grid->DisplayText(c.row, c.col), U(c.shown));
        EXPECT_EQ(d->stb->currentMessage(), c.message.contains(QLatin1String("%1")) ? c.message.arg(U(c.typed)) : c.message);
    }
    EXPECT_TRUE(messages.Messages().isEmpty()) << "no message box for an entry";
}

// A user's glass class or material that constructions of the open document
// use: the delete question names them (a supplied entry with the same
// number is another entry and names nothing); an unused row is asked as
// before.
TEST(frmマスターデータTest, DeletingAUsedUserRowNamesTheConstructionsThatUseIt)
{
    ConstructionsTestDocument world;
    const auto Yes = MessageBoxService::Yes;
    const auto No = MessageBoxService::No;
    {
        Dialog d;
        typeGlass(d->fgGlassClass, "自社ガラス");
        FlexGrid* m = d->fgMaterial;
        for (const char* name : {"断熱板", "未使用材"}) {
            const int r = lastRow(m);
            type(m, r, 1, U(name));
            type(m, r, 2, QStringLiteral("0.04"));
        }
        world.messages.Answer({Yes});
        ASSERT_TRUE(d->CloseClick());
    }
    Dialog d;
    FlexGrid* g = d->fgGlassClass;
    FlexGrid* m = d->fgMaterial;
    const int glassRow = lastRow(g) - 1;
    const int usedRow = lastRow(m) - 2;
    ASSERT_EQ(g->TextMatrix(glassRow, 1), U("自社ガラス"));
    ASSERT_EQ(m->TextMatrix(usedRow, 1), U("断熱板"));
    const std::int32_t glassID = g->RowData(glassRow).toInt();
    const std::int32_t materialID = m->RowData(usedRow).toInt();
    ASSERT_GT(glassID, 0);
    ASSERT_GT(materialID, 0);

    auto glassWith = [&](const char* name, std::int32_t belong) {
        auto w = world.AddWall(2, U(name));
        w->SetGlassClassBelongID(belong);
        w->SetGlassClassID(glassID);
    };
    glassWith("G-自社", 2);
    glassWith("G-供給", 1);
    auto layeredWith = [&](int kind, const char* name, std::int32_t belong) {
        auto w = world.AddWall(kind, U(name));
        WallLayerData layer;
        layer.BelongID = belong;
        layer.MaterialID = materialID;
        layer.Name = U("材料");
        w->AddLayer(WallLayerData{});
        w->AddLayer(layer);
    };
    layeredWith(3, "OW-01", 2);
    layeredWith(4, "RF-01", 2);
    layeredWith(6, "IW-01", 1);

    world.messages.Answer({No});
    selectRows(g, glassRow, glassRow);
    d.w(g)->Delete(false);
    EXPECT_EQ(prompts(world.messages).last(),
              U("'自社ガラス' は窓ガラス壁体の 'G-自社' で使用されています。\r\n\r\n選択した行を削除します。"));
    EXPECT_EQ(g->TextMatrix(glassRow, 1), U("自社ガラス")) << "No keeps the row";

    world.messages.Answer({Yes});
    selectRows(m, usedRow, usedRow + 1);
    d.w(m)->Copy(true);
    EXPECT_EQ(prompts(world.messages).last(),
              U("'断熱板' は窓ガラス壁体の 'OW-01'、'RF-01' で使用されています。\r\n\r\n選択した行を切り取ります。"));

    // A row that nothing uses.
    typeGlass(g, "未使用ガラス");
    world.messages.Answer({Yes});
    selectRows(g, lastRow(g) - 1, lastRow(g) - 1);
    d.w(g)->Delete(false);
    EXPECT_EQ(prompts(world.messages).last(), U("選択した行を削除します。"));
}

TEST(frmマスターデータTest, CloseSavesUserRowsAndDistrictsAndGivesTheEvaluatorBack)
{
    MasterDataTestFiles files;
    FakeMainWindow main;
    ScriptedMessageBox messages;
    clsExpressionCalc& calc = *(ProjectModel::Current().ExpressionCalc = std::make_unique<clsExpressionCalc>());
    calc.setVariable(QStringLiteral("to"), QStringLiteral("35"));
    calc.setVariable(QStringLiteral("x"), QStringLiteral("7"));
    {
        Dialog d;
        EXPECT_EQ(calc.Variable(QStringLiteral("tr")), QStringLiteral("26"));
        FlexGrid* a = d->fgAreaPoint;
        a->setTextMatrix(2, 1, QString());
        EXPECT_EQ(a->Cell(FlexGrid::CellForeColor, 2, 1).toInt(), SystemColors::Rgb(0, 128, 192));
        FlexGrid* g = d->fgGlassClass;
        const int r = typeGlass(g, "一枚目");
        typeGlass(g, "二枚目");
        FlexGrid* m = d->fgMaterial;
        const int mr = lastRow(m);
        type(m, mr, 1, U("杉板"));
        type(m, mr, 2, QStringLiteral("0.12"));

        messages.Answer({MessageBoxService::Yes});
        EXPECT_TRUE(d->CloseClick());
        EXPECT_EQ(prompts(messages), QStringList{U("マスター・ユーザーデータの内容が変更されています。\r\n\r\n変更を保存しますか？")});
        EXPECT_TRUE(d->DataChanged());
        EXPECT_FALSE(d->isVisible());
        EXPECT_GE(g->RowData(r).toInt(), 100000) << "the new row keeps its record";
    }
    EXPECT_EQ(calc.Variable(QStringLiteral("to")), QStringLiteral("35")) << "the evaluator is left as it was";
    EXPECT_EQ(calc.Variable(QStringLiteral("x")), QStringLiteral("7"));
    EXPECT_EQ(calc.Variable(QStringLiteral("tr")), QStringLiteral("0"));

    EXPECT_TRUE(files.master().DataAccess().Modified());
    EXPECT_TRUE(files.user().DataAccess().Modified());
    DaoRecordset rs = files.master().rs気象地区.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), 1001);
    EXPECT_EQ(rs.Value(QStringLiteral("AirTempAreaPointID")).ToLong(), 0) << "an emptied site is stored as 0";
    rs.Close();
    const auto glass = MasterDataTables::LoadRows(files.user().rsガラス種別, MasterDataTables::GlassClasses(), false);
    ASSERT_EQ(glass.size(), 2);
    EXPECT_EQ(glass[0].Texts[0], U("一枚目"));
    EXPECT_EQ(glass[0].Texts[8], QStringLiteral("0.81"));
    EXPECT_EQ(glass[1].Texts[0], U("二枚目"));
    const auto materials = MasterDataTables::LoadRows(files.user().rs壁体材料, MasterDataTables::Materials(), false);
    ASSERT_EQ(materials.size(), 1);
    EXPECT_EQ(materials[0].Texts[3], QStringLiteral("False"));
    EXPECT_EQ(MasterDataTables::LoadRows(files.master().rsガラス種別, MasterDataTables::GlassClasses(), true).size(),
              files.master().rsガラス種別.RecordCount())
        << "nothing is copied into the master data";

    // Reopened, the user rows follow the supplied ones.
    Dialog again;
    FlexGrid* g = again->fgGlassClass;
    const int first = 3 + int(files.master().rsガラス種別.RecordCount());
    EXPECT_EQ(g->TextMatrix(first, 1), U("一枚目"));
    EXPECT_FALSE(again.w(g)->CellLocked(first, 1));
    EXPECT_TRUE(again.w(g)->CellLocked(first, 9));
}

// The save question comes first: an incomplete row never traps the user.
// No closes without writing; Yes names the first faulty cell and keeps the
// dialog open with its edits.
TEST(frmマスターデータTest, AFaultyRowIsNamedAfterYesAndNoClosesWithoutWriting)
{
    MasterDataTestFiles files;
    FakeMainWindow main;
    ScriptedMessageBox messages;
    Dialog d;
    FlexGrid* g = d->fgGlassClass;
    const int r = lastRow(g);
    type(g, r, 1, U("名前だけ"));
    const QString question = U("マスター・ユーザーデータの内容が変更されています。\r\n\r\n変更を保存しますか？");
    messages.Answer({MessageBoxService::Yes});
    EXPECT_FALSE(d->CloseClick());
    EXPECT_EQ(prompts(messages),
              (QStringList{question, U("ガラス種別 の %1 行目「遮へい係数 SC （基準値補正前） ブラインドなし」: "
                                       "数値を入力してください。")
                                         .arg(r - 2)}));
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->DataChanged());
    EXPECT_EQ(d->tabPage->currentIndex(), 1);
    EXPECT_EQ(g->Row(), r);
    EXPECT_EQ(g->Col(), 5);
    EXPECT_EQ(g->TextMatrix(r, 1), U("名前だけ")) << "the edits stay";

    messages.Answer({MessageBoxService::No});
    EXPECT_TRUE(d->CloseClick());
    EXPECT_EQ(prompts(messages).mid(2), QStringList{question});
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(d->DataChanged());
    EXPECT_EQ(files.user().rsガラス種別.RecordCount(), 0);
    EXPECT_FALSE(files.master().DataAccess().Modified());
    EXPECT_FALSE(files.user().DataAccess().Modified());
}

TEST(frmマスターデータTest, TheSaveQuestionsAnswers)
{
    MasterDataTestFiles files;
    FakeMainWindow main;
    ScriptedMessageBox messages;
    {
        Dialog d;
        EXPECT_TRUE(d->CloseClick()) << "nothing changed: no question";
        EXPECT_TRUE(messages.Messages().isEmpty());
        EXPECT_TRUE(d->DataChanged());
    }
    Dialog d;
    typeGlass(d->fgGlassClass, "一枚目");
    messages.Answer({MessageBoxService::Cancel});
    EXPECT_FALSE(d->CloseClick());
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->DataChanged());
    messages.Answer({MessageBoxService::No});
    EXPECT_TRUE(d->CloseClick());
    EXPECT_TRUE(d->DataChanged()) << "the page is told after No as well";
    EXPECT_EQ(files.user().rsガラス種別.RecordCount(), 0);
    EXPECT_FALSE(files.master().DataAccess().Modified());
}

TEST(frmマスターデータTest, SuppliedRowsCannotBeDeletedCutOrInsertedAt)
{
    MasterDataTestFiles files;
    FakeMainWindow main;
    ScriptedMessageBox messages;
    Dialog d;
    FlexGrid* g = d->fgGlassClass;
    const int first = typeGlass(g, "一枚目");
    typeGlass(g, "二枚目");
    const int rows = g->Rows();

    // A selection reaching a supplied row goes as a whole or not at all.
    selectRows(g, first - 1, first);
    d.w(g)->Delete(false);
    selectRows(g, first - 1, first);
    d.w(g)->Copy(true);
    g->Select(first - 1, 2);
    d.w(g)->InsertRows(1);
    EXPECT_EQ(prompts(messages), (QStringList{U("初期供給データは削除できません。"), U("初期供給データは切り取りできません。"),
                                              U("初期供給データ行間は挿入できません。")}));
    EXPECT_EQ(g->Rows(), rows);
    EXPECT_EQ(g->TextMatrix(first, 1), U("一枚目"));

    // User rows: asked first; No keeps them.
    messages.Answer({MessageBoxService::No, MessageBoxService::Yes});
    selectRows(g, first, first);
    d.w(g)->Delete(false);
    EXPECT_EQ(g->TextMatrix(first, 1), U("一枚目"));
    selectRows(g, first, first);
    d.w(g)->Delete(false);
    EXPECT_EQ(prompts(messages).mid(3), (QStringList{U("選択した行を削除します。"), U("選択した行を削除します。")}));
    EXPECT_EQ(g->TextMatrix(first, 1), U("二枚目"));

    // The blank row goes without a question and comes back at once.
    const int asked = int(messages.Messages().size());
    selectRows(g, lastRow(g), lastRow(g));
    d.w(g)->Delete(false);
    EXPECT_EQ(messages.Messages().size(), asked);
    EXPECT_EQ(g->TextMatrix(lastRow(g), 1), QString());
    EXPECT_EQ(g->TextMatrix(lastRow(g) - 1, 1), U("二枚目"));
    EXPECT_TRUE(d.w(g)->CellLocked(lastRow(g), 2));

    // Inserting at a user row gives a new blank row there.
    g->Select(first, 2);
    d.w(g)->InsertRows(1);
    EXPECT_EQ(g->TextMatrix(first + 1, 1), U("二枚目"));
    EXPECT_TRUE(d.w(g)->CellLocked(first, 2));
    EXPECT_FALSE(d.w(g)->CellLocked(first, 1));

    // Every district counts as supplied.
    FlexGrid* a = d->fgAreaPoint;
    const int districts = a->Rows();
    a->Select(2, 1);
    d.w(a)->InsertRows(1);
    EXPECT_EQ(a->Rows(), districts);
    EXPECT_EQ(prompts(messages).last(), U("初期供給データ行間は挿入できません。"));
    bool cancel = false;
    d->QueryDeleteRows(a, 1, 1, cancel, true);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(prompts(messages).last(), U("初期供給データは切り取りできません。"));
}

TEST(frmマスターデータTest, ACopiedSuppliedRowPastesAsANewUserRow)
{
    MasterDataTestFiles files;
    FakeMainWindow main;
    ScriptedMessageBox messages;
    Dialog d;
    FlexGrid* g = d->fgGlassClass;
    const int blank = lastRow(g);
    selectRows(g, 3, 3);
    ASSERT_TRUE(d.w(g)->Copy(false));
    selectRows(g, blank, blank);
    ASSERT_TRUE(d.w(g)->Paste());
    EXPECT_EQ(g->TextMatrix(blank, 1), g->TextMatrix(3, 1));
    EXPECT_EQ(g->TextMatrix(blank, 4), QStringLiteral("1")) << "the pasted kind name becomes its code";
    EXPECT_FALSE(g->RowData(blank).isValid()) << "a new record";
    EXPECT_FALSE(d.w(g)->CellLocked(blank, 1)) << "the row belongs to the user";
    EXPECT_FALSE(d.w(g)->CellLocked(blank, 5));
    EXPECT_TRUE(d.w(g)->CellLocked(blank, 9));
    EXPECT_EQ(g->TextMatrix(lastRow(g), 1), QString()) << "a blank row still follows";

    // A row whose coefficients break the bounds (as a stored row may):
    // pasted, they are clamped and the corrected ones computed again.
    d.w(g)->EventLock();
    g->setTextMatrix(blank, 5, QStringLiteral("1.5"));
    g->setTextMatrix(blank, 8, QStringLiteral("0.9"));
    g->setTextMatrix(blank, 9, QStringLiteral("9.99"));
    d.w(g)->EventUnlock();
    selectRows(g, blank, blank);
    ASSERT_TRUE(d.w(g)->Copy(false));
    const int second = lastRow(g);
    selectRows(g, second, second);
    ASSERT_TRUE(d.w(g)->Paste());
    EXPECT_EQ(g->TextMatrix(second, 5), QStringLiteral("1.00"));
    EXPECT_EQ(g->TextMatrix(second, 9), QStringLiteral("0.90"));

    messages.Answer({MessageBoxService::Yes});
    d.w(g)->EventLock();
    g->setTextMatrix(blank, 5, QStringLiteral("1"));
    g->setTextMatrix(blank, 9, QStringLiteral("0.90"));
    d.w(g)->EventUnlock();
    EXPECT_TRUE(d->CloseClick());
    const auto user = MasterDataTables::LoadRows(files.user().rsガラス種別, MasterDataTables::GlassClasses(), false);
    ASSERT_EQ(user.size(), 2);
    EXPECT_EQ(user[0].Texts[3], QStringLiteral("1"));
    EXPECT_EQ(user[1].Texts[8], QStringLiteral("0.90"));
}

TEST(frmマスターデータTest, ThePictureCellTakesThePickersChoice)
{
    MasterDataTestFiles files;
    FakeMainWindow main;
    ScriptedMessageBox messages;
    ScriptedPicker picker;
    Dialog d(&picker);
    FlexGrid* m = d->fgMaterial;
    const int r = lastRow(m);
    d->PopupButtonClick(m, r, 5);
    EXPECT_TRUE(picker.Shown.isEmpty()) << "the blank row's button does nothing";
    type(m, r, 1, U("杉板"));
    type(m, r, 2, QStringLiteral("0.12"));
    m->setTextMatrix(r, 5, QString());
    d.w(m)->setDataChanged(false);

    picker.Answer = QStringLiteral("wood.svg");
    d->PopupButtonClick(m, r, 5);
    EXPECT_EQ(m->TextMatrix(r, 5), QStringLiteral("wood.svg"));
    EXPECT_TRUE(d.w(m)->DataChanged());
    picker.Answer.clear();
    d->PopupButtonClick(m, r, 5);
    EXPECT_EQ(picker.Shown.last(), QStringLiteral("wood.svg")) << "the cell's picture is preselected";
    EXPECT_EQ(m->TextMatrix(r, 5), QStringLiteral("wood.svg")) << "Cancel writes nothing";

    picker.Answer = QStringLiteral("metal.svg");
    const QString supplied = m->TextMatrix(1, 5);
    d->PopupButtonClick(m, 1, 5);
    EXPECT_EQ(m->TextMatrix(1, 5), supplied) << "a supplied row's picture never changes";
}

// The name cells show the glass icon and the icon of the material's
// picture: loaded rows, typed rows and a picture chosen or taken away.
TEST(frmマスターデータTest, NameCellsShowTheirIconsWhateverWayTheRowsCame)
{
    struct IconMainWindow : FakeMainWindow {
        QIcon GetWallMaterialIcon(const QString& Title) const override
        {
            QPixmap p(16, 16);
            p.fill(Title == QStringLiteral("wood.svg") ? Qt::red : Qt::gray);
            return QIcon(p);
        }
    };
    MasterDataTestFiles files;
    IconMainWindow main;
    ScriptedMessageBox messages;
    ScriptedPicker picker;
    Dialog d(&picker);
    auto colourOf = [](const QIcon& icon) { return icon.pixmap(16).toImage().pixelColor(8, 8); };

    FlexGrid* g = d->fgGlassClass;
    EXPECT_FALSE(g->CellPicture(3, 1).isNull());
    const int r = lastRow(g);
    EXPECT_TRUE(g->CellPicture(r, 1).isNull());
    type(g, r, 1, U("Low-E 複層"));
    EXPECT_FALSE(g->CellPicture(r, 1).isNull());
    // Delete leaves the name as it is; a name emptied all the same, by a
    // change of the grid itself, takes the icon away.
    g->Select(r, 1);
    d.w(g)->Delete(false);
    EXPECT_EQ(g->TextMatrix(r, 1), U("Low-E 複層"));
    g->setTextMatrix(r, 1, QString());
    ASSERT_TRUE(g->TextMatrix(r, 1).isEmpty());
    EXPECT_TRUE(g->CellPicture(r, 1).isNull());

    FlexGrid* m = d->fgMaterial;
    ASSERT_FALSE(m->TextMatrix(1, 5).isEmpty());
    EXPECT_EQ(colourOf(m->CellPicture(1, 1)), QColor(Qt::gray));
    const int mr = lastRow(m);
    type(m, mr, 1, U("杉板"));
    EXPECT_TRUE(m->CellPicture(mr, 1).isNull());
    picker.Answer = QStringLiteral("wood.svg");
    d->PopupButtonClick(m, mr, 5);
    EXPECT_EQ(colourOf(m->CellPicture(mr, 1)), QColor(Qt::red));
    m->setTextMatrix(mr, 5, QString());
    EXPECT_TRUE(m->CellPicture(mr, 1).isNull());
}

// At the dialog's size every glass class and material shows its texts whole
// in the grid's font, beside the name's icon and the drop-down or picture
// button: the columns grow from their design widths into the room the grid
// leaves. A window too narrow for that keeps the design widths.
TEST(frmマスターデータTest, ColumnsHoldTheirLongestTextsWhereTheWindowHasRoom)
{
    struct IconMainWindow : FakeMainWindow {
        QIcon GetWallMaterialIcon(const QString&) const override
        {
            QPixmap p(16, 16);
            p.fill(Qt::gray);
            return QIcon(p);
        }
    };
    MasterDataTestFiles files;
    IconMainWindow main;
    ScriptedMessageBox messages;
    Dialog d;
    d->resize(1320, 680);
    for (int tab : {2, 3}) {
        d->SelectTab(tab);
        QApplication::processEvents();
        FlexGrid* g = tab == 2 ? d->fgGlassClass : d->fgMaterial;
        const QFontMetrics metrics(g->font());
        QStringList cut;
        for (int c = 1; c < g->Cols(); ++c) {
            if (g->ColDataType(c) == FlexGrid::DataTypeBoolean)
                continue;
            for (int r = g->FixedRows(); r < g->Rows(); ++r) {
                const QString text = g->DisplayText(r, c);
                if (text.isEmpty())
                    continue;
                // As the grid draws a cell: 3 pixels each side of the text,
                // the icon and the button beside it.
                int room = g->ColWidthPx(c) - 6;
                if (!g->CellPicture(r, c).isNull())
                    room -= 16 + 1;
                if (!g->ColComboList(c).isEmpty())
                    room -= std::min(g->RowHeightPx(r), 18) - 2;
                if (metrics.horizontalAdvance(text) > room)
                    cut << QStringLiteral("(%1, %2) %3").arg(r).arg(c).arg(text);
            }
        }
        EXPECT_TRUE(cut.isEmpty()) << "tab " << tab << ": " << cut.join(QLatin1Char('\n')).toStdString();
    }

    d->resize(640, 480);
    d->SelectTab(2);
    QApplication::processEvents();
    const QList<MasterDataTables::Column>& columns = MasterDataTables::GlassClasses().Columns;
    for (int c = 0; c < columns.size(); ++c)
        EXPECT_EQ(d->fgGlassClass->ColWidth(c), columns[c].Width) << "column " << c;
}

// A new glass class typed along its row with Enter between the cells: Enter
// opens the glass kind's list, and the coefficients typed next land in
// their own cells (the list keeps its kind), with none lost to the list.
// The keys come through the window, as from the screen.
TEST(frmマスターデータTest, CoefficientsTypedAfterTheGlassKindLandInTheirCells)
{
    MasterDataTestFiles files;
    FakeMainWindow main;
    ScriptedMessageBox messages;
    Dialog d;
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.dialog.get()));
    d->SelectTab(2);
    FlexGrid* g = d->fgGlassClass;
    const int r = lastRow(g);
    g->setFocus();
    g->Select(r, MasterDataTables::GlassName);
    const XKeys::Stroke enter = XKeys::NamedStroke(Qt::Key_Return);
    XKeys::TypeToWindow(g, QStringLiteral("LowE"));
    for (int i = 0; i < 4; ++i) // the name, two blank remarks, the list opened
        XKeys::SendToWindow(g, enter);
    ASSERT_EQ(g->Col(), MasterDataTables::GlassType);
    ASSERT_NE(g->EditWindow(), nullptr);
    // The computed coefficients are passed over on the way to the K values.
    for (const char* typed : {"0.85", "0.5", "0.6", "0.95", "5.8", "4.2"}) {
        XKeys::TypeToWindow(g, QString::fromLatin1(typed));
        XKeys::SendToWindow(g, enter);
    }
    EXPECT_EQ(g->EditWindow(), nullptr);
    EXPECT_EQ(g->TextMatrix(r, MasterDataTables::GlassName), QStringLiteral("LowE"));
    EXPECT_EQ(g->TextMatrix(r, MasterDataTables::GlassType), QStringLiteral("1"));
    QStringList shown;
    for (int c = MasterDataTables::GlassType + 1; c < g->Cols(); ++c)
        shown << g->DisplayText(r, c);
    EXPECT_EQ(shown.join('|'), QStringLiteral("0.85|0.50|0.60|0.95|0.81|0.48|0.57|5.80|4.20"));
}

// A read-only master data saves nothing, so the dialog takes no edit: keys
// typed into a district's site, a glass class or the user's own material,
// F2, Delete, Ctrl+V, Shift+Insert and Delete on a whole row leave every
// grid as loaded, the Edit menu offers Copy alone, and 閉じる closes with
// no question and nothing written (nothing typed was dropped unsaid).
TEST(frmマスターデータTest, AReadOnlyMasterTakesNoEditAndClosesWithNothingLost)
{
    MasterDataTestFiles files(true, false);
    QList<MasterDataTables::Row> own{MasterDataTables::Row{
        0, false, {U("自分の材料"), QStringLiteral("1.5"), QString(), QStringLiteral("False"), QString()}}};
    MasterDataTables::SaveUserRows(files.user().rs壁体材料, MasterDataTables::Materials(), own);
    FakeMainWindow main;
    ScriptedMessageBox messages;
    Dialog d;
    EXPECT_EQ(d->windowTitle(), U("マスターデータ [読み取り専用]"));
    d->FirstActivate();
    EXPECT_EQ(prompts(messages), QStringList{U("マスターデータは読み取り専用になっています。\r\n内容は変更できません。")});
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.dialog.get()));
    EXPECT_EQ(d->fgGlassClass->Rows(), 3 + files.master().rsガラス種別.RecordCount()) << "no blank row";
    EXPECT_EQ(d->fgMaterial->Rows(), 1 + files.master().rs壁体材料.RecordCount() + 1) << "no blank row";
    ASSERT_EQ(d->fgMaterial->TextMatrix(lastRow(d->fgMaterial), MasterDataTables::MaterialName), U("自分の材料"));

    const struct {
        int tab;
        FlexGrid* grid;
        int row;
        int col;
        const char* what;
    } cells[] = {
        {1, d->fgAreaPoint, 1, 1, "a district's site"},
        {2, d->fgGlassClass, lastRow(d->fgGlassClass), MasterDataTables::GlassName, "the last glass class"},
        {3, d->fgMaterial, lastRow(d->fgMaterial), MasterDataTables::MaterialName, "the user's material"},
        {3, d->fgMaterial, lastRow(d->fgMaterial), MasterDataTables::MaterialLambda, "its conductivity"},
    };
    const XKeys::Stroke enter = XKeys::NamedStroke(Qt::Key_Return);
    for (const auto& c : cells) {
        SCOPED_TRACE(c.what);
        d->SelectTab(c.tab);
        FlexGrid* g = c.grid;
        const int rows = g->Rows();
        g->setFocus();
        QApplication::processEvents();
        g->Select(c.row, c.col);
        XKeys::TypeToWindow(g, QStringLiteral("123"));
        XKeys::SendToWindow(g, enter);
        g->Select(c.row, c.col);
        QTest::keyClick(g, Qt::Key_F2);
        XKeys::TypeToWindow(g, QStringLiteral("45"));
        XKeys::SendToWindow(g, enter);
        g->Select(c.row, c.col);
        QTest::keyClick(g, Qt::Key_Delete);
        QGuiApplication::clipboard()->setText(QStringLiteral("9.5\t8.5\r\n7.5\t6.5\r\n"));
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        d->RefreshEditMenu();
        for (QAction* a : {d->mnuEditCut, d->mnuEditPaste, d->mnuEditInsertRow, d->mnuEditClear,
                           d->mnuEditClearOrDelete, d->mnuEditDelete, d->mnuEditModify})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_TRUE(d->mnuEditCopy->isEnabled());
        selectRows(g, c.row, c.row);
        QTest::keyClick(g, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClick(g, Qt::Key_Delete);
        d->CommandDo(QStringLiteral("Delete"));
        EXPECT_EQ(g->Rows(), rows);
        EXPECT_EQ(g->EditWindow(), nullptr);
        EXPECT_FALSE(d->HasChanges());
    }
    EXPECT_EQ(d->fgMaterial->TextMatrix(lastRow(d->fgMaterial), MasterDataTables::MaterialName), U("自分の材料"));
    EXPECT_TRUE(d->CloseClick());
    EXPECT_EQ(messages.Messages().size(), 1) << "no question, no refusal";
    EXPECT_TRUE(d->DataChanged());
    EXPECT_EQ(files.user().rs壁体材料.RecordCount(), 1);
    EXPECT_FALSE(files.master().DataAccess().Modified());
    EXPECT_FALSE(files.user().DataAccess().Modified());
}

// A master that another program was writing when it was opened: the word
// says why, and what gives the master back.
TEST(frmマスターデータTest, AMasterAnotherProgramWroteIsSaidReadOnlyWithWhy)
{
    MasterDataTestFiles files;
    const QString path = files.master().DataAccess().FileName();
    clsDataMaster::SetCurrent(nullptr);
    TestChild holder(QStringLiteral("BeginTransaction"), {QStringLiteral("IMMEDIATE"), path});
    ASSERT_TRUE(holdsTheFile(holder));
    auto master = std::make_unique<clsDataMaster>();
    {
        const CountedWaits waits;
        ASSERT_TRUE(master->DataAccess().FileOpen(path, false, false));
    }
    clsDataMaster::SetCurrent(std::move(master));
    FakeMainWindow main;
    ScriptedMessageBox messages;
    Dialog d;
    d->FirstActivate();
    EXPECT_EQ(prompts(messages),
              QStringList{U("マスターデータは読み取り専用になっています。\r\n内容は変更できません。\r\n\r\n起動時にほかのプログラムが '")
                          + path
                          + U("' に書き込んでいたためです。そのプログラムが書き込みを終えてから Kelvane を起動し直すと、"
                              "書き込める状態で開きます。")});
}

TEST(frmマスターデータTest, AReadOnlyUserFileKeepsItsRowsLockedAndOnlyDistrictsAreSaved)
{
    MasterDataTestFiles files(false, true);
    FakeMainWindow main;
    ScriptedMessageBox messages;
    Dialog d;
    EXPECT_EQ(prompts(messages),
              QStringList{U("ユーザーデータは読み取り専用になっています。\r\nガラス種別と壁体材料は変更できません。")});
    FlexGrid* g = d->fgGlassClass;
    EXPECT_EQ(g->Rows(), 3 + files.master().rsガラス種別.RecordCount()) << "no blank row";
    selectRows(g, lastRow(g), lastRow(g));
    d.w(g)->InsertRows(1);
    EXPECT_EQ(prompts(messages).last(), U("ユーザーデータは読み取り専用のため、変更できません。"));

    d->fgAreaPoint->setTextMatrix(1, 1, QStringLiteral("1001"));
    messages.Answer({MessageBoxService::Yes});
    EXPECT_TRUE(d->CloseClick());
    EXPECT_TRUE(files.master().DataAccess().Modified());
    EXPECT_FALSE(files.user().DataAccess().Modified()) << "the read-only file is not marked for writing";
    DaoRecordset rs = files.master().rs気象地区.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), 1000);
    EXPECT_EQ(rs.Value(QStringLiteral("AirTempAreaPointID")).ToLong(), 1001);
    rs.Close();
}

TEST(frmマスターデータTest, EditMenuFollowsTheGridAndTheCloseBoxActsAsClose)
{
    MasterDataTestFiles files;
    FakeMainWindow main;
    ScriptedMessageBox messages;
    Dialog d;
    EXPECT_FALSE(d->mnuFileCancel->isEnabled());
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.dialog.get()));
    d->SelectTab(2);
    FlexGrid* g = d->fgGlassClass;
    const int r = typeGlass(g, "一枚目");
    g->setFocus();
    QApplication::processEvents();

    // Whole user rows: Delete is the action of the Delete key.
    selectRows(g, r, r);
    d->RefreshEditMenu();
    EXPECT_FALSE(d->mnuEditDelete->isVisible());
    EXPECT_TRUE(d->mnuEditClearOrDelete->isEnabled());
    EXPECT_EQ(d->mnuEditClearOrDelete->text(), U("削除(&D)"));
    messages.Answer({MessageBoxService::No});
    d->CommandDo(QStringLiteral("Delete"));
    EXPECT_EQ(prompts(messages), QStringList{U("選択した行を削除します。")});
    d->CommandDo(QStringLiteral("delete"));
    EXPECT_EQ(messages.Messages().size(), 1) << "keys compare exactly";

    // The pop-up menu lists the edit commands and runs the chosen one.
    QStringList items;
    const auto previous = clsPopupMenu::SetMenuTracker([&items](QMenu& menu, const QPoint&) -> QAction* {
        QAction* chosen = nullptr;
        for (QAction* a : menu.actions()) {
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
            if (a->text() == U("削除(&D)"))
                chosen = a;
        }
        return chosen;
    });
    messages.Answer({MessageBoxService::No});
    emit d.w(g)->PupupMenuShow(r, 1);
    clsPopupMenu::SetMenuTracker(previous);
    QApplication::processEvents(); // the chosen command is posted
    EXPECT_EQ(items.first(), U("切り取り(&T)"));
    EXPECT_TRUE(items.contains(U("削除(&D)")));
    EXPECT_EQ(prompts(messages).last(), U("選択した行を削除します。"));
    EXPECT_EQ(messages.Messages().size(), 2);

    // A cell of a user row: Clear, with Delete beside it disabled.
    type(g, r, 2, U("補足"));
    g->Select(r, 2);
    d->RefreshEditMenu();
    EXPECT_EQ(d->mnuEditClearOrDelete->text(), U("クリア(&L)"));
    EXPECT_TRUE(d->mnuEditDelete->isVisible());
    EXPECT_FALSE(d->mnuEditDelete->isEnabled());
    d->CommandDo(QStringLiteral("Clear"));
    EXPECT_EQ(g->TextMatrix(r, 2), QString());

    // The close box runs Close: the save question, then the dialog hides.
    messages.Answer({MessageBoxService::Cancel});
    d->close();
    EXPECT_TRUE(d->isVisible()) << "Cancel keeps the dialog";
    messages.Answer({MessageBoxService::No});
    d->close();
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(d->DataChanged());
}

TEST(frmマスターデータTest, AFullGridHasNoBlankRowAndMoreStoredRowsThanItsLimitAreAllShown)
{
    MasterDataTestFiles files;
    FakeMainWindow main;
    ScriptedMessageBox messages;
    const int supplied = int(files.master().rs壁体材料.RecordCount());
    ASSERT_LT(supplied, MasterDataTables::MaxDataRows);
    auto store = [&](int count) {
        QList<MasterDataTables::Row> rows;
        for (int i = 0; i < count; ++i)
            rows << MasterDataTables::Row{0, false, {QStringLiteral("M%1").arg(i), QStringLiteral("1"), QString(),
                                                     QStringLiteral("False"), QString()}};
        MasterDataTables::SaveUserRows(files.user().rs壁体材料, MasterDataTables::Materials(), rows);
    };
    store(MasterDataTables::MaxDataRows - supplied);
    {
        Dialog d;
        FlexGrid* m = d->fgMaterial;
        EXPECT_EQ(m->Rows() - 1, MasterDataTables::MaxDataRows);
        EXPECT_FALSE(m->TextMatrix(lastRow(m), 1).isEmpty()) << "no blank row at the limit";
    }
    // A user file with more rows than the limit loses none of them on a save.
    store(MasterDataTables::MaxDataRows - supplied + 2);
    Dialog d;
    FlexGrid* m = d->fgMaterial;
    EXPECT_EQ(m->Rows() - 1, MasterDataTables::MaxDataRows + 2);
    type(m, lastRow(m), 2, QStringLiteral("2"));
    messages.Answer({MessageBoxService::Yes});
    EXPECT_TRUE(d->CloseClick());
    EXPECT_EQ(files.user().rs壁体材料.RecordCount(), MasterDataTables::MaxDataRows - supplied + 2);
}

TEST(frmマスターデータTest, ADataFileErrorIsReportedAndTheDialogStaysOpen)
{
    MasterDataTestFiles files;
    FakeMainWindow main;
    ScriptedMessageBox messages;
    Dialog d;
    typeGlass(d->fgGlassClass, "一枚目");
    d->fgAreaPoint->setTextMatrix(1, 1, QString());
    files.user().Database().Close();
    messages.Answer({MessageBoxService::Yes});
    EXPECT_FALSE(d->CloseClick());
    ASSERT_EQ(messages.Messages().size(), 2);
    EXPECT_TRUE(messages.Messages()[1].prompt.startsWith(U("データファイルの処理中にエラーが発生しました。")));
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->DataChanged());
    EXPECT_FALSE(files.user().DataAccess().Modified());
    DaoRecordset rs = files.master().rs気象地区.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), 1000);
    EXPECT_EQ(rs.Value(QStringLiteral("AirTempAreaPointID")).ToLong(), 1000) << "the districts are put back";
    rs.Close();
    EXPECT_FALSE(files.master().DataAccess().Modified());
}

// The close question follows the edits both ways: a material typed into
// the blank row makes 閉じる ask, and No closes writing nothing; a deletion
// answered No, or a row typed and deleted again, is no change, so closing
// asks nothing. 「内容を保存せずに閉じる」 stays greyed throughout and
// triggering it does nothing.
TEST(frmマスターデータTest, TheCloseQuestionFollowsTheRealEditsAndCloseWithoutSavingStaysGreyed)
{
    MasterDataTestFiles files;
    FakeMainWindow main;
    ScriptedMessageBox messages;
    const auto materialRows = [&files] {
        return MasterDataTables::LoadRows(files.user().rs壁体材料, MasterDataTables::Materials(), false).size();
    };
    const XKeys::Stroke enter = XKeys::NamedStroke(Qt::Key_Return);
    const QString question = U("マスター・ユーザーデータの内容が変更されています。\r\n\r\n変更を保存しますか？");
    {
        Dialog d;
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.dialog.get()));
        d->SelectTab(3);
        FlexGrid* m = d->fgMaterial;
        m->setFocus();
        m->Select(lastRow(m), MasterDataTables::MaterialName);
        QInputMethodEvent commit;
        commit.setCommitString(U("真空断熱材"));
        QApplication::sendEvent(m, &commit);
        XKeys::SendToWindow(m, enter);
        XKeys::TypeToWindow(m, QStringLiteral("0.002"));
        XKeys::SendToWindow(m, enter);
        ASSERT_EQ(m->TextMatrix(lastRow(m) - 1, MasterDataTables::MaterialLambda), QStringLiteral("0.002"));
        EXPECT_FALSE(d->mnuFileCancel->isEnabled()) << "greyed also with a change";
        d->mnuFileCancel->trigger();
        EXPECT_TRUE(d->isVisible()) << "the item does nothing";
        EXPECT_TRUE(prompts(messages).isEmpty());

        messages.Answer({MessageBoxService::Cancel});
        EXPECT_FALSE(d->CloseClick());
        EXPECT_EQ(prompts(messages), QStringList{question}) << "閉じる asks";
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(d->mnuFileCancel->isEnabled());
        messages.Answer({MessageBoxService::No});
        EXPECT_TRUE(d->CloseClick());
        EXPECT_EQ(prompts(messages), (QStringList{question, question}));
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(materialRows(), 0) << "No writes nothing";
        EXPECT_FALSE(files.user().DataAccess().Modified());
        EXPECT_FALSE(files.master().DataAccess().Modified());
    }
    {
        Dialog d;
        type(d->fgMaterial, lastRow(d->fgMaterial), MasterDataTables::MaterialName, U("真空断熱材"));
        type(d->fgMaterial, lastRow(d->fgMaterial) - 1, MasterDataTables::MaterialLambda, QStringLiteral("0.002"));
        messages.Answer({MessageBoxService::Yes});
        ASSERT_TRUE(d->CloseClick());
        ASSERT_EQ(materialRows(), 1);
    }
    const qsizetype asked = prompts(messages).size();
    Dialog d;
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.dialog.get()));
    d->SelectTab(3);
    FlexGrid* m = d->fgMaterial;
    const int user = lastRow(m) - 1;
    ASSERT_EQ(m->TextMatrix(user, MasterDataTables::MaterialName), U("真空断熱材"));
    EXPECT_FALSE(d->mnuFileCancel->isEnabled()) << "nothing changed yet";
    m->setFocus();
    selectRows(m, user, user);
    QApplication::processEvents();
    messages.Answer({MessageBoxService::No});
    XKeys::SendToWindow(m, XKeys::NamedStroke(Qt::Key_Delete));
    ASSERT_EQ(prompts(messages).mid(asked), QStringList{U("選択した行を削除します。")});
    EXPECT_EQ(m->TextMatrix(user, MasterDataTables::MaterialName), U("真空断熱材"));
    EXPECT_FALSE(d->mnuFileCancel->isEnabled()) << "nothing changed";
    XKeys::SendToWindow(m, XKeys::NamedStroke(Qt::Key_Escape));
    EXPECT_EQ(prompts(messages).size(), asked + 1) << "Esc closes without the save question";
    EXPECT_FALSE(d->isVisible());

    // A row typed and deleted again leaves the tables as they were loaded:
    // nothing to save either.
    Dialog again;
    again->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(again.dialog.get()));
    again->SelectTab(2);
    FlexGrid* g = again->fgGlassClass;
    const int typed = typeGlass(g, "消す行");
    EXPECT_FALSE(again->mnuFileCancel->isEnabled()) << "greyed also with a change";
    messages.Answer({MessageBoxService::Cancel});
    EXPECT_FALSE(again->CloseClick());
    ASSERT_EQ(prompts(messages).mid(asked + 1), QStringList{question}) << "a typed row is a change";
    g->setFocus();
    QApplication::processEvents();
    selectRows(g, typed, typed);
    again->RefreshEditMenu();
    messages.Answer({MessageBoxService::Yes});
    again->CommandDo(QStringLiteral("Delete"));
    ASSERT_EQ(prompts(messages).mid(asked + 2), QStringList{U("選択した行を削除します。")});
    ASSERT_NE(g->TextMatrix(typed, 1), U("消す行"));
    EXPECT_FALSE(again->mnuFileCancel->isEnabled());
    EXPECT_TRUE(again->CloseClick()) << "back as loaded";
    EXPECT_EQ(prompts(messages).size(), asked + 3) << "closes without the save question";
}

// Ctrl+V on a cell of the new row before its name (the material's λ):
// the dialog's paste is greyed, nothing is pasted, and the status bar says
// why, naming the column.
TEST(frmマスターデータTest, CtrlVOnTheNewRowBeforeItsNameSaysWhy)
{
    MasterDataTestFiles files;
    FakeMainWindow main;
    ScriptedMessageBox messages;
    Dialog d;
    d->SelectTab(3);
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.dialog.get()));
    FlexGrid* g = d->fgMaterial;
    const int blank = lastRow(g);
    const int rows = g->Rows();
    QGuiApplication::clipboard()->setText(QStringLiteral("0.7\t1\r\n"));
    g->setFocus();
    QApplication::processEvents();
    g->Select(blank, 2);
    EXPECT_FALSE(d->mnuEditPaste->isEnabled());
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(prompts(messages), QStringList()) << "no box";
    EXPECT_EQ(d->stb->currentMessage(), U("材料名がないため、熱伝導率λには貼り付けていません。"));
    EXPECT_EQ(g->TextMatrix(blank, 2), QString());
    EXPECT_EQ(g->Rows(), rows);
}

// Lines pasted by Ctrl+V onto a range of the materials or the glass classes
// that reaches the new row from a row of the user's own: the range bounds
// the paste; the user's row takes its line, and the nameless line onto the
// new row is put back and named, so that the rows shown are those stored
// after はい and shown again at the next opening.
TEST(frmマスターデータTest, ANamelessLineOfARangeReachingTheNewRowIsPutBackAndNamed)
{
    for (const bool glass : {false, true}) {
        SCOPED_TRACE(glass ? "glass classes" : "materials");
        MasterDataTestFiles files;
        FakeMainWindow main;
        ScriptedMessageBox messages;
        DaoRecordset& userTable = glass ? files.user().rsガラス種別 : files.user().rs壁体材料;
        const MasterDataTables::TableLayout& layout =
            glass ? MasterDataTables::GlassClasses() : MasterDataTables::Materials();
        const QStringList userRow =
            glass ? QStringList{U("自社ガラス"), QString(), QString(), QStringLiteral("1"), QStringLiteral("0.8"),
                                QStringLiteral("0.5"), QStringLiteral("0.6"), QStringLiteral("0.9"),
                                QStringLiteral("0.72"), QStringLiteral("0.45"), QStringLiteral("0.54"),
                                QStringLiteral("5.8"), QStringLiteral("4.2")}
                  : QStringList{U("自社断熱材"), QStringLiteral("0.04"), QString(), QStringLiteral("False"), QString()};
        QList<MasterDataTables::Row> rows{MasterDataTables::Row{0, false, userRow}};
        MasterDataTables::SaveUserRows(userTable, layout, rows);
        const QString pasted = glass ? U("ガラスZ\t補足Z\r\n\t補足\r\n") : U("材Z\t0.7\r\n\t0.8\r\n");
        const QString renamed = glass ? U("ガラスZ") : U("材Z");
        {
            Dialog d;
            d->SelectTab(glass ? 2 : 3);
            d->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(d.dialog.get()));
            FlexGrid* g = glass ? d->fgGlassClass : d->fgMaterial;
            const int blank = lastRow(g);
            ASSERT_EQ(g->TextMatrix(blank - 1, 1), userRow.first());
            g->setFocus();
            QApplication::processEvents();
            g->Select(blank - 1, 1, blank, 2);
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(prompts(messages),
                      QStringList{(glass ? U("貼り付ける 2 行のうち 1 行だけを貼り付けました。\n\nガラス種別名がないため、")
                                         : U("貼り付ける 2 行のうち 1 行だけを貼り付けました。\n\n材料名がないため、"))
                                  + U("貼り付ける 2 行目は貼り付けていません。")});
            EXPECT_EQ(g->TextMatrix(blank - 1, 1), renamed);
            EXPECT_EQ(g->Rows(), blank + 1) << "no row added";
            EXPECT_EQ(g->TextMatrix(blank, 1) + g->TextMatrix(blank, 2), QString()) << "the new row shows nothing";
            messages.Answer({MessageBoxService::Yes});
            EXPECT_TRUE(d->CloseClick());
        }
        QStringList stored;
        for (const MasterDataTables::Row& row : MasterDataTables::LoadRows(userTable, layout, false))
            stored << row.Texts.value(0);
        EXPECT_EQ(stored, QStringList{renamed});
        Dialog again;
        FlexGrid* g = glass ? again->fgGlassClass : again->fgMaterial;
        EXPECT_EQ(g->TextMatrix(lastRow(g) - 1, 1), renamed) << "shown at the next opening";
        EXPECT_TRUE(g->TextMatrix(lastRow(g), 1).isEmpty());
    }
}

// Lines pasted by Ctrl+V onto the new row of the glass classes or the
// materials: every line is a row of its own, written under the grid's rules
// as a typed row is; a line whose row gets no name (empty, blanks) is not
// added, nor are the lines beyond the grid's 100 rows, and a message names
// them by their place in the pasted text. After はい the rows added are
// stored and come back at the next opening. The text is copied while the
// dialog is active: Ctrl+V follows the clipboard, not the state of the
// Edit menu when the cell was chosen.
TEST(frmマスターデータTest, LinesPastedOntoTheNewRowAreAddedOrNamed)
{
    const QString glassRow = U("\t補足\t\t透明・熱線吸収ガラス\t0.8\t0.5\t0.6\t0.9\t\t\t\t5.8\t4.2");
    const struct Case {
        const char* why;
        bool glass;
        bool nearlyFull; // user rows stored up to two rows below the limit
        QString pasted;
        QStringList added;
        QList<double> firstValues; // λ of a material, SC blind-less of a glass
        QString message;
    } cases[] = {
        {"the three lines of a spreadsheet, the second without a name", false, false,
         U("材A\t1.5\r\n\t1.6\r\n材C\t1.7\r\n"), {U("材A"), U("材C")}, {1.5, 1.7},
         U("貼り付ける 3 行のうち 2 行だけを貼り付けました。\n\n材料名がないため、貼り付ける 2 行目は貼り付けていません。")},
        {"lines of a text editor, every one named", false, false, U("材X\t0.5\n材Y\t0.6"), {U("材X"), U("材Y")},
         {0.5, 0.6}, QString()},
        {"glass classes, the middle name blanks alone", true, false,
         U("ガラスA") + glassRow + U("\r\n ") + glassRow + U("\r\nガラスC") + glassRow + U("\r\n"),
         {U("ガラスA"), U("ガラスC")}, {0.8, 0.8},
         U("貼り付ける 3 行のうち 2 行だけを貼り付けました。\n\nガラス種別名がないため、貼り付ける 2 行目は貼り付けていません。")},
        {"a grid with room for two rows", false, true, U("M1\t1\n\t2\nM3\t3\nM4\t4\n"), {U("M1"), U("M3")}, {1, 3},
         U("貼り付ける 4 行のうち 2 行だけを貼り付けました。\n\n材料名がないため、貼り付ける 2 行目は貼り付けていません。\n"
           "壁体材料には 100 行までしか入らないため、貼り付ける 4 行目は貼り付けていません。")},
        {"every line without a name: nothing changed", false, false, U("\t1.5\r\n　\t1.6\r\n"), {}, {},
         U("貼り付ける 2 行は貼り付けていません。\n\n材料名がないため、貼り付ける 1～2 行目は貼り付けていません。")},
        {"a picture's name, which only the picker sets", false, false, U("材Q\t2.0\t\t\tnothere.svg"), {U("材Q")}, {2.0},
         U("材料図名の列には文字が入らないため（「...」ボタンで選びます）、貼り付ける 1 行目の 5 番目の値は貼り付けていません。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MasterDataTestFiles files;
        FakeMainWindow main;
        ScriptedMessageBox messages;
        DaoRecordset& userTable = c.glass ? files.user().rsガラス種別 : files.user().rs壁体材料;
        const MasterDataTables::TableLayout& layout =
            c.glass ? MasterDataTables::GlassClasses() : MasterDataTables::Materials();
        QStringList before;
        if (c.nearlyFull) {
            QList<MasterDataTables::Row> rows;
            const int room = MasterDataTables::MaxDataRows - int(files.master().rs壁体材料.RecordCount()) - 2;
            for (int i = 0; i < room; ++i) {
                rows << MasterDataTables::Row{0, false, {QStringLiteral("U%1").arg(i), QStringLiteral("1"), QString(),
                                                         QStringLiteral("False"), QString()}};
                before << rows.last().Texts[0];
            }
            MasterDataTables::SaveUserRows(userTable, layout, rows);
        }
        const int valueCol = c.glass ? int(MasterDataTables::GlassSCBase1) : int(MasterDataTables::MaterialLambda);
        {
            Dialog d;
            d->SelectTab(c.glass ? 2 : 3);
            d->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(d.dialog.get()));
            FlexGrid* g = c.glass ? d->fgGlassClass : d->fgMaterial;
            const int blank = lastRow(g);
            ASSERT_TRUE(g->TextMatrix(blank, 1).isEmpty());
            g->setFocus();
            QApplication::processEvents();
            g->Select(blank, 1);
            // Copied in another program while the dialog stays active: Ctrl+V
            // pastes what the clipboard holds now.
            QGuiApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);

            QStringList names;
            QList<double> values;
            for (int r = blank; r < g->Rows() && !g->TextMatrix(r, 1).isEmpty(); ++r) {
                names << g->TextMatrix(r, 1);
                values << g->TextMatrix(r, valueCol).toDouble();
                EXPECT_FALSE(d.w(g)->CellLocked(r, valueCol)) << "an added row is the user's";
            }
            EXPECT_EQ(names, c.added);
            EXPECT_EQ(values, c.firstValues);
            if (!c.glass) {
                for (int r = blank; r < g->Rows(); ++r)
                    EXPECT_EQ(g->TextMatrix(r, MasterDataTables::MaterialPicture), QString()) << "no picture shown";
            }
            const bool full = g->Rows() - g->FixedRows() == MasterDataTables::MaxDataRows;
            EXPECT_EQ(g->Rows(), blank + int(c.added.size()) + (full ? 0 : 1)) << "no row between, one blank row after";
            if (!full) {
                EXPECT_TRUE(d.w(g)->CellLocked(lastRow(g), 2)) << "the new row takes a name first";
            }
            EXPECT_EQ(prompts(messages), c.message.isEmpty() ? QStringList() : QStringList{c.message});

            // The save question when rows were added; a paste that added
            // none changed nothing.
            messages.Answer({MessageBoxService::Yes});
            EXPECT_TRUE(d->CloseClick());
            EXPECT_EQ(messages.Messages().size(), (c.message.isEmpty() ? 0 : 1) + (c.added.isEmpty() ? 0 : 1))
                << "no fault after はい";
        }
        QStringList stored;
        for (const MasterDataTables::Row& row : MasterDataTables::LoadRows(userTable, layout, false)) {
            stored << row.Texts.value(0);
            if (!c.glass) {
                EXPECT_EQ(row.Texts.value(MasterDataTables::MaterialPicture - 1), QString()) << "no picture stored";
            }
        }
        EXPECT_EQ(stored, before + c.added);
        Dialog again;
        FlexGrid* g = c.glass ? again->fgGlassClass : again->fgMaterial;
        const int shown = lastRow(g) - (g->TextMatrix(lastRow(g), 1).isEmpty() ? 1 : 0);
        if (!c.added.isEmpty()) {
            EXPECT_EQ(g->TextMatrix(shown, 1), c.added.last()) << "shown at the next opening";
        }
    }
}
