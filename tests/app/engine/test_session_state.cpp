/*
 * Pins the fixed texts and groupings attached to SessionState: its JSON spelling, the predicates
 * over it, the localized string key and the background noise. The _data slots fill tables that Qt
 * Test feeds row by row to the slot of the same name. Two of the tests walk enumAllCases, so a new
 * state enters them by itself, while the count, the predicate lists and the key table are written
 * by hand and have to be extended with it.
 */
#include "app/engine/SessionState.h"
#include "platform/codable/Json.h"

#include <QTest>

using namespace kairu;

class TestSessionState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rawValuesRoundTrip();
    void decodingRejectsNearMisses_data();
    void decodingRejectsNearMisses();
    void predicates_data();
    void predicates();
    void keysAndSounds_data();
    void keysAndSounds();
};

void TestSessionState::rawValuesRoundTrip()
{
    // The count and both ends are fixed because the loop below would also pass over a list that
    // had lost a state.
    const QList<SessionState> all = enumAllCases<SessionState>();
    QCOMPARE(all.size(), 11);
    QVERIFY(all.first() == SessionState::onboarding);
    QVERIFY(all.last() == SessionState::onboarding_reminder);
    for (SessionState state : all) {
        const QByteArray json = toData(state);
        QCOMPARE(json, '"' + toString(state).toLatin1() + '"');
        QCOMPARE(toString(decoder().decode<SessionState>(json).value()), toString(state));
    }
    // A literal spelling catches what the loop can't: if writing and reading shared one wrong
    // name, the round trip would still succeed.
    QVERIFY(decoder().decode<SessionState>("\"session_paused\"").value() == SessionState::session_paused);
}

void TestSessionState::decodingRejectsNearMisses_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("other word") << "paused";
    // Matching is exact: neither case nor a trailing blank is forgiven, so a caller has to clean
    // up its text first.
    QTest::newRow("capitalised") << "Idle";
    QTest::newRow("trailing blank") << "idle ";
    QTest::newRow("empty") << "";
}

void TestSessionState::decodingRejectsNearMisses()
{
    QFETCH(QString, text);
    QVERIFY(!SessionStateFromString(text));
    // decodeValue takes a ready QJsonValue, so no JSON parsing comes first and the failure must
    // come from the name lookup.
    const auto decoded = decoder().decodeValue<SessionState>(QJsonValue(text));
    QVERIFY(!decoded);
    QCOMPARE(decoded.error().kind, CodingError::Kind::dataCorrupted);
}

// Each row lists the states for which one predicate is true; all others must be false.
void TestSessionState::predicates_data()
{
    using S = SessionState;
    QTest::addColumn<std::function<bool(SessionState)>>("predicate");
    QTest::addColumn<QList<SessionState>>("trueFor");
    // The parameter is a plain function pointer, but the row has to carry std::function, because
    // Qt Test compares the streamed type with the column type at run time.
    auto row = [](const char* name, bool (*p)(SessionState), QList<SessionState> states) {
        QTest::newRow(name) << std::function<bool(SessionState)>(p) << states;
    };
    row("isSession", isSession, {S::session, S::session_paused, S::session_end});
    row("isRest", isRest, {S::rest, S::rest_end});
    // The union of the session and rest rows, 3 + 2 = 5 states; breathe and session_reflect stay
    // outside it.
    row("isRunning", isRunning, {S::session, S::session_paused, S::session_end, S::rest, S::rest_end});
    row("isSessionWithoutPause", isSessionWithoutPause, {S::session, S::session_end});
    row("isSessionWithBreathe", isSessionWithBreathe,
        {S::breathe, S::session, S::session_paused, S::session_end});
    row("isSessionWithReflection", isSessionWithReflection,
        {S::session_reflect, S::session, S::session_paused, S::session_end});
    row("isSessionWithReflectionAndBreathe", isSessionWithReflectionAndBreathe,
        {S::breathe, S::session_reflect, S::session, S::session_paused, S::session_end});
    row("isSessionOrIdle", isSessionOrIdle, {S::idle, S::session, S::session_paused, S::session_end});
    row("isSessionEnd", isSessionEnd, {S::session_end});
    row("isRestEnd", isRestEnd, {S::rest_end});
    row("isPaused", isPaused, {S::session_paused});
    row("isBreahte", isBreahte, {S::breathe});
    row("isSessionReflect", isSessionReflect, {S::session_reflect});
    row("isIdle", isIdle, {S::idle});
    row("isOnboarding", isOnboarding, {S::onboarding, S::onboarding_notification, S::onboarding_reminder});
}

void TestSessionState::predicates()
{
    QFETCH(std::function<bool(SessionState)>, predicate);
    QFETCH(QList<SessionState>, trueFor);
    // Both directions are checked: a state in the list must give true and one outside it false.
    // The check stops at the first mismatch, and the message names that state.
    for (SessionState state : enumAllCases<SessionState>())
        QVERIFY2(predicate(state) == trueFor.contains(state), qPrintable(toString(state)));
}

void TestSessionState::keysAndSounds_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<BackgroundNoise>>("noise");
    using S = SessionState;
    using N = std::optional<BackgroundNoise>;
    QTest::newRow("onboarding") << S::onboarding << "$no_timer_running" << N{};
    QTest::newRow("idle") << S::idle << "$no_timer_running" << N{};
    QTest::newRow("breathe") << S::breathe << "$session" << N{BackgroundNoise::session};
    QTest::newRow("session") << S::session << "$session" << N{BackgroundNoise::session};
    QTest::newRow("session_paused") << S::session_paused << "$session_paused" << N{};
    QTest::newRow("session_end") << S::session_end << "$session_ended" << N{BackgroundNoise::session_end};
    // Shares the key of a running session but has no noise, so the noise can't be derived from the
    // key.
    QTest::newRow("session_reflect") << S::session_reflect << "$session" << N{};
    QTest::newRow("rest") << S::rest << "$break" << N{BackgroundNoise::rest};
    QTest::newRow("rest_end") << S::rest_end << "$break_ended" << N{BackgroundNoise::rest_end};
    QTest::newRow("onboarding_notification")
        << S::onboarding_notification << "$notification_onboarding" << N{};
    QTest::newRow("onboarding_reminder") << S::onboarding_reminder << "$notification_reminder" << N{};
}

void TestSessionState::keysAndSounds()
{
    QFETCH(SessionState, state);
    QFETCH(QString, key);
    QFETCH(std::optional<BackgroundNoise>, noise);
    QCOMPARE(localizedStringResource(state).key, key);
    // An empty optional equals only another empty one, so the silent rows fail if a noise comes
    // back.
    QVERIFY(toBackgroundNoise(state) == noise);
}

QTEST_GUILESS_MAIN(TestSessionState)
#include "test_session_state.moc"
