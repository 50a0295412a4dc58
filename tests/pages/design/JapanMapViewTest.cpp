// The site map as drawn: every station of the master's location list lies on
// land of the map, the remote islands (Sakishima, Daito, Ogasawara) too.
#include "pages/design/JapanMapView.h"
#include "pages/design/modDesignConditions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {

struct Station {
    QString Name;
    GeoPoint Point;
};

// The stations of the master's location table (ID, name, Ido, Keido as
// degrees.minutes).
std::vector<Station> MasterStations()
{
    std::vector<Station> stations;
    QFile f(QString::fromUtf8(KEL_SOURCE_DIR "/resources/master/tables/地点.csv"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return stations;
    QTextStream in(&f);
    in.readLine();
    while (!in.atEnd()) {
        const QStringList c = in.readLine().split(QLatin1Char(','));
        if (c.size() < 4)
            continue;
        stations.push_back({c[1], {modDesignConditions::DegreesMinutesToDecimal(c[3].toDouble()),
                                   modDesignConditions::DegreesMinutesToDecimal(c[2].toDouble())}});
    }
    return stations;
}

// Land or its coastline: clearly off the sea's RGB(99, 148, 239) (the land
// fill is #f4f1e4, the coastline #5a5a50).
bool IsLand(QRgb c)
{
    return qAbs(qRed(c) - 99) + qAbs(qGreen(c) - 148) + qAbs(qBlue(c) - 239) > 90;
}

TEST(JapanMapView, EveryStationsCrosshairCirclesLand)
{
    const std::vector<Station> stations = MasterStations();
    ASSERT_EQ(stations.size(), 151u);
    JapanMapView view;
    view.resize(300, 340);
    const int cx = view.width() / 2;
    const int cy = view.height() / 2;
    QStringList offLand;
    for (const Station& s : stations) {
        // zoom step 2: a map pixel is about four pixels of the view
        view.SetView(s.Point, AreaMapProjection(), 2);
        const QImage shot = view.grab().toImage();
        bool land = false;
        // within 4 pixels of the crosshair (inside its circle), off the cross's lines
        for (int dy = -4; dy <= 4 && !land; ++dy)
            for (int dx = -4; dx <= 4 && !land; ++dx)
                if (dx != 0 && dy != 0 && dx * dx + dy * dy <= 16)
                    land = IsLand(shot.pixel(cx + dx, cy + dy));
        if (!land)
            offLand << s.Name;
    }
    EXPECT_TRUE(offLand.isEmpty()) << offLand.join(QLatin1Char(' ')).toStdString();
}

} // namespace
