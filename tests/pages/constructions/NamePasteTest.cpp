// Names pasted on the constructions page by Ctrl+V through the clipboard:
// onto the selected symbol cell of the list, over the selected text of the
// symbol box, onto the selected material name of a layer. A name is taken
// as the page's other routes take it, or refused with a word and kept; the
// list, the box and the stored document then agree.
#include "ConstructionsPageFixture.h"
#include "support/UserEntry.h"

#include "model/clsWall.h"
#include "model/clsWalls.h"

#include <QClipboard>
#include <QLineEdit>

namespace {

class NamePaste : public ConstructionsPageFixture
{
protected:
    // The construction of a kind named Name, the page shown again on its
    // tab (TabIndex) with its list row current.
    void showConstruction(int TabIndex, const QString& Name)
    {
        close();
        world.AddWall(TabIndex + 1, Name);
        open();
        page->tabPage->setCurrentIndex(TabIndex);
        ASSERT_EQ(page->fgList->TextMatrix(listRow(0), 1), Name);
    }
    // The clipboard holding Text; a null text leaves it empty.
    static void setClipboard(const QString& Text)
    {
        if (Text.isNull())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setText(Text);
    }
    QString shown() const { return world.main.StatusMessages.join(T(" | ")); }
    // The construction's name as the document holds it after the page's
    // store, a save and a reopen; the page shows it again in its list and box.
    QString storedName(int TabIndex)
    {
        saveAndReopen();
        page->tabPage->setCurrentIndex(TabIndex);
        const auto wall = world.walls().ItemByIndex(1);
        if (!wall)
            return T("(none)");
        EXPECT_EQ(page->fgList->TextMatrix(listRow(0), 1), wall->Name());
        EXPECT_EQ(page->txtWallName[size_t(TabIndex)]->text(), wall->Name());
        return wall->Name();
    }

    struct Pasted {
        const char* what;
        QString text;   // null: an empty clipboard
        QString after;  // the name shown and stored
        QString word;   // the word shown; empty: none
    };
};

const QString Kept = QStringLiteral("kept");
const QString Required = QString::fromUtf8("記号は空にできません。元の値のままです。");
// The word of a paste onto a cell whose one value the name rule refused.
const QString RequiredInPaste =
    QString::fromUtf8("貼り付ける 1 行は貼り付けていません。\n\n記号は空にできないため、貼り付ける 1 行目は貼り付けていません。");
const QString LineBreaksAlone = QString::fromUtf8("入力されたのが改行や制御文字だけのため、元の文字列のままです。");

// The selected (not editing) symbol cell of 'OW-01 RC外壁': a name pasted
// renames the construction, shown in the list and the box and stored; a
// line break, a tab or blanks alone are refused, named in the paste's word
// with the name rule's reason, and the symbol kept; an empty clipboard
// changes nothing.
TEST_F(NamePaste, OntoTheListsSymbolCell)
{
    const QString name = T("OW-01 RC外壁");
    // The word: the paste's box.
    const Pasted pastes[] = {
        {"CR LF", T("\r\n"), Kept, RequiredInPaste},
        {"LF", T("\n"), Kept, RequiredInPaste},
        {"a tab", T("\t"), Kept, RequiredInPaste},
        {"a blank", T(" "), Kept, RequiredInPaste},
        {"two blanks", T("  "), Kept, RequiredInPaste},
        {"U+3000", QString(QChar(0x3000)), Kept, RequiredInPaste},
        {"an empty clipboard", QString(), Kept, QString()},
        {"NEWNAME", T("NEWNAME"), T("NEWNAME"), QString()},
        {"a name with its line break", T("OW-02 ALC\r\n"), T("OW-02 ALC"), QString()},
    };
    for (const Pasted& p : pastes) {
        SCOPED_TRACE(p.what);
        showConstruction(2, name);
        world.main.StatusMessages.clear();
        setClipboard(p.text);
        FlexGrid* list = page->fgList;
        list->setFocus();
        QApplication::processEvents();
        list->Select(listRow(0), 1);
        const auto boxes = world.messages.Messages().size();
        world.messages.Answer({MessageBoxService::OK});
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
        QStringList words;
        for (auto i = boxes; i < world.messages.Messages().size(); ++i)
            words << world.messages.Messages().at(i).prompt;
        const QString after = p.after == Kept ? name : p.after;
        EXPECT_EQ(list->EditWindow(), nullptr);
        EXPECT_EQ(list->TextMatrix(listRow(0), 1), after);
        EXPECT_EQ(page->txtWallName[2]->text(), after);
        EXPECT_EQ(words, p.word.isEmpty() ? QStringList() : QStringList{p.word});
        EXPECT_FALSE(shown().contains(T("元の"))) << shown().toStdString();
        EXPECT_EQ(storedName(2), after);
        EXPECT_EQ(world.walls().Count(), 1);
        close();
        world.walls().Remove(world.walls().ItemByIndex(1)->ID());
        open();
    }
}

// The symbol box of 'E-01 庇 600' (eaves), its whole text selected: blanks or
// a tab alone pasted over it are refused with the name rule's word when the
// box is left, a line break alone at once by the text rule; an empty
// clipboard changes nothing; the construction keeps a symbol that is not
// blank after a save and a reopen. A name pasted renames it in the list too.
TEST_F(NamePaste, OverTheSelectedSymbolBox)
{
    const QString name = T("E-01 庇 600");
    const Pasted pastes[] = {
        {"a blank", T(" "), Kept, Required},
        {"two blanks", T("  "), Kept, Required},
        {"U+3000", QString(QChar(0x3000)), Kept, Required},
        {"a tab", T("\t"), Kept, Required},
        {"CR LF", T("\r\n"), Kept, LineBreaksAlone},
        {"an empty clipboard", QString(), Kept, QString()},
        {"NEWNAME", T("NEWNAME"), T("NEWNAME"), QString()},
    };
    for (const Pasted& p : pastes) {
        SCOPED_TRACE(p.what);
        showConstruction(0, name);
        world.main.StatusMessages.clear();
        setClipboard(p.text);
        QLineEdit* box = page->txtWallName[0];
        box->setFocus();
        QApplication::processEvents();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        if (p.text.isNull()) {
            EXPECT_EQ(box->text(), name);
        }
        // Leaving the box stores the symbol.
        page->fgList->setFocus();
        QApplication::processEvents();
        const QString after = p.after == Kept ? name : p.after;
        EXPECT_EQ(box->text(), after);
        EXPECT_EQ(page->fgList->TextMatrix(listRow(0), 1), after);
        if (p.word.isEmpty()) {
            EXPECT_FALSE(shown().contains(T("元の"))) << shown().toStdString();
        } else {
            EXPECT_TRUE(world.main.StatusMessages.contains(p.word)) << shown().toStdString();
        }
        EXPECT_EQ(storedName(0), after);
        close();
        world.walls().Remove(world.walls().ItemByIndex(1)->ID());
        open();
    }
}

// A paste onto the selected material name of a layer that leaves nothing
// for the name (a line break or a tab alone) keeps the name, names the
// value in its word with the reason and stores the layer so.
TEST_F(NamePaste, OntoALayersMaterialName)
{
    const int concrete = materialNumber("コンクリート");
    ASSERT_GT(concrete, 0);
    page->tabPage->setCurrentIndex(2);
    page->NewWallClick();
    FlexGrid* grid = layers();
    const int r1 = grid->FixedRows();
    // The material's number typed into its cell, as a user enters it.
    grid->setFocus();
    grid->Select(r1, 1);
    UserEntry::TypeKeys(grid, QString::number(concrete));
    QTest::keyClick(UserEntry::KeyTarget(grid), Qt::Key_Return);
    ASSERT_EQ(grid->TextMatrix(r1, 2), T("コンクリート"));

    const QString word = T("貼り付ける 1 行は貼り付けていません。\n\n材料名は空にできないため、貼り付ける 1 行目は貼り付けていません。");
    const struct {
        const char* what;
        QString text;
    } pastes[] = {
        {"CR LF", QStringLiteral("\r\n")},
        {"LF", QStringLiteral("\n")},
        {"CR", QStringLiteral("\r")},
        {"NEL", QString(QChar(0x85))},
        {"a tab", QStringLiteral("\t")},
        {"U+3000", QString(QChar(0x3000))},
    };
    for (const auto& p : pastes) {
        world.main.StatusMessages.clear();
        QGuiApplication::clipboard()->setText(p.text);
        grid->setFocus();
        grid->Select(r1, 2);
        const auto boxes = world.messages.Messages().size();
        world.messages.Answer({MessageBoxService::OK});
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(grid->EditWindow(), nullptr) << p.what;
        EXPECT_EQ(grid->TextMatrix(r1, 2), T("コンクリート")) << p.what;
        ASSERT_EQ(world.messages.Messages().size(), boxes + 1) << p.what;
        EXPECT_EQ(world.messages.Messages().last().prompt, word) << p.what;
        EXPECT_FALSE(shown().contains(T("元の"))) << p.what << ": " << shown().toStdString();
    }

    bool cancel = false;
    page->DataUpdate(cancel);
    ASSERT_FALSE(cancel);
    close();
    ASSERT_TRUE(world.SaveAndReopen());
    auto wall = world.walls().ItemByIndex(1);
    ASSERT_TRUE(wall);
    ASSERT_EQ(wall->LayerCount(), 1);
    EXPECT_EQ(wall->Layer(0).Name, T("コンクリート"));
}

} // namespace
