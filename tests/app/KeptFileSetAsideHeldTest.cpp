// A kept file that the user's いいえ sets aside is renamed only while its
// name names the file the answer looked at (held open as the user's own
// regular file): another of the user's files given the name meanwhile (one
// renamed over it, a link put in its place) stays where it is, under its
// name, and the word names the kept file as left alone; the entry stays.

#include "app/modKeptEdits.h"
#include "app/modUserDataFiles.h"
#include "data/DocumentTestSupport.h"
#include "data/clsRegistry.h"
#include "platform/DaoDatabase.h"
#include "platform/RegularFile.h"
#include "platform/ScriptedMessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

class KeptFileSetAsideHeldTest : public ::testing::Test
{
protected:
    void SetUp() override { clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath(QStringLiteral("registry.ini"))); }
    void TearDown() override { clsRegistry::SetStorageFile(HKEY_CURRENT_USER, QString()); }
    QTemporaryDir dir;
};

TEST_F(KeptFileSetAsideHeldTest, TheDeclinedFileIsSetAsideOnlyWhileItsNameNamesTheFileHeld)
{
    const QString kept = dir.filePath(QStringLiteral("office.unsaved-20260101-000000.qvdat"));
    const QString other = dir.filePath(QStringLiteral("other.qvdat"));
    const auto byName = [](const QString& from, const QString& to) {
        return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    const struct
    {
        const char* what;
        std::function<bool()> swap;
        bool setAside;
    } cases[] = {
        {"left alone", [] { return true; }, true},
        {"another file renamed over its name", [&] { return byName(other, kept); }, false},
        {"a link to another file in its place", [&] { return QFile::remove(kept) && QFile::link(other, kept); }, false},
    };
    clsRegistry& registry = clsRegistry::Program();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("*.qvdat*")}, QDir::Files | QDir::System))
            QFile::remove(dir.filePath(name));
        writeBytes(kept, QByteArray("kept"));
        writeBytes(DaoDatabase::JournalName(kept), QByteArray("journal"));
        writeBytes(other, QByteArray("other"));
        modKeptEdits::Add(registry, modKeptEdits::Record::KeptFile(modKeptEdits::Kind::Document, kept, QString()));
        ScriptedMessageBox box;
        bool done = false;
        {
            const RegularFile::Hold held({kept, DaoDatabase::JournalName(kept)});
            ASSERT_TRUE(c.swap());
            done = modKeptEdits::SetDeclinedAside(registry, modKeptEdits::DocumentValueName, kept);
        }
        EXPECT_EQ(c.setAside, done);
        const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("*.declined-*")}, QDir::Files);
        if (c.setAside) {
            EXPECT_EQ(aside.size(), 2) << aside.join(u'|').toStdString(); // the file and its journal
            EXPECT_FALSE(RegularFile::Exists(kept));
            continue;
        }
        EXPECT_TRUE(aside.isEmpty()) << aside.join(u'|').toStdString();
        // The other file stands at the kept file's name, untouched; the
        // journal stays beside it.
        EXPECT_EQ(fileBytes(kept), QByteArray("other"));
        EXPECT_EQ(fileBytes(DaoDatabase::JournalName(kept)), QByteArray("journal"));
        ASSERT_EQ(box.Messages().size(), 1);
        EXPECT_TRUE(box.Messages().first().prompt.contains(RegularFile::NotOwnRegularText(kept)))
            << box.Messages().first().prompt.toStdString();
        const auto entries = modKeptEdits::List(registry, modKeptEdits::DocumentValueName);
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.File == kept; }));
        modKeptEdits::Remove(registry, modKeptEdits::DocumentValueName, kept);
    }
}

} // namespace
