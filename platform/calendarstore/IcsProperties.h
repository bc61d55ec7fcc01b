#pragma once

#include <QString>
#include <libical/ical.h>
#include <optional>

namespace kairu {

// What libical dropped while parsing `component` or anything inside it: it replaces each part it cannot read
// (a malformed RRULE, a bad date) with an X-LIC-ERROR property. The text of the first such mark, if any.
std::optional<QString> icsParseError(icalcomponent* component);

// The first `kind` property's text (a URI for URL); empty when there is none.
QString icsText(icalcomponent* component, icalproperty_kind kind);

// The value of the first X- property called `name`; empty when there is none.
QString icsXProperty(icalcomponent* component, const char* name);

} // namespace kairu
