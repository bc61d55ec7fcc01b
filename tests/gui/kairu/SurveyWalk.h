#pragma once

#include "gui/design/DSButton.h"
#include "gui/design/SecondaryButton.h"
#include "gui/growth/OnboardingNotificationView.h"
#include "gui/growth/OnboardingReminderView.h"
#include "gui/growth/SurveyItemView.h"
#include "gui/growth/SurveyQuestionSlide.h"
#include "gui/growth/SurveyView.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Sync.h"

#include <QPointer>
#include <QTest>
#include <chrono>
#include <functional>

namespace kairu::test {

// Walks the onboarding survey shown in `layer` to its end through its own buttons, each press 0.6 s after
// the last on the fixture's virtual time: the first answer of every question that has none, the notification
// step's "Next", the reminder's "Skip", and on the summary "Create account later" signed out or "Start focus"
// signed in. Returns the slides shown, in order.
struct SurveyWalkHooks
{
    // Sees every slide shown, before its press.
    std::function<void(SurveyView&)> onSlide{};
    // Right after the notification step's "Next": answers what the step asked, such as its alert.
    std::function<void()> afterNotificationNext{};
    // The expectation's answer, whose settings preset the app takes; none: the first.
    QString expectation{};
};
inline QList<SurveyModel::Slide> walkSurvey(QWidget* layer, ManualScheduler& scheduler,
                                            const std::function<void(QWidget*)>& click,
                                            const SurveyWalkHooks& hooks = {})
{
    using namespace std::chrono_literals;
    using Slide = SurveyModel::Slide;
    QList<Slide> seen;
    QPointer<SurveyView> survey = layer ? layer->findChild<SurveyView*>() : nullptr;
    if (!survey)
        return seen;
    const auto named = [&survey](const char* name) {
        return survey->slideWidget() ? survey->slideWidget()->findChild<QWidget*>(QString::fromLatin1(name))
                                     : nullptr;
    };
    // Enough presses for every slide twice over: a walk that goes round in circles stops.
    for (int press = 0; press < 2 * SurveyModel::slideCount && survey; ++press) {
        scheduler.advance(600ms);
        ui::flush();
        const Slide slide = survey->model().currentSlide();
        if (seen.isEmpty() || seen.last() != slide)
            seen.append(slide);
        if (hooks.onSlide)
            hooks.onSlide(*survey);
        QWidget* shown = survey->slideWidget();
        switch (slide) {
        case Slide::intro:
            click(named("startJourney"));
            break;
        case Slide::questionPrompt:
        case Slide::profileIntroduction:
        case Slide::personalizationFinished:
            click(named("next"));
            break;
        case Slide::issueSelection:
        case Slide::goalSelection:
        case Slide::ageGroupSelection:
        case Slide::professionSelection:
        case Slide::familiaritySelection:
        case Slide::appExpectationSelection: {
            auto* question = qobject_cast<SurveyQuestionSlide*>(shown);
            if (!question || question->tiles().isEmpty())
                return seen;
            SurveyItemView* answer = question->tiles().first();
            for (SurveyItemView* tile : question->tiles())
                if (slide == Slide::appExpectationSelection && tile->item().id() == hooks.expectation)
                    answer = tile;
            if (question->nextButton()->isDisabled())
                click(answer);
            click(question->nextButton());
            break;
        }
        case Slide::promptNotification:
            if (auto* step = qobject_cast<OnboardingNotificationView*>(shown)) {
                click(step->nextButton());
                // The desktop's answer comes back through the event loop.
                ui::flush();
                QCoreApplication::processEvents();
                if (hooks.afterNotificationNext)
                    hooks.afterNotificationNext();
            }
            break;
        case Slide::reminderPrompt:
            if (auto* step = qobject_cast<OnboardingReminderView*>(shown))
                click(step->skipButton());
            break;
        case Slide::creatingProfile:
            // The lines come one after another; the step moves on by itself.
            scheduler.advance(2s);
            break;
        case Slide::profileSummary:
            click(survey->model().summaryIsWelcomeBack() ? named("startFocus") : named("createAccountLater"));
            return seen;
        case Slide::end:
            return seen;
        }
    }
    return seen;
}

} // namespace kairu::test
