// The report-book run: the catalogue, climate-data and indoor-data sheets
// (kinds 6-9, 14, 22-25). This file holds the dispatch and the two lists of
// the catalogue whose blocks are six rows deep: "窓ガラス一覧" (kind 6), one
// block per window glass, and "庇一覧" (kind 7), one block per eaves with
// its shape diagram and the dimensions the shape uses. Both list the
// constructions in catalogue order. The layered constructions (kinds 8, 9)
// are in clsExportPrintExcelBookWallLists.cpp, the indoor data (22-25) in
// clsExportPrintExcelBookIndoorData.cpp.
//
// Blocks: the template marks the first block; the mark field (12 on the
// glass list, 999 on the eaves list) stands on the row of the last block
// start of a page, so a page holds (mark row - first row) / 6 + 1 blocks,
// at least one. Before the blocks of a new page are written, every block
// area below the first is blanked, since the page buffer still holds the
// previous page there.
#include "output/book/clsExportPrintExcelBook.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "data/modDataConstants.h"
#include "model/WallTypeID.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "output/book/BookError.h"
#include "output/book/BookTitles.h"
#include "output/book/EavesDiagram.h"
#include "platform/widgets/NumberFormat.h"

#include <QImage>

#include <algorithm>

namespace {

constexpr int BlockRows = 6;

// The document's construction catalogue; an empty one while no model is
// loaded.
const clsWalls& catalogue()
{
    static const clsWalls none;
    const clsWalls* walls = ProjectModel::Current().Walls.get();
    return walls ? *walls : none;
}

// "#,##0.00" of a stored text: a text that reads as a number shows that
// number with two decimals; any other text, an empty one included, as is.
QString twoDecimals(const QString& text)
{
    double value = 0;
    if (NumberFormat::ParseDisplayNumber(text.trimmed(), &value))
        return NumberFormat::Apply(value, QStringLiteral("#,##0.00"));
    return text;
}

// Blocks per page of a list whose first block starts on the row of the
// field First and whose last block starts on the row of the field Mark.
int blocksPerPage(const BookPageEngine& engine, int First, int Mark, int Step)
{
    int firstRow = 0, markRow = 0, column = 0;
    engine.FindField(First, firstRow, column);
    engine.FindField(Mark, markRow, column);
    return std::max(1, (markRow - firstRow) / Step + 1);
}

int pagesFor(int Items, int PerPage)
{
    return std::max(1, (Items + PerPage - 1) / PerPage);
}

} // namespace

bool clsExportPrintExcelBook::buildCatalogueEntry(std::int32_t Kind, bool Selected)
{
    switch (Kind) {
    case 6:
        PrintGlassList(Selected);
        return true;
    case 7:
        PrintEavesList(Selected);
        return true;
    case 8:
    case 9:
        PrintWallList(Kind, Selected);
        return true;
    case 14:
        PrintWeatherDataSheet(Selected);
        return true;
    case 22:
    case 23:
    case 24:
        PrintIndoorTableSheet(Kind, Selected);
        return true;
    case 25:
        PrintHeatScheduleSheet(Selected);
        return true;
    default:
        return false;
    }
}

void clsExportPrintExcelBook::PrintGlassList(bool Selected)
{
    QString title;
    if (!beginModelSheet(6, Selected, title))
        return;
    const clsWalls& walls = catalogue();
    const int count = walls.TypeCount(WallTypeWindowGlass);
    if (count == 0) {
        m_engine->SetField(20, false, title);
    } else {
        const CodeDictionary glassKinds = modDataConstants::ConstantDictionary(1002);
        const CodeDictionary blinds = modDataConstants::ConstantDictionary(1003);
        const int perPage = blocksPerPage(*m_engine, 1, 12, BlockRows);
        const int pages = pagesFor(count, perPage);
        // Summer and winter, with autumn between them when it is calculated.
        QList<std::int32_t> seasons{1};
        if (AutumnSwitch)
            seasons << 2;
        seasons << 3;
        static const QString seasonMarks[3] = {QStringLiteral("夏"), QStringLiteral("秋"), QStringLiteral("冬")};

        m_engine->SetField(20, false, BookTitles::PageTitle(title, 1, pages));
        int onPage = 0;
        for (const auto& glass : walls) {
            if (glass->WallTypeID() != WallTypeWindowGlass)
                continue;
            if (onPage == perPage) {
                nextBlockPage(perPage, BlockRows, 11, 20, title, pages);
                onPage = 0;
            }
            m_engine->SetRowOffset(onPage * BlockRows);
            m_engine->SetField(1, true, glass->Name());
            m_engine->SetField(2, true, glass->GlassClassName());
            m_engine->SetField(5, true, glassKinds.value(glass->GlassTypeID()));
            QString blind = blinds.value(glass->BlindTypeID());
            if (glass->BlindTypeID() != 0) {
                blind += QLatin1Char('\n');
                for (std::int32_t season : seasons)
                    blind += QLatin1Char('\n') + seasonMarks[season - 1] + QLatin1Char(' ')
                             + (glass->BlindState(season) ? QStringLiteral("閉じる") : QStringLiteral("開く"));
            }
            m_engine->SetField(6, true, blind);
            if (AutumnSwitch)
                m_engine->SetField(7, true,
                                   QStringLiteral("夏 ") + twoDecimals(glass->SC(1)) + QStringLiteral("\n秋 ")
                                       + twoDecimals(glass->SC(2)));
            else
                m_engine->SetField(7, true, twoDecimals(glass->SC(1)));
            QStringList k;
            for (std::int32_t season : seasons)
                k << seasonMarks[season - 1] + QLatin1Char(' ') + twoDecimals(glass->K(season));
            m_engine->SetField(8, true, k.join(QLatin1Char('\n')));
            QString eaves;
            if (glass->DefaultGlassRoofID() != 0)
                if (const auto roof = walls.Item(glass->DefaultGlassRoofID()))
                    eaves = roof->Name();
            m_engine->SetField(10, true, eaves);
            m_engine->SetField(9, true, glass->NetGlassRate());
            m_engine->SetField(11, true, QString());
            ++onPage;
        }
        m_engine->SetRowOffset(0);
    }
    m_engine->FlushPage();
    m_engine->EndSheet();
}


void clsExportPrintExcelBook::PrintEavesList(bool Selected)
{
    QString title;
    if (!beginModelSheet(7, Selected, title))
        return;
    const clsWalls& walls = catalogue();
    const int count = walls.TypeCount(WallTypeEaves);
    if (count == 0) {
        m_engine->SetField(141, false, title);
    } else {
        const CodeDictionary shapes = modDataConstants::ConstantDictionary(1004);
        static const char* const symbols[9] = {"c1", "bo", "c2", "H", "h2", "Lo", "wo", "vo1", "vo2"};
        const int perPage = blocksPerPage(*m_engine, 1, 999, BlockRows);
        const int pages = pagesFor(count, perPage);
        m_engine->SetField(141, false, BookTitles::PageTitle(title, 1, pages));
        int onPage = 0;
        for (const auto& eaves : walls) {
            if (eaves->WallTypeID() != WallTypeEaves)
                continue;
            if (onPage == perPage) {
                nextBlockPage(perPage, BlockRows, 998, 141, title, pages);
                onPage = 0;
            }
            m_engine->SetRowOffset(onPage * BlockRows);
            const std::int32_t shape = eaves->GlassRoofTypeID();
            m_engine->SetField(1, true, eaves->Name());
            m_engine->SetField(2, true, shapes.value(shape));
            const QImage diagram = EavesDiagram::Draw(shape);
            if (!diagram.isNull())
                m_engine->AddFieldPicture(3, diagram, EavesDiagram::Width, EavesDiagram::Height, true,
                                          m_engine->RowOffset(), 0);
            int triple = 11;
            for (std::int32_t k = 1; k <= eaves->GlassRoofValueCount(); ++k) {
                if (k == 7)
                    triple = 71;
                if (!clsWalls::IsEavesValueUsed(shape, k))
                    continue;
                m_engine->SetField(triple, true, QLatin1Char(' ') + QString::fromLatin1(symbols[k - 1]));
                m_engine->SetField(triple + 1, true, QStringLiteral("＝"));
                m_engine->SetField(triple + 2, true, eaves->GlassRoofValue(k));
                triple += 10;
            }
            m_engine->SetField(131, true, QString());
            ++onPage;
        }
        m_engine->SetRowOffset(0);
    }
    m_engine->FlushPage();
    m_engine->EndSheet();
}
