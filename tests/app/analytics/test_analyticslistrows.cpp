/*
 * Checks how cached day and month rows, month registries and chart numbers become the texts, hour
 * lists and values that analytics rows show. The helpers at the top build the inputs and expected
 * results: slot texts, hour lists, a month registry and a category service whose fallback is
 * `selected`. A `_data` function fills a table, and Qt Test runs the test of the same name once
 * per row, which fetches its columns by name. Where a label depends on the date, a ManualClock is
 * set to a fixed now. The last test drops exact values and feeds malformed content to both row
 * builders.
 */
#include "AnalyticsTestEnvironment.h"

#include "app/analytics/AnalyticsDayContainer.h"
#include "app/analytics/HourIndicator.h"
#include "app/analytics/ItemShellModel.h"
#include "app/analytics/MonthListFunctions.h"
#include "app/analytics/MonthPickerMetadata.h"
#include "app/analytics/MonthRowContainer.h"
#include "app/analytics/ScaleBetween.h"
#include "app/model/FixedProjectService.h"
#include "app/model/date/DateFormatter.h"
#include "app/store/CachedDayRow.h"
#include "app/store/CachedMonthRow.h"
#include "platform/time/Clock.h"

#include <QSet>
#include <QTest>

using namespace kairu;

namespace {

// Starts from the default project and replaces id, title and colour, so categories made here
// differ from one another in just those three fields.
Project category(const QString& id, ColorHash color)
{
    Project p = Project::makeDefault();
    p.id = id;
    p.title = id;
    p.hexColor = color;
    return p;
}

// These objects go both into the service and into the expected maps, so a lookup result can be
// compared with them directly. The id of `reading` is "read", which is the text a slot must hold.
const Project work = category(QStringLiteral("work"), ColorHash::one);
const Project reading = category(QStringLiteral("read"), ColorHash::two);
const Project selected = category(QStringLiteral("selected"), ColorHash::three);

// The second argument is the category that comes back for an id the list doesn't hold; the
// fallback rows below expect `selected` for that reason.
testing::FixedProjectService projects()
{
    return testing::FixedProjectService({work, reading, selected}, selected);
}

// Builds the cached slot text: "0" marks an unlit hour, other slots hold a category id. {{0,
// "work"}, {2, "work"}} gives "work|0|work|0|..." with 24 slots. Keys must lie in 0 to count - 1,
// because they index the list directly.
QString hourSlots(const QMap<int, QString>& ids, int count = 24)
{
    QStringList out(count, QStringLiteral("0"));
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        out[it.key()] = it.value();
    return out.join(QLatin1Char('|'));
}

// Always 24 entries long, with 1 at the given hours: {0, 2} gives 1, 0, 1, 0 and so on. Hours must
// lie in 0 to 23.
QList<int> hoursLit(std::initializer_list<int> hours)
{
    QList<int> list(24, 0);
    for (int h : hours)
        list[h] = 1;
    return list;
}

using DayMap = QList<std::pair<Project, QList<int>>>;
using SecondsByMonth = QMap<QString, double>;

// Noon is the default hour, which keeps a date well away from both midnights unless a row asks for
// another time.
QDateTime local(int y, int m, int d, int h = 12)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

// Writes the key into the map and into the row's own id, so the two agree. The remaining fields
// keep their defaults.
QMap<QString, CachedMonthRow> registryOf(const QMap<QString, double>& seconds)
{
    QMap<QString, CachedMonthRow> registry;
    for (auto it = seconds.cbegin(); it != seconds.cend(); ++it) {
        CachedMonthRow row;
        row.id = it.key();
        row.totalFocusSecond = it.value();
        registry.insert(it.key(), row);
    }
    return registry;
}

} // namespace

// The alias is needed here: the comma inside the spelled-out pair would split the macro's
// argument. The macro also has to stand outside any namespace, as it specializes a Qt template.
Q_DECLARE_METATYPE(DayMap)

class TestAnalyticsListRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dayHours_data()
    {
        QTest::addColumn<QString>("rowHighlight");
        QTest::addColumn<DayMap>("expected");
        QTest::newRow("all empty") << hourSlots({}) << DayMap{};
        QTest::newRow("hours 0 and 2")
            << hourSlots({{0, "work"}, {2, "work"}}) << DayMap{{work, hoursLit({0, 2})}};
        // "gone" and "other" both resolve to `selected`, so hours 5 and 9 must end up in one entry
        // instead of two entries for the same category.
        QTest::newRow("two unknown ids fall back to one category")
            << hourSlots({{5, "gone"}, {9, "other"}}) << DayMap{{selected, hoursLit({5, 9})}};
        // Only "0" means unlit. The middle slot is empty, so it is treated as an id, isn't found,
        // and lights hour 1 for the fallback category.
        QTest::newRow("empty slot is looked up")
            << QStringLiteral("0||0") << DayMap{{selected, hoursLit({1})}};
        // The text has 32 slots. Those at 24 and 30 are dropped, and since `work` appears nowhere
        // else it must get no entry at all.
        QTest::newRow("slots past 24 ignored")
            << hourSlots({{23, "read"}, {24, "work"}, {30, "work"}}, 32) << DayMap{{reading, hoursLit({23})}};
        // DayMap is a list, so order is part of the comparison. `reading` is first lit at hour 1
        // and `work` at hour 3; the later hour 7 joins the entry that already exists.
        QTest::newRow("ordered by first lit hour")
            << hourSlots({{1, "read"}, {3, "work"}, {7, "read"}})
            << DayMap{{reading, hoursLit({1, 7})}, {work, hoursLit({3})}};
        // Three slots are enough: hours 3 to 23 stay 0 and the hour list still has 24 entries.
        QTest::newRow("short row") << QStringLiteral("work|0|work") << DayMap{{work, hoursLit({0, 2})}};
        QTest::newRow("empty text is one empty slot") << QString() << DayMap{{selected, hoursLit({0})}};
    }
    void dayHours()
    {
        QFETCH(QString, rowHighlight);
        CachedDayRow row;
        row.id = QStringLiteral("2024/03/05");
        row.rowHighlight = rowHighlight;
        ManualClock clock;
        const auto service = projects();
        QTEST(analyticsDayContainer(row, service, clock).highlightedArrByProjectId, "expected");
    }

    void dayTexts_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("tasksName");
        QTest::addColumn<QString>("expectedName"); // US English writes the day first
        QTest::addColumn<QString>("expectedTasks");
        const QString sep = QStringLiteral("}|{");
        QTest::newRow("two intentions") << "2024/03/05"
                                        << "Write" + sep + "Read"
                                        << "05 Tue"
                                        << "Write, Read";
        QTest::newRow("none") << "2024/03/05" << QString() << "05 Tue" << QString();
        // Dots instead of slashes make the id unreadable as a day, so the label comes from the
        // clock, which dayTexts sets to Wednesday 20 November 2024.
        QTest::newRow("bad id labels today") << "05.03.2024"
                                             << "One"
                                             << "20 Wed"
                                             << "One";
        // Two separators in a row enclose an empty name. It is kept, which shows as the two commas
        // in "a, , b".
        QTest::newRow("empty id labels today") << QString() << "a" + sep + sep + "b"
                                               << "20 Wed"
                                               << "a, , b";
    }
    void dayTexts()
    {
        QFETCH(QString, id);
        QFETCH(QString, tasksName);
        CachedDayRow row;
        row.id = id;
        row.tasksName = tasksName;
        // This date differs from the valid id in the table, so a label taken from the wrong source
        // can't pass by chance.
        ManualClock clock(local(2024, 11, 20));
        const auto data = analyticsDayContainer(row, projects(), clock);
        QTEST(data.name, "expectedName");
        QTEST(data.tasksName, "expectedTasks");
    }

    // The counts come in the order focused, neutral, distracted, and the duration follows the last
    // arrow without a space. 7500 seconds are 2 * 3600 + 300, hence "2h 5min".
    void dayDescriptionRunsTogether()
    {
        CachedDayRow row;
        row.totalFocused = 3;
        row.totalNeutral = 1;
        row.totalDistracted = 12;
        row.totalFocusSecond = 7500;
        ManualClock clock;
        const auto data = analyticsDayContainer(row, projects(), clock);
        QCOMPARE(data.description,
                 QStringLiteral("3 \u2191 \u00b7 1 \u2192 \u00b7 12 \u2193") + "2h 5min Focus");
        // Upper-casing changes the letters of the duration alone; the arrows and the middle dots
        // have no upper-case form.
        QCOMPARE(data.description.toUpper(),
                 QStringLiteral("3 \u2191 \u00b7 1 \u2192 \u00b7 12 \u2193") + "2H 5MIN FOCUS");
    }

    void hourIndicator_data()
    {
        QTest::addColumn<QList<int>>("map");
        QTest::addColumn<QList<qreal>>("lefts");
        QList<qreal> all;
        for (int h = 0; h < 24; ++h)
            all.append(8.0 * h);
        // An empty list and a list of 24 zeros mean opposite things: the first lights 24 bars, the
        // second none.
        QTest::newRow("empty lights every hour") << QList<int>{} << all;
        QTest::newRow("hours 0 and 23") << hoursLit({0, 23}) << QList<qreal>{0, 184};
        // A bar needs the value 1 exactly, so 2 and -1 stay dark. Indexes 1 and 3 remain, at 8 * 1
        // = 8 and 8 * 3 = 24.
        QTest::newRow("only 1 lights") << QList<int>{2, 1, -1, 1} << QList<qreal>{8, 24};
        QTest::newRow("none lit") << QList<int>(24, 0) << QList<qreal>{};
    }
    void hourIndicator()
    {
        QFETCH(QList<int>, map);
        QFETCH(QList<qreal>, lefts);
        const QList<QRectF> bars = HourIndicator{map}.bars();
        // The sizes must agree first: a failed QCOMPARE leaves the function, so the loop can't
        // index past the end of `lefts`.
        QCOMPARE(bars.size(), lefts.size());
        for (int i = 0; i < bars.size(); ++i)
            QCOMPARE(bars[i], QRectF(lefts[i], 0, 4, 22));
        // The width doesn't depend on which hours are lit: the last bar starts at 23 * 8 = 184 and
        // is 4 wide.
        QCOMPARE(HourIndicator::width(), 188.0);
    }

    void monthDates_data()
    {
        QTest::addColumn<SecondsByMonth>("registry");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QList<double>>("seconds");
        const QDateTime june = local(2024, 6, 15);
        QTest::newRow("empty registry")
            << SecondsByMonth{} << june << QStringList{"2024/06"} << QList<double>{0};
        QTest::newRow("only this month")
            << SecondsByMonth{{"2024/06", 50}} << june << QStringList{"2024/06"} << QList<double>{50};
        // The list runs from the current month back to the smallest key, newest first. June and
        // April have no row and are still listed, with 0 seconds.
        QTest::newRow("three back with gaps")
            << SecondsByMonth{{"2024/03", 30}, {"2024/05", 10}} << june
            << QStringList{"2024/06", "2024/05", "2024/04", "2024/03"} << QList<double>{0, 10, 0, 30};
        QTest::newRow("across the year") << SecondsByMonth{{"2023/12", 5}} << local(2024, 1, 2)
                                         << QStringList{"2024/01", "2023/12"} << QList<double>{0, 5};
        // The smallest key in string order is the garbage one. As it names no month there is
        // nothing to count back to, so the current month stands alone and the 30 seconds of March
        // don't show.
        QTest::newRow("unparsable smallest key") << SecondsByMonth{{"0000-garbage", 1}, {"2024/03", 30}}
                                                 << june << QStringList{"2024/06"} << QList<double>{0};
        // With the smallest key later than now, there is still one entry, the current month.
        QTest::newRow("every key ahead") << SecondsByMonth{{"2024/08", 1}, {"2025/01", 2}} << june
                                         << QStringList{"2024/06"} << QList<double>{0};
        // February has no 31st, so stepping back from 31 March must land on its last day. February
        // has to appear once, and March must not be repeated. The 29 is a number of seconds, not a
        // day.
        QTest::newRow("31st moves to the end of the month before")
            << SecondsByMonth{{"2024/02", 29}} << local(2024, 3, 31, 23) << QStringList{"2024/03", "2024/02"}
            << QList<double>{0, 29};
    }
    void monthDates()
    {
        QFETCH(SecondsByMonth, registry);
        QFETCH(QDateTime, now);
        QFETCH(QStringList, ids);
        QFETCH(QList<double>, seconds);
        ManualClock clock(now);
        const QList<IterMonth> months = getMonthDates(registryOf(registry), clock);
        QStringList gotIds;
        QList<double> gotSeconds;
        for (const IterMonth& m : months) {
            gotIds.append(m.monthID);
            gotSeconds.append(m.totalFocusSecond);
            // A month is identified by the same text that keys the registry.
            QCOMPARE(m.id(), m.monthID);
        }
        QCOMPARE(gotIds, ids);
        QCOMPARE(gotSeconds, seconds);
    }

    void monthDatesNames()
    {
        ManualClock clock(local(2024, 3, 31));
        // The stored total is 0, yet February is listed: the presence of the key extends the list,
        // not the amount of time. Newest first puts it at index 1.
        const auto months = getMonthDates(registryOf({{"2024/02", 0}}), clock);
        QCOMPARE(months.size(), 2);
        QCOMPARE(months[1].monthString, QStringLiteral("February"));
        QCOMPARE(months[1].yearString, QStringLiteral("2024"));
    }

    void monthDays_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("latest");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("same");
        const QDateTime now = local(2024, 6, 17);
        // For the current month the answer is the day of now, 17, whichever day `date` holds; this
        // row and the next differ in that alone. Other months give their full length.
        QTest::newRow("current month, early day") << local(2024, 6, 1) << now << 17 << 30 << true;
        QTest::newRow("current month, late day") << local(2024, 6, 30) << now << 17 << 30 << true;
        QTest::newRow("leap February") << local(2024, 2, 10) << now << 29 << 29 << false;
        QTest::newRow("plain February") << local(2023, 2, 10) << now << 28 << 28 << false;
        // The year counts too: June 2023 is a finished month on 17 June 2024 and gives 30.
        QTest::newRow("same month, other year") << local(2023, 6, 17) << now << 30 << 30 << false;
        QTest::newRow("January") << local(2024, 1, 31) << now << 31 << 31 << false;
    }
    void monthDays()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, now);
        ManualClock clock(now);
        QTEST(getLatestDayComaparedToMonth(date, now, clock), "latest");
        QTEST(getTotalMonthDayBasedOnDate(date), "total");
        QTEST(isSameMonthAndYear(date, now), "same");
    }

    void latestDayReadsTheClockForTheMonth()
    {
        // The month test follows the clock; only the day comes from `now`.
        ManualClock clock(local(2024, 2, 3));
        // February is the clock's month, so the result is the day of `now`, 17, even though `now`
        // lies in June. June isn't the clock's month and gives its full 30 days on the next line.
        QCOMPARE(getLatestDayComaparedToMonth(local(2024, 2, 10), local(2024, 6, 17), clock), 17);
        QCOMPARE(getLatestDayComaparedToMonth(local(2024, 6, 10), local(2024, 6, 17), clock), 30);
    }

    void monthPickerMetadata()
    {
        const MonthPickerMetadata a{"2024/02", "February", 10};
        // The third value takes part in equality: the repeated `a` collapses, while the entry with
        // 11 instead of 10 stays separate.
        QSet<MonthPickerMetadata> set{a, a, MonthPickerMetadata{"2024/02", "February", 11}};
        QCOMPARE(set.size(), 2);
    }

    void scale_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("minX");
        QTest::addColumn<int>("maxX");
        QTest::addColumn<double>("expected");
        QTest::newRow("middle") << 5 << 0 << 10 << 0.5;
        QTest::newRow("min") << 0 << 0 << 10 << 0.1;
        QTest::newRow("max") << 10 << 0 << 10 << 0.9;
        // Values outside the bounds are not clamped: 0.1 + 0.8 * 20 / 10 = 1.7.
        QTest::newRow("beyond") << 20 << 0 << 10 << 1.7;
        QTest::newRow("negative range") << 0 << -10 << 10 << 0.5;
        // INT_MAX - INT_MIN doesn't fit an int, so the differences must be taken in a wider type.
        // The exact result is about 1e-10 above 0.5, within the tolerance of the test.
        QTest::newRow("extreme bounds") << 0 << INT_MIN << INT_MAX << 0.5;
    }
    void scale()
    {
        QFETCH(int, x);
        QFETCH(int, minX);
        QFETCH(int, maxX);
        QFETCH(double, expected);
        QCOMPARE_LT(std::abs(scaleBetween(x, minX, maxX) - expected), 1e-9);
        QCOMPARE(NORMALIZED_RANGE, NORMALIZED_MAX - NORMALIZED_MIN);
    }

    void dailyTotals_data()
    {
        QTest::addColumn<QString>("daily");
        QTest::addColumn<QList<double>>("expected");
        // The largest value is 0 here, which leaves a range of zero width. The result must be the
        // floor of 0.1, not a division by zero.
        QTest::newRow("all zero") << "0|0|0" << QList<double>{0.1, 0.1, 0.1};
        QTest::newRow("hour, half, none") << "3600|1800|0" << QList<double>{0.9, 0.5, 0.1};
        QTest::newRow("one and zero") << "1|0" << QList<double>{0.9, 0.1};
        QTest::newRow("empty parts dropped") << "|120||" << QList<double>{0.9};
        QTest::newRow("empty") << QString() << QList<double>{};
        // Parts that are no integer, or too large for an int, leave no gap behind. 60 and 30
        // remain and are scaled from 0, not from the smallest value: 30 of 60 gives 0.5.
        QTest::newRow("not integers skipped") << "60|abc|1.5|99999999999|30" << QList<double>{0.9, 0.5};
    }
    void dailyTotals()
    {
        QFETCH(QString, daily);
        QFETCH(QList<double>, expected);
        const QList<double> got = monthDailyChartData(daily);
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i)
            QCOMPARE_LT(std::abs(got[i] - expected[i]), 1e-9);
    }

    void monthRowChart_data()
    {
        QTest::addColumn<QList<double>>("chart");
        QTest::addColumn<QList<double>>("expected");
        // A single value gets 0.1 appended after it. An empty list stays empty, and two values
        // pass through as they are.
        QTest::newRow("one value gets the floor") << QList<double>{0.5} << QList<double>{0.5, 0.1};
        QTest::newRow("empty") << QList<double>{} << QList<double>{};
        QTest::newRow("two unchanged") << QList<double>{0.9, 0.3} << QList<double>{0.9, 0.3};
    }
    void monthRowChart()
    {
        QFETCH(QList<double>, chart);
        QTEST(monthRowViewChartData(chart), "expected");
    }

    void monthRow_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::newRow("February 2024") << "2024/02"
                                       << "February"
                                       << "2024";
        QTest::newRow("unparsable key names now") << "2024-02"
                                                  << "November"
                                                  << "2025";
        // The shape of the key is right but there is no month 13, so it is handled like the
        // unparsable key: both month and year come from the clock, set to 4 November 2025.
        QTest::newRow("month 13") << "2024/13"
                                  << "November"
                                  << "2025";
    }
    void monthRow()
    {
        QFETCH(QString, id);
        CachedMonthRow row;
        row.id = id;
        row.totalFocused = 2;
        row.totalFocusSecond = 3600;
        // Two readable totals give two chart values, so the size of 2 checked below comes without
        // the appended floor.
        row.totalSessionSecondDaily = QStringLiteral("60|30");
        ManualClock clock(local(2025, 11, 4));
        const MonthRowData data = monthRowContainer(row, clock);
        QTEST(data.monthString, "month");
        QTEST(data.yearString, "year");
        QCOMPARE(data.description,
                 QStringLiteral("2 \u2191 \u00b7 0 \u2192 \u00b7 0 \u2193") + "1h 0min Focus");
        QCOMPARE(data.chartData.size(), 2);
    }

    void dotRows_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("none") << QStringList{} << QList<QStringList>{};
        QTest::newRow("four") << QStringList{"a", "b", "c", "d"}
                              << QList<QStringList>{{"a", "b", "c"}, {"d"}};
        QTest::newRow("seven") << QStringList{"a", "b", "c", "d", "e", "f", "g"}
                               << QList<QStringList>{{"a", "b", "c"}, {"d", "e", "f"}, {"g"}};
        // Rows are cut by position, three ids at a time, so equal ids are neither merged nor
        // dropped.
        QTest::newRow("duplicates keep places")
            << QStringList{"a", "a", "a", "a"} << QList<QStringList>{{"a", "a", "a"}, {"a"}};
    }
    void dotRows()
    {
        QFETCH(QStringList, ids);
        QTEST(ItemShellModel::dotRows(ids), "rows");
    }

    void tint_data()
    {
        QTest::addColumn<bool>("isActive");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<double>("opacity");
        QTest::newRow("active") << true << false << 0.15;
        // Active wins over hover: the result is 0.15, neither the hover value 0.1 nor the sum of
        // both.
        QTest::newRow("active, hovered") << true << true << 0.15;
        QTest::newRow("hovered") << false << true << 0.1;
        QTest::newRow("neither") << false << false << 0.0;
    }
    void tint()
    {
        QFETCH(bool, isActive);
        QFETCH(bool, hover);
        QTEST(ItemShellModel::tintOpacity(isActive, hover), "opacity");
    }

    void anyCachedContentGivesARow()
    {
        // The texts cover empty input, far more than 24 slots, a date shape that is no date, and
        // numbers at and just beyond the limits of a 32-bit int.
        const QStringList texts{QString(),        "|",
                                "||||",           "0",
                                "garbage|\u00e9", QString(500, '|'),
                                "9999/99/99",     "-1|-2147483648|2147483648"};
        ManualClock clock;
        for (const QString& text : texts) {
            // Both rows are filled by position, so reordering the struct fields changes which
            // value lands where. The seconds are -1e300 here and NaN below; neither fits an
            // integer type, and the row must still get its label.
            CachedDayRow day{text, text, text, -1, INT_MIN, INT_MAX, -1e300};
            const auto data = analyticsDayContainer(day, projects(), clock);
            QVERIFY(!data.name.isEmpty());
            CachedMonthRow month{text, INT_MIN, INT_MAX, -5, std::nan(""), text};
            const auto row = monthRowContainer(month, clock);
            QVERIFY(!row.monthString.isEmpty());
        }
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
KAIRU_ANALYTICS_TEST_MAIN(TestAnalyticsListRows)
#include "test_analyticslistrows.moc"
