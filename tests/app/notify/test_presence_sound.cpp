/*
 * Runs the presence sound loop on a virtual clock and scheduler and compares the seconds at which
 * a recording player was given a file with an expected list. PresenceFixture stores a profile
 * holding the duration under test and builds the loop over it; a test then starts the loop with
 * setPresenceTimer. playedWithin moves time on and drains the player as it goes, and light writes
 * the expected seconds in the same text form, so a mismatch shows up as two readable string lists.
 */
#include "app/settings/AppStateFixture.h"

#include "app/design/types/ToastManagable.h"
#include "app/notify/PresenceSoundLoopAndNotification.h"
#include "app/notify/types/SoundPlayable.h"
#include "app/settings/profile/SettingModelContainer.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// The loop over a presence duration of `minutes`, on virtual time.
struct PresenceFixture
{
    explicit PresenceFixture(qint64 minutes)
    {
        // Runs before the container is built over the standard defaults, so that settings stored
        // by an earlier row do not carry into this one.
        AppStateFixture::clearDefaults();
        container = std::make_shared<SettingModelContainer>(Defaults::standard(), &toasts);
        Profile profile = SettingModelContainer::DEFAULT_PROFILE();
        profile.setting.enableSessionPresence = true;
        profile.setting.sessionPresenceDuration = minutes;
        container->setProfiles({profile});
        // The loop below dereferences app.appState, so the state is made first, over the same
        // container that durationIsReadAtStart changes later.
        app.make(container);
        loop = std::make_unique<PresenceSoundLoopAndNotification>(*app.appState, player, app.scheduler);
    }

    // Each entry is "<seconds>: <file>".
    QStringList playedWithin(std::chrono::seconds span)
    {
        QStringList played;
        // Taken anew on each call, so the seconds count from the call and not from the fixture's
        // creation.
        const QDateTime start = app.clock.now();
        for (auto at = 0s; at < span; at += 1s) {
            // Steps of one second give each file the second it was played in; one advance over the
            // whole span would stamp them all with its end.
            app.scheduler.advance(1s);
            for (const QString& file : std::exchange(player.played, {}))
                played << QStringLiteral("%1: %2").arg(start.secsTo(app.clock.now())).arg(file);
        }
        return played;
    }

    RecordingToastManager toasts;
    AppStateFixture app;
    std::shared_ptr<SettingModelContainer> container;
    RecordingSoundPlayer player;
    // Declared last and so destroyed first, while the state, player and scheduler it was built on
    // still exist.
    std::unique_ptr<PresenceSoundLoopAndNotification> loop;
};

// The presence sound played at each of `seconds`.
QStringList light(const QList<int>& seconds)
{
    QStringList played;
    for (int second : seconds)
        played << QStringLiteral("%1: light.wav").arg(second);
    return played;
}

} // namespace

class TestPresenceSound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void intervals_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<int>("spanSeconds");
        QTest::addColumn<QList<int>>("played");
        // A duration of zero or less does not stop the loop: it falls back to one sound a second.
        QTest::newRow("zero minutes: every second") << qint64(0) << 3 << QList<int>{1, 2, 3};
        QTest::newRow("negative: every second") << qint64(-4) << 2 << QList<int>{1, 2};
        // The last second of the span counts: 900 steps end at second 900, so the third sound is
        // included.
        QTest::newRow("five minutes, first after five") << qint64(5) << 900 << QList<int>{300, 600, 900};
        QTest::newRow("one minute") << qint64(1) << 150 << QList<int>{60, 120};
    }

    void intervals()
    {
        QFETCH(qint64, minutes);
        QFETCH(int, spanSeconds);
        QFETCH(QList<int>, played);
        PresenceFixture f(minutes);
        f.loop->setPresenceTimer();
        QCOMPARE(f.playedWithin(std::chrono::seconds(spanSeconds)), light(played));
    }

    // A second start restarts the interval; one loop runs, never two.
    void restartLeavesOneLoop()
    {
        PresenceFixture f(5);
        f.loop->setPresenceTimer();
        f.app.scheduler.advance(200s);
        f.loop->setPresenceTimer();
        // The restart comes 200 seconds into the first interval. A surviving first loop would add
        // sounds at 100 and 400; the restarted one alone gives 300 and 600.
        QCOMPARE(f.playedWithin(600s), light({300, 600}));
    }

    // A changed duration counts from the next start.
    void durationIsReadAtStart()
    {
        PresenceFixture f(5);
        f.loop->setPresenceTimer();
        Profile profile = SettingModelContainer::DEFAULT_PROFILE();
        profile.setting.enableSessionPresence = true;
        profile.setting.sessionPresenceDuration = 1;
        f.container->setProfiles({profile});
        // One minute is already stored here, yet the running loop keeps its five: nothing at 60 or
        // 120, one sound at 300.
        QCOMPARE(f.playedWithin(300s), light({300}));
        f.loop->setPresenceTimer();
        QCOMPARE(f.playedWithin(60s), light({60}));
    }

    void clearStopsAndIsHarmlessWhenIdle()
    {
        PresenceFixture f(0);
        f.loop->clearPresenceTimer();
        QVERIFY(!f.loop->isLooping());
        f.loop->setPresenceTimer();
        f.app.scheduler.advance(2s);
        // With zero minutes the two seconds above have already played sounds; they are dropped so
        // that the last check sees just what follows the clear.
        f.player.played.clear();
        f.loop->clearPresenceTimer();
        QVERIFY(!f.loop->isLooping());
        QCOMPARE(f.playedWithin(10s), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestPresenceSound)
#include "test_presence_sound.moc"
