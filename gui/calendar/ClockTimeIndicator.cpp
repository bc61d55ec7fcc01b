/*
 * Draws the current-time line, its dot and its time text, and keeps them at the right height while
 * visible. Showing the widget reads the clock and starts a repeating timer, and hiding it cancels
 * the timer, so a hidden indicator does no work. The offset, the text and the room above are the
 * whole state; the rectangle methods derive from them, and both painting and partial repaints use
 * those same rectangles.
 */
#include "gui/calendar/ClockTimeIndicator.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/date/LocalTimeOfDay.h"
#include "platform/time/Clock.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kairu {

namespace {

// Measuring in textRect() and drawing in paintEvent() both take this style; if they differed, the
// text would no longer fit its box.
ui::TextStyle textStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::XS;
    style.weight = ui::FontWeight::bold;
    style.upperCase = true;
    style.lineLimit = 1;
    return style;
}

} // namespace

ClockTimeIndicator::ClockTimeIndicator(const Clock& clock, Scheduler& scheduler, double calendarHeight,
                                       double topOffset, QString text, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_scheduler(scheduler), m_calendarHeight(calendarHeight),
      m_topOffset(topOffset), m_text(std::move(text))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ClockTimeIndicator::updateHeight()
{
    const QTime now = localTimeOfDay(m_clock.now());
    // Taken before the offset and the text change, because band() depends on both; without it the
    // old line would stay on screen. For scale, 13:30 at 60 points an hour gives (0.5 + 13) * 60 =
    // 810.
    const QRect before = band();
    // Seconds left out: the line moves a minute at a time.
    m_topOffset = (now.minute() / 60.0 + now.hour()) * m_calendarHeight;
    m_text = localizedStringTimeOfDay(now);
    update(before);
    update(band());
    Q_EMIT updated();
}

void ClockTimeIndicator::showEvent(QShowEvent* event)
{
    // Placed before the first tick, since the offset and the text may be stale from the last time
    // it was shown.
    updateHeight();
    // On the quarter minutes the other calendar views refresh on: one wake-up between them.
    m_timer = m_scheduler.everyAligned(interval, [this] { updateHeight(); });
    QWidget::showEvent(event);
}

void ClockTimeIndicator::hideEvent(QHideEvent* event)
{
    m_timer.cancel();
    QWidget::hideEvent(event);
}

void ClockTimeIndicator::setRoomAbove(qreal room)
{
    m_roomAbove = std::max<qreal>(0, room);
    update();
}

QRectF ClockTimeIndicator::lineRect(qreal width) const
{
    return QRectF(0, m_roomAbove + m_topOffset, width, 1);
}

QRectF ClockTimeIndicator::dotRect() const
{
    // The 0.5 is half the line's thickness, so the dot is centred on the line: with a dot of 7 its
    // top lies 3 above the line's top.
    return QRectF(0, m_roomAbove + m_topOffset + 0.5 - dotSize / 2, dotSize, dotSize);
}

QRectF ClockTimeIndicator::textRect() const
{
    const QSizeF size = ui::TextLayout(m_text, textStyle()).size();
    const qreal middle = m_roomAbove + m_topOffset + 0.5 - size.height() / 2;
    const qreal above = middle + textOffsetY;
    // With no room above, a text 14 high and the line at 100, middle is 93.5 and the text starts
    // at 81.5. With the line at 5, middle is -1.5 and above would be -13.5, so the offset is
    // turned round and the text starts at 10.5.
    return QRectF(textOffsetX, above >= 0 ? above : middle - textOffsetY, size.width(), size.height());
}

QRectF ClockTimeIndicator::labelArea() const
{
    const QRectF text = textRect();
    const QRectF line = lineRect(text.right()).united(dotRect());
    return text.united(line);
}

QRect ClockTimeIndicator::band() const
{
    // Rounded outwards and widened by a pixel, so antialiased edges are repainted too.
    return textRect().united(dotRect()).united(lineRect(width())).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void ClockTimeIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor red = ui::color(DSBrightRed(), this);
    painter.fillRect(lineRect(width()), red);
    painter.setPen(Qt::NoPen);
    painter.setBrush(red);
    painter.drawEllipse(dotRect());
    const QRectF box = textRect();
    ui::TextLayout(m_text, textStyle(), box.width() + 1).draw(painter, box.topLeft(), red);
}

} // namespace kairu
