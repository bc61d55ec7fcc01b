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
// Whether some pause starts before `startDate` or ends more than a second after `endDate`.
bool hasPauseOutsideBound(const QList<PauseTuple>& pauses, const QDateTime& startDate,
                          const QDateTime& endDate);

} // namespace kairu::RenderPauses
