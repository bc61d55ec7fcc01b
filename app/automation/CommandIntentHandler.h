#pragma once

#include "app/automation/types/LegacyIntentHandling.h"

namespace kairu {

// A command is never run where it is asked: it goes on to the app, which runs it from the activity the
// caller then hands over.
template <class Intent, class Response>
class CommandIntentHandler final : public LegacyIntentHandler, public CommandIntentHandling<Intent, Response>
{
public:
    Response handle(const Intent&) override { return Response(IntentResponseCode::continueInApp, nullptr); }
};

using AbandonSessionOrStopBreakIntentHandler =
    CommandIntentHandler<AbandonSessionOrStopBreakIntent, AbandonSessionOrStopBreakIntentResponse>;
using FinishSessionIntentHandler = CommandIntentHandler<FinishSessionIntent, FinishSessionIntentResponse>;
using ToggleSessionPauseIntentHandler =
    CommandIntentHandler<ToggleSessionPauseIntent, ToggleSessionPauseIntentResponse>;
using BreakSessionIntentHandler = CommandIntentHandler<BreakSessionIntent, BreakSessionIntentResponse>;

} // namespace kairu
