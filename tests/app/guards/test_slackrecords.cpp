// The Slack team record as the server sends it, the update body as it goes out, and the registration
// window the URL scheme checks.
#include "app/account/RequestPayloads.h"
#include "app/guards/SlackRegistration.h"
#include "app/guards/types/SlackSchema.h"
#include "platform/time/Clock.h"

#include <QtTest>

using namespace kairu;

// The decoding and encoding cases go through the shared decoder() and encoder(), so they pin the
// wire format rather than a parser private to Slack. The registration cases run on a manual clock
// and need no waiting.
class TestSlackRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesTeamList_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QList<SlackSchema>>("expected");
        const SlackSchema t1{true, "T1", "Design"};
        const SlackSchema t2{false, "T2", "Ops"};
        // T2 stands before T1 on purpose: a decoder that sorted by id or name would fail this row.
        QTest::newRow("two teams in the server's order")
            << QByteArray(R"([{"is_enabled":false,"team_id":"T2","team_name":"Ops"},)"
                          R"({"is_enabled":true,"team_id":"T1","team_name":"Design"}])")
            << true << QList<SlackSchema>{t2, t1};
        QTest::newRow("extra keys ignored")
            << QByteArray(R"([{"is_enabled":true,"team_id":"T1","team_name":"Design","icon":"x","n":1}])")
            << true << QList<SlackSchema>{t1};
        QTest::newRow("empty array") << QByteArray("[]") << true << QList<SlackSchema>{};
        // The first team is complete, yet it is not handed out either: one bad element gives an
        // error, not a shorter list.
        QTest::newRow("no team_name fails the whole list")
            << QByteArray(R"([{"is_enabled":true,"team_id":"T1","team_name":"Design"},)"
                          R"({"is_enabled":true,"team_id":"T3"}])")
            << false << QList<SlackSchema>{};
        // The shared decoder's snake-case reading leaves keys without "_" as they are.
        QTest::newRow("camel-case keys read as they stand")
            << QByteArray(R"([{"isEnabled":true,"teamId":"T1","teamName":"Design"}])") << true
            << QList<SlackSchema>{t1};
        // Types are strict: 1 is not read as true, and the rows below hold the same for text in
        // place of a flag, a number in place of an id and null in place of a name.
        QTest::newRow("flag as a number")
            << QByteArray(R"([{"is_enabled":1,"team_id":"T1","team_name":"D"}])") << false
            << QList<SlackSchema>{};
        QTest::newRow("flag as text")
            << QByteArray(R"([{"is_enabled":"true","team_id":"T1","team_name":"D"}])") << false
            << QList<SlackSchema>{};
        QTest::newRow("id as a number") << QByteArray(R"([{"is_enabled":true,"team_id":7,"team_name":"D"}])")
                                        << false << QList<SlackSchema>{};
        QTest::newRow("null name") << QByteArray(R"([{"is_enabled":true,"team_id":"T1","team_name":null}])")
                                   << false << QList<SlackSchema>{};
        QTest::newRow("one object, not a list")
            << QByteArray(R"({"is_enabled":true,"team_id":"T1","team_name":"D"})") << false
            << QList<SlackSchema>{};
        QTest::newRow("not JSON") << QByteArray("[{") << false << QList<SlackSchema>{};
    }
    void decodesTeamList()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QFETCH(QList<SlackSchema>, expected);
        const auto decoded = decoder().decode<QList<SlackSchema>>(json);
        // The success flag is compared first. The empty list in the failing rows only fills the
        // column, since the expected value is looked at only when decoding succeeded.
        QCOMPARE(bool(decoded), decodes);
        if (decoded)
            QCOMPARE(*decoded, expected);
    }

    void writesAllThreeKeys()
    {
        // The exact bytes are compared, so key order and the lack of spaces count too. A flag that
        // is false is still written out.
        QCOMPARE(encoder().encode(SlackSchema{false, "T1", "Design"}).value(),
                 QByteArray(R"({"is_enabled":false,"team_id":"T1","team_name":"Design"})"));
        // The update body carries the flag alone; the team it applies to is named in the request
        // path.
        QCOMPARE(encoder().encode(UpdateSlackPayload{true}).value(), QByteArray(R"({"is_enabled":true})"));
    }

    void identityIsTheTeamEqualityEveryField()
    {
        const SlackSchema on{true, "T1", "Design"};
        const SlackSchema off{false, "T1", "Design"};
        // Switching a team on or off leaves its id the same, while the comparison below sees two
        // different values. Code that looks for changes must therefore compare whole records, not
        // ids.
        QCOMPARE(on.id(), off.id());
        QVERIFY(on != off);
        // The parentheses around the braces are needed: without them the preprocessor would take
        // the commas for separators between macro arguments.
        QVERIFY(on != (SlackSchema{true, "T1", "Design 2"}));
        QCOMPARE(on, (SlackSchema{true, "T1", "Design"}));
    }

    void registrationWindowIsTakenOnceWithinFifteenMinutes_data()
    {
        QTest::addColumn<bool>("opened");
        QTest::addColumn<qint64>("afterMSecs");
        QTest::addColumn<bool>("taken");
        QTest::newRow("never opened") << false << qint64(0) << false;
        QTest::newRow("at once") << true << qint64(0) << true;
        // The window is half open. It lasts 15 * 60,000 = 900,000 ms: a take at 899,999 ms
        // succeeds, and the next row's take at exactly 900,000 ms does not.
        QTest::newRow("a moment before it closes") << true << qint64(15 * 60'000 - 1) << true;
        QTest::newRow("fifteen minutes on") << true << qint64(15 * 60'000) << false;
    }
    void registrationWindowIsTakenOnceWithinFifteenMinutes()
    {
        QFETCH(bool, opened);
        QFETCH(qint64, afterMSecs);
        QFETCH(bool, taken);
        ManualClock clock;
        SlackRegistration registration(clock);
        if (opened)
            registration.open();
        // The registration reads this same clock, so advancing it places the take on an exact
        // millisecond. The window counts from open(), which is why the clock moves only after it.
        clock.advance(afterMSecs);
        QCOMPARE(registration.take(), taken);
        // Runs for every row: a take that succeeded has used the window up, and one that failed
        // has not opened it.
        QVERIFY(!registration.take()); // a replayed callback finds nothing open
    }
};

QTEST_GUILESS_MAIN(TestSlackRecords)
#include "test_slackrecords.moc"
