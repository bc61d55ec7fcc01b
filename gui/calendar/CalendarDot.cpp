/*
 * Paints a small disc whose colour is worked out from the current calendar at each paint, so
 * setting another calendar only has to store it and ask for a repaint.
 */
#include "gui/calendar/CalendarDot.h"

#include "app/design/Palette.h"
#include "gui/design/Disc.h"
#include "platform/ui/Theme.h"

#include <QPainter>

namespace kairu {

CalendarDot::CalendarDot(const std::optional<UserCalendar>& calendar, QWidget* parent)
    : QWidget(parent), m_calendar(calendar)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CalendarDot::setCalendar(const std::optional<UserCalendar>& calendar)
{
    if (calendar == m_calendar)
        return;
    m_calendar = calendar;
    update();
}

QColor CalendarDot::fill() const
{
    if (!m_calendar)
        return Qt::transparent;
    // A colour that QColor cannot make sense of comes out invalid and gives way to the grey of the
    // widget's appearance.
    const QColor own(m_calendar->color);
    return own.isValid() ? own : ui::color(DSGray(), this);
}

void CalendarDot::paintEvent(QPaintEvent*)
{
    const QColor color = fill();
    // Covers the case without a calendar, where fill() is transparent.
    if (color.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintDisc(painter, QRectF(rect()), side, color);
}

} // namespace kairu
