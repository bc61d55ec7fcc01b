/*
 * Checks what happens to the survey answers when onboarding ends: they are saved as one account
 * setting event, reported as usage events, and turned into app and timer settings. The first two
 * go through onEndOnboardingAndSetAccountSetting, the third through applyExpectationPreset, which
 * defers its work to the scheduler. Tests therefore run the scheduler where a preset is involved,
 * and call CommitFixture::settle before they read what was committed. StubAuth decides the
 * signed-in state, which changes the finished event's property and blocks the presets.
 */
#include "app/sync/CommitFixture.h"

#include "app/account/AccountSettingOptional.h"
#include "app/account/AuthManager.h"
#include "app/growth/OnboardingEnd.h"
#include "app/growth/SurveyAnswers.h"
#include "app/growth/types/Instrumentable.h"
#include "app/settings/profile/AppSettingTemplate.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::test;
using UsageInstrumentation::EventName;

Q_DECLARE_METATYPE(SurveyAnswers)

namespace {

class StubAuth final : public AuthManager
{
public:
    bool isLoggedIn() const override { return loggedIn; }
    quint64 signInGeneration() const override { return 1; }
    void requestLogin(const QString&) override {}
    bool loggedIn = false;
};

// The braces follow the order issues, goals, familiarity, expectation, age group, profession. Two
// issues are given so that their order shows in the events.
const SurveyAnswers full{{u"Hyperfocus"_qs, u"Procrastination"_qs},
                         {u"Take more breaks"_qs},
                         u"occasional"_qs,
                         u"full_guidance"_qs,
                         u"25 - 34"_qs,
                         u"Designer"_qs};

QString eventText(EventName name)
{
    return toString(name);
}

} // namespace

class TestOnboardingEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init before each test function and each data row, so no defaults carry over
    // from one to the next.
    void init() { AppStateFixture::clearDefaults(); }
    void record_data();
    void record();
    void eventsInOrder_data();
    void eventsInOrder();
    void answersKeepTheOrderTheyWereChosenIn();
    void preset_data();
    void preset();
    void signedInKeepsTheSettings();
    void twoPressesApplyTheSameSettings();
};

void TestOnboardingEnd::record_data()
{
    QTest::addColumn<SurveyAnswers>("answers");
    QTest::newRow("full answers") << full;
    QTest::newRow("empty sets and unanswered questions") << SurveyAnswers{};
    SurveyAnswers custom = full;
    custom.selectedProfession = u"Other"_qs; // typed on the custom page: the key, never the text
    QTest::newRow("a custom profession") << custom;
}

void TestOnboardingEnd::record()
{
    QFETCH(SurveyAnswers, answers);
    CommitFixture f;
    // An earlier setting: every field is written again, so every one of them is replaced.
    AccountSetting earlier{{u"No issues"_qs}, {u"Get more focused"_qs}, u"no"_qs, u"timer"_qs, u"Student"_qs,
                           u"Under 18"_qs};
    f.accountSettingManager.save(earlier);
    StubAuth auth;
    RecordingInstrumentation instr;
    onEndOnboardingAndSetAccountSetting(answers, f.repository, instr, auth, [] {});
    CommitFixture::settle();

    const QList<EventSource> log = f.log();
    // One log entry for six answers: the setting is committed as a whole, not field by field. The
    // save of the earlier setting adds no entry.
    QCOMPARE(log.size(), 1);
    QVERIFY(log.first().payload.accountSetting());
    const AccountSetting stored = f.accountSettingManager.accountSetting();
    QCOMPARE(stored.onboardingIssue, answers.selectedIssue);
    QCOMPARE(stored.onboardingGoal, answers.selectedGoals);
    QCOMPARE(stored.onboardingPomodoroFamiliarity, answers.selectedFamiliarity);
    QCOMPARE(stored.onboardingExpectation, answers.selectedAppExpectation);
    QCOMPARE(stored.ageGroup, answers.selectedAgeGroup);
    QCOMPARE(stored.profession, answers.selectedProfession);
}

void TestOnboardingEnd::eventsInOrder_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::newRow("signed out") << false;
    QTest::newRow("signed in") << true;
}

void TestOnboardingEnd::eventsInOrder()
{
    QFETCH(bool, loggedIn);
    CommitFixture f;
    StubAuth auth;
    auth.loggedIn = loggedIn;
    RecordingInstrumentation instr;
    int ends = 0;
    // Starts at -1 so that an end callback that never ran cannot look like one that ran before any
    // event.
    qsizetype eventsAtEnd = -1;
    onEndOnboardingAndSetAccountSetting(full, f.repository, instr, auth, [&] {
        ++ends;
        eventsAtEnd = instr.events.size();
    });
    QCOMPARE(ends, 1);
    // One finished event plus six answers: the callback must run after the last of them is
    // recorded.
    QCOMPARE(eventsAtEnd, 7);

    QStringList names;
    for (const auto& event : instr.events)
        names << eventText(event.first);
    QCOMPARE(names, (QStringList{u"OnboardingFinished"_qs, u"AccountIssues"_qs, u"AccountGoals"_qs,
                                 u"AccountPomodoroFamiliarity"_qs, u"AccountExpectation"_qs,
                                 u"AccountAgeGroup"_qs, u"AccountProfession"_qs}));
    const QString source = u"OnboardingViewFormComplete"_qs;
    // Only the finished event carries the login state; the six answer events name the form as
    // their source. The order matches the names above.
    const QList<QVariantMap> expected{
        {{u"is_logged_in"_qs, loggedIn}},
        {{u"issues"_qs, QStringList{u"Hyperfocus"_qs, u"Procrastination"_qs}}, {u"source"_qs, source}},
        {{u"goals"_qs, QStringList{u"Take more breaks"_qs}}, {u"source"_qs, source}},
        {{u"pomodoro_familiarity"_qs, u"occasional"_qs}, {u"source"_qs, source}},
        {{u"expectation"_qs, u"full_guidance"_qs}, {u"source"_qs, source}},
        {{u"age_group"_qs, u"25 - 34"_qs}, {u"source"_qs, source}},
        {{u"profession"_qs, u"Designer"_qs}, {u"source"_qs, source}},
    };
    // The names check has already proved there are seven events, so the index stays in range.
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(instr.events[i].second, expected[i]);
}

void TestOnboardingEnd::answersKeepTheOrderTheyWereChosenIn()
{
    SurveyAnswers answers;
    SurveyAnswers::toggle(answers.selectedIssue, u"Hyperfocus"_qs);
    SurveyAnswers::toggle(answers.selectedIssue, u"Procrastination"_qs);
    SurveyAnswers::toggle(answers.selectedIssue, u"Have ADHD"_qs);
    // This fourth call removes Procrastination and leaves Hyperfocus, Have ADHD; the fifth appends
    // it again, so it ends up last instead of returning to second place.
    SurveyAnswers::toggle(answers.selectedIssue, u"Procrastination"_qs);
    SurveyAnswers::toggle(answers.selectedIssue, u"Procrastination"_qs);
    QCOMPARE(answers.selectedIssue, (QStringList{u"Hyperfocus"_qs, u"Have ADHD"_qs, u"Procrastination"_qs}));
}

void TestOnboardingEnd::preset_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("disableAnimation");
    QTest::addColumn<bool>("keepWindowFloatingOnRest");
    QTest::addColumn<qint64>("totalBreath");
    QTest::newRow("timer") << u"timer"_qs << true << false << qint64(0);
    QTest::newRow("full guidance") << u"full_guidance"_qs << false << true << qint64(3);
    // An unset totalBreath is read as 1 in preset(), so this row and the next accept either no
    // value or a stored 1.
    QTest::newRow("default") << u"default"_qs << false << false << qint64(1);
    QTest::newRow("unknown: default") << u"whatever"_qs << false << false << qint64(1);
}

void TestOnboardingEnd::preset()
{
    QFETCH(QString, answer);
    QFETCH(bool, disableAnimation);
    QFETCH(bool, keepWindowFloatingOnRest);
    QFETCH(qint64, totalBreath);
    CommitFixture f;
    // Start away from every preset so each change shows.
    f.appState.setDisableAnimation(!disableAnimation);
    f.appState.setKeepWindowFloatingOnRest(!keepWindowFloatingOnRest);
    StubAuth auth;
    Cancellable task =
        applyExpectationPreset(answer, auth, f.appState, f.repository, f.appStateFixture.scheduler);
    // Nothing yet: the caller's slide change comes first.
    QCOMPARE(f.appState.disableAnimation(), !disableAnimation);
    QCOMPARE(f.logSize(), 0);
    // The clock is not advanced here, so the queued preset must already be due.
    f.appStateFixture.scheduler.runDue();
    CommitFixture::settle();
    QCOMPARE(f.appState.disableAnimation(), disableAnimation);
    QCOMPARE(f.appState.keepWindowFloatingOnRest(), keepWindowFloatingOnRest);
    // QTRY_COMPARE keeps the event loop running while it retries, because the profile may be
    // updated later than the app state.
    QTRY_COMPARE(f.settingModelContainer->defaultProfile().setting.totalBreath.value_or(1), totalBreath);
}

void TestOnboardingEnd::signedInKeepsTheSettings()
{
    CommitFixture f;
    f.appState.setDisableAnimation(false);
    StubAuth auth;
    auth.loggedIn = true;
    Cancellable task =
        applyExpectationPreset(u"timer"_qs, auth, f.appState, f.repository, f.appStateFixture.scheduler);
    // A signed-in user gets an inactive handle, so there is nothing left to run or cancel.
    QVERIFY(!task.isActive());
    // Advancing a second would expose work that had been scheduled after all; the animation flag
    // and the log show there was none.
    f.appStateFixture.scheduler.advance(std::chrono::seconds(1));
    CommitFixture::settle();
    QVERIFY(!f.appState.disableAnimation());
    QCOMPARE(f.logSize(), 0);
}

void TestOnboardingEnd::twoPressesApplyTheSameSettings()
{
    CommitFixture f;
    StubAuth auth;
    // Taken before the presses, so work the fixture has already queued does not upset the count of
    // two.
    const int pending = f.appStateFixture.scheduler.pendingCount();
    Cancellable first =
        applyExpectationPreset(u"timer"_qs, auth, f.appState, f.repository, f.appStateFixture.scheduler);
    Cancellable second =
        applyExpectationPreset(u"timer"_qs, auth, f.appState, f.repository, f.appStateFixture.scheduler);
    // The second press does not replace the first: both tasks are queued, and the result must
    // equal that of a single press.
    QCOMPARE(f.appStateFixture.scheduler.pendingCount(), pending + 2);
    f.appStateFixture.scheduler.runDue();
    CommitFixture::settle();
    QVERIFY(f.appState.disableAnimation());
    QTRY_COMPARE(f.settingModelContainer->defaultProfile().setting.totalBreath.value_or(1), qint64(0));
    // The field is optional, so this asks for a stored false; an unset value would not pass.
    QCOMPARE(f.settingModelContainer->defaultProfile().setting.enableEndingSoonNotification,
             std::optional(false));
}

QTEST_MAIN(TestOnboardingEnd)
#include "test_onboardingend.moc"
