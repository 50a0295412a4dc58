// The title backdrop of a chart: behind the title wherever the layout puts
// it, nothing without a title.
#include "ui/ChartTitleBackdrop.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineSeries>

#include <gtest/gtest.h>

TEST(ChartTitleBackdrop, LiesBehindTheTitleAboveThePlotArea)
{
    auto* chart = new QChart;
    auto* series = new QLineSeries;
    series->append(1, 1);
    series->append(2, 3);
    chart->addSeries(series);
    chart->createDefaultAxes();
    QChartView view(chart);
    view.resize(400, 300);
    view.show();
    ChartTitleBackdrop* backdrop = ChartTitleBackdrop::Of(chart);
    EXPECT_EQ(ChartTitleBackdrop::Of(chart), backdrop) << "one per chart";
    backdrop->SetColor(QColor(192, 192, 255));
    QApplication::processEvents();
    EXPECT_TRUE(backdrop->Rect().isEmpty()) << "no title, no backdrop";

    chart->setTitle(QStringLiteral("　冷房負荷グラフ　"));
    QApplication::processEvents();
    backdrop->Place();
    const QRectF box = backdrop->Rect();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LE(box.bottom(), chart->plotArea().top()) << "above the plot area";
    EXPECT_GT(box.width(), 40);
    EXPECT_LT(box.width(), chart->size().width()) << "the title's box, not the whole chart";
    EXPECT_EQ(backdrop->Color(), QColor(192, 192, 255));
    EXPECT_NE(chart->backgroundBrush().color(), QColor(192, 192, 255));
}
