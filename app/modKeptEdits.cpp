#include "app/modKeptEdits.h"

#include "app/modUserDataFiles.h"
#include "data/RegistryListLock.h"
#include "data/clsRegistry.h"
#include "platform/DaoDatabase.h"
#include "platform/MessageBoxService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace modKeptEdits {

namespace {

QString valueName(const char* name, const char* part, int n)
{
    QString value = QString::fromLatin1(name) + QString::fromLatin1(part);
    if (n > 1)
        value += QString::number(n);
    return value;
}

QString read(clsRegistry& registry, const QString& value)
{
    return registry.GetFormSetting(nullptr, value, QString(), true, clsRegistry::MainKeyName());
}

void write(clsRegistry& registry, const QString& value, const QString& text)
{
    registry.SaveFormSetting(nullptr, value, text, true, clsRegistry::MainKeyName());
}

// A list's rows: one text per part of the value names (the first part,
// "", never empty in a row).
using Parts = std::initializer_list<const char*>;
constexpr Parts kEntryParts = {"", "Source", "FromDialog", "Version"};

// A version as one line: its size, its digest in hexadecimal ("-" for
// none), its device, inode and modification and change times (in
// nanoseconds), then the kept file's path.
QString versionText(const std::optional<FileVersion>& version, const QString& kept)
{
    if (!version)
        return QString();
    const FileVersion& v = *version;
    return QStringList{QString::number(v.size),
                       v.digest.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(v.digest.toHex()),
                       QString::number(v.device), QString::number(v.inode), QString::number(v.modifiedNs),
                       QString::number(v.changedNs), kept}
        .join(QLatin1Char(' '));
}

// The version a value holds for the kept file; none when it is empty, names
// another kept file or is not whole (a settings file cut where it was
// written).
std::optional<FileVersion> versionOf(const QString& text, const QString& kept)
{
    QString tail;
    std::optional<FileVersion> version = VersionFromLine(text, &tail);
    if (tail != kept)
        return std::nullopt;
    return version;
}

} // namespace

QString VersionLine(const FileVersion& Version, const QString& Tail)
{
    return versionText(Version, Tail);
}

std::optional<FileVersion> VersionFromLine(const QString& Line, QString* Tail)
{
    const QString& text = Line;
    const QStringList fields = text.section(QLatin1Char(' '), 0, 5).split(QLatin1Char(' '));
    if (Tail)
        *Tail = text.section(QLatin1Char(' '), 6);
    if (fields.size() != 6)
        return std::nullopt;
    FileVersion v;
    bool ok[5] = {};
    v.size = fields[0].toLongLong(&ok[0]);
    v.device = fields[2].toULongLong(&ok[1]);
    v.inode = fields[3].toULongLong(&ok[2]);
    v.modifiedNs = fields[4].toLongLong(&ok[3]);
    v.changedNs = fields[5].toLongLong(&ok[4]);
    if (fields[1] != QLatin1String("-")) {
        v.digest = QByteArray::fromHex(fields[1].toLatin1());
        if (v.digest.size() != QCryptographicHash::hashLength(QCryptographicHash::Sha1)
            || v.digest.toHex() != fields[1].toLatin1())
            return std::nullopt;
    }
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }))
        return std::nullopt;
    return v;
}

namespace {

QList<QStringList> rows(clsRegistry& registry, const char* name, Parts parts)
{
    QList<QStringList> all;
    for (int n = 1;; ++n) {
        QStringList row;
        for (const char* part : parts)
            row << read(registry, valueName(name, part, n));
        if (row.first().isEmpty())
            break;
        all << row;
    }
    return all;
}

// Writes the whole list; the values after its end are emptied as far as
// they were set.
void store(clsRegistry& registry, const char* name, Parts parts, const QList<QStringList>& all)
{
    int n = 1;
    for (const QStringList& row : all) {
        int i = 0;
        for (const char* part : parts) {
            // An empty text is written only over one that is set: a list
            // holds no empty value it never needed.
            const QString value = valueName(name, part, n);
            const QString text = row.value(i++);
            if (!text.isEmpty() || !read(registry, value).isEmpty())
                write(registry, value, text);
        }
        ++n;
    }
    for (;; ++n) {
        bool set = false;
        for (const char* part : parts)
            set = set || !read(registry, valueName(name, part, n)).isEmpty();
        if (!set)
            break;
        for (const char* part : parts)
            write(registry, valueName(name, part, n), QString());
    }
}

} // namespace

QString SamePath(const QString& Path)
{
    return QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
}

Record Record::KeptFile(Kind kind, const QString& file, const QString& source,
                        const std::optional<FileVersion>& version, bool fromDialog)
{
    Record r;
    r.kind = kind;
    r.state = State::Kept;
    r.File = file;
    r.Source = source;
    r.FromMasterDataDialog = fromDialog;
    r.Version = version;
    return r;
}

Record Record::NotKeptAt(const QString& time, const QString& source, const QString& why, const QString& first)
{
    Record r;
    r.kind = Kind::Document;
    r.state = State::NotKept;
    r.Source = source;
    r.Time = time;
    r.Why = why;
    r.First = first == time ? QString() : first;
    return r;
}

QString Record::Key() const
{
    if (state != State::NotKept)
        return File;
    // No path holds a NUL: the key of edits kept nowhere is never a file's.
    return QString(QChar(0)) + Time + QChar(0) + Source;
}

Kind KindOf(const char* Name)
{
    const QLatin1String name(Name);
    if (name == QLatin1String(MasterValueName))
        return Kind::MasterData;
    if (name == QLatin1String(UserDataValueName))
        return Kind::UserData;
    return Kind::Document;
}

Kind KindOfSource(const QString& Source)
{
    const QString name = QFileInfo(Source).fileName();
    if (name == QLatin1String(modUserDataFiles::MasterFileName))
        return Kind::MasterData;
    if (name == QLatin1String(modUserDataFiles::UserDataFileName))
        return Kind::UserData;
    return Kind::Document;
}

namespace {

constexpr std::pair<Kind, const char*> kKindTexts[] = {
    {Kind::Document, "document"}, {Kind::MasterData, "master"}, {Kind::UserData, "userdata"}};
constexpr std::pair<State, const char*> kStateTexts[] = {
    {State::Kept, "kept"}, {State::Declined, "declined"}, {State::Scratch, "scratch"}, {State::NotKept, "notkept"}};

template <class T, std::size_t N>
QString textOf(const std::pair<T, const char*> (&texts)[N], T value)
{
    for (const auto& [v, text] : texts)
        if (v == value)
            return QString::fromLatin1(text);
    return QString();
}

template <class T, std::size_t N>
std::optional<T> valueOf(const std::pair<T, const char*> (&texts)[N], const QJsonValue& text)
{
    for (const auto& [v, t] : texts)
        if (text.toString() == QLatin1String(t))
            return v;
    return std::nullopt;
}

QString recordText(const Record& r)
{
    QJsonObject o{{QStringLiteral("kind"), textOf(kKindTexts, r.kind)},
                  {QStringLiteral("state"), textOf(kStateTexts, r.state)},
                  {QStringLiteral("file"), r.File},
                  {QStringLiteral("source"), r.Source}};
    if (r.Version)
        o.insert(QStringLiteral("version"), VersionLine(*r.Version, QString()));
    if (r.FromMasterDataDialog)
        o.insert(QStringLiteral("dialog"), true);
    if (!r.Holds.isEmpty())
        o.insert(QStringLiteral("holds"), r.Holds);
    if (r.Written)
        o.insert(QStringLiteral("written"), VersionLine(*r.Written, QString()));
    if (!r.WrittenTo.isEmpty())
        o.insert(QStringLiteral("writtento"), r.WrittenTo);
    if (r.Saved)
        o.insert(QStringLiteral("saved"), VersionLine(*r.Saved, QString()));
    if (r.SavedAfterAnother)
        o.insert(QStringLiteral("savedafteranother"), true);
    if (!r.Time.isEmpty())
        o.insert(QStringLiteral("time"), r.Time);
    if (!r.Why.isEmpty())
        o.insert(QStringLiteral("why"), r.Why);
    if (!r.First.isEmpty() && r.First != r.Time)
        o.insert(QStringLiteral("first"), r.First);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The entry a value holds; none when it is not whole (a settings file cut
// where it was written) or names no file (edits kept nowhere: no time). A
// version not whole is none.
std::optional<Record> recordFrom(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    const std::optional<Kind> kind = valueOf(kKindTexts, o.value(QStringLiteral("kind")));
    const std::optional<State> state = valueOf(kStateTexts, o.value(QStringLiteral("state")));
    Record r;
    r.File = o.value(QStringLiteral("file")).toString();
    r.Time = o.value(QStringLiteral("time")).toString();
    if (!kind || !state || (*state == State::NotKept ? r.Time.isEmpty() : r.File.isEmpty()))
        return std::nullopt;
    r.kind = *kind;
    r.state = *state;
    r.Source = o.value(QStringLiteral("source")).toString();
    r.FromMasterDataDialog = o.value(QStringLiteral("dialog")).toBool(false);
    if (o.contains(QStringLiteral("version")))
        r.Version = VersionFromLine(o.value(QStringLiteral("version")).toString());
    r.Holds = o.value(QStringLiteral("holds")).toString();
    if (o.contains(QStringLiteral("written")))
        r.Written = VersionFromLine(o.value(QStringLiteral("written")).toString());
    r.WrittenTo = o.value(QStringLiteral("writtento")).toString();
    if (o.contains(QStringLiteral("saved")))
        r.Saved = VersionFromLine(o.value(QStringLiteral("saved")).toString());
    r.SavedAfterAnother = o.value(QStringLiteral("savedafteranother")).toBool(false);
    r.Why = o.value(QStringLiteral("why")).toString();
    r.First = o.value(QStringLiteral("first")).toString();
    return r;
}

// A value of the record in this layout as stored: its text, and the entry
// it holds; none when this version cannot read it (a value cut short, a
// kind or a state it does not know: a later version may have written it).
struct Slot
{
    QString text;
    std::optional<Record> record;
};

QList<Slot> currentSlots(clsRegistry& registry)
{
    QList<Slot> all;
    for (int n = 1;; ++n) {
        const QString text = read(registry, valueName(RecordValueName, "", n));
        if (text.isEmpty())
            break;
        all << Slot{text, recordFrom(text)};
    }
    return all;
}

// One entry a file: where a file is listed more than once (two instances
// recorded it at once, or the settings were edited), the last, the newest,
// stands, in its place.
QList<Record> oneEach(const QList<Record>& all)
{
    QHash<QString, qsizetype> last;
    for (qsizetype i = 0; i < all.size(); ++i)
        last.insert(all[i].Key(), i);
    if (last.size() == all.size())
        return all;
    QList<Record> kept;
    kept.reserve(last.size());
    for (qsizetype i = 0; i < all.size(); ++i)
        if (last.value(all[i].Key()) == i)
            kept << all[i];
    return kept;
}

// The entries this version reads of the record in this layout.
QList<Record> currentRecords(const QList<Slot>& stored)
{
    QList<Record> all;
    all.reserve(stored.size());
    for (const Slot& slot : stored)
        if (slot.record)
            all << *slot.record;
    return oneEach(all);
}

// The entries of edits kept nowhere of the earlier layout, each in its one
// value (a JSON array of the time, the source, the reasons and, when it
// differs, the first time), or, older still, the time alone with the source
// and the reasons in companion values. A value cut short is no entry.
QList<Record> earlierNotKept(clsRegistry& registry)
{
    QList<Record> all;
    const char* name = DocumentNotKeptValueName;
    for (int n = 1;; ++n) {
        const QString text = read(registry, valueName(name, "", n));
        if (text.isEmpty())
            break;
        if (text.startsWith(QLatin1Char('['))) {
            const QJsonArray a = QJsonDocument::fromJson(text.toUtf8()).array();
            if ((a.size() == 3 || a.size() == 4) && !a.at(0).toString().isEmpty())
                all << Record::NotKeptAt(a.at(0).toString(), a.at(1).toString(), a.at(2).toString(),
                                         a.at(3).toString());
        } else {
            all << Record::NotKeptAt(text, read(registry, valueName(name, "Source", n)),
                                     read(registry, valueName(name, "Why", n)));
        }
    }
    return all;
}

// Empties the values of the earlier list that were read as entries (moved
// into the record); a value cut short stays as it stands.
void clearEarlierNotKept(clsRegistry& registry)
{
    const char* name = DocumentNotKeptValueName;
    for (int n = 1;; ++n) {
        const QString value = valueName(name, "", n);
        const QString text = read(registry, value);
        if (text.isEmpty())
            break;
        if (text.startsWith(QLatin1Char('['))) {
            const QJsonArray a = QJsonDocument::fromJson(text.toUtf8()).array();
            if ((a.size() == 3 || a.size() == 4) && !a.at(0).toString().isEmpty())
                write(registry, value, QString());
            continue;
        }
        write(registry, value, QString());
        for (const char* part : {"Source", "Why"})
            if (const QString companion = valueName(name, part, n); !read(registry, companion).isEmpty())
                write(registry, companion, QString());
    }
}

// The versions this program wrote, as earlier versions recorded them
// apart: one line a source.
QStringList earlierSavedLines(clsRegistry& registry)
{
    QStringList lines;
    const QJsonArray array = QJsonDocument::fromJson(registry
                                                         .RegGetString(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(),
                                                                       QString::fromLatin1(SavedVersionsValueName),
                                                                       QString())
                                                         .toUtf8())
                                 .array();
    for (const QJsonValue& line : array)
        if (line.isString())
            lines << line.toString();
    return lines;
}

// Gives the kept files' entries of each source the earlier record names
// the version it holds of them, where they carry none of their own.
void withEarlierSaved(QList<Record>& all, const QStringList& lines)
{
    for (const QString& line : lines) {
        const bool afterAnother = line.startsWith(QLatin1Char('~'));
        QString path;
        const std::optional<FileVersion> version = VersionFromLine(afterAnother ? line.mid(1) : line, &path);
        if (!version || version->digest.isEmpty())
            continue;
        path = SamePath(path);
        for (Record& r : all)
            if (r.state == State::Kept && !r.Saved && !r.Source.isEmpty() && SamePath(r.Source) == path) {
                r.Saved = version;
                r.SavedAfterAnother = afterAnother;
            }
    }
}

// The record of the earlier layout: its entries (the kept files' three
// lists, the save's scratch files, then the edits kept nowhere), and the
// versions this program wrote, which go to the kept files' entries.
struct Earlier
{
    QList<Record> records;
    QStringList savedLines;
    bool any() const { return !records.isEmpty() || !savedLines.isEmpty(); }
};

Earlier earlierRecords(clsRegistry& registry)
{
    Earlier earlier;
    QList<Record>& all = earlier.records;
    for (const char* name : {DocumentValueName, MasterValueName, UserDataValueName})
        for (const QStringList& r : rows(registry, name, kEntryParts))
            all << Record::KeptFile(KindOf(name), r.value(0), r.value(1), versionOf(r.value(3), r.value(0)),
                                    r.value(2) == r.value(0));
    for (int n = 1;; ++n) {
        const QString text = read(registry, valueName(SaveScratchValueName, "", n));
        if (text.isEmpty())
            break;
        const QJsonArray a = QJsonDocument::fromJson(text.toUtf8()).array();
        if ((a.size() != 2 && a.size() != 3) || a.at(0).toString().isEmpty())
            continue;
        Record r{KindOfSource(a.at(1).toString()), State::Scratch, a.at(0).toString(), a.at(1).toString()};
        if (a.size() == 3)
            r.Version = VersionFromLine(a.at(2).toString());
        all << r;
    }
    all << earlierNotKept(registry);
    earlier.savedLines = earlierSavedLines(registry);
    return earlier;
}

// Both layouts as one: the earlier layout's entries first (an earlier
// version wrote them before this one wrote any), none twice.
QList<Record> allRecords(const QList<Record>& current, const Earlier& earlierLayout)
{
    if (!earlierLayout.any())
        return current;
    const QList<Record>& earlier = earlierLayout.records;
    QSet<QString> inCurrent;
    for (const Record& r : current)
        inCurrent.insert(r.Key());
    QList<Record> all;
    for (const Record& r : earlier)
        if (!inCurrent.contains(r.Key()))
            all << r;
    all = oneEach(all + current);
    withEarlierSaved(all, earlierLayout.savedLines);
    return all;
}

// Empties the values of the earlier layout.
void clearEarlierLayout(clsRegistry& registry)
{
    store(registry, DocumentValueName, kEntryParts, {});
    store(registry, MasterValueName, kEntryParts, {});
    store(registry, UserDataValueName, kEntryParts, {});
    for (int n = 1;; ++n) {
        const QString value = valueName(SaveScratchValueName, "", n);
        if (read(registry, value).isEmpty())
            break;
        write(registry, value, QString());
    }
    clearEarlierNotKept(registry);
    if (!earlierSavedLines(registry).isEmpty())
        registry.RegSetString(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(),
                              QString::fromLatin1(SavedVersionsValueName), QString());
}

// Writes the record in this layout, one value a file, over the values
// Stored held: a value this version cannot read stays as it was, in its
// place (before the first entry that stood after it, entries new to the
// record counting as after it); an entry as it was read is written back in
// its very text (fields a later version added stay with it); the values
// after its end are emptied.
void storeRecords(clsRegistry& registry, const QList<Record>& changed, const QList<Slot>& stored)
{
    const QList<Record> all = oneEach(changed);
    QHash<QString, qsizetype> readAt;
    for (qsizetype i = 0; i < stored.size(); ++i)
        if (stored[i].record)
            readAt.insert(stored[i].record->Key(), i);
    QList<qsizetype> unreadable;
    for (qsizetype i = 0; i < stored.size(); ++i)
        if (!stored[i].record)
            unreadable << i;
    QStringList texts;
    texts.reserve(all.size() + unreadable.size());
    qsizetype next = 0;
    for (const Record& r : all) {
        const qsizetype at = readAt.value(r.Key(), stored.size());
        for (; next < unreadable.size() && unreadable[next] < at; ++next)
            texts << stored[unreadable[next]].text;
        const auto read = readAt.constFind(r.Key());
        texts << (read != readAt.cend() && *stored[*read].record == r ? stored[*read].text : recordText(r));
    }
    for (; next < unreadable.size(); ++next)
        texts << stored[unreadable[next]].text;
    for (qsizetype i = 0; i < qMax(texts.size(), stored.size()); ++i) {
        const QString text = texts.value(i);
        if (i >= stored.size() || stored[i].text != text)
            write(registry, valueName(RecordValueName, "", int(i + 1)), text);
    }
}

} // namespace

QList<Record> Records(clsRegistry& Registry)
{
    const clsRegistry::Batch oneRead;
    return allRecords(currentRecords(currentSlots(Registry)), earlierRecords(Registry));
}

namespace {

// The record as Change leaves it, the values it was read from, and
// whether it must be written: it changed, or the entries of the earlier
// layout are to be moved into it.
struct ChangedRecords
{
    QList<Record> all;
    QList<Slot> stored;
    bool fromEarlierLayout = false;
    bool toWrite = false;
};
ChangedRecords changedRecords(clsRegistry& registry, const std::function<void(QList<Record>& All)>& change)
{
    ChangedRecords changed;
    changed.stored = currentSlots(registry);
    const QList<Record> current = currentRecords(changed.stored);
    const Earlier earlier = earlierRecords(registry);
    changed.all = allRecords(current, earlier);
    changed.fromEarlierLayout = earlier.any();
    change(changed.all);
    changed.toWrite = changed.all != current || changed.fromEarlierLayout;
    return changed;
}

} // namespace

void ChangeRecords(clsRegistry& Registry, std::function<void(QList<Record>& All)> Change)
{
    // A change that leaves the record as it stands (a start or an exit that
    // finds nothing to do) takes no lock and waits for none: nothing is then
    // said to be left unrecorded while another instance holds the settings.
    {
        const clsRegistry::Batch oneRead;
        if (!changedRecords(Registry, Change).toWrite)
            return;
    }
    // Read and written under the settings lock, as one: another instance's
    // entry, added meanwhile, stays, and the settings file is read and
    // written once, however many entries change.
    RegistryListLock::Change(ListText(), [registry = Registry, Change]() mutable {
        const clsRegistry::Batch oneChange;
        const ChangedRecords changed = changedRecords(registry, Change);
        if (!changed.toWrite)
            return;
        storeRecords(registry, changed.all, changed.stored);
        if (changed.fromEarlierLayout)
            clearEarlierLayout(registry);
    });
}

std::optional<Record> RecordOf(clsRegistry& Registry, const QString& File)
{
    for (const Record& r : Records(Registry))
        if (r.state != State::NotKept && r.File == File)
            return r;
    return std::nullopt;
}

QList<Record> List(clsRegistry& Registry, const char* Name)
{
    const Kind kind = KindOf(Name);
    QList<Record> entries;
    for (const Record& r : Records(Registry))
        if (r.kind == kind && r.state == State::Kept)
            entries << r;
    return entries;
}

QString ListText()
{
    return QStringLiteral("保存されていない変更を残したファイルの記録");
}

void AddTo(QList<Record>& All, const Record& Kept)
{
    if (Kept.File.isEmpty())
        return;
    Record added = Kept;
    added.state = State::Kept;
    // What this program wrote of the source since stays known to the kept
    // edits of it that take the place of others.
    if (!added.Saved && !added.Source.isEmpty())
        for (const Record& r : std::as_const(All))
            if (r.state == State::Kept && r.Saved && SamePath(r.Source) == SamePath(added.Source)) {
                added.Saved = r.Saved;
                added.SavedAfterAnother = r.SavedAfterAnother;
            }
    All.removeIf([&](const Record& r) { return r.File == added.File; });
    All << added;
}

void Add(clsRegistry& Registry, const Record& Kept)
{
    if (Kept.File.isEmpty())
        return;
    ChangeRecords(Registry, [Kept](QList<Record>& all) { AddTo(all, Kept); });
}

void Remove(clsRegistry& Registry, const char* Name, const QString& Kept)
{
    const Kind kind = KindOf(Name);
    ChangeRecords(Registry, [kind, Kept](QList<Record>& all) {
        all.removeIf([&](const Record& r) { return r.kind == kind && r.File == Kept; });
    });
}

QStringList Unlisted(clsRegistry& Registry, const QString& Folder, const QString& Pattern)
{
    QSet<QString> listed;
    for (const Record& r : Records(Registry))
        if (r.state != State::NotKept)
            listed << QFileInfo(r.File).absoluteFilePath();
    QStringList found;
    const QDir folder(Folder);
    for (const QString& name : folder.entryList({Pattern}, QDir::Files | QDir::Hidden)) {
        // A file set aside is never offered again, whether or not the
        // settings took its entry.
        if (name.contains(QLatin1Char('.') + QLatin1String(DamagedLabel) + QLatin1Char('-'))
            || name.contains(QLatin1Char('.') + QLatin1String(DeclinedLabel) + QLatin1Char('-')))
            continue;
        const QString path = folder.absoluteFilePath(name);
        struct stat st
        {
        };
        if (listed.contains(path) || ::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::getuid())
            continue;
        found << path;
    }
    return found;
}

QString SetAside(const QString& Kept, QString* Why, const char* Label)
{
    const QFileInfo info(Kept);
    QString name = info.fileName();
    const QString label = QLatin1String(Label);
    if (const qsizetype at = name.indexOf(QStringLiteral(".unsaved-")); at >= 0)
        name.replace(at, 9, QLatin1Char('.') + label + QLatin1Char('-'));
    else
        name = info.completeBaseName() + QLatin1Char('.') + label + QLatin1Char('.') + info.suffix();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString stem = info.absoluteDir().filePath(name.left(name.size() - suffix.size()));
    const QString journal = DaoDatabase::JournalName(Kept);
    struct stat st;
    const bool hasJournal = ::lstat(QFile::encodeName(journal).constData(), &st) == 0;
    QString why = QStringLiteral("名前を変えられません。");
    for (int n = 1; n < 1000; ++n) {
        const QString target = n == 1 ? stem + suffix : stem + QLatin1Char('-') + QString::number(n) + suffix;
        const QString targetJournal = DaoDatabase::JournalName(target);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink() || QFileInfo::exists(targetJournal)
            || QFileInfo(targetJournal).isSymLink())
            continue;
        why = modUserDataFiles::RenameAside(Kept, target);
        if (!why.isEmpty())
            break;
        if (hasJournal) {
            why = modUserDataFiles::RenameAside(journal, targetJournal);
            if (!why.isEmpty()) {
                // The file and its journal stay together.
                modUserDataFiles::RenameAside(target, Kept);
                break;
            }
        }
        return target;
    }
    if (Why)
        *Why = why;
    return QString();
}

namespace {

// The files beside Kept that a set-aside of it under either label made
// (SetAside's names: its ".unsaved-" made ".<label>-", "-2", ... before the
// extension), full paths.
QStringList setAsideNames(const QString& Kept)
{
    const QFileInfo info(Kept);
    const QString name = info.fileName();
    const qsizetype at = name.indexOf(QStringLiteral(".unsaved-"));
    if (at < 0)
        return {};
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString rest = name.mid(at + 9, name.size() - at - 9 - suffix.size());
    QStringList found;
    for (const char* label : {DeclinedLabel, DamagedLabel}) {
        const QString stem = name.left(at) + QLatin1Char('.') + QLatin1String(label) + QLatin1Char('-') + rest;
        const QRegularExpression own(QLatin1Char('^') + QRegularExpression::escape(stem) + QStringLiteral("(-[0-9]+)?")
                                     + QRegularExpression::escape(suffix) + QLatin1Char('$'));
        for (const QString& entry : info.absoluteDir().entryList({stem + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
            if (own.match(entry).hasMatch())
                found << info.absoluteDir().filePath(entry);
    }
    return found;
}

// Sets Kept aside under Label (SetAside) and says where it went, Lead first,
// then Never (that it is not offered again); or why it stays, and that it
// is offered again. The new name (or, when another Kel set it aside
// meanwhile, the name it gave it), or "" when it stays.
QString setAsideSaying(const QString& Kept, const QString& Lead, const char* Label, const QString& Never, int Icon)
{
    QString why;
    const QString aside = SetAside(Kept, &why, Label);
    if (aside.isEmpty() && !QFileInfo::exists(Kept) && !QFileInfo(Kept).isSymLink()) {
        // Gone while its offer waited. Another Kel offered it at the same
        // time and set it aside: its offer ends here too. Else it was taken
        // and saved by another Kel, moved, or is on a drive or share that
        // went away: where it went is not known, and its entry stays for
        // the start to deal with as with any kept file not found.
        const QStringList asideBefore = setAsideNames(Kept);
        if (!asideBefore.isEmpty()) {
            MsgBox(Lead + QLatin1Char('\'') + Kept + QStringLiteral("' は、同時に起動しているほかの Kel がすでに '")
                       + asideBefore.join(QStringLiteral("', '"))
                       + QStringLiteral("' の名前で同じフォルダに残しています。削除はされていません。") + Never,
                   Icon);
            return asideBefore.first();
        }
        MsgBox(Lead + QLatin1Char('\'') + Kept
                   + QStringLiteral("' が見つからないため、脇に置けませんでした。同時に起動しているほかの Kel が"
                                    "この変更を開いて保存したか、ほかのプログラムが移動または削除したか、"
                                    "取り外したドライブやネットワーク上の場所にあります。"),
               MessageBoxService::Exclamation);
        return QString();
    }
    if (aside.isEmpty()) {
        MsgBox(Lead + QLatin1Char('\'') + Kept + QStringLiteral("' を脇に置けませんでした。") + why
                   + QStringLiteral("\nそのまま残り、次回の起動時にもう一度お尋ねします。"),
               MessageBoxService::Exclamation);
        return QString();
    }
    const QString journal = DaoDatabase::JournalName(aside);
    MsgBox(Lead + QLatin1Char('\'') + Kept + QStringLiteral("' を '") + aside
               + QStringLiteral("' の名前で同じフォルダに残しました")
               + (QFileInfo::exists(journal) ? QStringLiteral(" (書きかけの変更の記録は '") + journal + QStringLiteral("')")
                                             : QString())
               + QStringLiteral("。削除はしていません。") + Never,
           Icon);
    return aside;
}

} // namespace

bool SetDamagedAside(const QString& Kept, const QString& Lead, bool Ask)
{
    if (Ask
        && MsgBox(Lead
                      + QStringLiteral("\n\nこのファイルを壊れたファイルとして脇に置き、次回からはお尋ねしないようにしますか?\n"
                                       "(はい: どちらも同じフォルダに、名前に .damaged- を付けて残します。削除はしません。\n"
                                       "いいえ: どちらもそのまま残り、次回の起動時にもう一度お尋ねします。)"),
                  MessageBoxService::YesNo | MessageBoxService::Exclamation | MessageBoxService::DefaultButton2)
               != MessageBoxService::Yes)
        return false;
    // Asked, the question said what failed: the word says only the outcome.
    return !setAsideSaying(Kept, Ask ? QString() : Lead + QStringLiteral("\n\n"), DamagedLabel,
                           QStringLiteral("次回からはお尋ねしません。"), MessageBoxService::Exclamation)
                .isEmpty();
}

QString DeclineAnswersText()
{
    return QStringLiteral("いいえ: 開かずに、このファイルを同じフォルダに名前に .") + QLatin1String(DeclinedLabel)
           + QStringLiteral("- を付けて残し、今後はお尋ねしません。削除はしません。\n"
                            "キャンセル: このファイルはそのまま残り、次回の起動時にもう一度お尋ねします。");
}

namespace {

// Makes the entry of Kept a declined one of Aside (one found with no entry
// gets one), in All.
void recordDeclined(QList<Record>& all, Kind kind, const QString& kept, const QString& aside)
{
    // Another Kel that set it aside first has recorded it so already.
    if (std::any_of(all.begin(), all.end(), [&](const Record& r) { return r.File == aside; }))
        return;
    const auto it = std::find_if(all.begin(), all.end(), [&](const Record& r) { return r.File == kept; });
    if (it == all.end()) {
        all << Record{kind, State::Declined, aside, QString()};
        return;
    }
    it->state = State::Declined;
    it->File = aside;
}

} // namespace

bool SetDeclinedAside(clsRegistry& Registry, const char* Name, const QString& Kept)
{
    const QString aside = setAsideSaying(Kept, QString(), DeclinedLabel,
                                         QStringLiteral("この変更は今後はお尋ねしません。"), MessageBoxService::Information);
    if (aside.isEmpty())
        return false;
    // Its entry stays, as a declined one of the new name; one found with
    // no entry gets one.
    const Kind kind = KindOf(Name);
    ChangeRecords(Registry, [kind, Kept, aside](QList<Record>& all) { recordDeclined(all, kind, Kept, aside); });
    return true;
}

QString FileLines(const QStringList& Lines)
{
    constexpr qsizetype shown = 12;
    QStringList lines = Lines.first(qMin(shown, Lines.size()));
    if (Lines.size() > shown)
        lines << QStringLiteral("ほか %1 個").arg(Lines.size() - shown);
    return lines.join(QLatin1Char('\n'));
}

QString ManyAnswersText()
{
    return QStringLiteral("はい: 新しいものから順に 1 つずつ、開くかどうかお尋ねします。\n"
                          "いいえ: どれも開かずに、これらのファイルを同じフォルダに名前に .")
           + QLatin1String(DeclinedLabel)
           + QStringLiteral("- を付けて残し、今後はお尋ねしません。削除はしません。\n"
                            "キャンセル: これらのファイルはそのまま残り、次回の起動時にもう一度お尋ねします。");
}

int SetAllDeclinedAside(clsRegistry& Registry, const char* Name, const QStringList& Kept)
{
    QList<std::pair<QString, QString>> setAside;
    QStringList asideLines;
    QStringList failedLines;
    QStringList goneLines;
    for (const QString& kept : Kept) {
        QString why;
        QString aside = SetAside(kept, &why, DeclinedLabel);
        if (aside.isEmpty() && !QFileInfo::exists(kept) && !QFileInfo(kept).isSymLink()) {
            // Gone while the offer waited: set aside by another Kel that
            // offered it at the same time, or taken, moved or away (its
            // entry stays for the start to deal with).
            const QStringList asideBefore = setAsideNames(kept);
            if (asideBefore.isEmpty()) {
                goneLines << QLatin1Char('\'') + kept + QLatin1Char('\'');
                continue;
            }
            aside = asideBefore.first();
            asideLines << QLatin1Char('\'') + kept + QStringLiteral("' → '") + aside
                              + QStringLiteral("' (同時に起動しているほかの Kel が残しました)");
        } else if (aside.isEmpty()) {
            failedLines << QLatin1Char('\'') + kept + QStringLiteral("': ") + why;
            continue;
        } else {
            asideLines << QLatin1Char('\'') + kept + QStringLiteral("' → '") + aside + QLatin1Char('\'');
        }
        setAside << std::pair{kept, aside};
    }
    if (!setAside.isEmpty()) {
        const Kind kind = KindOf(Name);
        ChangeRecords(Registry, [kind, setAside](QList<Record>& all) {
            for (const auto& [kept, aside] : setAside)
                recordDeclined(all, kind, kept, aside);
        });
    }
    QStringList parts;
    if (!asideLines.isEmpty())
        parts << QStringLiteral("次の %1 個のファイルを、同じフォルダに名前に .").arg(asideLines.size())
                     + QLatin1String(DeclinedLabel)
                     + QStringLiteral("- を付けて残しました (書きかけの変更の記録があるものは、それも一緒に)。"
                                      "削除はしていません。これらの変更は今後はお尋ねしません。\n\n")
                     + FileLines(asideLines);
    if (!failedLines.isEmpty())
        parts << QStringLiteral("次の %1 個のファイルは脇に置けませんでした。そのまま残り、次回の起動時にもう一度お尋ねします。\n\n")
                         .arg(failedLines.size())
                     + FileLines(failedLines);
    if (!goneLines.isEmpty())
        parts << QStringLiteral("次の %1 個のファイルは見つからないため、脇に置けませんでした。同時に起動しているほかの Kel が"
                                "この変更を開いて保存したか、ほかのプログラムが移動または削除したか、"
                                "取り外したドライブやネットワーク上の場所にあります。\n\n")
                         .arg(goneLines.size())
                     + FileLines(goneLines);
    if (!parts.isEmpty())
        MsgBox(parts.join(QStringLiteral("\n\n")), failedLines.isEmpty() && goneLines.isEmpty()
                                                         ? MessageBoxService::Information
                                                         : MessageBoxService::Exclamation);
    return int(setAside.size());
}

QList<Record> NotKeptList(clsRegistry& Registry)
{
    QList<Record> all = Records(Registry);
    all.removeIf([](const Record& r) { return r.state != State::NotKept; });
    return all;
}

void AddNotKept(clsRegistry& Registry, const Record& NotKept)
{
    if (NotKept.Time.isEmpty())
        return;
    Record added = NotKept;
    added.state = State::NotKept;
    added.File.clear();
    ChangeRecords(Registry, [added](QList<Record>& all) {
        all.removeIf([&](const Record& r) { return r.Identifies(added); });
        all << added;
    });
}

void RemoveNotKept(clsRegistry& Registry, const QList<Record>& NotKept)
{
    if (NotKept.isEmpty())
        return;
    ChangeRecords(Registry, [NotKept](QList<Record>& all) {
        all.removeIf([&](const Record& r) {
            return r.state == State::NotKept
                   && std::any_of(NotKept.begin(), NotKept.end(), [&](const Record& k) { return k.Identifies(r); });
        });
    });
}

void RemoveAll(clsRegistry& Registry, const char* Name, const QStringList& Kept)
{
    if (Kept.isEmpty())
        return;
    const Kind kind = KindOf(Name);
    const QSet<QString> files(Kept.begin(), Kept.end());
    ChangeRecords(Registry, [kind, files](QList<Record>& all) {
        all.removeIf([&](const Record& r) { return r.kind == kind && files.contains(r.File); });
    });
}

QStringList Unreadable(clsRegistry& Registry)
{
    const clsRegistry::Batch oneRead;
    QStringList found;
    int n = 1;
    for (const Slot& slot : currentSlots(Registry)) {
        if (!slot.record)
            found << valueName(RecordValueName, "", n) + QStringLiteral(": ") + slot.text;
        ++n;
    }
    return found;
}

void SayUnreadable(clsRegistry& Registry)
{
    // Said once a run: each value is named at the first start step that
    // finds it, wherever a change of the record has moved it since.
    static QSet<QString> said;
    QStringList lines;
    for (const QString& line : Unreadable(Registry)) {
        const QString text = line.mid(line.indexOf(QStringLiteral(": ")) + 2);
        if (said.contains(text))
            continue;
        said.insert(text);
        lines << (line.size() > 300 ? line.left(300) + QStringLiteral("…") : line);
    }
    if (lines.isEmpty())
        return;
    MsgBox(QStringLiteral("設定の") + ListText()
               + QStringLiteral("に、このバージョンの Kel では読み取れない値があります。新しいバージョンの Kel が"
                                "書いたものかもしれないため、変えずにそのまま残します。\n\n")
               + FileLines(lines),
           MessageBoxService::Information);
}

} // namespace modKeptEdits
