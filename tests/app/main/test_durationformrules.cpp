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
    for (const QString& format :
         {u"yyyy-MM-dd HH:mm:ss.zzz"_qs, u"yyyy-MM-dd HH:mm:ss"_qs, u"yyyy-MM-dd HH:mm"_qs}) {
        const QDateTime date = QDateTime::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return {};
}

} // namespace

class TestDurationFormRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Berlin: the spring gap on 2026-03-29 from 02:00 to 03:00.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }

    void wrappedMinute_data()
    {
        QTest::addColumn<QString>("oldDate");
        QTest::addColumn<QString>("newDate");
        QTest::addColumn<QString>("written");
        QTest::newRow("0 down to 59")
            << u"2026-03-02 10:00"_qs << u"2026-03-02 10:59"_qs << u"2026-03-02 09:59"_qs;
        QTest::newRow("59 up to 0") << u"2026-03-02 10:59"_qs << u"2026-03-02 10:00"_qs
                                    << u"2026-03-02 11:00"_qs;
        QTest::newRow("up past midnight")
            << u"2026-03-02 23:59"_qs << u"2026-03-02 23:00"_qs << u"2026-03-03 00:00"_qs;
        QTest::newRow("down past midnight")
            << u"2026-03-02 00:00"_qs << u"2026-03-02 00:59"_qs << u"2026-03-01 23:59"_qs;
        QTest::newRow("an ordinary step")
            << u"2026-03-02 10:30"_qs << u"2026-03-02 10:59"_qs << u"2026-03-02 10:59"_qs;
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

    void overflow_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("overflowing");
        QTest::newRow("same day") << u"2026-03-02 00:00"_qs << u"2026-03-02 23:59:59.999"_qs << false;
        QTest::newRow("past midnight") << u"2026-03-02 23:30"_qs << u"2026-03-03 00:00"_qs << true;
        QTest::newRow("reversed") << u"2026-03-03 00:10"_qs << u"2026-03-02 23:50"_qs << true;
    }

    void overflow()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, overflowing);
        QCOMPARE(isOverflowing(at(start), at(end)), overflowing);
        // Days are the user's, not UTC's: Berlin's midnight is 23:00 UTC.
        QCOMPARE(isOverflowing(at(start).toUTC(), at(end).toUTC()), overflowing);
    }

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

    void startDayPick_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("newEnd"); // empty: the end is left alone
        QTest::newRow("on the end's day, before it")
            << u"2026-03-02 09:00"_qs << u"2026-03-02 10:00"_qs << QString();
        QTest::newRow("on the end itself") << u"2026-03-02 10:00"_qs << u"2026-03-02 10:00"_qs << QString();
        QTest::newRow("on the end's day, after it")
            << u"2026-03-02 11:00"_qs << u"2026-03-02 10:00:30.500"_qs << u"2026-03-02 10:00:30"_qs;
        QTest::newRow("a day before")
            << u"2026-02-27 09:00"_qs << u"2026-03-02 10:15:30.500"_qs << u"2026-02-27 10:15:30"_qs;
        QTest::newRow("a day after") << u"2026-03-05 09:00"_qs << u"2026-03-02 10:15"_qs
                                     << u"2026-03-05 10:15"_qs;
        QTest::newRow("into a skipped hour")
            << u"2026-03-29 01:00"_qs << u"2026-03-28 02:30"_qs << u"2026-03-28 02:30"_qs;
    }

    void startDayPick()
    {
        QFETCH(QString, picked);
        QFETCH(QString, end);
        QFETCH(QString, newEnd);
        const std::optional<QDateTime> written = endAfterPickingStartDay(at(picked), at(end));
        QCOMPARE(written.has_value(), !newEnd.isEmpty());
        if (written)
            QCOMPARE(*written, at(newEnd));
    }

    void started()
    {
        const QDateTime current = at(u"2026-03-02 12:00"_qs);
        QCOMPARE(startedLine(current.addSecs(-7200), current), u"Started 2 hours ago"_qs);
        QCOMPARE(startedLine(current.addSecs(-1), current), u"Started 1 second ago"_qs);
        QCOMPARE(startedLine(current, current), std::nullopt);
        QCOMPARE(startedLine(current.addSecs(60), current), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestDurationFormRules)
#include "test_durationformrules.moc"
