/*
 * Drives an OverflowTimer over simulated hours and checks when it plays its sound and which
 * notification calls it makes. Arming clears the old reminders, registers a new series and
 * schedules one initial delay; when that runs out, a repeating timer takes over and plays the
 * sound once per interval. The Fixture advances a manual clock second by second and notes each
 * sound against its start time, while the recording doubles keep the scheduler requests and
 * notification calls for comparison.
 */
#include "RecordingScheduler.h"
#include "app/engine/OverflowSettingReadable.h"
#include "app/engine/OverflowTimer.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/SoundPlayable.h"
#include "platform/time/Clock.h"

#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;
using Variant = OverflowTimer::Variant;
using Op = RecordingAppNotification::Call::Op;

namespace {

// Lookups go by the integer value of the variant. A variant with no entry is enabled with 10
// minutes, so a test sets only what it wants to differ.
class FakeOverflowSettings final : public OverflowSettingReadable
{
public:
    bool overflowEnabled(Variant variant) const override { return enabled.value(int(variant), true); }
    qint64 overflowIntervalMinute(Variant variant) const override { return minutes.value(int(variant), 10); }
    qint64 endingSoonDurationMinute() const override { return endingSoon; }

    QHash<int, bool> enabled;
    QHash<int, qint64> minutes;
    qint64 endingSoon = 2;
};

struct Fixture
{
    // Each member is used by later ones: the clock by the manual scheduler, that by the recording
    // one, and all the collaborators by the timer. Keep the timer after them, so that it is built
    // last of these and destroyed before what it was given.
    ManualClock clock;
    ManualScheduler manual{clock};
    RecordingScheduler scheduler{manual};
    QDateTime t0 = clock.now();
    FakeOverflowSettings settings;
    RecordingAppNotification notifications;
    RecordingSoundPlayer player;
    OverflowTimer timer{settings, notifications, player, scheduler};
    QList<qint64> soundSeconds;

    // Advances to `seconds` after the start, noting when each sound plays.
    void runUntil(qint64 seconds)
    {
        while (t0.secsTo(clock.now()) < seconds) {
            const auto before = player.played.size();
            // Steps of one second date each sound to the second. A longer step could cover several
            // sounds and leave one entry for them all.
            manual.advance(1s);
            if (player.played.size() > before)
                soundSeconds.append(t0.secsTo(clock.now()));
        }
    }
    QList<Op> ops() const
    {
        QList<Op> out;
        for (const auto& call : notifications.calls)
            out.append(call.op);
        return out;
    }
};

// The 1200 comes back as relativeSecondElapsed in the registered call.
OverflowTimer::TEMPORARY_APP_NOTIF_PARAMS params(double secondRemaining)
{
    return {QStringLiteral("Write report"), QStringLiteral("Work"), secondRemaining, 1200};
}

} // namespace

class TestOverflowTimer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstSoundOneIntervalAfterTheTwelfthReminder_data();
    void firstSoundOneIntervalAfterTheTwelfthReminder();
    void registersTheSeriesAfterClearingTheOldOne();
    void disabledVariantArmsNothing();
    void rearmingReplacesTheOldSeries();
    void clearingStopsTheSoundAndIsHarmlessTwice();
};

void TestOverflowTimer::firstSoundOneIntervalAfterTheTwelfthReminder_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<double>("secondRemaining");
    QTest::addColumn<qint64>("initialDelay");
    QTest::addColumn<qint64>("repeat");
    // Twelve intervals of 600 s plus the 300 s left make 7,500 s.
    QTest::newRow("session end, 10 min, 300 s left")
        << Variant::session_end << qint64(10) << 300.0 << qint64(7500) << qint64(600);
    // 12 * 300 + 60 = 3,660 s.
    QTest::newRow("rest end counts from the planned end")
        << Variant::rest_end << qint64(5) << 60.0 << qint64(3660) << qint64(300);
    // The 300 s are not added here, which leaves 12 * 600 = 7,200 s.
    QTest::newRow("pause ignores the time left")
        << Variant::session_paused << qint64(10) << 300.0 << qint64(7200) << qint64(600);
    // Twelve intervals of zero leave just the 300 s, and the repeat is held at 1 s instead of 0.
    QTest::newRow("zero interval") << Variant::session_end << qint64(0) << 300.0 << qint64(300) << qint64(1);
    QTest::newRow("zero interval while paused")
        << Variant::session_paused << qint64(0) << 300.0 << qint64(0) << qint64(1);
    // 12 * 60 - 1000 is -280 s, and a negative delay becomes 0.
    QTest::newRow("already overrun") << Variant::session_end << qint64(1) << -1000.0 << qint64(0)
                                     << qint64(60);
}

void TestOverflowTimer::firstSoundOneIntervalAfterTheTwelfthReminder()
{
    QFETCH(Variant, variant);
    QFETCH(qint64, minutes);
    QFETCH(double, secondRemaining);
    QFETCH(qint64, initialDelay);
    QFETCH(qint64, repeat);
    Fixture f;
    f.settings.minutes[int(variant)] = minutes;
    f.timer.setOverflowTimer(variant, params(secondRemaining));
    QVERIFY(f.timer.currentOverflowVariant() == variant);
    QVERIFY(f.timer.hasInitialTimer());
    // Before the clock moves there is a single request, the initial delay; the repeat is not asked
    // for yet.
    QCOMPARE(f.scheduler.requests.size(), 1);
    QCOMPARE(f.scheduler.requests[0].delay, std::chrono::milliseconds(initialDelay * 1000));
    QCOMPARE(f.scheduler.requests[0].precision, TimerPrecision::Precise);

    // The end of the initial delay starts the repeat but plays nothing itself. In the first row
    // the sounds come at 8,100, 8,700 and 9,300 s.
    f.runUntil(initialDelay + 3 * repeat);
    QVERIFY(!f.timer.hasInitialTimer());
    QVERIFY(f.timer.hasRepeatTimer());
    const QList<qint64> expected{initialDelay + repeat, initialDelay + 2 * repeat, initialDelay + 3 * repeat};
    QCOMPARE(f.soundSeconds, expected);
    QCOMPARE(f.player.played.first(), "confident.wav");
}

void TestOverflowTimer::registersTheSeriesAfterClearingTheOldOne()
{
    Fixture f;
    f.settings.minutes[int(Variant::session_end)] = 10;
    f.settings.endingSoon = 3;
    f.timer.setOverflowTimer(Variant::session_end, params(300));
    // All three kinds are cleared whichever variant is armed, so reminders of another variant
    // cannot stay behind. Registering must come last, or the new series would be cleared too.
    const QList<Op> ops{Op::clear, Op::clear, Op::clear, Op::register_};
    QCOMPARE(f.ops(), ops);
    QVERIFY(f.notifications.calls[0].type == localNotificationType::sessionEnded());
    QVERIFY(f.notifications.calls[1].type == localNotificationType::sessionPaused());
    QVERIFY(f.notifications.calls[2].type == localNotificationType::restEnded());
    RecordingAppNotification::Call expected;
    expected.op = Op::register_;
    expected.type = localNotificationType::sessionEnded();
    expected.taskName = QStringLiteral("Write report");
    expected.projectName = QStringLiteral("Work");
    expected.secondRemaining = 300;
    expected.relativeSecondElapsed = 1200;
    // The settings give minutes and the notification call takes seconds: 10 becomes 600 and 3
    // becomes 180.
    expected.overflowSecondInterval = 600;
    expected.endingSoonDurationSecond = 180;
    QVERIFY(f.notifications.calls[3] == expected);

    f.notifications.calls.clear();
    f.timer.setOverflowTimer(Variant::session_paused, params(300));
    QVERIFY(f.notifications.calls.last().type == localNotificationType::sessionPaused());
    f.timer.setOverflowTimer(Variant::rest_end, params(300));
    QVERIFY(f.notifications.calls.last().type == localNotificationType::restEnded());
}

void TestOverflowTimer::disabledVariantArmsNothing()
{
    Fixture f;
    // An enabled variant is armed first, so the disabled one has a live series to take down.
    f.timer.setOverflowTimer(Variant::session_end, params(300));
    f.settings.enabled[int(Variant::rest_end)] = false;
    f.notifications.calls.clear();
    f.timer.setOverflowTimer(Variant::rest_end, params(300));
    // The earlier reminders are cleared, and nothing new is armed.
    const QList<Op> ops{Op::clear, Op::clear, Op::clear};
    QCOMPARE(f.ops(), ops);
    QVERIFY(!f.timer.currentOverflowVariant());
    QVERIFY(!f.timer.hasInitialTimer());
    QCOMPARE(f.manual.pendingCount(), 0);
    // The session-end series would have sounded first at 7,500 + 600 = 8,100 s, so 20,000 s is
    // long enough to catch a leftover timer.
    f.runUntil(20000);
    QVERIFY(f.player.played.isEmpty());
}

void TestOverflowTimer::rearmingReplacesTheOldSeries()
{
    Fixture f;
    f.timer.setOverflowTimer(Variant::session_end, params(0)); // would sound from 7,800 s
    f.runUntil(7300);
    f.timer.setOverflowTimer(Variant::session_paused, params(0)); // counts again from 7,300 s
    // At 7,300 s the old initial delay of 7,200 s had run out and its repeat was active. One
    // pending timer means that repeat is gone and only the new initial delay is left.
    QCOMPARE(f.manual.pendingCount(), 1);
    f.runUntil(7300 + 7200 + 600);
    // A surviving old repeat would have added sounds at 7,800 s, 8,400 s and so on before this one
    // at 15,100 s.
    const QList<qint64> expected{7300 + 7200 + 600};
    QCOMPARE(f.soundSeconds, expected);
    QVERIFY(f.timer.currentOverflowVariant() == Variant::session_paused);
}

void TestOverflowTimer::clearingStopsTheSoundAndIsHarmlessTwice()
{
    Fixture f;
    f.settings.minutes[int(Variant::session_end)] = 1;
    f.timer.setOverflowTimer(Variant::session_end, params(0));
    // The initial delay is 720 s and the first repeat ends 60 s later, which gives one sound at
    // 780 s.
    f.runUntil(12 * 60 + 60);
    QCOMPARE(f.player.played.size(), 1);
    f.timer.clearOverflowTimer();
    f.timer.clearOverflowTimer();
    QVERIFY(!f.timer.currentOverflowVariant());
    QVERIFY(!f.timer.hasInitialTimer());
    QVERIFY(!f.timer.hasRepeatTimer());
    QCOMPARE(f.manual.pendingCount(), 0);
    // From 780 s to 3,600 s a live repeat would have sounded 47 more times.
    f.runUntil(3600);
    QCOMPARE(f.player.played.size(), 1);
    // Arming clears three kinds and each of the two explicit clears does so again, even with
    // nothing armed: 3 + 3 + 3 = 9.
    QCOMPARE(f.ops().count(Op::clear), 9);
}

QTEST_GUILESS_MAIN(TestOverflowTimer)
#include "test_overflow_timer.moc"
