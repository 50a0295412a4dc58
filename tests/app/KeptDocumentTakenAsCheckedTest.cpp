// はい to kept document edits opens the kept file that the start checked as
// the user's own regular file, read through the one descriptor checked: a
// file of the user's with other edits renamed over its name right after the
// check (as another program, or another Kel, could) is not what opens, for
// a new document's edits and for a saved document's alike.

#include "DocumentAzimuthEdit.h"
#include "MainWindowFixture.h"

#include "app/modKeptEdits.h"
#include "platform/FileReadSeam.h"

#include <cstdio>

namespace {

class KeptDocumentTakenAsCheckedTest : public MainWindowTest
{
};

TEST_F(KeptDocumentTakenAsCheckedTest, TheEditsOfTheFileCheckedOpenWhateverItsNameNamesAfterTheCheck)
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
            const QString kept = keptDocuments().first().Kept;
            modKeptEdits::Remove(clsRegistry::Program(), modKeptEdits::DocumentValueName, kept);
            ASSERT_EQ(::rename(QFile::encodeName(kept).constData(), QFile::encodeName(other).constData()), 0);
        }
        const QString kept = keepAnEditedDocument(name);
        ASSERT_FALSE(kept.isEmpty());
        bool swapped = false;
        const FileReadSeam seam([&](FileReadSeam::Moment When, const QString& Path) {
            if (When == FileReadSeam::Moment::BeforeBytes && Path == kept && !swapped)
                swapped = ::rename(QFile::encodeName(other).constData(), QFile::encodeName(kept).constData()) == 0;
        });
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
        for (const modKeptEdits::Entry& e : keptDocuments()) {
            QFile::remove(e.Kept);
            modKeptEdits::Remove(clsRegistry::Program(), modKeptEdits::DocumentValueName, e.Kept);
        }
        QFile::remove(kept);
        if (HasFailure())
            return;
    }
}

} // namespace
