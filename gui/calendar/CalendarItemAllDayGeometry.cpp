/*
 * Works out the rectangles of an all-day row from its width alone, apart from the title, whose
 * height comes from laying out the text.
 */
#include "gui/calendar/CalendarItemAllDayGeometry.h"

#include "app/calendar/types/NewCalendarItemModel.h"
#include "app/design/Constant.h"
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace kairu {

ui::TextStyle CalendarItemAllDayGeometry::titleStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::SM;
    style.weight = ui::FontWeight::bold;
    return style;
}

CalendarItemAllDayGeometry calendarItemAllDayGeometry(const NewCalendarItemModel& model, qreal width)
{
    using G = CalendarItemAllDayGeometry;
    G g;
    g.row = QRectF(0, 0, std::max<qreal>(0, width), G::height);
    g.accentBar = QRectF(0, 0, G::accentWidth, G::height);
    g.backgroundOpacity = model.isCalendar() ? G::eventBackgroundOpacity : 1;
    const qreal left = G::accentWidth + G::spacing;
    // A row 100 wide leaves 100 - 7 - 6 = 87 for the title; one narrower than 13 leaves 0, never a
    // negative width.
    const qreal available = std::max<qreal>(0, g.row.width() - left - G::trailing);
    // Offered the row's height, the title keeps the lines that fit in it: one at this size.
    const ui::TextLayout layout(model.title(), G::titleStyle(), available, G::height);
    const qreal textHeight = layout.size().height();
    // Centres the text: a height of 16 in the row's 20 starts at 2.
    g.title = QRectF(left, (G::height - textHeight) / 2, available, textHeight);
    return g;
}

} // namespace kairu
