#pragma once

#include <QString>

namespace kairu {

struct SessionTaskViewStruct;

// The notes of a session's event: its own notes, after its focus and pause totals when it was paused.
QString sessionEventNotes(const SessionTaskViewStruct& task);

// A number of seconds as the totals show it: the shortest exact decimal, with a digit after the point.
QString shortestDecimal(double seconds);

} // namespace kairu
