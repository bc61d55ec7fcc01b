#pragma once

#include "app/analytics/types/ComponentPosition.h"

#include <QDateTime>

namespace kairu {

// What one calendar pane shows: a day (any moment of it), whether the projected blocks are drawn, and the
// page the pane sits on. Panes with equal models need not be rebuilt.
struct NewCalendarViewContainerModel
{
    QDateTime date;
    bool showProjectedSession = false;
    // Compared only; nothing reads it.
    ComponentPosition componentPosition = ComponentPosition::GlobalPage;

    friend bool operator==(const NewCalendarViewContainerModel&,
                           const NewCalendarViewContainerModel&) = default;
};

} // namespace kairu
