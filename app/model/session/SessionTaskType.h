#pragma once

#include "app/model/LocalizedKey.h"
#include "platform/codable/EnumText.h"

#include <QList>

namespace kairu {

// Kind of a session record; the three focus kinds double as the mood of a finished focus session.
enum class SessionTaskType { fullFocus, partialFocus, pause, rest, endEarly };

KAIRU_ENUM_TEXT(SessionTaskType, {SessionTaskType::fullFocus, "fullFocus"},
                {SessionTaskType::partialFocus, "partialFocus"}, {SessionTaskType::pause, "pause"},
                {SessionTaskType::rest, "rest"}, {SessionTaskType::endEarly, "endEarly"})

namespace SessionTaskTypes {

// All kinds in declaration order.
const QList<SessionTaskType>& allCases();
// The moods, distracted first and focused last.
const QList<SessionTaskType>& reflectionCases();

} // namespace SessionTaskTypes

bool isFocusType(SessionTaskType type);
bool isBreakType(SessionTaskType type);

// "$focused %1" and the like, with the arrow or empty text as argument; the empty key for pause and rest.
LocalizedKey toLabel(SessionTaskType type, bool withArrow);
QString toEmoji(SessionTaskType type);
QString toArrow(SessionTaskType type);

} // namespace kairu
