#pragma once

#include "platform/color/NamedColor.h"

#include <QList>
#include <QRectF>
#include <QTransform>
#include <QWidget>

class QPainter;

namespace kairu {

// A field of parallel bars over a background: the day calendar draws the running timer's projected block
// with it.
struct StripesConfig
{
    ui::NamedColor background;
    ui::NamedColor foreground; // the bars
    double degrees = 0;        // clockwise; at 0 the bars stand upright
    qreal barWidth = 0;
    qreal barSpacing = 0;

    friend bool operator==(const StripesConfig&, const StripesConfig&) = default;
};

// Where the bars of stripes go in a view of `size`. With L its longer side, a row of
// trunc(2L / (bar width + spacing)) bars, each 2L high and spaced by the spacing, is centred in a field laid
// at the view's top left (as wide and high as the view, or as the row where that is larger); the field is
// turned by the angle about its centre and moved by (-L/2, -L/2), which brings its middle near the middle
// of an L × L square, so it covers the view. What falls outside the view is cut off.
struct StripesGeometry
{
    qreal longerSide = 0;
    int barCount = 0;
    QSizeF barSize;
    QRectF field;         // before it is turned and moved
    QList<QRectF> bars;   // in the field's coordinates
    QPointF offset;       // (-L/2, -L/2)
    QTransform transform; // from the field's coordinates to the view's: turned, then moved
    QRectF clip;          // the view
};
// A view of no finite size, or bars whose width and spacing add up to nothing or less, get no bars.
StripesGeometry stripesGeometry(const QSizeF& size, const StripesConfig& config);

// Fills `rect` with the background and draws the bars over it, cut to `rect`.
void paintStripes(QPainter& painter, const QRectF& rect, const StripesConfig& config, const QWidget* widget);

// Stripes filling the view.
class Stripes : public QWidget
{
    Q_OBJECT

public:
    explicit Stripes(const StripesConfig& config, QWidget* parent = nullptr);

    const StripesConfig& config() const { return m_config; }
    void setConfig(const StripesConfig& config);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StripesConfig m_config;
};

} // namespace kairu
