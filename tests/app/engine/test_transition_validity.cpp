/*
 * Checks isValidTransition against an acceptance table kept by hand, over every pairing of state
 * and event kind. The data function looks each pair up in the table, and the test asks the rule
 * three ways: by bare kind, by default event and by an event with a payload. Two smaller tests
 * check that a provider judges the state it is passed, and that transition errors carry the right
 * key and text.
 */
#include "app/engine/SessionStateProvidable.h"
#include "app/engine/SessionTransitionError.h"

#include <QTest>

using namespace kairu;

namespace {

using E = SessionEventKind;
using S = SessionState;

// The acceptance table written out by hand, state by state, independent of the rule's code.
const QHash<E, QList<S>>& acceptedIn()
{
    // Kinds left out of the table are accepted in no state, because looking them up yields an
    // empty list. It names 10 of the 22 kinds, so the other 12, the override events among them,
    // are expected to be refused everywhere.
    static const QHash<E, QList<S>> table{
        {E::initFocus, {S::idle, S::breathe, S::rest, S::rest_end}},
        {E::startFocus, {S::breathe}},
        {E::togglePauseTimer, {S::session, S::session_paused, S::session_end}},
        {E::incrementTimerByFive,
         {S::idle, S::session, S::session_paused, S::session_end, S::rest, S::rest_end}},
        {E::decrementTimerByFive,
         {S::idle, S::session, S::session_paused, S::session_end, S::rest, S::rest_end}},
        {E::stopWorking, {S::breathe, S::session, S::session_paused, S::session_end, S::rest, S::rest_end}},
        {E::abandonSession,
         {S::breathe, S::session, S::session_paused, S::session_end, S::rest, S::rest_end}},
        {E::takeRest, {S::idle, S::session, S::session_paused, S::session_end}},
        {E::recordCurrentAndStartNewSession, {S::session_end}},
        {E::updateActiveSession, {S::session, S::session_paused, S::session_end, S::rest, S::rest_end}},
    };
    return table;
}

// An event of each kind with a payload that is not the default, to show that payloads play no part.
SessionEvent eventWithPayload(E kind)
{
    // Kinds without a case here get the plain event, so for them the payload check in table
    // repeats the default one.
    switch (kind) {
    case E::initFocus: {
        TodoStruct todo;
        todo.title = QStringLiteral("Write");
        return SessionEvent::initFocus(InitFocusParams{todo, 600, QStringLiteral("n"), true});
    }
    case E::takeRest:
        return SessionEvent::takeRest(TakeRestParams{QStringLiteral("t"), 300, true});
    case E::stopWorking:
        return SessionEvent::stopWorking(StopWorkingParams{true});
    case E::overrideState:
        return SessionEvent::overrideState(SessionStatus{}, true);
    case E::overrideSession:
        return SessionEvent::overrideSession(QDateTime::fromSecsSinceEpoch(0, Qt::UTC), 60);
    case E::overrideRest:
        return SessionEvent::overrideRest(QDateTime::fromSecsSinceEpoch(0, Qt::UTC), 60);
    case E::updateActiveSession:
        return SessionEvent::updateActiveSession(UpdateActiveSessionParams{QStringLiteral("x"), {}, {}});
    default:
        return SessionEvent(kind);
    }
}

} // namespace

class TestTransitionValidity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void table_data();
    void table();
    void conformersUseTheStateTheyAreGiven();
    void generalErrorDescribesItself();
};

void TestTransitionValidity::table_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<SessionEventKind>("event");
    QTest::addColumn<bool>("accepted");
    const QList<E> events = enumAllCases<E>();
    // Fails as soon as an event kind is added or removed, a reminder to revisit the table;
    // otherwise a new kind would silently be expected to be refused.
    QCOMPARE(events.size(), 22);
    // Makes one row for each pair, named state/event. The row breathe/startFocus expects true and
    // idle/startFocus false, since the table lists only breathe for startFocus.
    for (S state : enumAllCases<S>())
        for (E event : events)
            QTest::addRow("%s/%s", qPrintable(toString(state)), qPrintable(toString(event)))
                << state << event << acceptedIn().value(event).contains(state);
}

void TestTransitionValidity::table()
{
    QFETCH(SessionState, state);
    QFETCH(SessionEventKind, event);
    QFETCH(bool, accepted);
    QCOMPARE(isValidTransition(state, event), accepted);
    QCOMPARE(isValidTransition(state, SessionEvent(event)), accepted);
    // The outcome must match the bare kind's. For stopWorking in idle, setting the parameter to
    // true must not turn the refusal into an acceptance.
    QCOMPARE(isValidTransition(state, eventWithPayload(event)), accepted);
}

void TestTransitionValidity::conformersUseTheStateTheyAreGiven()
{
    // The provider's own state is session, where initFocus is refused. Passing idle to the same
    // provider must give the opposite answer, which proves that the argument decides and not the
    // stored state.
    const MockSessionProvider provider(SessionState::session);
    const SessionEvent start(SessionEventKind::initFocus);
    QVERIFY(!provider.isValidTransition(provider.state(), start));
    QVERIFY(provider.isValidTransition(SessionState::idle, start));
}

void TestTransitionValidity::generalErrorDescribesItself()
{
    const SessionTransitionError general = SessionTransitionError::general();
    QCOMPARE(general.kind(), SessionTransitionError::Kind::general);
    QCOMPARE(general.localizedStringResource().key, "$unknown_error_occurred");
    // The text must be what the key itself resolves to with no arguments. The check after it rules
    // out both sides being empty and so matching by accident.
    QCOMPARE(general.errorDescription(), (LocalizedKey{"$unknown_error_occurred", {}}.text()));
    QVERIFY(!general.errorDescription().isEmpty());

    // Carries an argument for the %1 placeholder, so the checks below show that a message error
    // keeps the key and its arguments together and builds its description from both.
    const LocalizedKey refusal{QStringLiteral("$invalid_action_current_status %1"), {"Break"}};
    const SessionTransitionError message = SessionTransitionError::message(refusal);
    QCOMPARE(message.kind(), SessionTransitionError::Kind::message);
    QVERIFY(message.localizedStringResource() == refusal);
    QCOMPARE(message.errorDescription(), refusal.text());
}

QTEST_GUILESS_MAIN(TestTransitionValidity)
#include "test_transition_validity.moc"
