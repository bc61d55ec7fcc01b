/*
 * Drives the session machine through events on a fixture with virtual time and checks what it
 * restores, what it refuses and what it reports. Statuses from this or another device arrive as
 * overrideState events; an abandoned session comes back through the action of its toast, backed by
 * a record in the defaults. Assertions read the machine's state and the fixture's logs, where
 * effects holds hooks and status messages and side holds menu bar, blocker and similar calls.
 * Calling make() builds the machine anew on the same defaults, which is how a restart is played.
 */
#include "MachineFixture.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

using S = SessionState;
using K = SessionEventKind;

// Leaves pauseDate unset; a test that needs a paused status with its date adds it afterwards.
SessionStatus status(const QString& type, const QString& id, const std::optional<QString>& actor,
                     const QDateTime& start, qint64 duration)
{
    SessionStatus s;
    s.type = type;
    s.id = id;
    s.name = u"Remote"_qs;
    s.actorId = actor;
    s.startDate = start;
    s.durationSecond = duration;
    s.meta = QList<SessionMeta>{};
    return s;
}

// Takes the first logged call with this intent, so later calls of the same kind are ignored. With
// no such call the object is empty and a lookup in it yields an undefined value.
QJsonObject hookDocument(const MachineFixture& f, AppleScriptHook::Intent intent)
{
    for (const auto& call : f.log.hooks)
        if (call.intent == intent)
            return QJsonDocument::fromJson(call.stringifiedDict.toUtf8()).object();
    return {};
}

} // namespace

Q_DECLARE_METATYPE(kairu::SessionState)

class TestMachineRestore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rule in the rows: this device's own status applies only with a newer id, while another
    // device's applies even with an older one and is stopped by the same id. Force overrides the
    // id check, but a status without an actor is turned down even then.
    void freshness_data()
    {
        QTest::addColumn<QString>("actor");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("applied");
        QTest::newRow("own, same id") << u"this-device"_qs << u"same"_qs << false << false;
        QTest::newRow("own, older id") << u"this-device"_qs << u"000000"_qs << false << false;
        QTest::newRow("own, newer id") << u"this-device"_qs << u"999999"_qs << false << true;
        QTest::newRow("other, same id") << u"phone"_qs << u"same"_qs << false << false;
        QTest::newRow("other, older id") << u"phone"_qs << u"000000"_qs << false << true;
        QTest::newRow("own, same id, forced") << u"this-device"_qs << u"same"_qs << true << true;
        QTest::newRow("no actor, forced") << QString() << u"999999"_qs << true << false;
    }

    void freshness()
    {
        QFETCH(QString, actor);
        QFETCH(QString, id);
        QFETCH(bool, force);
        QFETCH(bool, applied);
        MachineFixture f;
        f.startFocus();
        // The running session's id is known only once the focus has started, so the row carries a
        // placeholder word for it.
        const QString statusId = id == u"same"_qs ? f.m().sessionId() : id;
        // The column holds a plain string, so an empty one stands for "no actor" and becomes
        // nullopt here.
        f.m().event(SessionEvent::overrideState(
            status(u"SESSION"_qs, statusId, actor.isEmpty() ? std::nullopt : std::optional<QString>(actor),
                   f.app.clock.now().addSecs(-60), 1500),
            force));
        // The local focus has another name, so "Remote" as the main task proves that the status
        // was taken over.
        QCOMPARE(f.m().mainTask() == u"Remote"_qs, applied);
        // With the same id the two match whether or not the status was applied, hence the second
        // half of the condition.
        QCOMPARE(f.m().sessionId() == statusId, applied || id == u"same"_qs);
    }

    // A session started on the phone follows here: state, hook, no local reminders.
    void anotherDeviceStartsAFocus()
    {
        MachineFixture f;
        f.m().event(SessionEvent::overrideState(
            status(u"SESSION"_qs, u"p1"_qs, u"phone"_qs, f.app.clock.now().addSecs(-300), 1500), false));
        QVERIFY(f.state() == S::session);
        QCOMPARE(f.m().originActorId(), u"phone"_qs);
        // The whole list is compared: a status message sent back in answer to the phone would show
        // up here and fail the test.
        QCOMPARE(f.log.effects, QStringList{u"hook:session_start"_qs});
        QCOMPARE(hookDocument(f, AppleScriptHook::Intent::sessionStart).value(u"from_another_device"_qs),
                 true);
        QVERIFY(f.log.side.filter(u"register:"_qs).isEmpty());
        QVERIFY(f.log.side.contains(u"presence:clear"_qs));
        QVERIFY(f.log.side.contains(u"overflow:clear"_qs));
        QVERIFY(f.log.side.contains(u"menubar:items:session"_qs));
        // 1500 s long and started 300 s ago: the countdown follows the remote start date, not the
        // moment of arrival.
        QCOMPARE(qRound(f.m().countdownTimer().secondRemaining()), 1200);
    }

    void targetState_data()
    {
        QTest::addColumn<SessionState>("from");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("startedAgo");
        QTest::addColumn<bool>("withPauseDate");
        QTest::addColumn<SessionState>("to");
        // 2000 s have passed of 1500, so the machine goes straight to the end state instead of
        // running a finished timer.
        QTest::newRow("focus past its end") << S::idle << u"SESSION"_qs << 2000 << false << S::session_end;
        // Breathing is not cut short: the state stays, though the id and the duration of the
        // status are taken over.
        QTest::newRow("focus while breathing") << S::breathe << u"SESSION"_qs << 60 << false << S::breathe;
        QTest::newRow("pause with its date")
            << S::idle << u"PAUSE_SESSION"_qs << 60 << true << S::session_paused;
        QTest::newRow("pause without date")
            << S::idle << u"PAUSE_SESSION"_qs << 60 << false << S::session_paused;
        QTest::newRow("break") << S::idle << u"REST"_qs << 60 << false << S::rest;
        QTest::newRow("ended in a focus") << S::session << u"ENDED"_qs << 60 << false << S::idle;
        QTest::newRow("ended while idle") << S::idle << u"ENDED"_qs << 60 << false << S::idle;
    }

    void targetState()
    {
        QFETCH(SessionState, from);
        QFETCH(QString, type);
        QFETCH(int, startedAgo);
        QFETCH(bool, withPauseDate);
        QFETCH(SessionState, to);
        MachineFixture f;
        f.reach(from);
        // Reaching the start state logs effects of its own; without this the check on "ENDED"
        // would count them.
        f.log.clear();
        // The id and actor differ from those of the local session, so the freshness rule lets the
        // status through.
        SessionStatus s = status(type, u"p1"_qs, u"phone"_qs, f.app.clock.now().addSecs(-startedAgo), 1500);
        if (withPauseDate)
            s.pauseDate = f.app.clock.now().addSecs(-30);
        f.m().event(SessionEvent::overrideState(s, false));
        QVERIFY2(f.state() == to, qPrintable(toString(f.state())));
        QCOMPARE(f.m().sessionId(), u"p1"_qs);
        // Without a pause date the machine still shows the paused state, but its countdown is
        // started rather than paused.
        if (type == u"PAUSE_SESSION"_qs)
            QVERIFY(f.m().countdownTimer().state() ==
                    (withPauseDate ? CountdownTimer::State::Paused : CountdownTimer::State::Started));
        // The stop hook belongs to leaving a running session; an "ENDED" that arrives while idle
        // has no effects.
        if (type == u"ENDED"_qs)
            QCOMPARE(f.log.effects, from == S::idle ? QStringList() : QStringList{u"hook:stop_working"_qs});
        if (from == S::breathe)
            QCOMPARE(f.m().countdownTimer().totalSecond(), 1500.0);
    }

    void longBreakStatusMarksTheLongBreak_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<bool>("marked");
        QTest::newRow("30 min") << qint64(30) << true;
        QTest::newRow("15 min") << qint64(15) << false;
    }

    // The status starts now, so a marked long break carries exactly the current time.
    void longBreakStatusMarksTheLongBreak()
    {
        QFETCH(qint64, minutes);
        QFETCH(bool, marked);
        MachineFixture f;
        f.m().event(SessionEvent::overrideState(
            status(u"REST"_qs, u"p1"_qs, u"phone"_qs, f.app.clock.now(), minutes * 60), false));
        QCOMPARE(f.app.appState->lastLongBreakDate() == f.app.clock.now(), marked);
    }

    // A focus of 25 minutes abandoned after 10 and undone 5 seconds later resumes with 14:55 left.
    void undoRestoresTheAbandonedFocus()
    {
        MachineFixture f;
        f.startFocus();
        // 600 s before the abandon and 5 s after it both count: 1500 - 605 = 895. The time spent
        // abandoned is not given back.
        f.advance(600);
        f.m().event(SessionEvent(K::abandonSession));
        QVERIFY(f.state() == S::idle);
        // An abandoned focus is not written as a record.
        QVERIFY(f.log.records.isEmpty());
        QCOMPARE(f.toasts.messages().size(), 1);
        // A copy, so the action can be called later whatever happens to the fixture's list of
        // messages.
        const ToastMessage toast = f.toasts.messages().first();
        QCOMPARE(toast.title, std::optional<QString>(u"$undo_action"_qs));
        QCOMPARE(toast.message, u"$session_abandoned"_qs);
        // The record is in the defaults as well as in memory, which is what lets the offer outlast
        // a restart.
        QVERIFY(Defaults::parseData<AbandonSessionStatusUndoModel>(SessionMachineService::abandonSessionKey));

        f.advance(5);
        f.log.clear();
        toast.action();
        QVERIFY(f.state() == S::session);
        QCOMPARE(f.m().mainTask(), u"Write"_qs);
        QCOMPARE(qRound(f.m().countdownTimer().secondRemaining()), 895);
        QCOMPARE(f.log.effects.last(), u"status:SESSION"_qs);
        QVERIFY(!f.m().abandonSessionUndoModel());
        // Using the undo keeps the key but overwrites it with a JSON null, which then parses as no
        // record.
        QCOMPARE(Defaults::standard()->object(SessionMachineService::abandonSessionKey).toByteArray(),
                 QByteArray("null"));
        QVERIFY(
            !Defaults::parseData<AbandonSessionStatusUndoModel>(SessionMachineService::abandonSessionKey));
    }

    // 1440 s of focus and 120 s away make 1560, past the 1500 s length, so the undo lands in the
    // end state rather than in a running focus.
    void undoNearTheEndResumesAtTheEnd()
    {
        MachineFixture f;
        f.startFocus();
        f.advance(24 * 60);
        f.m().event(SessionEvent(K::abandonSession));
        f.advance(120);
        f.toasts.messages().first().action();
        QVERIFY(f.state() == S::session_end);
    }

    // Undo never replaces a newer running session unrecorded: it is ignored, and not offered again.
    void undoIsRefusedOnceSomethingElseRuns()
    {
        MachineFixture f;
        f.startFocus();
        f.advance(600);
        f.m().event(SessionEvent(K::abandonSession));
        // Taken before the next focus starts, as a user might still have the old toast on screen.
        const auto undo = f.toasts.messages().first().action;
        f.startFocus(u"Read"_qs);
        f.log.clear();
        undo();
        QVERIFY(f.state() == S::session);
        QCOMPARE(f.m().mainTask(), u"Read"_qs);
        // A refused undo sends neither a hook nor a status; the log was cleared after "Read" had
        // started.
        QVERIFY(f.log.effects.isEmpty());
        QVERIFY(!f.m().abandonSessionUndoModel());
    }

    // Two abandons keep only the second record, yet the first toast still carries and restores its own focus.
    void undoFromAnOlderToastRestoresItsFocus()
    {
        MachineFixture f;
        f.startFocus(u"Write"_qs);
        f.advance(600);
        f.m().event(SessionEvent(K::abandonSession));
        const auto first = f.toasts.messages().first().action;
        f.startFocus(u"Read"_qs);
        f.advance(300);
        f.m().event(SessionEvent(K::abandonSession));
        // There is one slot for the record, and the second abandon has overwritten the first.
        QCOMPARE(f.m().abandonSessionUndoModel()->sessionStatus.name, u"Read"_qs);
        // The machine is idle here, so the undo is not refused. "Write" began 900 s ago, which
        // leaves it short of its 1500 s and still running.
        first();
        QVERIFY(f.state() == S::session);
        QCOMPARE(f.m().mainTask(), u"Write"_qs);
        // Restoring either focus empties the slot, although the record in it was the one for
        // "Read".
        QVERIFY(!f.m().abandonSessionUndoModel());
    }

    // Both counts include the toast shown at the abandon itself. The window is open at its end: at
    // 14 s a second toast appears, at exactly 15 s none does.
    void toastWindow_data()
    {
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("toasts");
        QTest::newRow("14 s") << 14 << 2;
        QTest::newRow("15 s") << 15 << 1;
    }

    // The toast comes with the abandon, and again when the app comes forward within 15 seconds, also after a
    // restart.
    void toastWindow()
    {
        QFETCH(int, after);
        QFETCH(int, toasts);
        MachineFixture f;
        f.m().event(SessionEvent::takeRest({}));
        f.advance(60);
        f.m().event(SessionEvent(K::abandonSession));
        // The new machine has to find the record in the defaults. The toast list lives in the
        // fixture and keeps its first message.
        f.make();
        f.advance(after);
        f.m().maybeShowAbandonedSessionNotification();
        QCOMPARE(f.toasts.messages().size(), toasts);
        // Only the toast has a time limit; the record is still there after 15 s.
        QVERIFY(f.m().abandonSessionUndoModel());
    }

    void abandonWhileBreathingKeepsNoRecord()
    {
        MachineFixture f;
        // With false the focus stops at the breathing step, so no focus time has run that an undo
        // could bring back.
        f.startFocus(u"Write"_qs, false);
        f.m().event(SessionEvent(K::abandonSession));
        QVERIFY(f.state() == S::idle);
        QVERIFY(!f.m().abandonSessionUndoModel());
        QVERIFY(f.toasts.messages().isEmpty());
    }

    // A record the defaults refused is not offered: a restart would not find it, and the undo would rest on
    // nothing stored. The refusal is reported.
    void undoRecordThatWasNotStoredIsNotOffered()
    {
        MachineFixture f;
        f.startFocus();
        f.advance(600);
        // A domain whose lock file cannot be opened (a folder is in its place) takes no assignment.
        QTemporaryDir dir;
        // The folder takes the name of the lock file beside blocked.json.
        QVERIFY(QDir(dir.path()).mkdir(u"blocked.json.lock"_qs));
        const auto kept = UserDefaults::standard();
        // Swapped in only after the focus has started, so the abandon is the step that meets the
        // blocked store.
        UserDefaults::setStandard(std::make_shared<UserDefaults>(dir.filePath(u"blocked.json"_qs)));
        // Puts the shared defaults back even when a QVERIFY returns early, so later tests do not
        // inherit the blocked store. Declared after dir, it runs before the folder is deleted.
        const auto restore = qScopeGuard([&kept] { UserDefaults::setStandard(kept); });
        // Both messages must be announced before the event that causes them; Qt Test also fails
        // the test if one never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"lock file cannot be opened"_qs));
        QTest::ignoreMessage(QtWarningMsg, "The abandoned session's undo record could not be stored");
        f.m().event(SessionEvent(K::abandonSession));
        // The abandon itself goes through; only the offer to undo it is withheld.
        QVERIFY(f.state() == S::idle);
        QVERIFY(!f.m().abandonSessionUndoModel());
        QVERIFY(f.toasts.messages().isEmpty());
        // Asking again must not bring up a toast either, since there is no record behind it.
        f.m().maybeShowAbandonedSessionNotification();
        QVERIFY(f.toasts.messages().isEmpty());
    }

    void hookDocuments()
    {
        MachineFixture f;
        f.startFocus();
        f.advance(60);
        // The first toggle pauses and the second resumes, which leaves one entry in the meta list
        // of the end document.
        f.m().event(SessionEvent(K::togglePauseTimer));
        f.m().event(SessionEvent(K::togglePauseTimer));
        f.m().event(SessionEvent::stopWorking({true}));
        const QJsonObject start = hookDocument(f, AppleScriptHook::Intent::sessionStart);
        const QJsonObject pause = hookDocument(f, AppleScriptHook::Intent::sessionPause);
        const QJsonObject end = hookDocument(f, AppleScriptHook::Intent::sessionEnd);
        // QJsonObject returns its keys sorted, so the expected lists are alphabetical. A new field
        // has to be added at its sorted place.
        QCOMPARE(start.keys(),
                 (QStringList{u"category"_qs, u"duration_second"_qs, u"from_another_device"_qs, u"meta"_qs,
                              u"notes"_qs, u"passed_second"_qs, u"start_date"_qs, u"title"_qs, u"type"_qs}));
        QCOMPARE(start.value(u"category"_qs).toObject().keys(),
                 (QStringList{u"hex_color"_qs, u"id"_qs, u"status"_qs, u"title"_qs}));
        QCOMPARE(start.value(u"type"_qs).toString(), u"partialFocus"_qs);
        // The two dates exclude each other: a pause document has no end date and an end document
        // no pause date. The start document above has neither.
        QVERIFY(pause.contains(u"pause_date"_qs) && !pause.contains(u"end_date"_qs));
        QVERIFY(end.contains(u"end_date"_qs) && !end.contains(u"pause_date"_qs));
        QCOMPARE(end.value(u"meta"_qs).toArray().size(), 1);
        for (const auto& call : f.log.hooks)
            QVERIFY(!call.alwaysRun);
    }

    void hookSecondsAreTruncated()
    {
        MachineFixture f;
        f.startFocus();
        // 1,499,500 ms is half a second before the end. Rounding would report 1500 s passed, the
        // full length; cutting gives 1499.
        f.app.clock.advance(1500 * 1000 - 500);
        const SessionMetadataShortcutPayload p =
            f.m().currentStateToPayload(CurrentStateToPayloadVariant::base, false);
        QCOMPARE(p.durationSecond, qint64(1500));
        QCOMPARE(p.passedSecond, qint64(1499));
    }

    void appBlocking_data()
    {
        QTest::addColumn<SessionState>("from");
        QTest::addColumn<QString>("app");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("script");
        QTest::newRow("focus list in a focus") << S::session << u"com.chat"_qs << true << false;
        QTest::newRow("break list in a focus") << S::session << u"com.game"_qs << false << true;
        // The break list already holds at the end of a focus because
        // alsoBreakAppBlockerOnSessionEnd is set below.
        QTest::newRow("break list at the focus end") << S::session_end << u"com.game"_qs << true << false;
        // Identifiers are matched exactly, so this one is not hidden and the website step goes on
        // to run the script.
        QTest::newRow("other letter case") << S::session << u"com.CHAT"_qs << false << true;
        // The app itself stops both steps, whatever the lists say.
        QTest::newRow("the app itself") << S::session << u"com.quorvel.kairu"_qs << false << false;
        QTest::newRow("idle") << S::idle << u"com.chat"_qs << false << false;
    }

    // "com.chat" is on the focus list and "com.game" on the break list, while only focus has
    // website blocking. A row therefore tells which list applied and whether the second step was
    // reached.
    void appBlocking()
    {
        QFETCH(SessionState, from);
        QFETCH(QString, app);
        QFETCH(bool, hidden);
        QFETCH(bool, script);
        MachineFixture f;
        Profile profile = SettingModelContainer::DEFAULT_PROFILE();
        profile.setting.enableSessionAppBlocker = true;
        profile.setting.sessionBundleIdentifiersToBlock =
            QStringList{u"com.chat"_qs, u"COM.QUORVEL.KAIRU"_qs};
        profile.setting.enableBreakAppBlocker = true;
        profile.setting.breakBundleIdentifiersToBlock = QStringList{u"com.game"_qs};
        profile.setting.alsoBreakAppBlockerOnSessionEnd = true;
        profile.setting.enableSessionWebsiteBlocker = true;
        f.container->setProfiles({profile});
        f.reach(from);
        // Drops whatever entering the phase logged, so the checks see only what the activation
        // caused.
        f.log.clear();
        f.workspace.activate(RunningApplication{app, std::nullopt, 1});
        QCOMPARE(f.log.side.contains(u"hide:"_qs + app), hidden);
        // A hidden app skips the website step; otherwise the script follows the phase.
        QCOMPARE(f.log.side.contains(u"blocker:script"_qs), script);
    }

    void websiteListsAtTheFocusEnd()
    {
        MachineFixture f;
        Profile profile = SettingModelContainer::DEFAULT_PROFILE();
        profile.setting.enableSessionWebsiteBlocker = true;
        profile.setting.sessionWebsiteToDeny = u"news.example"_qs;
        profile.setting.enableBreakWebsiteBlocker = true;
        profile.setting.breakWebsiteToDeny = u"mail.example"_qs;
        profile.setting.alsoBreakWebsiteBlockerOnSessionEnd = true;
        f.container->setProfiles({profile});
        f.startFocus();
        QCOMPARE(f.m().websitesToBlock(), u"news.example"_qs);
        // 1501 s, one past the 25 minutes, to be in the end state.
        f.advance(25 * 60 + 1);
        // Both lists apply at once, focus entries first, joined by a line break; the break list
        // joins because of the flag set above.
        QCOMPARE(f.m().websitesToBlock(), u"news.example\nmail.example"_qs);
    }

    void construction_data()
    {
        // A QVariant column, so that a row can store a missing value or one of the wrong type. The
        // text "12" is not converted: anything but a number falls back to 8 in these rows.
        QTest::addColumn<QVariant>("storedTarget");
        QTest::addColumn<qint64>("target");
        QTest::newRow("missing") << QVariant() << qint64(8);
        QTest::newRow("text") << QVariant(u"12"_qs) << qint64(8);
        QTest::newRow("whole number") << QVariant(qint64(12)) << qint64(12);
    }

    void construction()
    {
        QFETCH(QVariant, storedTarget);
        QFETCH(qint64, target);
        // The second false leaves onboarding undone, so the first machine starts in that state.
        MachineFixture f(false, false);
        QVERIFY(f.state() == S::onboarding);
        Defaults::standard()->set(SessionMachineService::dailyStreakTargetKey, storedTarget);
        Defaults::standard()->setString(SessionMachineService::originActorIdKey, u"old"_qs);
        DefaultsRepositories::onboardingRepository()->save(true);
        // The stored values are put in place first because the new machine picks them up while it
        // is built.
        f.make();
        QVERIFY(f.state() == S::idle);
        QCOMPARE(f.m().dailyStreakTarget(), target);
        // The stored actor "old" does not survive construction: the machine starts as its own
        // device.
        QCOMPARE(f.m().originActorId(), u"this-device"_qs);
    }

    void freeActiveSessionUpdates()
    {
        MachineFixture f;
        f.startFocus();
        QSignalSpy published(&f.m(), &SessionMachineObservable::activeSessionChanged);
        // The fields left as nullopt stay as they are, so only the notes change and one signal is
        // sent.
        f.m().updateFreeActiveSession({std::nullopt, std::nullopt, u"n"_qs});
        QCOMPARE(published.size(), 1);
        QCOMPARE(f.m().mainTask(), u"Write"_qs);
        QCOMPARE(f.m().formReflectNotes(), u"n"_qs);
        // Blank text is not the same as nullopt: it clears the name, and the display then shows a
        // dash.
        f.m().updateFreeActiveSession({u"   "_qs, std::nullopt, std::nullopt});
        QCOMPARE(f.m().mainTask(), QString());
        QCOMPARE(f.m().displayedMainTaskName(), u"—"_qs);

        TodoStruct todo;
        todo.title = u"Todo"_qs;
        InitFocusParams p;
        p.variant = todo;
        p.skipBreathe = true;
        f.m().event(SessionEvent::stopWorking({true}));
        f.m().event(SessionEvent::initFocus(p));
        f.m().updateFreeActiveSession({u"x"_qs, std::nullopt, u"y"_qs});
        QCOMPARE(f.m().mainTask(), u"Todo"_qs);
        // A todo session keeps its notes; its intention stays the todo's.
        QCOMPARE(f.m().formReflectNotes(), u"y"_qs);
    }

    void menubarRefreshes()
    {
        MachineFixture f;
        // Only a commit that touches sessions refreshes the menu bar; one for projects leaves the
        // log empty.
        f.publisher.commitEventSucceeds({u"PROJECT"_qs});
        QVERIFY(f.log.side.isEmpty());
        f.publisher.commitEventSucceeds({u"SESSION"_qs});
        QCOMPARE(f.log.side, (QStringList{u"menubar:reset"_qs, u"menubar:focus:idle"_qs}));
        f.log.clear();
        // Three quick changes are gathered into one refresh, due 50 ms later: nothing at 49 ms, a
        // single entry one millisecond after.
        for (bool on : {true, false, true})
            f.app.appState->setShowTotalFocusTimeTodayOnMenubar(on);
        f.app.scheduler.advance(std::chrono::milliseconds(49));
        QVERIFY(f.log.side.isEmpty());
        f.app.scheduler.advance(std::chrono::milliseconds(1));
        QCOMPARE(f.log.side.count(u"menubar:focus:idle"_qs), 1);
    }
};

QTEST_MAIN(TestMachineRestore)
#include "test_machine_restore.moc"
