/*
 * Drives the onboarding survey's model without a user interface: moving between slides, the
 * throttle on "Next", answer selection, and the ways out of the survey. Each test builds a Survey,
 * which wires a SurveyModel to hand-moved clocks, a stubbed sign-in, a settable notification
 * permission and callbacks that record what the model asks for. A test usually walks to a slide,
 * acts on the model, then compares its state with the recorded events, written answers, presets
 * and count of ends. Time moves only when a test moves it, so the limits of the throttle can be
 * checked to the millisecond.
 */
#include "app/account/AuthManager.h"
#include "app/growth/SurveyModel.h"
#include "app/growth/types/Instrumentable.h"
#include "platform/time/Clock.h"
#include "platform/time/SteadyClock.h"

#include <QtTest>

using namespace kairu;
using Slide = SurveyModel::Slide;
using Kind = SurveyModel::Page::Kind;
using Status = NotificationAuthorizationStatus;
using UsageInstrumentation::EventName;

// Both enums travel through QTest data columns, which store their values by metatype.
Q_DECLARE_METATYPE(Slide)
Q_DECLARE_METATYPE(Status)

namespace {

// A sign-in that tests switch by hand through loggedIn. Requesting a login does nothing, so a test
// that needs a successful sign-in calls the page's onSuccess itself.
class StubAuth final : public AuthManager
{
public:
    bool isLoggedIn() const override { return loggedIn; }
    quint64 signInGeneration() const override { return 1; }
    void requestLogin(const QString&) override {}
    bool loggedIn = false;
};

// One model with its surroundings. The callbacks capture this, so a Survey has to stay where it
// was built.
struct Survey
{
    explicit Survey(bool signedIn = false, Status permission = Status::notDetermined)
    {
        // Set before the model exists, so that it sees the wanted sign-in and permission from its
        // construction on.
        auth.loggedIn = signedIn;
        status = permission;
        // Services is filled by position, so the order of these entries has to follow its fields.
        // The last argument puts the previous press 1000 s into the past, which lets a test's
        // first throttled press through.
        model = std::make_unique<SurveyModel>(
            SurveyModel::Services{clock, steady, auth, [this] { return status; }, instr, [this] { ++ends; },
                                  [this](const SurveyAnswers& answers, const std::function<void()>& onEnd) {
                                      written.append(answers);
                                      onEnd();
                                  },
                                  [this](const QString& expectation) { presets << expectation; }},
            clock.now().addSecs(-1000));
    }

    // Moves to `slide` as the slides would be walked, half a second apart.
    void walkTo(Slide slide)
    {
        // Walking needs no answers, since nextSlide() does not ask for any. The loop stops at or
        // beyond the target: asked for reminderPrompt while the permission is notDetermined, it
        // ends on familiaritySelection, because the model passes the reminder over.
        while (model->currentSlide() < slide) {
            wait(600);
            model->nextSlide();
        }
    }
    // Only the names, in the order recorded; tests that care about an event's properties read
    // instr.events directly.
    QStringList tracked() const
    {
        QStringList names;
        for (const auto& event : instr.events)
            names << toString(event.first);
        return names;
    }

    // Real time passing: the wall clock and the steady one move together.
    void wait(qint64 msecs)
    {
        clock.advance(msecs);
        steady.advance(msecs);
    }

    // A fixed start keeps the runs repeatable. Setting this clock alone imitates a changed system
    // time, while wait() moves it together with the steady one.
    ManualClock clock{QDateTime(QDate(2026, 5, 4), QTime(9, 0), Qt::UTC)};
    ManualSteadyClock steady;
    StubAuth auth;
    // The model reads this through a callback, not as a copied value, so it stands for the
    // system's current permission.
    Status status = Status::notDetermined;
    RecordingInstrumentation instr;
    int ends = 0;
    QList<SurveyAnswers> written;
    QStringList presets;
    // Declared last so that it is destroyed first, while the clocks, the sign-in and the recorder
    // it was given still exist.
    std::unique_ptr<SurveyModel> model;
};

} // namespace

// QTest runs each private slot as a test and feeds it the rows of the slot with the same name plus
// _data. No Survey is shared between them, so their order does not matter.
class TestSurveyModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slidesFromRawValues();
    void throttle();
    void throttleFollowsRealTimeNotTheWallClock_data();
    void throttleFollowsRealTimeNotTheWallClock();
    void questionNextRecordsEveryPress();
    void backAndHeader_data();
    void backAndHeader();
    void skipChains_data();
    void skipChains();
    void selectionRules_data();
    void selectionRules();
    void otherProfession();
    void pageChangesKeepSlideAndAnswers();
    void intro_data();
    void intro();
    void summary_data();
    void summary();
    void expectationAppliesItsPreset();
    void creatingProfileMovesOnUnthrottled();
};

void TestSurveyModel::slidesFromRawValues()
{
    // Raw values 0 to 14 are the valid range; the neighbours on both sides, -1 and 15, must give
    // no slide.
    QCOMPARE(SurveyModel::slideFromRaw(0), std::optional(Slide::intro));
    QCOMPARE(SurveyModel::slideFromRaw(14), std::optional(Slide::end));
    QVERIFY(!SurveyModel::slideFromRaw(-1));
    QVERIFY(!SurveyModel::slideFromRaw(15));
}

void TestSurveyModel::throttle()
{
    Survey s;
    s.model->throttledNextSlide(); // the first press is accepted: the last one lies 1000 s back
    QCOMPARE(s.model->currentSlide(), Slide::questionPrompt);
    // The press at 499 ms is refused and must not restart the wait: 1 ms later, 500 ms after the
    // accepted press, the next one counts. Had the refused press been stored, that one would be
    // only 1 ms old. The limit itself is inclusive.
    s.wait(499);
    s.model->throttledNextSlide();
    QCOMPARE(s.model->currentSlide(), Slide::questionPrompt);
    s.wait(1);
    s.model->throttledNextSlide();
    QCOMPARE(s.model->currentSlide(), Slide::issueSelection);
    QCOMPARE(s.model->lastNextSlidePressed(), s.clock.now());
}

// Between two presses of "Next" the system clock is set by `wallJump` and `elapsed` real time passes; the
// second press counts once half a second of real time has passed, whatever the wall clock did.
void TestSurveyModel::throttleFollowsRealTimeNotTheWallClock_data()
{
    QTest::addColumn<qint64>("wallJump");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<bool>("counts");
    const qint64 hour = 3'600'000;
    // The casts are needed because QTest checks each streamed value against its column's type, and
    // a plain 0 is an int.
    QTest::newRow("too soon") << qint64(0) << qint64(499) << false;
    QTest::newRow("half a second") << qint64(0) << qint64(500) << true;
    // By the wall clock the second press would come 3,599,500 ms before the first, and a throttle
    // based on it would refuse for about an hour.
    QTest::newRow("set back an hour, then half a second") << -hour << qint64(500) << true;
    // The opposite trap: a throttle that took a negative difference as "long enough" would let
    // this press through after 499 ms.
    QTest::newRow("set back an hour, then too soon") << -hour << qint64(499) << false;
    QTest::newRow("set back a day, then a minute") << -24 * hour << qint64(60'000) << true;
}

void TestSurveyModel::throttleFollowsRealTimeNotTheWallClock()
{
    QFETCH(qint64, wallJump);
    QFETCH(qint64, elapsed);
    QFETCH(bool, counts);
    Survey s;
    s.model->throttledNextSlide();
    QCOMPARE(s.model->currentSlide(), Slide::questionPrompt);
    // The jump touches the wall clock only and comes after the first press, so the two clocks
    // disagree about the time since then.
    s.clock.set(s.clock.now().addMSecs(wallJump));
    s.wait(elapsed);
    s.model->throttledNextSlide();
    QCOMPARE(s.model->currentSlide(), counts ? Slide::issueSelection : Slide::questionPrompt);
}

void TestSurveyModel::questionNextRecordsEveryPress()
{
    Survey s;
    s.walkTo(Slide::issueSelection);
    s.wait(1000);
    s.model->toggleAction(Slide::issueSelection, u"Hyperfocus"_qs);
    s.model->questionNext(Slide::issueSelection);
    s.wait(200);
    s.model->questionNext(Slide::goalSelection); // the second press lands on the new slide's "Next"
    // The event follows the slide passed in, not the current one: this press is recorded as an
    // issue selection although the model already stands on the goals. Both late presses come 200
    // ms after the accepted one, so they are recorded but do not move.
    s.model->questionNext(Slide::issueSelection);
    QCOMPARE(s.model->currentSlide(), Slide::goalSelection);
    QCOMPARE(s.tracked(), (QStringList{u"OnboardingIssuesSelection"_qs, u"OnboardingGoalsSelection"_qs,
                                       u"OnboardingIssuesSelection"_qs}));
    QCOMPARE(s.instr.events.first().second, (QVariantMap{{u"is_logged_in"_qs, false}}));
    // On the intro, a double press advances once and records twice.
    Survey intro;
    // No time passes between the two calls; the first is accepted thanks to the press stored 1000
    // s back.
    intro.model->startJourney();
    intro.model->startJourney();
    QCOMPARE(intro.model->currentSlide(), Slide::questionPrompt);
    QCOMPARE(intro.tracked(), (QStringList{u"OnboardingIntroduction"_qs, u"OnboardingIntroduction"_qs}));
}

void TestSurveyModel::backAndHeader_data()
{
    QTest::addColumn<Slide>("slide");
    QTest::addColumn<bool>("header");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<Slide>("afterBack");
    // The ratio is the raw value plus one over 14: intro, raw 0, gives 1/14, and the summary gives
    // 14/14. Back on the first slide has nowhere to go and stays.
    QTest::newRow("intro: hidden, back stays") << Slide::intro << false << 1.0 / 14 << Slide::intro;
    QTest::newRow("question prompt: 2/14, back to intro")
        << Slide::questionPrompt << true << 2.0 / 14 << Slide::intro;
    // For this slide the afterBack column is not what is compared; the check in backAndHeader()
    // puts reminderPrompt in its place.
    QTest::newRow("familiarity") << Slide::familiaritySelection << true << 9.0 / 14
                                 << Slide::familiaritySelection;
    QTest::newRow("summary: full") << Slide::profileSummary << true << 1.0 << Slide::creatingProfile;
}

void TestSurveyModel::backAndHeader()
{
    QFETCH(Slide, slide);
    QFETCH(bool, header);
    QFETCH(double, ratio);
    QFETCH(Slide, afterBack);
    // Signed out with notifications allowed, both the notification step and the reminder show, so
    // the walk reaches each target exactly.
    Survey s(false, Status::authorized);
    s.walkTo(slide);
    QCOMPARE(s.model->currentSlide(), slide);
    QCOMPARE(s.model->headerVisible(), header);
    QCOMPARE(s.model->progressRatio(), ratio);
    s.model->prevSlide();
    // Back from familiarity lands on the reminder, which shows with notifications allowed.
    QCOMPARE(s.model->currentSlide(),
             slide == Slide::familiaritySelection ? Slide::reminderPrompt : afterBack);
}

// Which slides are passed over for a given sign-in and permission. A row's starting slide has to
// be one that shows under its own conditions, or walkTo() would stop on a later one.
void TestSurveyModel::skipChains_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<Status>("permission");
    QTest::addColumn<Slide>("from");
    QTest::addColumn<bool>("back");
    QTest::addColumn<Slide>("landsOn");

    QTest::newRow("signed out, never asked: the notification step shows")
        << false << Status::notDetermined << Slide::professionSelection << false << Slide::promptNotification;
    QTest::newRow("never asked: the reminder is passed over")
        << false << Status::notDetermined << Slide::promptNotification << false
        << Slide::familiaritySelection;
    // A slide that does not show sends the user forward, even when entered from behind: back from
    // familiarity reaches the reminder, which moves on to familiarity again. The two other rows
    // that go back work the same way.
    QTest::newRow("refused: the reminder is passed over going back too")
        << false << Status::denied << Slide::familiaritySelection << true << Slide::familiaritySelection;
    QTest::newRow("signed out, granted: the reminder shows")
        << false << Status::authorized << Slide::promptNotification << false << Slide::reminderPrompt;
    // One press covers two slides here: the notification step is passed over, and the reminder
    // shows because the permission is granted.
    QTest::newRow("signed in, granted: the notification step never shows")
        << true << Status::authorized << Slide::professionSelection << false << Slide::reminderPrompt;
    QTest::newRow("signed in, granted: back from the reminder moves on again")
        << true << Status::authorized << Slide::reminderPrompt << true << Slide::reminderPrompt;
    QTest::newRow("signed in, never asked: the notification step shows")
        << true << Status::notDetermined << Slide::professionSelection << false << Slide::promptNotification;
    // Passes over the profile introduction and the creating-profile slide in one step.
    QTest::newRow("signed in: from the expectation straight to the summary")
        << true << Status::denied << Slide::appExpectationSelection << false << Slide::profileSummary;
    QTest::newRow("signed in: back from the summary returns to it")
        << true << Status::denied << Slide::profileSummary << true << Slide::profileSummary;
    QTest::newRow("signed out: the profile introduction shows")
        << false << Status::denied << Slide::appExpectationSelection << false << Slide::profileIntroduction;
}

void TestSurveyModel::skipChains()
{
    QFETCH(bool, signedIn);
    QFETCH(Status, permission);
    QFETCH(Slide, from);
    QFETCH(bool, back);
    QFETCH(Slide, landsOn);
    Survey s(signedIn, permission);
    s.walkTo(from);
    back ? s.model->prevSlide() : s.model->nextSlide();
    // Compared as int so that a mismatch prints the raw values of the slides.
    QCOMPARE(int(s.model->currentSlide()), int(landsOn));
}

void TestSurveyModel::selectionRules_data()
{
    QTest::addColumn<Slide>("slide");
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QStringList>("active"); // of the keys tapped, those marked afterwards
    QTest::addColumn<bool>("canGoNext");

    // Issues allow several answers, and a second tap removes one. Leaving none selected blocks
    // "Next" again.
    QTest::newRow("issue: twice removes")
        << Slide::issueSelection << QStringList{"Hyperfocus", "Hyperfocus"} << QStringList{} << false;
    QTest::newRow("issue: several") << Slide::issueSelection << QStringList{"Hyperfocus", "Have ADHD"}
                                    << QStringList{"Hyperfocus", "Have ADHD"} << true;
    QTest::newRow("goal") << Slide::goalSelection << QStringList{"Take more breaks"}
                          << QStringList{"Take more breaks"} << true;
    QTest::newRow("age: again clears")
        << Slide::ageGroupSelection << QStringList{"18 - 24", "18 - 24"} << QStringList{} << false;
    // Age takes a single answer: "Over 64" replaces "18 - 24" instead of joining it.
    QTest::newRow("age: the last one")
        << Slide::ageGroupSelection << QStringList{"18 - 24", "Over 64"} << QStringList{"Over 64"} << true;
    // Once chosen, this answer cannot be cleared, only kept by a repeated tap. Its key is the
    // item's variant, not its visible title.
    QTest::newRow("familiarity: again keeps, by variant")
        << Slide::familiaritySelection << QStringList{"occasional", "occasional"} << QStringList{"occasional"}
        << true;
    QTest::newRow("expectation: again keeps")
        << Slide::appExpectationSelection << QStringList{"timer", "timer"} << QStringList{"timer"} << true;
    QTest::newRow("profession: again clears")
        << Slide::professionSelection << QStringList{"Designer", "Designer"} << QStringList{} << false;
    QTest::newRow("nothing tapped") << Slide::goalSelection << QStringList{} << QStringList{} << false;
}

void TestSurveyModel::selectionRules()
{
    QFETCH(Slide, slide);
    QFETCH(QStringList, taps);
    QFETCH(QStringList, active);
    QFETCH(bool, canGoNext);
    Survey s;
    // The model is still on the intro: toggleAction() works on the slide it is given, whatever the
    // current one is. Later tests use this to answer questions from the summary.
    for (const QString& key : taps)
        s.model->toggleAction(slide, key);
    for (const QString& key : taps)
        QCOMPARE(s.model->checkIsActive(slide, key), active.contains(key));
    QCOMPARE(s.model->canGoToNextPage(slide), canGoNext);
    QVERIFY(s.model->questionPage(slide));
}

void TestSurveyModel::otherProfession()
{
    Survey s;
    s.walkTo(Slide::professionSelection);
    // Created before the first tap so that it counts both page changes, to the custom profession
    // page and back.
    QSignalSpy pages(s.model.get(), &SurveyModel::pageChanged);
    // Tapping "Other" while it is unselected only opens the page for typing; the answer stays
    // empty until the save.
    s.model->toggleAction(Slide::professionSelection, u"Other"_qs);
    QVERIFY(s.model->page().kind == Kind::setCustomProfession);
    QVERIFY(s.model->answers().selectedProfession.isEmpty());
    QVERIFY(!s.model->canGoToNextPage(Slide::professionSelection));
    // "$save" with nothing typed still picks "Other".
    s.model->saveCustomProfession();
    QVERIFY(s.model->page().kind == Kind::onboarding);
    QCOMPARE(s.model->answers().selectedProfession, u"Other"_qs);
    QCOMPARE(s.model->scrollToId(Slide::professionSelection), std::optional(u"Other"_qs));
    const auto subtitleOfOther = [&s] {
        // Fetched anew on each call, so a profession set in between shows up in the subtitle.
        const std::optional<SurveyPage> page = s.model->questionPage(Slide::professionSelection);
        for (const SurveyItem& item : page->content)
            if (item.title == u"Other")
                return item.subtitle;
        // Tells an absent "Other" item from one without a subtitle, which yields an empty
        // optional.
        return std::optional<QString>(u"missing"_qs);
    };
    QCOMPARE(subtitleOfOther(), std::optional<QString>());
    s.model->setCustomProfession(u"Astronaut"_qs);
    QCOMPARE(subtitleOfOther(), std::optional(u"Astronaut"_qs));
    // Selected, "Other" clears like any answer.
    s.model->toggleAction(Slide::professionSelection, u"Other"_qs);
    QVERIFY(s.model->answers().selectedProfession.isEmpty());
    QVERIFY(s.model->page().kind == Kind::onboarding);
    // Opening and saving make two; clearing "Other" stays on the onboarding page and must not add
    // a third.
    QCOMPARE(pages.size(), 2);
}

void TestSurveyModel::pageChangesKeepSlideAndAnswers()
{
    Survey s;
    s.walkTo(Slide::profileSummary);
    s.model->toggleAction(Slide::issueSelection, u"Hyperfocus"_qs);
    // Signed out, the primary button opens account creation instead of ending the survey, so going
    // back must find everything as it was.
    s.model->summaryPrimary();
    QVERIFY(s.model->page().kind == Kind::createAccountView);
    s.model->backToOnboarding();
    QVERIFY(s.model->page().kind == Kind::onboarding);
    QCOMPARE(s.model->currentSlide(), Slide::profileSummary);
    QCOMPARE(s.model->answers().selectedIssue, QStringList{u"Hyperfocus"_qs});
    QCOMPARE(s.ends, 0);
}

void TestSurveyModel::intro_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("signed out: I already have an account") << false;
    QTest::newRow("signed in: Skip onboarding") << true;
}

void TestSurveyModel::intro()
{
    QFETCH(bool, signedIn);
    Survey s(signedIn);
    QCOMPARE(s.model->introSecondaryIsSkip(), signedIn);
    s.model->introSecondary();
    if (signedIn) {
        QCOMPARE(s.tracked(), QStringList{u"OnboardingSkipForExistingUser"_qs});
        QCOMPARE(s.ends, 1);
    } else {
        QCOMPARE(s.tracked(), QStringList{u"OnboardingAlreadyHaveAnAccount"_qs});
        QVERIFY(s.model->page().kind == Kind::loginView);
        QCOMPARE(s.ends, 0);
        s.model->page().onSuccess(); // a sign-in leaves the onboarding without writing answers
        QCOMPARE(s.ends, 1);
    }
    // Both ways out of the intro end the survey without handing over answers, unlike those from
    // the summary.
    QVERIFY(s.written.isEmpty());
    QCOMPARE(s.instr.events.first().second, (QVariantMap{{u"is_logged_in"_qs, signedIn}}));
}

void TestSurveyModel::summary_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("later");
    QTest::newRow("signed in: Start focus") << true << false;
    QTest::newRow("signed out: Create account, succeeded") << false << false;
    QTest::newRow("signed out: Create account later") << false << true;
}

void TestSurveyModel::summary()
{
    QFETCH(bool, signedIn);
    QFETCH(bool, later);
    Survey s(signedIn, Status::denied);
    s.walkTo(Slide::profileSummary);
    // A recognisable answer, so that the written set can be shown to be this one and not a
    // default.
    s.model->toggleAction(Slide::familiaritySelection, u"no"_qs);
    QCOMPARE(s.model->summaryIsWelcomeBack(), signedIn);
    if (later) {
        s.model->createAccountLater();
        // An exact match: neither walking with nextSlide() nor toggling an answer has recorded an
        // event of its own.
        QCOMPARE(s.tracked(), QStringList{u"OnboardingCreateAccountLater"_qs});
        QVERIFY(s.instr.events.first().second.isEmpty());
    } else {
        s.model->summaryPrimary();
        if (!signedIn) {
            QVERIFY(s.model->page().kind == Kind::createAccountView);
            QCOMPARE(s.ends, 0);
            // Stands in for a finished sign-up; the answers are written and the survey ends only
            // after this call.
            s.model->page().onSuccess();
        }
    }
    // The three ways meet here: each must write the answers once and end once.
    QCOMPARE(s.ends, 1);
    QCOMPARE(s.written.size(), 1);
    QCOMPARE(s.written.first().selectedFamiliarity, u"no"_qs);
}

void TestSurveyModel::expectationAppliesItsPreset()
{
    Survey s;
    s.walkTo(Slide::appExpectationSelection);
    s.wait(1000);
    s.model->toggleAction(Slide::appExpectationSelection, u"full_guidance"_qs);
    s.model->questionNext(Slide::appExpectationSelection);
    s.model->questionNext(Slide::appExpectationSelection); // a second press within the throttle
    // The preset is applied on both presses although the second does not move, so the throttle
    // holds back the slide change and not the preset.
    QCOMPARE(s.presets, (QStringList{u"full_guidance"_qs, u"full_guidance"_qs}));
    QCOMPARE(s.model->currentSlide(), Slide::profileIntroduction);
}

void TestSurveyModel::creatingProfileMovesOnUnthrottled()
{
    Survey s;
    s.walkTo(Slide::creatingProfile);
    s.model->throttledNextSlide(); // accepted: the walk was slow
    QCOMPARE(s.model->currentSlide(), Slide::profileSummary);
    // Signed out, the creating-profile slide shows, so going back really stays on it instead of
    // being sent forward.
    s.model->prevSlide();
    // Leaves only the event of the call below for the comparison.
    s.instr.events.clear();
    // The clocks have not moved since the accepted press, so a throttled move would be refused
    // here.
    s.model->creatingProfileFinished(); // within 0.5 s of the last accepted press, still moves
    QCOMPARE(s.model->currentSlide(), Slide::profileSummary);
    QCOMPARE(s.tracked(), QStringList{u"OnboardingCreatingProfileLoading"_qs});
}

QTEST_GUILESS_MAIN(TestSurveyModel)
#include "test_surveymodel.moc"
