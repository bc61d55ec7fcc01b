/*
 * Compares the output of the date, duration and number formatters with exact strings. The expected
 * texts assume Berlin's time zone and an English locale with a 12-hour clock, and LocaleScope
 * swaps the locale for the length of one test. Several date formatters are shared, mutable
 * objects, so a test that changes a pattern saves the old one first and puts it back at the end.
 */
#include "RecordsTestEnvironment.h"
#include "app/model/date/DateFormatter.h"
#include "app/model/date/DurationFormatter.h"
#include "app/model/date/DurationText.h"
#include "app/model/date/NumberFormatter.h"
#include "app/model/date/RelativeDateTimeFormatter.h"

#include <cmath>
#include <limits>
#include <memory>

using namespace kairu;
using kairu::testing::local;
using kairu::testing::LocaleScope;

namespace {

// ICU puts a narrow no-break space before AM/PM; compare with plain blanks.
QString plain(QString text)
{
    // The text is taken by value because replace() edits it in place. U+00A0, the ordinary
    // no-break space, is turned into a blank too.
    return text.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
}

} // namespace

class TestFormatters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixedPatterns()
    {
        const QDateTime utc(QDate(2024, 3, 5), QTime(13, 7, 9), Qt::UTC);
        // The same instant gives 13 here and 14 in the next check: this stamp is written in UTC,
        // the other in Berlin's time, one hour ahead in March.
        QCOMPARE(DateFormatter::toyyyyMMddHHmmss().string(utc), QStringLiteral("20240305130709"));
        QCOMPARE(DateFormatter::toyyyyxMMxddxHHxmmxss().string(utc), QStringLiteral("2024-03-05 14:07:09"));
        // A July date brings in summer time, hence the offset +0200.
        QCOMPARE(DateFormatter::toISO8601String().string(local(2024, 7, 5, 14, 7, 9)),
                 QStringLiteral("2024-07-05T14:07:09+0200"));
        QCOMPARE(DateFormatter::toyyyyxMMMMxddxHHxmm().string(utc), QStringLiteral("2024 March 05, 14:07"));
        // Half past midnight in Berlin is 23:30 UTC on 4 March, so a formatter working in UTC
        // would print the wrong day.
        QCOMPARE(DateFormatter::toyyyyMMdd().string(local(2024, 3, 5, 0, 30)), QStringLiteral("2024/03/05"));
        QCOMPARE(DateFormatter::toyyyy_MM_dd().string(local(2024, 3, 5)), QStringLiteral("2024_03_05"));
        QCOMPARE(DateFormatter::toyyyyMM().string(local(2024, 3, 5)), QStringLiteral("2024/03"));
        QCOMPARE(DateFormatter::todd().string(local(2024, 3, 5)), QStringLiteral("05"));
        // A local day key of the first minutes after midnight is that local day, not the UTC one.
        QCOMPARE(DateFormatter::toDayRowID().string(testing::utc(2024, 3, 4, 23, 30)),
                 QStringLiteral("2024/03/05"));
    }

    void dayRowIdIsTheSameFormatter()
    {
        // The addresses are compared: both names return one object, so a pattern set through
        // either shows up in the other, as the lines below confirm.
        QCOMPARE(&DateFormatter::toDayRowID(), &DateFormatter::toyyyyMMdd());
        const QString saved = DateFormatter::toDayRowID().dateFormat();
        QCOMPARE(saved, QStringLiteral("yyyy/MM/dd"));
        DateFormatter::toDayRowID().setDateFormat("yyyy.MM.dd");
        QCOMPARE(DateFormatter::toyyyyMMdd().string(local(2024, 3, 5)), QStringLiteral("2024.03.05"));
        // The object is shared by whoever asks for it later, so the pattern must not stay changed.
        DateFormatter::toDayRowID().setDateFormat(saved);
    }

    void copyKeepsTheSettingsAndGoesItsOwnWay()
    {
        const QDateTime utc(QDate(2024, 3, 5), QTime(13, 7, 9), Qt::UTC);
        // Held by reference, so the pattern change below reaches the shared formatter itself.
        DateFormatter& shared = DateFormatter::toyyyyxMMxddxHHxmmxss();
        const std::unique_ptr<DateFormatter> copy = shared.copy();
        // The zone came along: Berlin's time, as the shared one writes it.
        QCOMPARE(copy->string(utc), QStringLiteral("2024-03-05 14:07:09"));
        QCOMPARE(copy->dateFormat(), shared.dateFormat());

        // Independence is checked both ways: first the shared pattern changes and the copy must
        // not follow, then the copy changes to "dd" and the shared one must still write 14:07.
        const QString saved = shared.dateFormat();
        shared.setDateFormat(QStringLiteral("HH:mm"));
        QCOMPARE(copy->string(utc), QStringLiteral("2024-03-05 14:07:09"));
        copy->setDateFormat(QStringLiteral("dd"));
        QCOMPARE(shared.string(utc), QStringLiteral("14:07"));
        shared.setDateFormat(saved);

        // Locale styles and near-day words come along too.
        const QDateTime date = local(2024, 3, 5, 13, 7);
        // The temporary copy lives until the end of the full expression, long enough for string()
        // to use it.
        QCOMPARE(DateFormatter::localizedFullDate().copy()->string(date), localizedStringFullDate(date));
        QCOMPARE(DateFormatter::compactRelative().copy()->string(date),
                 DateFormatter::compactRelative().string(date));
    }

    // The locale decides order and punctuation here, as in "Tue, Mar 5", yet the requested fields
    // hold: HHmm stays at 13:07 despite the 12-hour locale, and dd keeps its leading zero in "Mar
    // 05".
    void templates()
    {
        const QDateTime date = local(2024, 3, 5, 13, 7);
        QCOMPARE(DateFormatter::toEEEdMMM().string(date), QStringLiteral("Tue, Mar 5"));
        QCOMPARE(DateFormatter::toMMMMyyyy().string(date), QStringLiteral("March 2024"));
        QCOMPARE(DateFormatter::toEEEE().string(date), QStringLiteral("Tuesday"));
        QCOMPARE(DateFormatter::toHHmm().string(date), QStringLiteral("13:07"));
        QCOMPARE(DateFormatter::toMMMdd().string(date), QStringLiteral("Mar 05"));
    }

    void localizedTexts()
    {
        const QDateTime date = local(2024, 3, 5, 13, 7);
        QCOMPARE(plain(localizedStringTime(date)), QStringLiteral("1:07 PM"));
        QCOMPARE(localizedStringDateCompact(date), QStringLiteral("March 5, 2024"));
        QCOMPARE(localizedStringFullDate(date), QStringLiteral("Tuesday, March 5, 2024"));
        // Just the beginning is compared for this text and the next, so whatever follows the date
        // is left open.
        QVERIFY(plain(localizedStringMediumDate(date)).startsWith(QStringLiteral("Mar 5, 2024")));
        QVERIFY(
            plain(DateFormatter::compactRelative().string(date)).startsWith(QStringLiteral("March 5, 2024")));
        // An invalid date gives an empty text and no placeholder.
        QCOMPARE(localizedStringTime(QDateTime()), QString());
    }

    void relative()
    {
        // The reference time is passed in, so the result does not depend on when the test runs.
        const QDateTime now = local(2024, 5, 1, 12);
        const auto& f = RelativeDateTimeFormatter::shared();
        QCOMPARE(f.localizedString(now.addSecs(-2 * 3600), now), QStringLiteral("2 hours ago"));
        QCOMPARE(f.localizedString(now.addDays(3), now), QStringLiteral("in 3 days"));
    }

    // The hours appear once there is a full one: 1499 = 24 * 60 + 59 gives "24:59", while 3725 =
    // 3600 + 2 * 60 + 5 gives "01:02:05". They do not wrap at a day, so 360000 / 3600 is shown as
    // 100.
    void clockString_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "00:00";
        QTest::newRow("under an hour") << 1499.0 << "24:59";
        QTest::newRow("over an hour") << 3725.0 << "01:02:05";
        QTest::newRow("fraction dropped") << 3725.9 << "01:02:05";
        QTest::newRow("a hundred hours") << 360000.0 << "100:00:00";
        QTest::newRow("negative") << -5.0 << "-00:05";
        // Values that no 64-bit count of seconds can hold fall back to zero.
        QTest::newRow("not a number") << std::nan("") << "00:00";
        QTest::newRow("infinite") << -std::numeric_limits<double>::infinity() << "00:00";
        QTest::newRow("beyond 64 bits") << 1e300 << "00:00";
    }
    void clockString()
    {
        QFETCH(double, seconds);
        QFETCH(QString, expected);
        QCOMPARE(kairu::clockString(seconds), expected);
        // The integer overload has to agree on the same rows. NaN, infinity and 1e300 are left out
        // because converting them to qint64 is undefined behaviour; 3725.9 is cut to 3725,
        // matching the dropped fraction.
        if (std::isfinite(seconds) && std::fabs(seconds) < 1e12)
            QCOMPARE(kairu::clockString(qint64(seconds)), expected);
    }

    void clockStringInEveryLocale()
    {
        // This locale writes numbers with other digits by default, but a clock text must keep 0 to
        // 9.
        const LocaleScope arabic(QLocale(QLocale::Arabic, QLocale::Egypt));
        QCOMPARE(kairu::clockString(3725), QStringLiteral("01:02:05"));
        // The magnitude of the smallest qint64 is 2^63, one more than the type can hold, so simply
        // negating it would overflow. The check is limited to the sign.
        QCOMPARE(kairu::clockString(std::numeric_limits<qint64>::min()).left(1), QStringLiteral("-"));
    }

    void durations_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("readable");
        QTest::addColumn<QString>("abbreviated");
        // Two units are the limit, so the 5 seconds of 3725 are dropped. In the next row the
        // minutes are zero and skipped, which leaves room for the seconds.
        QTest::newRow("two units") << 3725.0 << "1 hour, 2 minutes"
                                   << "1h 2m";
        QTest::newRow("zero unit skipped") << 3605.0 << "1 hour, 5 seconds"
                                           << "1h 5s";
        QTest::newRow("minutes") << 1500.0 << "25 minutes"
                                 << "25m";
        QTest::newRow("zero") << 0.0 << "0 seconds"
                              << "0s";
        QTest::newRow("not a number") << std::nan("") << "0 seconds"
                                      << "0s";
    }
    void durations()
    {
        QFETCH(double, seconds);
        QFETCH(QString, readable);
        QFETCH(QString, abbreviated);
        QCOMPARE(plain(readableString(seconds)), readable);
        QCOMPARE(plain(secondRemainingString(seconds)), readable + QStringLiteral(" remaining"));
        // The abbreviated form is called with an integer, and NaN has no defined conversion to
        // one, so it is replaced by 0 beforehand.
        QCOMPARE(plain(DurationFormatter::abbreviatedFormatter().string(
                     qint64(std::isfinite(seconds) ? seconds : 0))),
                 abbreviated);
    }

    void abbreviation_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QStringList>("expected"); // either rounding at an exact half is fine
        QTest::newRow("999") << qint64(999) << QStringList{"999"};
        QTest::newRow("1000") << qint64(1000) << QStringList{"1K"};
        QTest::newRow("1500") << qint64(1500) << QStringList{"1.5K"};
        QTest::newRow("2500000") << qint64(2500000) << QStringList{"2.5M"};
        QTest::newRow("-1500") << qint64(-1500) << QStringList{"-1.5K"};
        // The next unit starts well before a full million: 250000 becomes 0.25M, and 150000000
        // becomes 0.15B below. Both lie halfway between two one-digit results.
        QTest::newRow("250000 in millions") << qint64(250000) << QStringList{"0.2M", "0.3M"};
        QTest::newRow("150000000 in billions") << qint64(150000000) << QStringList{"0.2B", "0.1B"};
        // B is the largest unit, so the number in front of it simply grows: 9223372036.85 rounds
        // to 9223372036.9.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << QStringList{"-9223372036.9B"};
    }
    void abbreviation()
    {
        QFETCH(qint64, number);
        QFETCH(QStringList, expected);
        // The actual text is passed as the message, since a failed contains() would report no more
        // than false.
        QVERIFY2(expected.contains(formatUsingAbbrevation(number)),
                 qPrintable(formatUsingAbbrevation(number)));
    }

    void numbers()
    {
        QCOMPARE(NumberFormatter::toPercentage().string(0.256), QStringLiteral("26%"));
        // Halves go away from zero on both sides. Rounding to even would give 2 and -2.
        QCOMPARE(rounded(2.5, 0), 3.0);
        QCOMPARE(rounded(-2.5, 0), -3.0);
        QCOMPARE(rounded(1.2345, 2), 1.23);
        // Negative places round to the left of the point, here to hundreds.
        QCOMPARE(rounded(1234.5, -2), 1200.0);
    }

    void hourCycle()
    {
        QVERIFY(!is24Hour());
        // The locale changes until the end of the function, so the 12-hour check has to come
        // first. The differing answers also show that the result is not cached across a locale
        // change.
        const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(is24Hour());
    }
};

KAIRU_BERLIN_TEST_MAIN(TestFormatters)
#include "test_formatters.moc"
