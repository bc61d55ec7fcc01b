/*
 * Reads single values out of libical components as QString copies, which stay valid after the
 * component is freed. Missing properties and null values give empty text, so callers need no null
 * checks.
 */
#include "platform/calendarstore/IcsProperties.h"

namespace kairu {

std::optional<QString> icsParseError(icalcomponent* component)
{
    if (icalproperty* mark = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY)) {
        const char* text = icalproperty_get_xlicerror(mark);
        return QString::fromUtf8(text ? text : "").left(200);
    }
    for (icalcomponent* child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        if (auto error = icsParseError(child))
            return error;
    return std::nullopt;
}

QString icsText(icalcomponent* component, icalproperty_kind kind)
{
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    icalvalue* value = property ? icalproperty_get_value(property) : nullptr;
    if (!value)
        return {};
    // A URL holds a URI value, which has its own getter; other kinds are read as text, so pass
    // only kinds whose value is text.
    const char* raw = kind == ICAL_URL_PROPERTY ? icalvalue_get_uri(value) : icalvalue_get_text(value);
    return QString::fromUtf8(raw ? raw : "");
}

QString icsXProperty(icalcomponent* component, const char* name)
{
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        const char* x = icalproperty_get_x_name(p);
        // The name is compared case-sensitively, and the first match ends the search even when its
        // value is empty.
        if (x && qstrcmp(x, name) == 0) {
            const char* value = icalproperty_get_x(p);
            return QString::fromUtf8(value ? value : "");
        }
    }
    return {};
}

} // namespace kairu
