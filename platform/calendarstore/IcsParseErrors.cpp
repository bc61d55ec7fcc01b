/*
 * Searches a component tree depth first for a parse error mark, checking a component before its
 * children.
 */
#include "platform/calendarstore/IcsParseErrors.h"

namespace kairu {

std::optional<QString> icsParseError(icalcomponent* component)
{
    if (icalproperty* mark = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY)) {
        const char* text = icalproperty_get_xlicerror(mark);
        return QString::fromUtf8(text ? text : "").left(200);
    }
    // Each component keeps its own child cursor, so the recursion does not disturb this loop.
    for (icalcomponent* child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        if (auto error = icsParseError(child))
            return error;
    return std::nullopt;
}

} // namespace kairu
