#pragma once
// The backdrop of a chart's title: a filled box behind the title text, in
// the manner of chart controls that colour only the title's backdrop. It
// belongs to the chart (one per chart, made by Of) and follows the title
// whenever the chart is laid out again; without a title nothing is drawn.

#include <QColor>
#include <QObject>
#include <QRectF>

class QChart;
class QGraphicsRectItem;

class ChartTitleBackdrop : public QObject
{
    Q_OBJECT

public:
    // The chart's backdrop, made at the first call.
    static ChartTitleBackdrop* Of(QChart* Chart);

    QColor Color() const { return m_color; }
    void SetColor(const QColor& Color);
    // The box in the chart's coordinates; empty while the title is not laid
    // out (or there is none).
    QRectF Rect() const;
    // Puts the box behind the title again (the chart does it by itself after
    // a change of its layout).
    void Place();

private:
    explicit ChartTitleBackdrop(QChart* Chart);

    QChart* m_chart;
    QGraphicsRectItem* m_item;
    QColor m_color;
};
