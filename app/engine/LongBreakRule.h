#pragma once

#include "app/model/session/SessionTaskStruct.h"

#include <QDateTime>
#include <QList>

namespace kairu {

// Whether the break about to start should be a long one: walking back from `now` through the recent
// sessions (newest first), enough focus time has built up since the user last rested long enough.
bool checkIfUserNeedLongBreak(const QList<SessionTaskStruct>& recentSessions, qint64 longRestAfterFocusSecond,
                              qint64 longBreakSecond, const QDateTime& now);

} // namespace kairu
