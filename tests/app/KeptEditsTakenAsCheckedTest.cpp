// はい to kept edits opens the kept file that the start checked as the
// user's own regular file, read through the one descriptor checked: a file
// of the user's with other edits renamed over its name right after the
// check (as another program, or another Kel, could) is not what opens, for
// a new document's edits, a saved document's and the master data's alike.

#include "DocumentAzimuthEdit.h"
#include "MainWindowFixture.h"
#include "MasterDataItem.h"

#include "app/modKeptEdits.h"
#include "data/clsDataMaster.h"
#include "platform/FileReadSeam.h"

#include <cstdio>

namespace {

class KeptEditsTakenAsCheckedTest : public MainWindowTest
{
protected:
    // Other renamed over Kept right before the program first reads Kept's
    // bytes (after its check); Swapped says it was.
    static FileReadSeam renameOverAtItsRead(const QString& Other, const QString& Kept, bool& Swapped)
    {
        return FileReadSeam([&Swapped, Other, Kept](FileReadSeam::Moment When, const QString& Path) {
            if (When == FileReadSeam::Moment::BeforeBytes && Path == Kept && !Swapped)
                Swapped = ::rename(QFile::encodeName(Other).constData(), QFile::encodeName(Kept).constData()) == 0;
        });
    }
};

TEST_F(KeptEditsTakenAsCheckedTest, TheEditsOfTheFileCheckedOpenWhateverItsNameNamesAfterTheCheck)
{
    for (const QString& name : {QString(), QStringLiteral("office.qvkel")}) {
        SCOPED_TRACE(name.isEmpty() ? "a new document" : "a saved document");
        // Another kept file of the user's, with other edits, set apart
        // from the record: the file put in the kept file's place.
        const QString other = path(QStringLiteral("other.qvdat"));
        {
            frmMain& w = start();
            if (!name.isEmpty())
                saveAs(name);
            TypeAzimuthCorrection(w, QStringLiteral("3"));
            w.CloseUnattended();
            window.reset();
            ASSERT_EQ(keptDocuments().size(), 1);
            const QString kept = keptDocuments().first().File;
            modKeptEdits::Remove(clsRegistry::Program(), modKeptEdits::DocumentValueName, kept);
            ASSERT_EQ(::rename(QFile::encodeName(kept).constData(), QFile::encodeName(other).constData()), 0);
        }
        const QString kept = keepAnEditedDocument(name);
        ASSERT_FALSE(kept.isEmpty());
        bool swapped = false;
        const FileReadSeam seam = renameOverAtItsRead(other, kept, swapped);
        messages.Answer({MessageBoxService::Yes});
        start();
        ASSERT_TRUE(swapped);
        ASSERT_TRUE(document()) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
        EXPECT_TRUE(document()->DataAccess().Modified());
        // The next case's files come fresh.
        messages.Answer({MessageBoxService::No});
        EXPECT_TRUE(window->close());
        window.reset();
        for (const modKeptEdits::Record& e : keptDocuments()) {
            QFile::remove(e.File);
            modKeptEdits::Remove(clsRegistry::Program(), modKeptEdits::DocumentValueName, e.File);
        }
        QFile::remove(kept);
        if (HasFailure())
            return;
    }
}

TEST_F(KeptEditsTakenAsCheckedTest, TheMasterEditsOfTheFileCheckedOpenWhateverItsNameNamesAfterTheCheck)
{
    keepMasterEditsAtAnExitWithTheFolderAway(QStringLiteral("13,7"), 201);
    const QList<modKeptEdits::Record> entries = modKeptEdits::List(clsRegistry::Program(), modKeptEdits::MasterValueName);
    ASSERT_EQ(entries.size(), 1);
    const QString kept = entries.first().File;
    const QString other = path(QStringLiteral("other.qvdat"));
    ASSERT_TRUE(QFile::copy(kept, other));
    ASSERT_EQ(MasterItemIn(other, 201, QStringLiteral("21,22")), QStringLiteral("21,22"));
    bool swapped = false;
    const FileReadSeam seam = renameOverAtItsRead(other, kept, swapped);
    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_TRUE(swapped);
    ASSERT_TRUE(clsDataMaster::Current());
    EXPECT_TRUE(clsDataMaster::Current()->DataAccess().Modified());
    EXPECT_EQ(MasterItem(clsDataMaster::Current()->rs一般データ.Clone()), QStringLiteral("13,7"));
}

} // namespace
