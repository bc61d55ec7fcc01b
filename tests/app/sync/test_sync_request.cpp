/*
 * Checks how a sync request is put together from the event log without a database or a server.
 * Short letter patterns are turned into stored rows, and collectUnsentEvents picks from them what
 * to send, in which order, and which position to report. Further tables check the timer figures of
 * the request and the limit placed on the position a reply may claim. The functions under test
 * take all their input as arguments, so no state passes from one row to the next.
 */
#include "EventSamples.h"
#include "app/sync/SyncRequest.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// The number is padded to five digits, so idOf(4) is 20240501090000.00004@A1 and ids sort as text
// in the same order as their numbers.
QString idOf(int n)
{
    return QStringLiteral("20240501090000.%1@A1").arg(n, 5, 10, QLatin1Char('0'));
}

// One row per letter, the n-th with id idOf(n): s a timer status, d a session deletion, ? unreadable data,
// u a record whose ids are not texts.
QList<EventSourceDBStruct> rowsOf(const QString& pattern)
{
    QList<EventSourceDBStruct> rows;
    for (int n = 0; n < pattern.size(); ++n) {
        const QString id = idOf(n);
        const QChar kind = pattern.at(n);
        const EventObject payload =
            kind == u's' ? EventObject::SessionStatus(SessionStatusType::StartSession(sampleStatusPayload()))
                         : EventObject::Session(SessionType::DeleteSession{DeleteSessionPayload{id}});
        // Every row is first written as a valid one and damaged afterwards, so the ids in its own
        // columns stay intact even when its data can't be read.
        auto row = toEventSourceDBStruct(EventSource(id, id, payload));
        if (!row)
            qFatal("sample row not written");
        if (kind == u'?')
            row->rawData = "{not json";
        // Unlike the row above, this one is still valid JSON. It fails only when the record is
        // read, because its id is a number.
        if (kind == u'u') {
            QJsonObject json = objectOf(row->rawData);
            json.insert(u"local_event_id"_qs, 7);
            row->rawData = compact(json);
        }
        rows.append(*row);
    }
    return rows;
}

QStringList idsOf(const QList<EventSource>& events)
{
    QStringList ids;
    for (const EventSource& event : events)
        ids.append(event.localEventId);
    return ids;
}

QStringList idsOf(std::initializer_list<int> numbers)
{
    QStringList ids;
    for (int n : numbers)
        ids.append(idOf(n));
    return ids;
}

} // namespace

class TestSyncRequest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unsentEvents_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("clientLastSyncId");
        QTest::addColumn<int>("skipped");
        const QString stored = u"20240501080000.00000@A1"_qs;
        QTest::newRow("nothing unsent repeats the stored position") << u""_qs << QStringList() << stored << 0;
        // Rows 0 and 2 are older statuses and are dropped, 1 and 3 keep their order, and status 4
        // goes last. The dropped statuses don't count as skipped, which is for unreadable rows.
        QTest::newRow("only the newest status, last") << u"sdsds"_qs << idsOf({1, 3, 4}) << idOf(4) << 0;
        // The position follows the last record sent, not the highest id: row 0 goes after row 1,
        // so idOf(0) is reported.
        QTest::newRow("a status older than a session still goes last")
            << u"sd"_qs << idsOf({1, 0}) << idOf(0) << 0;
        QTest::newRow("sessions alone in order") << u"ddd"_qs << idsOf({0, 1, 2}) << idOf(2) << 0;
        // Row 3 is unreadable and does not move the position past row 2, the last record that is
        // really sent.
        QTest::newRow("unreadable rows are left out") << u"d?du"_qs << idsOf({0, 2}) << idOf(2) << 2;
        QTest::newRow("unreadable rows alone repeat the stored position")
            << u"?u"_qs << QStringList() << stored << 2;
    }
    void unsentEvents()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, sent);
        QFETCH(QString, clientLastSyncId);
        QFETCH(int, skipped);
        const UnsentEvents unsent = collectUnsentEvents(rowsOf(pattern), u"20240501080000.00000@A1"_qs);
        QCOMPARE(idsOf(unsent.eventSources), sent);
        QCOMPARE(unsent.clientLastSyncId, clientLastSyncId);
        QCOMPARE(unsent.skipped, skipped);
    }

    // The record sent carries the ids of its row, whatever its stored data says.
    void recordsCarryTheRowIds()
    {
        QList<EventSourceDBStruct> rows = rowsOf(u"d"_qs);
        // The stored data still says idOf(0) while the columns now say idOf(5), so the result
        // shows which of the two is used.
        rows[0].localEventId = idOf(5);
        rows[0].originEventId = idOf(5);
        const UnsentEvents unsent = collectUnsentEvents(rows, QString());
        QCOMPARE(unsent.eventSources.size(), 1);
        QCOMPARE(unsent.eventSources[0].localEventId, idOf(5));
        QCOMPARE(unsent.eventSources[0].originEventId, idOf(5));
    }

    void figures_data()
    {
        QTest::addColumn<qint64>("relative");
        QTest::addColumn<qint64>("expected");
        // Fractions are cut off, not rounded: 1500.7 becomes 1500. Started is the one state that
        // sends the second argument; the other three send the third, so a paused timer gives 300
        // from 300.9.
        QTest::newRow("started sends its total")
            << relativeSecondElapsedToSend(CountdownTimer::State::Started, 1500.7, 300.2) << qint64(1500);
        QTest::newRow("paused sends the elapsed seconds")
            << relativeSecondElapsedToSend(CountdownTimer::State::Paused, 1500, 300.9) << qint64(300);
        QTest::newRow("overflowed sends the elapsed seconds")
            << relativeSecondElapsedToSend(CountdownTimer::State::Overflowed, 1500, 1620.4) << qint64(1620);
        QTest::newRow("idle sends the elapsed seconds")
            << relativeSecondElapsedToSend(CountdownTimer::State::Idle, 1500, 0) << qint64(0);
        // The setting is multiplied by 60, so 3 becomes 180. When the switch is off the result is
        // 0, whatever the setting says.
        QTest::newRow("ending-soon on") << endingSoonSecondToSend(true, 3) << qint64(180);
        QTest::newRow("ending-soon off whatever its duration")
            << endingSoonSecondToSend(false, 3) << qint64(0);
        // No overflow gives 0 even with the reminder on and 90 seconds set; both an overflow
        // variant and the reminder are needed for a figure.
        QTest::newRow("no overflow") << overflowSecondToSend(std::nullopt, true, 90) << qint64(0);
        QTest::newRow("overflow reminder on")
            << overflowSecondToSend(OverflowTimerVariant::session_end, true, 90.6) << qint64(90);
        QTest::newRow("overflow reminder off")
            << overflowSecondToSend(OverflowTimerVariant::rest_end, false, 90) << qint64(0);
    }
    void figures()
    {
        QFETCH(qint64, relative);
        QFETCH(qint64, expected);
        QCOMPARE(relative, expected);
    }

    void replyPosition_data()
    {
        QTest::addColumn<QString>("replied");
        QTest::addColumn<QString>("highestSent");
        QTest::addColumn<QString>("expected");
        QTest::newRow("below what was sent") << idOf(2) << idOf(4) << idOf(2);
        QTest::newRow("exactly what was sent") << idOf(4) << idOf(4) << idOf(4);
        // A reply naming event 9 when only event 4 was sent is held at 4. Otherwise events 5 to 9
        // would count as acknowledged without having been sent.
        QTest::newRow("past what was sent stops there") << idOf(9) << idOf(4) << idOf(4);
    }
    void replyPosition()
    {
        QFETCH(QString, replied);
        QFETCH(QString, highestSent);
        QFETCH(QString, expected);
        QCOMPARE(cappedClientLastSyncId(replied, highestSent), expected);
    }
};

QTEST_GUILESS_MAIN(TestSyncRequest)
#include "test_sync_request.moc"
