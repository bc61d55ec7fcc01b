#include "app/engine/MachineFixture.h"

#include "app/notify/AppStateBackgroundNoiseProvider.h"
#include "app/notify/BackgroundNoiseController.h"
#include "app/notify/BackgroundNoisePlayer.h"
#include "platform/sound/SoundSystem.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::test;
using S = SessionState;

Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

const QStringList allSlots{"session", "session_end", "rest", "rest_end"};

// What a stretch of the players' log leaves heard: "<slot> at <level>[, fade to <level>]" for the one sound
// playing at its end while every other slot was stopped, "silent" when all four were stopped, "nothing" when
// no command went out; anything else is spelled out so a failure shows it.
QString heardFrom(const QStringList& log)
{
    if (log.isEmpty())
        return u"nothing"_qs;
    QMap<QString, QString> level;
    QMap<QString, QString> now;
    for (const QString& line : log) {
        const QString slot = line.section(u": "_qs, 0, 0);
        const QString command = line.section(u": "_qs, 1);
        if (command == u"stop")
            now[slot] = u"stopped"_qs;
        else if (command.startsWith(u"volume "))
            level[slot] = command.mid(7);
        else if (command == u"play")
            now[slot] = slot + u" at "_qs + level.value(slot);
        else if (command.startsWith(u"fade "))
            now[slot] += u", fade to "_qs + command.section(u' ', 1, 1);
    }
    QStringList playing;
    for (const QString& slot : allSlots) {
        if (now.value(slot).startsWith(slot))
            playing << now.value(slot);
        else if (now.value(slot) != u"stopped")
            return slot + u" was not stopped in: "_qs + log.join(u"; "_qs);
    }
    if (playing.size() > 1)
        return u"several playing: "_qs + playing.join(u"; "_qs);
    return playing.isEmpty() ? u"silent"_qs : playing.first();
}

// The controller over recording players, fed by the real machine as the composition root feeds it: every
// published state, and the current one once, handled later on the GUI thread with the machine's values then;
// a change whose origin is another device's actor is not this device's.
struct ControllerFixture
{
    ControllerFixture()
    {
        controller.setup();
        const auto feed = [this] {
            SessionMachineService& m = machine.m();
            controller.handlePlayBackgroundSound(m.prevState(), m.state(),
                                                 m.originActorId() == machine.eventController.actorId());
        };
        QObject::connect(&machine.m(), &SessionMachineObservable::stateChanged, &controller, feed,
                         Qt::QueuedConnection);
        QMetaObject::invokeMethod(&controller, feed, Qt::QueuedConnection);
        deliver();
        sounds.log.clear();
    }

    // Runs what the GUI thread's queue holds, including what that queues in turn.
    static void deliver()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::sendPostedEvents();
    }

    QString heard()
    {
        deliver();
        const QString result = heardFrom(sounds.log);
        sounds.log.clear();
        return result;
    }

    MachineFixture machine;
    RecordingSoundSystem sounds;
    BackgroundNoiseController controller{*machine.app.appState, machine.m(), sounds};
};

} // namespace

class TestBackgroundNoiseController : public QObject
{
    Q_OBJECT

private:
    ShippedSoundsFolder m_sounds;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sounds.installed); }

    // Made, the players open their slots' files at their levels; nothing plays.
    void creationOpensEverySlotSilently()
    {
        RecordingSoundSystem sounds;
        MachineFixture machine;
        BackgroundNoiseController controller(*machine.app.appState, machine.m(), sounds);
        QCOMPARE(sounds.log, QStringList({"session: source Clock Ticking.wav", "session: volume 0.3",
                                          "session_end: source Kitchen Timer.wav", "session_end: volume 0.5",
                                          "rest: source Ocean Waves.mp3", "rest: volume 0.5",
                                          "rest_end: source Gong.mp3", "rest_end: volume 0.5"}));
        QVERIFY(controller.player(BackgroundNoise::rest).hasSound());
    }

    void changeTable_data()
    {
        QTest::addColumn<SessionState>("prev");
        QTest::addColumn<SessionState>("next");
        QTest::addColumn<QString>("heard");
        QTest::newRow("idle to breathe") << S::idle << S::breathe << "session at 0";
        QTest::newRow("breathe to session") << S::breathe << S::session << "session at 0, fade to 0.3";
        QTest::newRow("session end to session")
            << S::session_end << S::session << "session at 0, fade to 0.3";
        QTest::newRow("idle to session") << S::idle << S::session << "session at 0.3";
        QTest::newRow("paused to session") << S::session_paused << S::session << "session at 0.3";
        QTest::newRow("rest to session") << S::rest << S::session << "session at 0.3";
        QTest::newRow("session to session end")
            << S::session << S::session_end << "session_end at 0, fade to 0.5";
        QTest::newRow("paused to session end") << S::session_paused << S::session_end << "session_end at 0.5";
        QTest::newRow("break end to break") << S::rest_end << S::rest << "rest at 0, fade to 0.5";
        QTest::newRow("idle to break") << S::idle << S::rest << "rest at 0.5";
        QTest::newRow("session end to break") << S::session_end << S::rest << "rest at 0.5";
        QTest::newRow("idle to break end") << S::idle << S::rest_end << "rest_end at 0, fade to 0.5";
        QTest::newRow("break to break end") << S::rest << S::rest_end << "rest_end at 0, fade to 0.5";
        QTest::newRow("session end to break end") << S::session_end << S::rest_end << "rest_end at 0.5";
        QTest::newRow("to paused") << S::session << S::session_paused << "silent";
        QTest::newRow("to reflection") << S::session << S::session_reflect << "silent";
        QTest::newRow("to onboarding") << S::idle << S::onboarding << "silent";
        QTest::newRow("to notification onboarding")
            << S::onboarding << S::onboarding_notification << "silent";
        QTest::newRow("to reminder onboarding") << S::onboarding << S::onboarding_reminder << "silent";
        QTest::newRow("to idle") << S::rest << S::idle << "silent";
        QTest::newRow("session again") << S::session << S::session << "session at 0.3";
        QTest::newRow("break end again") << S::rest_end << S::rest_end << "rest_end at 0.5";
    }

    void changeTable()
    {
        QFETCH(SessionState, prev);
        QFETCH(SessionState, next);
        QFETCH(QString, heard);
        ControllerFixture f;
        f.controller.handlePlayBackgroundSound(prev, next, true);
        QCOMPARE(f.heard(), heard);
    }

    // Whatever the state, a change made on another device silences this one; so does the switch when off.
    void otherDeviceOrSwitchedOffIsSilent_data()
    {
        QTest::addColumn<SessionState>("next");
        for (SessionState state : {S::breathe, S::session, S::session_end, S::rest, S::rest_end})
            QTest::newRow(qPrintable(toString(state))) << state;
    }

    void otherDeviceOrSwitchedOffIsSilent()
    {
        QFETCH(SessionState, next);
        ControllerFixture f;
        f.controller.handlePlayBackgroundSound(S::idle, next, false);
        QCOMPARE(f.heard(), u"silent"_qs);
        f.machine.app.appState->setPlayBackgroundNoiseOnSession(false);
        f.controller.handlePlayBackgroundSound(S::idle, next, true);
        QCOMPARE(f.heard(), u"silent"_qs);
    }

    // Through the machine: a break applied from another device stops this device's focus sound.
    void changeFromAnotherDeviceThroughTheMachine()
    {
        ControllerFixture f;
        f.machine.startFocus();
        // Both deliveries read the latest pair, breathe to session: the sound fades in.
        QCOMPARE(f.heard(), u"session at 0, fade to 0.3"_qs);
        f.machine.m().transition(S::rest, u"other-device"_qs);
        QCOMPARE(f.heard(), u"silent"_qs);
        f.machine.m().transition(S::rest_end);
        QCOMPARE(f.heard(), u"rest_end at 0, fade to 0.5"_qs);
    }

    // Switching on during a focus plays its sound at once, without a fade; switching off silences it; while
    // idle the switch changes nothing.
    void switchWhileRunningAndIdle()
    {
        ControllerFixture f;
        AppState& app = *f.machine.app.appState;
        app.setPlayBackgroundNoiseOnSession(false);
        QCOMPARE(f.heard(), u"nothing"_qs);
        f.machine.startFocus();
        QCOMPARE(f.heard(), u"silent"_qs);
        app.setPlayBackgroundNoiseOnSession(true);
        QCOMPARE(f.heard(), u"session at 0.3"_qs);
        app.setPlayBackgroundNoiseOnSession(false);
        QCOMPARE(f.heard(), u"silent"_qs);
        f.machine.m().transition(S::idle);
        f.heard();
        QVERIFY(f.machine.state() == S::idle);
        app.setPlayBackgroundNoiseOnSession(true);
        QCOMPARE(f.heard(), u"nothing"_qs);
    }

    // Breathing starts the focus sound silent; the focus then fades that same playback in, never stopping it.
    void breatheRunsOnIntoTheSession()
    {
        ControllerFixture f;
        f.machine.startFocus(u"Write"_qs, false);
        QCOMPARE(f.heard(), u"session at 0"_qs);
        f.machine.m().event(SessionEvent(SessionEventKind::startFocus));
        QVERIFY(f.machine.state() == S::session);
        f.deliver();
        QVERIFY(!f.sounds.log.contains(u"session: stop"_qs));
        QCOMPARE(f.heard(), u"session at 0, fade to 0.3"_qs);
    }

    // A pause stops the focus sound (rewinding it); resuming plays it at once from the beginning.
    void pauseAndResume()
    {
        ControllerFixture f;
        f.machine.startFocus();
        f.heard();
        f.machine.m().event(SessionEvent(SessionEventKind::togglePauseTimer));
        QCOMPARE(f.heard(), u"silent"_qs);
        f.machine.m().event(SessionEvent(SessionEventKind::togglePauseTimer));
        QCOMPARE(f.heard(), u"session at 0.3"_qs);
    }

    void fileChanges_data()
    {
        QTest::addColumn<SessionState>("state");
        QTest::addColumn<BackgroundNoise>("slot");
        QTest::addColumn<QString>("heard");
        QTest::newRow("focus sound during a focus")
            << S::session << BackgroundNoise::session << "session at 0.3";
        QTest::newRow("focus sound during a break") << S::rest << BackgroundNoise::session << "nothing";
        QTest::newRow("break sound during a break") << S::rest << BackgroundNoise::rest << "rest at 0.5";
        QTest::newRow("break end sound during a focus")
            << S::session << BackgroundNoise::rest_end << "nothing";
        QTest::newRow("session end sound after a focus")
            << S::session_end << BackgroundNoise::session_end << "session_end at 0.5";
    }

    // Another file for a slot replaces its player's sound; in the slot's own state it plays at once.
    void fileChanges()
    {
        QFETCH(SessionState, state);
        QFETCH(BackgroundNoise, slot);
        QFETCH(QString, heard);
        ControllerFixture f;
        f.machine.reach(state);
        QVERIFY(f.machine.state() == state);
        f.heard();
        const auto setUrl = AppStateBackgroundNoiseProvider::properties(slot).setUrl;
        (f.machine.app.appState.get()->*setUrl)(m_sounds.url("Rain.mp3"));
        f.deliver();
        QCOMPARE(f.sounds.log.value(0), toString(slot) + u": source Rain.mp3"_qs);
        f.sounds.log.removeFirst();
        QCOMPARE(f.heard(), heard);
    }

    // State changes are handled later with the pair current then: after several quick ones the sound is the
    // latest state's.
    void quickChangesEndOnTheLatestState()
    {
        ControllerFixture f;
        f.machine.startFocus();
        f.machine.m().event(SessionEvent(SessionEventKind::togglePauseTimer));
        QCOMPARE(f.heard(), u"silent"_qs);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundNoiseController)
#include "test_background_noise_controller.moc"
