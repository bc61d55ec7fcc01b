/*
 * Checks the analytics menu: which pane and date range it reads from the stored defaults, how its
 * day, week, month and custom pagers move, what titles and shortcuts it gives, and how its filters
 * announce changes. Before each test, init() supplies an empty defaults domain and resets the
 * clock. makeMenu() then plants stored values and builds the menu, so stored values and clock must
 * be in place before that call. Tests compare the menu with the raw values in the defaults, with
 * signal counts, and with dates worked out by hand.
 */
#include "AnalyticsTestEnvironment.h"
#include "app/analytics/AnalyticsMenu.h"
#include "app/analytics/types/WeeklyDisplayedString.h"
#include "app/settings/PrefKey.h"
#include "app/settings/SessionNotification.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <cstdlib>

using namespace kairu;
using kairu::testing::local;

namespace {

// Tests plant and read raw values under these keys, past the menu, so they see exactly what was
// written or left alone.
const QString indexKey = PrefKey::analyticsSelectedIndex;
const QString summaryKey = PrefKey::analyticsSummaryView;

// Gives the title of a period shown by its two end dates, both inclusive: "Mar 04" and "Mar 10"
// are joined by a spaced arrow.
QString arrow(const char* from, const char* to)
{
    return QString::fromUtf8(from) + QStringLiteral(" \u2192 ") + QString::fromUtf8(to);
}

// Returns an empty text when there is no shortcut, which lets data rows write "" for none. It asks
// for the shortcut without running its action, so the menu stays where it is.
QString shortcutLabel(AnalyticsMenu& menu)
{
    const auto shortcut = menu.optionalLabelAndNavigateToCurrentPeriod();
    return shortcut ? shortcut->label : QString();
}

} // namespace

class TestAnalyticsMenu : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts the calls of init() and names the defaults files: 1.json, 2.json and so on, all
    // inside the one temporary directory.
    int m_domains = 0;
    std::shared_ptr<UserDefaults> m_defaults;
    // A Monday, so the current day and the start of the current week fall on the same date.
    ManualClock m_clock{local(2025, 3, 10, 10)};

    // A menu over this test's own defaults domain, holding `index` and `summary` when they are valid.
    std::unique_ptr<AnalyticsMenu> makeMenu(const QVariant& index = {}, const QVariant& summary = {})
    {
        // An invalid QVariant leaves the key absent, which is a different case from storing a
        // value the menu can't read.
        if (index.isValid())
            m_defaults->set(indexKey, index);
        if (summary.isValid())
            m_defaults->set(summaryKey, summary);
        // The notification object is shared by the whole process; the day-change test posts to
        // this same object to reach the menu.
        return std::make_unique<AnalyticsMenu>(m_defaults, m_clock, SessionNotification::shared());
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before each data row as well, so a value stored by one row can't be
        // read by the next.
        m_defaults = std::make_shared<UserDefaults>(m_dir.filePath(QString::number(++m_domains) + u".json"));
        m_clock.set(local(2025, 3, 10, 10));
    }

    void startUpReadsAndWritesNothing_data()
    {
        QTest::addColumn<QVariant>("index");
        QTest::addColumn<QVariant>("summary");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("range");
        QTest::newRow("nothing stored") << QVariant() << QVariant() << "Calendar"
                                        << "Day";
        QTest::newRow("Week") << QVariant("Overview") << QVariant("Week") << "Overview"
                              << "Week";
        QTest::newRow("Custom:14") << QVariant("Timeline") << QVariant("Custom:14") << "Timeline"
                                   << "Custom:14";
        // The match is case-sensitive: "week" is not "Week", and the menu falls back to Day.
        QTest::newRow("week") << QVariant() << QVariant("week") << "Calendar"
                              << "Day";
        QTest::newRow("Custom") << QVariant() << QVariant("Custom") << "Calendar"
                                << "Day";
        QTest::newRow("Custom:") << QVariant() << QVariant("Custom:") << "Calendar"
                                 << "Day";
        QTest::newRow("Custom: with letters") << QVariant() << QVariant("Custom:ab") << "Calendar"
                                              << "Day";
        // The first-run defaults store the integer; no pane has that id, and the pickers replace it.
        QTest::newRow("integer 0") << QVariant(qint64(0)) << QVariant() << "0"
                                   << "Day";
    }

    void startUpReadsAndWritesNothing()
    {
        QFETCH(QVariant, index);
        QFETCH(QVariant, summary);
        QFETCH(QString, view);
        QFETCH(QString, range);
        // A Wednesday in the middle of a month, so day, week and month pagers must start on three
        // different dates: the 12th, Monday the 10th and the 1st.
        m_clock.set(local(2025, 3, 12, 15));
        if (index.isValid())
            m_defaults->set(indexKey, index);
        if (summary.isValid())
            m_defaults->set(summaryKey, summary);
        // Taken after planting and before the menu exists, so any write made while building the
        // menu shows up in the comparison below.
        const QVariantMap stored = m_defaults->dictionaryRepresentation();

        // Called without arguments, as the values are already stored; passing them here would
        // write after the snapshot was taken.
        const auto menu = makeMenu();
        QCOMPARE(menu->selectedAnalyticsView(), view);
        QCOMPARE(menu->selectedAnalyticsDateRange().rawValue(), range);
        // This holds for the unreadable rows too: falling back to Day doesn't replace the stored
        // text.
        QCOMPARE(m_defaults->dictionaryRepresentation(), stored);
        // Every pager starts at the period that holds now, whatever kind was stored.
        QCOMPARE(menu->DaySlideShow().selectedDate(), local(2025, 3, 12));
        QCOMPARE(menu->WeekSlideShow().selectedDate(), local(2025, 3, 10));
        QCOMPARE(menu->MonthSlideShow().selectedDate(), local(2025, 3, 1));
        // At start-up today is the first day of the custom period. Choosing a custom range through
        // setAnalyticsDateRange makes today the last day instead.
        QCOMPARE(menu->CustomSlideShow().selectedDate(), local(2025, 3, 12));
        QCOMPARE(menu->CustomSlideShow().variant().rawValue(),
                 range.startsWith(u"Custom:") ? range : QStringLiteral("Custom:28"));
        QVERIFY(menu->hasNoFilter());
    }

    // A custom period of n days stored at the last run pages by n days, as its title spans n days.
    void storedCustomPeriodPagesByItsDays_data()
    {
        QTest::addColumn<int>("days");
        QTest::newRow("7") << 7;
        QTest::newRow("14") << 14;
        QTest::newRow("28") << 28;
        // With 28 and 40 days the pager passes 30 March, when Berlin's clocks change, so it has to
        // move by calendar days and still land on the start of a day.
        QTest::newRow("40") << 40;
    }
    void storedCustomPeriodPagesByItsDays()
    {
        QFETCH(int, days);
        m_clock.set(local(2025, 3, 12, 15));
        const auto menu = makeMenu({}, QStringLiteral("Custom:%1").arg(days));
        TimeSlideShowGenerator& pager = menu->CustomSlideShow();
        const QDate first(2025, 3, 12);
        QCOMPARE(pager.selectedDate(), first.startOfDay());
        // The end date is exclusive and the title inclusive: 7 days from 12 March end at the start
        // of 19 March, and the title runs to 18 March.
        QCOMPARE(pager.selectedEndDate(), first.addDays(days).startOfDay());
        QCOMPARE(menu->displayedDateString(),
                 toWeeklyDisplayedString(first.startOfDay(), first.addDays(days - 1).startOfDay()));
        pager.onNextClick();
        QCOMPARE(pager.selectedDate(), first.addDays(days).startOfDay());
        // Two steps back from the next period, one to undo the step forward and one to pass the
        // start: for 7 days that is 19, 12, then 5 March.
        pager.onPrevClick();
        pager.onPrevClick();
        QCOMPARE(pager.selectedDate(), first.addDays(-days).startOfDay());
    }

    // Whatever another process leaves under the two keys gives a pane text and a kind, and the menu goes on.
    void foreignStoredValues_data()
    {
        QTest::addColumn<QVariant>("index");
        QTest::addColumn<QVariant>("summary");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("range");
        const QString longText(200'000, u'x');
        QTest::newRow("numbers") << QVariant(-1.5) << QVariant(qint64(7)) << "-1.5"
                                 << "Day";
        // A stored Bool becomes the pane text "1", not "true". As a range it is no known text, so
        // the kind is Day.
        QTest::newRow("Bools") << QVariant(true) << QVariant(false) << "1"
                               << "Day";
        QTest::newRow("long texts") << QVariant(longText) << QVariant(QStringLiteral("Custom:") + longText)
                                    << longText << "Day";
        // Twenty digits don't fit a signed 64-bit integer. The count is refused as a whole and not
        // cut to the largest value, which the later row shows is accepted.
        QTest::newRow("count overflowing")
            << QVariant() << QVariant("Custom:99999999999999999999") << "Calendar"
            << "Day";
        QTest::newRow("long count of nines")
            << QVariant() << QVariant(QStringLiteral("Custom:") + QString(5'000, u'9')) << "Calendar"
            << "Day";
        QTest::newRow("largest count") << QVariant() << QVariant("Custom:9223372036854775807") << "Calendar"
                                       << "Custom:9223372036854775807";
        QTest::newRow("smallest count") << QVariant() << QVariant("Custom:-9223372036854775808") << "Calendar"
                                        << "Custom:-9223372036854775808";
        QTest::newRow("zero days") << QVariant() << QVariant("Custom:0") << "Calendar"
                                   << "Custom:0";
        // The empty piece between the colons is skipped and the plus sign is read as part of the
        // number. The raw value is then written in its plain form, "Custom:3".
        QTest::newRow("signed, two colons") << QVariant() << QVariant("Custom::+3") << "Calendar"
                                            << "Custom:3";
        // Neither a byte array nor a list counts as text, even when the bytes or the single
        // element would spell a valid value.
        QTest::newRow("data, list") << QVariant(QByteArray("Overview")) << QVariant(QVariantList{"Week"})
                                    << "Calendar"
                                    << "Day";
        QTest::newRow("date, dictionary")
            << QVariant(local(2025, 1, 1)) << QVariant(QVariantMap{{"Week", 1}}) << "Calendar"
            << "Day";
    }

    void foreignStoredValues()
    {
        QFETCH(QVariant, index);
        QFETCH(QVariant, summary);
        QFETCH(QString, view);
        QFETCH(QString, range);
        const auto menu = makeMenu(index, summary);
        QCOMPARE(menu->selectedAnalyticsView(), view);
        QCOMPARE(menu->selectedAnalyticsDateRange().rawValue(), range);
        QVERIFY(!menu->displayedDateString().isEmpty());
        // The result is not used: the call just has to return for the extreme day counts as well.
        menu->optionalLabelAndNavigateToCurrentPeriod();

        // Selecting the kind read puts its pager on a real period ending today, and the text reads back.
        menu->setAnalyticsDateRange(menu->selectedAnalyticsDateRange());
        const QDateTime start = menu->selectedSlideShow().selectedDate();
        QVERIFY(start.isValid());
        // This has to hold for zero, negative and 64-bit extreme counts too, where plain date
        // arithmetic would leave the range of valid dates or pass today.
        QVERIFY(start <= local(2025, 3, 10));
        QVERIFY(!menu->displayedDateString().isEmpty());
        // A second menu over the same defaults reads what setAnalyticsDateRange stored. For a
        // refused text that is now "Day", so the fallback survives a restart.
        const auto again =
            std::make_unique<AnalyticsMenu>(m_defaults, m_clock, SessionNotification::shared());
        QCOMPARE(again->selectedAnalyticsDateRange().rawValue(), range);
    }

    void eachAssignmentIsWritten_data()
    {
        // Selects the call that makes the assignment: 0 the property setter, 1
        // setAnalyticsDateRange, 2 a preset whose kind is Week.
        QTest::addColumn<int>("way");
        QTest::newRow("property") << 0;
        QTest::newRow("setAnalyticsDateRange") << 1;
        QTest::newRow("mutateDateSelector") << 2;
    }

    // Also when the value is the one stored: the key is taken away between two equal assignments.
    void eachAssignmentIsWritten()
    {
        QFETCH(int, way);
        // Week is already the selected kind, so both rounds assign an equal value. A setter that
        // returned early on equality would fail in the first round.
        const auto menu = makeMenu(QVariant(), QVariant("Week"));
        QSignalSpy ranges(menu.get(), &AnalyticsMenu::selectedAnalyticsDateRangeChanged);
        for (int round = 0; round < 2; ++round) {
            m_defaults->removeObject(summaryKey);
            if (way == 0)
                menu->setSelectedAnalyticsDateRange(AnalyticsDateRange::weekly());
            else if (way == 1)
                menu->setAnalyticsDateRange(AnalyticsDateRange::weekly());
            else
                menu->mutateDateSelector(AnalyticsPresetDate::LastWeek);
            QCOMPARE(m_defaults->object(summaryKey), QVariant(QStringLiteral("Week")));
            // One signal per assignment, no more: a way that goes through another setter must not
            // announce the range twice.
            QCOMPARE(ranges.count(), round + 1);
        }
    }

    void paneIsAnnouncedThenWritten()
    {
        // Starts from the stored integer so that the old value can be told apart from the new text
        // when the signal arrives.
        const auto menu = makeMenu(QVariant(qint64(0)));
        QVariantList storedWhenAnnounced;
        // The slot runs inside the setter, as both objects live on the same thread, so it sees the
        // defaults as they are at the moment of the signal.
        connect(menu.get(), &AnalyticsMenu::selectedAnalyticsViewChanged, this,
                [&] { storedWhenAnnounced << m_defaults->object(indexKey); });
        menu->setSelectedAnalyticsView(QStringLiteral("Overview"));
        m_defaults->removeObject(indexKey);
        menu->setSelectedAnalyticsView(QStringLiteral("Overview"));
        QCOMPARE(m_defaults->object(indexKey), QVariant(QStringLiteral("Overview")));
        // The first signal still finds the integer 0 and the second finds no value, because the
        // key was removed in between. The write therefore follows the announcement both times.
        QCOMPARE(storedWhenAnnounced, (QVariantList{QVariant(qint64(0)), QVariant()}));
    }

    void presetsAndTitles_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QDateTime>("selected");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shortcut");
        using P = AnalyticsPresetDate;
        // Gives the columns one typed signature, so a value in the wrong place fails to compile
        // where the types differ. The preset is cast to int to match its column.
        const auto row = [](const char* name, QDateTime now, P preset, const char* range, QDateTime selected,
                            const QString& title, const char* shortcut) {
            QTest::newRow(name) << now << int(preset) << QString::fromUtf8(range) << selected << title
                                << QString::fromUtf8(shortcut);
        };
        const QDateTime monday = local(2025, 3, 10, 10);
        row("Monday, today", monday, P::Today, "Day", local(2025, 3, 10), "$today", "");
        row("Monday, yesterday", monday, P::Yesterday, "Day", local(2025, 3, 9), "$yesterday", "$today");
        row("Monday, this week", monday, P::ThisWeek, "Week", local(2025, 3, 10), "$this_week", "");
        row("Monday, last week", monday, P::LastWeek, "Week", local(2025, 3, 3), "$last_week", "$this_week");
        row("Monday, this month", monday, P::ThisMonth, "Month", local(2025, 3, 1), "$this_month", "");
        row("Monday, last month", monday, P::LastMonth, "Month", local(2025, 2, 1), "$last_month",
            "$this_month");
        // Today counts as one of the days, so the start is 7 - 1 = 6 days back: 10 March gives 4
        // March. In the same way 14 days start 13 back and 28 days start 27 back.
        row("Monday, 7 days", monday, P::Last7Days, "Custom:7", local(2025, 3, 4), arrow("Mar 04", "Mar 10"),
            "");
        row("Monday, 14 days", monday, P::Last14Days, "Custom:14", local(2025, 2, 25),
            arrow("Feb 25", "Mar 10"), "");
        row("Monday, 28 days", monday, P::Last28Days, "Custom:28", local(2025, 2, 11),
            arrow("Feb 11", "Mar 10"), "");

        // Weeks start on Monday: this Sunday still belongs to the week of 10 March and doesn't
        // open a new one.
        const QDateTime sunday = local(2025, 3, 16, 18);
        row("Sunday, this week", sunday, P::ThisWeek, "Week", local(2025, 3, 10), "$this_week", "");
        row("Sunday, last week", sunday, P::LastWeek, "Week", local(2025, 3, 3), "$last_week", "$this_week");
        // Covers the same dates as "Sunday, this week", but the kind is custom, so the title shows
        // dates and there is no shortcut.
        row("Sunday, 7 days", sunday, P::Last7Days, "Custom:7", local(2025, 3, 10), arrow("Mar 10", "Mar 16"),
            "");

        // February has no 31st, so the month before must be found without rolling over into March.
        // The month pager then stands on the 1st.
        const QDateTime lastDay = local(2025, 3, 31, 9);
        row("31st, last month", lastDay, P::LastMonth, "Month", local(2025, 2, 1), "$last_month",
            "$this_month");
        row("31st, this month", lastDay, P::ThisMonth, "Month", local(2025, 3, 1), "$this_month", "");
        const QDateTime leapDay = local(2024, 2, 29, 12);
        row("29 February, yesterday", leapDay, P::Yesterday, "Day", local(2024, 2, 28), "$yesterday",
            "$today");
        row("29 February, last month", leapDay, P::LastMonth, "Month", local(2024, 1, 1), "$last_month",
            "$this_month");
        row("29 February, this week", leapDay, P::ThisWeek, "Week", local(2024, 2, 26), "$this_week", "");
        // 29 February less 27 days is 2 February, so the period stays within the leap month.
        row("29 February, 28 days", leapDay, P::Last28Days, "Custom:28", local(2024, 2, 2),
            arrow("Feb 02", "Feb 29"), "");

        // Berlin skips 02:00 to 03:00 on 30 March 2025 and repeats 02:00 to 03:00 on 26 October 2025.
        const QDateTime springChange = local(2025, 3, 30, 12);
        row("spring change, today", springChange, P::Today, "Day", local(2025, 3, 30), "$today", "");
        row("spring change, 7 days", springChange, P::Last7Days, "Custom:7", local(2025, 3, 24),
            arrow("Mar 24", "Mar 30"), "");
        const QDateTime afterSpring = local(2025, 3, 31, 2, 30); // that clock time is missing the day before
        // 30 March has 23 hours: 24 hours before midnight of the 31st would be 23:00 on the 29th.
        // Yesterday has to be found by calendar day.
        row("after the spring change, yesterday", afterSpring, P::Yesterday, "Day", local(2025, 3, 30),
            "$yesterday", "$today");
        row("after the spring change, last week", afterSpring, P::LastWeek, "Week", local(2025, 3, 24),
            "$last_week", "$this_week");
        // 02:30 occurs twice on this day; whichever one the clock holds, the day and its
        // neighbours must come out the same.
        const QDateTime autumnChange = local(2025, 10, 26, 2, 30);
        row("autumn change, yesterday", autumnChange, P::Yesterday, "Day", local(2025, 10, 25), "$yesterday",
            "$today");
        row("autumn change, 7 days", autumnChange, P::Last7Days, "Custom:7", local(2025, 10, 20),
            arrow("Oct 20", "Oct 26"), "");
        // 26 October has 25 hours: 24 hours before midnight of the 27th would be 01:00 on the
        // 26th, not the start of that day as expected here.
        row("after the autumn change, yesterday", local(2025, 10, 27, 0, 30), P::Yesterday, "Day",
            local(2025, 10, 26), "$yesterday", "$today");

        // 1 January 2021, a Friday, lies in week 53 of 2020.
        const QDateTime newYear = local(2021, 1, 1, 9);
        // The week begins in the old year: the Monday before Friday 1 January 2021 is 28 December
        // 2020.
        row("1 January, this week", newYear, P::ThisWeek, "Week", local(2020, 12, 28), "$this_week", "");
        row("1 January, last week", newYear, P::LastWeek, "Week", local(2020, 12, 21), "$last_week",
            "$this_week");
        row("1 January, last month", newYear, P::LastMonth, "Month", local(2020, 12, 1), "$last_month",
            "$this_month");
        row("1 January, yesterday", newYear, P::Yesterday, "Day", local(2020, 12, 31), "$yesterday",
            "$today");
        row("1 January, 7 days", newYear, P::Last7Days, "Custom:7", local(2020, 12, 26),
            arrow("Dec 26", "Jan 01"), "");
    }

    void presetsAndTitles()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, preset);
        QFETCH(QDateTime, selected);
        QFETCH(QString, title);
        QFETCH(QString, shortcut);
        // The clock must be set before the menu is built, because the pagers take their starting
        // periods from it.
        m_clock.set(now);
        const auto menu = makeMenu();
        menu->mutateDateSelector(AnalyticsPresetDate(preset));
        QTEST(menu->selectedAnalyticsDateRange().rawValue(), "range");
        QCOMPARE(menu->selectedSlideShow().selectedDate(), selected);
        QCOMPARE(menu->displayedDateString(), title);
        QCOMPARE(shortcutLabel(*menu), shortcut);
        // Choosing a preset stores the kind and not the period: "Last week" and "This week" both
        // leave "Week" in the defaults.
        QCOMPARE(m_defaults->object(summaryKey), QVariant(menu->selectedAnalyticsDateRange().rawValue()));
    }

    void titlesOfOtherPeriods_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shortcut");
        // Two steps, because one step back has its own title, "$yesterday". Going forward there is
        // no such title, so tomorrow is shown by its date.
        QTest::newRow("two days back") << "Day" << -2 << "Sat, Mar 8"
                                       << "$today";
        QTest::newRow("tomorrow") << "Day" << 1 << "Tue, Mar 11"
                                  << "$today";
        QTest::newRow("two weeks back") << "Week" << -2 << arrow("Feb 24", "Mar 02") << "$this_week";
        QTest::newRow("next week") << "Week" << 1 << arrow("Mar 17", "Mar 23") << "$this_week";
        QTest::newRow("two months back") << "Month" << -2 << "January 2025"
                                         << "$this_month";
        QTest::newRow("next month") << "Month" << 1 << "April 2025"
                                    << "$this_month";
        // The current period starts on 11 February. One step back starts 28 days earlier, on 14
        // January, and ends on 10 February. Custom periods have no shortcut back.
        QTest::newRow("28 days back") << "Custom:28" << -1 << arrow("Jan 14", "Feb 10") << "";
    }

    // Away from the current period the title names the period, and the shortcut goes back to the current one.
    void titlesOfOtherPeriods()
    {
        QFETCH(QString, range);
        QFETCH(int, steps);
        QFETCH(QString, shortcut);
        const auto menu = makeMenu();
        menu->setAnalyticsDateRange(AnalyticsDateRange::fromRawValue(range));
        // Recorded before paging, as these are the values the shortcut has to restore.
        const QDateTime current = menu->selectedSlideShow().selectedDate();
        const QString currentTitle = menu->displayedDateString();
        for (int i = 0; i < std::abs(steps); ++i)
            steps < 0 ? menu->selectedSlideShow().onPrevClick() : menu->selectedSlideShow().onNextClick();
        QTEST(menu->displayedDateString(), "title");

        const auto back = menu->optionalLabelAndNavigateToCurrentPeriod();
        QCOMPARE(back ? back->label : QString(), shortcut);
        // The custom row ends here; the checks below need a shortcut to run.
        if (!back)
            return;
        back->action();
        QCOMPARE(menu->selectedAnalyticsDateRange().rawValue(), range);
        QCOMPARE(menu->selectedSlideShow().selectedDate(), current);
        QCOMPARE(menu->displayedDateString(), currentTitle);
        // Back in the current period the shortcut must be gone, since it would lead nowhere.
        QVERIFY(!menu->optionalLabelAndNavigateToCurrentPeriod());
    }

    void shortcutOutlivingItsMenuDoesNothing()
    {
        auto menu = makeMenu();
        menu->mutateDateSelector(AnalyticsPresetDate::LastMonth);
        const auto back = menu->optionalLabelAndNavigateToCurrentPeriod();
        QVERIFY(back);
        // Destroys the menu while the shortcut still holds its action. The action must notice that
        // and return; the test passes if the call does no harm, so nothing is checked after it.
        menu.reset();
        back->action();
    }

    void customRangeEndsToday_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::newRow("midnight") << QTime(0, 0);
        QTest::newRow("noon") << QTime(12, 0);
        // One second before midnight still belongs to 10 March, so the three times must give the
        // same seven days.
        QTest::newRow("last second") << QTime(23, 59, 59);
    }

    void customRangeEndsToday()
    {
        QFETCH(QTime, time);
        m_clock.set(QDateTime(QDate(2025, 3, 10), time));
        const auto menu = makeMenu();
        menu->setAnalyticsDateRange(AnalyticsDateRange::custom(7));
        // The pager takes over the chosen number of days. Without that it would keep its start-up
        // value of 28 and page by the wrong length.
        QCOMPARE(menu->CustomSlideShow().variant().rawValue(), QStringLiteral("Custom:7"));
        QCOMPARE(menu->CustomSlideShow().selectedDate(), local(2025, 3, 4));
        QCOMPARE(menu->displayedDateString(), arrow("Mar 04", "Mar 10"));
        QCOMPARE(m_defaults->object(summaryKey), QVariant(QStringLiteral("Custom:7")));
    }

    void selectingTheSelectedKindReturnsToNow_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QDateTime>("current");
        QTest::newRow("day") << "Day" << local(2025, 3, 10);
        QTest::newRow("week") << "Week" << local(2025, 3, 10);
        QTest::newRow("month") << "Month" << local(2025, 3, 1);
        QTest::newRow("custom") << "Custom:7" << local(2025, 3, 4);
    }

    void selectingTheSelectedKindReturnsToNow()
    {
        QFETCH(QString, range);
        QFETCH(QDateTime, current);
        const auto menu = makeMenu();
        const AnalyticsDateRange kind = AnalyticsDateRange::fromRawValue(range);
        menu->setAnalyticsDateRange(kind);
        menu->selectedSlideShow().onPrevClick();
        menu->selectedSlideShow().onPrevClick();
        // Confirms that the pager really left the current period; otherwise the final comparison
        // would pass without the menu doing anything.
        QVERIFY(menu->selectedSlideShow().selectedDate() < current);
        // The kind doesn't change here, so a setter that skipped equal values would leave the
        // pager two periods back.
        menu->setAnalyticsDateRange(kind);
        QCOMPARE(menu->selectedSlideShow().selectedDate(), current);
    }

    void pagerOfEachKind_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("pager");
        QTest::addColumn<bool>("overviewDetail");
        QTest::newRow("day") << "Day" << 0 << false;
        QTest::newRow("week") << "Week" << 1 << true;
        QTest::newRow("month") << "Month" << 2 << true;
        // The kind decides, not the length: a custom period of one day uses the custom pager and
        // counts as overview detail, unlike Day.
        QTest::newRow("one custom day") << "Custom:1" << 3 << true;
        QTest::newRow("28 custom days") << "Custom:28" << 3 << true;
    }

    void pagerOfEachKind()
    {
        QFETCH(QString, range);
        QFETCH(int, pager);
        const auto menu = makeMenu();
        menu->setSelectedAnalyticsDateRange(AnalyticsDateRange::fromRawValue(range));
        // The order must match the numbers in the `pager` column: day 0, week 1, month 2, custom
        // 3. Addresses are compared, so the menu must hand out the pager itself and not a copy.
        const QList<const TimeSlideShowGenerator*> pagers{&menu->DaySlideShow(), &menu->WeekSlideShow(),
                                                          &menu->MonthSlideShow(), &menu->CustomSlideShow()};
        QCOMPARE(&menu->selectedSlideShow(), pagers[pager]);
        QTEST(menu->isOverviewDetail(), "overviewDetail");
    }

    void presetIdsAreTheirLabels()
    {
        // Two presets with the same label would also share an id, so labels have to stay distinct
        // wherever ids tell presets apart.
        for (AnalyticsPresetDate preset : allAnalyticsPresetDates())
            QCOMPARE(id(preset), label(preset));
        QCOMPARE(id(AnalyticsPresetDate::Last14Days), QStringLiteral("$last_fourteen_days"));
    }

    void dayChangeMovesTheDayPagerAlone_data()
    {
        QTest::addColumn<bool>("fromWorker");
        QTest::newRow("posted on the GUI thread") << false;
        QTest::newRow("posted from a worker") << true;
    }

    void dayChangeMovesTheDayPagerAlone()
    {
        QFETCH(bool, fromWorker);
        // One second before midnight, so that the clock can cross into the next day below.
        m_clock.set(local(2025, 3, 10, 23, 59, 59));
        const auto menu = makeMenu();
        // These calls move the other three pagers to known dates: the week to 3 March, the month
        // to 1 February and the custom period to 4 March. A day change that reset any of them
        // would show.
        menu->mutateDateSelector(AnalyticsPresetDate::LastWeek);
        menu->mutateDateSelector(AnalyticsPresetDate::LastMonth);
        menu->setAnalyticsDateRange(AnalyticsDateRange::custom(7));
        // Taken after the selections above, which write to the defaults themselves.
        const QVariantMap stored = m_defaults->dictionaryRepresentation();
        // Noted where the pager announces its move, whichever thread that is.
        std::atomic<QThread*> movedOn = nullptr;
        // A direct connection runs the slot on the thread that emits. With the default kind, a
        // signal from the worker would be queued to this thread and the check could not fail.
        connect(
            &menu->DaySlideShow(), &TimeSlideShowGenerator::changed, this,
            [&] { movedOn = QThread::currentThread(); }, Qt::DirectConnection);

        // The clock moves before the post, since the notification carries no date and the pager
        // has to read the new day from the clock.
        m_clock.set(local(2025, 3, 11, 0, 0, 1));
        if (fromWorker) {
            std::unique_ptr<QThread> worker(QThread::create(
                [] { SessionNotification::shared().post(SessionNotificationName::OnDayChange); }));
            worker->start();
            // Waiting blocks this thread, so a move handed over from the worker is handled only
            // once the event loop runs again.
            QVERIFY(worker->wait(QDeadlineTimer(60'000)));
        } else {
            SessionNotification::shared().post(SessionNotificationName::OnDayChange);
        }
        // Runs the event loop until the pager has moved, which lets a queued delivery from the
        // worker arrive.
        QTRY_COMPARE_WITH_TIMEOUT(menu->DaySlideShow().selectedDate(), local(2025, 3, 11), 30'000);
        // Compared, not printed: a worker's thread object is gone by now.
        QVERIFY2(movedOn.load() == QThread::currentThread(), "the day pager moved on another thread");
        QCOMPARE(menu->WeekSlideShow().selectedDate(), local(2025, 3, 3));
        QCOMPARE(menu->MonthSlideShow().selectedDate(), local(2025, 2, 1));
        QCOMPARE(menu->CustomSlideShow().selectedDate(), local(2025, 3, 4));
        QCOMPARE(menu->selectedAnalyticsDateRange().rawValue(), QStringLiteral("Custom:7"));
        // Crossing midnight changes what is displayed, not what the user selected, so the defaults
        // stay as they were.
        QCOMPARE(m_defaults->dictionaryRepresentation(), stored);
    }

    void filterFlags_data()
    {
        QTest::addColumn<QStringList>("hiddenIds");
        QTest::addColumn<QList<SessionTaskType>>("hiddenTypes");
        QTest::addColumn<bool>("notesOnly");
        QTest::addColumn<bool>("hasBreak");
        QTest::addColumn<bool>("hasProjectToFilter");
        QTest::addColumn<bool>("hasTaskTypeToFilter");
        QTest::addColumn<bool>("hasNoFilter");
        using Types = QList<SessionTaskType>;
        QTest::newRow("nothing hidden")
            << QStringList{} << Types{} << false << true << false << false << true;
        // Breaks are hidden through the category ids: REST_KEY clears hasBreak and also counts as
        // a hidden category.
        QTest::newRow("breaks hidden")
            << QStringList{REST_KEY} << Types{} << false << false << true << false << false;
        QTest::newRow("a category hidden")
            << QStringList{"work"} << Types{} << false << true << true << false << false;
        QTest::newRow("a type hidden")
            << QStringList{} << Types{SessionTaskType::endEarly} << false << true << false << true << false;
        // Notes only belongs to neither of the two lists, so both list flags stay false while
        // hasNoFilter must still turn false.
        QTest::newRow("notes only") << QStringList{} << Types{} << true << true << false << false << false;
    }

    // The menu and a snapshot of it answer alike.
    void filterFlags()
    {
        QFETCH(QStringList, hiddenIds);
        QFETCH(QList<SessionTaskType>, hiddenTypes);
        QFETCH(bool, notesOnly);
        const auto menu = makeMenu();
        menu->setProjectIdsToHide(QSet<QString>(hiddenIds.begin(), hiddenIds.end()));
        menu->setSessionTaskTypeToHide(QSet<SessionTaskType>(hiddenTypes.begin(), hiddenTypes.end()));
        menu->setNotesOnly(notesOnly);
        const AnalyticsFilter snapshot = menu->filter();
        QTEST(menu->hasBreak(), "hasBreak");
        QTEST(snapshot.hasBreak(), "hasBreak");
        QTEST(menu->hasProjectToFilter(), "hasProjectToFilter");
        QTEST(snapshot.hasProjectToFilter(), "hasProjectToFilter");
        QTEST(menu->hasTaskTypeToFilter(), "hasTaskTypeToFilter");
        QTEST(snapshot.hasTaskTypeToFilter(), "hasTaskTypeToFilter");
        QTEST(menu->hasNoFilter(), "hasNoFilter");
        QTEST(snapshot.hasNoFilter(), "hasNoFilter");
    }

    void handleSetFilterToggles()
    {
        const auto menu = makeMenu();
        menu->setProjectIdsToHide({QStringLiteral("a")});
        // Created after the first assignment, so the count of 2 covers just the two toggles.
        QSignalSpy spy(menu.get(), &AnalyticsMenu::projectIdsToHideChanged);
        menu->handleSetFilter(QStringLiteral("b"));
        QCOMPARE(menu->projectIdsToHide(), (QSet<QString>{"a", "b"}));
        // The same id a second time takes it out again and leaves "a", which was hidden before, in
        // place.
        menu->handleSetFilter(QStringLiteral("b"));
        QCOMPARE(menu->projectIdsToHide(), (QSet<QString>{"a"}));
        QCOMPARE(spy.count(), 2);
    }

    void resetFilterMakesThreeAnnouncedAssignments()
    {
        const auto menu = makeMenu();
        // All three filters are moved off their defaults, so a reset that forgot one of them fails
        // the checks at the end.
        menu->setProjectIdsToHide({REST_KEY});
        menu->setNotesOnly(true);
        menu->setSessionTaskTypeToHide({SessionTaskType::rest});
        QStringList order;
        connect(menu.get(), &AnalyticsMenu::projectIdsToHideChanged, this, [&] { order << "categories"; });
        connect(menu.get(), &AnalyticsMenu::notesOnlyChanged, this, [&] { order << "notes"; });
        connect(menu.get(), &AnalyticsMenu::sessionTaskTypeToHideChanged, this, [&] { order << "types"; });
        // Each of the three assignments announces a change of its own. A listener can therefore
        // see a half-reset filter after the first and the second.
        QSignalSpy changes(menu.get(), &AnalyticsMenu::changed);
        menu->resetFilter();
        QCOMPARE(order, (QStringList{"categories", "notes", "types"}));
        QCOMPARE(changes.count(), 3);
        QVERIFY(menu->hasNoFilter());
        QCOMPARE(menu->filter(), AnalyticsFilter{});
    }

    void snapshotKeepsItsValues()
    {
        const auto menu = makeMenu();
        menu->setProjectIdsToHide({QStringLiteral("work")});
        // The snapshot is a copy of the values. The three changes below must not reach it, so it
        // can be used while the menu moves on.
        const AnalyticsFilter snapshot = menu->filter();
        menu->handleSetFilter(QStringLiteral("home"));
        menu->setNotesOnly(true);
        menu->setSessionTaskTypeToHide({SessionTaskType::pause});
        // Filled by position: hidden category ids, hidden task types, notes only.
        QCOMPARE(snapshot, (AnalyticsFilter{{QStringLiteral("work")}, {}, false}));
    }

    void pagerChangeIsOneMenuAnnouncement_data()
    {
        QTest::addColumn<int>("pager");
        // Selects the kind of move: 0 back, 1 forward, 2 a given date, 3 turning the custom strip.
        // Each pager is paired with one of them.
        QTest::addColumn<int>("move");
        QTest::newRow("day steps back") << 0 << 0;
        QTest::newRow("week steps on") << 1 << 1;
        QTest::newRow("month set to a date") << 2 << 2;
        QTest::newRow("custom strip turned") << 3 << 3;
    }

    void pagerChangeIsOneMenuAnnouncement()
    {
        QFETCH(int, pager);
        QFETCH(int, move);
        const auto menu = makeMenu();
        TimeSlideShowGenerator* pagers[] = {&menu->DaySlideShow(), &menu->WeekSlideShow(),
                                            &menu->MonthSlideShow(), &menu->CustomSlideShow()};
        TimeSlideShowGenerator& g = *pagers[pager];
        // Listens to the menu, not to the pager, so it counts what the pager's change becomes once
        // passed on.
        QSignalSpy changes(menu.get(), &AnalyticsMenu::changed);
        if (move == 0)
            g.onPrevClick();
        else if (move == 1)
            g.onNextClick();
        else if (move == 2)
            g.setDate(local(2024, 7, 9, 8), false);
        else
            g.onConvenienceItemPageChange(1, true);
        // Exactly one: none would leave a view of the menu stale, and two would make it refresh
        // twice for one move.
        QCOMPARE(changes.count(), 1);
    }
};

KAIRU_ANALYTICS_TEST_MAIN(TestAnalyticsMenu)
#include "test_analyticsmenu.moc"
