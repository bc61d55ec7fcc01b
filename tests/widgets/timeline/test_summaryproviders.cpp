/*
 * Checks three providers that turn stored sessions into per-day focus figures: the last N days,
 * the calendar week and the calendar month. Container writes sessions and categories as the app
 * would and builds the providers on a read-only store and suite in the same directory. The tests
 * then ask for placeholders, snapshots, single entries or timelines and compare labels, series and
 * totals. hasWindowShape holds the rules common to the entries, so individual tests add only their
 * own figures. Windows follow local midnights, so main fixes the time zone first, and many rows
 * sit on clock changes or on week, month and year ends.
 */
#include "app/model/date/DateFormatter.h"
#include "app/model/project/NamedColors.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/ProjectListSuiteRepository.h"
#include "app/store/ReadOnlyDataController.h"
#include "app/store/StoreSchema.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/time/Clock.h"
#include "widgets/timeline/LastNDaysProvider.h"
#include "widgets/timeline/MonthlySummaryProvider.h"
#include "widgets/timeline/WeeklySummaryProvider.h"

#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <numeric>

using namespace kairu;

namespace {

QDateTime local(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); // no zone given: local time
}

// Uses startOfDay and not a parsed 00:00 time, in the same way as the label checks, so both sides
// agree on where a day begins.
QDateTime midnight(const char* day)
{
    return QDate::fromString(QString::fromLatin1(day), Qt::ISODate).startOfDay();
}

// Takes an explicit end so that a session can cross midnight. Unless told otherwise it belongs to
// category "P1" and is a full focus session, which is the kind that counts.
SessionTaskStruct storedTask(const QString& id, const QDateTime& start, const QDateTime& end,
                             const QString& projectId = QStringLiteral("P1"),
                             SessionTaskType type = SessionTaskType::fullFocus,
                             QList<SessionMeta> pauses = {})
{
    SessionTaskStruct task;
    task.id = id;
    task.name = id;
    task.startDate = start;
    task.endDate = end;
    task.type = type;
    task.projectId = projectId;
    task.meta = std::move(pauses);
    return task;
}

Project category(const QString& id, const QString& title, ColorHash color = ColorHash::two,
                 ProjectStatus status = ProjectStatus::active)
{
    Project project;
    project.id = id;
    project.title = title;
    project.status = status;
    project.hexColor = color;
    return project;
}

// Takes a raw number and casts it, so that tests can pass values such as 7 or -1 that the period
// setting does not name.
LastPeriodIntent configured(int raw)
{
    LastPeriodIntent intent;
    intent.period = static_cast<LastPeriod>(raw);
    return intent;
}

// The app writes sessions and the category list into the container with its own repositories; the widgets
// read them through the read-only store and suite.
struct Container
{
    // The suites and the store file live here. Being declared first, it is ready for their
    // initialisers and is removed only after they are gone.
    QTemporaryDir dir;
    // 11 March 2026 is a Wednesday, so the week (9 to 15 March) and the last seven days (5 to 11
    // March) are different windows by default.
    ManualClock clock{local("2026-03-11T10:00:00")};
    std::shared_ptr<ObjectStore> appStore;
    std::unique_ptr<Context> appContext;
    std::shared_ptr<UserDefaults> appSuite = UserDefaults::suite(QStringLiteral("group"), dir.path());
    std::unique_ptr<ReadOnlyDataController> widgetStore;
    std::shared_ptr<UserDefaults> widgetSuite =
        UserDefaults::readOnlySuite(QStringLiteral("group"), dir.path());

    // The app's store is opened with the schema before the read-only controller is pointed at the
    // same file.
    Container()
    {
        appStore = *ObjectStore::open(dir.filePath(QStringLiteral("Kairu.sqlite")), kairuStoreSchema());
        appContext = std::make_unique<Context>(appStore);
        widgetStore = std::make_unique<ReadOnlyDataController>(dir.filePath(QStringLiteral("Kairu.sqlite")));
    }

    // Saves the whole list in one go. The providers read through their own controller, so nothing
    // added here counts for them before the save.
    void add(const QList<SessionTaskStruct>& sessions)
    {
        BaseSessionTaskCoreDataRepository repo(*appContext, clock);
        for (const SessionTaskStruct& task : sessions)
            QVERIFY(repo.add(task, QStringLiteral("1")));
        QVERIFY(appContext->save());
    }

    // Replaces the stored list under the key that source() reads, then flushes it for the separate
    // read-only suite.
    void saveCategories(const QList<Project>& projects)
    {
        ProjectListSuiteRepository repository(QStringLiteral("KairuProjects"), appSuite);
        QVERIFY(repository.save(projects));
        QVERIFY(appSuite->flush());
    }

    // The lambda captures this and fetches the context when it is called. Providers built from the
    // source therefore depend on the Container staying alive.
    WindowSummarySource source() const
    {
        return WindowSummarySource(
            [this] { return widgetStore->context(); },
            std::make_shared<ProjectListSuiteRepository>(QStringLiteral("KairuProjects"), widgetSuite),
            clock);
    }
    LastNDaysProvider lastDays() const { return LastNDaysProvider(source()); }
    WeeklySummaryProvider weekly() const { return WeeklySummaryProvider(source()); }
    MonthlySummaryProvider monthly() const { return MonthlySummaryProvider(source()); }
};

// Takes the provider by value, so callers can pass a temporary and getTimeline runs on a non-const
// object.
template <typename Provider> Timeline<DateStatisticEntry> timelineOf(Provider provider)
{
    std::optional<Timeline<DateStatisticEntry>> made;
    provider.getTimeline({}, [&](Timeline<DateStatisticEntry> timeline) { made = std::move(timeline); });
    // This helper returns a value, so QVERIFY's bare return would not compile. qFatal stops the
    // run instead of dereferencing an empty optional.
    if (!made)
        qFatal("the completion was not called before getTimeline returned");
    return *made;
}

// Separate from timelineOf because this provider's getTimeline also takes an intent. The parameter
// is const, so the call is made on a copy.
Timeline<DateStatisticEntry> lastDaysTimelineOf(const LastNDaysProvider& provider, int raw)
{
    std::optional<Timeline<DateStatisticEntry>> made;
    LastNDaysProvider copy = provider;
    copy.getTimeline(configured(raw), {}, [&](Timeline<DateStatisticEntry> timeline) { made = timeline; });
    if (!made)
        qFatal("the completion was not called before getTimeline returned");
    return *made;
}

QList<double> zeros(int days)
{
    return QList<double>(days, 0.0);
}

// The running sum is passed to accumulate as its start value, which carries it from one series to
// the next and keeps the arithmetic in double.
double sumOf(const QList<Series>& data)
{
    double sum = 0;
    for (const Series& series : data)
        sum = std::accumulate(series.data.cbegin(), series.data.cend(), sum);
    return sum;
}

// What every entry holds: one label per day of the window at its local midnight from `firstDay` on, every
// series as long as the labels, and the break series last and empty (breaks never reach the summaries).
bool hasWindowShape(const DateStatisticEntry& entry, const QDateTime& firstDay, int days)
{
    // The emptiness test guards the calls to last() further down: they are evaluated only while ok
    // is still true.
    bool ok = entry.labels.size() == days && !entry.data.isEmpty();
    // Each expected label is worked out from the date and not by adding 86400 seconds, which would
    // drift by an hour after a clock change.
    for (qsizetype i = 0; ok && i < entry.labels.size(); ++i)
        ok = entry.labels[i] == firstDay.date().addDays(i).startOfDay();
    for (const Series& series : entry.data)
        ok = ok && series.data.size() == days;
    // An exact comparison with zeros is fine here, because the break series is never added to.
    ok = ok && entry.data.last().title == REST_KEY && entry.data.last().data == zeros(days) &&
         entry.data.last().color == DSGray();
    // Callers see just true or false, so the details needed to understand a failure are logged
    // here.
    if (!ok)
        qWarning() << "entry of" << entry.date << "with" << entry.labels.size() << "labels from"
                   << (entry.labels.isEmpty() ? QDateTime() : entry.labels.first()) << "expected" << days
                   << "from" << firstDay;
    return ok;
}

} // namespace

class TestSummaryProviders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The window includes today, so its first day is today minus (days - 1): for 7 days on 11
    // March that is 5 March, and for 30 days it is 10 February.
    void lastDaysWindow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDateTime>("firstDay");
        // A Wednesday: the window runs from Thursday of the week before up to tomorrow's midnight.
        QTest::newRow("7 days on a Wednesday")
            << local("2026-03-11T10:00:00") << 1 << 7 << "$last_7_days" << midnight("2026-03-05");
        QTest::newRow("14 days") << local("2026-03-11T10:00:00") << 2 << 14 << "$last_fourteen_days"
                                 << midnight("2026-02-26");
        // From 9 March to 5 April the window includes 29 March, which has 23 hours. Counting in
        // seconds would shift the labels after it.
        QTest::newRow("28 days across the spring clock change")
            << local("2026-04-05T10:00:00") << 3 << 28 << "$last_twenty_eight_days" << midnight("2026-03-09");
        // An unset period and raw values outside the known ones all end up at 30 days with the
        // "$unknown" title.
        QTest::newRow("unset") << local("2026-03-11T10:00:00") << 0 << 30 << "$unknown"
                               << midnight("2026-02-10");
        QTest::newRow("unknown raw value")
            << local("2026-03-11T10:00:00") << 7 << 30 << "$unknown" << midnight("2026-02-10");
        QTest::newRow("negative raw value")
            << local("2026-03-11T10:00:00") << -1 << 30 << "$unknown" << midnight("2026-02-10");
        // Today has 25 hours here. At 23:59 it must still be the last label, and the window must
        // still start on 19 October.
        QTest::newRow("at 23:59 on the autumn clock change")
            << local("2026-10-25T23:59:00") << 1 << 7 << "$last_7_days" << midnight("2026-10-19");
    }

    void lastDaysWindow()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, period);
        QFETCH(int, days);
        QFETCH(QString, title);
        QFETCH(QDateTime, firstDay);
        Container c;
        c.clock.set(now);
        c.saveCategories({category(QStringLiteral("P1"), QStringLiteral("Work"))});
        // One session on the window's first day, one on today, one the day before the window.
        c.add({storedTask(QStringLiteral("first"), firstDay.addSecs(9 * 3600),
                          firstDay.addSecs(9 * 3600 + 1500)),
               storedTask(QStringLiteral("today"), now.date().startOfDay().addSecs(8 * 3600),
                          now.date().startOfDay().addSecs(8 * 3600 + 600)),
               storedTask(QStringLiteral("before"), firstDay.addSecs(-12 * 3600),
                          firstDay.addSecs(-12 * 3600 + 900))});

        // An optional shows whether the completion ran at all, which a default-made entry could
        // not.
        std::optional<DateStatisticEntry> entry;
        c.lastDays().getSnapshot(configured(period), {}, [&](DateStatisticEntry made) { entry = made; });
        QVERIFY(entry); // called before getSnapshot returned
        QVERIFY(hasWindowShape(*entry, firstDay, days));
        QCOMPARE(entry->title, (LocalizedKey{title, {}}));
        QCOMPARE(entry->subtitle, LocalizedKey{});
        QVERIFY(entry->type == StatisticEntryType::lastNDays);
        // The entry keeps the exact time of the request, while its last label is today's midnight.
        // The two agree only when the request falls on midnight.
        QCOMPARE(entry->date, now);
        QCOMPARE(entry->labels.last(), now.date().startOfDay());
        // One series for Work and the break series, which is present even when there are no
        // breaks.
        QCOMPARE(entry->data.size(), 2);
        // The 1500 and 600 seconds sit at the two ends of the window, so a window shifted by a day
        // would lose one of them. The 900 seconds from the day before must be missing, giving
        // 2100.
        QList<double> work = zeros(days);
        work[0] = 1500;
        work[days - 1] = 600;
        QCOMPARE(entry->data[0].data, work);
        QCOMPARE(entry->totalFocusSecond, 2100.0);
        // The static mapping from period to day count has to agree with the window actually built,
        // including for unknown values.
        QCOMPARE(LastNDaysProvider::lastPeriodToDaysCount(static_cast<LastPeriod>(period)), days);
    }

    // Whatever the widget is set to, the placeholder is the 28 days up to today, of the real store.
    void placeholderIsAlways28Days()
    {
        Container c;
        // 12 February is the first of the 28 days ending on 11 March. A window one day too short
        // would drop this session and give a total of zero.
        c.add({storedTask(QStringLiteral("a"), local("2026-02-12T09:00:00"), local("2026-02-12T09:25:00"))});
        const DateStatisticEntry entry = c.lastDays().placeholder({});
        QVERIFY(hasWindowShape(entry, midnight("2026-02-12"), 28));
        QCOMPARE(entry.title.key, QStringLiteral("$last_twenty_eight_days"));
        QCOMPARE(entry.totalFocusSecond, 1500.0);
        QCOMPARE(entry.date, c.clock.now());
    }

    // Records cut at the window's midnights (a piece ends at the next midnight itself); breaks, pause
    // records and recorded pauses never count; categories by title, case-sensitive, equal titles apart;
    // unknown categories in "General"; archived ones as they are.
    void windowFigures()
    {
        Container c;
        // P1 and P2 share the title "Work" but differ in id and colour, so grouping by title would
        // merge two series that have to stay apart.
        c.saveCategories({category(QStringLiteral("P1"), QStringLiteral("Work"), ColorHash::two),
                          category(QStringLiteral("P2"), QStringLiteral("Work"), ColorHash::three),
                          category(QStringLiteral("P3"), QStringLiteral("admin"), ColorHash::four),
                          category(QStringLiteral("OLD"), QStringLiteral("Thesis"), ColorHash::five,
                                   ProjectStatus::archived)});
        // The window of a 7-day entry made on Wednesday 11 March: 5 March up to 12 March.
        c.add({// From 23:00 the day before the window into its first day: 30 minutes on day 0.
               storedTask(QStringLiteral("overnight"), local("2026-03-04T23:00:00"),
                          local("2026-03-05T00:30:00")),
               // Across the window's last midnight, added by hand: its hour before that midnight counts.
               storedTask(QStringLiteral("late"), local("2026-03-11T23:00:00"), local("2026-03-12T01:00:00")),
               storedTask(QStringLiteral("paused"), local("2026-03-06T09:00:00"),
                          local("2026-03-06T10:00:00"), QStringLiteral("P2"), SessionTaskType::partialFocus,
                          {SessionMeta{SessionMetaType::PAUSE, local("2026-03-06T09:10:00"),
                                       local("2026-03-06T09:20:00")}}),
               storedTask(QStringLiteral("early"), local("2026-03-07T09:00:00"), local("2026-03-07T09:05:00"),
                          QStringLiteral("P3"), SessionTaskType::endEarly),
               storedTask(QStringLiteral("archived"), local("2026-03-08T09:00:00"),
                          local("2026-03-08T09:20:00"), QStringLiteral("OLD")),
               storedTask(QStringLiteral("gone"), local("2026-03-09T09:00:00"), local("2026-03-09T09:40:00"),
                          QStringLiteral("DELETED")),
               storedTask(QStringLiteral("break"), local("2026-03-10T09:00:00"), local("2026-03-10T09:15:00"),
                          REST_KEY, SessionTaskType::rest),
               storedTask(QStringLiteral("pause"), local("2026-03-10T10:00:00"), local("2026-03-10T10:15:00"),
                          QStringLiteral("P1"), SessionTaskType::pause)});

        // Index 0 in the series below is 5 March and index 6 is 11 March.
        const DateStatisticEntry entry = c.lastDays().generateEntry(LastPeriod::lastSevenDays, c.clock.now());
        QVERIFY(hasWindowShape(entry, midnight("2026-03-05"), 7));
        QStringList titles;
        for (const Series& series : entry.data)
            titles << series.title;
        // Uppercase before lowercase; the two "Work" in the order the grouping met them.
        QCOMPARE(titles, (QStringList{"General", "Thesis", "Work", "Work", "admin", REST_KEY}));
        // The 40 minutes on 9 March belong to "DELETED", which is not in the list. They are shown
        // as "General", with colour one, instead of being dropped.
        QCOMPARE(entry.data[0].data, (QList<double>{0, 0, 0, 0, 2400, 0, 0}));
        QCOMPARE(entry.data[0].color, ColorHash(ColorHash::one).color());
        // The archived category keeps its own title and colour: 20 minutes on 8 March, index 3.
        QCOMPARE(entry.data[1].data, (QList<double>{0, 0, 0, 1200, 0, 0, 0}));
        QCOMPARE(entry.data[1].color, ColorHash(ColorHash::five).color());
        // The overnight session gives 1800 after midnight on day 0. The late one is cut at 12
        // March 00:00 and gives 3600 on day 6, not its full 7200.
        QCOMPARE(entry.data[2].data, (QList<double>{1800, 0, 0, 0, 0, 0, 3600}));
        QCOMPARE(entry.data[2].color, ColorHash(ColorHash::two).color());
        // An hour with a ten minute pause leaves 3000 seconds. Sessions of the partialFocus type
        // count like full ones.
        QCOMPARE(entry.data[3].data, (QList<double>{0, 3000, 0, 0, 0, 0, 0}));
        QCOMPARE(entry.data[3].color, ColorHash(ColorHash::three).color());
        // A session ended early still counts for the five minutes it ran.
        QCOMPARE(entry.data[4].data, (QList<double>{0, 0, 300, 0, 0, 0, 0}));
        // This adds up to 12300. The break and the pause record on 10 March, 900 seconds each,
        // appear neither here nor in a series.
        const double expected = 1800 + 3600 + 3000 + 300 + 1200 + 2400;
        QCOMPARE(entry.totalFocusSecond, expected);
        // Adding up the series must give the same figure as the stored total, so no time is lost
        // or counted twice between them.
        QCOMPARE(sumOf(entry.data), expected);
    }

    // Without a category list every record is "General"; without records only the break series is left.
    void emptyStoreAndNoList_data()
    {
        QTest::addColumn<bool>("withSession");
        QTest::newRow("empty store") << false;
        QTest::newRow("no category list") << true;
    }

    // The session on 10 March lies in all three windows: 5 to 11 March, 9 to 15 March and the
    // whole of March. One set of expectations therefore fits the three providers.
    void emptyStoreAndNoList()
    {
        QFETCH(bool, withSession);
        Container c;
        if (withSession)
            c.add({storedTask(QStringLiteral("a"), local("2026-03-10T09:00:00"),
                              local("2026-03-10T09:25:00"))});
        for (const DateStatisticEntry& entry :
             {c.lastDays().generateEntry(LastPeriod::lastSevenDays, c.clock.now()),
              c.weekly().generateEntry(c.clock.now()), c.monthly().generateEntry(c.clock.now())}) {
            // With a session there is "General" and the break series; without one, the break
            // series stands alone.
            QCOMPARE(entry.data.size(), withSession ? 2 : 1);
            QCOMPARE(entry.totalFocusSecond, withSession ? 1500.0 : 0.0);
            QCOMPARE(entry.data.last().data, zeros(int(entry.labels.size())));
            if (withSession) {
                QCOMPARE(entry.data.first().title, QStringLiteral("General"));
                QCOMPARE(sumOf(entry.data), 1500.0);
            }
        }
    }

    // The widget process may find no store at all; it still draws an empty window.
    void noStoreGivesAnEmptyWindow()
    {
        Container c;
        // Both the context getter and the category list are null, so the labels and the empty
        // break series have to be built from the clock alone.
        const WeeklySummaryProvider provider(WindowSummarySource(nullptr, nullptr, c.clock));
        const DateStatisticEntry entry = provider.generateEntry(c.clock.now());
        QVERIFY(hasWindowShape(entry, midnight("2026-03-09"), 7));
        QCOMPARE(entry.data.size(), 1);
        QCOMPARE(entry.totalFocusSecond, 0.0);
    }

    // Each entry reads the list as the app last saved it.
    void eachEntryReadsTheListAgain()
    {
        Container c;
        c.saveCategories({category(QStringLiteral("P1"), QStringLiteral("Work"))});
        c.add({storedTask(QStringLiteral("a"), local("2026-03-10T09:00:00"), local("2026-03-10T09:25:00"))});
        // The same provider object is used before and after the rename, so a list cached when it
        // was made would still show "Work". The session itself refers to its category by id and is
        // not touched.
        const WeeklySummaryProvider provider = c.weekly();
        QCOMPARE(provider.generateEntry(c.clock.now()).data.first().title, QStringLiteral("Work"));
        c.saveCategories({category(QStringLiteral("P1"), QStringLiteral("Deep work"))});
        QCOMPARE(provider.generateEntry(c.clock.now()).data.first().title, QStringLiteral("Deep work"));
    }

    // Weeks start on Monday and are numbered by the ISO rule, under which a week belongs to the
    // year that contains its Thursday.
    void weeklyWindow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("monday");
        QTest::addColumn<int>("week");
        QTest::newRow("Wednesday") << local("2026-03-11T10:00:00") << midnight("2026-03-09") << 11;
        QTest::newRow("Sunday") << local("2026-03-15T22:00:00") << midnight("2026-03-09") << 11;
        // Monday at 00:00 already belongs to the new week, one step after the Sunday evening in
        // the row above.
        QTest::newRow("Monday 00:00") << local("2026-03-16T00:00:00") << midnight("2026-03-16") << 12;
        // On this Sunday clocks jump from 02:00 to 03:00, so 03:30 is only two and a half hours
        // after midnight.
        QTest::newRow("week of the spring clock change")
            << local("2026-03-29T03:30:00") << midnight("2026-03-23") << 13;
        // 1 January 2027 is a Friday: ISO week 53 of 2026.
        QTest::newRow("1 January in the last week of the year before")
            << local("2027-01-01T12:00:00") << midnight("2026-12-28") << 53;
        // 31 December 2024 is a Tuesday, and the Thursday of its week is 2 January 2025, so the
        // week is number 1 although the date is still in 2024.
        QTest::newRow("31 December in week 1 of the next year")
            << local("2024-12-31T12:00:00") << midnight("2024-12-30") << 1;
    }

    void weeklyWindow()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, monday);
        QFETCH(int, week);
        Container c;
        c.clock.set(now);
        // Goes by calendar days, because the week of the spring change is an hour shorter than
        // seven times 24 hours.
        const QDateTime sunday = monday.date().addDays(6).startOfDay();
        // One session lies on the window's last day, one begins exactly at the midnight that ends
        // the window, and one ends before the window begins. Only the first may count, so the
        // total is 60.
        c.add(
            {storedTask(QStringLiteral("sunday"), sunday.addSecs(20 * 3600), sunday.addSecs(20 * 3600 + 60)),
             storedTask(QStringLiteral("next monday"), sunday.date().addDays(1).startOfDay(),
                        sunday.date().addDays(1).startOfDay().addSecs(60)),
             storedTask(QStringLiteral("sunday before"), monday.addSecs(-3600), monday.addSecs(-3000))});
        std::optional<DateStatisticEntry> entry;
        c.weekly().getSnapshot({}, [&](DateStatisticEntry made) { entry = made; });
        QVERIFY(entry);
        QVERIFY(hasWindowShape(*entry, monday, 7));
        QCOMPARE(entry->labels.first().date().dayOfWeek(), 1);
        QCOMPARE(entry->subtitle, (LocalizedKey{QStringLiteral("$week %lld"), {QString::number(week)}}));
        const DateFormatter& format = DateFormatter::toMMMdd();
        // The title is a pattern with separate arguments: the first and last day of the week,
        // formatted, with an en dash between them.
        QCOMPARE(entry->title, (LocalizedKey{QStringLiteral("%1 \u2013 %2"),
                                             {format.string(monday), format.string(sunday)}}));
        QVERIFY(entry->type == StatisticEntryType::weekly);
        QCOMPARE(entry->totalFocusSecond, 60.0);
        // The minute has to land in the seventh slot, since Sunday is the last day of the week and
        // not the first.
        QCOMPARE(entry->data.first().data, (QList<double>{0, 0, 0, 0, 0, 0, 60}));
    }

    // The rows cover 28, 29 and 31 days and ask at the first instant of a month, in its last
    // minute and in between.
    void monthlyWindow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<int>("days");
        QTest::newRow("March, with the spring clock change")
            << local("2026-03-11T10:00:00") << midnight("2026-03-01") << 31;
        QTest::newRow("a 29-day February") << local("2028-02-29T23:59:00") << midnight("2028-02-01") << 29;
        QTest::newRow("a 28-day February") << local("2026-02-01T00:00:00") << midnight("2026-02-01") << 28;
        QTest::newRow("October, with the autumn clock change")
            << local("2026-10-31T12:00:00") << midnight("2026-10-01") << 31;
    }

    void monthlyWindow()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, first);
        QFETCH(int, days);
        Container c;
        c.clock.set(now);
        // Found by date, so it is a true local midnight also in March and October, where an hour
        // is lost or gained along the way.
        const QDateTime last = first.date().addDays(days - 1).startOfDay();
        // The last session starts at the first midnight of the next month. If that end were
        // included, its 600 seconds would show up in the total of 180.
        c.add({storedTask(QStringLiteral("first"), first.addSecs(3600), first.addSecs(3600 + 120)),
               storedTask(QStringLiteral("last"), last.addSecs(3600), last.addSecs(3600 + 60)),
               storedTask(QStringLiteral("next month"), last.date().addDays(1).startOfDay(),
                          last.date().addDays(1).startOfDay().addSecs(600))});
        // Goes through the placeholder, so this also shows that the monthly placeholder is built
        // from stored sessions.
        const DateStatisticEntry entry = c.monthly().placeholder({});
        QVERIFY(hasWindowShape(entry, first, days));
        QCOMPARE(entry.title, (LocalizedKey{DateFormatter::toMMMM().string(first), {}}));
        QCOMPARE(entry.subtitle, (LocalizedKey{DateFormatter::toyyyy().string(first), {}}));
        QVERIFY(entry.type == StatisticEntryType::monthly);
        QCOMPARE(entry.totalFocusSecond, 180.0);
        QCOMPARE(entry.data.first().data.first(), 120.0);
        QCOMPARE(entry.data.first().data.last(), 60.0);
    }

    // Five entries at the local midnights from today's, each with the window of its own day, whatever the
    // hour the timeline is made at; renewed after the last one, except the monthly one.
    void timelines_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::newRow("at 23:59") << local("2026-03-11T23:59:00");
        QTest::newRow("at 00:00") << local("2026-03-12T00:00:00");
        // The five entries run from 27 to 31 March and pass the 23 hour day on the 29th, so their
        // dates cannot be 24 hours apart throughout.
        QTest::newRow("over the spring clock change") << local("2026-03-27T15:00:00");
        // Only the first entry is in March; the other four must already show April.
        QTest::newRow("on a month's last day") << local("2026-03-31T23:59:00");
        // From the second entry on, the dates are in January 2027. Title and year change at once,
        // while the ISO week is still 53.
        QTest::newRow("on New Year's Eve") << local("2026-12-31T23:59:00");
    }

    void timelines()
    {
        QFETCH(QDateTime, now);
        Container c;
        c.clock.set(now);
        // A minute of focus every day around the timeline, so each entry's figures tell its window.
        QList<SessionTaskStruct> sessions;
        // Eighty days are enough for the furthest windows: back to the first of the month from its
        // 31st, and ahead to the end of the month that the fifth entry falls in.
        for (int d = -40; d < 40; ++d) {
            // Twelve hours after midnight stays well inside the day even when a clock change moves
            // it to 11:00 or 13:00, so no minute is split between days.
            const QDateTime start = now.date().addDays(d).startOfDay().addSecs(12 * 3600);
            sessions << storedTask(QStringLiteral("s%1").arg(d + 40), start, start.addSecs(60));
        }
        c.add(sessions);
        const QDate today = now.date();

        const Timeline<DateStatisticEntry> lastDays = lastDaysTimelineOf(c.lastDays(), 1);
        const Timeline<DateStatisticEntry> weekly = timelineOf(c.weekly());
        const Timeline<DateStatisticEntry> monthly = timelineOf(c.monthly());
        QCOMPARE(lastDays.policy, TimelineReloadPolicy::atEnd());
        QCOMPARE(weekly.policy, TimelineReloadPolicy::atEnd());
        // The monthly timeline never asks to be renewed, unlike the other two, which are renewed
        // after their last entry.
        QCOMPARE(monthly.policy, TimelineReloadPolicy::never());
        for (const auto* timeline : {&lastDays, &weekly, &monthly}) {
            QCOMPARE(timeline->entries.size(), 5);
            for (int i = 0; i < 5; ++i)
                QCOMPARE(timeline->entries[i].date, today.addDays(i).startOfDay());
        }
        for (int i = 0; i < 5; ++i) {
            const QDate day = today.addDays(i);
            QVERIFY(hasWindowShape(lastDays.entries[i], day.addDays(-6).startOfDay(), 7));
            // One minute per day makes the total a count of the days covered: seven days give 420.
            // A window of the wrong length would show here.
            QCOMPARE(lastDays.entries[i].totalFocusSecond, 7 * 60.0);

            int weekYear = 0;
            const int week = day.weekNumber(&weekYear);
            // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back two days
            // and a Sunday six.
            const QDate monday = day.addDays(1 - day.dayOfWeek());
            QVERIFY(hasWindowShape(weekly.entries[i], monday.startOfDay(), 7));
            QCOMPARE(weekly.entries[i].subtitle.arguments, QStringList{QString::number(week)});
            // The week may reach past the entry's own day, and sessions stored on those later days
            // are counted too.
            QCOMPARE(weekly.entries[i].totalFocusSecond, 7 * 60.0);

            const QDate first(day.year(), day.month(), 1);
            QVERIFY(hasWindowShape(monthly.entries[i], first.startOfDay(), day.daysInMonth()));
            QCOMPARE(monthly.entries[i].title.key, DateFormatter::toMMMM().string(first.startOfDay()));
            QCOMPARE(monthly.entries[i].subtitle.key, DateFormatter::toyyyy().string(first.startOfDay()));
            // A 31 day month gives 1860 seconds and a 30 day month 1800, so an entry that kept the
            // previous month's window would be noticed.
            QCOMPARE(monthly.entries[i].totalFocusSecond, day.daysInMonth() * 60.0);
        }
    }

    // The timeline's first entry keeps the period it was made in; the next one already shows the new one.
    void monthsLastDayThenTheNextMonth()
    {
        Container c;
        c.clock.set(local("2026-03-31T18:00:00"));
        const Timeline<DateStatisticEntry> timeline = timelineOf(c.monthly());
        QCOMPARE(timeline.entries[0].labels.size(), 31);
        QCOMPARE(timeline.entries[0].labels.first(), midnight("2026-03-01"));
        // Midnight on 1 April is both the date of the second entry and the first label of its 30
        // day window.
        QCOMPARE(timeline.entries[1].date, midnight("2026-04-01"));
        QCOMPARE(timeline.entries[1].labels.size(), 30);
        QCOMPARE(timeline.entries[1].labels.first(), midnight("2026-04-01"));
        QCOMPARE(timeline.policy, TimelineReloadPolicy::never());
    }

    // Each provider reads the clock when asked, not when made.
    void nowIsReadOnEveryCall()
    {
        Container c;
        // Made while the clock still says 11 March and asked after it has moved to 2 June. The
        // provider must therefore hold on to the clock and not to a time read when it was built.
        const LastNDaysProvider provider = c.lastDays();
        c.clock.set(local("2026-06-02T08:00:00"));
        std::optional<DateStatisticEntry> entry;
        LastNDaysProvider(provider).getSnapshot(configured(1), {},
                                                [&](DateStatisticEntry made) { entry = made; });
        QVERIFY(entry);
        QCOMPARE(entry->labels.last(), midnight("2026-06-02"));
        QCOMPARE(entry->date, local("2026-06-02T08:00:00"));
    }
};

// The time zone is set before any date is made, since the window tests count on the clock changes
// of 29 March and 25 October 2026. A QCoreApplication is enough because no widget is drawn.
int main(int argc, char** argv)
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCoreApplication app(argc, argv);
    TestSummaryProviders test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_summaryproviders.moc"
