#pragma once

#include <QDateTime>
#include <QRectF>

namespace kairu {

struct NewCalendarItemModel;

// The block being created or edited, `width` wide, with its two handles: strips 20 high across the whole
// width, centred on the block's top and bottom edges, each with a round knob (the start's near the right end,
// the end's near the left). y = 0 is the start of `day`, the day shown: a block from the evening before
// starts above it.
struct EditingShellGeometry
{
    static constexpr qreal handleHeight = 20;
    static constexpr qreal knobSide = 12;
    // The knob is moved this far in from its corner of the handle, and this far towards the edge's line.
    static constexpr qreal knobInset = 8;
    static constexpr qreal knobShift = 6;
    static constexpr qreal knobStroke = 4;
    static constexpr double knobOpacity = 0.6;

    QRectF block;
    QRectF startHandle;
    QRectF endHandle;
    QRectF startKnob;
    QRectF endKnob;
};

EditingShellGeometry editingShellGeometry(const NewCalendarItemModel& model, qreal width,
                                          const QDateTime& day);

} // namespace kairu
