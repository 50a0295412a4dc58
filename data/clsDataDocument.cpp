#include "data/clsDataDocument.h"

#include "data/clsDataAccess.h"
#include "data/clsRegistry.h"
#include "data/modUtilityMath.h"
#include "data/modUtilityString.h"
#include "platform/Cp932Codec.h"
#include "platform/DaoError.h"
#include "platform/DaoField.h"
#include "platform/MessageBoxService.h"
#include "platform/modUtilityForm.h"

#include <QStringList>

#include <set>
#include <utility>

namespace {

std::unique_ptr<clsDataDocument>& currentDocument()
{
    static std::unique_ptr<clsDataDocument> document;
    return document;
}

// A Long field read as a number; Null reads 0.
qint32 longValue(const DaoRecordset& rs, const QString& field)
{
    const DaoValue v = rs.Value(field);
    return v.IsNull() ? 0 : v.ToLong();
}

// A text field; Null reads "".
QString textValue(const DaoRecordset& rs, const QString& field)
{
    const DaoValue v = rs.Value(field);
    return v.IsNull() ? QString() : v.ToText();
}

} // namespace

const QStringList& clsDataDocument::TableNames()
{
    static const QStringList names = {
        QStringLiteral("Information"),
        QStringLiteral("一般データ"),
        QStringLiteral("設計用温湿度"),
        QStringLiteral("設計用温湿度時刻別"),
        QStringLiteral("ガラス窓標準日射熱取得"),
        QStringLiteral("太陽位置"),
        QStringLiteral("見掛けの太陽高度の正接と方位角"),
        QStringLiteral("実効温度差ETD"),
        QStringLiteral("設計用地中温度"),
        QStringLiteral("方位蓄熱負荷の特性値"),
        QStringLiteral("人体発生熱"),
        QStringLiteral("非空調室条件_隣室温度差係数"),
        QStringLiteral("非空調室条件_隣室温度"),
        QStringLiteral("室内発熱スケジュール"),
        QStringLiteral("室内発熱スケジュール詳細"),
        QStringLiteral("壁体"),
        QStringLiteral("壁体構造"),
        QStringLiteral("室管理"),
        QStringLiteral("室"),
        QStringLiteral("室壁体"),
        QStringLiteral("室内条件"),
        QStringLiteral("室すきま風_扉"),
        QStringLiteral("室すきま風_窓"),
        QStringLiteral("室負荷"),
        QStringLiteral("系統"),
        QStringLiteral("系統負荷"),
        QStringLiteral("印刷"),
    };
    return names;
}

DaoRecordset* clsDataDocument::Member(int position)
{
    DaoRecordset* members[] = {
        &rsInformation,        &rs一般データ,
        &rs設計用温湿度,       &rs設計用温湿度時刻別,
        &rsガラス窓標準日射熱取得, &rs太陽位置,
        &rs見掛けの太陽高度の正接と方位角, &rs実効温度差ETD,
        &rs設計用地中温度,     &rs方位蓄熱負荷の特性値,
        &rs人体発生熱,         &rs非空調室条件_隣室温度差係数,
        &rs非空調室条件_隣室温度, &rs室内発熱スケジュール,
        &rs室内発熱スケジュール詳細, &rs壁体,
        &rs壁体構造,           &rs室管理,
        &rs室,                 &rs室壁体,
        &rs室内条件,           &rs室すきま風_扉,
        &rs室すきま風_窓,      &rs室負荷,
        &rs系統,               &rs系統負荷,
        &rs印刷,
    };
    static_assert(sizeof(members) / sizeof(members[0]) == 27);
    return members[position];
}

clsDataDocument* clsDataDocument::Current()
{
    return currentDocument().get();
}

void clsDataDocument::SetCurrent(std::unique_ptr<clsDataDocument> document)
{
    // The new document is in place before the previous one goes.
    std::unique_ptr<clsDataDocument> previous = std::move(currentDocument());
    currentDocument() = std::move(document);
    previous.reset();
}

clsDataDocument::clsDataDocument() : mclsDataAccess(std::make_unique<clsDataAccess>())
{
    mclsDataAccess->InitClass(&m_Workspace, clsRegistry::Program().TempFolder(), QStringLiteral("PrD"),
                              clsRegistry::Program().AppPath() + QLatin1String(TemplateFileName),
                              QLatin1String(DocumentAppName), false, QString());
    mclsDataAccess->FileLoadBefore = [this](const QString& FileName, QString& TempFileName, bool& NewFile,
                                            const QString& Version, bool& Cancel, ProgressBar*& Progress) {
        mclsDataAccess_FileLoadBefore(FileName, TempFileName, NewFile, Version, Cancel, Progress);
    };
    mclsDataAccess->FileOpenAfter = [this](DaoDatabase& Database) { mclsDataAccess_FileOpenAfter(Database); };
}

clsDataDocument::~clsDataDocument()
{
    mclsDataAccess.reset();
    m_Workspace.Close();
}

bool clsDataDocument::RecordUpdate(DaoRecordset& Recordset)
{
    return mclsDataAccess->RecordUpdate(Recordset);
}

void clsDataDocument::RecordDelete(DaoRecordset& Recordset)
{
    mclsDataAccess->RecordDelete(Recordset);
}

bool clsDataDocument::MessageEnabled() const
{
    return mclsDataAccess->MessageEnabled();
}

void clsDataDocument::SetMessageEnabled(bool value)
{
    mclsDataAccess->SetMessageEnabled(value);
}

// --- Opening ----------------------------------------------------------------

void clsDataDocument::mclsDataAccess_FileLoadBefore(const QString& FileName, QString& TempFileName, bool&,
                                                    const QString& Version, bool& Cancel, ProgressBar*& Progress)
{
    const QString current = QLatin1String(CurrentFormatVersion);
    if (Version == current)
        return;
    if (modUtilityString::CompareFormatVersion(Version, current) > 0) {
        const QString name =
            FileName.isEmpty() ? clsRegistry::Program().AppPath() + QLatin1String(TemplateFileName) : FileName;
        modUtilityForm::SetMousePointer(0);
        if (mclsDataAccess->MessageEnabled()) {
            MsgBox(QStringLiteral("ファイル名: \t") + name + QStringLiteral("\r\n形式: \t") + Version
                       + QStringLiteral("\r\n\r\n上記のファイル形式はサポートしていません。読み込みを中止します。"),
                   MessageBoxService::Critical);
        }
        Cancel = true;
        return;
    }
    UpgradeDocument(FileName, TempFileName, Version, Cancel, Progress);
}

void clsDataDocument::mclsDataAccess_FileOpenAfter(DaoDatabase& Database)
{
    m_Database = Database;
    const QStringList& names = TableNames();
    for (int i = 0; i < names.size(); ++i)
        *Member(i) = m_Database.OpenRecordset(names[i]);

    m_FileVersion.clear();
    if (!(rsInformation.Bof() && rsInformation.Eof())) {
        rsInformation.MoveFirst();
        m_FileVersion = textValue(rsInformation, QStringLiteral("Version"));
        if (m_FileVersion != QLatin1String(CurrentFormatVersion)) {
            // Written directly: the restamp alone does not mark the document
            // modified.
            rsInformation.Edit();
            rsInformation.SetValue(QStringLiteral("Version"), QString::fromLatin1(CurrentFormatVersion));
            rsInformation.Update();
        }
    }
    FixupAfterOpen(m_Database);
}

QList<clsDataDocument::HeldText> clsDataDocument::HoldTexts()
{
    QList<HeldText> changes;
    const QStringList& names = TableNames();
    for (int t = 0; t < names.size(); ++t) {
        DaoRecordset rs = Member(t)->Clone();
        if (rs.Bof() && rs.Eof())
            continue;
        // The text fields and the bytes the file holds of each: 255 of a
        // Text value, any number of a Memo (0).
        QList<std::pair<int, int>> fields;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const DaoField field = rs.FieldDef(i);
            if (field.Type() == Dao::dbText)
                fields.append({i, 255});
            else if (field.Type() == Dao::dbMemo)
                fields.append({i, 0});
        }
        if (fields.isEmpty())
            continue;
        rs.MoveFirst();
        while (!rs.Eof()) {
            bool editing = false;
            for (const auto& [i, bytes] : fields) {
                const DaoValue v = rs.Value(i);
                if (v.IsNull())
                    continue;
                const QString before = v.ToText();
                QString after = Cp932Codec::storedText(before);
                if (bytes > 0)
                    after = Cp932Codec::leftBytes(after, bytes);
                if (after == before)
                    continue;
                if (!editing) {
                    rs.Edit();
                    editing = true;
                }
                rs.SetValue(i, DaoValue(after));
                changes.append({names.at(t), rs.FieldDef(i).Name(), before, after});
            }
            if (editing)
                rs.Update();
            rs.MoveNext();
        }
    }
    if (!changes.isEmpty())
        mclsDataAccess->SetModified(true);
    return changes;
}

QString clsDataDocument::HeldTextsMessage(const QList<HeldText>& Changes)
{
    if (Changes.isEmpty())
        return QString();
    constexpr qsizetype Listed = 10;
    constexpr qsizetype ShownChars = 40;
    auto shown = [](const QString& Text) {
        QString s = Text.left(ShownChars);
        if (!s.isEmpty() && s.back().isHighSurrogate())
            s.chop(1);
        return s.size() < Text.size() ? s + QStringLiteral("…") : s;
    };
    QStringList lines;
    for (qsizetype i = 0; i < Changes.size() && i < Listed; ++i)
        lines << QStringLiteral("「%1」→「%2」").arg(shown(Changes.at(i).Before), shown(Changes.at(i).After));
    if (Changes.size() > Listed)
        lines << QStringLiteral("ほか %1 件").arg(Changes.size() - Listed);
    return QStringLiteral("次の文字列は、文書に保存できない文字を含むか欄の長さを超えていたため、保存できる形に改めました。"
                          "「〜」などは同じ文字として保存できる「～」などに、保存できない文字は「?」に置き換え、"
                          "長すぎる文字列は切り詰めています。\n\n")
        + lines.join(QLatin1Char('\n'));
}

void clsDataDocument::FixupAfterOpen(DaoDatabase& Database)
{
    FixupWallGlassRoofID(Database);
    FixupSeriesOrder(Database);
}

void clsDataDocument::FixupWallGlassRoofID(DaoDatabase& Database)
{
    // A room wall's GlassRoofID must name an eaves construction or be 0.
    std::set<qint32> eaves;
    DaoRecordset walls = Database.OpenRecordset(QStringLiteral("壁体"));
    walls.SetIndex(QStringLiteral("Main"));
    if (!(walls.Bof() && walls.Eof())) {
        walls.MoveFirst();
        while (!walls.Eof()) {
            if (longValue(walls, QStringLiteral("WallTypeID")) == 1)
                eaves.insert(longValue(walls, QStringLiteral("ID")));
            walls.MoveNext();
        }
    }
    walls.Close();

    DaoRecordset roomWalls = Database.OpenRecordset(QStringLiteral("室壁体"));
    roomWalls.SetIndex(QStringLiteral("Main"));
    if (!(roomWalls.Bof() && roomWalls.Eof())) {
        roomWalls.MoveFirst();
        while (!roomWalls.Eof()) {
            const qint32 glassRoof = longValue(roomWalls, QStringLiteral("GlassRoofID"));
            if (glassRoof > 0 && !eaves.count(glassRoof)) {
                roomWalls.Edit();
                roomWalls.SetValue(QStringLiteral("GlassRoofID"), 0);
                roomWalls.Update();
            }
            roomWalls.MoveNext();
        }
    }
    roomWalls.Close();
}

void clsDataDocument::FixupSeriesOrder(DaoDatabase& Database)
{
    // Rooms whose whole-room slot holds the placeholder -1 get the first
    // system in display order that is no other system's parent.
    qint32 leaf = 1;
    DaoRecordset series = Database.OpenRecordset(QStringLiteral("系統"));
    series.SetIndex(QStringLiteral("Order"));
    if (!(series.Bof() && series.Eof())) {
        std::set<qint32> parents;
        series.MoveFirst();
        while (!series.Eof()) {
            parents.insert(longValue(series, QStringLiteral("ParentID")));
            series.MoveNext();
        }
        series.MoveFirst();
        while (!series.Eof()) {
            const qint32 id = longValue(series, QStringLiteral("ID"));
            if (!parents.count(id)) {
                leaf = id;
                break;
            }
            series.MoveNext();
        }
    }
    series.Close();

    DaoRecordset rooms = Database.OpenRecordset(QStringLiteral("室"));
    rooms.SetIndex(QStringLiteral("Main"));
    if (!(rooms.Bof() && rooms.Eof())) {
        QStringList ids;
        for (int i = 0; i < 15; ++i)
            ids.append(QString::number(leaf));
        const QString replacement = ids.join(QLatin1Char(','));
        rooms.MoveFirst();
        while (!rooms.Eof()) {
            const QString seriesIDs = textValue(rooms, QStringLiteral("SeriesIDs"));
            // An empty list has no first entry and stays as it is.
            if (!seriesIDs.isEmpty()) {
                const QString first = seriesIDs.section(QLatin1Char(','), 0, 0);
                double zone0 = 0;
                try {
                    zone0 = modUtilityMath::ValDouble(first);
                } catch (const std::overflow_error&) {
                    zone0 = 0;
                }
                if (zone0 == -1) {
                    rooms.Edit();
                    rooms.SetValue(QStringLiteral("SeriesIDs"), replacement);
                    rooms.Update();
                }
            }
            rooms.MoveNext();
        }
    }
    rooms.Close();
}
