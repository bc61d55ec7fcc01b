// The intents that read the timer and the stored focus time, called over a private bus and answered by the
// real machine and store on virtual time (Monday 2024-03-04, 09:00 UTC).
#include "app/automation/IntentsFixture.h"

#include "app/engine/CountdownTimer.h"
#include "app/model/date/DateFormatter.h"
#include "app/model/date/DurationText.h"
#include "platform/codable/Json.h"

#include <QTest>

using namespace kairu;
using kairu::test::IntentsFixture;

namespace {

// Expected sentences are built from their keys, so no row depends on the wording of a translation.
QString text(const QString& key, const QStringList& arguments = {})
{
    return LocalizedKey{key, arguments}.text();
}

// The state's text is looked up first and then put into the sentence in place of %1.
QString statusSentence(const QString& stateKey)
{
    return text(QStringLiteral("$current_status %1"), {text(stateKey)});
}

} // namespace

// Each row makes its own IntentsFixture on the shared bus, brings the machine to a state or fills
// the store, then makes one call. A good reply holds the value first and the sentence for the user
// second.
class TestStateIntents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void facts_data();
    void facts();
    void secondsAreTruncated();
    void totalFocusTime_data();
    void totalFocusTime();
    void otherPeriodsAreRefused_data();
    void otherPeriodsAreRefused();

private:
    test::PrivateBus m_bus;
};

void TestStateIntents::initTestCase()
{
    // A missing daemon skips the class; one that is there but fails to start makes it fail.
    if (!test::PrivateBus::available())
        QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
    QVERIFY2(m_bus.start(), "dbus-daemon did not start");
}

// Rows pair a method with the state the machine is in when it is called. The values "json" and
// "start" are markers that facts() swaps for the real ones, since these exist only once the
// machine has reached the state.
void TestStateIntents::facts_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<QVariant>("value"); // "json" and "start" are computed from the engine
    QTest::addColumn<QString>("dialog");

    using S = SessionState;
    QTest::newRow("state while idle") << "CurrentSessionState" << S::idle << QVariant(QStringLiteral("idle"))
                                      << statusSentence(QStringLiteral("$no_timer_running"));
    QTest::newRow("state while paused")
        << "CurrentSessionState" << S::session_paused << QVariant(QStringLiteral("session_paused"))
        << statusSentence(QStringLiteral("$session_paused"));
    // The value and the sentence differ here: callers get "breathe", while the sentence speaks of
    // a session.
    QTest::newRow("state while breathing")
        << "CurrentSessionState" << S::breathe << QVariant(QStringLiteral("breathe"))
        << statusSentence(QStringLiteral("$session"));
    QTest::newRow("title") << "CurrentSessionTitle" << S::session << QVariant(QStringLiteral("Write"))
                           << "Write";
    QTest::newRow("title while idle is empty")
        << "CurrentSessionTitle" << S::idle << QVariant(QString()) << QString();
    // No category is set up in this test, and the title is that of the default one.
    QTest::newRow("category title") << "CurrentSessionCategoryTitle" << S::session
                                    << QVariant(QStringLiteral("General")) << "General";
    QTest::newRow("total seconds") << "CurrentSessionTotalSecond" << S::session << QVariant(qlonglong(1500))
                                   << readableString(qint64(1500));
    // The dialog is left empty because facts() fills it in from the start date.
    QTest::newRow("start date") << "CurrentSessionStartDate" << S::session
                                << QVariant(QStringLiteral("start")) << QString();
    QTest::newRow("session as JSON") << "CurrentSessionInJSON" << S::session_paused
                                     << QVariant(QStringLiteral("json"))
                                     << statusSentence(QStringLiteral("$session_paused"));
}

// Besides the two reply arguments, checks that asking changes nothing: the state is the same
// afterwards and no event was recorded.
void TestStateIntents::facts()
{
    QFETCH(QString, method);
    QFETCH(SessionState, state);
    QFETCH(QVariant, value);
    QFETCH(QString, dialog);
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    f.machine.reach(state);
    // Taken after reach() and before the call, so a change made by the call shows up.
    const SessionState before = f.machine.state();
    if (value == QVariant(QStringLiteral("json"))) {
        // The payload is built before the call. Time is virtual, so it and the reply describe the
        // same moment.
        value = toJSON(f.machine.m().currentStateToPayload(CurrentStateToPayloadVariant::base, false));
    } else if (value == QVariant(QStringLiteral("start"))) {
        const QDateTime start = f.machine.countdown->startDate();
        value = start.toUTC().toString(Qt::ISODate);
        // A fixed literal beside the computed value, so that a wrong start date in the engine
        // can't agree with itself.
        QCOMPARE(value.toString(), QStringLiteral("2024-03-04T09:00:00Z"));
        dialog = DateFormatter::localizedFullDate().string(start);
    }

    const QDBusMessage reply = f.call(method);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(reply.arguments().size(), 2);
    QCOMPARE(reply.arguments().value(0), value);
    QCOMPARE(reply.arguments().value(1).toString(), dialog);
    // Compared as text, so that a failure prints the names of the states.
    QCOMPARE(toString(f.machine.state()), toString(before));
    QVERIFY(f.instr.events.isEmpty());
}

// 300 ms into 1500 s leaves 1499.7 s. The reply must say 1499, where rounding would say 1500, and
// the sentence must use the same whole number.
void TestStateIntents::secondsAreTruncated()
{
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    f.machine.startFocus(QStringLiteral("Write"), true, 1500);
    f.machine.app.scheduler.advance(std::chrono::milliseconds(300));
    // Confirms the fraction is there before the call, with a small tolerance because the value is
    // floating-point. Without it the test could pass on a whole number.
    QVERIFY(qAbs(f.machine.countdown->secondRemaining() - 1499.7) < 1e-6);

    const QDBusMessage reply = f.call(QStringLiteral("CurrentSessionSecondRemaining"));
    QCOMPARE(reply.arguments().value(0), QVariant(qlonglong(1499)));
    QCOMPARE(reply.arguments().value(1).toString(), secondRemainingString(qint64(1499)));
}

// The two flags choose what totalFocusTime() stores: a 25-minute session today (1500 s) and a
// 30-minute one on Saturday (1800 s).
void TestStateIntents::totalFocusTime_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("periodKey");
    QTest::addColumn<bool>("storeToday");
    QTest::addColumn<bool>("storeSaturday");
    QTest::addColumn<qlonglong>("seconds");

    // Not an empty store: the break is stored in every row, and would add 600 s if it counted.
    QTest::newRow("an empty week") << "week"
                                   << "$this_week" << false << false << 0LL;
    QTest::newRow("today") << "day"
                           << "$today" << true << true << 1500LL;
    // Saturday belongs to last week (weeks start on Monday) but to this month.
    QTest::newRow("this week") << "week"
                               << "$this_week" << true << true << 1500LL;
    // Saturday 2 March lies in the same month as Monday 4 March, so both sessions count: 3300 s.
    QTest::newRow("this month") << "month"
                                << "$this_month" << true << true << 1500LL + 1800;
}

void TestStateIntents::totalFocusTime()
{
    QFETCH(QString, period);
    QFETCH(QString, periodKey);
    QFETCH(bool, storeToday);
    QFETCH(bool, storeSaturday);
    QFETCH(qlonglong, seconds);
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    // The last two numbers are minutes before now, start and end: 60 and 35 mean 08:00 to 08:25.
    if (storeToday)
        f.store(QStringLiteral("Essay"), QStringLiteral("W"), SessionTaskType::fullFocus, 60, 35);
    // Two days before Monday 09:00 is Saturday 09:00, and the session ends 30 minutes later.
    if (storeSaturday)
        f.store(QStringLiteral("Notes"), QString(), SessionTaskType::fullFocus, 2 * 24 * 60,
                2 * 24 * 60 - 30);
    // A break is not focus time.
    f.store(QStringLiteral("Break"), QString(), SessionTaskType::rest, 30, 20);

    const QDBusMessage reply = f.call(QStringLiteral("TotalFocusTime"), {period});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(reply.arguments().value(0), QVariant(seconds));
    // The period's name and the readable duration are made into text first, then placed as %1 and
    // %2.
    QCOMPARE(reply.arguments().value(1).toString(),
             text(QStringLiteral("$total_focus_time_for %1 %2"), {text(periodKey), readableString(seconds)}));
}

// Period names are matched exactly, so a capital is enough for a refusal, and an empty period has
// no default.
void TestStateIntents::otherPeriodsAreRefused_data()
{
    // A row holds the whole argument list, which goes to the call as it is.
    QTest::addColumn<QVariantList>("arguments");
    QTest::newRow("a capital") << QVariantList{QStringLiteral("Week")};
    QTest::newRow("yesterday is not offered") << QVariantList{QStringLiteral("yesterday")};
    QTest::newRow("empty") << QVariantList{QString()};
}

void TestStateIntents::otherPeriodsAreRefused()
{
    QFETCH(QVariantList, arguments);
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    const QDBusMessage reply = f.call(QStringLiteral("TotalFocusTime"), arguments);
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    // An error reply alone isn't enough: a misspelt method would give one too, under another name.
    QCOMPARE(reply.errorName(), f.service->errorName(QStringLiteral("InvalidArgument")));
}

QTEST_MAIN(TestStateIntents)
#include "test_stateintents.moc"
