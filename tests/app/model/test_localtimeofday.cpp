#include "RecordsTestEnvironment.h"
#include "app/model/date/DateFormatter.h"
#include "app/model/date/LocalTimeOfDay.h"

#include <QRandomGenerator>
#include <QTimeZone>

using namespace kairu;
using namespace kairu::testing;

namespace {

// The instants around each change of Berlin's clocks in 2024: a second and a millisecond either side.
QList<QDateTime> aroundClockChanges()
{
    QList<QDateTime> instants;
    for (const QDateTime& change : {utc(2024, 3, 31, 1), utc(2024, 10, 27, 1)})
        for (const qint64 step : {-1000, -1, 0, 1, 1000, 1800 * 1000})
            instants.append(change.addMSecs(step));
    return instants;
}

} // namespace

class TestLocalTimeOfDay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Read as the C library's local time reads it: around the clock changes, before 1970 and at random.
    void readsTheLocalClock()
    {
        QList<QDateTime> instants = aroundClockChanges();
        instants +=
            {utc(1969, 12, 31, 23, 30), utc(1960, 1, 1), utc(1970, 1, 1), utc(2037, 12, 31, 23, 59, 59)};
        QRandomGenerator random(84);
        const qint64 from = utc(1960, 1, 1).toMSecsSinceEpoch();
        const qint64 to = utc(2037, 1, 1).toMSecsSinceEpoch();
        for (int i = 0; i < 5000; ++i)
            instants.append(QDateTime::fromMSecsSinceEpoch(
                from + qint64(random.bounded(1.0) * double(to - from)), Qt::UTC));
        for (const QDateTime& instant : std::as_const(instants)) {
            const QTime expected = instant.toLocalTime().time();
            QCOMPARE(localTimeOfDay(instant), expected);
            QCOMPARE(localTimeOfDay(instant.toOffsetFromUtc(-5 * 3600)), expected);
            QCOMPARE(localTimeOfDay(instant.toTimeZone(QTimeZone("Asia/Tokyo"))), expected);
            QCOMPARE(localTimeOfDay(instant.toLocalTime()), expected);
        }
        QVERIFY(!localTimeOfDay(QDateTime()).isValid());
    }

    // Every minute of a day and the days the clocks change: the text of the instant itself.
    void writesTheShortTimeOfTheInstant()
    {
        QList<QDateTime> instants = aroundClockChanges();
        for (int minute = 0; minute < 24 * 60; ++minute)
            instants.append(local(2024, 5, 1).addSecs(minute * 60 + 59));
        for (const QDateTime& day : {utc(2024, 3, 30, 23), utc(2024, 10, 26, 22)})
            for (int quarter = 0; quarter < 25 * 4; ++quarter)
                instants.append(day.addSecs(quarter * 900));
        for (const QDateTime& instant : std::as_const(instants))
            QCOMPARE(localizedStringTimeOfDay(localTimeOfDay(instant)), localizedStringTime(instant));
        QVERIFY(localizedStringTimeOfDay(QTime()).isEmpty());
        QCOMPARE(localizedStringTimeOfDay(QTime(13, 5)).replace(QChar(0x202F), u' '),
                 QStringLiteral("1:05 PM"));
    }
};

KAIRU_BERLIN_TEST_MAIN(TestLocalTimeOfDay)
#include "test_localtimeofday.moc"
