#include "calc/clsEawdRoot.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

const QString clsEawdRoot::LocationInformationRelativePath = QStringLiteral("EAD/StnInfo.dat");
const QString clsEawdRoot::PlanWeatherDataRelativePath = QStringLiteral("PRO/DSK_IMG/RUZODO/Bin/DAC8100.wea");

namespace {

// The station list holds about a thousand lines of 122 bytes; anything far
// larger is not a station list.
constexpr qint64 kMaxStationListSize = 16 * 1024 * 1024;
// A station line reaches at least to the end of its last column (the end
// of the observation period, bytes 117-122).
constexpr qsizetype kStationLineSize = 122;

// The path of an existing file below folder whose relative path matches
// without regard to case, or the plain joined path when there is none.
QString findFile(const QString& folder, const QString& relativePath)
{
    const QString exact = clsEawdRoot::CombinePath(folder, relativePath);
    if (QFileInfo::exists(exact) || folder.isEmpty())
        return exact;
    QString current = folder;
    const QStringList parts = QString(relativePath).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QDir dir(current);
        QString match;
        if (dir.exists(part)) {
            match = part;
        } else {
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    match = e;
                    break;
                }
            }
        }
        if (match.isEmpty())
            return exact;
        current = dir.filePath(match);
    }
    return current;
}

// The line that begins at pos, without its line break, and pos moved past
// that break: a line ends at CR LF, at LF or at CR alone (lists written on
// other systems, or edited with mixed ends), or at the end of the bytes.
QByteArray nextLine(const QByteArray& all, qsizetype& pos)
{
    qsizetype end = pos;
    while (end < all.size() && all[end] != '\r' && all[end] != '\n')
        ++end;
    const QByteArray line = all.mid(pos, end - pos);
    pos = end + 1;
    if (end < all.size() && all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n')
        ++pos;
    return line;
}

QString stationLabel(const clsEawdLocationInformation& s)
{
    return QStringLiteral("地点 '%1' (%2)").arg(s.Name()).arg(s.Number());
}

} // namespace

QString clsEawdRoot::CombinePath(const QString& folder, const QString& relativePath)
{
    QString rel = relativePath;
    rel.replace(u'\\', u'/');
    if (rel.startsWith(u'/'))
        rel.remove(0, 1);
    if (folder.isEmpty())
        return rel;
    return folder.endsWith(u'/') ? folder + rel : folder + u'/' + rel;
}

void clsEawdRoot::New_(const QString& dataFolderPath)
{
    m_dataFolderPath = dataFolderPath;
    ReadLocationInformations();
    if (!m_locations.isEmpty())
        CheckPlanWeatherDataSize();
}

void clsEawdRoot::CheckPlanWeatherDataSize()
{
    // The design-day file holds the record of every station up to the
    // highest number of the list. One cut short still gives the first
    // stations' days as if nothing were wrong, so it is named at once; a
    // missing or unreadable file is named when a station is read.
    const QString path = findFile(m_dataFolderPath, PlanWeatherDataRelativePath);
    const QFileInfo info(path);
    if (!RegularFile::Exists(path) || RegularFile::IsOtherThanRegular(path))
        return;
    qint32 last = 0;
    for (const auto& s : m_locations)
        last = std::max(last, s->Number());
    const qint64 needed = qint64(last) * clsEawdPlanWeatherData::RecordSize;
    if (info.size() < needed) {
        m_messages << QStringLiteral("設計用気象データ '%1' は途中で切れているため、一部の地点のデータがありません "
                                     "(%2 バイト、地点番号 %3 までに %4 バイト必要です)。")
                          .arg(path)
                          .arg(info.size())
                          .arg(last)
                          .arg(needed);
    }
}

QString clsEawdRoot::LocationInformationFilePath() const
{
    return CombinePath(m_dataFolderPath, LocationInformationRelativePath);
}

QString clsEawdRoot::PlanWeatherDataFilePath() const
{
    return CombinePath(m_dataFolderPath, PlanWeatherDataRelativePath);
}

bool clsEawdRoot::ReadLocationInformations()
{
    m_locations.clear();
    m_prefectureNames.reset();
    m_messages.clear();

    const QString path = findFile(m_dataFolderPath, LocationInformationRelativePath);
    // A missing list gives no station and no message; anything else that
    // keeps the list from being read is named.
    if (!RegularFile::Exists(path))
        return false;
    QFile file;
    QString error;
    if (!RegularFile::OpenForRead(file, path, &error)) {
        m_messages << QStringLiteral("地点一覧 ") + error;
        return false;
    }
    if (file.size() > kMaxStationListSize) {
        m_messages << QStringLiteral("地点一覧 '%1' は地点一覧のファイルではありません (大きすぎます)。").arg(path);
        return false;
    }
    const QByteArray all = file.readAll();
    const bool readError = file.error() != QFileDevice::NoError;
    file.close();
    if (readError) {
        m_messages << QStringLiteral("地点一覧 '%1' を読み込めません。").arg(path);
        return false;
    }

    QSet<qint32> numbers;
    qsizetype pos = 0;
    int lineNumber = 0;
    while (pos < all.size()) {
        const QByteArray line = nextLine(all, pos);
        ++lineNumber;
        // Blank lines (and the end-of-file mark of old text files) hold no
        // station.
        if (line.trimmed().isEmpty() || line == "\x1a")
            continue;

        // A line cut short (a list cut off in the middle) would give a
        // station without coordinates.
        if (line.size() < kStationLineSize) {
            m_messages << QStringLiteral("地点一覧 '%1' の %2 行目: 行が途中で切れています (%3 バイト、%4 バイト必要です)。以降の地点は読み込まれません。")
                              .arg(path).arg(lineNumber).arg(line.size()).arg(kStationLineSize);
            return false;
        }
        // The fields are cut by position; bytes after the last column (lists
        // that carry more per line) belong to no field and are ignored.
        auto station = std::make_shared<clsEawdLocationInformation>();
        station->New_(line);
        if (numbers.contains(station->Number())) {
            m_messages << QStringLiteral("地点一覧 '%1' の %2 行目: 地点番号 %3 が重複しています。以降の地点は読み込まれません。")
                              .arg(path).arg(lineNumber).arg(station->Number());
            return false;
        }
        numbers.insert(station->Number());
        m_locations.append(station);
    }
    if (m_locations.isEmpty()) {
        m_messages << QStringLiteral("地点一覧 '%1' に地点がありません。").arg(path);
        return false;
    }
    return true;
}

const QStringList& clsEawdRoot::LocationPrefectureNames() const
{
    if (!m_prefectureNames) {
        QStringList names;
        QSet<QString> seen;
        for (const auto& s : m_locations) {
            if (!seen.contains(s->PrefectureName())) {
                seen.insert(s->PrefectureName());
                names << s->PrefectureName();
            }
        }
        m_prefectureNames = names;
    }
    return *m_prefectureNames;
}

QList<std::shared_ptr<clsEawdLocationInformation>> clsEawdRoot::GetLocationInformations(const QString& prefectureName) const
{
    QList<std::shared_ptr<clsEawdLocationInformation>> out;
    for (const auto& s : m_locations)
        if (s->PrefectureName() == prefectureName)
            out.append(s);
    return out;
}

void clsEawdRoot::setActiveLocationInformation(const std::shared_ptr<clsEawdLocationInformation>& station)
{
    if (station == m_active && station)
        return;
    m_active = station;
    ReadPlanWeatherData(station);
}

bool clsEawdRoot::ReadPlanWeatherData(const std::shared_ptr<clsEawdLocationInformation>& station)
{
    m_planData.reset();
    m_messages.clear();
    if (!station)
        return false;

    const QString label = stationLabel(*station);
    const QString path = findFile(m_dataFolderPath, PlanWeatherDataRelativePath);
    QFile file;
    QString error;
    if (!RegularFile::OpenForRead(file, path, &error)) {
        if (RegularFile::IsOtherThanRegular(path))
            m_messages << QStringLiteral("設計用気象データ ") + error;
        else
            m_messages << QStringLiteral("設計用気象データ '%1' を開けません。").arg(path);
        return false;
    }
    if (station->Number() < 1) {
        m_messages << QStringLiteral("%1 の地点番号が正しくありません。").arg(label);
        return false;
    }
    const qint64 offset = qint64(station->Number() - 1) * clsEawdPlanWeatherData::RecordSize;
    QByteArray record;
    if (offset < file.size() && file.seek(offset))
        record = file.read(clsEawdPlanWeatherData::RecordSize);
    file.close();
    if (record.size() != clsEawdPlanWeatherData::RecordSize) {
        m_messages << QStringLiteral("%1 の設計用気象データが '%2' にありません (ファイルが途中で終わっています)。")
                          .arg(label, path);
        return false;
    }

    auto data = std::make_shared<clsEawdPlanWeatherData>();
    const bool ok = data->New_(record, label);
    m_messages << data->Messages();
    if (!ok)
        return false;
    m_planData = data;
    return true;
}
