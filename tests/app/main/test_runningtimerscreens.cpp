/*
 * Checks the logic behind the working and rest timer screens: what their handlers ask of the timer
 * service, which usage events they record, whether the pop-up stays open, and which texts and
 * faces are derived from a session state. Most tests are table-driven, with a _data slot supplying
 * rows that the slot of the same name fetches by column name. Handler tests bring a real state
 * machine to the wanted state first, then run a single action and compare the recorded calls and
 * events. The remaining tests pass fixed inputs to free functions, so their results do not depend
 * on the wall clock.
 */
#include "MiniPlayerFixture.h"

#include "app/main/RunningTimerScreens.h"
#include "app/model/Localization.h"
#include "app/model/date/DateFormatter.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::test;

// QTest::addColumn needs SessionState to be a metatype before it can hold it in a column. The
// macro has to sit at global scope, so it comes before the unnamed namespace and spells out the
// full type name.
Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

using S = SessionState;
using Src = UsageInstrumentation::Source;

// Both screens' handlers over the real machine and app state, with a timer service that records and can
// refuse.
struct Screens
{
    // Background sound starts switched on in every test that uses this struct. The sound rows rely
    // on it: a toggle from true must give false, so their expected event says enabled: false.
    Screens() { f.appState().setPlayBackgroundNoiseOnSession(true); }

    // Builds a fresh handler object on each call from the fixture's timer, recorder, app state and
    // store. What a test sets on the fixture between two calls, such as refuse, therefore reaches
    // the next handler without any rewiring.
    WorkingScreenHandlers working() { return {f.timer, f.instr, f.appState(), f.store()}; }
    RestScreenHandlers rest() { return {f.timer, f.instr, f.appState(), f.store()}; }
    void openPopup()
    {
        // The factory returns no widget because the tests ask just whether a pop-up type is set.
        // Building a real QWidget would need a QApplication, which this program does not create.
        f.appState().setRunningTimerPopupType(
            RunningTimerPopupType::anyView([](QWidget*) { return nullptr; }));
    }
    bool popupOpen() const { return f.machine.app.appState->runningTimerPopupType().has_value(); }

    MiniPlayerFixture f;
};

using Handler = std::function<void(Screens&)>;

// Maps the names used in the handler column to calls, because a table row can store a string but
// not a handler call on an object that does not exist yet. Each entry also fixes the source
// argument; buttons and keyboard shortcuts are mixed, so an expected event shows that the source
// passed in is the one recorded.
const QMap<QString, Handler>& handlerTable()
{
    // Built once on the first call and kept for the whole run, which makes returning a reference
    // valid.
    static const QMap<QString, Handler> table{
        {"playOrPause", [](Screens& s) { s.working().handlePlayOrPause(); }},
        {"break", [](Screens& s) { s.working().handleBreak(Src::WorkingViewButton); }},
        {"stopWorking", [](Screens& s) { s.working().handleStopWorking(Src::WorkingViewButton); }},
        {"abandonSession",
         [](Screens& s) { s.working().handleAbandonSession(Src::WorkingViewKeyboardShortcut); }},
        {"repeatSession", [](Screens& s) { s.working().handleRepeatSession(Src::WorkingViewButton); }},
        {"session+5", [](Screens& s) { s.working().handleIncrementBy5(Src::WorkingViewKeyboardShortcut); }},
        {"session-5", [](Screens& s) { s.working().handleDecrementBy5(Src::WorkingViewButton); }},
        {"sessionSound", [](Screens& s) { s.working().handleToggleBackgroundSound(Src::WorkingViewButton); }},
        {"startSession", [](Screens& s) { s.rest().handleStartSession(Src::BreakViewStartButton); }},
        {"finishBreak", [](Screens& s) { s.rest().handleFinishBreak(Src::BreakViewFinishButton); }},
        {"abandonBreak", [](Screens& s) { s.rest().handleAbandonBreak(Src::BreakViewFinishButton); }},
        {"break+5", [](Screens& s) { s.rest().handleIncrementBy5(Src::BreakViewButton); }},
        {"break-5", [](Screens& s) { s.rest().handleDecrementBy5(Src::BreakViewKeyboardShortcut); }},
        {"breakSound",
         [](Screens& s) { s.rest().handleToggleBackgroundSound(Src::RestViewBackgroundSoundToggleButton); }},
    };
    return table;
}

// The time must carry its own zone suffix: "09:00:00Z" becomes 2024-03-04 09:00 UTC. Without the
// Z, Qt would read it as local time and the instant would depend on the machine.
QDateTime at(const QString& time)
{
    return QDateTime::fromString(QStringLiteral("2024-03-04T") + time, Qt::ISODate);
}

} // namespace

// QtTest runs the private slots itself. A test with a matching _data slot runs once per row; the
// three without one are single scenarios. The class holds no fields, so nothing carries over from
// one row to the next through it.
class TestRunningTimerScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before all other slots, and a failure here stops the rest from running.
    // The expected "Paused" and "now" in the deadline rows depend on the translations being
    // installed by then.
    void initTestCase() { QVERIFY(installTranslations(*QCoreApplication::instance())); }
    void handlers_data();
    void handlers();
    void startFromBreakTakesTheIntention();
    void argumentFreeBreakAndStop();
    void endSessionItems_data();
    void endSessionItems();
    void deadlineTexts_data();
    void deadlineTexts();
    void workingFaces_data();
    void workingFaces();
    void restFaces_data();
    void restFaces();
    void restClockTruncates();
    void quickSetting_data();
    void quickSetting();
};

void TestRunningTimerScreens::handlers_data()
{
    // The columns fall into inputs (state, handler, refuse) and outcomes (calls, events,
    // popupOpen). Values in a row are streamed in this same order, and each type must match its
    // column exactly.
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("popupOpen");

    // Stands for both "no command sent" and "no event recorded". A refused command still appears
    // in calls, because the service was asked, but its events column is none.
    const QStringList none;
    // The enabled property tells whether the session is being paused, not whether it runs: pausing
    // from session gives true, resuming from session_paused gives false. Both directions send the
    // same togglePause command.
    QTest::newRow("pause: enabled true, no source")
        << S::session << "playOrPause" << false << QStringList{"togglePause"}
        << QStringList{"PauseSession {enabled: true}"} << true;
    QTest::newRow("resume: enabled false")
        << S::session_paused << "playOrPause" << false << QStringList{"togglePause"}
        << QStringList{"PauseSession {enabled: false}"} << true;
    QTest::newRow("pause refused") << S::session << "playOrPause" << true << QStringList{"togglePause"}
                                   << none << true;
    // Commands that leave the current session, such as break, finish, abandon and repeat, close
    // the pop-up once accepted. When refused they leave it open, as the next row shows.
    QTest::newRow("break closes the pop-up")
        << S::session << "break" << false << QStringList{"startBreak"}
        << QStringList{"TakeABreak {source: WorkingViewButton}"} << false;
    QTest::newRow("break refused keeps it")
        << S::session << "break" << true << QStringList{"startBreak"} << none << true;
    QTest::newRow("finish") << S::session << "stopWorking" << false << QStringList{"stopWorking"}
                            << QStringList{"StopWorking {source: WorkingViewButton}"} << false;
    QTest::newRow("abandon by key") << S::session_end << "abandonSession" << false
                                    << QStringList{"abandonSession"}
                                    << QStringList{"AbandonSession {source: WorkingViewKeyboardShortcut}"}
                                    << false;
    QTest::newRow("abandon refused") << S::session << "abandonSession" << true
                                     << QStringList{"abandonSession"} << none << true;
    QTest::newRow("repeat") << S::session_end << "repeatSession" << false << QStringList{"repeatSession"}
                            << QStringList{"RepeatSession {source: WorkingViewButton}"} << false;
    QTest::newRow("+5 keeps the pop-up")
        << S::session << "session+5" << false << QStringList{"incrementBy5"}
        << QStringList{"IncrementSessionBy {source: WorkingViewKeyboardShortcut, value: 5}"} << true;
    // The direction is carried by the event name, so value stays 5 for a decrement as well; a sum
    // over the events must take the sign from the name.
    QTest::newRow("-5 records a positive 5")
        << S::session << "session-5" << false << QStringList{"decrementBy5"}
        << QStringList{"DecrementSessionBy {source: WorkingViewButton, value: 5}"} << true;
    QTest::newRow("+5 refused") << S::session << "session+5" << true << QStringList{"incrementBy5"} << none
                                << true;
    // The sound toggle changes the app state and never asks the timer service, so calls stays
    // empty and the refuse flag in the following row makes no difference.
    QTest::newRow("sound: no command, the new value")
        << S::session << "sessionSound" << false << none
        << QStringList{"SetBackgroundSound {enabled: false, source: WorkingViewButton}"} << true;
    QTest::newRow("sound is not a command: refusals do not matter")
        << S::session_paused << "sessionSound" << true << none
        << QStringList{"SetBackgroundSound {enabled: false, source: WorkingViewButton}"} << true;

    // Unlike finishing or abandoning the break, starting a session from it leaves the pop-up open
    // even when the command is accepted.
    QTest::newRow("start from the break")
        << S::rest << "startSession" << false << QStringList{"startSession"}
        << QStringList{"StartSession {source: BreakViewStartButton}"} << true;
    QTest::newRow("start refused") << S::rest << "startSession" << true << QStringList{"startSession"} << none
                                   << true;
    // Ending a break reuses the session commands. Finishing sends stopWorking and records
    // StopWorking, told apart from a work session by its source alone, while abandoning sends
    // abandonSession but records its own AbandonBreak event.
    QTest::newRow("finish the break") << S::rest_end << "finishBreak" << false << QStringList{"stopWorking"}
                                      << QStringList{"StopWorking {source: BreakViewFinishButton}"} << false;
    QTest::newRow("finish refused keeps the pop-up")
        << S::rest << "finishBreak" << true << QStringList{"stopWorking"} << none << true;
    QTest::newRow("abandon item carries the finish source")
        << S::rest << "abandonBreak" << false << QStringList{"abandonSession"}
        << QStringList{"AbandonBreak {source: BreakViewFinishButton}"} << false;
    QTest::newRow("abandon break refused")
        << S::rest << "abandonBreak" << true << QStringList{"abandonSession"} << none << true;
    QTest::newRow("break +5") << S::rest << "break+5" << false << QStringList{"incrementBy5"}
                              << QStringList{"IncrementBreakBy {source: BreakViewButton, value: 5}"} << true;
    QTest::newRow("break -5 by key")
        << S::rest << "break-5" << false << QStringList{"decrementBy5"}
        << QStringList{"DecrementBreakBy {source: BreakViewKeyboardShortcut, value: 5}"} << true;
    QTest::newRow("break -5 refused")
        << S::rest_end << "break-5" << true << QStringList{"decrementBy5"} << none << true;
    QTest::newRow("break sound")
        << S::rest << "breakSound" << false << none
        << QStringList{"SetBackgroundSound {enabled: false, source: RestViewBackgroundSoundToggleButton}"}
        << true;
}

void TestRunningTimerScreens::handlers()
{
    QFETCH(SessionState, state);
    QFETCH(QString, handler);
    QFETCH(bool, refuse);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, events);
    QFETCH(bool, popupOpen);

    Screens s;
    // The order matters. Reaching the state comes first, then the events gathered on the way are
    // dropped, and the pop-up is opened last so that no transition can have closed it. Refusal is
    // switched on just before the action. The calls list is not cleared, so the exact comparison
    // below also requires that the setup left it empty.
    s.f.machine.reach(state);
    QVERIFY(s.f.store().state() == state);
    s.f.instr.events.clear();
    s.openPopup();
    s.f.timer.refuse = refuse;

    // A handler name missing from the table yields an empty std::function, and calling that
    // throws, so a misspelt row cannot pass unnoticed.
    handlerTable().value(handler)(s);

    QCOMPARE(s.f.timer.calls, calls);
    QCOMPARE(s.f.events(), events);
    QCOMPARE(s.popupOpen(), popupOpen);
    // The expected strings show "value: 5" and "enabled: true" without their types. These checks
    // pin the stored types to int and bool, so a double 5 or a text "true" would fail.
    for (const auto& [name, properties] : s.f.instr.events) {
        if (properties.contains(QStringLiteral("value")))
            QCOMPARE(properties.value(QStringLiteral("value")).metaType(), QMetaType::fromType<int>());
        if (properties.contains(QStringLiteral("enabled")))
            QCOMPARE(properties.value(QStringLiteral("enabled")).metaType(), QMetaType::fromType<bool>());
    }
    // Matches sessionSound and breakSound. For them the event alone is not enough: the setting
    // itself must have gone from true to false.
    if (handler.endsWith(QStringLiteral("Sound")))
        QCOMPARE(s.f.appState().playBackgroundNoiseOnSession(), false);
}

void TestRunningTimerScreens::startFromBreakTakesTheIntention()
{
    Screens s;
    s.f.machine.reach(S::rest);
    s.rest().handleStartSession(Src::BreakViewKeyboardShortcut);

    // Checked before the dereferences below, since QVERIFY leaves the function on failure and an
    // empty optional is then never read.
    QVERIFY(s.f.timer.lastStart.has_value());
    StartSessionParams expected;
    expected.variant = StartSessionParams::Variant::free;
    expected.title = s.f.store().mainTask();
    expected.skipBreathe = false;
    QCOMPARE(*s.f.timer.lastStart, expected);
    // The comparison above would also pass if both sides shared some default project or duration.
    // This line requires that the two fields are really unset.
    QVERIFY(!s.f.timer.lastStart->projectId && !s.f.timer.lastStart->durationSecond);
}

void TestRunningTimerScreens::argumentFreeBreakAndStop()
{
    // One object serves both calls, because the service keeps the last break and the last stop in
    // separate fields and the second call does not overwrite the first.
    Screens s;
    s.f.machine.reach(S::session);
    s.working().handleBreak(Src::WorkingViewButton);
    s.working().handleStopWorking(Src::WorkingViewButton);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QVERIFY(s.f.timer.lastBreak == (TakeRestParams{std::nullopt, std::nullopt, false}));
    QVERIFY(s.f.timer.lastStop == StopWorkingParams{false});
}

void TestRunningTimerScreens::endSessionItems_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<qint64>("msSinceStart");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QString>("items");

    // Start times are offsets in milliseconds around the 30 s limit. At 30'000 just abandoning is
    // offered and at 30'001 the full list appears, so the limit is exclusive and must be compared
    // in milliseconds: cut to whole seconds, both values would be 30.
    QTest::newRow("just started") << S::session << qint64(0) << false << "abandon";
    QTest::newRow("30 s is still just started") << S::session << qint64(30'000) << false << "abandon";
    QTest::newRow("past 30 s") << S::session << qint64(30'001) << false << "break finish abandon";
    QTest::newRow("31 s") << S::session << qint64(31'000) << false << "break finish abandon";
    // Taking a break is offered while the session runs, but not when it is paused or has ended.
    QTest::newRow("paused: no break") << S::session_paused << qint64(31'000) << false << "finish abandon";
    QTest::newRow("ended: no break") << S::session_end << qint64(3'600'000) << false << "finish abandon";
    QTest::newRow("paused, just started") << S::session_paused << qint64(5'000) << false << "abandon";
    // The debug flag lifts the 30 s wait but not the state rule: at 1 s a running session gets all
    // three items, a paused one still has no break.
    QTest::newRow("debug: all at once") << S::session << qint64(1'000) << true << "break finish abandon";
    QTest::newRow("debug, paused") << S::session_paused << qint64(1'000) << true << "finish abandon";
}

void TestRunningTimerScreens::endSessionItems()
{
    QFETCH(SessionState, state);
    QFETCH(qint64, msSinceStart);
    QFETCH(bool, debug);
    QFETCH(QString, items);

    const QDateTime start = at(QStringLiteral("09:00:00Z"));
    QStringList names;
    // The kairu:: prefix is required, because inside this member function the plain name finds the
    // test slot instead of the free function.
    for (const EndSessionItem item :
         kairu::endSessionItems(state, start, start.addMSecs(msSinceStart), debug)) {
        switch (item) {
        case EndSessionItem::takeABreak:
            names << QStringLiteral("break");
            break;
        case EndSessionItem::finishSession:
            names << QStringLiteral("finish");
            break;
        case EndSessionItem::abandonSession:
            names << QStringLiteral("abandon");
            break;
        }
    }
    // Joining the names makes the order count as well: "finish break abandon" would fail where
    // "break finish abandon" is expected.
    QCOMPARE(names.join(QLatin1Char(' ')), items);
}

void TestRunningTimerScreens::deadlineTexts_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<double>("pauseBuffer");
    QTest::addColumn<QString>("end");

    // The end as an ISO time, or the text that replaces it.
    QTest::newRow("running: start plus length") << S::session << 0.0 << "09:25:00Z";
    // The length is 1500 s, or 25 minutes, so 09:00 ends at 09:25. A pause buffer of 150 s adds 2
    // min 30 s and gives 09:27:30.
    QTest::newRow("resumed: moved by the pauses") << S::session << 150.0 << "09:27:30Z";
    QTest::newRow("paused") << S::session_paused << 150.0 << "Paused";
    QTest::newRow("ended: lower-cased now") << S::session_end << 0.0 << "now";
    // The buffer of 150 is in the row to show that it has no effect: the rest function does not
    // take one, and the end stays at 09:25.
    QTest::newRow("break: start plus length, pauses ignored") << S::rest << 150.0 << "09:25:00Z";
    QTest::newRow("break ended") << S::rest_end << 0.0 << "now";
}

void TestRunningTimerScreens::deadlineTexts()
{
    QFETCH(SessionState, state);
    QFETCH(double, pauseBuffer);
    QFETCH(QString, end);

    const QDateTime start = at(QStringLiteral("09:00:00Z"));
    // A trailing Z marks a time to be formatted; "Paused" and "now" are taken as they stand. Times
    // pass through the same formatter as the start, so the expectation follows the locale and time
    // zone of the machine.
    const QString endText = end.endsWith(u'Z') ? localizedStringTime(at(end)) : end;
    const QString expected = localizedStringTime(start) + QStringLiteral(" → ") + endText;
    const QString text = isRest(state) ? restDeadlineText(state, start, 1500)
                                       : workingDeadlineText(state, start, 1500, pauseBuffer);
    QCOMPARE(text, expected);
}

void TestRunningTimerScreens::workingFaces_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("todo");
    QTest::addColumn<QString>("icons");
    QTest::addColumn<bool>("white");
    QTest::addColumn<double>("saturation");
    QTest::addColumn<bool>("endDial");
    QTest::addColumn<double>("background");

    // The icons column lists the three buttons from first to last. While the session runs or is
    // paused, the first two are sound and pause or play; once it has ended they become repeat and
    // break, and the square stays in third place.
    QTest::newRow("running") << S::session << true << true << "volume-2 pause square" << false << 1.0 << false
                             << 0.0;
    QTest::newRow("paused, sound off: grey dial")
        << S::session_paused << false << true << "volume-x play square" << false << 0.0 << false << 0.0;
    QTest::newRow("ended, todos on") << S::session_end << true << true << "repeat coffee square" << true
                                     << 1.0 << true << 1.0;
    QTest::newRow("ended, todos off")
        << S::session_end << true << false << "repeat coffee square" << true << 1.0 << true << 0.0;
}

void TestRunningTimerScreens::workingFaces()
{
    QFETCH(SessionState, state);
    QFETCH(bool, sound);
    QFETCH(bool, todo);
    QFETCH(QString, icons);
    QFETCH(bool, white);
    QFETCH(double, saturation);
    QFETCH(bool, endDial);
    QFETCH(double, background);

    const WorkingFace face = workingFace(state, sound, todo);
    QStringList names;
    for (const TimerScreenButtonFace& button : face.buttons) {
        names << button.icon;
        QCOMPARE(button.white, white);
    }
    // Comes before the indexed checks on purpose of safety in order: with fewer than three buttons
    // the joined text differs and the function returns before buttons[2] is read.
    QCOMPARE(names.join(QLatin1Char(' ')), icons);
    QCOMPARE(face.buttons[0].scale, 0.85);
    QCOMPARE(face.buttons[1].scale, 1.0);
    QCOMPARE(face.buttons[2].scale, 0.85);
    QCOMPARE(face.white, white);
    QCOMPARE(face.dialSaturation, saturation);
    QCOMPARE(face.sessionEndDial, endDial);
    QCOMPARE(face.backgroundOpacity, background);
}

void TestRunningTimerScreens::restFaces_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("todo");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("countsUp");
    QTest::addColumn<double>("veil");
    QTest::addColumn<QString>("volume");

    // The veil is 0.2 during the break and 0.6 after it, and counting up starts with the ended
    // state. Titles are compared as the raw "$" strings, not as translated text.
    QTest::newRow("running break") << S::rest << true << true << "$taking_a_break" << false << 0.2
                                   << "volume-2";
    QTest::newRow("ended break, sound off")
        << S::rest_end << false << true << "$break_ended" << true << 0.6 << "volume-x";
    QTest::newRow("no backdrop without todos")
        << S::rest << true << false << "$taking_a_break" << false << 0.2 << "volume-2";
}

void TestRunningTimerScreens::restFaces()
{
    QFETCH(SessionState, state);
    QFETCH(bool, sound);
    QFETCH(bool, todo);
    QFETCH(QString, title);
    QFETCH(bool, countsUp);
    QFETCH(double, veil);
    QFETCH(QString, volume);

    const RestFace face = restFace(state, sound, todo);
    QCOMPARE(face.title, title);
    QCOMPARE(face.countsUp, countsUp);
    QCOMPARE(face.backdrop, todo);
    QCOMPARE(face.veilOpacity, veil);
    QCOMPARE(face.buttons[0].icon, volume);
    QCOMPARE(face.buttons[1].action, TimerScreenButtonAction::startSession);
    for (const TimerScreenButtonFace& button : face.buttons)
        QVERIFY(button.white);
}

void TestRunningTimerScreens::restClockTruncates()
{
    MiniPlayerFixture f;
    f.machine.reach(S::rest);
    const double remaining = f.store().countdownTimer().secondRemaining();
    f.advanceMs(500);
    // Half a second must already cost a full one: from 300.0 the timer goes to 299.5, which
    // truncates to 299, whereas rounding would still show 300. This holds as long as the starting
    // value has a fraction below one half.
    QCOMPARE(restClockSeconds(S::rest, f.store().countdownTimer()), qint64(remaining) - 1);

    // Once over, the clock counts up.
    f.machine.advance(10 * 60);
    QVERIFY(f.store().state() == S::rest_end);
    const qint64 ended = restClockSeconds(S::rest_end, f.store().countdownTimer());
    f.machine.advance(3);
    QCOMPARE(restClockSeconds(S::rest_end, f.store().countdownTimer()), ended + 3);
}

void TestRunningTimerScreens::quickSetting_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("source");

    // Breathe shares the "session" slot, while the two ended states have slots of their own. The
    // source follows the screen: states of the working screen report the working source, rest and
    // rest_end the rest one.
    QTest::newRow("breathe") << S::breathe << "session"
                             << "WorkingViewQuickSettingBackgroundSoundToggleButton";
    QTest::newRow("session") << S::session << "session"
                             << "WorkingViewQuickSettingBackgroundSoundToggleButton";
    QTest::newRow("session_end") << S::session_end << "session_end"
                                 << "WorkingViewQuickSettingBackgroundSoundToggleButton";
    QTest::newRow("rest") << S::rest << "rest"
                          << "RestViewQuickSettingBackgroundSoundToggleButton";
    QTest::newRow("rest_end") << S::rest_end << "rest_end"
                              << "RestViewQuickSettingBackgroundSoundToggleButton";
    // States without a slot have an empty source, which the test reads as "no event expected".
    QTest::newRow("paused: no slot, no event") << S::session_paused << ""
                                               << "";
    QTest::newRow("idle") << S::idle << ""
                          << "";
    QTest::newRow("reflecting") << S::session_reflect << ""
                                << "";
}

// What the switch records sees the setting as it was: the event goes out before the write.
class SettingAtTrack final : public Instrumentable
{
public:
    explicit SettingAtTrack(const AppState& appState) : m_appState(appState) {}
    using Instrumentable::track;
    // Notes the setting at the moment of the call, which a plain event list could not show.
    // Declaring this override hides the other track overloads of the base class, so the using line
    // above brings them back.
    void track(UsageInstrumentation::EventName name, std::optional<QVariantMap> properties) override
    {
        events.append({name, properties.value_or(QVariantMap())});
        settingAtTrack << m_appState.playBackgroundNoiseOnSession();
    }
    QList<QPair<UsageInstrumentation::EventName, QVariantMap>> events;
    QList<bool> settingAtTrack;

private:
    // Held by reference so that each read sees the live value; the app state must therefore
    // outlive this recorder.
    const AppState& m_appState;
};

void TestRunningTimerScreens::quickSetting()
{
    QFETCH(SessionState, state);
    QFETCH(QString, slot);
    QFETCH(QString, source);
    const std::optional<BackgroundNoise> soundSlot = toBackgroundNoise(state);
    QCOMPARE(soundSlot ? toString(*soundSlot) : QString(), slot);

    Screens s;
    AppState& appState = s.f.appState();
    // Declared after the Screens object that owns the app state, so it is destroyed first. It
    // takes the place of the fixture's own recorder in this test.
    SettingAtTrack instr(appState);
    setBackgroundSoundFromQuickSetting(appState, instr, state, false);
    // Holds for all states, including those without a slot: the setting is written even when no
    // event goes out.
    QCOMPARE(appState.playBackgroundNoiseOnSession(), false);
    if (source.isEmpty()) {
        QVERIFY(instr.events.isEmpty());
        return;
    }
    QCOMPARE(instr.events.size(), 1);
    QVERIFY(instr.events[0].first == UsageInstrumentation::EventName::SetBackgroundSound);
    QCOMPARE(instr.events[0].second, (QVariantMap{{u"source"_qs, source}, {u"enabled"_qs, false}}));
    // The single event must have seen true, the value set up by Screens, while the setting now
    // reads false. Writing before tracking would make this list hold false.
    QCOMPARE(instr.settingAtTrack, QList<bool>{true});
}

// Creates a QCoreApplication without any GUI, which is the instance the translations are installed
// on. The include after it brings in the moc output that a Q_OBJECT class defined in a .cpp file
// needs.
QTEST_GUILESS_MAIN(TestRunningTimerScreens)
#include "test_runningtimerscreens.moc"
