/*
 * Checks the short texts of the analytics views: the ids, icons and compact names of calendar view
 * types, arrow characters, and the labels of a week's range. Enum tests go from text to value and
 * back, so reading and writing are held to the same spelling. The week labels depend on the US
 * English locale that the shared main function sets first.
 */
#include "AnalyticsTestEnvironment.h"
#include "app/analytics/types/AnalyticsDateRange.h"
#include "app/analytics/types/Arrow.h"
#include "app/analytics/types/CalendarViewType.h"
#include "app/analytics/types/CompactTextOrIcon.h"
#include "app/analytics/types/WeekRangeString.h"
#include "app/analytics/types/WeeklyDisplayedString.h"

#include <QtTest>

using namespace kairu;
using kairu::testing::local;

// The concept accepts a class with member functions, like the date range, as well as an enum
// served by free functions, like the view type. The Arrow line guards against a concept so loose
// that it admits other enums too.
static_assert(CompactTextOrIcon<AnalyticsDateRange>);
static_assert(CompactTextOrIcon<CalendarViewType>);
static_assert(!CompactTextOrIcon<Arrow>);

class TestAnalyticsLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void calendarViewTypes_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("compact");
        QTest::newRow("Calendar") << "Calendar"
                                  << "calendar"
                                  << "CAL";
        QTest::newRow("Timeline") << "Timeline"
                                  << "list"
                                  << "TL";
        QTest::newRow("Overview") << "Overview"
                                  << "bar-chart-2"
                                  << "OV";
    }

    void calendarViewTypes()
    {
        QFETCH(QString, id);
        const auto type = CalendarViewTypeFromString(id);
        QVERIFY(type.has_value());
        // The qualified name is needed because the fetched variable `id` hides the function.
        QCOMPARE(kairu::id(*type), id);
        QTEST(iconName(*type), "icon");
        QTEST(compactText(*type), "compact");
    }

    void calendarViewTypeOrderAndUnknownIds()
    {
        QVERIFY(allCalendarViewTypes() ==
                (QList<CalendarViewType>{CalendarViewType::Calendar, CalendarViewType::Timeline,
                                         CalendarViewType::Overview}));
        // Lookup is case-sensitive, and an enumerator's position written as text is not an id.
        QVERIFY(!CalendarViewTypeFromString(u"calendar").has_value());
        QVERIFY(!CalendarViewTypeFromString(u"0").has_value());
    }

    void arrows_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("character");
        QTest::newRow("up") << "up" << true << QString::fromUtf8("\u2191");
        QTest::newRow("down") << "down" << true << QString::fromUtf8("\u2193");
        QTest::newRow("right") << "right" << true << QString::fromUtf8("\u2192");
        QTest::newRow("upper case") << "Up" << false << QString();
        QTest::newRow("left") << "left" << false << QString();
        QTest::newRow("empty") << "" << false << QString();
    }

    void arrows()
    {
        QFETCH(QString, raw);
        QFETCH(bool, known);
        const auto arrow = ArrowFromString(raw);
        QCOMPARE(arrow.has_value(), known);
        // An unknown text gives an empty optional, which must not be dereferenced, so the
        // character column counts only for known arrows.
        if (known) {
            QCOMPARE(toString(*arrow), raw);
            QTEST(str(*arrow), "character");
        }
    }

    // Both ends in the locale's short month-and-day form, whatever their clock times.
    void weeklyDisplayedString()
    {
        // The start is at midnight and the end one second before the next, yet only the dates
        // show, with days padded to two digits.
        QCOMPARE(toWeeklyDisplayedString(local(2025, 3, 3), local(2025, 3, 9, 23, 59, 59)),
                 QString::fromUtf8("Mar 03 \u2192 Mar 09"));
    }

    // Six calendar days on, over a year's end and over the clock changes of the test's zone.
    void weekRangeString_data()
    {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QString>("label");
        QTest::newRow("plain") << local(2024, 3, 4) << QStringLiteral("Mar 04 \u2013 Mar 10");
        QTest::newRow("year end") << local(2024, 12, 28) << QStringLiteral("Dec 28 \u2013 Jan 03");
        QTest::newRow("spring change") << local(2024, 3, 25) << QStringLiteral("Mar 25 \u2013 Mar 31");
        QTest::newRow("autumn change, late")
            << local(2024, 10, 27, 23, 30) << QStringLiteral("Oct 27 \u2013 Nov 02");
        // 2024 has a 29 February, so six days after the 26th is 3 March; in a common year it would
        // be 4 March.
        QTest::newRow("leap day") << local(2024, 2, 26) << QStringLiteral("Feb 26 \u2013 Mar 03");
    }
    void weekRangeString()
    {
        QFETCH(QDateTime, first);
        QTEST(generateWeekRangeString(first), "label");
    }
};

// Builds this test's own main function, with the same zone, locale and loaded texts as the date
// range tests.
KAIRU_ANALYTICS_TEST_MAIN(TestAnalyticsLabels)
#include "test_analyticslabels.moc"
