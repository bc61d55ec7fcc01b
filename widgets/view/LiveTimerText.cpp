/*
 * Paints a text worked out from the clock at the moment it is needed, and for a live one does so
 * again on each aligned second. Measuring and painting each ask the clock afresh through
 * currentText, so no string is kept.
 */
#include "widgets/view/LiveTimerText.h"

#include "platform/time/Clock.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

LiveTimerText::LiveTimerText(TextAt text, const ui::TextStyle& style, bool live, Scheduler& scheduler,
                             const Clock& clock, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_style(style), m_clock(clock)
{
    if (live)
        m_tick = scheduler.everyAligned(std::chrono::seconds(1), [this] { tick(); });
    // Measured once the text, style and clock are set, so the first tick compares with a real
    // size.
    m_lastSize = sizeHint();
}

QString LiveTimerText::currentText() const
{
    return m_text(m_clock.now());
}

QSize LiveTimerText::sizeHint() const
{
    const QSizeF size = ui::TextLayout(currentText(), m_style).size();
    // Rounded up: a text 40.2 wide gets 41 pixels.
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void LiveTimerText::tick()
{
    // A count that gains a digit (59:59 to 1:00:00) needs more room; otherwise only the text is painted
    // again.
    const QSize size = sizeHint();
    if (size != m_lastSize) {
        m_lastSize = size;
        updateGeometry();
    }
    update();
}

void LiveTimerText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::TextLayout layout(currentText(), m_style, width());
    layout.draw(painter, QPointF(0, 0), ui::color(m_style.color, this));
}

} // namespace kairu
