// Saves that fail through the real main window: the document's folder gone,
// the temporary folder full. A failed save never costs an edit, and the
// program goes on working with the document.

#include "MainWindowFixture.h"

#include "data/GeneralDataItems.h"
#include "data/clsDocumentGeneral.h"
#include "support/FileSizeLimit.h"

namespace {

QString generalText(qint32 id)
{
    clsDocumentGeneral general;
    return general.ValueText(id);
}

void setGeneralText(qint32 id, const QString& text)
{
    clsDocumentGeneral general;
    general.SetValueText(id, text);
    clsDataDocument::Current()->DataAccess().SetModified(true);
}

TEST_F(MainWindowTest, ADocumentWhoseFolderVanishedKeepsItsEditsAndSavesElsewhere)
{
    frmMain& w = start();
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("stick"))));
    saveAs(QStringLiteral("stick/office.qvkel"));
    w.ShowDocumentPage(6);
    setGeneralText(gdiAreaPointName, QStringLiteral("港区"));
    ASSERT_TRUE(QDir().rename(path(QStringLiteral("stick")), path(QStringLiteral("pulled"))));

    messages.Answer({MessageBoxService::Cancel});
    w.CommandDo(QStringLiteral("Save"));
    EXPECT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(document());
    EXPECT_TRUE(document()->DataAccess().Modified());
    // The document stays open and editable: pages switch and store.
    w.ShowDocumentPage(1);
    w.ShowDocumentPage(6);
    EXPECT_EQ(w.DocumentPageType(), 6);
    EXPECT_EQ(generalText(gdiAreaPointName), QStringLiteral("港区"));

    const QString elsewhere = saveAs(QStringLiteral("office.qvkel"));
    EXPECT_EQ(document()->DataAccess().FileName(), elsewhere);
    EXPECT_FALSE(document()->DataAccess().Modified());
    EXPECT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w.close());
    // The saved file holds the edit.
    window.reset();
    start(elsewhere);
    EXPECT_EQ(generalText(gdiAreaPointName), QStringLiteral("港区"));
}

} // namespace
