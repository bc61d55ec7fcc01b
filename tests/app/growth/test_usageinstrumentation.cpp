/*
 * Runs the usage sink against a recording client and compares what reaches that client. Building a
 * Fixture constructs the sink, which initializes the client at once, so a fresh recording already
 * holds one line. Later calls on the sink append text lines to the recording, while property
 * dictionaries are kept apart as values, so a test can check both the order of calls and the exact
 * data. A test that compares the whole recording has to clear that first line, skip it or expect
 * it.
 */
#include "app/growth/UsageInstrumentation.h"
#include "app/growth/UsageLog.h"
#include "app/growth/types/UsageAnalyticsClient.h"

#include <QRegularExpression>
#include <QtTest>

using namespace kairu;
using namespace kairu::UsageInstrumentation;

// Both types serve as column types in the data tables below, where values travel by meta type.
Q_DECLARE_METATYPE(kairu::UsageInstrumentation::EventName)
Q_DECLARE_METATYPE(std::optional<QVariantMap>)

namespace {

// Every call the sink makes, as a line, with what it passed.
class RecordingUsageClient final : public UsageAnalyticsClient
{
public:
    void initialize(const QString& token, std::chrono::seconds flushInterval) override
    {
        calls << u"initialize %1 %2"_qs.arg(token).arg(flushInterval.count());
    }
    // The name and the dictionary are recorded apart. A call without a dictionary still appends an
    // empty optional, so the nth entry of tracked belongs to the nth track line.
    void track(const QString& event, const std::optional<QVariantMap>& properties) override
    {
        calls << u"track "_qs + event;
        tracked.append(properties);
    }
    // The brackets make an empty id visible: it is recorded as "identify []".
    void identify(const QString& distinctId) override { calls << u"identify ["_qs + distinctId + u']'; }
    // The completion is stored and not run, so a test can tell whether the sink ran it itself. A
    // second reset would replace the stored one.
    void reset(std::function<void()> completion) override
    {
        calls << u"reset"_qs;
        resetCompletion = std::move(completion);
    }
    void setProfileProperties(const QVariantMap& properties) override
    {
        calls << u"profile"_qs;
        profiles.append(properties);
    }
    void incrementProfileProperty(const QString& name, double by) override
    {
        // A double formatted this way drops a zero fraction, so an increment of 1.0 reads
        // "increment AddSession 1".
        calls << u"increment %1 %2"_qs.arg(name).arg(by);
    }
    // Returns a future that is already finished and leaves no line in the recording.
    QFuture<void> flushAtQuit() override { return QtFuture::makeReadyFuture(); }

    QStringList calls;
    QList<std::optional<QVariantMap>> tracked;
    QList<QVariantMap> profiles;
    std::function<void()> resetCompletion;
};

struct Fixture
{
    // Must stay declared before the sink: members are initialized in order, and the sink is built
    // from this client.
    std::shared_ptr<RecordingUsageClient> client = std::make_shared<RecordingUsageClient>();
    Sink sink{client, u"t0k"_qs};
};

} // namespace

// The sink checks what callers pass before the analytics client sees it, and never lets a caller see a
// failure.
class TestUsageInstrumentation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialisesTheClientOnce()
    {
        Fixture f;
        // Comparing the whole list, not just its last line, also rules out a second initialize.
        QCOMPARE(f.client->calls, QStringList{u"initialize t0k 60"_qs});
    }

    void noDictionaryIsNotAnEmptyOne()
    {
        Fixture f;
        Instrumentable& instr = f.sink;
        instr.track(EventName::EditSession);
        instr.track(EventName::EditSession, QVariantMap());
        // Checked first because the next lines index into the list.
        QCOMPARE(f.client->tracked.size(), 2);
        QVERIFY(!f.client->tracked[0].has_value());
        QCOMPARE(f.client->tracked[1], std::optional(QVariantMap()));
    }

    // The column "sent" tells whether the dictionary survives. Texts, numbers, Booleans and lists
    // of these pass; a date, a dictionary, an address or an invalid value does not.
    void propertyValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("sent");
        QTest::newRow("text") << QVariant(u"IdleViewStartButton"_qs) << true;
        QTest::newRow("int") << QVariant(5) << true;
        // The cast comes before the shift because shifting a 32-bit int by 40 is undefined. The
        // result, 1099511627776, does not fit in 32 bits.
        QTest::newRow("64-bit integer") << QVariant(qint64(1) << 40) << true;
        QTest::newRow("double") << QVariant(2.5) << true;
        QTest::newRow("Boolean") << QVariant(false) << true;
        QTest::newRow("list of texts") << QVariant(QStringList{u"a"_qs, u"b"_qs}) << true;
        // The inner list holds only allowed values, so the check has to descend into lists to
        // accept this one.
        QTest::newRow("nested list") << QVariant(QVariantList{1, QVariantList{true, u"x"_qs}}) << true;
        // A null QString still makes a valid QVariant of text type, unlike the QVariant without a
        // value in the last row.
        QTest::newRow("empty text") << QVariant(QString()) << true;
        QTest::newRow("date") << QVariant(QDateTime::fromSecsSinceEpoch(0)) << false;
        QTest::newRow("dictionary") << QVariant(QVariantMap{{u"a"_qs, 1}}) << false;
        // The 1 is allowed, but one refused element is enough to refuse the list around it.
        QTest::newRow("list holding a date") << QVariant(QVariantList{1, QDate(2024, 1, 1)}) << false;
        QTest::newRow("address") << QVariant(QUrl(u"https://example.org"_qs)) << false;
        QTest::newRow("no value") << QVariant() << false;
    }

    // One value of another kind drops the dictionary, never the event.
    void propertyValues()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, sent);
        Fixture f;
        // The allowed "source" entry stands beside the tested value to show that the dictionary is
        // kept or dropped as a whole. With a date as the value, nothing arrives, not a dictionary
        // reduced to "source".
        const QVariantMap properties{{u"source"_qs, u"MiniPlayer"_qs}, {u"value"_qs, value}};
        f.sink.track(EventName::StartSession, properties);
        QCOMPARE(f.client->calls.last(), u"track StartSession"_qs);
        QCOMPARE(f.client->tracked.last(), sent ? std::optional(properties) : std::nullopt);
    }

    void integerTextsAndBooleanArriveWhole()
    {
        Fixture f;
        const QVariantMap properties{{u"minutes"_qs, 5},
                                     {u"issues"_qs, QStringList{u"Focus"_qs, u"Breaks"_qs}},
                                     {u"enabled"_qs, true}};
        f.sink.track(EventName::AccountIssues, properties);
        QCOMPARE(f.client->tracked.last(), std::optional(properties));
    }

    // The three Add events also raise a profile property of the same name by 1, after the track
    // call. The last two rows expect the track line alone.
    void countedEventsIncrementAfterTracking_data()
    {
        QTest::addColumn<EventName>("event");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("AddSession") << EventName::AddSession
                                    << QStringList{u"track AddSession"_qs, u"increment AddSession 1"_qs};
        QTest::newRow("AddBreak") << EventName::AddBreak
                                  << QStringList{u"track AddBreak"_qs, u"increment AddBreak 1"_qs};
        QTest::newRow("AddCategory") << EventName::AddCategory
                                     << QStringList{u"track AddCategory"_qs, u"increment AddCategory 1"_qs};
        QTest::newRow("EditSession") << EventName::EditSession << QStringList{u"track EditSession"_qs};
        QTest::newRow("DeleteProject") << EventName::DeleteProject << QStringList{u"track DeleteProject"_qs};
    }

    void countedEventsIncrementAfterTracking()
    {
        QFETCH(EventName, event);
        QFETCH(QStringList, calls);
        Fixture f;
        // Removes the initialize line, so the comparison below covers order, count and absence of
        // further calls.
        f.client->calls.clear();
        f.sink.track(event);
        QCOMPARE(f.client->calls, calls);
    }

    void experimentGoesUnderItsSentName()
    {
        Fixture f;
        f.sink.track(EventName::ExperimentStarted, QVariantMap{{u"name"_qs, u"x"_qs}});
        // The name sent differs from the enumerator here, while the other events in these tests go
        // out under their enumerator's name.
        QCOMPARE(f.client->calls.last(), u"track $experiment_started"_qs);
    }

    void userPropertySetsOnlySource()
    {
        Fixture f;
        f.client->calls.clear();
        f.sink.setUserProperty(UserProperty{u"x"_qs});
        QCOMPARE(f.client->calls, QStringList{u"profile"_qs});
        // The outer parentheses keep the macro from splitting its argument at the comma inside the
        // braces.
        QCOMPARE(f.client->profiles, (QList<QVariantMap>{{{u"source"_qs, u"x"_qs}}}));
    }

    // An empty dictionary is still set, a missing one is not, and one refused value cancels the
    // whole update: with a date under "b", the valid "a" is not set either.
    void userIdentity_data()
    {
        QTest::addColumn<std::optional<QVariantMap>>("properties");
        QTest::addColumn<bool>("set");
        QTest::newRow("values") << std::optional(QVariantMap{{u"age_group"_qs, u"25-34"_qs}, {u"n"_qs, 2}})
                                << true;
        QTest::newRow("empty") << std::optional(QVariantMap()) << true;
        QTest::newRow("none") << std::optional<QVariantMap>() << false;
        QTest::newRow("a date among them")
            << std::optional(QVariantMap{{u"a"_qs, 1}, {u"b"_qs, QDateTime::fromSecsSinceEpoch(0)}}) << false;
    }

    void userIdentity()
    {
        QFETCH(std::optional<QVariantMap>, properties);
        QFETCH(bool, set);
        Fixture f;
        f.sink.setUserIdentity(properties);
        QCOMPARE(f.client->profiles.size(), set ? 1 : 0);
        if (set)
            QCOMPARE(f.client->profiles[0], *properties);
    }

    void identifyPassesTheIdUnchanged()
    {
        Fixture f;
        f.sink.identify(QString());
        f.sink.identify(u"u-1"_qs);
        // Skips the initialize line at index 0.
        QCOMPARE(f.client->calls.mid(1), (QStringList{u"identify []"_qs, u"identify [u-1]"_qs}));
    }

    // The conversion's complaint is a debug line of its own category, silent unless asked for.
    void complaintIsADebugLineOffByDefault()
    {
        QVERIFY(!lcUsage().isDebugEnabled());
        QVERIFY(lcUsage().isWarningEnabled());
        // Has to precede the track calls, since the debug lines are not emitted while the category
        // is silent.
        QLoggingCategory::setFilterRules(u"kairu.usage.debug=true"_qs);
        // An expected message that never arrives fails the test, so this also checks that tracking
        // without a dictionary complains.
        QTest::ignoreMessage(QtDebugMsg, "Failed to track. Cannot convert nil to usage property values");
        // A pattern is used because the message contains the debug rendering of the map and its
        // date.
        QTest::ignoreMessage(
            QtDebugMsg,
            QRegularExpression(u"^Failed to track. Cannot convert QMap.*QDateTime.* to usage"_qs));
        Fixture f;
        f.sink.track(EventName::LogOut);
        f.sink.track(EventName::StartSession, QVariantMap{{u"at"_qs, QDateTime::fromSecsSinceEpoch(0)}});
        // Filter rules hold for the whole process, so this one is withdrawn before later tests
        // run.
        QLoggingCategory::setFilterRules(QString());
    }

    void resetHandsOnItsCompletion()
    {
        Fixture f;
        int completed = 0;
        f.sink.reset([&completed] { ++completed; });
        QCOMPARE(f.client->calls.last(), u"reset"_qs);
        QCOMPARE(completed, 0); // the client's to run
        // Calling an empty std::function would throw, so its presence is checked first.
        QVERIFY(f.client->resetCompletion);
        f.client->resetCompletion();
        QCOMPARE(completed, 1);
    }
};

QTEST_GUILESS_MAIN(TestUsageInstrumentation)
#include "test_usageinstrumentation.moc"
