#include "model/clsWall.h"
#include "data/NameCutLog.h"

#include "calc/clsLoadConditionData.h"
#include "data/clsDataDocument.h"
#include "data/modUtilityMath.h"
#include "data/modUtilityString.h"
#include "model/WallTypeID.h"
#include "model/modModelRecord.h"
#include "model/modUniqueName.h"
#include "platform/DaoRecordset.h"
#include "platform/ImageList.h"
#include "data/modProjectModule.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <stdexcept>

using modModelRecord::Boolean;
using modModelRecord::Long;
using modModelRecord::Text;
using modUtilityMath::RoundOff;

namespace {

constexpr std::size_t eavesRecordCount =
    std::size_t(clsWall::EavesSeasonCount) * clsWall::EavesDirectionCount *
    (clsWall::EavesLastHourIndex - clsWall::EavesFirstHourIndex + 1);

std::size_t eavesIndex(std::int32_t SeasonID, std::int32_t DirectionID, std::int32_t HourIndex)
{
    constexpr std::int32_t hours = clsWall::EavesLastHourIndex - clsWall::EavesFirstHourIndex + 1;
    return std::size_t(((SeasonID - 1) * clsWall::EavesDirectionCount + (DirectionID - 1)) * hours +
                       (HourIndex - clsWall::EavesFirstHourIndex));
}

QString numberedField(const char* Name, std::int32_t SeasonID)
{
    return QString::fromUtf8(Name) + QString::number(SeasonID);
}

double clampRatio(double Ratio)
{
    if (Ratio < 0)
        return 0;
    if (Ratio > 1)
        return 1;
    return Ratio;
}

} // namespace

clsWall::clsWall() = default;

std::size_t clsWall::seasonIndex(std::int32_t SeasonID)
{
    if (SeasonID < 1 || SeasonID > SeasonCount)
        throw std::out_of_range("SeasonID out of range");
    return std::size_t(SeasonID - 1);
}

void clsWall::setLong(std::int32_t& Field, std::int32_t Value)
{
    if (Field != Value) {
        Field = Value;
        m_changed = true;
    }
}

void clsWall::setText(QString& Field, const QString& Value)
{
    if (Field != Value) {
        Field = Value;
        m_changed = true;
    }
}

void clsWall::SetID(std::int32_t ID) { setLong(m_d.ID, ID); }

void clsWall::SetWallTypeID(std::int32_t WallTypeID)
{
    setLong(m_d.WallTypeID, WallTypeID);
    if (WallTypeID != WallTypeEaves)
        dropEavesTable();
}

void clsWall::SetName(const QString& Name) { setText(m_d.Name, Name); }
void clsWall::SetGlassClassBelongID(std::int32_t Value) { setLong(m_d.GlassClassBelongID, Value); }
void clsWall::SetGlassClassID(std::int32_t Value) { setLong(m_d.GlassClassID, Value); }
void clsWall::SetGlassClassName(const QString& Value) { setText(m_d.GlassClassName, Value); }
void clsWall::SetGlassTypeID(std::int32_t Value) { setLong(m_d.GlassTypeID, Value); }
void clsWall::SetNetGlassRate(const QString& Value) { setText(m_d.NetGlassRate, Value); }
void clsWall::SetDefaultGlassRoofID(std::int32_t Value) { setLong(m_d.DefaultGlassRoofID, Value); }
void clsWall::SetETDWallTypeID(std::int32_t Value) { setLong(m_d.ETDWallTypeID, Value); }
void clsWall::SetBlindTypeID(std::int32_t Value) { setLong(m_d.BlindTypeID, Value); }

bool clsWall::BlindState(std::int32_t SeasonID) const { return m_d.BlindState[seasonIndex(SeasonID)]; }

void clsWall::SetBlindState(std::int32_t SeasonID, bool Value)
{
    bool& field = m_d.BlindState[seasonIndex(SeasonID)];
    if (field != Value) {
        field = Value;
        m_changed = true;
    }
}

QString clsWall::SC(std::int32_t SeasonID) const { return m_d.SC[seasonIndex(SeasonID)]; }
void clsWall::SetSC(std::int32_t SeasonID, const QString& Value) { setText(m_d.SC[seasonIndex(SeasonID)], Value); }
QString clsWall::α1(std::int32_t SeasonID) const { return m_d.α1[seasonIndex(SeasonID)]; }
void clsWall::Setα1(std::int32_t SeasonID, const QString& Value) { setText(m_d.α1[seasonIndex(SeasonID)], Value); }
QString clsWall::α2(std::int32_t SeasonID) const { return m_d.α2[seasonIndex(SeasonID)]; }
void clsWall::Setα2(std::int32_t SeasonID, const QString& Value) { setText(m_d.α2[seasonIndex(SeasonID)], Value); }
QString clsWall::Rt(std::int32_t SeasonID) const { return m_d.Rt[seasonIndex(SeasonID)]; }
void clsWall::SetRt(std::int32_t SeasonID, const QString& Value) { setText(m_d.Rt[seasonIndex(SeasonID)], Value); }
QString clsWall::K(std::int32_t SeasonID) const { return m_d.K[seasonIndex(SeasonID)]; }
void clsWall::SetK(std::int32_t SeasonID, const QString& Value) { setText(m_d.K[seasonIndex(SeasonID)], Value); }

void clsWall::SetGlassRoofTypeID(std::int32_t Value) { setLong(m_d.GlassRoofTypeID, Value); }

QString clsWall::GlassRoofValue(std::int32_t Number) const
{
    if (Number < 1 || Number > EavesDimensionCount)
        throw std::out_of_range("eaves dimension number out of range");
    return m_d.GlassRoofValue[std::size_t(Number - 1)];
}

void clsWall::SetGlassRoofValue(std::int32_t Number, const QString& Value)
{
    if (Number < 1 || Number > EavesDimensionCount)
        throw std::out_of_range("eaves dimension number out of range");
    setText(m_d.GlassRoofValue[std::size_t(Number - 1)], Value);
}

void clsWall::SetPictureOrientationID(std::int32_t Value) { setLong(m_d.PictureOrientationID, Value); }

// --- Layers ---

void clsWall::ClearLayers()
{
    if (!m_d.Layers.empty()) {
        m_d.Layers.clear();
        m_changed = true;
    }
}

void clsWall::AddLayer(const WallLayerData& Layer)
{
    m_d.Layers.push_back(Layer);
    m_changed = true;
}

WallLayerData clsWall::Layer(std::int32_t Index) const
{
    if (Index < 0 || Index >= LayerCount())
        throw std::out_of_range("layer index out of range");
    return m_d.Layers[std::size_t(Index)];
}

void clsWall::SetLayer(std::int32_t Index, const WallLayerData& Layer)
{
    if (Index < 0 || Index >= LayerCount())
        throw std::out_of_range("layer index out of range");
    m_d.Layers[std::size_t(Index)] = Layer;
    m_changed = true;
}

std::int32_t clsWall::GetLayers(std::vector<WallLayerData>& Layers) const
{
    Layers = m_d.Layers;
    return LayerCount();
}

void clsWall::SetLayers(const std::vector<WallLayerData>& Layers, std::int32_t Count)
{
    if (Count < 0 || std::size_t(Count) != Layers.size())
        throw std::invalid_argument("layer count differs from the number of layers");
    m_d.Layers = Layers;
    m_changed = true;
}

std::shared_ptr<clsWall> clsWall::Clone() const
{
    auto copy = std::make_shared<clsWall>(*this);
    copy->m_changed = true;
    return copy;
}

double clsWall::CalcGroundTemp(double λ) const
{
    if (m_d.WallTypeID == WallTypeSlabOnGrade)
        return RoundOff(0.41 * λ + 0.72, 2);
    return RoundOff(0.88 * λ + 0.95, 2);
}

QString clsWall::SideLabel(std::int32_t Side) const
{
    static const char16_t* const labels[][2] = {
        {u"外", u"内"}, // 1 eaves
        {u"外", u"内"}, // 2 window glass
        {u"外", u"内"}, // 3 outer wall
        {u"外", u"内"}, // 4 roof
        {u"内", u"外"}, // 5 piloti floor
        {u"内", u"内"}, // 6 inner wall
        {u"内", u"内"}, // 7 ceiling and floor
        {u"内", u"土"}, // 8 underground wall
        {u"内", u"土"}, // 9 slab-on-grade floor
    };
    if (m_d.WallTypeID < WallTypeFirst || m_d.WallTypeID > WallTypeLast)
        return QString();
    return QString::fromUtf16(labels[m_d.WallTypeID - 1][Side == 0 ? 0 : 1]);
}

// --- Section picture ---

namespace {

// The column Column of Picture stretched to Height pixels, one pixel wide.
QImage stretchedColumn(const QImage& Picture, int Column, int Height)
{
    return Picture.copy(Column, 0, 1, Picture.height())
        .scaled(1, Height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// Puts a one-pixel column into the work image at column X: copied, or
// combined bit by bit with AND with the pixels already there (so that a
// layer's first edge line merges with the previous layer's last one).
void putColumn(QImage& Work, int X, const QImage& Column, bool And)
{
    if (X < 0 || X >= Work.width())
        return;
    for (int y = 0; y < Work.height(); ++y) {
        const QRgb source = Column.pixel(0, y);
        const QRgb target = And ? (Work.pixel(X, y) & source) : source;
        Work.setPixel(X, y, target | 0xff000000u);
    }
}

} // namespace

void clsWall::RotateImage(QImage& Image)
{
    const int w = Image.width();
    const int h = Image.height();
    QImage turned(Image.size(), Image.format());
    turned.fill(0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int tx = h - 1 - y;
            const int ty = x;
            if (tx < w && ty < h)
                turned.setPixel(tx, ty, Image.pixel(x, y));
        }
    }
    Image = turned;
}

void clsWall::DrawSection(QPainter& DC, const ImageList& Pictures, std::int32_t Resolution) const
{
    if (m_d.WallTypeID == WallTypeEaves || m_d.WallTypeID == WallTypeWindowGlass)
        return;
    QPaintDevice* device = DC.device();
    const int W = device->width();
    const int H = device->height();
    const int mm = qRound(device->logicalDpiX() / 25.4);

    const QString labels[2] = {SideLabel(0), SideLabel(1)};
    const QFontMetrics metrics(DC.font(), device);
    int labelWidth[2], labelHeight[2];
    int margin = 0;
    for (int i = 0; i < 2; ++i) {
        labelWidth[i] = labels[i].isEmpty() ? 0 : metrics.horizontalAdvance(labels[i]);
        labelHeight[i] = labels[i].isEmpty() ? 0 : metrics.height();
        margin += std::max(labelWidth[i], labelHeight[i]) + 2 * mm;
    }
    margin /= 2;
    const int S = std::min(W, H);
    const bool sideBySide = m_d.PictureOrientationID == 1;

    DC.save();
    if (m_d.Layers.empty()) {
        const int d = (S - 2 * margin) / 2;
        DC.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // The band covers the pixels from its left and top edge up to, not
        // including, its right and bottom edge.
        const QRect band = sideBySide ? QRect((W - d) / 2, 0, d, H) : QRect(0, (H - d) / 2, W, d);
        DC.drawRect(band.adjusted(0, 0, -1, -1));
    } else {
        std::vector<QImage> pictures;
        pictures.reserve(m_d.Layers.size());
        long long N = 0;
        for (const WallLayerData& layer : m_d.Layers) {
            QImage picture = Pictures.Picture(QStringLiteral("K") +
                                              modUtilityString::LCaseAscii(layer.PictureFileTitle));
            if (picture.isNull())
                picture = modProjectModule::DefaultMaterialPicture();
            if (picture.width() >= 3)
                N += picture.width() - 2;
            pictures.push_back(picture);
        }
        const int A = std::max(0, S - 2 * margin - (LayerCount() + 1));
        double f = Resolution / 96.0;
        if (double(N) * Resolution / 96.0 > A)
            f = double(A) / double(N);

        QImage work(S, S, QImage::Format_RGB32);
        work.fill(Qt::black);
        int x = 0;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const QImage& picture = pictures[i];
            putColumn(work, x, stretchedColumn(picture, 0, S), i != 0);
            ++x;
            if (picture.width() >= 3) {
                const int w = int(std::floor((picture.width() - 2) * f));
                if (w != 0) {
                    const QImage pattern = picture.copy(1, 0, picture.width() - 2, picture.height())
                                               .scaled(w, S, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                    QPainter composer(&work);
                    composer.drawImage(x, 0, pattern);
                    x += w;
                }
            }
            putColumn(work, x, stretchedColumn(picture, picture.width() - 1, S), false);
        }
        const int T = x + 1;
        if (sideBySide) {
            DC.drawImage(QPoint((S - T) / 2, 0), work, QRect(0, 0, T, S));
        } else {
            // Columns become rows: a quarter turn clockwise, then mirrored
            // left to right; layer 0 comes out at the top.
            RotateImage(work);
            work = work.mirrored(true, false);
            DC.drawImage(QPoint(0, (S - T) / 2), work, QRect(0, 0, S, T));
        }
    }
    DC.restore();

    auto drawLabel = [&](int i, int X, int Y) {
        if (!labels[i].isEmpty())
            DC.drawText(QRect(X, Y, labelWidth[i], labelHeight[i]), Qt::AlignLeft | Qt::AlignTop, labels[i]);
    };
    if (sideBySide) {
        drawLabel(0, mm, (H - labelHeight[0]) / 2);
        drawLabel(1, W - labelWidth[1] - mm, (H - labelHeight[1]) / 2);
    } else {
        drawLabel(0, (W - labelWidth[0]) / 2, mm);
        drawLabel(1, (W - labelWidth[1]) / 2, H - labelHeight[1] - mm);
    }
}

// --- Document tables ---

void clsWall::Load()
{
    if (m_d.ID == 0)
        return;
    clsDataDocument& document = modModelRecord::OpenDocument();
    DaoRecordset walls = document.rs壁体.Clone();
    walls.SetIndex(QStringLiteral("Main"));
    walls.Seek(QStringLiteral("="), m_d.ID);
    if (!walls.NoMatch()) {
        Data d;
        d.ID = m_d.ID;
        d.WallTypeID = Long(walls, QStringLiteral("WallTypeID"));
        d.Name = Text(walls, QStringLiteral("Name"));
        d.GlassClassBelongID = Long(walls, QStringLiteral("GlassClassBelongID"));
        d.GlassClassID = Long(walls, QStringLiteral("GlassClassID"));
        d.GlassClassName = Text(walls, QStringLiteral("GlassClassName"));
        d.GlassTypeID = Long(walls, QStringLiteral("GlassTypeID"));
        d.NetGlassRate = Text(walls, QStringLiteral("NetGlassRate"));
        d.DefaultGlassRoofID = Long(walls, QStringLiteral("DefaultGlassRoofID"));
        d.ETDWallTypeID = Long(walls, QStringLiteral("ETDWallTypeID"));
        d.BlindTypeID = Long(walls, QStringLiteral("BlindTypeID"));
        for (std::int32_t s = 1; s <= SeasonCount; ++s) {
            const std::size_t i = std::size_t(s - 1);
            d.BlindState[i] = Boolean(walls, numberedField("BlindState", s));
            d.SC[i] = Text(walls, numberedField("SC", s));
            d.α1[i] = Text(walls, numberedField("α1", s));
            d.α2[i] = Text(walls, numberedField("α2", s));
            d.Rt[i] = Text(walls, numberedField("Rt", s));
            d.K[i] = Text(walls, numberedField("K", s));
        }
        d.GlassRoofTypeID = Long(walls, QStringLiteral("GlassRoofTypeID"));
        for (std::int32_t n = 1; n <= EavesDimensionCount; ++n)
            d.GlassRoofValue[std::size_t(n - 1)] = Text(walls, numberedField("GlassRoofValue", n));
        d.PictureOrientationID = Long(walls, QStringLiteral("PictureOrientationID"));

        DaoRecordset layers = document.rs壁体構造.Clone();
        layers.SetIndex(QStringLiteral("Main"));
        layers.Seek(QStringLiteral(">="), m_d.ID, 0);
        if (!layers.NoMatch()) {
            for (; !layers.Eof() && Long(layers, QStringLiteral("WallID")) == m_d.ID; layers.MoveNext()) {
                WallLayerData l;
                l.BelongID = Long(layers, QStringLiteral("BelongID"));
                l.MaterialID = Long(layers, QStringLiteral("MaterialID"));
                l.Name = Text(layers, QStringLiteral("Name"));
                l.Thick = Text(layers, QStringLiteral("Thick"));
                l.λ = Text(layers, QStringLiteral("λ"));
                l.R = Text(layers, QStringLiteral("R"));
                l.PictureFileTitle = Text(layers, QStringLiteral("PictureFileTitle"));
                d.Layers.push_back(l);
            }
        }
        layers.Close();
        // The stored values replace the held ones whole; a table of sunlit
        // ratios computed for the old values no longer applies.
        m_d = std::move(d);
        dropEavesTable();
    }
    walls.Close();
    m_changed = false;
}

void clsWall::Save()
{
    if (m_d.ID == 0 || !m_changed)
        return;
    clsDataDocument& document = modModelRecord::OpenDocument();
    DaoRecordset walls = document.rs壁体.Clone();
    walls.SetIndex(QStringLiteral("Main"));
    walls.Seek(QStringLiteral("="), m_d.ID);
    if (walls.NoMatch()) {
        walls.AddNew();
        walls.SetValue(QStringLiteral("ID"), m_d.ID);
    } else {
        walls.Edit();
    }
    walls.SetValue(QStringLiteral("WallTypeID"), m_d.WallTypeID);
    // The stored name never exceeds the 255 bytes a text field of a document
    // file holds; longer names could not be saved at all.
    // The construction keeps the name as stored.
    m_d.Name = NameCutLog::Cut(QStringLiteral("窓ガラス・壁体名"), m_d.Name, modUniqueName::MaxNameBytes);
    walls.SetValue(QStringLiteral("Name"), m_d.Name);
    walls.SetValue(QStringLiteral("GlassClassBelongID"), m_d.GlassClassBelongID);
    walls.SetValue(QStringLiteral("GlassClassID"), m_d.GlassClassID);
    walls.SetValue(QStringLiteral("GlassClassName"), m_d.GlassClassName);
    walls.SetValue(QStringLiteral("GlassTypeID"), m_d.GlassTypeID);
    walls.SetValue(QStringLiteral("NetGlassRate"), m_d.NetGlassRate);
    walls.SetValue(QStringLiteral("DefaultGlassRoofID"), m_d.DefaultGlassRoofID);
    walls.SetValue(QStringLiteral("ETDWallTypeID"), m_d.ETDWallTypeID);
    walls.SetValue(QStringLiteral("BlindTypeID"), m_d.BlindTypeID);
    for (std::int32_t s = 1; s <= SeasonCount; ++s) {
        const std::size_t i = std::size_t(s - 1);
        walls.SetValue(numberedField("BlindState", s), m_d.BlindState[i]);
        walls.SetValue(numberedField("SC", s), m_d.SC[i]);
        walls.SetValue(numberedField("α1", s), m_d.α1[i]);
        walls.SetValue(numberedField("α2", s), m_d.α2[i]);
        walls.SetValue(numberedField("Rt", s), m_d.Rt[i]);
        walls.SetValue(numberedField("K", s), m_d.K[i]);
    }
    walls.SetValue(QStringLiteral("GlassRoofTypeID"), m_d.GlassRoofTypeID);
    for (std::int32_t n = 1; n <= EavesDimensionCount; ++n)
        walls.SetValue(numberedField("GlassRoofValue", n), m_d.GlassRoofValue[std::size_t(n - 1)]);
    walls.SetValue(QStringLiteral("PictureOrientationID"), m_d.PictureOrientationID);

    DaoRecordset layers = document.rs壁体構造.Clone();
    modModelRecord::DeleteOwnerRows(layers, QStringLiteral("WallID"), m_d.ID);
    std::int32_t order = 1;
    for (const WallLayerData& l : m_d.Layers) {
        layers.AddNew();
        layers.SetValue(QStringLiteral("WallID"), m_d.ID);
        layers.SetValue(QStringLiteral("Order"), order++);
        layers.SetValue(QStringLiteral("BelongID"), l.BelongID);
        layers.SetValue(QStringLiteral("MaterialID"), l.MaterialID);
        layers.SetValue(QStringLiteral("Name"), l.Name);
        layers.SetValue(QStringLiteral("Thick"), l.Thick);
        layers.SetValue(QStringLiteral("λ"), l.λ);
        layers.SetValue(QStringLiteral("R"), l.R);
        layers.SetValue(QStringLiteral("PictureFileTitle"), l.PictureFileTitle);
        layers.Update();
    }
    layers.Close();
    walls.Update();
    walls.Close();
    m_changed = false;
}

void clsWall::Delete()
{
    if (m_d.ID == 0)
        return;
    DeleteRows(m_d.ID);
    m_changed = false;
}

void clsWall::DeleteRows(std::int32_t ID)
{
    clsDataDocument& document = modModelRecord::OpenDocument();
    DaoRecordset layers = document.rs壁体構造.Clone();
    modModelRecord::DeleteOwnerRows(layers, QStringLiteral("WallID"), ID);
    layers.Close();
    DaoRecordset walls = document.rs壁体.Clone();
    walls.SetIndex(QStringLiteral("Main"));
    walls.Seek(QStringLiteral("="), ID);
    if (!walls.NoMatch())
        walls.Delete();
    walls.Close();
}

// --- Eaves sunlit ratio ---

void clsWall::dropEavesTable()
{
    m_eavesComputed = false;
    m_eaves.clear();
    m_eaves.shrink_to_fit();
}

EavesSGData clsWall::EavesSGRecord(const std::array<double, 9>& Dimensions, double TanAzimuth,
                                   double TanProfile)
{
    const double c1 = Dimensions[0], bo = Dimensions[1], c2 = Dimensions[2];
    const double H = Dimensions[3], h2 = Dimensions[4], Lo = Dimensions[5];
    const double wo = Dimensions[6], vo1 = Dimensions[7], vo2 = Dimensions[8];
    const double W = c1 + bo + c2;

    EavesSGData r;
    r.TanAzimuth = TanAzimuth;
    r.TanProfile = TanProfile;

    // Width: a positive angle is shaded by the left fin, a negative one by
    // the right fin. Only the left shadow is rounded.
    if (TanAzimuth > 0) {
        r.LeftFinShadow = RoundOff(TanAzimuth * vo1, 2);
        r.LeftSunlitWidth = RoundOff(W - c2 - r.LeftFinShadow, 3);
        r.WidthRatio = bo > 0 ? RoundOff(r.LeftSunlitWidth / bo, 2) : 1;
    } else if (TanAzimuth < 0) {
        r.RightFinShadow = vo2 * std::fabs(TanAzimuth);
        r.RightSunlitWidth = RoundOff(W - c1 - r.RightFinShadow, 3);
        r.WidthRatio = bo > 0 ? RoundOff(r.RightSunlitWidth / bo, 2) : 1;
    } else {
        r.WidthRatio = 1;
    }
    r.WidthRatio = clampRatio(r.WidthRatio);

    // Height: the profile angle keeps its sign.
    if (TanProfile != 0) {
        r.EavesShadow = RoundOff(TanProfile * wo, 2);
        r.SunlitHeight = RoundOff(H - h2 - r.EavesShadow, 3);
        r.HeightRatio = Lo > 0 ? RoundOff(r.SunlitHeight / Lo, 2) : 1;
    } else {
        r.HeightRatio = 1;
    }
    r.HeightRatio = clampRatio(r.HeightRatio);

    r.SG = RoundOff(r.HeightRatio * r.WidthRatio, 2);
    return r;
}

void clsWall::CalcEavesSGFrom(const SunAngleSource& SunAngle)
{
    if (m_d.WallTypeID != WallTypeEaves)
        return;

    // The dimensions are stored as the page shows them, grouped ("1,500");
    // a comma that groups no thousands ends the number.
    std::array<double, 9> dims{};
    for (std::size_t i = 0; i < dims.size(); ++i)
        dims[i] = modUtilityMath::ValDouble(m_d.GlassRoofValue[i]);

    // Built aside and put in place whole, so that a failing sun-angle look-up
    // leaves the previous table as it was.
    std::vector<EavesSGData> table(eavesRecordCount);
    for (std::int32_t season = 1; season <= EavesSeasonCount; ++season) {
        for (std::int32_t direction = 1; direction <= EavesDirectionCount; ++direction) {
            for (std::int32_t hour = EavesFirstHourIndex; hour <= EavesLastHourIndex; ++hour) {
                EavesSGData& r = table[eavesIndex(season, direction, hour)];
                if (direction == 1) // 日影: always in the shade
                    continue;
                if (direction == 2) { // 水平: always in the sun
                    r.SG = 1;
                    continue;
                }
                double tanAzimuth = 0, tanProfile = 0;
                SunAngle(season - 1, direction, hour, tanAzimuth, tanProfile);
                r = EavesSGRecord(dims, tanAzimuth, tanProfile);
            }
        }
    }
    m_eaves = std::move(table);
    m_eavesComputed = true;
}

void clsWall::CalcEavesSG(const clsLoadConditionData& LoadConditionData)
{
    CalcEavesSGFrom([&LoadConditionData](std::int32_t SeasonIndex, std::int32_t DirectionID,
                                         std::int32_t HourIndex, double& TanAzimuth, double& TanProfile) {
        const SunAngleData angle = LoadConditionData.SunAngle(SeasonIndex, DirectionID, HourIndex);
        TanAzimuth = angle.TanAzimuth;
        TanProfile = angle.TanProfile;
    });
}

EavesSGData clsWall::EavesSG(std::int32_t SeasonID, std::int32_t DirectionID, std::int32_t HourIndex) const
{
    if (!m_eavesComputed || HourIndex < EavesFirstHourIndex || HourIndex > EavesLastHourIndex)
        return EavesSGData{};
    if (SeasonID < 1 || SeasonID > EavesSeasonCount)
        throw std::out_of_range("SeasonID out of range for the sunlit-ratio table");
    if (DirectionID < 1 || DirectionID > EavesDirectionCount)
        throw std::out_of_range("DirectionID out of range");
    return m_eaves[eavesIndex(SeasonID, DirectionID, HourIndex)];
}
