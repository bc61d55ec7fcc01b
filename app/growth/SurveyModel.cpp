/*
 * Drives the survey: it holds the current slide, the answers and the page being shown, and signals
 * each change. Button presses move forward through throttledNextSlide(), while the loading slide
 * and passed-over slides use nextSlide() directly. Every slide change ends in setSlide(), which
 * may move on again at once. The finished answers are handed to the endAndWrite service together
 * with the end action.
 */
#include "app/growth/SurveyModel.h"

#include "app/account/AuthManager.h"
#include "app/growth/TrackWithLoggedIn.h"
#include "app/growth/types/Instrumentable.h"
#include "platform/time/Clock.h"
#include "platform/time/SteadyClock.h"

namespace kairu {

namespace {

using EventName = UsageInstrumentation::EventName;
using Slide = SurveyModel::Slide;

// Ties a question slide to the id of its survey page and to the event tracked when the user leaves
// it.
struct QuestionRule
{
    Slide slide;
    const char* pageId;
    EventName event;
};

// A slide is a question exactly when it has a row here. A new question also needs its case in
// checkIsActive(), toggleAction() and canGoToNextPage(), whose defaults treat it as no question.
const QuestionRule questionRules[] = {
    {Slide::issueSelection, "issue", EventName::OnboardingIssuesSelection},
    {Slide::goalSelection, "goal", EventName::OnboardingGoalsSelection},
    {Slide::ageGroupSelection, "age", EventName::OnboardingAgeGroupSelection},
    {Slide::professionSelection, "profession", EventName::OnboardingProfessionSelection},
    {Slide::familiaritySelection, "familiarity_with_pomodoro",
     EventName::OnboardingPomodoroFamiliaritySelection},
    {Slide::appExpectationSelection, "expectation", EventName::OnboardingAppExpectationSelection},
};

// The pointer leads into the static table, so it stays valid; null means the slide is no question.
const QuestionRule* ruleOf(Slide slide)
{
    for (const QuestionRule& rule : questionRules)
        if (rule.slide == slide)
            return &rule;
    return nullptr;
}

// Selects `key`, or clears it when it is the selected one.
void selectOrClear(QString& answer, const QString& key)
{
    answer = answer == key ? QString() : key;
}

} // namespace

std::optional<SurveyModel::Slide> SurveyModel::slideFromRaw(int raw)
{
    // This check is what stops nextSlide() at the last slide and prevSlide() at the first: they
    // get no slide and emit nothing.
    if (raw < 0 || raw >= slideCount)
        return std::nullopt;
    return Slide(raw);
}

SurveyModel::SurveyModel(Services services, QDateTime lastNextSlidePressed, QObject* parent)
    : QObject(parent), m_services(std::move(services)),
      m_lastNextSlidePressed(std::move(lastNextSlidePressed))
{
    // The given press counts only while it lies within the throttle; one "later" than now tells of a wall
    // clock set back, and never holds the button.
    const qint64 age =
        m_lastNextSlidePressed.isValid() ? m_lastNextSlidePressed.msecsTo(m_services.clock.now()) : -1;
    // Moves the wall-clock press onto the steady clock: a press 200 ms ago, with the steady clock
    // at 5000, is stored as 4800, so only the rest of the throttle is left to wait.
    if (age >= 0 && age < throttleMsecs)
        m_lastNextSteady = m_services.steadyClock.steadyMSecs() - age;
}

bool SurveyModel::loggedIn() const
{
    return m_services.loginStatusProvider.isLoggedIn();
}

void SurveyModel::setCustomProfession(const QString& text)
{
    // The text is not part of m_answers, but the signal is still needed because questionPage()
    // shows it.
    m_customProfession = text;
    Q_EMIT answersChanged();
}

void SurveyModel::nextSlide()
{
    if (const auto next = slideFromRaw(int(m_slide) + 1))
        setSlide(*next);
}

void SurveyModel::prevSlide()
{
    if (const auto previous = slideFromRaw(int(m_slide) - 1))
        setSlide(*previous);
}

void SurveyModel::throttledNextSlide()
{
    // Measured on the steady clock: after the wall clock is set back, "Next" still answers.
    const qint64 steady = m_services.steadyClock.steadyMSecs();
    // A refused press leaves the stamp alone, so tapping repeatedly does not lengthen the wait.
    if (m_lastNextSteady && steady - *m_lastNextSteady < throttleMsecs)
        return;
    // Both stamps are set before the slide changes, so a press made from a slideChanged slot is
    // already throttled.
    m_lastNextSteady = steady;
    m_lastNextSlidePressed = m_services.clock.now();
    nextSlide();
}

void SurveyModel::setSlide(Slide slide)
{
    // Set before the signal so that slots read the new slide. Passed-over slides are signalled
    // too, each before the one after it.
    m_slide = slide;
    Q_EMIT slideChanged(slide);
    // The slide's appearance: a slide that is passed over moves on at once, and the next may again.
    if (skipsOnAppearance(slide))
        nextSlide();
}

bool SurveyModel::skipsOnAppearance(Slide slide) const
{
    // Without a status function the user counts as not authorized, so the reminder slide is passed
    // over.
    const bool authorized = m_services.authorizationStatus &&
                            m_services.authorizationStatus() == NotificationAuthorizationStatus::authorized;
    switch (slide) {
    case Slide::promptNotification:
        return loggedIn() && authorized;
    case Slide::reminderPrompt:
        return !authorized;
    case Slide::profileIntroduction:
    case Slide::personalizationFinished:
    case Slide::creatingProfile:
        return loggedIn();
    default:
        // A question whose page the survey lacks is passed over rather than shown empty.
        return isQuestion(slide) && !questionPage(slide);
    }
}

bool SurveyModel::headerVisible() const
{
    return m_slide != Slide::intro && m_slide != Slide::end;
}

double SurveyModel::progressRatio() const
{
    // With 11 slides, the first would give 0.1 and the next to last 1.0.
    return double(int(m_slide) + 1) / double(slideCount - 1);
}

bool SurveyModel::isQuestion(Slide slide) const
{
    return ruleOf(slide) != nullptr;
}

std::optional<SurveyPage> SurveyModel::questionPage(Slide slide) const
{
    const QuestionRule* rule = ruleOf(slide);
    const SurveyPage* page = rule ? surveyPage(QString::fromLatin1(rule->pageId)) : nullptr;
    if (!page)
        return std::nullopt;
    // A copy is changed, so the custom profession text never reaches the survey's own page.
    SurveyPage shown = *page;
    if (slide == Slide::professionSelection && !m_customProfession.isEmpty())
        for (SurveyItem& item : shown.content)
            if (item.title == OTHER_PROFESSION_ID)
                item.subtitle = m_customProfession;
    return shown;
}

bool SurveyModel::checkIsActive(Slide slide, const QString& key) const
{
    switch (slide) {
    case Slide::issueSelection:
        return m_answers.selectedIssue.contains(key);
    case Slide::goalSelection:
        return m_answers.selectedGoals.contains(key);
    case Slide::ageGroupSelection:
        return m_answers.selectedAgeGroup == key;
    case Slide::professionSelection:
        return m_answers.selectedProfession == key;
    case Slide::familiaritySelection:
        return m_answers.selectedFamiliarity == key;
    case Slide::appExpectationSelection:
        return m_answers.selectedAppExpectation == key;
    default:
        return false;
    }
}

void SurveyModel::toggleAction(Slide slide, const QString& key)
{
    // Three behaviours meet here: issues and goals collect several keys, age group and profession
    // clear when tapped again, and familiarity and expectation stay selected.
    switch (slide) {
    case Slide::issueSelection:
        SurveyAnswers::toggle(m_answers.selectedIssue, key);
        break;
    case Slide::goalSelection:
        SurveyAnswers::toggle(m_answers.selectedGoals, key);
        break;
    case Slide::ageGroupSelection:
        selectOrClear(m_answers.selectedAgeGroup, key);
        break;
    case Slide::professionSelection:
        // "Other" opens the page that sets it; selected, it clears like any other answer.
        if (key == OTHER_PROFESSION_ID && m_answers.selectedProfession != key) {
            // No answer has changed yet, so this returns without answersChanged;
            // saveCustomProfession() sets the answer later.
            setPage({Page::Kind::setCustomProfession, {}});
            return;
        }
        selectOrClear(m_answers.selectedProfession, key);
        break;
    case Slide::familiaritySelection:
        m_answers.selectedFamiliarity = key;
        break;
    case Slide::appExpectationSelection:
        m_answers.selectedAppExpectation = key;
        break;
    default:
        // Other slides hold no answers, so nothing is signalled.
        return;
    }
    Q_EMIT answersChanged();
}

bool SurveyModel::canGoToNextPage(Slide slide) const
{
    switch (slide) {
    case Slide::issueSelection:
        return !m_answers.selectedIssue.isEmpty();
    case Slide::goalSelection:
        return !m_answers.selectedGoals.isEmpty();
    case Slide::ageGroupSelection:
        return !m_answers.selectedAgeGroup.isEmpty();
    case Slide::professionSelection:
        return !m_answers.selectedProfession.isEmpty();
    case Slide::familiaritySelection:
        return !m_answers.selectedFamiliarity.isEmpty();
    case Slide::appExpectationSelection:
        return !m_answers.selectedAppExpectation.isEmpty();
    default:
        // Slides without a question never hold the user back.
        return true;
    }
}

std::optional<QString> SurveyModel::scrollToId(Slide slide) const
{
    // While no profession is selected, the result is an empty string rather than nullopt.
    if (slide == Slide::professionSelection)
        return m_answers.selectedProfession;
    return std::nullopt;
}

void SurveyModel::questionNext(Slide slide)
{
    const QuestionRule* rule = ruleOf(slide);
    if (!rule)
        return;
    // The event and the preset come before the throttle, so they do not depend on whether the
    // slide moves.
    track(rule->event);
    if (slide == Slide::appExpectationSelection && m_services.applyPreset)
        m_services.applyPreset(m_answers.selectedAppExpectation);
    throttledNextSlide();
}

void SurveyModel::textNext(Slide slide)
{
    // Other text slides move on without an event.
    if (slide == Slide::profileIntroduction)
        track(EventName::OnboardingProfileIntroduction);
    else if (slide == Slide::personalizationFinished)
        track(EventName::OnboardingPersonalizationFinished);
    throttledNextSlide();
}

void SurveyModel::startJourney()
{
    throttledNextSlide();
    track(EventName::OnboardingIntroduction);
}

bool SurveyModel::introSecondaryIsSkip() const
{
    return loggedIn();
}

void SurveyModel::introSecondary()
{
    // A signed-in user leaves here without endAndWrite, so no answers are written. A signed-out
    // user gets the login page, which carries the same end action.
    if (loggedIn()) {
        track(EventName::OnboardingSkipForExistingUser);
        if (m_services.onEndAction)
            m_services.onEndAction();
        return;
    }
    track(EventName::OnboardingAlreadyHaveAnAccount);
    setPage({Page::Kind::loginView, m_services.onEndAction});
}

void SurveyModel::creatingProfileFinished()
{
    track(EventName::OnboardingCreatingProfileLoading);
    // Not throttled: this is the end of a loading step, not a press, so a recent "Next" cannot
    // hold it back.
    nextSlide();
}

bool SurveyModel::summaryIsWelcomeBack() const
{
    return loggedIn();
}

void SurveyModel::summaryPrimary()
{
    if (loggedIn()) {
        endOnboardingAndSetAccountSetting();
        return;
    }
    // The callback captures this model, so it must not run after the model is gone.
    setPage({Page::Kind::createAccountView, [this] { endOnboardingAndSetAccountSetting(); }});
}

void SurveyModel::createAccountLater()
{
    // Sent straight to the instrumentation, not through track() like the other events here.
    m_services.instr.track(EventName::OnboardingCreateAccountLater);
    endOnboardingAndSetAccountSetting();
}

void SurveyModel::saveCustomProfession()
{
    // Assigned rather than toggled, so saving an edited text keeps "Other" selected. The answers
    // hold only its id, and it is set before the page returns to the questions.
    m_answers.selectedProfession = OTHER_PROFESSION_ID;
    Q_EMIT answersChanged();
    setPage({Page::Kind::onboarding, {}});
}

void SurveyModel::backToOnboarding()
{
    setPage({Page::Kind::onboarding, {}});
}

void SurveyModel::setPage(Page page)
{
    // Stored before the signal, so slots read the new page.
    m_page = std::move(page);
    Q_EMIT pageChanged();
}

void SurveyModel::track(UsageInstrumentation::EventName event)
{
    trackWithLoggedIn(m_services.instr, m_services.loginStatusProvider, event, {});
}

void SurveyModel::endOnboardingAndSetAccountSetting()
{
    // endAndWrite receives the end action and takes over calling it; only without that service is
    // it called here.
    if (m_services.endAndWrite)
        m_services.endAndWrite(m_answers, m_services.onEndAction);
    else if (m_services.onEndAction)
        m_services.onEndAction();
}

} // namespace kairu
