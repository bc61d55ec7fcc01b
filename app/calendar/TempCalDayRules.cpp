/*
 * Pure decisions for the calendar day screen, worked out from the arguments alone, with no clock
 * or app state read here.
 */
#include "app/calendar/TempCalDayRules.h"

namespace kairu {

bool isSelectedDayToday(const QDateTime& selected, const QDateTime& now)
{
    // Validity is checked first because two invalid moments both give a null date, and those would
    // compare equal.
    return selected.isValid() && selected.toLocalTime().date() == now.toLocalTime().date();
}

bool showsProjectedBlocks(bool isToday, const TempCalDayFlags& flags)
{
    return isToday && flags.showProjectedSession;
}

iOSMenuSelectorModel::Variant tempCalDayMenuVariant(SessionState state, bool isTodoEnabled)
{
    const bool inProgress = sessionPossibleStates().contains(state) || restPossibleStates().contains(state);
    return inProgress && !isTodoEnabled ? iOSMenuSelectorModel::Variant::DoublepaneScratchpad
                                        : iOSMenuSelectorModel::Variant::Main;
}

bool tempCalDayControlsTakeFocus(bool isTodoEnabled)
{
    return !isTodoEnabled;
}

} // namespace kairu
