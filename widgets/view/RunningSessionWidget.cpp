#include "widgets/view/RunningSessionWidget.h"

#include "platform/ui/Theme.h"
#include "platform/widgetkit/AppChannel.h"

#include <QMouseEvent>
#include <QPainter>

namespace kairu {

RunningSessionWidget::RunningSessionWidget(const WidgetRenderContext& render, ui::NamedColor background,
                                           AppChannel& channel, QUrl link, QWidget* parent)
    : QWidget(parent), m_render(render), m_background(background), m_channel(channel), m_link(std::move(link))
{
    setFixedSize(m_render.size().toSize());
}

void RunningSessionWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_render.widgetBackground(painter, ui::color(m_background, this));
}

void RunningSessionWidget::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void RunningSessionWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that began on a button ends there; only a click on the surface itself follows the link.
    if (std::exchange(m_pressed, false) && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        m_channel.openURL(m_link);
}

} // namespace kairu
