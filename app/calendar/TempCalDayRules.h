#pragma once

#include "app/engine/SessionState.h"
#include "app/main/iOSMenuSelectorModel.h"

#include <QDateTime>

namespace kairu {

// What an embedding screen decides about the calendar day screen. Screens with equal flags show the same
// thing, so a host need not rebuild one whose flags did not change; the selected day and the picker are the
// screen's own business and are not compared.
struct TempCalDayFlags
{
    // Whether today's calendar may draw the projected blocks after the running session.
    bool showProjectedSession = true;
    bool isDoublePaneMode = false;

    friend bool operator==(const TempCalDayFlags&, const TempCalDayFlags&) = default;
};

// Whether `selected` lies on the local day of `now`.
bool isSelectedDayToday(const QDateTime& selected, const QDateTime& now);

// Only today's calendar draws the projected blocks, and only when the host asks for them.
bool showsProjectedBlocks(bool isToday, const TempCalDayFlags& flags);

// During a focus session or a break without todos the selector offers the scratchpad beside the timer;
// otherwise the window's own destinations.
iOSMenuSelectorModel::Variant tempCalDayMenuVariant(SessionState state, bool isTodoEnabled);

// The navigator's buttons and the add button take the keyboard only while todos are off: with todos on, the
// todo list owns the keyboard.
bool tempCalDayControlsTakeFocus(bool isTodoEnabled);

} // namespace kairu
