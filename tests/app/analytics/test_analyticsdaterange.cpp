/*
 * Checks AnalyticsDateRange in three roles: as text and JSON, as arithmetic that steps a date by a
 * number of periods, and as a builder of date windows for pagers and strips. The data-driven tests
 * build their range from raw text with fromRawValue, so the parser that parsesAnyText covers also
 * feeds the later tests. Expected dates come from calendar helpers rather than from added seconds,
 * which makes the clock changes in Berlin part of what is tested. A ManualClock stands in for the
 * current time, so a result that falls back to now can be told from a computed one.
 */
#include "AnalyticsTestEnvironment.h"
#include "app/analytics/types/AnalyticsDateRange.h"
#include "platform/time/Clock.h"

#include <QSet>
#include <QtTest>
#include <limits>

using namespace kairu;
using kairu::testing::local;
using Dates = QList<QDateTime>;
using Groups = QList<QList<QDateTime>>;

namespace {

// The ends of the 64-bit range serve as step counts in extremesFallBackToNow_data, where
// multiplying or adding without a check would overflow.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// `count` consecutive days from `first`, each at 00:00.
Dates days(QDate first, int count, int step = 1)
{
    Dates out;
    // Each offset is counted from `first` in calendar days and startOfDay is taken per date, so a
    // clock change between two entries leaves both at midnight. With step 7, five entries from 24
    // February 2025 are 24 February and 3, 10, 17 and 24 March.
    for (int i = 0; i < count; ++i)
        out.append(first.addDays(qint64(i) * step).startOfDay());
    return out;
}

// Months are added to `first` each time, not to the previous entry, so a short month could not
// shift the later ones: from 31 January the list would go on with 28 February and then 31 March.
Dates months(QDate first, int count)
{
    Dates out;
    for (int i = 0; i < count; ++i)
        out.append(first.addMonths(i).startOfDay());
    return out;
}

// Daily strip groups: the weeks starting on each Monday given.
Groups weeks(QDate firstMonday, int count)
{
    // The argument has to be a Monday, as nothing here moves it to one. From 24 February 2025,
    // five groups cover 35 days without a gap, ending on Sunday 30 March.
    Groups out;
    for (int k = 0; k < count; ++k)
        out.append(days(firstMonday.addDays(7 * k), 7));
    return out;
}

// Each group gets its own brackets, so a failure message shows dates split into the wrong groups
// as well as wrong dates.
QString describe(const Groups& groups)
{
    QStringList texts;
    for (const Dates& group : groups) {
        QStringList dates;
        for (const QDateTime& d : group)
            dates.append(d.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        texts.append(u'[' + dates.join(QStringLiteral(", ")) + u']');
    }
    return texts.join(u' ');
}

} // namespace

// Qt Test runs each test slot once, or once per row where a slot of the same name ending in _data
// exists. The class has no fields, so rows and tests pass nothing on to each other and can be run
// singly.
class TestAnalyticsDateRange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // `parsed` is the text the range writes back, not the text it was given. Kind names must match
    // exactly, case and spaces included, and whatever cannot be read becomes Day instead of an
    // error.
    void parsesAnyText_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("parsed");
        QTest::newRow("Day") << "Day"
                             << "Day";
        QTest::newRow("Week") << "Week"
                              << "Week";
        QTest::newRow("Month") << "Month"
                               << "Month";
        QTest::newRow("lower case") << "week"
                                    << "Day";
        QTest::newRow("padded") << " Week"
                                << "Day";
        QTest::newRow("empty") << ""
                               << "Day";
        QTest::newRow("colons only") << ":::"
                                     << "Day";
        QTest::newRow("custom 28") << "Custom:28"
                                   << "Custom:28";
        QTest::newRow("Custom alone") << "Custom"
                                      << "Day";
        QTest::newRow("nothing after the colon") << "Custom:"
                                                 << "Day";
        // A plus sign is accepted on reading but not written back, so the text changes while the
        // range stays the same.
        QTest::newRow("plus sign") << "Custom:+14"
                                   << "Custom:14";
        QTest::newRow("minus sign") << "Custom:-3"
                                    << "Custom:-3";
        QTest::newRow("zero") << "Custom:0"
                              << "Custom:0";
        QTest::newRow("two colons take the last number") << "Custom:3:14"
                                                         << "Custom:14";
        // Without its empty pieces the text is just Custom and 7, which reads like Custom:7.
        QTest::newRow("empty pieces dropped") << ":Custom::7:"
                                              << "Custom:7";
        QTest::newRow("largest") << "Custom:9223372036854775807"
                                 << "Custom:9223372036854775807";
        QTest::newRow("smallest") << "Custom:-9223372036854775808"
                                  << "Custom:-9223372036854775808";
        // The count is a signed 64-bit number. One past either end is not clamped to the limit:
        // the whole text becomes Day.
        QTest::newRow("2^63 overflows") << "Custom:9223372036854775808"
                                        << "Day";
        QTest::newRow("below the smallest") << "Custom:-9223372036854775809"
                                            << "Day";
        QTest::newRow("letters") << "Custom:abc"
                                 << "Day";
        QTest::newRow("digits then letters") << "Custom:12a"
                                             << "Day";
        QTest::newRow("sign alone") << "Custom:-"
                                    << "Day";
        QTest::newRow("two signs") << "Custom:+-4"
                                   << "Day";
        QTest::newRow("space before number") << "Custom: 14"
                                             << "Day";
        // These are the Arabic-Indic digits one and four. Only ASCII digits make a count, so the
        // result is Day and not Custom:14.
        QTest::newRow("other digits") << QString::fromUtf8("Custom:\u0661\u0664") << "Day";
        QTest::newRow("lower-case custom") << "custom:14"
                                           << "Day";
        QTest::newRow("other first piece") << "Range:14"
                                           << "Day";
    }

    void parsesAnyText()
    {
        QFETCH(QString, raw);
        QFETCH(QString, parsed);
        const AnalyticsDateRange range = AnalyticsDateRange::fromRawValue(raw);
        QCOMPARE(range.rawValue(), parsed);
        // What is written reads back as the same kind.
        QVERIFY(AnalyticsDateRange::fromRawValue(range.rawValue()) == range);
    }

    // `count` equals the length of one strip group in windows_data, seven days for daily and five
    // periods otherwise. `middle` is the zero-based index of the centre entry: 7 / 2 gives 3 and 5
    // / 2 gives 2.
    void texts_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("compact");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("middle");
        QTest::newRow("daily") << "Day"
                               << "$day"
                               << "01.square.fill"
                               << "DAY" << 7 << 3;
        QTest::newRow("weekly") << "Week"
                                << "$week"
                                << "07.square.fill"
                                << "WEEK" << 5 << 2;
        QTest::newRow("monthly") << "Month"
                                 << "$month"
                                 << "30.square.fill"
                                 << "MONTH" << 5 << 2;
        QTest::newRow("custom") << "Custom:28"
                                << "$custom"
                                << ""
                                << "CUSTOM" << 5 << 2;
    }

    void texts()
    {
        QFETCH(QString, raw);
        const AnalyticsDateRange range = AnalyticsDateRange::fromRawValue(raw);
        // QTEST compares with the current row's column of the given name, so only `raw` has to be
        // fetched above.
        QTEST(range.label(), "label");
        QTEST(range.iconName(), "icon");
        QTEST(range.compactText(), "compact");
        QTEST(range.timeSlideShowCount(), "count");
        QTEST(range.middleCount(), "middle");
    }

    void equalityAndCoding()
    {
        QVERIFY(AnalyticsDateRange::custom(7) == AnalyticsDateRange::custom(7));
        QVERIFY(!(AnalyticsDateRange::custom(7) == AnalyticsDateRange::custom(14)));
        // Both step seven days, but the kind is part of the identity, so they must stay distinct
        // as values and as set keys.
        QVERIFY(!(AnalyticsDateRange::custom(7) == AnalyticsDateRange::weekly()));
        // Three entries leave two because the repeated custom(7) collapses, which needs the hash
        // to agree with operator==.
        const QSet<AnalyticsDateRange> set{AnalyticsDateRange::custom(7), AnalyticsDateRange::custom(7),
                                           AnalyticsDateRange::daily()};
        QCOMPARE(set.size(), 2);

        QCOMPARE(AnalyticsDateRange::allCases(),
                 (QList<AnalyticsDateRange>{AnalyticsDateRange::daily(), AnalyticsDateRange::weekly(),
                                            AnalyticsDateRange::monthly(), AnalyticsDateRange::custom(7)}));

        const CodingContext context;
        QCOMPARE(encodeJson(AnalyticsDateRange::custom(-3), context).value(), QJsonValue(u"Custom:-3"_qs));
        QVERIFY(decodeJson<AnalyticsDateRange>(QJsonValue(u"Custom:+14"_qs), context).value() ==
                AnalyticsDateRange::custom(14));
        // Unknown text decodes to daily, as in fromRawValue, whereas a JSON value that is not a
        // string, such as the number 28 below, is a decoding failure.
        QVERIFY(decodeJson<AnalyticsDateRange>(QJsonValue(u"anything"_qs), context).value() ==
                AnalyticsDateRange::daily());
        QVERIFY(!decodeJson<AnalyticsDateRange>(QJsonValue(28), context).has_value());
    }

    // Steps in calendar units keep the clock time; months end on the last day of a shorter month.
    void iterator_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<qint64>("i");
        QTest::addColumn<QDateTime>("expected");
        // 30 March 2025 has only 23 hours in Berlin. Adding 24 hours to 15:00 on the 29th would
        // give 16:00, so the step must be made on the calendar.
        QTest::newRow("day into the spring change")
            << "Day" << local(2025, 3, 29, 15) << qint64(1) << local(2025, 3, 30, 15);
        QTest::newRow("day across the spring change")
            << "Day" << local(2025, 3, 29, 15) << qint64(2) << local(2025, 3, 31, 15);
        QTest::newRow("day across the autumn change")
            << "Day" << local(2025, 10, 25, 15) << qint64(1) << local(2025, 10, 26, 15);
        // Going back has the opposite trap: 26 October lasts 25 hours, and 24 hours before
        // midnight on the 27th is 01:00 on the 26th.
        QTest::newRow("day back across the autumn change")
            << "Day" << local(2025, 10, 27) << qint64(-1) << local(2025, 10, 26);
        // Clocks jump from 02:00 to 03:00 on 30 March, so 02:30 does not exist. The expected
        // answer is the first instant after the gap, 03:00, not 03:30.
        QTest::newRow("a time inside the gap moves past it")
            << "Day" << local(2025, 3, 29, 2, 30) << qint64(1) << local(2025, 3, 30, 3);
        QTest::newRow("week across the spring change")
            << "Week" << local(2025, 3, 24, 15) << qint64(1) << local(2025, 3, 31, 15);
        QTest::newRow("weeks back") << "Week" << local(2025, 3, 10) << qint64(-2) << local(2025, 2, 24);
        QTest::newRow("31st plus one month")
            << "Month" << local(2025, 3, 31, 9) << qint64(1) << local(2025, 4, 30, 9);
        QTest::newRow("31 January plus one month")
            << "Month" << local(2025, 1, 31) << qint64(1) << local(2025, 2, 28);
        QTest::newRow("leap February") << "Month" << local(2024, 1, 31) << qint64(1) << local(2024, 2, 29);
        QTest::newRow("month back over the new year")
            << "Month" << local(2025, 1, 15) << qint64(-1) << local(2024, 12, 15);
        // Two steps back are 2 × 28 = 56 days, from 12 March over 12 February to 15 January.
        QTest::newRow("custom 28") << "Custom:28" << local(2025, 3, 12) << qint64(-2) << local(2025, 1, 15);
        // Custom counts below one step by a single day. With Custom:-3 and i = 2 the result is 14
        // March; multiplying the two would have led back to 6 March.
        QTest::newRow("custom 0 steps a day")
            << "Custom:0" << local(2025, 3, 12) << qint64(1) << local(2025, 3, 13);
        QTest::newRow("negative custom steps forward")
            << "Custom:-3" << local(2025, 3, 12) << qint64(2) << local(2025, 3, 14);
        QTest::newRow("smallest custom")
            << "Custom:-9223372036854775808" << local(2025, 3, 12) << qint64(-1) << local(2025, 3, 11);
        // A huge count is capped at 36,600 days per step, so one step still lands on a real date.
        QTest::newRow("largest custom is a hundred years of days")
            << "Custom:9223372036854775807" << local(2025, 3, 12) << qint64(1)
            << local(2025, 3, 12).addDays(36'600);
    }

    void iterator()
    {
        QFETCH(QString, raw);
        QFETCH(QDateTime, date);
        QFETCH(qint64, i);
        QFETCH(QDateTime, expected);
        // The clock is set far from the rows' dates, so a fallback to now would show up as the
        // year 2000 and fail.
        const ManualClock clock(local(2000, 1, 1));
        const QDateTime result = AnalyticsDateRange::fromRawValue(raw).iterator(date, i, clock);
        QCOMPARE(result, expected);
        QCOMPARE(result.toLocalTime().time(), expected.time());
    }

    void iteratorZeroIsTheInstantItself()
    {
        const ManualClock clock;
        // The odd minutes, seconds and milliseconds would reveal any rounding to midnight or to a
        // whole second.
        const QDateTime odd = QDateTime(QDate(2025, 3, 12), QTime(13, 47, 12, 345), Qt::UTC);
        for (const AnalyticsDateRange& range : AnalyticsDateRange::allCases()) {
            const QDateTime result = range.iterator(odd, 0, clock);
            QCOMPARE(result, odd);
            // QDateTime equality compares instants even across time specs, so a result converted
            // to local time would pass the line above. This one checks that UTC is kept.
            QCOMPARE(result.timeSpec(), Qt::UTC);
        }
    }

    // Step counts and custom counts at the ends of the 64-bit range never overflow; a date the calendar has
    // no room for falls back to now.
    void extremesFallBackToNow_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<qint64>("i");
        QTest::newRow("largest step of days") << "Day" << kMax;
        QTest::newRow("smallest step of days") << "Day" << kMin;
        // Half the 64-bit maximum is a valid number, but seven days times that count is not, so
        // the overflow lies in the product.
        QTest::newRow("weeks overflow") << "Week" << kMax / 2;
        // QDate::addMonths takes an int, and this is the first count that would no longer fit. The
        // next row does fit, but leads some 179 million years ahead and must still answer now.
        QTest::newRow("months beyond int") << "Month" << qint64(std::numeric_limits<int>::max()) + 1;
        QTest::newRow("months far ahead") << "Month" << qint64(std::numeric_limits<int>::max());
        // With the cap of 36,600 days, 2^40 steps make about 4 × 10^16 days. That fits 64 bits, so
        // here it is the date that is out of reach, not the product.
        QTest::newRow("largest custom far ahead") << "Custom:9223372036854775807" << (qint64(1) << 40);
        QTest::newRow("largest custom, largest step") << "Custom:9223372036854775807" << kMax;
        QTest::newRow("smallest custom, smallest step") << "Custom:-9223372036854775808" << kMin;
    }

    void extremesFallBackToNow()
    {
        QFETCH(QString, raw);
        QFETCH(qint64, i);
        // Now differs from the start date passed below, so returning that date unchanged would
        // fail too.
        const ManualClock clock(local(2030, 6, 1, 12));
        QCOMPARE(AnalyticsDateRange::fromRawValue(raw).iterator(local(2025, 3, 12), i, clock), clock.now());
    }

    // Every window builder over the dates the pagers start from, a year's end among them.
    void windows_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("builder");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<Groups>("expected");
        const QDate march10(2025, 3, 10);
        // The date given is the centre, with two periods on either side: 24 February and 3, 10, 17
        // and 24 March around the 10th.
        QTest::newRow("weekly items")
            << "Week"
            << "items" << local(2025, 3, 10) << Groups{days(QDate(2025, 2, 24), 5, 7)};
        // Prepending takes the first date already shown and returns the two periods before it,
        // oldest first and without the date itself. Appending mirrors this from the last date
        // shown.
        QTest::newRow("weekly prepend")
            << "Week"
            << "prepend" << local(2025, 2, 24) << Groups{days(QDate(2025, 2, 10), 2, 7)};
        QTest::newRow("weekly append")
            << "Week"
            << "append" << local(2025, 3, 24) << Groups{days(QDate(2025, 3, 31), 2, 7)};
        QTest::newRow("daily items over the new year")
            << "Day"
            << "items" << local(2025, 12, 31) << Groups{days(QDate(2025, 12, 29), 5)};
        QTest::newRow("daily append over the new year")
            << "Day"
            << "append" << local(2025, 12, 31) << Groups{days(QDate(2026, 1, 1), 2)};
        QTest::newRow("daily prepend over the new year")
            << "Day"
            << "prepend" << local(2026, 1, 2) << Groups{days(QDate(2025, 12, 31), 2)};
        QTest::newRow("monthly items over the new year")
            << "Month"
            << "items" << local(2025, 12, 1) << Groups{months(QDate(2025, 10, 1), 5)};
        QTest::newRow("custom items")
            << "Custom:28"
            << "items" << local(2025, 3, 12) << Groups{days(QDate(2025, 1, 15), 5, 28)};
        // 12 March 2025 is a Wednesday. Its week starts on Monday the 10th, and two weeks on
        // either side give Mondays from 24 February to 24 March, with the 15:00 dropped.
        QTest::newRow("daily strip") << "Day"
                                     << "convenienceInit" << local(2025, 3, 12, 15)
                                     << weeks(QDate(2025, 2, 24), 5);
        // Sunday closes the week that began on the 10th, although the US locale set for the tests
        // starts its weeks on Sunday.
        QTest::newRow("daily strip on a Sunday")
            << "Day"
            << "convenienceInit" << local(2025, 3, 16, 23) << weeks(QDate(2025, 2, 24), 5);
        QTest::newRow("daily strip on new year's day, ISO week 1")
            << "Day"
            << "convenienceInit" << local(2026, 1, 1) << weeks(QDate(2025, 12, 15), 5);
        QTest::newRow("daily strip on 3 January, still the week of 29 December")
            << "Day"
            << "convenienceInit" << local(2026, 1, 3) << weeks(QDate(2025, 12, 15), 5);
        // 3 January 2021 belongs to the week of Monday 28 December 2020, so the strip starts two
        // weeks earlier, on 14 December.
        QTest::newRow("daily strip in the old year's week 53")
            << "Day"
            << "convenienceInit" << local(2021, 1, 3) << weeks(QDate(2020, 12, 14), 5);
        QTest::newRow("daily strip prepend")
            << "Day"
            << "conveniencePrepend" << local(2025, 2, 24) << weeks(QDate(2025, 2, 10), 2);
        // The date given is the Sunday that ends the strip, so the new weeks start the day after,
        // on 31 March and 7 April.
        QTest::newRow("daily strip append across the spring change")
            << "Day"
            << "convenienceAppend" << local(2025, 3, 30) << weeks(QDate(2025, 3, 31), 2);
        QTest::newRow("daily strip append into the new year")
            << "Day"
            << "convenienceAppend" << local(2025, 12, 28) << weeks(QDate(2025, 12, 29), 2);
        // The middle group is the same window that itemsInit gives for 10 March. The groups start
        // 35 days apart, so the strip runs on without a gap or a repeated week.
        QTest::newRow("weekly strip")
            << "Week"
            << "convenienceInit" << local(2025, 3, 10)
            << Groups{days(QDate(2024, 12, 16), 5, 7), days(QDate(2025, 1, 20), 5, 7),
                      days(QDate(2025, 2, 24), 5, 7), days(march10.addDays(21), 5, 7),
                      days(march10.addDays(56), 5, 7)};
        QTest::newRow("monthly strip") << "Month"
                                       << "convenienceInit" << local(2025, 3, 1)
                                       << Groups{months(QDate(2024, 3, 1), 5), months(QDate(2024, 8, 1), 5),
                                                 months(QDate(2025, 1, 1), 5), months(QDate(2025, 6, 1), 5),
                                                 months(QDate(2025, 11, 1), 5)};
        QTest::newRow("monthly strip prepend")
            << "Month"
            << "conveniencePrepend" << local(2025, 1, 1)
            << Groups{months(QDate(2024, 3, 1), 5), months(QDate(2024, 8, 1), 5)};
        // 7 May is the last date of the group starting on 15 January. The next group begins 28
        // days later, on 4 June, and the one after it another 5 × 28 = 140 days on.
        QTest::newRow("custom strip append")
            << "Custom:28"
            << "convenienceAppend" << local(2025, 5, 7)
            << Groups{days(QDate(2025, 6, 4), 5, 28), days(QDate(2025, 10, 22), 5, 28)};
        QTest::newRow("custom strip")
            << "Custom:28"
            << "convenienceInit" << local(2025, 3, 12)
            << Groups{days(QDate(2024, 4, 10), 5, 28), days(QDate(2024, 8, 28), 5, 28),
                      days(QDate(2025, 1, 15), 5, 28), days(QDate(2025, 6, 4), 5, 28),
                      days(QDate(2025, 10, 22), 5, 28)};
    }

    void windows()
    {
        QFETCH(QString, raw);
        QFETCH(QString, builder);
        QFETCH(QDateTime, date);
        QFETCH(Groups, expected);
        const ManualClock clock(local(2000, 1, 1));
        const AnalyticsDateRange range = AnalyticsDateRange::fromRawValue(raw);
        // A builder name that matches no branch leaves this empty, and as each row expects at
        // least one group, a mistyped name fails. The three item builders return a flat list,
        // wrapped here as a single group.
        Groups result;
        if (builder == u"items")
            result = {range.itemsInit(date, clock)};
        else if (builder == u"prepend")
            result = {range.prependItems(date, clock)};
        else if (builder == u"append")
            result = {range.appendItems(date, clock)};
        else if (builder == u"convenienceInit")
            result = range.convenienceItemsInit(date, clock);
        else if (builder == u"conveniencePrepend")
            result = range.prependConvenienceItems(date, clock);
        else if (builder == u"convenienceAppend")
            result = range.appendConvenienceItems(date, clock);
        QVERIFY2(result == expected, qPrintable(describe(result) + u" != " + describe(expected)));
    }
};

// The main function from this macro sets the Berlin zone before the data slots run, so their
// local() and startOfDay() values are made in it. The moc output is included below because the
// Q_OBJECT class is declared in a .cpp file.
KAIRU_ANALYTICS_TEST_MAIN(TestAnalyticsDateRange)
#include "test_analyticsdaterange.moc"
