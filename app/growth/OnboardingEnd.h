#pragma once

#include "platform/time/Scheduler.h"

#include <functional>

namespace kairu {

class AppState;
class AuthManager;
class EventControllerRepositable;
class EventControllerRepository;
class Instrumentable;
struct AppSettingTemplate;
struct SurveyAnswers;

// The end of the survey: the six answers written as the user's account setting through the event log, then
// "OnboardingFinished" and one event per answer, then `onEndAction`. The commit's outcome does not stop the
// end.
void onEndOnboardingAndSetAccountSetting(const SurveyAnswers& answers,
                                         EventControllerRepository& eventControllerRepository,
                                         Instrumentable& instr, const AuthManager& loginStatusProvider,
                                         const std::function<void()>& onEndAction);

// The settings preset an expectation answer stands for; an unknown answer gets the default one.
const AppSettingTemplate& expectationPreset(const QString& answer);

// Leaving the expectation question: a signed-out user's settings follow the chosen preset, applied in a task
// queued after the tap returns, so the next slide shows first (the local settings, then the synced ones as
// the default profile's event). A signed-in user keeps their settings: nothing is queued. The task lives as
// long as the handle.
[[nodiscard]] Cancellable applyExpectationPreset(const QString& answer,
                                                 const AuthManager& loginStatusProvider, AppState& appState,
                                                 EventControllerRepositable& eventControllerRepository,
                                                 Scheduler& scheduler);

} // namespace kairu
