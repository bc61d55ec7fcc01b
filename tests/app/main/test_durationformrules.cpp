/*
 * Pins down the date arithmetic of a form that edits a session's start and end: minute fields that
 * wrap, days that differ, a button for the present moment, and moving a session to another day.
 * The rules are free functions that get their dates, and the present moment where they need it, as
 * arguments, so no clock is faked. Rows carry dates as text, and at() turns them into dates only
 * inside the running test, under the zone then in force. That zone is process-wide state:
 * initTestCase() sets Berlin, and startDayPick() changes it for each row and puts it back.
 */
#include "app/main/DurationFormRules.h"
#include "app/model/Localization.h"

#include <QtTest>
#include <ctime>

using namespace kairu;
using namespace kairu::DurationFormRules;

namespace {

// A local date in the zone in force: "yyyy-MM-dd HH:mm", with ":ss" or ":ss.zzz" when given.
QDateTime at(const QString& text)
{
    // fromString() accepts a format only when the whole text fits it, so a text with seconds is
    // never cut down to its minutes by the shortest format.
    for (const QString& format :
         {u"yyyy-MM-dd HH:mm:ss.zzz"_qs, u"yyyy-MM-dd HH:mm:ss"_qs, u"yyyy-MM-dd HH:mm"_qs}) {
        const QDateTime date = QDateTime::fromString(text, format);
        if (date.isValid())
            return date;
    }
    // A text that fits none of the formats gives an invalid date, not a test failure, so a new row
    // must keep to one of the three spellings.
    return {};
}

} // namespace

// Qt Test runs the private slots as tests and feeds each from the slot of the same name ending in
// _data, once per row.
class TestDurationFormRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test. The zone must be set before at() builds local dates, and
    // the translations must be in place before started() compares readable English text.
    void initTestCase()
    {
        // Berlin: the spring gap on 2026-03-29 from 02:00 to 03:00.
        qputenv("TZ", "Europe/Berlin");
        // The C runtime keeps the zone it has read, so a changed TZ counts only after this call.
        tzset();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }

    // A minute going from 0 to 59 within the same hour means one step down, so the hour goes down
    // too: 10:00 to 10:59 is written as 09:59. From 59 to 0 it goes up: 10:59 to 10:00 becomes
    // 11:00. Other changes pass through untouched.
    void wrappedMinute_data()
    {
        QTest::addColumn<QString>("oldDate");
        QTest::addColumn<QString>("newDate");
        QTest::addColumn<QString>("written");
        QTest::newRow("0 down to 59")
            << u"2026-03-02 10:00"_qs << u"2026-03-02 10:59"_qs << u"2026-03-02 09:59"_qs;
        QTest::newRow("59 up to 0") << u"2026-03-02 10:59"_qs << u"2026-03-02 10:00"_qs
                                    << u"2026-03-02 11:00"_qs;
        // The added hour carries into the date: 23:00 plus one hour is 00:00 on the 3rd.
        QTest::newRow("up past midnight")
            << u"2026-03-02 23:59"_qs << u"2026-03-02 23:00"_qs << u"2026-03-03 00:00"_qs;
        QTest::newRow("down past midnight")
            << u"2026-03-02 00:00"_qs << u"2026-03-02 00:59"_qs << u"2026-03-01 23:59"_qs;
        // Ending on 59 is not enough; the minute must have come from 0.
        QTest::newRow("an ordinary step")
            << u"2026-03-02 10:30"_qs << u"2026-03-02 10:59"_qs << u"2026-03-02 10:59"_qs;
        // The minute goes from 0 to 59, but the hour moved from 10 to 11, so this is a new time
        // and not a wrap.
        QTest::newRow("the hour changed")
            << u"2026-03-02 10:00"_qs << u"2026-03-02 11:59"_qs << u"2026-03-02 11:59"_qs;
        QTest::newRow("seconds kept")
            << u"2026-03-02 10:59:42"_qs << u"2026-03-02 10:00:42"_qs << u"2026-03-02 11:00:42"_qs;
    }

    void wrappedMinute()
    {
        QFETCH(QString, oldDate);
        QFETCH(QString, newDate);
        QFETCH(QString, written);
        QCOMPARE(adjustMacDateIfNeeded(at(oldDate), at(newDate)), at(written));
    }

    // Overflowing means that start and end lie on different local days, whatever the length. The
    // last millisecond of the day still belongs to it, while 00:00 already counts as the next day.
    void overflow_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("overflowing");
        QTest::newRow("same day") << u"2026-03-02 00:00"_qs << u"2026-03-02 23:59:59.999"_qs << false;
        QTest::newRow("past midnight") << u"2026-03-02 23:30"_qs << u"2026-03-03 00:00"_qs << true;
        // An end on an earlier day counts as well, so the rule asks whether the days differ, not
        // whether the end is later.
        QTest::newRow("reversed") << u"2026-03-03 00:10"_qs << u"2026-03-02 23:50"_qs << true;
    }

    // The UTC pass would fail if days were read as given. The first row's start, 00:00 in Berlin,
    // is 23:00 UTC on March 1, so its two UTC days differ although the answer must be false.
    void overflow()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, overflowing);
        QCOMPARE(isOverflowing(at(start), at(end)), overflowing);
        // Days are the user's, not UTC's: Berlin's midnight is 23:00 UTC.
        QCOMPARE(isOverflowing(at(start).toUTC(), at(end).toUTC()), overflowing);
    }

    // The button shows when the end is more than 120 seconds from now, before or after, and the
    // start is recent enough: today, or yesterday from 21:00 on. Exactly 120 seconds still hides
    // it.
    void nowButton_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<qint64>("endFromNow");
        QTest::addColumn<bool>("shown");
        QTest::newRow("today, end 3 min ahead") << u"2026-03-02 09:00"_qs << qint64(180) << true;
        QTest::newRow("today, end 121 s ahead") << u"2026-03-02 09:00"_qs << qint64(121) << true;
        QTest::newRow("today, end 120 s ahead") << u"2026-03-02 09:00"_qs << qint64(120) << false;
        QTest::newRow("today, end 120 s behind") << u"2026-03-02 09:00"_qs << qint64(-120) << false;
        QTest::newRow("today, end 121 s behind") << u"2026-03-02 09:00"_qs << qint64(-121) << true;
        QTest::newRow("today, end now") << u"2026-03-02 09:00"_qs << qint64(0) << false;
        QTest::newRow("yesterday 21:30") << u"2026-03-01 21:30"_qs << qint64(-600) << true;
        QTest::newRow("yesterday 21:00") << u"2026-03-01 21:00"_qs << qint64(-600) << true;
        QTest::newRow("yesterday 20:59") << u"2026-03-01 20:59"_qs << qint64(-600) << false;
        // The end is 600 seconds off, which would show the button for a start today; the start's
        // day alone hides it.
        QTest::newRow("tomorrow") << u"2026-03-03 00:10"_qs << qint64(-600) << false;
    }

    void nowButton()
    {
        QFETCH(QString, start);
        QFETCH(qint64, endFromNow);
        QFETCH(bool, shown);
        const QDateTime now = at(u"2026-03-02 12:00"_qs);
        QCOMPARE(showNowButton(at(start), now.addSecs(endFromNow), now), shown);
    }

    // The whole session moves to the day picked: the start keeps its clock time, the end follows with the
    // session's length, across midnight and across clock changes alike.
    void startDayPick_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("newStart");
        QTest::addColumn<QString>("newEnd");
        const QByteArray berlin("Europe/Berlin");
        QTest::newRow("the same day")
            << berlin << u"2026-03-02 09:00"_qs << u"2026-03-02 10:00"_qs << QDate(2026, 3, 2)
            << u"2026-03-02 09:00"_qs << u"2026-03-02 10:00"_qs;
        // The length of 1:15:30.500 is added to the new start, so the end keeps its fraction of a
        // second.
        QTest::newRow("a day after") << berlin << u"2026-03-02 09:00"_qs << u"2026-03-02 10:15:30.500"_qs
                                     << QDate(2026, 3, 5) << u"2026-03-05 09:00"_qs
                                     << u"2026-03-05 10:15:30.500"_qs;
        QTest::newRow("a day before")
            << berlin << u"2026-03-02 09:00:20"_qs << u"2026-03-02 10:15"_qs << QDate(2026, 2, 27)
            << u"2026-02-27 09:00:20"_qs << u"2026-02-27 10:15"_qs;
        QTest::newRow("across midnight, a later day")
            << berlin << u"2026-03-02 23:00"_qs << u"2026-03-03 01:00"_qs << QDate(2026, 3, 4)
            << u"2026-03-04 23:00"_qs << u"2026-03-05 01:00"_qs;
        QTest::newRow("across midnight, onto the end's day")
            << berlin << u"2026-03-02 23:00"_qs << u"2026-03-03 01:00"_qs << QDate(2026, 3, 3)
            << u"2026-03-03 23:00"_qs << u"2026-03-04 01:00"_qs;
        QTest::newRow("across midnight, an earlier day")
            << berlin << u"2026-03-02 23:00"_qs << u"2026-03-03 01:00"_qs << QDate(2026, 2, 20)
            << u"2026-02-20 23:00"_qs << u"2026-02-21 01:00"_qs;
        QTest::newRow("a day over a day long")
            << berlin << u"2026-03-02 09:00"_qs << u"2026-03-03 10:00"_qs << QDate(2026, 3, 3)
            << u"2026-03-03 09:00"_qs << u"2026-03-04 10:00"_qs;
        // 02:30 does not exist in Berlin on March 29. The start becomes 03:00, the moment of the
        // change, and not 03:30; the 30 minutes are counted from there.
        QTest::newRow("a start the clocks skip")
            << berlin << u"2026-03-28 02:30"_qs << u"2026-03-28 03:00"_qs << QDate(2026, 3, 29)
            << u"2026-03-29 03:00"_qs << u"2026-03-29 03:30"_qs;
        // Five elapsed hours are kept, not the end's clock time: three hours from 23:00 reach the
        // gap at 02:00, which reads 03:00, and two more give 05:00.
        QTest::newRow("over the spring gap")
            << berlin << u"2026-03-27 23:00"_qs << u"2026-03-28 04:00"_qs << QDate(2026, 3, 28)
            << u"2026-03-28 23:00"_qs << u"2026-03-29 05:00"_qs;
        QTest::newRow("New York, over the spring gap")
            << QByteArray("America/New_York") << u"2026-03-06 23:30"_qs << u"2026-03-07 03:30"_qs
            << QDate(2026, 3, 7) << u"2026-03-07 23:30"_qs << u"2026-03-08 04:30"_qs;
        // Clocks that change at midnight.
        QTest::newRow("Havana, onto the change")
            << QByteArray("America/Havana") << u"2026-03-06 23:30"_qs << u"2026-03-07 00:30"_qs
            << QDate(2026, 3, 7) << u"2026-03-07 23:30"_qs << u"2026-03-08 01:30"_qs;
        // The clocks go from 00:00 to 01:00, so 00:30 is skipped and the start lands on 01:00.
        QTest::newRow("Havana, a start the change skips")
            << QByteArray("America/Havana") << u"2026-03-07 00:30"_qs << u"2026-03-07 01:00"_qs
            << QDate(2026, 3, 8) << u"2026-03-08 01:00"_qs << u"2026-03-08 01:30"_qs;
        // Half an hour after 23:30 the clock jumps to 01:00, and the other half of the session's
        // hour ends it at 01:30.
        QTest::newRow("Santiago, onto the change")
            << QByteArray("America/Santiago") << u"2026-09-03 23:30"_qs << u"2026-09-04 00:30"_qs
            << QDate(2026, 9, 5) << u"2026-09-05 23:30"_qs << u"2026-09-06 01:30"_qs;
        QTest::newRow("Beirut, onto the change")
            << QByteArray("Asia/Beirut") << u"2026-03-27 23:30"_qs << u"2026-03-28 00:30"_qs
            << QDate(2026, 3, 28) << u"2026-03-28 23:30"_qs << u"2026-03-29 01:30"_qs;
    }

    // The row's zone must be in force before at() is called, since the same text names another
    // moment in another zone.
    void startDayPick()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QDate, picked);
        QFETCH(QString, newStart);
        QFETCH(QString, newEnd);
        qputenv("TZ", zone);
        tzset();
        // A failing QCOMPARE returns from the function at once. The guard restores Berlin on that
        // path too, so later rows and started() don't run in this row's zone.
        const auto restore = qScopeGuard([] {
            qputenv("TZ", "Europe/Berlin");
            tzset();
        });
        const StartAndEndDate moved = intervalOnPickedStartDay(picked, at(start), at(end));
        QCOMPARE(moved.startDate, at(newStart));
        QCOMPARE(moved.endDate, at(newEnd));
    }

    void started()
    {
        const QDateTime current = at(u"2026-03-02 12:00"_qs);
        QCOMPARE(startedLine(current.addSecs(-7200), current), u"Started 2 hours ago"_qs);
        QCOMPARE(startedLine(current.addSecs(-1), current), u"Started 1 second ago"_qs);
        // A start at the present moment or after it gives no line at all, rather than one saying 0
        // seconds.
        QCOMPARE(startedLine(current, current), std::nullopt);
        QCOMPARE(startedLine(current.addSecs(60), current), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestDurationFormRules)
#include "test_durationformrules.moc"
