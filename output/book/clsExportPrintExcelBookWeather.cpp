// The report-book run: "気象データ" (kind 14), the climate data the load
// calculation of the document uses: the standard solar heat gain through
// the two glass types by direction and hour (5-19時), the ETD of the four
// wall types by direction and hour (1-24時), the regional ETD correction and,
// on the summer sheet, the design ground temperatures. The autumn twin is
// filled when the autumn switch is on; it lists shade, horizontal, SE, S and
// SW only. Values come from the calculation snapshot of the run and are
// written unrounded.
#include "output/book/clsExportPrintExcelBook.h"

#include "calc/AutumnSwitch.h"
#include "calc/clsLoadConditionData.h"
#include "data/clsDocumentGeneral.h"
#include "output/book/BookTitles.h"

void clsExportPrintExcelBook::PrintWeatherDataSheet(bool Selected)
{
    QString summer, autumn;
    if (!modelSheets(14, Selected, summer, autumn))
        return;
    clsDocumentGeneral& general = *m_general;
    const clsLoadConditionData& data = *m_loadConditionData;
    for (std::int32_t season = 1; season <= 2; ++season) {
        if (season == 2 && !AutumnSwitch) {
            deleteSheet(autumn);
            break;
        }
        const std::int32_t e = season - 1;
        m_engine->BeginSheet(season == 1 ? summer : autumn);
        m_engine->SetField(211, false, QStringLiteral("ガラス窓標準日射熱取得 [W/㎡]  （") + general.ValueText(353) + QStringLiteral("）"));
        m_engine->SetField(212, false, QStringLiteral("壁体の実効温度差 ETD [℃]  （") + general.ValueText(355) + QStringLiteral("）"));
        m_engine->SetField(213, false, QStringLiteral("地　中　温　度　[℃]  （") + general.ValueText(356) + QStringLiteral("）"));

        const QList<std::int32_t> directions =
            season == 1 ? QList<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} : QList<std::int32_t>{1, 2, 6, 7, 8};
        m_engine->SetRowOffset(0);
        for (std::int32_t d : directions) {
            const QString name = m_directionNames.value(d);
            m_engine->SetField(1, true, name);
            m_engine->SetField(31, true, name);
            for (std::int32_t h = 4; h <= 18; ++h) {
                m_engine->SetField(h + 2, true, data.GlassSolarGain(1, e, d, h));
                m_engine->SetField(h + 32, true, data.GlassSolarGain(2, e, d, h));
            }
            m_engine->SetRowOffset(m_engine->RowOffset() + 1);
        }
        m_engine->SetRowOffset(0);
        for (std::int32_t d : directions) {
            for (std::int32_t w = 1; w <= 4; ++w) {
                m_engine->SetField(30 * w + 31, true, m_directionNames.value(d));
                for (std::int32_t h = 0; h <= 23; ++h)
                    m_engine->SetField(30 * w + 32 + h, true, data.ETD(e, w, d, h));
            }
            m_engine->SetRowOffset(m_engine->RowOffset() + 1);
        }
        m_engine->SetRowOffset(0);

        // A number item written as a number, an empty one blank.
        auto numberItem = [&](std::int32_t id) {
            return general.ValueText(id).isEmpty() ? QVariant(QString()) : QVariant(general.ValueDouble(id));
        };
        const bool corrected = general.ValueBoolean(310);
        m_engine->SetField(181, false, corrected ? QStringLiteral("補正する") : QString());
        m_engine->SetField(182, false, season == 1 ? QStringLiteral("夏期") : QStringLiteral("秋期"));
        m_engine->SetField(183, false, season == 1 ? QStringLiteral("月別平年気温(8月)[℃]") : QStringLiteral("月別平年気温(10月)[℃]"));
        m_engine->SetField(184, false, corrected ? general.ValueText(351) : QString());
        m_engine->SetField(185, false, corrected ? numberItem(season == 1 ? 311 : 312) : QVariant(QString()));
        m_engine->SetField(186, false, corrected ? general.ValueText(355) : QString());
        m_engine->SetField(187, false, corrected ? numberItem(season == 1 ? 313 : 314) : QVariant(QString()));

        if (season == 1) {
            for (std::int32_t k = 1; k <= 8; ++k)
                m_engine->SetField(190 + k, false, data.GroundTemp(k));
            m_engine->SetField(201, false, data.GroundTempDiff());
        }
        m_engine->FlushPage();
        m_engine->EndSheet();
    }
}
