#pragma once

#include "platform/ui/TextStyle.h"
#include "platform/widgetkit/WidgetRenderContext.h"

#include <QColor>
#include <QUrl>
#include <QWidget>

namespace kairu {

class AppChannel;

// The running-session widget's surface: the container background through the render context, and the
// widget's link, opened in the app by a click that no button inside took.
class RunningSessionWidget final : public QWidget
{
    Q_OBJECT

public:
    RunningSessionWidget(const WidgetRenderContext& render, ui::NamedColor background, AppChannel& channel,
                         QUrl link, QWidget* parent = nullptr);

    const WidgetRenderContext& renderContext() const { return m_render; }
    QUrl link() const { return m_link; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    WidgetRenderContext m_render;
    ui::NamedColor m_background; // resolved at each paint, so light and dark follow the desktop
    AppChannel& m_channel;
    QUrl m_link;
    bool m_pressed = false;
};

} // namespace kairu
