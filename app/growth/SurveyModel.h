#pragma once

#include "app/growth/SurveyAnswers.h"
#include "app/growth/types/SurveyPage.h"
#include "app/growth/types/UsageCatalogue.h"
#include "app/notify/types/UserNotificationCenter.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>

namespace kairu {

class AuthManager;
class Clock;
class Instrumentable;
class SteadyClock;

// The onboarding survey's state and rules: the page shown (the slides, the account page entered to sign in
// or to create an account, the custom-profession page), the slide, the answers, the throttle of "Next", the
// skips that pass over slides on their appearance, and what each slide's buttons do. GUI thread.
class SurveyModel : public QObject
{
    Q_OBJECT

public:
    enum class Slide {
        intro,
        questionPrompt,
        issueSelection,
        goalSelection,
        ageGroupSelection,
        professionSelection,
        promptNotification,
        reminderPrompt,
        familiaritySelection,
        appExpectationSelection,
        profileIntroduction,
        personalizationFinished,
        creatingProfile,
        profileSummary,
        end,
    };
    static constexpr int slideCount = 15;
    // The slide of a raw value, none outside 0 to 14.
    static std::optional<Slide> slideFromRaw(int raw);

    struct Page
    {
        enum class Kind { loginView, createAccountView, setCustomProfession, onboarding };
        Kind kind = Kind::onboarding;
        std::function<void()> onSuccess; // the account pages' success action
    };

    static inline const QString OTHER_PROFESSION_ID = QStringLiteral("Other");
    static constexpr qint64 throttleMsecs = 500;

    struct Services
    {
        const Clock& clock;
        // What the throttle of "Next" measures with.
        const SteadyClock& steadyClock;
        const AuthManager& loginStatusProvider;
        std::function<NotificationAuthorizationStatus()> authorizationStatus;
        Instrumentable& instr;
        // Leaves the onboarding.
        std::function<void()> onEndAction;
        // Writes the answers and records the end, then runs `onEndAction` (the end of the onboarding).
        std::function<void(const SurveyAnswers&, const std::function<void()>& onEndAction)> endAndWrite;
        // Leaving the expectation question: the settings preset of the answer.
        std::function<void(const QString& expectation)> applyPreset;
    };

    SurveyModel(Services services, QDateTime lastNextSlidePressed, QObject* parent = nullptr);

    const Page& page() const { return m_page; }
    Slide currentSlide() const { return m_slide; }
    const SurveyAnswers& answers() const { return m_answers; }
    const QString& customProfession() const { return m_customProfession; }
    void setCustomProfession(const QString& text);
    const QDateTime& lastNextSlidePressed() const { return m_lastNextSlidePressed; }

    void nextSlide();
    void prevSlide();
    // Every "Next" and the hosted steps: drops an advance within 0.5 s of the last accepted one.
    void throttledNextSlide();

    // The header: hidden on the first and last slides; the bar's ratio (raw + 1) / 14.
    bool headerVisible() const;
    double progressRatio() const;

    // Question slides (the profession slide included): the page, with a typed custom profession as the
    // subtitle of "Other"; none on other slides or when the survey lacks the page.
    std::optional<SurveyPage> questionPage(Slide slide) const;
    bool isQuestion(Slide slide) const;
    bool checkIsActive(Slide slide, const QString& key) const;
    void toggleAction(Slide slide, const QString& key);
    bool canGoToNextPage(Slide slide) const;
    // The answer key the slide's list scrolls to when it is first shown.
    std::optional<QString> scrollToId(Slide slide) const;
    // "Next" on a question slide: its event, its own action, then the throttled advance.
    void questionNext(Slide slide);

    // "Next" on the text slides (the prompt, the profile introduction, the personalization).
    void textNext(Slide slide);

    // The intro's buttons: the journey, and the secondary one by sign-in ("Skip onboarding" or "I already
    // have an account").
    void startJourney();
    bool introSecondaryIsSkip() const;
    void introSecondary();

    // The profile step's end: its event, then the next slide unthrottled.
    void creatingProfileFinished();

    // The summary: "Start focus" signed in, "Create account" signed out; and "Create account later".
    bool summaryIsWelcomeBack() const;
    void summaryPrimary();
    void createAccountLater();

    // The custom-profession page's "$save" and the account page's way back.
    void saveCustomProfession();
    void backToOnboarding();

Q_SIGNALS:
    void pageChanged();
    void slideChanged(kairu::SurveyModel::Slide slide);
    void answersChanged();

private:
    void setSlide(Slide slide);
    bool skipsOnAppearance(Slide slide) const;
    void setPage(Page page);
    void track(UsageInstrumentation::EventName event);
    void endOnboardingAndSetAccountSetting();
    bool loggedIn() const;

    Services m_services;
    QDateTime m_lastNextSlidePressed;
    // The last accepted press on the steady clock; none when it lies further back than the throttle.
    std::optional<qint64> m_lastNextSteady;
    Page m_page;
    Slide m_slide = Slide::intro;
    SurveyAnswers m_answers;
    QString m_customProfession;
};

} // namespace kairu
