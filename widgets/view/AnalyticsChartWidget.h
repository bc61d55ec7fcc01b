#pragma once

#include "widgets/view/AnalyticsChartEntryView.h"

#include <QWidget>

namespace kairu {

class AppChannel;

// A summary widget's surface: its background through the render context, the panel, titles and chart
// painted from the view's geometry, the two figures as their own views, and the link opened by a click
// anywhere on it. Its figures are worked out once, when it is made.
class AnalyticsChartWidget final : public QWidget
{
    Q_OBJECT

public:
    AnalyticsChartWidget(AnalyticsChartEntryView view, const WidgetRenderContext& render,
                         ui::NamedColor background, AppChannel& channel, QWidget* parent = nullptr);

    const AnalyticsChartEntryView& view() const { return m_view; }
    const WidgetRenderContext& renderContext() const { return m_render; }
    const AnalyticsChartEntryGeometry& entryGeometry() const { return m_geometry; }
    std::optional<QUrl> link() const { return m_link; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AnalyticsChartEntryView m_view;
    WidgetRenderContext m_render;
    ui::NamedColor m_background; // resolved at each paint, so light and dark follow the desktop
    AppChannel& m_channel;
    std::optional<QUrl> m_link;
    AnalyticsChartEntryGeometry m_geometry;
    StackedBarChartData m_data;
    StackedBarChartTexts m_texts;
    bool m_pressed = false;
};

} // namespace kairu
