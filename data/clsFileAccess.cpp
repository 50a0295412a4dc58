#include "data/clsFileAccess.h"

#include "data/DataFileDamagedError.h"
#include "data/DataFileReader.h"
#include "data/DataFileWriter.h"
#include "data/modUtilityString.h"
#include "data/modDataAccess.h"
#include "platform/Cp932Codec.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoError.h"
#include "platform/DaoNames.h"
#include "platform/DaoRecordset.h"
#include "platform/FileChangingError.h"
#include "platform/FileReadSeam.h"
#include "platform/FileShareLock.h"
#include "platform/FileSnapshot.h"
#include "platform/MessageBoxService.h"
#include "platform/ProgressBar.h"
#include "platform/RegularFile.h"

#include <QDate>
#include <QLocale>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <exception>
#include <functional>
#include <future>
#include <system_error>

using namespace Dao;

namespace {

// Value flags of the packed format.
constexpr quint8 kFlagNull = 0;
constexpr quint8 kFlagValue = 1;
constexpr quint8 kFlagEmpty = 2;

// The smallest number of bytes each item of a list can take, for checking a
// count against the bytes that remain.
constexpr qint64 kMinTableBytes = 1 + 1 + 2 + 4; // name, index count, field count, record count
constexpr qint64 kMinIndexBytes = 1 + 2;         // name, key count
constexpr qint64 kMinKeyBytes = 1 + 1;           // name, descending byte
constexpr qint64 kMinFieldBytes = 1 + 4 + 2 + 4; // name, attributes, type, size

const QDate kOleEpoch(1899, 12, 30);

// --- Dates ---------------------------------------------------------------

// "yyyy/mm/dd" or "yyyy/mm/dd hh:nn:ss" (also with "-" between the parts of
// the date, one- or two-digit parts, and a time without seconds) as an OLE
// day number; false for any other text.
bool parseDateText(const QString& text, double& days)
{
    const QString t = text.trimmed();
    int parts[6] = {0, 0, 0, 0, 0, 0};
    int count = 0;
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto number = [&](int maxDigits, int& out) {
        int digits = 0;
        int v = 0;
        while (i < n && t[i] >= u'0' && t[i] <= u'9' && digits < maxDigits) {
            v = v * 10 + (t[i].unicode() - u'0');
            ++i;
            ++digits;
        }
        out = v;
        return digits > 0;
    };
    if (!number(4, parts[0]))
        return false;
    for (count = 1; count < 3; ++count) {
        if (i >= n || (t[i] != u'/' && t[i] != u'-'))
            return false;
        ++i;
        if (!number(2, parts[count]))
            return false;
    }
    if (i < n) {
        if (t[i] != u' ')
            return false;
        while (i < n && t[i] == u' ')
            ++i;
        if (!number(2, parts[3]) || i >= n || t[i] != u':')
            return false;
        ++i;
        if (!number(2, parts[4]))
            return false;
        if (i < n) {
            if (t[i] != u':')
                return false;
            ++i;
            if (!number(2, parts[5]))
                return false;
        }
        if (i != n)
            return false;
    }
    const QDate date(parts[0], parts[1], parts[2]);
    if (!date.isValid() || parts[3] > 23 || parts[4] > 59 || parts[5] > 59)
        return false;
    const qint64 day = kOleEpoch.daysTo(date);
    const double fraction = (parts[3] * 3600 + parts[4] * 60 + parts[5]) / 86400.0;
    days = day >= 0 ? double(day) + fraction : double(day) - fraction;
    return true;
}

// The text of a date value: rounded to whole seconds first, then
// "yyyy/mm/dd" when no time of day is left, else "yyyy/mm/dd hh:nn:ss". The
// fraction of a day counts forward from the midnight of the whole day, also
// before 1899-12-30.
QString dateText(double days)
{
    if (!std::isfinite(days))
        days = 0;
    const double whole = std::trunc(days);
    qint64 seconds = std::llround(std::fabs(days - whole) * 86400.0);
    QDate date = kOleEpoch.addDays(qint64(whole));
    if (seconds >= 86400) {
        seconds -= 86400;
        date = date.addDays(1);
    }
    QString text = QString::asprintf("%04d/%02d/%02d", date.year(), date.month(), date.day());
    if (seconds != 0)
        text += QString::asprintf(" %02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
    return text;
}

// --- Unpacking -----------------------------------------------------------

// What the reader hands on while it walks a packed file.
class UnpackSink
{
public:
    virtual ~UnpackSink() = default;
    virtual void TableCount(int count) = 0;
    // A table definition as it will be built; records is the announced count.
    virtual void BeginTable(const DaoTableDef& def, qint32 records) = 0;
    // Whether the sink takes the row values (otherwise they are skipped).
    virtual bool WantsRows() const = 0;
    virtual void BeginRow() {}
    virtual void Value(int /*ordinal*/, const DaoValue& /*value*/) {}
    virtual void EndRow() {}
    virtual void EndTable() {}
};

// The flag of a value; a byte the format does not define is damage.
quint8 readFlag(DataFileReader& r)
{
    const quint8 flag = r.Byte();
    if (flag != kFlagNull && flag != kFlagValue && flag != kFlagEmpty)
        r.Damaged();
    return flag;
}

DaoValue readValue(DataFileReader& r, int type)
{
    const quint8 flag = readFlag(r);
    if (flag == kFlagNull)
        return DaoValue();
    if (flag == kFlagEmpty) {
        switch (type) {
        case dbText:
        case dbMemo:
            return DaoValue(QString());
        case dbDate:
            // A date field cannot hold the empty text; it reads as no value.
            return DaoValue();
        default:
            return DaoValue(0);
        }
    }
    switch (type) {
    case dbBoolean:
        return DaoValue(r.Byte() != 0);
    case dbByte:
        return DaoValue::FromByte(r.Byte());
    case dbInteger:
        return DaoValue::FromInteger(r.Integer());
    case dbLong:
        return DaoValue::FromLong(r.Long());
    case dbSingle:
        return DaoValue(r.Single());
    case dbDouble:
        return DaoValue(r.Double());
    case dbDate: {
        double days = 0;
        if (!parseDateText(r.ShortString(), days))
            days = 0; // not a date: the zero date
        return DaoValue::FromDate(days);
    }
    case dbMemo:
        return DaoValue(r.LongString());
    default:
        return DaoValue(r.ShortString());
    }
}

// Passes over a value; its flag.
quint8 skipValue(DataFileReader& r, int type)
{
    const quint8 flag = readFlag(r);
    if (flag == kFlagNull || flag == kFlagEmpty)
        return flag;
    switch (type) {
    case dbBoolean:
    case dbByte:
        r.Skip(1);
        break;
    case dbInteger:
        r.Skip(2);
        break;
    case dbLong:
    case dbSingle:
        r.Skip(4);
        break;
    case dbDouble:
        r.Skip(8);
        break;
    case dbMemo:
        r.SkipLongString();
        break;
    default:
        r.SkipShortString();
        break;
    }
    return flag;
}

QString tableContext(const QString& name)
{
    return QStringLiteral("テーブル '%1'").arg(name);
}

// Whether an error of the table engine while building from a file comes
// from the file's content (a definition or row the engine refuses), rather
// than from the storage (a full disk, a file that cannot be written).
bool refusesContent(int number)
{
    switch (number) {
    case -1: // the reader's own damaged-file error
    case DaoErr::DiskFull:
    case DaoErr::EngineFailure:
    case DaoErr::CannotOpenFile:
    case DaoErr::FileInUse:
    case DaoErr::FileNotFound:
    case DaoErr::InvalidPath:
    case DaoErr::ReadOnly:
    case DaoErr::DatabaseExists:
    case DaoErr::ObjectInvalid:
    case DaoErr::ObjectNotSet:
        return false;
    default:
        return true;
    }
}

// The names a file may hold while it is read: the tables of Known, and
// their fields when the file is of Known's version.
struct NameCheck
{
    const clsFileAccess::Definitions* known = nullptr;
    bool fields = false;
};

void unpackTables(DataFileReader& r, UnpackSink& sink, qint16 tableCount, const NameCheck& names);

void unpack(DataFileReader& r, UnpackSink& sink, const clsFileAccess::Definitions* known = nullptr)
{
    r.SetContext(QStringLiteral("ヘッダー"));
    r.ShortStringBytes(); // AppName
    const QString version = r.ShortString();
    r.ShortStringBytes(); // Name
    r.SetContext(QString());
    NameCheck names;
    if (known && !known->IsEmpty()) {
        names.known = known;
        names.fields = version == known->Version;
    }
    const qint16 tableCount = r.Integer();
    r.RequireItems(tableCount, kMinTableBytes);
    sink.TableCount(tableCount);
    // What the engine refuses to build from the file is damage of the file.
    try {
        unpackTables(r, sink, tableCount, names);
    } catch (const DaoError& e) {
        if (!refusesContent(e.Number()))
            throw;
        r.Damaged(e.Description());
    }
    // Nothing follows the last table section: bytes left over mean a count
    // or length earlier in the file was damaged.
    r.SetContext(QString());
    if (!r.AtEnd())
        r.Damaged();
}

void unpackTables(DataFileReader& r, UnpackSink& sink, qint16 tableCount, const NameCheck& names)
{
    for (int t = 0; t < tableCount; ++t) {
        r.SetContext(QString());
        const qint64 nameAt = r.Position();
        DaoTableDef def(r.ShortString());
        r.SetContext(tableContext(def.Name()));
        // A name that no file of this kind holds is a changed byte (a
        // flipped bit, say), however well the rest reads.
        if (names.known && !names.known->HasTable(def.Name()))
            r.DamagedAt(nameAt, QStringLiteral("この種類のファイルにはない名前のテーブルです"));
        const bool checkFields = names.known && names.fields;

        const quint8 indexCount = r.Byte();
        r.RequireItems(indexCount, kMinIndexBytes);
        for (int i = 0; i < indexCount; ++i) {
            DaoIndex index(r.ShortString());
            const qint16 keyCount = r.Integer();
            r.RequireItems(keyCount, kMinKeyBytes);
            for (int k = 0; k < keyCount; ++k) {
                const QString key = r.ShortString();
                const bool descending = r.Byte() != 0;
                index.AppendField(key, descending);
            }
            // The format does not carry the primary property: the first index
            // of a table is its primary index.
            index.SetPrimary(i == 0);
            def.AppendIndex(index);
        }

        const qint16 fieldCount = r.Integer();
        r.RequireItems(fieldCount, kMinFieldBytes);
        QList<int> types;
        types.reserve(fieldCount);
        for (int f = 0; f < fieldCount; ++f) {
            DaoField field;
            const qint64 fieldAt = r.Position();
            field.SetName(r.ShortString());
            if (checkFields && !names.known->HasField(def.Name(), field.Name()))
                r.DamagedAt(fieldAt,
                            QStringLiteral("このテーブルにはない名前のフィールド '%1' です").arg(field.Name()));
            field.SetAttributes(r.Long());
            field.SetType(r.Integer());
            field.SetSize(r.Long());
            switch (field.Type()) {
            case dbText:
            case dbMemo:
                field.SetAllowZeroLength(true);
                field.SetDefaultValue(DaoValue(QString()));
                break;
            case dbByte:
            case dbInteger:
            case dbLong:
            case dbSingle:
            case dbDouble:
                field.SetDefaultValue(DaoValue(0));
                break;
            default:
                break;
            }
            types.append(field.Type());
            def.AppendField(field);
        }

        const qint32 recordCount = r.Long();
        // Every row takes at least one flag byte per field; rows of a table
        // without fields cannot exist.
        if (recordCount > 0 && fieldCount == 0)
            r.Damaged();
        r.RequireItems(recordCount, fieldCount);
        sink.BeginTable(def, recordCount);

        if (sink.WantsRows()) {
            for (qint32 row = 0; row < recordCount; ++row) {
                sink.BeginRow();
                for (int f = 0; f < fieldCount; ++f)
                    sink.Value(f, readValue(r, types[f]));
                sink.EndRow();
            }
        } else {
            // Rows passed over are not built, so the engine's refusal of a
            // row without a value in a field of its table's primary key
            // (the first index) is made here: a file whose rows are zeros
            // is refused at its first row, not walked to its end.
            QList<bool> key(fieldCount, false);
            if (!def.Indexes().isEmpty())
                for (const DaoIndexField& k : def.Indexes().first().Fields())
                    for (int f = 0; f < fieldCount; ++f)
                        if (DaoNames::Equal(def.Fields()[f].Name(), k.name))
                            key[f] = true;
            for (qint32 row = 0; row < recordCount; ++row) {
                for (int f = 0; f < fieldCount; ++f)
                    if (skipValue(r, types[f]) == kFlagNull && key[f])
                        r.Damaged(DaoError::StandardDescription(DaoErr::NullInIndex));
            }
        }
        sink.EndTable();
    }
}

// Builds the tables and rows in a database.
class DatabaseSink final : public UnpackSink
{
public:
    DatabaseSink(DaoDatabase& db, ProgressBar* progressBar) : db_(db), progress_(progressBar) {}

    void TableCount(int count) override
    {
        if (progress_) {
            progress_->SetMin(0);
            progress_->SetMax(count);
            progress_->SetValue(0);
        }
    }
    void BeginTable(const DaoTableDef& def, qint32) override
    {
        if (progress_)
            progress_->SetValue(progress_->Value() + 1);
        db_.AppendTableDef(def);
        rs_ = db_.OpenRecordset(def.Name());
    }
    bool WantsRows() const override { return true; }
    void BeginRow() override { rs_.AddNew(); }
    void Value(int ordinal, const DaoValue& value) override { rs_.SetValue(ordinal, value); }
    void EndRow() override { rs_.Update(); }
    void EndTable() override
    {
        rs_.Close();
        rs_ = DaoRecordset();
    }

private:
    DaoDatabase& db_;
    ProgressBar* progress_;
    DaoRecordset rs_;
};

// Collects table names and record counts.
class ListSink final : public UnpackSink
{
public:
    void TableCount(int) override {}
    void BeginTable(const DaoTableDef& def, qint32 records) override
    {
        names.append(def.Name());
        counts.append(records);
    }
    bool WantsRows() const override { return false; }

    QStringList names;
    QList<qint32> counts;
};

// --- Packing -------------------------------------------------------------

[[noreturn]] void raiseTooLong(const QString& what)
{
    throw DaoError(DaoErr::Overflow, what + QStringLiteral("が 255 バイトを超えているため、保存できません。"));
}

void writeName(DataFileWriter& w, const QString& name, const QString& what)
{
    if (!w.ShortString(name))
        raiseTooLong(QStringLiteral("%1 '%2'").arg(what, name));
}

// Writes one value; false when its type cannot be written (the type
// number is then in unsupportedType).
bool writeValue(DataFileWriter& w, const DaoValue& v, const DaoField& field, const QString& table,
                int& unsupportedType)
{
    if (v.IsNull()) {
        w.Byte(kFlagNull);
        return true;
    }
    const int type = field.Type();
    switch (type) {
    case dbText: {
        const QString text = v.ToText();
        if (text.isEmpty()) {
            w.Byte(kFlagEmpty);
        } else {
            w.Byte(kFlagValue);
            if (!w.ShortString(text))
                raiseTooLong(QStringLiteral("テーブル '%1' のフィールド '%2' の値").arg(table, field.Name()));
        }
        return true;
    }
    case dbMemo: {
        const QString text = v.ToText();
        if (text.isEmpty()) {
            w.Byte(kFlagEmpty);
        } else {
            w.Byte(kFlagValue);
            w.LongString(text);
        }
        return true;
    }
    case dbDate:
        w.Byte(kFlagValue);
        w.ShortString(dateText(v.ToDate()));
        return true;
    case dbBoolean:
        if (!v.ToBoolean()) {
            w.Byte(kFlagEmpty);
        } else {
            w.Byte(kFlagValue);
            w.Byte(1);
        }
        return true;
    case dbByte: {
        const quint8 b = v.ToByte();
        if (b == 0) {
            w.Byte(kFlagEmpty);
        } else {
            w.Byte(kFlagValue);
            w.Byte(b);
        }
        return true;
    }
    case dbInteger: {
        const qint16 i = v.ToInteger();
        if (i == 0) {
            w.Byte(kFlagEmpty);
        } else {
            w.Byte(kFlagValue);
            w.Integer(i);
        }
        return true;
    }
    case dbLong: {
        const qint32 l = v.ToLong();
        if (l == 0) {
            w.Byte(kFlagEmpty);
        } else {
            w.Byte(kFlagValue);
            w.Long(l);
        }
        return true;
    }
    case dbSingle: {
        const float s = v.ToSingle();
        if (s == 0) {
            w.Byte(kFlagEmpty);
        } else {
            w.Byte(kFlagValue);
            w.Single(s);
        }
        return true;
    }
    case dbDouble: {
        const double d = v.ToDouble();
        if (d == 0) {
            w.Byte(kFlagEmpty);
        } else {
            w.Byte(kFlagValue);
            w.Double(d);
        }
        return true;
    }
    default:
        // Other types (currency, binary, ...) can only be stored as the
        // empty value: 0, or no bytes for Binary and LongBinary.
        if ((v.IsNumber() && v.ToDouble() == 0)
            || (v.ValueKind() == DaoValue::Kind::Binary && v.ToBinary().isEmpty())) {
            w.Byte(kFlagEmpty);
            return true;
        }
        unsupportedType = type;
        return false;
    }
}

// Closes a database however the block is left; after a failure its writes
// that the disk cannot take any more are dropped with it.
class DatabaseCloser
{
public:
    explicit DatabaseCloser(DaoDatabase& db) : db_(db) {}
    ~DatabaseCloser()
    {
        try {
            if (db_.IsOpen())
                db_.Close();
        } catch (...) {
            db_.Discard();
        }
    }

private:
    DaoDatabase& db_;
};

QString headerText(const DaoRecordset& rs, const char* field)
{
    // A header string longer than 255 bytes is cut: the full text stays in
    // table Information, which the reader restores from the table section.
    return Cp932Codec::leftBytes(rs.Value(QString::fromLatin1(field)).ToText(), 255);
}

} // namespace

bool clsFileAccess::ReadHeader(const QString& FileName, QString& AppName, QString& Version, QString& Name,
                               bool& ReadOnly)
{
    ReadOnly = false;
    if (!ReadHeader(FileName, AppName, Version, Name))
        return false;
    ReadOnly = !FileShareLock::CanOpenForWrite(FileName);
    return true;
}

bool clsFileAccess::ReadHeader(const QString& FileName, QString& AppName, QString& Version, QString& Name)
{
    AppName.clear();
    Version.clear();
    Name.clear();
    try {
        // A folder, a pipe or a device is no document. A missing file is
        // the snapshot's to tell: gone for a moment while another program
        // replaces it, or not there.
        if (FileName.isEmpty() || RegularFile::IsOtherThanRegular(FileName))
            return false;
        // A header cut short may be a file caught between its truncation
        // and its new content: looked at again before it counts.
        QString app;
        QString version;
        QString name;
        const auto whole = [&](const QByteArray& head) {
            try {
                DataFileReader r(head.constData(), head.size());
                app = r.ShortString();
                version = r.ShortString();
                name = r.ShortString();
                return true;
            } catch (const DataFileDamagedError&) {
                return false;
            }
        };
        if (!whole(FileSnapshot::Read(FileName, whole, 3 * 256)))
            return false;
        AppName = app;
        Version = version;
        Name = name;
        return true;
    } catch (const FileChangingError&) {
        throw;
    } catch (const DaoError& e) {
        if (e.Number() == DaoErr::FileNotFound)
            throw;
    } catch (...) {
    }
    AppName.clear();
    Version.clear();
    Name.clear();
    return false;
}

void clsFileAccess::Definitions::AddTable(const QString& Table, const QStringList& FieldNames)
{
    QSet<QString>& fields = Fields[modUtilityString::LCaseAscii(Table)];
    for (const QString& name : FieldNames)
        fields.insert(modUtilityString::LCaseAscii(name));
}

namespace {

qint64 s_maxFileBytes = clsFileAccess::LargestFileBytes;

} // namespace

qint64 clsFileAccess::MaxFileBytes()
{
    return s_maxFileBytes;
}

void clsFileAccess::SetMaxFileBytes(qint64 Bytes)
{
    s_maxFileBytes = Bytes > 0 && Bytes < LargestFileBytes ? Bytes : LargestFileBytes;
}

bool clsFileAccess::Definitions::HasTable(const QString& Table) const
{
    return Fields.contains(modUtilityString::LCaseAscii(Table));
}

bool clsFileAccess::Definitions::HasField(const QString& Table, const QString& Field) const
{
    const auto it = Fields.constFind(modUtilityString::LCaseAscii(Table));
    return it != Fields.cend() && it->contains(modUtilityString::LCaseAscii(Field));
}

// How many of the bytes of FileName can be a document's: its header, then
// each table's definitions and rows walked through a window of the file,
// with the checks that need no table engine (the names Known holds, the
// counts against the bytes that remain, the value flags, the primary keys),
// up to the place where they fail or the last table ends; the file's size
// when they go to its end. None when the file cannot be walked, or moved
// while it was (the walk's verdict is then no verdict on it); Walked
// receives the stamp of the version walked. Whole receives the bytes
// walked when they are a whole document, kept as the walk read
// them: the file's data up to its size (no hole, no more than the largest
// document), so that a document is read once. The walk is a read of the
// file at FileReadSeam's moments, its stamps shown through it.
static std::optional<qint64> documentBytes(const QString& FileName, const clsFileAccess::Definitions* Known,
                                           FileVersion& Walked, QByteArray& Whole)
{
    QFile file;
    if (!RegularFile::OpenForRead(file, FileName))
        return std::nullopt;
    const int fd = file.handle();
    const auto shown = [&](std::optional<FileVersion> stamp) {
        if (stamp)
            FileReadSeam::Show(FileName, *stamp);
        return stamp;
    };
    const std::optional<FileVersion> stamp = FileVersion::Of(fd);
    if (!stamp)
        return std::nullopt;
    const std::optional<FileVersion> before = shown(stamp);
    FileReadSeam::Reach(FileReadSeam::Moment::BeforeBytes, FileName);
    DataFileReader r(fd, stamp->size);
    r.KeepBytes(clsFileAccess::MaxFileBytes());
    ListSink sink;
    bool damaged = false;
    try {
        unpack(r, sink, Known);
    } catch (const DataFileDamagedError&) {
        damaged = true;
    } catch (...) {
        return std::nullopt;
    }
    FileReadSeam::Reach(FileReadSeam::Moment::AfterBytes, FileName);
    if (shown(FileVersion::Of(fd)) != before || shown(FileVersion::Of(FileName)) != before)
        return std::nullopt;
    Walked = *before;
    if (!damaged) {
        QByteArray kept = r.TakeKept();
        if (kept.size() == stamp->size)
            Whole = std::move(kept);
    }
    return std::min(r.Position() + 1, stamp->size);
}

// Hands the bytes of FileName, read into memory, to Use: the bytes read are
// what is checked and unpacked. Bytes Use finds damaged are read again when
// another program rewrote the file meanwhile (FileSnapshot), and are called
// damaged only when they stay so. Read (when given) receives the version
// whose bytes Use took: its stamp and their digest.
static void useBytesOf(const QString& FileName, const clsFileAccess::Definitions* Known,
                       const std::function<void(const QByteArray&)>& Use,
                       FileVersion* Read = nullptr)
{
    // A file larger than any the program writes is refused by its size at
    // once, not read whole first (a tail of gigabytes appended to it); the
    // read takes no more than one byte past the largest either, should it
    // grow meanwhile.
    const auto tooLarge = [](qint64 size) {
        return DataFileDamagedError::TooLarge(size, clsFileAccess::MaxFileBytes());
    };
    if (const auto stamp = FileVersion::Of(FileName); stamp && stamp->size > clsFileAccess::MaxFileBytes())
        throw tooLarge(stamp->size);
    // A file is judged by its header and its tables' definitions before
    // its body is used: the walk goes through the file keeping the bytes it
    // reads while they can be a document's, and a whole document that stood
    // still through the walk is used as it was read, the file read once.
    // Otherwise only the bytes up to the place where it stops being a
    // document are read into memory again and unpacked, which says what is
    // wrong there. A document with a tail of gigabytes, or whose counts
    // point into such a tail, is so refused in moments with the memory of
    // its real part (the walk keeps no hole). The part is read as the
    // version walked, or the whole file as it is now.
    FileVersion walked;
    QByteArray kept;
    const std::optional<qint64> part = documentBytes(FileName, Known, walked, kept);
    if (!kept.isEmpty()) {
        try {
            // The digest is taken on a thread of its own while the bytes
            // are unpacked.
            std::future<QByteArray> digest;
            if (Read) {
                try {
                    digest = std::async(std::launch::async, [&kept] { return FileVersion::DigestOf(kept); });
                } catch (const std::system_error&) {
                    // No thread to be had: taken after the unpack.
                }
            }
            Use(kept);
            if (Read) {
                *Read = walked;
                Read->digest = digest.valid() ? digest.get() : FileVersion::DigestOf(kept);
            }
            return;
        } catch (const DataFileDamagedError&) {
            // What the table engine refuses may be a file caught while
            // another program rewrote it: judged on a read of its own below.
        }
        kept = QByteArray();
    }
    for (const bool whole : {false, true}) {
        const qint64 limit = whole || !part || *part >= walked.size ? clsFileAccess::MaxFileBytes() + 1 : *part;
        if (!whole && limit > clsFileAccess::MaxFileBytes())
            continue;
        std::exception_ptr damaged;
        FileVersion taken;
        FileSnapshot::Read(FileName, [&](const QByteArray& bytes) {
            if (bytes.size() > clsFileAccess::MaxFileBytes()) {
                damaged = std::make_exception_ptr(tooLarge(bytes.size()));
                return true;
            }
            try {
                Use(bytes);
                damaged = nullptr;
                return true;
            } catch (const DataFileDamagedError&) {
                damaged = std::current_exception();
                return false;
            }
        }, limit, &taken);
        // A part the unpack took whole would be a walk gone wrong: the
        // whole file is judged then.
        if (!whole && (!taken.SameStamp(walked) || !damaged))
            continue;
        if (damaged)
            std::rethrow_exception(damaged);
        if (Read)
            *Read = taken;
        return;
    }
}

bool clsFileAccess::FileToDatabase(const QString& FileName, const QString& DatabaseFile, ProgressBar* progressBar,
                                   const Definitions* Known, FileVersion* Read)
{
    useBytesOf(FileName, Known,
               [&](const QByteArray& bytes) { UnpackToDatabase(bytes, DatabaseFile, progressBar, Known); }, Read);
    return true;
}

void clsFileAccess::UnpackToDatabase(QByteArrayView bytes, const QString& DatabaseFile, ProgressBar* progressBar,
                                     const Definitions* Known)
{
    if (QFileInfo::exists(DatabaseFile) && !QFile::remove(DatabaseFile))
        DaoError::Raise(DaoErr::FileInUse, DatabaseFile);
    DaoDatabase db = DaoDatabase::Create(DatabaseFile, QString::fromLatin1(dbLangJapanese));
    DatabaseCloser closer(db);
    DataFileReader r(bytes.data(), bytes.size());
    DatabaseSink sink(db, progressBar);
    unpack(r, sink, Known);
    db.Close();
}

qint16 clsFileAccess::ReadTableList(const QString& FileName, QStringList& TableNames, QList<qint32>& RecordCounts)
{
    TableNames.clear();
    RecordCounts.clear();
    ListSink sink;
    useBytesOf(FileName, nullptr, [&](const QByteArray& bytes) {
        sink = ListSink();
        DataFileReader r(bytes.constData(), bytes.size());
        unpack(r, sink);
    });
    TableNames = sink.names;
    RecordCounts = sink.counts;
    return qint16(TableNames.size());
}

bool clsFileAccess::DatabaseToFile(const QString& DatabaseFile, const QString& FileName, ProgressBar* progressBar,
                                   FileShareLock* KeepLock, std::optional<FileVersion>* Version,
                                   const modDataAccess::OtherVersionAsk& Ask)
{
    DaoDatabase db = DaoDatabase::Open(DatabaseFile, true, true);
    DatabaseCloser closer(db);
    DataFileWriter w;
    w.Reserve(QFileInfo(DatabaseFile).size());

    // Header: the first row of Information.
    {
        DaoRecordset info = db.OpenRecordset(QStringLiteral("Information"));
        info.MoveFirst();
        w.ShortString(headerText(info, "AppName"));
        w.ShortString(headerText(info, "Version"));
        w.ShortString(headerText(info, "Name"));
        info.Close();
    }

    QList<DaoTableDef> tables;
    for (const DaoTableDef& def : db.TableDefs()) {
        if ((def.Attributes() & dbSystemObject) == 0)
            tables.append(def);
    }
    if (tables.size() > 32767)
        throw DaoError(DaoErr::Overflow, QStringLiteral("テーブルが多すぎるため、保存できません。"));
    w.Integer(qint16(tables.size()));
    if (progressBar) {
        progressBar->SetMin(0);
        progressBar->SetMax(int(tables.size()));
        progressBar->SetValue(0);
    }

    for (const DaoTableDef& def : tables) {
        if (progressBar)
            progressBar->SetValue(progressBar->Value() + 1);
        const QString& table = def.Name();
        writeName(w, table, QStringLiteral("テーブル名"));

        // Indexes: the primary one first, then the others in the engine's order.
        if (def.IndexCount() > 255)
            throw DaoError(DaoErr::Overflow, QStringLiteral("テーブル '%1' のインデックスが多すぎるため、保存できません。").arg(table));
        w.Byte(quint8(def.IndexCount()));
        const int primary = def.PrimaryIndexPosition();
        const QString primaryName = primary >= 0 ? def.Indexes()[primary].Name() : QString();
        auto writeIndex = [&](const DaoIndex& index) {
            writeName(w, index.Name(), QStringLiteral("インデックス名"));
            w.Integer(qint16(index.FieldCount()));
            for (const DaoIndexField& key : index.Fields()) {
                writeName(w, key.name, QStringLiteral("フィールド名"));
                w.Byte(key.descending ? 1 : 0);
            }
        };
        if (primary >= 0)
            writeIndex(def.Indexes()[primary]);
        for (const DaoIndex& index : def.Indexes()) {
            if (primary < 0 || index.Name() != primaryName)
                writeIndex(index);
        }

        if (def.FieldCount() > 32767)
            throw DaoError(DaoErr::Overflow, QStringLiteral("テーブル '%1' のフィールドが多すぎるため、保存できません。").arg(table));
        w.Integer(qint16(def.FieldCount()));
        for (const DaoField& field : def.Fields()) {
            writeName(w, field.Name(), QStringLiteral("フィールド名"));
            w.Long(field.Attributes());
            w.Integer(qint16(field.Type()));
            w.Long(field.Size());
        }

        // Rows, in primary-key order when there is a primary index.
        DaoRecordset rs = db.OpenRecordset(table);
        if (primary >= 0)
            rs.SetIndex(primaryName);
        const qint64 countPosition = w.Position();
        w.Long(0);
        qint32 written = 0;
        const QList<DaoField> fields = def.Fields();
        const int fieldCount = int(fields.size());
        if (!(rs.Bof() && rs.Eof())) {
            rs.MoveFirst();
            while (!rs.Eof()) {
                for (int f = 0; f < fieldCount; ++f) {
                    int unsupported = 0;
                    if (!writeValue(w, rs.Value(f), fields[f], table, unsupported)) {
                        rs.Close();
                        db.Close();
                        MsgBox(QStringLiteral("DataType = %1 このデータ型はサポートしていません。").arg(unsupported),
                               MessageBoxService::Critical);
                        return false;
                    }
                }
                ++written;
                rs.MoveNext();
            }
        }
        w.PatchLong(countPosition, written);
        rs.Close();
    }
    db.Close();

    if (w.Bytes().size() > MaxFileBytes())
        throw DaoError(DaoErr::Overflow, QStringLiteral("文書が大きすぎるため、保存できません（%1 バイト。保存できるのは %2 バイトまでです）。")
                                             .arg(QLocale(QLocale::English).toString(qint64(w.Bytes().size())),
                                                  QLocale(QLocale::English).toString(MaxFileBytes())));
    return modDataAccess::WriteFileReplacing(FileName, w.Bytes(), KeepLock, Version, Ask);
}
