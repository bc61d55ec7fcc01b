/*
 * Checks the conversions between a stored session row and the values the app works with, all on
 * objects in memory and without opening a store. The row tests set raw optional columns and read
 * them through the row's own accessors, so they fix what absent or unreadable data turns into. The
 * pause tests compare the hand-written encoding with the general JSON coder, then the pause
 * seconds worked out from the list with those read from the encoded bytes; both run on one shared
 * set of rows. The rest fixes the comma-separated list format, the empty day values and the error
 * texts.
 */
#include "SessionStoreFixture.h"

#include "app/store/DataController.h"
#include "app/store/SessionTask.h"
#include "app/store/SessionTaskError.h"
#include "app/store/StringArraySerializer.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;

class TestSessionTask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A row with no column set must still convert: texts become empty, the type becomes full focus
    // and the pause list is empty.
    void emptyRowConvertsToFallbacks()
    {
        ManualClock clock(at("2024-03-01T10:00:00Z"));
        const SessionTaskStruct record = SessionTask{}.toSessionTaskStruct(clock);
        QCOMPARE(record.id, QString());
        QCOMPARE(record.name, QString());
        QCOMPARE(record.notes, QString());
        QCOMPARE(record.projectId, QString());
        // Missing dates both become the clock's present time, so such a record has zero length.
        // The clock stands still, which makes the exact comparison possible.
        QCOMPARE(record.startDate, clock.now());
        QCOMPARE(record.endDate, clock.now());
        QCOMPARE(toString(record.type), toString(SessionTaskType::fullFocus));
        QVERIFY(record.meta.isEmpty());
    }

    void storedType_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<SessionTaskType>("expected");
        QTest::newRow("rest") << std::optional<QString>(u"rest"_qs) << SessionTaskType::rest;
        QTest::newRow("endEarly") << std::optional<QString>(u"endEarly"_qs) << SessionTaskType::endEarly;
        // Text that names no known type is read like an absent one, as full focus, so a row with a
        // strange type stays readable.
        QTest::newRow("unknown") << std::optional<QString>(u"nap"_qs) << SessionTaskType::fullFocus;
        QTest::newRow("absent") << std::optional<QString>() << SessionTaskType::fullFocus;
    }

    void storedType()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(SessionTaskType, expected);
        SessionTask task;
        // The row keeps the type as optional text; wrappedType() is what maps it to the enum and
        // applies the fallback.
        task.type = stored;
        QCOMPARE(toString(task.wrappedType()), toString(expected));
    }

    void pausesFromStoredMeta_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("meta");
        QTest::addColumn<double>("expectedPauses");
        QTest::newRow("absent") << std::optional<QByteArray>() << 0.0;
        QTest::newRow("empty array") << std::optional<QByteArray>("[]") << 0.0;
        // An empty byte array is a present value, unlike the absent row above. Both must give zero
        // pauses, and so must bytes that are not JSON.
        QTest::newRow("empty bytes") << std::optional<QByteArray>("") << 0.0;
        QTest::newRow("not JSON") << std::optional<QByteArray>("pauses?") << 0.0;
        // One minute and two minutes: 60 + 120 = 180 seconds.
        QTest::newRow("written by the store") << std::optional<QByteArray>(encodeSessionMeta(
                                                     {pause("2024-03-01T09:05:00Z", "2024-03-01T09:06:00Z"),
                                                      pause("2024-03-01T09:10:00Z", "2024-03-01T09:12:00Z")}))
                                              << 180.0;
        // The pause lies on the day after the session, yet its 60 seconds count:
        // totalPausesSecond() does not cut pauses to the session's bounds.
        QTest::newRow("outside the session counts in full")
            << std::optional<QByteArray>(
                   encodeSessionMeta({pause("2024-03-02T09:00:00Z", "2024-03-02T09:01:00Z")}))
            << 60.0;
    }

    void pausesFromStoredMeta()
    {
        QFETCH(std::optional<QByteArray>, meta);
        QFETCH(double, expectedPauses);
        ManualClock clock;
        SessionTask task;
        // 09:00 to 09:25 is 1500 seconds, the base of the duration check below.
        task.startDate = at("2024-03-01T09:00:00Z");
        task.endDate = at("2024-03-01T09:25:00Z");
        task.meta = meta;
        QCOMPARE(task.totalPausesSecond(), expectedPauses);
        // The duration is the session's length less its pauses: 1500 - 180 = 1320 for the two
        // stored pauses, and 1500 - 60 = 1440 for the one outside the session.
        QCOMPARE(task.totalDurationSecond(clock), 1500.0 - expectedPauses);
    }

    void storedMetaUsesSnakeCaseKeys()
    {
        // The key and the type name are searched for with their quotes, so a longer name that
        // merely contains them would not pass. Rows already stored depend on both spellings.
        const QByteArray meta = encodeSessionMeta({pause("2024-03-01T09:05:00Z", "2024-03-01T09:06:00Z")});
        QVERIFY(meta.contains("\"start_date\""));
        QVERIFY(meta.contains("\"PAUSE\""));
    }

    // The stored pause list is written by hand; it must stay byte for byte what the JSON coder writes.
    void storedMetaIsWhatTheCoderWrites_data()
    {
        const QDateTime nine(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
        // Hides the fixture's pause() inside this function. It takes date-times instead of text,
        // so rows can hold milliseconds, other offsets and invalid dates.
        const auto pause = [](const QDateTime& from, const QDateTime& to) {
            return SessionMeta{SessionMetaType::PAUSE, from, to};
        };
        QTest::addColumn<QList<SessionMeta>>("meta");
        QTest::newRow("none") << QList<SessionMeta>{};
        QTest::newRow("one") << QList<SessionMeta>{pause(nine, nine.addSecs(60))};
        // The second pause runs backwards, from 09:10 to 09:05, and has to be written as it is,
        // not put in order.
        QTest::newRow("two, the second inverted")
            << QList<SessionMeta>{pause(nine, nine.addSecs(60)), pause(nine.addSecs(600), nine.addSecs(300))};
        // The start is the instant 09:00:00.999 UTC held at an offset of one hour, so its local
        // reading is 10:00:00.999. The writer has to treat both the offset and the fraction as the
        // coder does.
        QTest::newRow("fractions and another zone") << QList<SessionMeta>{
            pause(nine.addMSecs(999).toOffsetFromUtc(3600), nine.addSecs(61).addMSecs(1))};
        QTest::newRow("years beyond four digits")
            << QList<SessionMeta>{pause(QDateTime(QDate(12024, 1, 1), QTime(0, 0), Qt::UTC),
                                        QDateTime(QDate(-5, 1, 1), QTime(0, 0), Qt::UTC))};
        QTest::newRow("invalid date") << QList<SessionMeta>{pause(nine, nine), pause(QDateTime(), nine)};
        // Pauses with fractions on different sides of a second: 09:00:40.750 to 09:01:40.250, and
        // 09:03:19.999 to 09:11:40. They matter most for the pause seconds test, which reuses
        // these rows.
        QTest::newRow("fractions inside a session")
            << QList<SessionMeta>{pause(nine.addSecs(40).addMSecs(750), nine.addSecs(100).addMSecs(250)),
                                  pause(nine.addSecs(200).addMSecs(-1), nine.addSecs(700))};
        QTest::newRow("a year that does not read back, beside a good pause")
            << QList<SessionMeta>{pause(nine.addSecs(60), nine.addSecs(120)),
                                  pause(QDateTime(QDate(12024, 1, 1), QTime(0, 0), Qt::UTC), nine)};
    }

    void storedMetaIsWhatTheCoderWrites()
    {
        QFETCH(QList<SessionMeta>, meta);
        // A list the coder cannot encode counts as empty bytes here, so the hand-written encoder
        // has to return an empty array in the same cases.
        QCOMPARE(encodeSessionMeta(meta), encoder().encode(meta).value_or(QByteArray()));
    }

    // The store works out a new row's pause seconds without reading its pause list back; it must find what
    // a read of the written list finds, also where dates lose their fractions or do not read back at all.
    void pauseSecondsWithoutReadingBack_data() { storedMetaIsWhatTheCoderWrites_data(); }

    void pauseSecondsWithoutReadingBack()
    {
        QFETCH(QList<SessionMeta>, meta);
        // The session runs from 09:00:30 to 09:09:30.500, so the rows include pauses that begin
        // before it and one that ends after it, at 09:11:40.
        const QDateTime start(QDate(2024, 5, 1), QTime(9, 0, 30), Qt::UTC);
        const QDateTime end = start.addSecs(540).addMSecs(500);
        SessionTask row;
        row.startDate = start;
        row.endDate = end;
        // An empty encoding leaves the column absent instead of storing empty bytes.
        if (const QByteArray written = encodeSessionMeta(meta); !written.isEmpty())
            row.meta = written;
        // The left side works from the list in memory, the right side from the row's encoded
        // bytes. A change to how dates are written or read has to keep the two in step.
        QCOMPARE(encodedPauseSecond(meta, start, end), row.storedPauseSecond());
        // Without a valid start date the result is zero, whatever the list holds.
        QCOMPARE(encodedPauseSecond(meta, QDateTime(), end), 0.0);
    }

    void serializer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<bool>("roundTrips");
        QTest::newRow("empty") << QString() << QStringList{} << true;
        QTest::newRow("two") << u"a,b"_qs << QStringList{u"a"_qs, u"b"_qs} << true;
        // Parts are trimmed and blank ones dropped, so " a , ,b\n" gives a and b. Writing that
        // list gives "a,b", not the original text, hence no round trip.
        QTest::newRow("spaces and empty parts") << u" a , ,b\n"_qs << QStringList{u"a"_qs, u"b"_qs} << false;
    }

    void serializer()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, list);
        QFETCH(bool, roundTrips);
        QCOMPARE(StringArraySerializer::deserialize(text), list);
        if (roundTrips)
            QCOMPARE(StringArraySerializer::serialize(list), text);
    }

    // The comma is the separator and is not escaped, so one value "x,y" returns as two. A value
    // has to be free of commas to come back whole.
    void valueWithCommaComesBackAsTwo()
    {
        const QString text = StringArraySerializer::serialize({u"x,y"_qs});
        QCOMPARE(StringArraySerializer::deserialize(text), (QStringList{u"x"_qs, u"y"_qs}));
    }

    void emptyDayValues()
    {
        QCOMPARE(DataController::emptyDayArray(), QList<int>(24, 0));
        const QString& highlight = DataController::initialRowHighlightString();
        // 24 zeros and 23 bars make 47 characters, so the size check leaves no room for any other
        // character, such as a bar at the end.
        QCOMPARE(highlight.count(u'0'), 24);
        QCOMPARE(highlight.count(u'|'), 23);
        QCOMPARE(highlight.size(), 47);
    }

    void errorTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("semantic");
        // Semantic errors say that the request does not fit the stored data; the event log skips
        // such a write for good, so the flag matters as much as the text.
        QTest::newRow("notFound") << int(SessionTaskError::notFound) << u"Session not found"_qs << true;
        QTest::newRow("staleVersion")
            << int(SessionTaskError::staleVersion)
            << u"Can't update Session as the current version is earlier than specified"_qs << true;
        QTest::newRow("duplicateId") << int(SessionTaskError::duplicateId)
                                     << u"A session with this id is already stored"_qs << true;
    }

    void errorTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, semantic);
        // The kind travels through the data table as an int and is cast back here, so each row
        // must hold a real enumerator.
        const SessionTaskError error(static_cast<SessionTaskError::Kind>(kind));
        QCOMPARE(error.localizedDescription(), text);
        QCOMPARE(error.isSemantic(), semantic);
    }

    // A busy store is a passing condition, so its error must not be semantic, or the write would
    // be given up.
    void storeFailureIsNotSemantic()
    {
        const auto error = SessionTaskError::fromStore(StoreError{StoreError::Kind::busy, u"locked"_qs, 5});
        // The right side is built from the kind alone, while the left also carries the store's
        // message, so equality goes by kind and ignores the detail.
        QCOMPARE(error, SessionTaskError(SessionTaskError::storeFailed));
        QVERIFY(!error.isSemantic());
        QVERIFY(error.localizedDescription().contains(u"locked"_qs));
    }
};

QTEST_GUILESS_MAIN(TestSessionTask)
#include "test_session_task.moc"
