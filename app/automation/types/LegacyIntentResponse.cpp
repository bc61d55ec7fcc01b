/*
 * Builds the successful focus time answer from a period and its text, with no activity and
 * `durationMinute` left unset.
 */
#include "app/automation/types/LegacyIntentResponse.h"

namespace kairu {

TotalFocusTimeIntentResponse TotalFocusTimeIntentResponse::success(DatePeriod period, QString durationString)
{
    TotalFocusTimeIntentResponse response(IntentResponseCode::success, nullptr);
    response.period = period;
    response.durationString = std::move(durationString);
    return response;
}

} // namespace kairu
