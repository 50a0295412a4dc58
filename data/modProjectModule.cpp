#include "data/modProjectModule.h"

#include "data/modUtilityMath.h"
#include "data/modUtilityString.h"
#include "platform/ImageList.h"

#include <QDir>
#include <QString>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace modProjectModule {

// --- Material picture image lists ---

QImage DefaultMaterialPicture()
{
    QImage picture(12, 150, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < picture.height(); ++y) {
        picture.setPixel(0, y, qRgb(0, 0, 0));
        picture.setPixel(picture.width() - 1, y, qRgb(0, 0, 0));
    }
    return picture;
}

void LoadMaterialPictures(ImageList& PictureList, ImageList& IconList, const QString& Folder)
{
    PictureList.Clear();
    IconList.Clear();

    struct Loaded {
        QString key;
        QImage picture;
    };
    std::vector<Loaded> loaded;
    int largestWidth = 0;
    int largestHeight = 0;
    auto take = [&](const QString& key, const QImage& picture) {
        loaded.push_back({key, picture});
        largestWidth = std::max(largestWidth, picture.width());
        largestHeight = std::max(largestHeight, picture.height());
    };

    const QDir dir(Folder);
    if (!Folder.isEmpty() && dir.exists()) {
        // Ordinary files only: no folders, hidden files or special files.
        const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& file : files) {
            QImageReader reader(file.absoluteFilePath());
            const QImage picture = reader.read();
            if (picture.isNull())
                continue;
            const QString key = QStringLiteral("K") + modUtilityString::LCaseAscii(file.fileName());
            // The folder may hold names that differ only in case; their keys
            // are the same, and the first one is kept.
            if (std::any_of(loaded.begin(), loaded.end(), [&](const Loaded& l) { return l.key == key; }))
                continue;
            take(key, picture);
        }
    }
    if (loaded.empty())
        take(QStringLiteral("K"), DefaultMaterialPicture());

    PictureList.setImageWidth(largestWidth);
    PictureList.setImageHeight(largestHeight);
    IconList.setImageWidth(16);
    IconList.setImageHeight(16);

    for (const Loaded& entry : loaded) {
        PictureList.Add(entry.key, entry.picture);
        QImage icon(16, 16, QImage::Format_RGB32);
        icon.fill(IconList.MaskColor());
        {
            QPainter painter(&icon);
            StretchDrawPicture(painter, 1, 1, 15, 15, entry.picture, largestWidth, largestHeight);
        }
        IconList.Add(entry.key, icon);
    }
}

void StretchDrawPicture(QPainter& Dest, int X, int Y, int Width, int Height, const QImage& Picture, int RefWidth,
                        int RefHeight)
{
    if (Picture.isNull() || RefWidth <= 0 || RefHeight <= 0)
        return;
    const std::int32_t dw = modUtilityMath::CLng(static_cast<double>(Picture.width()) * Width / RefWidth);
    const std::int32_t dh = modUtilityMath::CLng(static_cast<double>(Picture.height()) * Height / RefHeight);
    if (dw <= 0 || dh <= 0)
        return;
    const int x = X + (Width - dw) / 2;
    const int y = Y + (Height - dh) / 2;
    // Scaling the picture on its own averages the source pixels when it
    // shrinks, as halftone stretching does, and keeps its edges sharp.
    Dest.drawImage(QPoint(x, y), Picture.scaled(dw, dh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace modProjectModule

namespace modProjectModule {

// --- Layer thermal resistance and wall transmittance ---

double LayerResistance(const QString& Thickness, const QString& Conductivity)
{
    const double lambda = modUtilityMath::ValDouble(Conductivity);
    if (lambda == 0.0)
        return 0.0;
    const double d = modUtilityMath::ValDouble(Thickness);
    return modUtilityMath::RoundOff((d / 1000.0) / lambda, 4);
}

std::int32_t CalcUValue(bool OneSurface, double Alpha1, double Alpha2, double LayersR,
                        double& TotalR, double& UValue)
{
    // A missing surface coefficient: a resistance no construction has.
    constexpr double kNoSurface = 9999.9999;
    // A total resistance of exactly 0 (negative layers cancelling the
    // surfaces): a transmittance no construction has.
    constexpr double kNoResistance = 9999.99;

    if (OneSurface) {
        TotalR = Alpha1 == 0.0 ? kNoSurface : modUtilityMath::RoundOff(1.0 / Alpha1, 4) + LayersR;
    } else if (Alpha1 == 0.0 || Alpha2 == 0.0) {
        TotalR = kNoSurface;
    } else {
        TotalR = (modUtilityMath::RoundOff(1.0 / Alpha1, 4) + LayersR) + modUtilityMath::RoundOff(1.0 / Alpha2, 4);
    }
    UValue = TotalR == 0.0 ? kNoResistance : modUtilityMath::RoundOff(1.0 / TotalR, 2);
    return 0;
}

} // namespace modProjectModule

// --- Project look-ups and keys ---

#include "data/clsDataMaster.h"
#include "platform/DaoError.h"
#include "platform/DaoRecordset.h"

namespace modProjectModule {

QString GetAreaPointName(std::int32_t AreaPointID, DaoRecordset* Recordset)
{
    DaoRecordset own;
    DaoRecordset* rs = Recordset;
    if (!rs) {
        const clsDataMaster* master = clsDataMaster::Current();
        if (!master)
            DaoError::Raise(DaoErr::ObjectNotSet);
        own = master->rs地点.Clone();
        rs = &own;
    }
    rs->SetIndex(QStringLiteral("Main"));
    rs->Seek(QStringLiteral("="), AreaPointID);
    const QString name = rs->NoMatch() ? QStringLiteral("(ユーザー設定)") : rs->Value(QStringLiteral("Name")).ToText();
    if (!own.IsNothing())
        own.Close();
    return name;
}

QString GetPrefectureName(std::int32_t AreaPointID, DaoRecordset* Recordset)
{
    DaoRecordset own;
    DaoRecordset* rs = Recordset;
    if (!rs) {
        const clsDataMaster* master = clsDataMaster::Current();
        if (!master)
            DaoError::Raise(DaoErr::ObjectNotSet);
        own = master->rs都道府県.Clone();
        rs = &own;
    }
    // The location ID's leading digits are the prefecture code; IDs below
    // 10000 (Hokkaido's 1000-1999) are read with their leading zero. A
    // negative ID keeps its sign in front of the zeros and matches no code.
    const QString digits = QString::number(qAbs(static_cast<qint64>(AreaPointID))).rightJustified(5, QLatin1Char('0'));
    const QString code = ((AreaPointID < 0) ? QStringLiteral("-") + digits : digits).left(2);
    rs->SetIndex(QStringLiteral("Main"));
    rs->Seek(QStringLiteral("="), code);
    const QString name = rs->NoMatch() ? QString() : rs->Value(QStringLiteral("Name")).ToText();
    if (!own.IsNothing())
        own.Close();
    return name;
}

QString SeasonName(std::int32_t SeasonID)
{
    switch (SeasonID) {
    case 1:
        return QStringLiteral("夏期");
    case 2:
        return QStringLiteral("秋期");
    case 3:
        return QStringLiteral("冬期");
    default:
        return QString();
    }
}

QString WallTypeName(std::int32_t WallTypeID)
{
    static const char* const names[] = {"庇", "窓ガラス", "外壁", "屋根", "ピロティ床",
                                        "内壁", "天井・床", "地下壁", "土間床"};
    if (WallTypeID < 1 || WallTypeID > 9)
        return QString();
    return QString::fromUtf8(names[WallTypeID - 1]);
}

QString MakeKey(std::int32_t ID, const QString& Prefix)
{
    return Prefix + QString::number(ID);
}

std::int32_t ParseKey(const QString& Key, QString& Prefix)
{
    Prefix = Key.left(1);
    return modUtilityMath::ValLong(QStringView(Key).mid(Prefix.size()));
}

} // namespace modProjectModule
