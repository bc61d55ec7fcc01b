/*
 * Computes where an edited block, its two drag handles and their knobs lie, from the item's start,
 * height and hour height. It is a pure calculation: the block comes first, the handles are centred
 * on its edges, and the knobs are placed from the handles.
 */
#include "gui/calendar/EditingShellGeometry.h"

#include "app/calendar/types/CalendarDayHours.h"
#include "app/calendar/types/NewCalendarItemModel.h"

#include <algorithm>

namespace kairu {

EditingShellGeometry editingShellGeometry(const NewCalendarItemModel& model, qreal width,
                                          const QDateTime& day)
{
    using G = EditingShellGeometry;
    G g;
    const qreal w = std::max<qreal>(0, width);
    const qreal top = calendarDayHours(model.startDate, day) * model.calendarHeight;
    const qreal height = model.height();
    g.block = QRectF(0, top, w, height);
    g.startHandle = QRectF(0, top - G::handleHeight / 2, w, G::handleHeight);
    g.endHandle = QRectF(0, top + height - G::handleHeight / 2, w, G::handleHeight);
    // For a block 200 wide from 570 to 630, the start handle spans 560 to 580 with its knob at x
    // 180, y 566, and the end handle spans 620 to 640 with its knob at x 8, y 622.
    g.startKnob =
        QRectF(w - G::knobSide - G::knobInset, g.startHandle.top() + G::knobShift, G::knobSide, G::knobSide);
    g.endKnob =
        QRectF(G::knobInset, g.endHandle.bottom() - G::knobSide - G::knobShift, G::knobSide, G::knobSide);
    return g;
}

} // namespace kairu
