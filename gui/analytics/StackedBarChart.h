#pragma once

#include "app/analytics/charts/StackedBarChartData.h"
#include "gui/analytics/StackedBarChartLayerCache.h"
#include "platform/ui/Animated.h"

#include <QList>
#include <QRectF>
#include <QStaticText>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class QPainter;

namespace kairu {

namespace ui {
class Animator;
}

// Paints one x label: its index, its value and the equal share of the width it is centred in.
using XLabelPainter =
    std::function<void(QPainter& painter, int index, const QVariant& value, const QRectF& cell)>;
// Wraps the painting of the foreground bars, so a host can draw them inside a group of its own; it must call
// `drawBars` once.
using BarsHook = std::function<void(QPainter& painter, const std::function<void()>& drawBars)>;

// The chart's texts, laid out once when its figures arrive rather than at every frame.
struct StackedBarChartTexts
{
    QList<QStaticText> barTitles;
    // One per guide kept, in the order of StackedBarChartData::guides().
    QList<QStaticText> guideLabels;
    QStaticText averageValue;
    QStaticText averageCaption;

    static StackedBarChartTexts layOut(const StackedBarChartData& data);
};

// What one frame shows besides the figures: where the animated heights are now, and the caller's setup.
struct StackedBarChartFrame
{
    // Each bar's height now, as a fraction of the plot height (one per bar of the figures).
    QList<double> barScales;
    // The average line's height now, as a fraction of the plot height.
    double averageFraction = 0;
    bool dark = false;
    double spacing = 4;
    QVariantList xLabels;
    XLabelPainter xLabelPainter;
    BarsHook barsHook;
};

// Where the chart's plot lies in `bounds`: padding 8 at the leading side, 12 above, and 48 at the trailing
// side while the y axis shows (8 otherwise); the bottom 20 points of the rest are kept for the x labels.
QRectF stackedBarChartPlot(const QRectF& bounds, bool renderYLabel, bool hasXLabels);
// The rectangle of bar `index` of `count` across `plot`, `spacing` apart, at full plot height.
QRectF stackedBarChartSlot(const QRectF& plot, int index, int count, double spacing);

// Paints the whole chart into `bounds` of any painter (a widget, or an image for the desktop widgets). With a
// `cache`, the still parts are painted once and kept for the next frames.
void paintStackedBarChart(QPainter& painter, const QRectF& bounds, const StackedBarChartData& data,
                          const StackedBarChartTexts& texts, const StackedBarChartFrame& frame,
                          StackedBarChartLayerCache* cache = nullptr);

// The hand-drawn chart of focus time per day. Built from its figures, then only drawn: a new value repaints
// the chart alone. Bar heights and the average line move on a spring, whatever the animation setting.
class StackedBarChart : public QWidget
{
    Q_OBJECT

public:
    StackedBarChart(ui::Animator& animator, StackedBarChartData data, QWidget* parent = nullptr);
    ~StackedBarChart() override;

    const StackedBarChartData& data() const { return m_data; }
    // Bars keep their place by index: a bar that was there moves to its new height, a new one stands at it.
    void setData(StackedBarChartData data);
    void setSpacing(double spacing);
    double spacing() const { return m_spacing; }
    // No label row is drawn, and `painter` is never called, while `labels` is empty or `painter` absent.
    void setXLabels(QVariantList labels, XLabelPainter painter);
    const QVariantList& xLabels() const { return m_xLabels; }
    void setBarsHook(BarsHook hook);

    // The heights shown now, as fractions of the plot height.
    QList<double> barScales() const;
    double averageFraction() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    ui::Animator& m_animator;
    StackedBarChartData m_data;
    StackedBarChartTexts m_texts;
    std::vector<std::unique_ptr<ui::Animated<double>>> m_bars;
    std::unique_ptr<ui::Animated<double>> m_average;
    double m_spacing = 4;
    QVariantList m_xLabels;
    XLabelPainter m_xLabelPainter;
    BarsHook m_barsHook;
    StackedBarChartLayerCache m_layer;
};

} // namespace kairu
