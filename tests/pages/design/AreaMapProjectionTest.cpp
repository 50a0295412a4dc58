// The map arithmetic of the site map: where a district lies on the map of
// Japan, the section drawn for each zoom step, and the fallbacks where the
// reference districts do not allow the mapping.
#include "pages/design/AreaMapProjection.h"
#include "pages/design/modDesignConditions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

GeoPoint dm(double idoDM, double keidoDM)
{
    return {modDesignConditions::DegreesMinutesToDecimal(keidoDM), modDesignConditions::DegreesMinutesToDecimal(idoDM)};
}

const GeoPoint Naha = dm(26.12, 127.41);
const GeoPoint Wakkanai = dm(45.25, 141.41);
const GeoPoint Tokyo = dm(35.42, 139.45);

TEST(AreaMapProjection, ReferenceDistrictsLandOnTheirPixels)
{
    const AreaMapProjection p(Naha, Wakkanai);
    const auto south = p.PixelOf(Naha);
    const auto north = p.PixelOf(Wakkanai);
    ASSERT_TRUE(south && north);
    EXPECT_NEAR(south->x(), 38, 1e-9);
    EXPECT_NEAR(south->y(), 895, 1e-9);
    EXPECT_NEAR(north->x(), 595, 1e-9);
    EXPECT_NEAR(north->y(), 37, 1e-9);
    // Tokyo: 139°45′E, 35°42′N, linear between them.
    const auto tokyo = p.PixelOf(Tokyo);
    ASSERT_TRUE(tokyo);
    EXPECT_NEAR(tokyo->x(), (139.75 - 127.0 - 41.0 / 60) * 557 / 14.0 + 38, 1e-9);
    EXPECT_NEAR(tokyo->y(), 895 - (35.7 - 26.2) * 858 / (45.0 + 25.0 / 60 - 26.2), 1e-9);
    // The map picture is drawn for the same two places.
    EXPECT_NEAR(AreaMapProjection::ReferenceSouth().Longitude, Naha.Longitude, 1e-9);
    EXPECT_NEAR(AreaMapProjection::ReferenceNorth().Latitude, Wakkanai.Latitude, 1e-9);
}

TEST(AreaMapProjection, SelectedDistrictIsTheCentreInTwips)
{
    const AreaMapProjection p(Naha, Wakkanai, 15);
    EXPECT_EQ(p.CentreTwips(Naha), QPointF(38 * 15, 895 * 15));
    EXPECT_EQ(p.CentreTwips(Wakkanai), QPointF(595 * 15, 37 * 15));
    EXPECT_EQ(p.CentreTwips(std::nullopt), QPointF(814 * 15 / 2.0, 930 * 15 / 2.0));
}

TEST(AreaMapProjection, MissingReferencesUseTheMapsOwnPlacesCoincidingOnesCentre)
{
    // Districts 47201 and 1214 not in the list: the coordinates the picture
    // is drawn for stand in, so Tokyo is still placed right.
    const AreaMapProjection fallback;
    const AreaMapProjection real(Naha, Wakkanai);
    EXPECT_NEAR(fallback.PixelOf(Tokyo)->x(), real.PixelOf(Tokyo)->x(), 1e-6);
    EXPECT_NEAR(fallback.PixelOf(Tokyo)->y(), real.PixelOf(Tokyo)->y(), 1e-6);
    // References that coincide in longitude or latitude (a district without
    // a 地点 row has 0, 0) give no mapping: the middle of the picture.
    for (const AreaMapProjection& p : {AreaMapProjection(GeoPoint{0, 0}, GeoPoint{0, 0}),
                                       AreaMapProjection(Naha, GeoPoint{Naha.Longitude, 40}),
                                       AreaMapProjection(Naha, GeoPoint{140, Naha.Latitude})}) {
        EXPECT_FALSE(p.PixelOf(Tokyo));
        EXPECT_EQ(p.CentreTwips(Tokyo), QPointF(814 * 15 / 2.0, 930 * 15 / 2.0));
    }
}

TEST(AreaMapProjection, DistrictsWestOfTheSouthernReferenceStayOnTheirSide)
{
    // Ishigaki (24°20′N 124°10′E) lies west and south of Naha: left of and
    // below its pixel, not mirrored to the east.
    const auto p = AreaMapProjection(Naha, Wakkanai).PixelOf(dm(24.20, 124.10));
    ASSERT_TRUE(p);
    EXPECT_LT(p->x(), 38);
    EXPECT_GT(p->y(), 895);
}

TEST(AreaMapProjection, EachZoomStepHalvesTheSectionAndAddsOneFittedSize)
{
    const AreaMapProjection p;
    const QPointF centre(814 * 15 / 2.0, 930 * 15 / 2.0);
    // A square box of 300 x 300 pixels: the picture is taller than wide,
    // so its height is fitted.
    const int box = 300 * 15;
    const struct {
        int scale;
        QRect source;
        QRect dest;
    } cases[] = {
        {0, QRect(0, 0, 12210, 13950), QRect(280, 0, 3939, 4500)},
        {1, QRect(3052, 3488, 6105, 6975), QRect(-1688, -2250, 7877, 9000)},
        {2, QRect(4579, 5231, 3052, 3488), QRect(-3658, -4500, 11816, 13500)},
    };
    for (const auto& c : cases) {
        const auto r = p.Layout(centre, c.scale, box, box);
        EXPECT_EQ(r.Source, c.source) << c.scale;
        EXPECT_EQ(r.Dest, c.dest) << c.scale;
    }
    // At step 1 a quarter of the picture's area is drawn at four times the
    // fitted scale (twice as wide and high).
    const auto z0 = p.Layout(centre, 0, box, box);
    const auto z1 = p.Layout(centre, 1, box, box);
    const double scale0 = double(z0.Dest.width()) / z0.Source.width();
    const double scale1 = double(z1.Dest.width()) / z1.Source.width();
    EXPECT_NEAR(scale1 / scale0, 4.0, 0.01);
    // A narrow, tall box fits the width.
    const auto narrow = p.Layout(centre, 0, 200 * 15, 600 * 15);
    EXPECT_EQ(narrow.Dest.width(), 200 * 15);
    EXPECT_EQ(narrow.Dest.height(), int(std::nearbyint(930.0 * 15 * 200 * 15 / (814.0 * 15))));
    // Negative sizes count as empty boxes.
    EXPECT_EQ(p.Layout(centre, 0, -10, -10).Dest.size(), QSize(0, 0));
}

} // namespace
