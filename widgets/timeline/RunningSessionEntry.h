#pragma once

#include "app/engine/RunningSessionModel.h"

#include <QDateTime>

namespace kairu {

// One entry of the running-session widget: the app's snapshot and today's focus seconds (0 where the entry
// does not carry them), shown from `date` on.
struct RunningSessionEntry
{
    QDateTime date;
    RunningSessionModel model;
    double totalFocusSecondToday = 0;

    friend bool operator==(const RunningSessionEntry&, const RunningSessionEntry&) = default;
};

} // namespace kairu
