/*
 * Pins down, in tables of rows, when an earlier session is offered, which interval follows from
 * taking it, and the sentence that describes it. Records come from endingAt() and dates from at(),
 * which reads local time, so initTestCase() must set the zone before the tables are built; QTest
 * runs it first. The interval test feeds its result back into the offer check, which ties the two
 * rules together.
 */
#include "app/main/NearestSessionRules.h"
#include "app/model/Localization.h"

#include <QtTest>
#include <ctime>
#include <limits>

using namespace kairu;
using namespace kairu::NearestSessionRules;

namespace {

// A local date in the zone in force: "yyyy-MM-dd HH:mm", with ":ss" or ":ss.zzz" when given.
QDateTime at(const QString& text)
{
    // fromString() needs the whole text to match, so a text fits one format at most and their
    // order doesn't matter. A text that fits none comes back as an invalid date, not as a failure
    // here.
    for (const QString& format :
         {u"yyyy-MM-dd HH:mm:ss.zzz"_qs, u"yyyy-MM-dd HH:mm:ss"_qs, u"yyyy-MM-dd HH:mm"_qs}) {
        const QDateTime date = QDateTime::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return {};
}

std::optional<SessionTaskViewStruct> endingAt(const QDateTime& end, const QString& name = u"Write report"_qs)
{
    SessionTaskViewStruct record;
    record.id = u"nearest"_qs;
    record.name = name;
    // The 25 minutes are filler: the expected intervals below follow from the record's end and the
    // picked times. With an invalid end the start is invalid too, since addSecs() leaves such a
    // date invalid.
    record.startDate = end.addSecs(-1500);
    record.endDate = end;
    record.project.title = u"Work"_qs;
    return record;
}

} // namespace

using Nearest = std::optional<SessionTaskViewStruct>;
Q_DECLARE_METATYPE(Nearest)

class TestNearestSessionRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Berlin: clocks go back from 03:00 to 02:00 on 2026-10-25, forward from 02:00 to 03:00 on
        // 2026-03-29.
        qputenv("TZ", "Europe/Berlin");
        // qputenv() changes the environment alone; tzset() makes the C library read TZ again, so
        // dates built from here on use Berlin time.
        tzset();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }

    void offerShown_data()
    {
        QTest::addColumn<Nearest>("nearest");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<bool>("shown");
        const QDateTime start = at(u"2026-03-02 10:05"_qs);
        QTest::newRow("no record") << Nearest() << start << false;
        QTest::newRow("ended 25 minutes before") << endingAt(at(u"2026-03-02 09:40"_qs)) << start << true;
        // One millisecond apart is enough when a minute boundary lies between. The rule compares
        // minutes, not distances.
        QTest::newRow("ended the second before the minute")
            << endingAt(at(u"2026-03-02 10:04:59.999"_qs)) << start << true;
        QTest::newRow("ended at the start") << endingAt(start) << start << false;
        QTest::newRow("ended later in the start's minute")
            << endingAt(at(u"2026-03-02 10:05:59.999"_qs)) << start << false;
        QTest::newRow("start later in the end's minute")
            << endingAt(at(u"2026-03-02 10:05:00"_qs)) << at(u"2026-03-02 10:05:42"_qs) << false;
        QTest::newRow("ended in the next minute") << endingAt(at(u"2026-03-02 10:06"_qs)) << start << true;
        QTest::newRow("same clock minute, day before")
            << endingAt(at(u"2026-03-01 10:05"_qs)) << start << true;
        // On this night 02:30 comes twice. addSecs() counts elapsed time, so 3600 seconds after
        // the first 02:30 the clock reads 02:30 again, yet it is another minute and the offer is
        // shown.
        const QDateTime firstHalfPastTwo = at(u"2026-10-25 02:30"_qs);
        QTest::newRow("the repeated hour's two 02:30")
            << endingAt(firstHalfPastTwo) << firstHalfPastTwo.addSecs(3600) << true;
        // 04:05:20 in New York is 10:05:20 in Berlin, so both moments share a minute though their
        // clocks read differently.
        QTest::newRow("start in another zone, same minute")
            << endingAt(start) << start.toTimeZone(QTimeZone("America/New_York")).addSecs(20) << false;
    }

    void offerShown()
    {
        QFETCH(Nearest, nearest);
        QFETCH(QDateTime, start);
        QFETCH(bool, shown);
        QCOMPARE(showNearestSessionForm(nearest, start), shown);
    }

    // The new start is the record's end plus one second, and the new end follows after the picked
    // length, cut to whole minutes. In the first row 09:40:00 gives 09:40:01, and 10:05 to 10:30
    // adds 25 minutes, hence 10:05:01.
    void intervalAfterTheRecord_data()
    {
        QTest::addColumn<Nearest>("nearest");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("newStart");
        QTest::addColumn<QString>("newEnd");
        QTest::addColumn<bool>("offerStays");
        const Nearest at0940 = endingAt(at(u"2026-03-02 09:40"_qs));
        QTest::newRow("25 minutes") << at0940 << u"2026-03-02 10:05"_qs << u"2026-03-02 10:30"_qs
                                    << u"2026-03-02 09:40:01"_qs << u"2026-03-02 10:05:01"_qs << false;
        QTest::newRow("seconds dropped") << at0940 << u"2026-03-02 10:05"_qs << u"2026-03-02 10:30:45"_qs
                                         << u"2026-03-02 09:40:01"_qs << u"2026-03-02 10:05:01"_qs << false;
        // 09:39:59.500 plus a second crosses into 09:40, another minute than the record's, so here
        // the offer stays.
        QTest::newRow("fraction of the record's end kept")
            << endingAt(at(u"2026-03-02 09:39:59.500"_qs)) << u"2026-03-02 10:05"_qs << u"2026-03-02 10:30"_qs
            << u"2026-03-02 09:40:00.500"_qs << u"2026-03-02 10:05:00.500"_qs << true;
        QTest::newRow("under a minute") << at0940 << u"2026-03-02 10:05"_qs << u"2026-03-02 10:05:59"_qs
                                        << u"2026-03-02 09:40:01"_qs << u"2026-03-02 09:40:01"_qs << false;
        // Minus 90 seconds becomes minus one minute, where rounding down would give minus two, so
        // the new end precedes the new start by a minute.
        QTest::newRow("end before start, toward zero")
            << at0940 << u"2026-03-02 10:05"_qs << u"2026-03-02 10:03:30"_qs << u"2026-03-02 09:40:01"_qs
            << u"2026-03-02 09:39:01"_qs << false;
        // The 30 minutes are elapsed time: the clock jumps from 02:00 to 03:00 on the way, so
        // 01:50:01 leads to 03:20:01, not to the skipped 02:20:01.
        QTest::newRow("across the spring gap")
            << endingAt(at(u"2026-03-29 01:50"_qs)) << u"2026-03-29 04:00"_qs << u"2026-03-29 04:30"_qs
            << u"2026-03-29 01:50:01"_qs << u"2026-03-29 03:20:01"_qs << false;
        QTest::newRow("across midnight")
            << endingAt(at(u"2026-03-01 23:50"_qs)) << u"2026-03-02 10:05"_qs << u"2026-03-02 10:30"_qs
            << u"2026-03-01 23:50:01"_qs << u"2026-03-02 00:15:01"_qs << false;
    }

    void intervalAfterTheRecord()
    {
        QFETCH(Nearest, nearest);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, newStart);
        QFETCH(QString, newEnd);
        QFETCH(bool, offerStays);
        const std::optional<Interval> interval = intervalAfter(nearest, at(start), at(end));
        QVERIFY(interval.has_value());
        QCOMPARE(interval->startDate, at(newStart));
        QCOMPARE(interval->endDate, at(newEnd));
        // Usually the new start lands in the record's minute, so the offer goes away.
        QCOMPARE(showNearestSessionForm(nearest, interval->startDate), offerStays);
    }

    void noIntervalWithoutOne_data()
    {
        QTest::addColumn<Nearest>("nearest");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        const QDateTime start = at(u"2026-03-02 10:05"_qs);
        // 500 milliseconds short of the largest qint64, so adding one second to it would overflow.
        const QDateTime far =
            QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::max() - 500, Qt::UTC);
        QTest::newRow("no record") << Nearest() << start << start.addSecs(1500);
        QTest::newRow("record without an end") << endingAt(QDateTime()) << start << start.addSecs(1500);
        QTest::newRow("the record's end at the last moment") << endingAt(far) << start << start.addSecs(1500);
        // The two ends are 2^64 - 1501 milliseconds apart, about twice what a qint64 can hold, so
        // the length itself can't be expressed.
        QTest::newRow("a length past the last moment")
            << endingAt(at(u"2026-03-02 09:40"_qs))
            << QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::min() + 1000, Qt::UTC) << far;
    }

    void noIntervalWithoutOne()
    {
        QFETCH(Nearest, nearest);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QCOMPARE(intervalAfter(nearest, start, end), std::nullopt);
    }

    void sentence_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("text");
        QTest::newRow("25 minutes") << u"Write report"_qs << u"2026-03-02 10:05"_qs
                                    << u"The closest session, Work: Write report, ended 25 minutes ago"_qs;
        QTest::newRow("a minute on") << u"Write report"_qs << u"2026-03-02 10:06"_qs
                                     << u"The closest session, Work: Write report, ended 26 minutes ago"_qs;
        // Filling placeholders one after another would also replace a %1 or %2 that came in with
        // the name. It must come through unchanged, tags included.
        QTest::newRow("markup and placeholders verbatim")
            << u"<b>%2</b> %1"_qs << u"2026-03-02 10:05"_qs
            << u"The closest session, Work: <b>%2</b> %1, ended 25 minutes ago"_qs;
    }

    void sentence()
    {
        QFETCH(QString, name);
        QFETCH(QString, current);
        QFETCH(QString, text);
        // The record ends at 09:40 in each row, so the current time alone sets the minutes: 10:05
        // gives 25.
        QCOMPARE(nearestSessionText(*endingAt(at(u"2026-03-02 09:40"_qs), name), at(current)), text);
    }
};

QTEST_MAIN(TestNearestSessionRules)
#include "test_nearestsessionrules.moc"
