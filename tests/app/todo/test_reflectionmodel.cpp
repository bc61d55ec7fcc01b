#include "app/engine/MachineFixture.h"

#include "app/todo/ReflectionViewModel.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using S = SessionState;

// The shared reflection model over the real session machine, on virtual time. Submissions are counted.
struct ReflectionFixture
{
    explicit ReflectionFixture(const std::optional<QString>& origin = std::nullopt)
    {
        machine.startFocus();
        machine.advance(600);
        machine.m().transition(S::session_reflect, origin);
    }

    std::function<void()> counter(int& count)
    {
        return [&count] { ++count; };
    }
    void advance(std::chrono::milliseconds by) { machine.app.scheduler.advance(by); }
    QDateTime now() const { return machine.app.clock.now(); }
    int pending() const { return machine.app.scheduler.pendingCount(); }

    MachineFixture machine;
    ReflectionViewModel model{machine.app.clock, machine.app.scheduler, machine.m(), machine.eventController};
};

class TestReflectionModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Before any surface arms it: a half-minute deadline from its creation and no tick.
    void startsIdleWithAHalfMinuteDeadline()
    {
        MachineFixture machine;
        const QDateTime created = machine.app.clock.now();
        const int pending = machine.app.scheduler.pendingCount();
        ReflectionViewModel model(machine.app.clock, machine.app.scheduler, machine.m(),
                                  machine.eventController);
        QCOMPARE(model.now(), created);
        QCOMPARE(model.autoSubmitAt(), created.addSecs(30));
        QVERIFY(model.pauses().isEmpty());
        QVERIFY(!model.isTimerRunning());
        QCOMPARE(machine.app.scheduler.pendingCount(), pending);
        // Past the deadline nothing submits while nothing is armed.
        int submits = 0;
        model.setOnSubmit([&submits] { ++submits; });
        machine.advance(60);
        QCOMPARE(submits, 0);
        QCOMPARE(model.now(), created);
    }

    void delayByOrigin_data()
    {
        QTest::addColumn<std::optional<QString>>("origin");
        QTest::addColumn<qint64>("delay");
        QTest::newRow("this device") << std::optional<QString>(u"this-device"_qs) << qint64(60);
        QTest::newRow("no origin given: this device") << std::optional<QString>() << qint64(60);
        QTest::newRow("another device") << std::optional<QString>(u"phone"_qs) << qint64(120);
        QTest::newRow("empty origin") << std::optional<QString>(QString()) << qint64(120);
    }

    // Arming sets the countdown to the full delay at once, then ticks it down a second at a time.
    void delayByOrigin()
    {
        QFETCH(std::optional<QString>, origin);
        QFETCH(qint64, delay);
        ReflectionFixture f(origin);
        f.advance(400ms); // off the whole second, where ticks would be
        QCOMPARE(f.model.delay(), std::chrono::seconds(delay));
        int submits = 0;
        const QDateTime armed = f.now();
        f.model.arm(f.counter(submits));
        QCOMPARE(f.model.now(), armed);
        QCOMPARE(f.model.autoSubmitAt(), armed.addSecs(delay));
        f.advance(1s);
        QCOMPARE(f.model.now(), armed.addSecs(1));
        QCOMPARE(f.model.now().secsTo(f.model.autoSubmitAt()), delay - 1);
        f.advance(std::chrono::seconds(delay - 1));
        QCOMPARE(submits, 0);
        f.advance(1s);
        QCOMPARE(submits, 1);
    }

    // While the input is held elsewhere in the app the time left stays and nothing is submitted, however
    // long; released, the countdown goes on from there. Held past the deadline, it submits on the first free
    // tick.
    void holdsWhileTheInputIsHeldElsewhere_data()
    {
        QTest::addColumn<int>("heldAfter"); // seconds after arming
        QTest::addColumn<qint64>("leftWhileHeld");
        QTest::newRow("early") << 20 << qint64(40);
        QTest::newRow("on the deadline") << 60 << qint64(0);
        QTest::newRow("past the deadline, a submission refused") << 63 << qint64(0);
    }

    void holdsWhileTheInputIsHeldElsewhere()
    {
        QFETCH(int, heldAfter);
        QFETCH(qint64, leftWhileHeld);
        ReflectionFixture f;
        int submits = 0;
        bool held = false;
        f.model.setInputHeldElsewhere([&held] { return held; });
        f.model.arm(f.counter(submits));
        f.advance(std::chrono::seconds(heldAfter));
        const int before = submits;
        held = true;
        f.advance(5min);
        QCOMPARE(submits, before);
        QCOMPARE(f.model.now(), f.now());
        QCOMPARE(f.model.now().secsTo(f.model.autoSubmitAt()), leftWhileHeld);
        held = false;
        f.advance(std::chrono::seconds(leftWhileHeld));
        QCOMPARE(submits, before);
        f.advance(1s);
        QCOMPARE(submits, before + 1);
    }

    // The tick that lands exactly on the deadline does not submit; each one after it does, until stopped.
    void submitsOnlyStrictlyPastTheDeadline()
    {
        ReflectionFixture f;
        int submits = 0;
        const QDateTime armed = f.now();
        f.model.arm(f.counter(submits));
        f.advance(60s);
        QCOMPARE(f.model.now(), f.model.autoSubmitAt());
        QCOMPARE(submits, 0);
        f.advance(1s);
        QCOMPARE(submits, 1);
        f.advance(3s);
        QCOMPARE(submits, 4);
        QCOMPARE(f.model.now(), armed.addSecs(64));
        f.model.stopTimer();
        f.advance(10s);
        QCOMPARE(submits, 4);
        QCOMPARE(f.model.now(), armed.addSecs(64));
    }

    // initTimer replaces a running timer; stopTimer without one does nothing.
    void atMostOneTimer()
    {
        ReflectionFixture f;
        const int pending = f.pending();
        f.model.stopTimer();
        QVERIFY(!f.model.isTimerRunning());
        QCOMPARE(f.pending(), pending);
        f.model.initTimer();
        f.model.initTimer();
        QCOMPARE(f.pending(), pending + 1);
        int ticks = 0;
        connect(&f.model, &ReflectionViewModel::nowChanged, this, [&ticks] { ++ticks; });
        f.advance(3s);
        QCOMPARE(ticks, 3);
        f.model.stopTimer();
        f.model.stopTimer();
        QCOMPARE(f.pending(), pending);
        // Arming twice is no different.
        f.model.arm({});
        f.model.arm({});
        QCOMPARE(f.pending(), pending + 1);
    }

    // Going away with the model cancels its tick.
    void tickEndsWithTheModel()
    {
        MachineFixture machine;
        const int pending = machine.app.scheduler.pendingCount();
        {
            ReflectionViewModel model(machine.app.clock, machine.app.scheduler, machine.m(),
                                      machine.eventController);
            model.arm({});
            QCOMPARE(machine.app.scheduler.pendingCount(), pending + 1);
        }
        QCOMPARE(machine.app.scheduler.pendingCount(), pending);
        machine.advance(5);
    }

    void editsKeepTheReflectionOpen_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<qint64>("delay");
        QTest::newRow("started here") << u"this-device"_qs << qint64(60);
        QTest::newRow("started elsewhere") << u"phone"_qs << qint64(120);
    }

    // An edit every half minute keeps it open however long; after the last edit the submission comes between
    // the delay and a second more.
    void editsKeepTheReflectionOpen()
    {
        QFETCH(QString, origin);
        QFETCH(qint64, delay);
        ReflectionFixture f(origin);
        int submits = 0;
        f.advance(250ms);
        f.model.arm(f.counter(submits));
        for (int i = 0; i < 20; ++i) {
            f.advance(30s);
            f.model.resetDeadline();
        }
        QCOMPARE(submits, 0);
        const QDateTime lastEdit = f.now();
        QCOMPARE(f.model.autoSubmitAt(), lastEdit.addSecs(delay));
        QDateTime submittedAt;
        f.model.setOnSubmit([&] {
            if (!submittedAt.isValid())
                submittedAt = f.now();
        });
        f.advance(std::chrono::seconds(delay + 2));
        QVERIFY(submittedAt.isValid());
        const qint64 after = lastEdit.msecsTo(submittedAt);
        QVERIFY2(after > delay * 1000 && after <= (delay + 1) * 1000, qPrintable(QString::number(after)));
    }

    // One surface appears before the other's removal hook has run: the leaving one's stop is ignored, the
    // newer countdown and its submission go on, and its own stop works.
    void anOlderArmingCannotStopANewerOne()
    {
        ReflectionFixture f;
        int first = 0;
        int second = 0;
        const ReflectionViewModel::ArmToken a = f.model.arm(f.counter(first));
        f.advance(20s);
        const ReflectionViewModel::ArmToken b = f.model.arm(f.counter(second));
        QVERIFY(a != b);
        f.model.disarm(a);
        QVERIFY(f.model.isTimerRunning());
        f.advance(61s);
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
        f.model.disarm(b);
        QVERIFY(!f.model.isTimerRunning());
        f.advance(5s);
        QCOMPARE(second, 1);
        // Stopped by the latest arming, the submission is forgotten too: a timer started by hand runs none.
        f.model.initTimer();
        f.advance(5s);
        QCOMPARE(first + second, 1);
    }
};

QTEST_GUILESS_MAIN(TestReflectionModel)
#include "test_reflectionmodel.moc"
