#include "ui/ChartTitleBackdrop.h"

#include <QBrush>
#include <QChart>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QPen>

namespace {

// The chart's own title item: the one text item among the chart's direct
// children (axis and legend texts lie deeper).
QGraphicsTextItem* TitleItem(QChart* Chart)
{
    for (QGraphicsItem* item : Chart->childItems())
        if (auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item))
            return text;
    return nullptr;
}

} // namespace

ChartTitleBackdrop::ChartTitleBackdrop(QChart* Chart)
    : QObject(Chart)
    , m_chart(Chart)
    , m_item(new QGraphicsRectItem(Chart))
{
    setObjectName(QStringLiteral("ChartTitleBackdrop"));
    m_item->setPen(Qt::NoPen);
    m_item->setVisible(false);
    connect(Chart, &QChart::plotAreaChanged, this, [this] { Place(); });
    connect(Chart, &QGraphicsWidget::geometryChanged, this, [this] { Place(); });
}

ChartTitleBackdrop* ChartTitleBackdrop::Of(QChart* Chart)
{
    if (!Chart)
        return nullptr;
    if (auto* existing = Chart->findChild<ChartTitleBackdrop*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ChartTitleBackdrop(Chart);
}

void ChartTitleBackdrop::SetColor(const QColor& Color)
{
    m_color = Color;
    m_item->setBrush(QBrush(Color, Qt::SolidPattern));
    Place();
}

QRectF ChartTitleBackdrop::Rect() const
{
    return m_item->isVisible() ? m_item->rect() : QRectF();
}

void ChartTitleBackdrop::Place()
{
    QGraphicsTextItem* title = TitleItem(m_chart);
    if (!title || !title->isVisible() || title->toPlainText().isEmpty() || !m_color.isValid()) {
        m_item->setVisible(false);
        return;
    }
    const QRectF box = title->mapRectToParent(title->boundingRect()).adjusted(-4, -2, 4, 2);
    m_item->setRect(box);
    m_item->setZValue(title->zValue());
    m_item->stackBefore(title);
    m_item->setVisible(!box.isEmpty());
}
