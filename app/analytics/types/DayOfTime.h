#pragma once

#include "platform/codable/EnumText.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace kairu {

struct SessionTaskStruct;

// The part of a day a session started in. Its stored text is the localisation key of its label; `night` is
// labelled "$evening".
enum class DayOfTime { midnight, morning, noon, night, unknown };
KAIRU_ENUM_TEXT(DayOfTime, {DayOfTime::midnight, "$midnight"}, {DayOfTime::morning, "$morning"},
                {DayOfTime::noon, "$noon"}, {DayOfTime::night, "$evening"}, {DayOfTime::unknown, "-"})

namespace DayOfTimes {
// The four real parts, midnight first.
const QList<DayOfTime>& validCases();
// The five cases in declaration order.
const QList<DayOfTime>& allCases();
// The part of the day of `date`'s hour in the local time zone: below 4 midnight, to 11 morning, to 17 noon,
// then night. Never unknown.
DayOfTime fromDate(const QDateTime& date);
// The hour the part starts at: 0, 4, 12, 18, and 0 for unknown.
int startHour(DayOfTime part);
// The asset catalogue's image of the part.
QString toIconName(DayOfTime part);
// `idxToHourFormat` of the start hour.
QString toClockDuration(DayOfTime part);
} // namespace DayOfTimes

// "04:00" in a 24-hour locale, "04:00 AM" in a 12-hour one, for hours 0 to 24; the markers are English in
// every locale.
QString idxToHourFormat(int idx);
// The same label for a clock already looked up with usesTwelveHourClock(): the lookup is costly, and a
// column of hour labels needs it once.
QString idxToHourFormat(int idx, bool twelveHour);
// Whether the user's locale writes hours on a 12-hour clock.
bool usesTwelveHourClock();

// The sessions by part of day, each list in input order: a session that starts on `dateReference`'s local day
// under the part of its start hour, any other under midnight. An empty list gives an empty map.
QHash<DayOfTime, QList<SessionTaskStruct>> groupTaskByDayOfTime(const QList<SessionTaskStruct>& sessionTasks,
                                                                const QDateTime& dateReference);

} // namespace kairu
