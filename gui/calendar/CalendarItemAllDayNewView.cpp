/*
 * Paints an all-day event as a rounded bar with its title. Each paint works out the geometry again
 * from the model and the current width, so a new model or size needs no other update. The fill and
 * accent go down first, then the title in the colours of the text modifier.
 */
#include "gui/calendar/CalendarItemAllDayNewView.h"

#include "app/design/Constant.h"
#include "gui/calendar/CalendarItemAllDayGeometry.h"
#include "gui/calendar/CalendarItemModelTextModifier.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>

namespace kairu {

CalendarItemAllDayNewView::CalendarItemAllDayNewView(NewCalendarItemModel model, QWidget* parent)
    : QWidget(parent), m_model(std::move(model))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CalendarItemAllDayNewView::setModel(NewCalendarItemModel model)
{
    m_model = std::move(model);
    update();
}

QSize CalendarItemAllDayNewView::sizeHint() const
{
    // No width is asked for; the expanding policy takes what the layout offers.
    return QSize(0, int(CalendarItemAllDayGeometry::height));
}

QSize CalendarItemAllDayNewView::minimumSizeHint() const
{
    return sizeHint();
}

void CalendarItemAllDayNewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const CalendarItemAllDayGeometry g = calendarItemAllDayGeometry(m_model, width());
    const ui::Appearance appearance = ui::Theme::appearanceOf(this);
    const bool dark = appearance == ui::Appearance::dark;
    // The accent bar is a plain rectangle and gets its rounded outer corners from this clip.
    painter.setClipPath(ui::continuousRoundedRect(g.row, CONSTANT::CORNER_RADIUS::CAL));

    QColor background = m_model.background().resolved(dark);
    // Multiplied with the colour's own alpha, so an event colour at 0.5 ends at 0.5 * 0.4 = 0.2.
    background.setAlphaF(float(background.alphaF() * g.backgroundOpacity));
    painter.fillRect(g.row, background);
    painter.fillRect(g.accentBar, m_model.accentBackground().resolved(dark));

    // The event's own title, plain text, cut at the trailing padding.
    painter.setClipRect(g.row.adjusted(0, 0, -CalendarItemAllDayGeometry::trailing, 0), Qt::IntersectClip);
    // Must use the same text, style, width and height as the geometry did, or the lines would not
    // match the height by which g.title was centred.
    const ui::TextLayout layout(m_model.title(), CalendarItemAllDayGeometry::titleStyle(), g.title.width(),
                                CalendarItemAllDayGeometry::height);
    CalendarItemModelTextModifier(m_model).draw(painter, layout, g.title.topLeft(), appearance);
}

} // namespace kairu
