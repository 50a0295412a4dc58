// The report-book run: the lists of layered constructions, "外壁一覧" (kind
// 8: outer walls, roofs, piloti floors) and "内壁一覧" (kind 9: inner walls,
// ceilings and floors, underground walls, slab-on-grade floors). Each
// construction takes a block of 15 rows: kind and name, the section
// drawing, the surface resistances of its two sides per season, its layers
// (material, thickness, conductivity, resistance), the total resistance and
// the heat-transmission coefficient per season. A legend at the top of each
// page gives the surface heat-transfer coefficients behind the surface
// resistances, one labelled row per distinct set of three seasonal values.
//
// The template holds two variants of each list; with the autumn switch on
// the three-season variant "(夏秋冬)" takes the plain name, otherwise it is
// deleted. Constructions are listed by kind, then by name.
//
// Bounds: a block has 12 layer rows and the legend four rows per column;
// layers and legend sets beyond them are not written, so they never run
// into the next block or into the page below the legend. A surface
// coefficient that is empty or reads 0 leaves its resistance blank.
#include "output/book/clsExportPrintExcelBook.h"

#include "app/IMainWindow.h"
#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "data/modUtilityMath.h"
#include "model/WallTypeID.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "output/book/BookError.h"
#include "output/book/BookTitles.h"
#include "platform/ImageList.h"
#include "platform/widgets/NumberFormat.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int BlockRows = 15;
constexpr int LayerRows = 12;
constexpr int LegendRows = 4;

// One distinct set of surface coefficients on a page and its label.
struct LegendSet
{
    std::array<double, 3> Values{};
    QString Label;
};

std::array<double, 3> seasonValues(const clsWall& wall, bool outside)
{
    std::array<double, 3> values{};
    for (std::int32_t season = 1; season <= 3; ++season)
        values[size_t(season - 1)] = modUtilityMath::ValDouble(outside ? wall.α1(season) : wall.α2(season));
    return values;
}

QString twoDecimals(const QString& text)
{
    double value = 0;
    if (NumberFormat::ParseDisplayNumber(text.trimmed(), &value))
        return NumberFormat::Apply(value, QStringLiteral("#,##0.00"));
    return text;
}

// The section drawing of a layered construction as the list prints it.
QImage WallSectionPicture(const clsWall& Wall)
{
    // 3.47 cm drawn at 192 dots per inch, labelled in 9 points at that
    // resolution.
    const int side = int(std::lround(3.47 / 2.54 * 192));
    QImage image(side, side, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    static const ImageList none;
    const ImageList* pictures = IMainWindow::Current()
                                    ? IMainWindow::Current()->ImageListNamed(QStringLiteral("ilsWallMaterialPictures"))
                                    : nullptr;
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPointSizeF(192.0 / 96 * 9);
    painter.setFont(font);
    painter.setPen(Qt::black);
    Wall.DrawSection(painter, pictures ? *pictures : none, 192);
    return image;
}

} // namespace


void clsExportPrintExcelBook::PrintWallList(std::int32_t Kind, bool Selected)
{
    const bool outer = Kind == 8;
    const QString title = QString::fromUtf16(ReportOf(Kind)->Sheet);
    const QString allSeasons = BookTitles::AllSeasons(title);
    if (!Selected) {
        deleteSheet(title);
        deleteSheet(allSeasons);
        return;
    }
    if (AutumnSwitch) {
        deleteSheet(title);
        const int index = m_book->IndexOf(allSeasons);
        if (index < 0)
            throw BookError(9, QStringLiteral("シート '%1' がありません。").arg(allSeasons));
        m_book->RenameSheet(index, title);
    } else {
        deleteSheet(allSeasons);
    }
    m_engine->BeginSheet(title);

    static const clsWalls none;
    const clsWalls* walls = ProjectModel::Current().Walls ? ProjectModel::Current().Walls.get() : &none;
    const std::vector<std::int32_t> kinds = outer ? std::vector<std::int32_t>{3, 4, 5} : std::vector<std::int32_t>{6, 7, 8, 9};
    int count = 0;
    for (std::int32_t kind : kinds)
        count += walls->TypeCount(kind);
    if (count < 1) {
        m_engine->SetField(40, false, title);
        m_engine->FlushPage();
        m_engine->EndSheet();
        return;
    }

    int firstRow = 0, markRow = 0, column = 0;
    m_engine->FindField(11, firstRow, column);
    m_engine->FindField(35, markRow, column);
    const int perPage = std::max(1, (markRow - firstRow) / BlockRows + 1);
    const int pages = std::max(1, (count + perPage - 1) / perPage);
    std::vector<std::int32_t> ids;
    walls->GetSortedIDs(ids);

    // Kind 8 keeps an outside (αo) and an inside (αi) series per page; kind
    // 9 one αi series for both sides, in two columns of four rows.
    std::vector<LegendSet> outsideSets;
    std::vector<LegendSet> insideSets;
    auto legendLabel = [&](std::vector<LegendSet>& sets, const QString& letters, const std::array<double, 3>& values,
                           const clsWall& wall, bool side1) -> QString {
        for (const LegendSet& set : sets)
            if (set.Values == values)
                return set.Label;
        const int n = int(sets.size()) + 1;
        const QString label = letters + QString::number(n);
        sets.push_back({values, label});
        // Kind 8: αo in the left column, αi in the right; kind 9: αi1-4
        // left, αi5-8 right.
        int labelField = outer ? (&sets == &outsideSets ? 1 : 6) : 1;
        int row = n - 1;
        if (!outer && n > LegendRows) {
            labelField = 6;
            row = n - 1 - LegendRows;
        }
        if (row < LegendRows) {
            const int keep = m_engine->RowOffset();
            m_engine->SetRowOffset(row);
            m_engine->SetField(labelField, true, label);
            for (std::int32_t season = 1; season <= 3; ++season)
                m_engine->SetField(labelField + season, true, side1 ? wall.α1(season) : wall.α2(season));
            m_engine->SetRowOffset(keep);
        }
        return label;
    };
    auto resistances = [&](int first, const std::array<double, 3>& values) {
        for (int i = 0; i < 3; ++i)
            if (values[size_t(i)] != 0)
                m_engine->SetField(first + i, true, modUtilityMath::RoundOff(1 / values[size_t(i)], 4));
    };

    m_engine->SetField(40, false, BookTitles::PageTitle(title, 1, pages));
    int onPage = 0;
    for (size_t p = 0; p < ids.size(); ++p) {
        const auto wall = walls->Item(ids[p]);
        if (!wall || std::find(kinds.begin(), kinds.end(), wall->WallTypeID()) == kinds.end())
            continue;
        if (onPage == perPage) {
            m_engine->FlushPage();
            m_engine->NewPage();
            for (int m = 0; m < LegendRows; ++m) {
                m_engine->ClearFields(1, 4, m, 0);
                m_engine->ClearFields(6, 9, m, 0);
            }
            for (int b = 0; b < perPage; ++b) {
                m_engine->ClearFields(11, 34, b * BlockRows, 0);
                for (int i = 0; i < LayerRows; ++i)
                    m_engine->ClearFields(20, 24, b * BlockRows + i, 0);
            }
            m_engine->SetField(40, false, BookTitles::PageTitle(title, m_engine->PageCount(), pages));
            outsideSets.clear();
            insideSets.clear();
            onPage = 0;
        }
        m_engine->SetRowOffset(onPage * BlockRows);
        const std::int32_t kind = wall->WallTypeID();
        m_engine->SetField(11, true, clsWalls::WallTypeName(kind));
        m_engine->SetField(12, true, wall->Name());
        m_engine->AddFieldPicture(13, WallSectionPicture(*wall), 262, 262, true, m_engine->RowOffset(), 0);
        if (wall->ETDWallTypeID() >= 1 && wall->ETDWallTypeID() <= 4)
            m_engine->SetField(15, true,
                               QStringLiteral(" ETD壁タイプ: ") + QStringLiteral("ⅠⅡⅢⅣ").at(wall->ETDWallTypeID() - 1));

        const auto side1 = seasonValues(*wall, true);
        resistances(17, side1);
        m_engine->SetField(16, true,
                           outer ? legendLabel(outsideSets, QStringLiteral("αo"), side1, *wall, true)
                                 : legendLabel(insideSets, QStringLiteral("αi"), side1, *wall, true));

        const int blockStart = m_engine->RowOffset();
        const int layers = std::min(wall->LayerCount(), LayerRows);
        for (int i = 0; i < layers; ++i) {
            const WallLayerData layer = wall->Layer(i);
            const bool none = layer.Thick.trimmed().isEmpty() && layer.λ.trimmed().isEmpty();
            m_engine->SetField(20, true, QString::number(i + 1));
            m_engine->SetField(21, true, layer.Name);
            m_engine->SetField(22, true, none ? QVariant(QStringLiteral("－")) : QVariant(modUtilityMath::ValDouble(layer.Thick) / 1000));
            m_engine->SetField(23, true, none ? QStringLiteral("－") : layer.λ);
            m_engine->SetField(24, true, layer.R);
            m_engine->SetRowOffset(m_engine->RowOffset() + 1);
        }
        m_engine->SetRowOffset(blockStart);

        // The second side of an underground wall or slab-on-grade floor is
        // the soil: no surface resistance.
        if (outer || kind == WallTypeInnerWall || kind == WallTypeCeilingFloor) {
            const auto side2 = seasonValues(*wall, false);
            resistances(27, side2);
            m_engine->SetField(26, true, legendLabel(insideSets, QStringLiteral("αi"), side2, *wall, false));
        }
        for (std::int32_t season = 1; season <= 3; ++season)
            m_engine->SetField(29 + season, true, wall->Rt(season));
        QString k = QStringLiteral("夏: ") + twoDecimals(wall->K(1));
        if (AutumnSwitch)
            k += QStringLiteral("\n秋: ") + twoDecimals(wall->K(2));
        k += QStringLiteral("\n冬: ") + twoDecimals(wall->K(3));
        m_engine->SetField(33, true, k);
        m_engine->SetField(34, true, QString());
        ++onPage;
    }
    m_engine->SetRowOffset(0);
    m_engine->FlushPage();
    m_engine->EndSheet();
}
