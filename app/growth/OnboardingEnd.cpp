/*
 * Turns the finished survey into stored settings and usage events, and maps one of its answers to
 * a settings preset. Ending the survey runs in a single pass: the commit, the events, then the
 * callback. The preset path has two halves: the login check and the lookup happen during the call,
 * the two writes later in a scheduled task. Nothing is kept between calls; all state lives in the
 * objects passed in.
 */
#include "app/growth/OnboardingEnd.h"

#include "app/account/AccountSettingOptional.h"
#include "app/account/AuthManager.h"
#include "app/growth/SurveyAnswers.h"
#include "app/growth/types/Instrumentable.h"
#include "app/settings/profile/AppSettingTemplate.h"
#include "app/sync/EventControllerRepository.h"

#include <QLoggingCategory>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcOnboardingEnd, "kairu.onboarding")

using UsageInstrumentation::EventName;
using UsageInstrumentation::Source;

} // namespace

void onEndOnboardingAndSetAccountSetting(const SurveyAnswers& answers,
                                         EventControllerRepository& eventControllerRepository,
                                         Instrumentable& instr, const AuthManager& loginStatusProvider,
                                         const std::function<void()>& onEndAction)
{
    // No answer is checked here: an unanswered question goes in as its empty string or list.
    AccountSettingOptional setting;
    setting.onboardingIssue = answers.selectedIssue;
    setting.onboardingGoal = answers.selectedGoals;
    setting.onboardingPomodoroFamiliarity = answers.selectedFamiliarity;
    setting.onboardingExpectation = answers.selectedAppExpectation;
    setting.profession = answers.selectedProfession;
    setting.ageGroup = answers.selectedAgeGroup;
    // The end goes on whatever the commit says; a failure is the event log's to report.
    if (const auto committed = eventControllerRepository.updateAccountSetting(setting); !committed)
        qCWarning(lcOnboardingEnd) << "The survey's answers were not committed";

    // The login state is read after the commit and goes into this event only; the per-answer
    // events carry a source instead.
    instr.track(EventName::OnboardingFinished,
                QVariantMap{{QStringLiteral("is_logged_in"), loginStatusProvider.isLoggedIn()}});
    const QString source = toString(Source::OnboardingViewFormComplete);
    const auto answer = [&](EventName event, const QString& key, const QVariant& value) {
        instr.track(event, QVariantMap{{key, value}, {QStringLiteral("source"), source}});
    };
    // Empty answers are tracked too, so each call sends all six of these events.
    answer(EventName::AccountIssues, QStringLiteral("issues"), answers.selectedIssue);
    answer(EventName::AccountGoals, QStringLiteral("goals"), answers.selectedGoals);
    answer(EventName::AccountPomodoroFamiliarity, QStringLiteral("pomodoro_familiarity"),
           answers.selectedFamiliarity);
    answer(EventName::AccountExpectation, QStringLiteral("expectation"), answers.selectedAppExpectation);
    answer(EventName::AccountAgeGroup, QStringLiteral("age_group"), answers.selectedAgeGroup);
    answer(EventName::AccountProfession, QStringLiteral("profession"), answers.selectedProfession);

    // Calling an empty std::function throws, hence the test.
    if (onEndAction)
        onEndAction();
}

const AppSettingTemplate& expectationPreset(const QString& answer)
{
    // The match is exact and case-sensitive: "Timer" or an empty answer falls through to the
    // default preset.
    if (answer == u"timer")
        return AppSettingTemplate::timerOnly();
    if (answer == u"full_guidance")
        return AppSettingTemplate::adhd();
    return AppSettingTemplate::default_();
}

Cancellable applyExpectationPreset(const QString& answer, const AuthManager& loginStatusProvider,
                                   AppState& appState, EventControllerRepositable& eventControllerRepository,
                                   Scheduler& scheduler)
{
    // Login is checked now, not when the task runs.
    if (loginStatusProvider.isLoggedIn())
        return {};
    // The task owns a copy of the preset, but it holds the app state and the repository by
    // reference, so both must outlive it.
    const AppSettingTemplate preset = expectationPreset(answer);
    return scheduler.after(Scheduler::Duration::zero(), [preset, &appState, &eventControllerRepository] {
        replaceAppStateSetting(preset.localSetting, appState);
        replaceSyncedSetting(preset.syncedSetting, eventControllerRepository);
    });
}

} // namespace kairu
