#pragma once

#include "app/model/session/SessionMeta.h"

#include <QDateTime>
#include <QList>
#include <utility>

namespace kairu::RenderPauses {

// A pause's start and end.
using PauseTuple = std::pair<QDateTime, QDateTime>;

// The pauses as the session's pause entries, in their order.
QList<SessionMeta> convertTupleToMetaPauses(const QList<PauseTuple>& tuple);
// The pause entries as start and end pairs, in their order.
QList<PauseTuple> convertMetaPausesToTuplePauses(const QList<SessionMeta>& meta);
// The recorded pauses that lie strictly inside the session: what the reflection starts from.
QList<PauseTuple> pausesStrictlyInside(const QList<SessionMeta>& meta, const QDateTime& startDate,
                                       const QDateTime& endDate);
// Whether some pause starts before `startDate` or ends more than a second after `endDate`.
bool hasPauseOutsideBound(const QList<PauseTuple>& pauses, const QDateTime& startDate,
                          const QDateTime& endDate);

} // namespace kairu::RenderPauses
