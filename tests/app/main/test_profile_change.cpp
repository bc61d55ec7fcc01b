/*
 * Checks that typing a task name or picking a category switches the settings profile and puts that
 * profile's session length on the dial. Fixture wires a settings container, a mock project service
 * and a fake session machine, and make() builds the model under test over them. The machine's
 * reader fetches the length from the container, so it has to be read after the switch. The tests
 * watch the container's current profile and the dial's signal; outside the idle state neither may
 * change.
 */
#include "app/engine/FakeSessionMachine.h"

#include "app/main/IdleViewModel.h"
#include "app/main/IdleViewProfileChangeModel.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/store/ProjectService.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using kairu::test::FakeSessionMachine;

namespace {

StringConditionPayload rule(const QString& id, SessionQueryProperty property, MatchType matchType,
                            const QString& query)
{
    // Case is ignored, which is why the typed "Read" meets the query "read".
    return StringConditionPayload{.id = id + "-rule",
                                  .type = STRING_CONDITION_TYPE,
                                  .property = property,
                                  .matchType = matchType,
                                  .query = query,
                                  .caseSensitive = false};
}

Profile profile(const QString& id, StringConditionPayload condition, qint64 sessionMinutes)
{
    // The single condition under the and_ root decides alone whether the profile applies. Lengths
    // are in minutes here, while the dial counts seconds: 50 becomes 3000.
    UserSettingOptional setting;
    setting.sessionDuration = sessionMinutes;
    return Profile{.id = id,
                   .name = id,
                   .condition = LogicalConditionPayload{.id = id + "-root",
                                                        .type = LOGICAL_CONDITION_TYPE,
                                                        .logicalOperator = LogicalOperator::and_,
                                                        .conditions = {std::move(condition)}},
                   .setting = setting};
}

Project category(const QString& id, const QString& title)
{
    return Project{id, title, std::nullopt, ProjectStatus::active, ColorHash::two};
}

// The model over a recording machine whose focus length is read from a real settings container with two
// profiles besides the default one: "reading" (intention contains "read", 50 minutes) and "chores" (the
// category "p-home", 25 minutes).
struct Fixture
{
    Fixture()
    {
        container.setProfiles(
            {SettingModelContainer::DEFAULT_PROFILE(),
             profile(QStringLiteral("reading"),
                     rule("reading", SessionQueryProperty::intention, MatchType::contains,
                          QStringLiteral("read")),
                     50),
             profile(QStringLiteral("chores"),
                     rule("chores", SessionQueryProperty::project, MatchType::in, QStringLiteral("p-home")),
                     25)});
        // 40 minutes differ from the 50 and 25 of the other profiles, so the dial's value alone
        // tells which one is in force.
        UserSettingOptional defaultSetting;
        defaultSetting.sessionDuration = 40;
        Profile defaults = SettingModelContainer::DEFAULT_PROFILE();
        defaults.setting = defaultSetting;
        // Index 0 is the default profile, put first in the call above; editing the container's own
        // list keeps the other two.
        QList<Profile> profiles = container.profiles();
        profiles[0] = defaults;
        container.setProfiles(profiles);
        // Looks the length up at the time of the call, so it follows a profile switch. The lambda
        // captures this, so a Fixture must stay where it was built.
        machine.sessionDurationReader = [this] { return container[&UserSettingOptional::sessionDuration]; };
        projectService = generateMockProjectService(
            scheduler, std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json"))),
            {category(QStringLiteral("p-work"), QStringLiteral("Work")),
             category(QStringLiteral("p-home"), QStringLiteral("Home"))});
        // Starts on a category that meets no rule, so that picking "p-home" is a real change.
        projectService->setActiveProject(
            projectService->getProjectFromProjectId(QStringLiteral("p-work")).value());
    }

    // Built on request, so a test can set a name or state first. The tests declare the model after
    // the fixture, so it is destroyed before the objects it was given.
    std::unique_ptr<IdleViewProfileChangeModel> make()
    {
        return std::make_unique<IdleViewProfileChangeModel>(machine, idleViewModel, *projectService, handler);
    }
    void selectCategory(const QString& id)
    {
        projectService->setActiveProject(projectService->getProjectFromProjectId(id).value());
    }

    // Members are built in this order and destroyed in reverse: the scheduler needs the clock, the
    // handler the container, the machine both clock and scheduler, and the settings files live in
    // dir.
    QTemporaryDir dir;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    SettingModelContainer container{
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("profiles.json")))};
    UpdateSettingModelHandler handler{container};
    FakeSessionMachine machine{clock, scheduler};
    IdleViewModel idleViewModel{scheduler};
    std::unique_ptr<ProjectService> projectService;
};

} // namespace

class TestProfileChange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typingSwitchesOnceAndSetsTheDial();
    void categorySwitchesAndBackToDefault();
    void startUpHandlesTheCurrentValues();
    void runningTimerKeepsTheProfile_data();
    void runningTimerKeepsTheProfile();
    void modelGoneStopsSwitching();
};

void TestProfileChange::typingSwitchesOnceAndSetsTheDial()
{
    Fixture f;
    auto model = f.make();
    QSignalSpy dial(&f.idleViewModel, &IdleViewModel::totalSecondChanged);
    QCOMPARE(f.container.currentProfileId(), Profile::DEFAULT_KEY);

    f.idleViewModel.setTaskName(QStringLiteral("Re"));
    QCOMPARE(dial.count(), 0);
    f.idleViewModel.setTaskName(QStringLiteral("Read"));
    QCOMPARE(f.container.currentProfileId(), "reading");
    QCOMPARE(dial.count(), 1);
    // Read after the switch: the new profile's length.
    QCOMPARE(f.idleViewModel.totalSecond(), 3000);
    QVERIFY(f.idleViewModel.type() == BaseType::session);

    // More letters, same profile: the dial is left alone.
    f.idleViewModel.setTaskName(QStringLiteral("Reading a paper"));
    f.idleViewModel.setTaskName(QStringLiteral("Reading a paper"));
    QCOMPARE(dial.count(), 1);
}

void TestProfileChange::categorySwitchesAndBackToDefault()
{
    Fixture f;
    auto model = f.make();
    QSignalSpy dial(&f.idleViewModel, &IdleViewModel::totalSecondChanged);

    f.selectCategory(QStringLiteral("p-home"));
    QCOMPARE(f.container.currentProfileId(), "chores");
    QCOMPARE(f.idleViewModel.totalSecond(), 1500);
    QCOMPARE(dial.count(), 1);

    // Neither rule holds now: no task name was set and "p-work" isn't "p-home". The default's 40
    // minutes give 2400 seconds.
    f.selectCategory(QStringLiteral("p-work"));
    QCOMPARE(f.container.currentProfileId(), Profile::DEFAULT_KEY);
    QCOMPARE(f.idleViewModel.totalSecond(), 2400);
    QCOMPARE(dial.count(), 2);
}

void TestProfileChange::startUpHandlesTheCurrentValues()
{
    Fixture f;
    f.idleViewModel.setTaskName(QStringLiteral("read the news"));
    QCOMPARE(f.container.currentProfileId(), Profile::DEFAULT_KEY);

    // The name was set while no model existed to hear it, so the switch has to come from building
    // the model.
    auto model = f.make();

    QCOMPARE(f.container.currentProfileId(), "reading");
    QCOMPARE(f.idleViewModel.totalSecond(), 3000);
}

void TestProfileChange::runningTimerKeepsTheProfile_data()
{
    QTest::addColumn<SessionState>("state");
    // A state added to the enum gets its row without a change here.
    for (SessionState state : enumAllCases<SessionState>())
        if (state != SessionState::idle)
            QTest::newRow(qPrintable(toString(state))) << state;
}

void TestProfileChange::runningTimerKeepsTheProfile()
{
    QFETCH(SessionState, state);
    Fixture f;
    // Set before the model is built, so that its start-up handling is held back as well as the
    // later changes.
    f.machine.setState(state);
    auto model = f.make();
    QSignalSpy dial(&f.idleViewModel, &IdleViewModel::totalSecondChanged);

    f.selectCategory(QStringLiteral("p-home"));
    f.idleViewModel.setTaskName(QStringLiteral("read"));

    QCOMPARE(f.container.currentProfileId(), Profile::DEFAULT_KEY);
    QCOMPARE(dial.count(), 0);

    // Back on the idle screen, the next change switches.
    f.machine.setState(SessionState::idle);
    // Both rules hold at this point, since "p-home" is still selected; "reading", listed before
    // "chores", is the one expected.
    f.idleViewModel.setTaskName(QStringLiteral("read more"));
    QCOMPARE(f.container.currentProfileId(), "reading");
}

void TestProfileChange::modelGoneStopsSwitching()
{
    Fixture f;
    // Destroys the model at once. A subscription that outlived it could still switch the profile,
    // or run on a dead object, at the next name.
    f.make().reset();
    f.idleViewModel.setTaskName(QStringLiteral("read"));
    QCOMPARE(f.container.currentProfileId(), Profile::DEFAULT_KEY);
}

QTEST_GUILESS_MAIN(TestProfileChange)
#include "test_profile_change.moc"
