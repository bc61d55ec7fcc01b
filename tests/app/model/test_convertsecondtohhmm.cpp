/*
 * Checks the text made from a number of seconds under three switches. Compact drops an empty part,
 * compactIdentifier writes m for min, and separated puts a space between the hours and minutes.
 * Seconds are cut off, never rounded up, and a value that does not fit a signed 64-bit integer
 * reads as zero.
 */
#include "app/model/date/ConvertSecondToHHMM.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace kairu;

class TestConvertSecondToHHMM : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void text_data()
    {
        QTest::addColumn<double>("second");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("compactIdentifier");
        QTest::addColumn<bool>("separated");
        QTest::addColumn<QString>("expected");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Without compact both parts are written, even when the hours or minutes are 0.
        QTest::newRow("25 minutes in full") << 1500.0 << false << false << true << u"0h 25min"_qs;
        QTest::newRow("25 minutes compact") << 1500.0 << true << false << true << u"25min"_qs;
        QTest::newRow("25 minutes compact unit") << 1500.0 << true << true << true << u"25m"_qs;
        QTest::newRow("an hour") << 3600.0 << true << true << true << u"1h"_qs;
        QTest::newRow("an hour, long unit, joined") << 3600.0 << true << false << false << u"1h"_qs;
        QTest::newRow("an hour and a minute") << 3660.0 << true << true << true << u"1h 1m"_qs;
        QTest::newRow("an hour and a half") << 5400.0 << true << true << true << u"1h 30m"_qs;
        QTest::newRow("an hour and a half joined") << 5400.0 << true << false << false << u"1h30min"_qs;
        QTest::newRow("ten hours") << 36000.0 << true << false << true << u"10h"_qs;
        // Hours are the largest unit: 90000 / 3600 = 25, with no carry into days.
        QTest::newRow("a day and an hour") << 90000.0 << true << true << true << u"25h"_qs;
        QTest::newRow("two hours in full") << 7200.0 << false << false << true << u"2h 0min"_qs;
        QTest::newRow("nothing in full") << 0.0 << false << false << true << u"0h 0min"_qs;
        // Compact still leaves one part, so that zero does not become an empty text.
        QTest::newRow("nothing compact") << 0.0 << true << false << true << u"0min"_qs;
        QTest::newRow("under a minute") << 59.0 << true << true << true << u"0m"_qs;
        // 59 minutes and 59.9 seconds stay 59m; rounding would make this an hour.
        QTest::newRow("just under an hour") << 3599.9 << true << true << true << u"59m"_qs;
        QTest::newRow("3599 compact") << 3599.0 << true << false << true << u"59min"_qs;
        // The cut goes towards zero: -90 / 60 is -1.5 and gives -1, not -2.
        QTest::newRow("negative minute and a half") << -90.0 << true << true << true << u"-1m"_qs;
        // -3700 seconds are -1 hour and -100 seconds, hence -1 minute. Compact writes the hours
        // only when they are above zero, so just the minutes are left.
        QTest::newRow("negative hour lost compact") << -3700.0 << true << false << true << u"-1min"_qs;
        // Both parts carry the sign, as each is the remainder of a negative number.
        QTest::newRow("negative in full") << -5400.0 << false << false << true << u"-1h -30min"_qs;
        QTest::newRow("joined in full") << 1500.0 << false << false << false << u"0h25min"_qs;
        // Not a duration at all: read as none, never undefined behaviour.
        QTest::newRow("not a number") << nan << true << false << true << u"0min"_qs;
        QTest::newRow("infinite") << inf << false << false << true << u"0h 0min"_qs;
        QTest::newRow("minus infinite") << -inf << true << false << true << u"0min"_qs;
        // 2^63 is one more than the largest signed 64-bit integer, so it counts as out of range
        // although a double holds it exactly.
        QTest::newRow("2^63") << 9223372036854775808.0 << true << false << true << u"0min"_qs;
        // The smallest signed 64-bit integer is accepted. It is 2562047788015215 hours with 1808
        // seconds over, which makes 30 minutes.
        QTest::newRow("-2^63 still fits")
            << -9223372036854775808.0 << false << false << true << u"-2562047788015215h -30min"_qs;
    }
    void text()
    {
        QFETCH(double, second);
        QFETCH(bool, compact);
        QFETCH(bool, compactIdentifier);
        QFETCH(bool, separated);
        QFETCH(QString, expected);
        QCOMPARE(convertSecondToHHMM(second, compact, compactIdentifier, separated), expected);
    }
};

// Formatting text needs no window system, so the test runs with a QCoreApplication only.
QTEST_GUILESS_MAIN(TestConvertSecondToHHMM)
#include "test_convertsecondtohhmm.moc"
