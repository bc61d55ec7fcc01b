/*
 * Checks a volume fade both as a pure function of elapsed time and as a running series of steps.
 * The running cases use a manual clock and scheduler, so time moves only when advance is called
 * and the levels handed to the callback can be counted exactly. A fade reports its first level
 * inside start, later ones as the scheduler advances, and leaves nothing pending once it has
 * landed or been cancelled.
 */
#include "platform/mediasound/VolumeFade.h"
#include "platform/time/Clock.h"

#include <QtTest>

using namespace kairu;
using namespace std::chrono_literals;

class TestVolumeFade : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void levelAt_data()
    {
        QTest::addColumn<float>("from");
        QTest::addColumn<float>("to");
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<float>("level");
        QTest::newRow("start") << 0.0f << 0.5f << 0 << 5000 << 0.0f;
        QTest::newRow("half way") << 0.0f << 0.5f << 2500 << 5000 << 0.25f;
        QTest::newRow("end") << 0.0f << 0.5f << 5000 << 5000 << 0.5f;
        QTest::newRow("past the end") << 0.0f << 0.5f << 9000 << 5000 << 0.5f;
        // Falling works by the same formula: halfway through, 0.8 + (0.2 - 0.8) * 0.5 = 0.5.
        QTest::newRow("down") << 0.8f << 0.2f << 1000 << 2000 << 0.5f;
        // With zero length there is no fraction to compute, as 0 / 0 has no value, so the target
        // is the answer.
        QTest::newRow("no length") << 0.8f << 0.2f << 0 << 0 << 0.2f;
    }

    void levelAt()
    {
        QFETCH(float, from);
        QFETCH(float, to);
        QFETCH(int, elapsedMs);
        QFETCH(int, durationMs);
        QFETCH(float, level);
        QCOMPARE(VolumeFade::levelAt(from, to, std::chrono::milliseconds(elapsedMs),
                                     std::chrono::milliseconds(durationMs)),
                 level);
    }

    // Five seconds at the default step: the level starts at once, rises evenly, lands exactly and stops.
    void stepsOnTheScheduler()
    {
        ManualClock clock;
        ManualScheduler scheduler(clock);
        QList<float> levels;
        VolumeFade fade(scheduler, [&](float v) { levels << v; });
        fade.start(0.0f, 0.5f, 5s);
        QCOMPARE(levels, QList<float>{0.0f});
        scheduler.advance(2500ms);
        // One level from start plus one each 50 ms: 2500 / 50 = 50, and 51 in all.
        QCOMPARE(levels.size(), 51);
        QCOMPARE(levels.last(), 0.25f);
        QVERIFY(std::is_sorted(levels.begin(), levels.end()));
        scheduler.advance(2500ms);
        QCOMPARE(levels.last(), 0.5f);
        QVERIFY(!fade.isRunning());
        // Time past the end must add no level, so the count stays at 1 + 100.
        scheduler.advance(5s);
        QCOMPARE(levels.size(), 101);
        QCOMPARE(scheduler.pendingCount(), 0);
    }

    void restartAndCancel()
    {
        ManualClock clock;
        ManualScheduler scheduler(clock);
        float level = -1;
        VolumeFade fade(scheduler, [&](float v) { level = v; });
        fade.start(0.0f, 1.0f, 1s);
        scheduler.advance(500ms);
        // A new fade drops the old one and starts from where it is told.
        fade.start(level, 0.0f, 1s);
        scheduler.advance(1s);
        QCOMPARE(level, 0.0f);
        fade.start(0.0f, 1.0f, 1s);
        scheduler.advance(100ms);
        fade.cancel();
        scheduler.advance(2s);
        // Steps at 50 and 100 ms had run before the cancel, so the level stays at a tenth of the
        // way.
        QCOMPARE(level, 0.1f);
        // A fade of no length sets its target inside start and schedules nothing.
        fade.start(0.3f, 0.7f, 0s);
        QCOMPARE(level, 0.7f);
        QCOMPARE(scheduler.pendingCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestVolumeFade)
#include "test_volume_fade.moc"
