/*
 * Checks how profile settings resolve into the overflow switch, the overflow interval and the
 * ending-soon length. The Fixture keeps profiles in a defaults file inside a temporary directory;
 * a case writes a setting through the default profile or through an active second one, then reads
 * the result back through the settings object. The last case passes that same object to an
 * OverflowTimer, so the resolved minutes show up as a scheduler delay and as seconds in the
 * notification call.
 */
#include "RecordingScheduler.h"
#include "app/design/types/ToastManagable.h"
#include "app/engine/OverflowTimer.h"
#include "app/engine/SettingModelContainerOverflowSettings.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/SoundPlayable.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;
using Variant = OverflowTimerVariant;

namespace {

struct Fixture
{
    // Declaration order matters here: the directory must exist before the defaults name a file in
    // it, and the container must be built before the settings that take it. Destruction runs in
    // reverse, so the directory goes last.
    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>(dir.filePath("defaults.json"));
    RecordingToastManager toasts;
    SettingModelContainer container{defaults, &toasts};
    SettingModelContainerOverflowSettings settings{container};

    // Makes a profile with `setting` the active one, beside the default profile.
    void activate(const UserSettingOptional& setting)
    {
        Profile profile;
        profile.id = QStringLiteral("P1");
        profile.name = QStringLiteral("Reading");
        profile.setting = setting;
        // The list goes in before the id is chosen, so the id names a profile the container
        // already holds.
        container.setProfiles({SettingModelContainer::DEFAULT_PROFILE(), profile});
        container.setCurrentProfileId(profile.id);
    }
    void setDefault(const UserSettingOptional& setting)
    {
        Profile profile = SettingModelContainer::DEFAULT_PROFILE();
        profile.setting = setting;
        container.setProfiles({profile});
    }
};

} // namespace

class TestOverflowSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void builtInValues();
    void switchedOffInTheDefaultProfile();
    // Qt Test pairs this slot with the one of the same name without _data and runs that once per
    // row, so the two must be renamed together.
    void profileIntervalCountsOnlyWhileItsSwitchIsOn_data();
    void profileIntervalCountsOnlyWhileItsSwitchIsOn();
    void overflowTimerArmsWithTheResolvedInterval();
};

void TestOverflowSettings::builtInValues()
{
    Fixture f;
    for (Variant variant : {Variant::session_end, Variant::session_paused, Variant::rest_end}) {
        QVERIFY(f.settings.overflowEnabled(variant));
        QCOMPARE(f.settings.overflowIntervalMinute(variant), qint64(10));
    }
    QCOMPARE(f.settings.endingSoonDurationMinute(), qint64(2));
}

void TestOverflowSettings::switchedOffInTheDefaultProfile()
{
    Fixture f;
    UserSettingOptional setting;
    // Only the pause switch is set. The session-end switch stays unset and must still read as on.
    setting.enableSessionPauseOverflow = false;
    setting.endingSoonDuration = 4;
    f.setDefault(setting);
    QVERIFY(!f.settings.overflowEnabled(Variant::session_paused));
    QVERIFY(f.settings.overflowEnabled(Variant::session_end));
    QCOMPARE(f.settings.endingSoonDurationMinute(), qint64(4));
}

void TestOverflowSettings::profileIntervalCountsOnlyWhileItsSwitchIsOn_data()
{
    QTest::addColumn<std::optional<bool>>("flag");
    QTest::addColumn<qint64>("expected");
    // The stored duration is 3 in all the rows. Only an explicit true lets it through; off and
    // unset both fall back to 10.
    QTest::newRow("switched on") << std::optional<bool>(true) << qint64(3);
    QTest::newRow("switched off") << std::optional<bool>(false) << qint64(10);
    QTest::newRow("switch unset") << std::optional<bool>() << qint64(10);
}

void TestOverflowSettings::profileIntervalCountsOnlyWhileItsSwitchIsOn()
{
    QFETCH(std::optional<bool>, flag);
    QFETCH(qint64, expected);
    Fixture f;
    UserSettingOptional setting;
    setting.enableBreakEndOverflow = flag;
    setting.breakEndOverflowDuration = 3;
    f.activate(setting);
    QCOMPARE(f.settings.overflowIntervalMinute(Variant::rest_end), expected);
    // An unset switch counts as on here, although it does not bring the profile's 3 minutes into
    // force.
    QCOMPARE(f.settings.overflowEnabled(Variant::rest_end), flag.value_or(true));
}

void TestOverflowSettings::overflowTimerArmsWithTheResolvedInterval()
{
    Fixture f;
    UserSettingOptional setting;
    setting.enableSessionEndOverflow = true;
    setting.sessionEndOverflowDuration = 3;
    f.activate(setting);
    ManualClock clock;
    ManualScheduler manual(clock);
    RecordingScheduler scheduler(manual);
    RecordingAppNotification notifications;
    RecordingSoundPlayer player;
    OverflowTimer timer(f.settings, notifications, player, scheduler);
    timer.setOverflowTimer(Variant::session_end, {QStringLiteral("Read"), QStringLiteral("Work"), 60, 1500});
    // 3 minutes are 180 s, so the delay is 12 * 180 + 60 = 2,220 s. The fallback of 10 minutes
    // would have given 7,260 s.
    QCOMPARE(scheduler.requests.last().delay, std::chrono::milliseconds((12 * 180 + 60) * 1000));
    QCOMPARE(notifications.calls.last().overflowSecondInterval, 180.0);
    // The profile leaves the ending-soon length unset, so the built-in 2 minutes arrive as 120 s.
    QCOMPARE(notifications.calls.last().endingSoonDurationSecond, 120.0);
}

QTEST_GUILESS_MAIN(TestOverflowSettings)
#include "test_overflow_settings.moc"
