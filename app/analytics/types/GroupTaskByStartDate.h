#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <span>

namespace kairu {

struct SessionTaskStruct;

// The sessions by the local day they start on, keyed "yyyy/MM/dd" as the shared day-key formatter writes
// them, each list in input order; a session crossing midnight counts for the day it starts. A key is written
// once per day, not once per session, so a year of sessions groups in milliseconds. An empty list gives an
// empty map.
QHash<QString, QList<SessionTaskStruct>> groupTaskByStartDate(const QList<SessionTaskStruct>& sessionTasks);
// The same, taking the sessions in `order` (indices into `sessionTasks`): a sorted list groups without being
// copied twice.
QHash<QString, QList<SessionTaskStruct>> groupTaskByStartDate(const QList<SessionTaskStruct>& sessionTasks,
                                                              std::span<const qsizetype> order);
// The same, with each ordered session's start in milliseconds since the epoch (`starts[i]` for `order[i]`),
// as a caller that sorted by them already holds them.
QHash<QString, QList<SessionTaskStruct>> groupTaskByStartDate(const QList<SessionTaskStruct>& sessionTasks,
                                                              std::span<const qsizetype> order,
                                                              std::span<const qint64> starts);

} // namespace kairu
