#include "app/modLeftOverScratch.h"

#include "app/modKeptEdits.h"
#include "app/modUserDataFiles.h"
#include "data/RegistryListLock.h"
#include "data/TempFileRecords.h"
#include "data/WorkingCopyOwner.h"
#include "data/clsFileAccess.h"
#include "data/clsRegistry.h"
#include "output/book/BookScratchFolder.h"
#include "platform/DaoError.h"
#include "platform/FileShareLock.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace modLeftOverScratch {

namespace {

// A path as it is compared with the records: the file's canonical path
// when it exists.
QString samePath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// The paths listed in the working-copy records of the three lists.
QSet<QString> listedCopies(clsRegistry& Registry)
{
    const QString missing = QStringLiteral("\t");
    QSet<QString> listed;
    for (const char* prefix :
         {TempFileRecords::DocumentValueName, TempFileRecords::MasterValueName, TempFileRecords::UserDataValueName}) {
        for (int n = 1;; ++n) {
            const QString value = Registry.GetFormSetting(nullptr, QString::fromLatin1(prefix) + QString::number(n),
                                                          missing, true, clsRegistry::MainKeyName());
            if (value == missing)
                break;
            if (!value.isEmpty())
                listed.insert(samePath(value));
        }
    }
    return listed;
}

} // namespace

void RemoveUnlistedWorkingCopies(clsRegistry& Registry, const QDateTime& RunStart)
{
    const QString folder = Registry.TempFolder();
    const QDir temp(folder);
    // The copies, and the companions (in their own folder) that stand for
    // their copies: one left without its copy goes as well.
    const QString companionSuffix = QStringLiteral(".owner");
    QStringList names = temp.entryList({QStringLiteral("PrD*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& companion : QDir(WorkingCopyOwner::OwnersFolder(folder))
                                        .entryList({QStringLiteral("PrD*.tmp") + companionSuffix},
                                                   QDir::Files | QDir::Hidden | QDir::System))
        names << companion.chopped(companionSuffix.size());
    if (names.isEmpty())
        return;
    const QSet<QString> listed = listedCopies(Registry);
    QSet<QString> seen;
    for (const QString& name : names) {
        const QString path = temp.absoluteFilePath(name);
        if (seen.contains(path))
            continue;
        seen.insert(path);
        if (!TempFileRecords::IsWorkingCopyName(path, folder) || listed.contains(samePath(path)))
            continue;
        const bool hasCompanion = WorkingCopyOwner::HasCompanion(path);
        // Only the user's own regular files, not through a link.
        struct stat info;
        const QString checked = QFileInfo::exists(path) || !hasCompanion ? path : WorkingCopyOwner::CompanionName(path);
        if (::lstat(QFile::encodeName(checked).constData(), &info) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::getuid())
            continue;
        if (hasCompanion) {
            WorkingCopyOwner::RemoveIfUnowned(path); // kept while a live process owns it
            continue;
        }
        if (QFileInfo(path).lastModified() >= RunStart.addSecs(-MakingSeconds))
            continue;
        if (TempFileRecords::WorkingCopyInUse(path))
            continue;
        QFile::remove(path); // one that cannot be removed stays for a later run
    }
}

namespace {

QString recordName(int n)
{
    QString name = QString::fromLatin1(SaveScratchValueName);
    if (n > 1)
        name += QString::number(n);
    return name;
}

QString readRecord(clsRegistry& registry, int n)
{
    return registry.GetFormSetting(nullptr, recordName(n), QString(), true, clsRegistry::MainKeyName());
}

QString recordText(const modDataAccess::WaitingScratch& r)
{
    QJsonArray a{r.Scratch, r.FileName};
    if (r.Known)
        a << modKeptEdits::VersionLine(*r.Known, QString());
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// The record a value holds; no scratch file when it is not whole (a
// settings file cut where it was written). A version not whole is none.
modDataAccess::WaitingScratch recordOf(const QString& text)
{
    const QJsonArray a = QJsonDocument::fromJson(text.toUtf8()).array();
    if (a.size() != 2 && a.size() != 3)
        return {};
    modDataAccess::WaitingScratch r{a.at(0).toString(), a.at(1).toString(), std::nullopt};
    if (a.size() == 3)
        r.Known = modKeptEdits::VersionFromLine(a.at(2).toString());
    return r;
}

QList<modDataAccess::WaitingScratch> readRecords(clsRegistry& registry)
{
    QList<modDataAccess::WaitingScratch> all;
    for (int n = 1;; ++n) {
        const QString text = readRecord(registry, n);
        if (text.isEmpty())
            break;
        all << recordOf(text);
    }
    return all;
}

// Writes the list, one value a record, and empties the values after it.
void storeRecords(clsRegistry& registry, const QList<modDataAccess::WaitingScratch>& all)
{
    int n = 1;
    for (const modDataAccess::WaitingScratch& r : all)
        registry.SaveFormSetting(nullptr, recordName(n++), recordText(r), true, clsRegistry::MainKeyName());
    for (; !readRecord(registry, n).isEmpty(); ++n)
        registry.SaveFormSetting(nullptr, recordName(n), QString(), true, clsRegistry::MainKeyName());
}

QString recordsText()
{
    return QStringLiteral("保存の途中の変更の記録");
}

void changeRecords(clsRegistry& registry, std::function<void(QList<modDataAccess::WaitingScratch>&)> change)
{
    RegistryListLock::Change(recordsText(), [registry, change]() mutable {
        QList<modDataAccess::WaitingScratch> all = readRecords(registry);
        change(all);
        storeRecords(registry, all);
    });
}

void forget(clsRegistry& registry, const QString& scratch)
{
    changeRecords(registry, [scratch](QList<modDataAccess::WaitingScratch>& all) {
        all.removeIf([&](const modDataAccess::WaitingScratch& r) { return r.Scratch == scratch || r.Scratch.isEmpty(); });
    });
}

// Whether Path is a file of the user's own, regular (not through a link).
bool ownRegularFile(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode)
           && info.st_uid == ::getuid();
}

// Keeps the edits the scratch file (held by the caller) holds as the
// document's kept edits, made on Known: true when they are kept, or when it
// holds no whole document (nothing to keep); false when no place took them.
bool keepScratch(clsRegistry& registry, const QString& scratch, const QString& document,
                 const std::optional<FileVersion>& known)
{
    // A save killed while it wrote the file left no whole document.
    try {
        QStringList tables;
        QList<qint32> counts;
        clsFileAccess().ReadTableList(scratch, tables, counts);
    } catch (...) {
        return true;
    }
    const QDateTime written = QFileInfo(scratch).lastModified();
    QString base = QFileInfo(document).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("物件");
    QStringList folders{QFileInfo(scratch).absolutePath(), QDir::homePath(), registry.TempFolder()};
    for (QString& folder : folders)
        folder = QDir::cleanPath(folder);
    folders.removeDuplicates();
    QStringList why;
    for (const QString& folder : std::as_const(folders)) {
        int error = 0;
        const QString keep = modUserDataFiles::CreateKeepFile(
            folder, QDir(folder).filePath(base + QStringLiteral(".qvdat")), QStringLiteral("unsaved"), written, &error);
        if (keep.isEmpty()) {
            why << QLatin1Char('\'') + folder + QStringLiteral("' にファイルを作成できません。")
                       + (error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString());
            continue;
        }
        try {
            clsFileAccess().FileToDatabase(scratch, keep, nullptr);
        } catch (const DaoError& e) {
            why << e.Description();
            QFile::remove(keep);
            continue;
        } catch (...) {
            QFile::remove(keep);
            continue;
        }
        // The offer says when the edits were saved.
        if (QFile file(keep); file.open(QIODevice::ReadWrite))
            file.setFileTime(written, QFileDevice::FileModificationTime);
        modKeptEdits::Add(registry, modKeptEdits::DocumentValueName, {keep, document, false, known});
        why.prepend(QLatin1Char('\'') + document + QStringLiteral("' の保存の途中で終了した実行の変更を、'") + scratch
                    + QStringLiteral("' から '") + keep + QStringLiteral("' に残しました。"));
        qWarning().noquote() << why.join(QLatin1Char('\n'));
        return true;
    }
    why.prepend(QLatin1Char('\'') + document + QStringLiteral("' の保存の途中で終了した実行の変更は、'") + scratch
                + QStringLiteral("' にそのまま残ります。"));
    qWarning().noquote() << why.join(QLatin1Char('\n'));
    return false;
}

// The registry the watch records in (none while no watch is in place).
clsRegistry* watched = nullptr;

} // namespace

QList<modDataAccess::WaitingScratch> WaitingScratches(clsRegistry& Registry)
{
    return readRecords(Registry);
}

void WatchSaveScratch(clsRegistry& Registry)
{
    watched = &Registry;
    modDataAccess::ScratchWatch watch;
    watch.Question = [](const modDataAccess::WaitingScratch& Scratch, bool Waiting) {
        if (!watched)
            return;
        if (!Waiting) {
            forget(*watched, Scratch.Scratch);
            return;
        }
        changeRecords(*watched, [Scratch](QList<modDataAccess::WaitingScratch>& all) {
            all.removeIf([&](const modDataAccess::WaitingScratch& r) { return r.Scratch == Scratch.Scratch; });
            all << Scratch;
        });
    };
    watch.LeftOver = [](const QString& Scratch, const QString& FileName) {
        if (!watched)
            return true;
        const QString scratch = QFileInfo(Scratch).absoluteFilePath();
        // Its record, when the settings took one, knows the version.
        std::optional<FileVersion> known;
        bool recorded = false;
        for (const modDataAccess::WaitingScratch& r : readRecords(*watched))
            if (QFileInfo(r.Scratch).absoluteFilePath() == scratch) {
                known = r.Known;
                recorded = true;
            }
        if (!ownRegularFile(Scratch) || !keepScratch(*watched, Scratch, FileName, known))
            return false;
        if (recorded)
            forget(*watched, Scratch);
        return true;
    };
    modDataAccess::SetScratchWatch(std::move(watch));
}

void EndWatch()
{
    watched = nullptr;
    modDataAccess::SetScratchWatch({});
}

void KeepRecordedScratches(clsRegistry& Registry)
{
    for (const modDataAccess::WaitingScratch& r : readRecords(Registry)) {
        // Only a save's scratch file, of the user's own, regular; a record
        // of any other file (the settings are the user's to edit) goes.
        const QString name = QFileInfo(r.Scratch).fileName();
        if (r.Scratch.isEmpty() || !name.startsWith(QStringLiteral("~~~")) || !ownRegularFile(r.Scratch)) {
            forget(Registry, r.Scratch);
            continue;
        }
        // Held while it is kept: a save of the document by another
        // instance meanwhile leaves it alone. One that a running instance
        // holds waits with its question.
        FileShareLock probe;
        if (!probe.OpenWriteDenyWrite(r.Scratch, false))
            continue;
        if (!keepScratch(Registry, r.Scratch, r.FileName, r.Known))
            continue;
        QFile::remove(r.Scratch);
        forget(Registry, r.Scratch);
    }
}

void RemoveLeftOvers(clsRegistry& Registry, const QDateTime& RunStart)
{
    BookScratchFolder::RemoveLeftOvers();
    RemoveUnlistedWorkingCopies(Registry, RunStart);
    KeepRecordedScratches(Registry);
}

} // namespace modLeftOverScratch
