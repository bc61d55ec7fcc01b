/*
 * Checks which profile answers when an AppState reads a setting that lives in the settings
 * profiles. The test fills a container with a default and an active profile, makes the second one
 * current, and hands the container to the app state. A setting missing in the active profile comes
 * from the default one, but the presence duration also depends on which profile turned presence
 * on.
 */
#include "AppStateFixture.h"

#include "app/design/types/ToastManagable.h"
#include "app/settings/profile/SettingModelContainer.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::test;

// The four settings the app state reads through from the settings profiles.
class TestAppStateProfiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { AppStateFixture::clearDefaults(); }

    // The optionals keep "not set" apart from "set to false": the first falls back to the default
    // profile, the second is an answer of its own.
    void readThroughFallsBackToTheDefaultProfile_data()
    {
        QTest::addColumn<std::optional<bool>>("activePresence");
        QTest::addColumn<std::optional<qint64>>("activeDuration");
        QTest::addColumn<bool>("notify");
        QTest::addColumn<int>("duration");
        // The default profile turns presence on with 10 minutes and sets a long-break threshold of 120.
        QTest::newRow("active leaves presence unset")
            << std::optional<bool>() << std::optional<qint64>(25) << true << 10;
        QTest::newRow("active turns presence on")
            << std::optional<bool>(true) << std::optional<qint64>(25) << true << 25;
        // The duration is 10 and not 25, because the active profile's duration counts only when
        // that same profile turns presence on.
        QTest::newRow("active turns presence off")
            << std::optional<bool>(false) << std::optional<qint64>(25) << false << 10;
        QTest::newRow("on without a duration")
            << std::optional<bool>(true) << std::optional<qint64>() << true << 10;
    }

    void readThroughFallsBackToTheDefaultProfile()
    {
        QFETCH(std::optional<bool>, activePresence);
        QFETCH(std::optional<qint64>, activeDuration);
        QFETCH(bool, notify);
        QFETCH(int, duration);
        // Declared before the container, which is given a pointer to it.
        RecordingToastManager toasts;
        auto container = std::make_shared<SettingModelContainer>(Defaults::standard(), &toasts);
        // Starts from the built-in default profile, so it keeps the identity by which the
        // container knows it.
        Profile defaults = SettingModelContainer::DEFAULT_PROFILE();
        defaults.setting.enableSessionPresence = true;
        defaults.setting.sessionPresenceDuration = 10;
        defaults.setting.longRestIfFocusDurationMoreThan = 120;
        Profile active;
        active.id = QStringLiteral("READING");
        active.name = QStringLiteral("Reading");
        active.setting.enableSessionPresence = activePresence;
        active.setting.sessionPresenceDuration = activeDuration;
        // Set only in the active profile, while the threshold of 120 is set only in the default
        // one, so the last two checks cover one source each.
        active.setting.enableBreakAppBlocker = true;
        container->setProfiles({defaults, active});
        container->setCurrentProfileId(active.id);

        AppStateFixture f;
        // Passing the container makes the app state read these profiles.
        AppState& state = f.make(container);
        QCOMPARE(state.notifyOnSessionPresence(), notify);
        QCOMPARE(state.presenceDuration(), duration);
        QCOMPARE(state.enableBreakAppBlocker(), true);
        QCOMPARE(state.longRestAfterFocusMinute(), 120);
    }
};

QTEST_GUILESS_MAIN(TestAppStateProfiles)
#include "test_appstate_profiles.moc"
