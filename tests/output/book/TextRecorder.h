#pragma once
// A paint device for the book tests that records every piece of text drawn
// on it: its characters, its baseline start and width in the painter's
// coordinates at the time (a page's sheet points, 1 device pixel = 1 point)
// and its font, whatever clipping is set. Everything else drawn is ignored.

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QSizeF>
#include <QTextItem>
#include <QTransform>

#include <vector>

struct RecordedText
{
    QString text;
    QPointF baseline;
    double width = 0;
    QFont font;
    // The painter's matrix: the page's cells and the paper's header differ.
    QTransform transform;
};

class TextRecorder final : public QPaintDevice
{
public:
    explicit TextRecorder(const QSizeF& points) : m_size(points), m_engine(this) {}

    QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<RecordedText> texts;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmWidthMM:
            return m == PdmWidth ? int(m_size.width()) : int(m_size.width() / 72 * 25.4);
        case PdmHeight:
        case PdmHeightMM:
            return m == PdmHeight ? int(m_size.height()) : int(m_size.height() / 72 * 25.4);
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine final : public QPaintEngine
    {
    public:
        explicit Engine(TextRecorder* device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawLines(const QLineF*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            m_device->texts.push_back({item.text(), p, item.width(), item.font(), m_transform});
        }
        Type type() const override { return User; }

    private:
        TextRecorder* m_device;
        QTransform m_transform;
    };

    QSizeF m_size;
    mutable Engine m_engine;
};
