// The design-conditions page of the fixture document: page 1 (design
// conditions) on each of its tabs, page 2 (climate data) on each of its
// tabs, the climate data as the user edits them (edit mode, the hourly
// method), the calculation-hour picker opened from the calculation
// conditions and the weather-day import dialog on a synthetic Expanded
// AMeDAS folder.
#include "Gallery.h"
#include "GalleryMainWindow.h"

#include "app/frmMain.h"
#include "data/clsRegistry.h"
#include "pages/design/frm拡張アメダス気象データの読み込み.h"
#include "pages/design/frm計算時刻の選択.h"
#include "pages/design/frm設計条件.h"

#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QTabBar>

#include <cmath>

// The byte-by-byte writer of synthetic weather files that the reader's
// tests use.
#include "calc/EawdTestFiles.cpp"

namespace {

void registerViews(Gallery& G)
{
    const char* conditionTabs[] = {"weather-and-azimuth", "calculation"};
    for (int tab = 0; tab < 2; ++tab) {
        G.Add(QStringLiteral("design-conditions-%1-%2").arg(tab + 1).arg(QLatin1String(conditionTabs[tab])),
              [tab](GalleryContext& C) {
                  GalleryMainWindow main(C);
                  if (!main)
                      return QImage();
                  auto* page = main.ShowPage<frm設計条件>(1);
                  if (!page)
                      return C.Fail(QStringLiteral("the design-conditions page was not shown"));
                  page->tabPageAreaPoint->setCurrentIndex(tab);
                  return main.Grab();
              });
    }

    const char* climateTabs[] = {"temperature-humidity", "glass-solar-gain", "sun-position",
                                 "etd", "ground-temperature", "directional-storage"};
    for (int tab = 0; tab < 6; ++tab) {
        G.Add(QStringLiteral("design-climate-%1-%2").arg(tab + 1).arg(QLatin1String(climateTabs[tab])),
              [tab](GalleryContext& C) {
                  GalleryMainWindow main(C);
                  if (!main)
                      return QImage();
                  auto* page = main.ShowPage<frm設計条件>(2);
                  if (!page)
                      return C.Fail(QStringLiteral("the climate-data page was not shown"));
                  if (tab >= page->tabPageAreaData->count())
                      return C.Fail(QStringLiteral("the climate-data page has no tab %1").arg(tab + 1));
                  page->tabPageAreaData->setCurrentIndex(tab);
                  return main.Grab();
              });
    }

    // The user's edits: a family in its edit mode (nothing selected, the name
    // box and the cells open, register offered) on the temperature tab and on
    // the ground-temperature tab; the hourly method.
    const struct {
        const char* name;
        int tab;
        int family;
        int method;
    } editViews[] = {
        {"design-climate-edit-mode-temperature", 0, frm設計条件::FamilyAirTemp, 1},
        {"design-climate-edit-mode-ground", 4, frm設計条件::FamilyGroundTemp, 1},
        {"design-climate-hourly-method", 0, -1, 2},
    };
    for (const auto& v : editViews) {
        G.Add(QLatin1String(v.name), [v](GalleryContext& C) {
            GalleryMainWindow main(C);
            if (!main)
                return QImage();
            auto* page = main.ShowPage<frm設計条件>(2);
            if (!page)
                return C.Fail(QStringLiteral("the climate-data page was not shown"));
            page->tabPageAreaData->setCurrentIndex(v.tab);
            if (v.method != page->AirTempCalcType())
                page->optAirTempCalcType[v.method - 1]->click();
            if (v.family >= 0)
                page->EnterEditMode(v.family);
            return main.Grab();
        });
    }

    // The import dialog on a folder of three stations.
    G.Add(QStringLiteral("design-weather-day-import"), [](GalleryContext& C) {
        using namespace EawdTestFiles;
        const QString folder = C.WorkFolder() + QStringLiteral("/eawd");
        auto station = [](const char* number, const char* name, const char* prefecture) {
            Station s;
            s.number = number;
            s.name = QString::fromUtf8(name);
            s.prefecture = QString::fromUtf8(prefecture);
            return StationLine(s) + "\r\n";
        };
        WriteFile(folder + QStringLiteral("/EAD/StnInfo.dat"),
                  station("001", "稚内", "北海道") + station("002", "札幌", "北海道") + station("003", "東京", "東京都"));
        // Day curves shaped like real days: coolest at 5 o'clock, warmest at
        // 14; summer around 30, autumn 24, winter 2 degrees.
        auto record = [](double summer, double autumn, double winter) {
            return Record([=](int type, Day& d) {
                const double base = type <= 6 ? winter : type == 11 ? autumn : summer;
                for (int h = 0; h < 24; ++h) {
                    const double swing = 4.0 * std::cos((h + 1 - 14) * 3.14159265 / 12.0);
                    const int tenths = int(std::lround((base + swing + 50.0) * 10.0));
                    d.T[size_t(h)] = QByteArray::number(tenths).rightJustified(3, '0');
                }
                if (type == 11) {
                    d.month = "10";
                    d.day = "03";
                } else if (type <= 6) {
                    d.month = "01";
                    d.day = "24";
                }
            });
        };
        WriteFile(folder + QStringLiteral("/PRO/DSK_IMG/RUZODO/Bin/DAC8100.wea"),
                  record(26, 19, -6) + record(29, 22, -3) + record(32, 25, 3));
        clsRegistry::Program().SaveFormSetting(nullptr, QStringLiteral("EawdFolder"), folder, true,
                                               QStringLiteral("Option"));
        frm拡張アメダス気象データの読み込み dialog;
        dialog.Load();
        dialog.cboLocationNames->setCurrentIndex(2);
        dialog.cboLocationNames_Click();
        dialog.resize(760, 560);
        GalleryContext::GrabShown(dialog);
        QImage picture = GalleryContext::GrabShown(dialog);
        dialog.hide();
        return picture;
    });

    // The import dialog on damaged files: a station list cut in its third
    // line and a design-day file that ends inside the second station's
    // record, which is the one chosen.
    G.Add(QStringLiteral("design-weather-day-import-damaged"), [](GalleryContext& C) {
        using namespace EawdTestFiles;
        const QString folder = C.WorkFolder() + QStringLiteral("/eawd-damaged");
        auto station = [](const char* number, const char* name, const char* prefecture) {
            Station s;
            s.number = number;
            s.name = QString::fromUtf8(name);
            s.prefecture = QString::fromUtf8(prefecture);
            return StationLine(s);
        };
        WriteFile(folder + QStringLiteral("/EAD/StnInfo.dat"), station("001", "稚内", "北海道") + "\r\n"
                                                                  + station("002", "札幌", "北海道") + "\r\n"
                                                                  + station("003", "東京", "東京都").left(70));
        WriteFile(folder + QStringLiteral("/PRO/DSK_IMG/RUZODO/Bin/DAC8100.wea"), Record() + Record().left(3000));
        clsRegistry::Program().SaveFormSetting(nullptr, QStringLiteral("EawdFolder"), folder, true,
                                               QStringLiteral("Option"));
        frm拡張アメダス気象データの読み込み dialog;
        dialog.Load();
        dialog.cboLocationNames->setCurrentIndex(1);
        dialog.cboLocationNames_Click();
        dialog.resize(760, 560);
        GalleryContext::GrabShown(dialog);
        QImage picture = GalleryContext::GrabShown(dialog);
        dialog.hide();
        return picture;
    });

    // The import dialog on a folder without data: empty lists, and the word
    // below them that nothing was found there.
    G.Add(QStringLiteral("design-weather-day-import-no-data"), [](GalleryContext& C) {
        const QString folder = C.WorkFolder() + QStringLiteral("/eawd-none");
        QDir().mkpath(folder);
        clsRegistry::Program().SaveFormSetting(nullptr, QStringLiteral("EawdFolder"), folder, true,
                                               QStringLiteral("Option"));
        frm拡張アメダス気象データの読み込み dialog;
        dialog.Load();
        dialog.resize(760, 560);
        GalleryContext::GrabShown(dialog);
        QImage picture = GalleryContext::GrabShown(dialog);
        dialog.hide();
        return picture;
    });

    // The picker of the cooling hours (first row of the calculation
    // conditions), as its cell button opens it.
    G.Add(QStringLiteral("design-calculation-hour-picker"), [](GalleryContext& C) {
        GalleryMainWindow main(C);
        if (!main)
            return QImage();
        auto* page = main.ShowPage<frm設計条件>(1);
        if (!page)
            return C.Fail(QStringLiteral("the design-conditions page was not shown"));
        page->tabPageAreaPoint->setCurrentIndex(1);
        QImage picture;
        page->RunCalcTimePicker = [&picture](frm計算時刻の選択& picker) {
            picture = GalleryContext::GrabShown(picker);
            picker.cmdCancel_Click();
        };
        page->fgCalcCondition_CellButtonClick(1, 2);
        if (picture.isNull())
            return C.Fail(QStringLiteral("the hour picker did not open"));
        return picture;
    });
}

const GalleryRegistration registration(registerViews);

} // namespace
