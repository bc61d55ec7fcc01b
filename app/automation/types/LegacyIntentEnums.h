#pragma once

#include <QtGlobal>
#include <optional>

namespace kairu {

// How a handler answers one of the older scheme's intents; the raw values are the ones callers send and
// read, so they never change.
enum class IntentResponseCode {
    unspecified = 0,
    ready = 1,
    continueInApp = 2,
    inProgress = 3,
    success = 4,
    failure = 5,
    failureRequiringAppLaunch = 6,
};

// Every intent of the older scheme answers with the same seven codes.
using StartSessionIntentResponseCode = IntentResponseCode;
using TotalFocusTimeIntentResponseCode = IntentResponseCode;
using SelectProjectIntentResponseCode = IntentResponseCode;
using LastPeriodIntentResponseCode = IntentResponseCode;
using FinishSessionIntentResponseCode = IntentResponseCode;
using AbandonSessionOrStopBreakIntentResponseCode = IntentResponseCode;
using ToggleSessionPauseIntentResponseCode = IntentResponseCode;
using BreakSessionIntentResponseCode = IntentResponseCode;

std::optional<IntentResponseCode> intentResponseCodeFromRaw(qint64 raw);

// The period whose focus time is asked for; `unknown` is what a caller that chose none sends.
enum class DatePeriod { unknown = 0, today = 1, thisWeek = 2, thisMonth = 3 };
std::optional<DatePeriod> datePeriodFromRaw(qint64 raw);

// How many days a summary widget covers; `unknown` when none was chosen.
enum class LastPeriod { unknown = 0, lastSevenDays = 1, lastFourteenDays = 2, lastTwentyEightDays = 3 };
std::optional<LastPeriod> lastPeriodFromRaw(qint64 raw);

} // namespace kairu
