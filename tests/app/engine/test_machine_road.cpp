#include "MachineFixture.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

using S = SessionState;
using K = SessionEventKind;

} // namespace

// A working morning on virtual time, with the records going into a real store and the long-break rule
// reading them back from it.
class TestMachineRoad : public QObject
{
    Q_OBJECT

private:
    static QList<SessionTaskStruct> stored(MachineFixture& f)
    {
        QList<SessionTaskStruct> all = f.storeRepo->getAll();
        std::sort(all.begin(), all.end(),
                  [](const auto& a, const auto& b) { return a.startDate < b.startDate; });
        return all;
    }

    // From a running focus: run it out, then take the break straight away.
    static void finishAndBreak(MachineFixture& f)
    {
        f.advance(25 * 60 + 1);
        QVERIFY(f.state() == S::session_end);
        f.m().event(SessionEvent::takeRest({std::nullopt, std::nullopt, true}));
        QVERIFY(f.state() == S::rest);
    }

private Q_SLOTS:
    void aMorningOfFocus()
    {
        MachineFixture f(true);

        // Start, breathe, focus.
        f.startFocus(u"Draft chapter"_qs, false);
        QVERIFY(f.state() == S::breathe);
        f.m().event(SessionEvent(K::startFocus));
        QVERIFY(f.state() == S::session);

        // A pause of two minutes, then five minutes more and five less.
        f.advance(5 * 60);
        f.m().event(SessionEvent(K::togglePauseTimer));
        QVERIFY(f.state() == S::session_paused);
        f.advance(2 * 60);
        f.m().event(SessionEvent(K::togglePauseTimer));
        QVERIFY(f.state() == S::session);
        QCOMPARE(f.m().meta().size(), 1);
        f.m().event(SessionEvent(K::incrementTimerByFive));
        QCOMPARE(f.m().countdownTimer().totalSecond(), 1800.0);
        f.m().event(SessionEvent(K::decrementTimerByFive));
        QCOMPARE(f.m().countdownTimer().totalSecond(), 1500.0);
        QCOMPARE(qRound(f.m().countdownTimer().secondRemaining()), 20 * 60);

        // The focus runs out; the break request waits for the reflection.
        f.advance(20 * 60 + 1);
        QVERIFY(f.state() == S::session_end);
        f.m().event(SessionEvent::takeRest({}));
        QVERIFY(f.state() == S::session_reflect);
        f.advance(20);
        f.m().setSessionTaskType(SessionTaskType::fullFocus);
        f.m().event(*f.m().formReflectSubmitEvent());
        QVERIFY(f.state() == S::rest);
        QCOMPARE(f.m().countdownTimer().totalSecond(), 300.0);

        QList<SessionTaskStruct> records = stored(f);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].name, u"Draft chapter"_qs);
        QVERIFY(records[0].type == SessionTaskType::fullFocus);
        QCOMPARE(records[0].meta.size(), 1);
        QCOMPARE(secondsBetween(records[0].startDate, records[0].endDate), double(27 * 60 + 1));

        // Three more focuses with short breaks; the break after 100 minutes of focus is the long one.
        for (int i = 0; i < 3; ++i) {
            f.advance(5 * 60 + 1);
            QVERIFY(f.state() == S::rest_end);
            f.startFocus(u"Draft chapter"_qs);
            QVERIFY(f.state() == S::session);
            QCOMPARE(f.toasts.messages().size(), 0);
            finishAndBreak(f);
        }
        QCOMPARE(f.m().countdownTimer().totalSecond(), 1200.0);
        QCOMPARE(f.toasts.messages().size(), 1);
        QCOMPARE(f.toasts.messages()[0].title, std::optional<QString>(u"$well_done"_qs));
        QCOMPARE(f.sound.played, QStringList{u"achievement.wav"_qs});
        QCOMPARE(f.app.appState->lastLongBreakDate(), f.app.clock.now());
        records = stored(f);
        QCOMPARE(records.size(), 7); // four focuses, three breaks
        // Without a reflection, the later focuses take the default kind again.
        QVERIFY(records[6].type == f.app.appState->userSelectedDefaultMood());

        // Abandon the long break and take it back.
        f.advance(2 * 60);
        f.m().event(SessionEvent(K::abandonSession));
        QVERIFY(f.state() == S::idle);
        QCOMPARE(f.toasts.messages().size(), 2);
        f.advance(3);
        f.toasts.messages()[1].action();
        QVERIFY(f.state() == S::rest);
        QCOMPARE(qRound(f.m().countdownTimer().secondRemaining()), 20 * 60 - 123);
        QCOMPARE(stored(f).size(), 7);

        // The break ends by stopping; it is recorded.
        f.advance(60);
        f.m().event(SessionEvent::stopWorking({false}));
        QVERIFY(f.state() == S::idle);
        records = stored(f);
        QCOMPARE(records.size(), 8);
        QVERIFY(records[7].type == SessionTaskType::rest);

        // Again: focus time counts from the long break, so the next break is short.
        f.startFocus(u"Edit"_qs);
        finishAndBreak(f);
        QCOMPARE(f.m().countdownTimer().totalSecond(), 300.0);
        QCOMPARE(f.toasts.messages().size(), 2);
        QCOMPARE(stored(f).size(), 9);
    }

    // A timer that ran before a restart comes back from the first status the sync brings.
    void aRunningTimerComesBackAfterARestart()
    {
        MachineFixture f(true);
        f.startFocus(u"Draft chapter"_qs);
        f.advance(10 * 60);
        const SessionStatusPayload last = f.log.statuses.last();
        f.countdown->stop();
        f.make();
        QVERIFY(f.state() == S::idle);
        QVERIFY(f.m().sessionId().isEmpty());

        SessionStatus status;
        status.type = u"SESSION"_qs;
        status.id = last.id;
        status.name = last.name;
        status.project = last.project;
        status.startDate = last.startDate;
        status.durationSecond = last.durationSecond;
        status.meta = last.meta;
        status.actorId = last.actorId;
        f.m().event(SessionEvent::overrideState(status, false));
        QVERIFY(f.state() == S::session);
        QCOMPARE(f.m().mainTask(), u"Draft chapter"_qs);
        QCOMPARE(qRound(f.m().countdownTimer().secondRemaining()), 15 * 60);
        // Its own status: no hook as if another device had started it.
        QVERIFY(f.log.hooks.last().intent == AppleScriptHook::Intent::sessionStart);
        QCOMPARE(f.log.hooks.size(), 1);
    }
};

QTEST_MAIN(TestMachineRoad)
#include "test_machine_road.moc"
