#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace kairu {

struct SessionTaskStruct;

// The sessions by the local day they start on, keyed "yyyy/MM/dd" by the shared day-key formatter, each list
// in input order; a session crossing midnight counts for the day it starts. The formatter writes one key per
// day, not one per session, so a year of sessions groups in milliseconds. An empty list gives an empty map.
QHash<QString, QList<SessionTaskStruct>> groupTaskByStartDate(const QList<SessionTaskStruct>& sessionTasks);

} // namespace kairu
