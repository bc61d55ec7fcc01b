/*
 * Tests the view models that work out the focus statistics of a day or a longer period in the
 * background: the bounds they derive, the first read, updates after saves, reset, destruction and
 * failed reads. Apart from the bounds table, each test builds a Fixture on a temporary store,
 * saves sessions, creates a model on the fixture's services and waits while the worker reads and
 * its answers return through the event loop. The reference is Fixture::expected(), which computes
 * the summary directly from the saved sessions. The pass counters show how a result was reached,
 * and semaphores block the worker where the order of saves and reads matters.
 */
#include "AnalyticsTestEnvironment.h"
#include "StatisticsFixture.h"
#include "app/analytics/AnalyticsDetailViewContainerViewModel.h"
#include "app/analytics/AnalyticsMenu.h"
#include "app/analytics/AnalyticsOverviewContainerViewModel.h"
#include "app/analytics/GenerateStatisticSummary.h"
#include "app/settings/SessionNotification.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionStoreFixture.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/objectstore/FaultInjector.h"
#include "platform/objectstore/StoreWorker.h"
#include "platform/time/Scheduler.h"

#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

using namespace kairu;
using namespace kairu::test;
using namespace kairu::testing;

namespace {

// The week of 6 May 2024 and the sessions that show what each period counts.
const QDateTime kWeek = local(2024, 5, 6);

// Keeps the order of the selection, so comparing with a literal list checks the order of the
// sessions as well as which ones they are.
QStringList ids(const SessionTaskSelection& sessions)
{
    QStringList out;
    for (const SessionTaskStruct& session : sessions)
        out << session.id;
    return out;
}

// Sorting by start and then by id leaves no ties. Sessions may start at the same instant: "a" and
// "a2" in namedRowsUpdateAsAWholeRead both start on Tuesday at 9:00, and the id alone puts "a"
// first. The summaries built from these lists are compared with ==, so an order left to chance
// could make equal figures look different.
QList<SessionTaskStruct> overlapList(const BaseSessionTaskCoreDataRepository& repo, const QDateTime& from,
                                     const QDateTime& to)
{
    QList<SessionTaskStruct> list = repo.getSessionTaskIntersectingRange(from, to);
    std::sort(list.begin(), list.end(), [](const SessionTaskStruct& a, const SessionTaskStruct& b) {
        return std::tie(a.startDate, a.id) < std::tie(b.startDate, b.id);
    });
    return list;
}

// A real store in a temporary folder with its worker, the menu and the category service.
struct Fixture
{
    // Only failedReadsAreReported passes an injector, and it keeps its own shared pointer so that
    // it can arm and disarm faults after the store has taken this one. The folder, clock,
    // scheduler and defaults are not listed because their own initialisers have already run by
    // then, in declaration order.
    explicit Fixture(std::shared_ptr<FaultInjector> faults = nullptr)
        : store(*ObjectStore::open(dir.filePath(u"Kairu.sqlite"_qs), kairuStoreSchema(),
                                   {std::chrono::milliseconds(5000), std::move(faults)})),
          context(store), worker(store), repo(context, clock)
    {
        categories = generateMockProjectService(scheduler, defaults, {work(), testing::read(), archived()});
        menu = std::make_unique<AnalyticsMenu>(defaults, clock, SessionNotification::shared());
    }

    // A model works on parts of the fixture, so it has to go first. The tests declare the fixture
    // before the model, and locals are destroyed in reverse order.
    AnalyticsPeriodServices services() { return {worker, context, clock, *menu, *categories}; }

    // What the screens would show from the day-overlap lists on the GUI thread.
    SessionStatisticSummary expected(const AnalyticsPeriodViewModel& model)
    {
        // The two lists meet at queryFirstDate, so a session running over that instant is in both.
        // The store, the filters and the categories are taken as they are at the moment of the
        // call: call this after the saves under test, or the result describes the older state.
        const AnalyticsPeriodBounds& b = model.bounds();
        return generateStatisticSummary(*categories, overlapList(repo, b.queryFirstDate, b.queryLastDate),
                                        overlapList(repo, b.prevFirstDate, b.queryFirstDate), b.firstDate,
                                        b.lastDate, b.prevFirstDate, *menu);
    }

    // Each call is a save of its own, and so a change of its own for a model that is listening. A
    // failed QVERIFY returns from this helper only: the test is marked as failed, but its body
    // runs on.
    void add(const SessionTaskStruct& session)
    {
        QVERIFY(repo.add(session, u"1"_qs));
        QVERIFY(context.save());
    }

    // Everything the worker was handed has run and its answers have arrived.
    void settle()
    {
        // The worker takes its tasks in order, so once this empty one is finished, those queued
        // earlier are too. Work that an answer starts on the GUI thread is queued behind it, which
        // is why tests where one pass can lead to another settle twice.
        auto idle = worker.run([] {});
        QTRY_VERIFY(idle.isFinished());
        QCoreApplication::processEvents();
    }

    // The order of these members matters. The folder comes first because the defaults and the
    // store keep their files in it, and the store comes before the context, worker and repository
    // built on it. Destruction runs the other way, so the folder is removed last, when the store
    // is gone.
    QTemporaryDir dir;
    // No test moves this clock, so the time stays at 1 June 2024 however long the waits take.
    ManualClock clock{local(2024, 6, 1)};
    ManualScheduler scheduler{clock};
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(u"standard.json"_qs));
    std::shared_ptr<ObjectStore> store;
    Context context;
    StoreWorker worker;
    BaseSessionTaskCoreDataRepository repo;
    std::unique_ptr<ProjectService> categories;
    std::unique_ptr<AnalyticsMenu> menu;
};

// isLoaded() stays true while later updates are under way, so it can't tell old figures from new
// ones. The number of sessions left after filtering shows that the awaited pass has arrived;
// sessions of the previous period alone are not among them.
bool loaded(const AnalyticsPeriodViewModel& model, qsizetype sessions)
{
    return model.isLoaded() && model.summary().filteredSt.size() == sessions;
}

} // namespace

// Lets a test table hold bounds as a column value and QFETCH read them back. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(AnalyticsPeriodBounds)

class TestAnalyticsPeriodViewModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bounds_data()
    {
        // Each row must supply its values in the order of these columns and with exactly these
        // types, since QTest matches them by position when the row is filled.
        QTest::addColumn<AnalyticsPeriodBounds>("bounds");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<QDateTime>("prevFirst");
        QTest::addColumn<QDateTime>("queryFirst");
        QTest::addColumn<QDateTime>("queryLast");
        const auto weekly = AnalyticsDateRange::weekly();
        const auto monthly = AnalyticsDateRange::monthly();
        QTest::newRow("detail at 15:30")
            << AnalyticsPeriodBounds::detail(local(2024, 5, 8, 15, 30)) << local(2024, 5, 8)
            << local(2024, 5, 9) << local(2024, 5, 7) << local(2024, 5, 8) << local(2024, 5, 9);
        // This day has only 23 hours. Adding 24 hours to its midnight would give 1 April 01:00, so
        // the expected midnight holds only if the end is found by calendar day.
        QTest::newRow("detail on the spring change")
            << AnalyticsPeriodBounds::detail(local(2024, 3, 31, 12)) << local(2024, 3, 31)
            << local(2024, 4, 1) << local(2024, 3, 30) << local(2024, 3, 31) << local(2024, 4, 1);
        // The week lasts 167 hours. Going back by that length from 25 March would end at 18 March
        // 01:00 instead of midnight.
        QTest::newRow("weekly holding the spring change")
            << AnalyticsPeriodBounds::overview(weekly, local(2024, 3, 25), local(2024, 4, 1))
            << local(2024, 3, 25) << local(2024, 4, 1) << local(2024, 3, 18) << local(2024, 3, 25)
            << local(2024, 4, 1);
        // Here the previous week is the short one: 168 hours before 1 April is 24 March 23:00, a
        // day too early on the calendar.
        QTest::newRow("weekly after the spring change")
            << AnalyticsPeriodBounds::overview(weekly, local(2024, 4, 1), local(2024, 4, 8))
            << local(2024, 4, 1) << local(2024, 4, 8) << local(2024, 3, 25) << local(2024, 4, 1)
            << local(2024, 4, 8);
        // The extra hour makes this week 169 hours long, and going back by as much from 21 October
        // would give 13 October 23:00.
        QTest::newRow("weekly holding the autumn change")
            << AnalyticsPeriodBounds::overview(weekly, local(2024, 10, 21), local(2024, 10, 28))
            << local(2024, 10, 21) << local(2024, 10, 28) << local(2024, 10, 14) << local(2024, 10, 21)
            << local(2024, 10, 28);
        // The previous period is the calendar month before, not a stretch of equal length: 31 days
        // before 1 March 2024 is 30 January, while 1 February is expected.
        QTest::newRow("monthly March")
            << AnalyticsPeriodBounds::overview(monthly, local(2024, 3, 1), local(2024, 4, 1))
            << local(2024, 3, 1) << local(2024, 4, 1) << local(2024, 2, 1) << local(2024, 3, 1)
            << local(2024, 4, 1);
        // Going back by the 29 days of this month would give 3 January, not the first.
        QTest::newRow("monthly leap February")
            << AnalyticsPeriodBounds::overview(monthly, local(2024, 2, 1), local(2024, 3, 1))
            << local(2024, 2, 1) << local(2024, 3, 1) << local(2024, 1, 1) << local(2024, 2, 1)
            << local(2024, 3, 1);
        // A custom range steps back by its own number of days, ten from 26 March to 16 March,
        // although the range itself holds the spring change.
        QTest::newRow("custom 10") << AnalyticsPeriodBounds::overview(AnalyticsDateRange::custom(10),
                                                                      local(2024, 3, 26), local(2024, 4, 5))
                                   << local(2024, 3, 26) << local(2024, 4, 5) << local(2024, 3, 16)
                                   << local(2024, 3, 26) << local(2024, 4, 5);
        // Two whole days: the third is not reached by 9:00.
        QTest::newRow("daily from F to L")
            << AnalyticsPeriodBounds::overview(AnalyticsDateRange::daily(), local(2024, 5, 6, 10),
                                               local(2024, 5, 9, 9))
            << local(2024, 5, 6) << local(2024, 5, 9) << local(2024, 5, 4, 10) << local(2024, 5, 6, 10)
            << local(2024, 5, 9, 9);
    }
    // Two pairs of dates are kept apart. The query dates are the exact instants asked for, while
    // firstDate and lastDate are midnights. In the daily row the query runs from 6 May 10:00 to 9
    // May 9:00, but the first and last dates are 6 and 9 May at 00:00. Its previous period starts
    // two whole days before the query's start, on 4 May at 10:00.
    void bounds()
    {
        QFETCH(AnalyticsPeriodBounds, bounds);
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, last);
        QFETCH(QDateTime, prevFirst);
        QFETCH(QDateTime, queryFirst);
        QFETCH(QDateTime, queryLast);
        QCOMPARE(bounds.firstDate, first);
        QCOMPARE(bounds.lastDate, last);
        QCOMPARE(bounds.prevFirstDate, prevFirst);
        QCOMPARE(bounds.queryFirstDate, queryFirst);
        QCOMPARE(bounds.queryLastDate, queryLast);
    }

    // The first figures arrive after creation; a session across the two periods' boundary counts in both, and
    // one starting exactly at `lastDate` is fetched yet counts in no figure.
    void firstFigures()
    {
        // "across" runs from Sunday 23:00 to Monday 01:00, "inside" is on Wednesday at 10:00, "at
        // the end" starts on the next Monday at 00:00 and "before" is on the Friday of the
        // previous week.
        Fixture f;
        f.add(sessionAt(u"across"_qs, kWeek.addSecs(-3600), 120));
        f.add(sessionAt(u"inside"_qs, kWeek.addDays(2).addSecs(10 * 3600), 60, u"read"_qs, u"Read"_qs));
        f.add(sessionAt(u"at the end"_qs, kWeek.addDays(7), 60));
        f.add(sessionAt(u"before"_qs, kWeek.addDays(-3).addSecs(9 * 3600), 45));
        AnalyticsOverviewContainerViewModel model(AnalyticsDateRange::weekly(), kWeek, kWeek.addDays(7),
                                                  f.services());
        // The event loop has not run since the model was created, so the worker's answer can't
        // have been delivered yet, however fast the read was.
        QVERIFY(!model.isLoaded());
        QTRY_VERIFY(loaded(model, 2));
        QCOMPARE(ids(model.summary().filteredSt), (QStringList{u"across"_qs, u"inside"_qs}));
        QVERIFY(model.summary() == f.expected(model));
        // An hour of "across" on each side of the boundary, and "before" in the previous week alone.
        QCOMPARE(model.summary().analyticsSummary.totalFocus.current, u"2h"_qs);
        QCOMPARE(model.summary().analyticsSummary.totalFocus.prev, u"1h45min"_qs);
        // The previous week's figures come with the same pass, so both periods together count as
        // one read.
        QCOMPARE(model.readCount(), 1);
        QVERIFY(model.loadError().isEmpty());
    }

    // Equal or inverted bounds give a period without figures, loaded and without a failure.
    void emptyOrInvertedBounds_data()
    {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("last");
        QTest::newRow("equal") << kWeek << kWeek;
        QTest::newRow("inverted") << kWeek.addDays(7) << kWeek;
    }
    void emptyOrInvertedBounds()
    {
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, last);
        Fixture f;
        // This session runs from Sunday 23:30 to Monday 00:30 and so covers kWeek itself. A range
        // query that took the empty period for an instant would find it, which makes the empty
        // result below worth checking.
        f.add(sessionAt(u"a"_qs, kWeek.addSecs(-1800), 60));
        AnalyticsOverviewContainerViewModel model(AnalyticsDateRange::custom(7), first, last, f.services());
        QTRY_VERIFY(model.isLoaded());
        // Lets a late answer arrive before the checks, so that they see the final state and not
        // just the first moment at which the model is loaded.
        f.settle();
        QVERIFY(model.loadError().isEmpty());
        QVERIFY(model.summary().filteredSt.isEmpty());
        QVERIFY(model.summary() == f.expected(model));
    }

    // A save of sessions on either context updates the summary once.
    void savesOnEitherContextUpdateOnce_data()
    {
        QTest::addColumn<bool>("onWorker");
        QTest::newRow("main context") << false;
        QTest::newRow("worker") << true;
    }
    void savesOnEitherContextUpdateOnce()
    {
        QFETCH(bool, onWorker);
        Fixture f;
        f.add(sessionAt(u"a"_qs, kWeek.addSecs(9 * 3600), 30));
        // Any time of the day selects the whole day: 15:00 gives 6 May from midnight to midnight,
        // so the sessions at 9:00 and 11:00 both count.
        AnalyticsDetailViewContainerViewModel model(kWeek.addSecs(15 * 3600), f.services());
        QTRY_VERIFY(loaded(model, 1));
        QSignalSpy changed(&model, &AnalyticsPeriodViewModel::summaryChanged);
        const SessionTaskStruct added = sessionAt(u"b"_qs, kWeek.addSecs(11 * 3600), 30);
        if (onWorker) {
            auto done = f.worker.run([&f, &added] {
                // The task runs on the worker's thread and therefore uses a repository on the
                // worker's own context, not the fixture's, which belongs to the GUI thread.
                BaseSessionTaskCoreDataRepository repo(f.worker.context(), f.clock);
                return repo.add(added, u"1"_qs).has_value() && f.worker.context().save().has_value();
            });
            QTRY_VERIFY(done.isFinished());
            QVERIFY(done.result());
        } else {
            f.add(added);
        }
        QTRY_VERIFY(loaded(model, 2));
        // Without this wait a second, superfluous update could arrive after the count was taken.
        // The two passes expected are the first read and one update.
        f.settle();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.readCount(), 2);
        QVERIFY(model.summary() == f.expected(model));
    }

    // Fifty saves in one turn of the event loop, as an event-log batch lands: one pass in flight, one
    // waiting, never a pass per save and never more than one whole read. The passes are updates from the
    // named rows now, quick enough that the first may finish while the worker still hands over the burst's
    // change notices, so a third pass can follow; the bound allows for that, not for a pass per save.
    void burstOfSavesIsGathered()
    {
        Fixture f;
        AnalyticsOverviewContainerViewModel model(AnalyticsDateRange::weekly(), kWeek, kWeek.addDays(7),
                                                  f.services());
        QTRY_VERIFY(model.isLoaded());
        const int before = model.readCount();
        const int wholeBefore = model.wholeReadCount();
        // The sessions start half an hour apart, the last one 49 * 1800 s after Monday midnight,
        // which is Tuesday 00:30, so all fifty fall in the week. Each turn of the loop saves once,
        // and the event loop does not run in between.
        for (int i = 0; i < 50; ++i)
            f.add(sessionAt(u"s%1"_qs.arg(i, 2, 10, QLatin1Char('0')), kWeek.addSecs(i * 1800), 20));
        QTRY_VERIFY(loaded(model, 50));
        f.settle();
        // The first save starts a pass, unless the first read is still under way; the rest wait for one more.
        QVERIFY2(model.readCount() - before <= 4 && model.wholeReadCount() - wholeBefore <= 1,
                 qPrintable(u"%1 reads, %2 whole, loaded with %3"_qs.arg(model.readCount() - before)
                                .arg(model.wholeReadCount())
                                .arg(before)));
        QVERIFY(model.summary() == f.expected(model));
    }

    // The filters and the categories change the summary from the kept sums, without reading the store.
    void filterAndCategoryChangesSummariseAgainWithoutReading()
    {
        Fixture f;
        f.add(sessionAt(u"w"_qs, kWeek.addSecs(9 * 3600), 60, u"work"_qs, u"Write"_qs));
        f.add(sessionAt(u"r"_qs, kWeek.addSecs(12 * 3600), 30, u"read"_qs, u"Read"_qs));
        AnalyticsOverviewContainerViewModel model(AnalyticsDateRange::weekly(), kWeek, kWeek.addDays(7),
                                                  f.services());
        QTRY_VERIFY(loaded(model, 2));
        QSignalSpy changed(&model, &AnalyticsPeriodViewModel::summaryChanged);

        // Hiding "work" leaves only "r". The read count at the end of the test must still be 1,
        // which proves that neither this step nor the rename went back to the store.
        f.menu->setProjectIdsToHide({u"work"_qs});
        QTRY_COMPARE(ids(model.summary().filteredSt), QStringList{u"r"_qs});
        QVERIFY(model.summary() == f.expected(model));

        // The list is a copy: the new title has no effect until setProjects() hands the whole list
        // back.
        QList<Project> renamed = f.categories->projects();
        for (Project& project : renamed)
            if (project.id == u"read")
                project.title = u"Reading"_qs;
        f.categories->setProjects(renamed);
        f.categories->invalidateNow();
        QTRY_VERIFY(std::any_of(model.summary().progressChart.cbegin(), model.summary().progressChart.cend(),
                                [](const ProgressChart& row) { return row.title == u"Reading"; }));
        QVERIFY(model.summary() == f.expected(model));

        // The same filters again change nothing shown.
        const int before = int(changed.count());
        // settle() gives an unwanted summaryChanged the chance to arrive before the count is
        // compared with the one taken above.
        f.menu->setProjectIdsToHide({u"work"_qs});
        f.settle();
        QCOMPARE(changed.count(), before);
        QCOMPARE(model.readCount(), 1);
    }

    // A save that names its rows updates the kept figures and sessions from those rows alone; the summary
    // equals that of a fresh read of the period, whichever days and period the rows left or entered.
    void namedRowsUpdateAsAWholeRead_data()
    {
        QTest::addColumn<int>(
            "period"); // 0 the week, 1 from Monday 10:00 to Thursday 9:00, 2 across the autumn change
        QTest::addColumn<QList<SessionTaskStruct>>("written");
        QTest::addColumn<QStringList>("deleted");
        const QDateTime tue = kWeek.addDays(1);
        // Gives the full new state of one session. Whether it is an insert or an edit is decided
        // in the test by looking up the id: "new" is not in the store, while the other ids belong
        // to sessions saved there first. The default category and name matter too, as the row
        // "category change" gets its new category from them.
        const auto moved = [](const QString& id, const QDateTime& start, int minutes,
                              const QString& projectId = u"work"_qs, const QString& name = u"Write"_qs) {
            return QList<SessionTaskStruct>{sessionAt(id, start, minutes, projectId, name)};
        };
        QTest::newRow("insert in the period")
            << 0 << moved(u"new"_qs, tue.addSecs(14 * 3600), 50) << QStringList();
        QTest::newRow("insert in the previous period")
            << 0 << moved(u"new"_qs, kWeek.addDays(-5).addSecs(14 * 3600), 50) << QStringList();
        // The night session "x" runs from Thursday 23:30 to Friday 00:30, so Friday already has
        // half an hour from a session that started the day before. Summing Friday again for the
        // new row must not lose it.
        QTest::newRow("insert the day after a night session")
            << 0 << moved(u"new"_qs, kWeek.addDays(4).addSecs(10 * 3600), 50, u"read"_qs, u"Read"_qs)
            << QStringList();
        QTest::newRow("insert far away") << 0 << moved(u"new"_qs, local(2023, 1, 2, 9), 50) << QStringList();
        QTest::newRow("edit to another day")
            << 0 << moved(u"a"_qs, kWeek.addDays(3).addSecs(15 * 3600), 60) << QStringList();
        QTest::newRow("edit within its day, earlier than the day's first")
            << 0 << moved(u"b"_qs, kWeek.addDays(2).addSecs(7 * 3600), 30, u"read"_qs, u"Read"_qs)
            << QStringList();
        QTest::newRow("edit out into the previous period")
            << 0 << moved(u"a"_qs, kWeek.addDays(-6).addSecs(9 * 3600), 60) << QStringList();
        QTest::newRow("edit in from the previous period")
            << 0 << moved(u"p"_qs, kWeek.addDays(4).addSecs(9 * 3600), 45) << QStringList();
        QTest::newRow("edit in from far away")
            << 0 << moved(u"far"_qs, kWeek.addDays(4).addSecs(11 * 3600), 45) << QStringList();
        QTest::newRow("edit out to far away")
            << 0 << moved(u"a"_qs, local(2023, 1, 2, 9), 60) << QStringList();
        QTest::newRow("edit across midnight")
            << 0 << moved(u"a"_qs, tue.addSecs(23 * 3600), 120) << QStringList();
        // 27 hours from Thursday 23:30 end on Saturday at 02:30, so the session now covers all of
        // Friday and reaches a day it did not touch before.
        QTest::newRow("edit a night session to end a day later")
            << 0 << moved(u"x"_qs, kWeek.addDays(3).addSecs(23 * 3600 + 1800), 27 * 60) << QStringList();
        QTest::newRow("edit the boundary session into the period")
            << 0 << moved(u"edge"_qs, kWeek.addSecs(3600), 60) << QStringList();
        QTest::newRow("edit to start exactly at the end")
            << 0 << moved(u"a"_qs, kWeek.addDays(7), 60) << QStringList();
        // Start and length of "b" stay the same; only the category and the name differ, so the
        // time has to pass from one category to the other within Wednesday.
        QTest::newRow("category change")
            << 0 << moved(u"b"_qs, kWeek.addDays(2).addSecs(10 * 3600), 30) << QStringList();
        QTest::newRow("rename") << 0 << moved(u"a"_qs, tue.addSecs(9 * 3600), 60, u"work"_qs, u"Plan"_qs)
                                << QStringList();
        QTest::newRow("delete in the period") << 0 << QList<SessionTaskStruct>() << QStringList{u"a"_qs};
        QTest::newRow("delete the night session") << 0 << QList<SessionTaskStruct>() << QStringList{u"x"_qs};
        QTest::newRow("delete in the previous period")
            << 0 << QList<SessionTaskStruct>() << QStringList{u"p"_qs};
        QTest::newRow("delete the boundary session")
            << 0 << QList<SessionTaskStruct>() << QStringList{u"edge"_qs};
        // One save that mixes the kinds of change: "new" is inserted on Tuesday, "b" leaves for
        // the previous Saturday, "p" enters from the previous week with another category, and "x"
        // is deleted.
        QList<SessionTaskStruct> several = moved(u"new"_qs, tue.addSecs(8 * 3600), 20);
        several << sessionAt(u"b"_qs, kWeek.addDays(-2).addSecs(10 * 3600), 30, u"read"_qs, u"Read"_qs)
                << sessionAt(u"p"_qs, tue.addSecs(9 * 3600), 45, u"read"_qs, u"Read"_qs);
        QTest::newRow("several in one save") << 0 << several << QStringList{u"x"_qs};
        // The period begins on Monday at 10:00, so 8:00 on that day lies before the query's start
        // although it is the same calendar day. The session moves into the range of the previous
        // period, which starts on 4 May at 10:00.
        QTest::newRow("partial days: edit out of the first morning")
            << 1 << moved(u"b"_qs, kWeek.addSecs(8 * 3600), 30) << QStringList();
        // 8:00 to 8:30 on Thursday is still before the period's end at 9:00, so the session stays
        // in, now on a day that is only partly covered.
        QTest::newRow("partial days: edit into the last morning")
            << 1 << moved(u"a"_qs, kWeek.addDays(3).addSecs(8 * 3600), 30) << QStringList();
        // Period 2 is the week from 21 to 28 October, and 27 October is the day with the extra
        // hour.
        QTest::newRow("clock change: insert on the long day")
            << 2 << moved(u"new"_qs, local(2024, 10, 27, 2, 30), 90) << QStringList();
        QTest::newRow("clock change: edit onto the long day")
            << 2 << moved(u"fall"_qs, local(2024, 10, 27, 1, 30), 150) << QStringList();
    }
    void namedRowsUpdateAsAWholeRead()
    {
        QFETCH(int, period);
        QFETCH(QList<SessionTaskStruct>, written);
        QFETCH(QStringList, deleted);
        Fixture f;
        const QDateTime tue = kWeek.addDays(1);
        // Saved before the model exists, so its first read finds them all. Among them are sessions
        // in both periods, one over each kind of boundary (midnight and the start of the week),
        // one of type rest and one far outside.
        for (const SessionTaskStruct& session :
             {sessionAt(u"a"_qs, tue.addSecs(9 * 3600), 60, u"work"_qs, u"Write"_qs,
                        SessionTaskType::fullFocus, {{10, 5}}),
              sessionAt(u"a2"_qs, tue.addSecs(9 * 3600), 20, u"work"_qs, u"Write"_qs),
              sessionAt(u"b"_qs, kWeek.addDays(2).addSecs(10 * 3600), 30, u"read"_qs, u"Read"_qs),
              sessionAt(u"m"_qs, kWeek.addSecs(11 * 3600), 30, u"read"_qs, u"Read"_qs),
              sessionAt(u"t"_qs, kWeek.addDays(3).addSecs(8 * 3600 + 1800), 30, u"work"_qs, u"Write"_qs,
                        SessionTaskType::rest),
              sessionAt(u"p"_qs, kWeek.addDays(-4).addSecs(9 * 3600), 45),
              sessionAt(u"x"_qs, kWeek.addDays(3).addSecs(23 * 3600 + 1800), 60, u"read"_qs, u"Read"_qs),
              sessionAt(u"edge"_qs, kWeek.addSecs(-3600), 120),
              sessionAt(u"far"_qs, local(2023, 3, 1, 9), 30),
              sessionAt(u"fall"_qs, local(2024, 10, 26, 9), 30)})
            f.add(session);
        // Used twice, for the model that is updated and for a fresh one over the same period, so
        // the two can't differ in their bounds.
        const auto make = [&f, period] {
            if (period == 1)
                return std::make_unique<AnalyticsOverviewContainerViewModel>(
                    AnalyticsDateRange::daily(), kWeek.addSecs(10 * 3600), kWeek.addDays(3).addSecs(9 * 3600),
                    f.services());
            const QDateTime first = period == 2 ? local(2024, 10, 21) : kWeek;
            return std::make_unique<AnalyticsOverviewContainerViewModel>(AnalyticsDateRange::weekly(), first,
                                                                         first.addDays(7), f.services());
        };
        auto model = make();
        // Its sessions in: a save before then would read the period whole again.
        QTRY_VERIFY(!model->summary().filteredSt.isEmpty());
        f.settle();
        const int wholeReads = model->wholeReadCount();
        const int reads = model->readCount();
        QSignalSpy changed(model.get(), &AnalyticsPeriodViewModel::summaryChanged);

        // The changes go through the repository directly and not through Fixture::add(), which
        // would save after each one. The single save further down makes them one change, which is
        // what lets the test ask for exactly one more pass.
        for (const SessionTaskStruct& session : written) {
            if (f.repo.get(session.id)) {
                TemporarySessionTaskStructOptional fields{session.id};
                fields.name = session.name;
                fields.projectId = session.projectId;
                fields.type = session.type;
                fields.startDate = session.startDate;
                fields.endDate = session.endDate;
                QVERIFY(f.repo.updateFields(fields, u"2"_qs));
            } else {
                QVERIFY(f.repo.add(session, u"1"_qs));
            }
        }
        for (const QString& id : deleted)
            QVERIFY(f.repo.delete_(id));
        QVERIFY(f.context.save());
        const SessionStatisticSummary expected = f.expected(*model);
        // The row "insert far away" already satisfies this before the update has run. The settle()
        // and the second comparison therefore matter: they check the figures once the pass is
        // over.
        QTRY_VERIFY(model->summary() == expected);
        f.settle();
        QVERIFY(model->summary() == expected);
        QVERIFY(model->loadError().isEmpty());
        // Exactly one more pass, and none of them whole: the right figures alone would not show
        // that the update had worked from the named rows.
        QCOMPARE(model->readCount(), reads + 1);
        QCOMPARE(model->wholeReadCount(), wholeReads);
        // No signal is also right, since a row outside both periods leaves the summary as it was.
        QVERIFY(changed.count() <= 1);

        // A new model has nothing kept and must read the whole period. Reaching the same summary
        // shows that the updated figures have not drifted from what the store holds.
        auto fresh = make();
        QTRY_VERIFY(fresh->summary() == expected);
        QCOMPARE(fresh->wholeReadCount(), 1);
    }

    // A row saved before an update reads the store, yet heard of only after it began, may be counted where
    // the update found it: the next update sums that day again, so a row that moved on, or a new row, counts
    // once.
    void aRowSavedWhileAnUpdateReadsIsCountedOnce_data()
    {
        QTest::addColumn<bool>("inserted");
        QTest::newRow("moved on") << false;
        QTest::newRow("new") << true;
    }
    void aRowSavedWhileAnUpdateReadsIsCountedOnce()
    {
        QFETCH(bool, inserted);
        Fixture f;
        const QDateTime tue = kWeek.addDays(1);
        f.add(sessionAt(u"a"_qs, kWeek.addSecs(9 * 3600), 60));
        f.add(sessionAt(u"b"_qs, kWeek.addDays(2).addSecs(9 * 3600), 30, u"read"_qs, u"Read"_qs));
        AnalyticsOverviewContainerViewModel model(AnalyticsDateRange::weekly(), kWeek, kWeek.addDays(7),
                                                  f.services());
        QTRY_VERIFY(loaded(model, 2));
        f.settle();
        // Moves a session to a new start with a length of 30 minutes and saves it. It takes the
        // repository and context as arguments because it is called on the worker as well as on the
        // GUI thread.
        const auto move = [](BaseSessionTaskCoreDataRepository& repo, Context& context, const QString& id,
                             const QDateTime& start) {
            TemporarySessionTaskStructOptional fields{id};
            fields.startDate = start;
            fields.endDate = start.addSecs(1800);
            return repo.updateFields(fields, u"2"_qs).has_value() && context.save().has_value();
        };

        // The worker saves "a" on Tuesday, then the update for "b" moved to Tuesday reads; the worker's save
        // is heard of later.
        QSemaphore holdFirst;
        QSemaphore reached;
        QSemaphore holdSecond;
        // Keeps the worker busy while the next tasks are queued, so that they run in the order in
        // which they are written here.
        f.worker.run([&holdFirst] { holdFirst.acquire(); });
        auto savedOnTuesday = f.worker.run([&f, &move, inserted, tue] {
            BaseSessionTaskCoreDataRepository repo(f.worker.context(), f.clock);
            if (!inserted)
                return move(repo, f.worker.context(), u"a"_qs, tue.addSecs(10 * 3600));
            return repo.add(sessionAt(u"y"_qs, tue.addSecs(10 * 3600), 30), u"1"_qs).has_value() &&
                   f.worker.context().save().has_value();
        });
        QVERIFY(move(f.repo, f.context, u"b"_qs, tue.addSecs(14 * 3600)));
        // Signals that the tasks queued before it have run, then stops the worker again so that
        // nothing more is read until "a" has moved on.
        f.worker.run([&reached, &holdSecond] {
            reached.release();
            holdSecond.acquire();
        });
        holdFirst.release();
        // Blocks the GUI thread without running its event loop. That is intended: the notice of
        // the worker's save stays undelivered, and a waiting macro such as QTRY_VERIFY would let
        // it through.
        reached.acquire();
        QVERIFY(savedOnTuesday.result());
        // Then "a" moves on to Thursday before this model hears of Tuesday.
        if (!inserted)
            QVERIFY(move(f.repo, f.context, u"a"_qs, kWeek.addDays(3).addSecs(10 * 3600)));
        holdSecond.release();

        const SessionStatisticSummary expected = f.expected(model);
        QTRY_VERIFY(model.summary() == expected);
        // The late notice can start a further pass, whose answer the first settle() need not
        // cover. The second one waits for it, so the last comparison sees the final figures.
        f.settle();
        f.settle();
        QVERIFY(model.summary() == expected);
        // The correction has to come from updates of the affected days; a second whole read would
        // give the right figures too and hide a row counted twice.
        QCOMPARE(model.wholeReadCount(), 1);
    }

    // After reset() nothing the store, the filters or the categories do reaches the model.
    void resetStopsEverything()
    {
        Fixture f;
        f.add(sessionAt(u"a"_qs, kWeek.addSecs(9 * 3600), 30));
        AnalyticsOverviewContainerViewModel model(AnalyticsDateRange::weekly(), kWeek, kWeek.addDays(7),
                                                  f.services());
        QTRY_VERIFY(loaded(model, 1));
        // A copy taken before the reset, so the later comparison is with what was shown then.
        const SessionStatisticSummary shown = model.summary();
        QSignalSpy changed(&model, &AnalyticsPeriodViewModel::summaryChanged);
        model.reset();
        f.add(sessionAt(u"b"_qs, kWeek.addSecs(11 * 3600), 30));
        f.menu->setNotesOnly(true);
        // The save and the filter change would each have altered the summary of a live model. Two
        // rounds give a pass, and anything it sets off, the time to show up.
        f.settle();
        f.settle();
        QCOMPARE(changed.count(), 0);
        QVERIFY(model.summary() == shown);
        QCOMPARE(model.readCount(), 1);
    }

    // A model destroyed, or reset, with its read in flight: the worker's answers go nowhere.
    void destroyedWithAReadInFlight()
    {
        Fixture f;
        // Twenty sessions in May, so both reads would have figures to deliver if their answers
        // still got through.
        for (int i = 0; i < 20; ++i)
            f.add(sessionAt(u"s%1"_qs.arg(i), kWeek.addSecs(i * 3600), 30));
        QSemaphore hold;
        // With the worker held, the first reads of both models are still waiting when the models
        // are stopped.
        f.worker.run([&hold] { hold.acquire(); });
        auto destroyed = std::make_unique<AnalyticsOverviewContainerViewModel>(
            AnalyticsDateRange::monthly(), local(2024, 5, 1), local(2024, 6, 1), f.services());
        AnalyticsOverviewContainerViewModel stopped(AnalyticsDateRange::monthly(), local(2024, 5, 1),
                                                    local(2024, 6, 1), f.services());
        QSignalSpy changed(&stopped, &AnalyticsPeriodViewModel::summaryChanged);
        QSignalSpy loadedChanged(&stopped, &AnalyticsPeriodViewModel::isLoadedChanged);
        // This reset() belongs to the unique_ptr and destroys the model, while the one on the next
        // line is the model's own and leaves the object alive to be checked.
        destroyed.reset();
        stopped.reset();
        hold.release();
        f.settle();
        f.settle();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(loadedChanged.count(), 0);
        QVERIFY(!stopped.isLoaded());
    }

    // A failed first read reports the failure and shows no period; a later failure keeps the last good
    // figures.
    void failedReadsAreReported()
    {
        auto faults = std::make_shared<FaultInjector>();
        Fixture f(faults);
        f.add(sessionAt(u"a"_qs, kWeek.addSecs(9 * 3600), 30));
        const FaultInjector::Fault fault{StoreError{StoreError::Kind::failed, u"disk I/O error"_qs}};
        // One call accounts for one warning, and QTest fails the test if an announced warning does
        // not come, so the number of these calls has to match the number of failures logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Failed to fetch data: "_qs));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Failed to fetch data: "_qs));
        // Held until armed, so the read meets the fault.
        QSemaphore hold;
        f.worker.run([&hold] { hold.acquire(); });
        AnalyticsOverviewContainerViewModel model(AnalyticsDateRange::weekly(), kWeek, kWeek.addDays(7),
                                                  f.services());
        // From the first store operation on, everything fails until disarm(). The session above is
        // saved before this, and the worker is released only after it.
        faults->failAt(1, fault, FaultInjector::Mode::fromThenOn);
        hold.release();
        QTRY_VERIFY(!model.loadError().isEmpty());
        f.settle();
        faults->disarm();
        QVERIFY(!model.isLoaded());
        QVERIFY(model.summary() == SessionStatisticSummary());

        // The next save reads again and the figures come.
        f.add(sessionAt(u"b"_qs, kWeek.addSecs(11 * 3600), 30));
        // Both sessions count, "a" as well as "b": nothing was kept from the failed read, so this
        // pass has to fetch the whole period.
        QTRY_VERIFY(loaded(model, 2));
        QVERIFY(model.loadError().isEmpty());
        const SessionStatisticSummary good = model.summary();

        // The save names its row: the failure comes from reading that row alone.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Failed to fetch data: "_qs));
        // The order is needed here: "c" is saved while the faults are still disarmed, or the save
        // itself would fail, and the worker is held so that the read of the row can't slip in
        // before they are armed.
        f.worker.run([&hold] { hold.acquire(); });
        f.add(sessionAt(u"c"_qs, kWeek.addSecs(13 * 3600), 30));
        faults->failAt(1, fault, FaultInjector::Mode::fromThenOn);
        hold.release();
        // The error was checked to be empty after the last good read, so this wait can't be
        // satisfied by the earlier failure.
        QTRY_VERIFY(!model.loadError().isEmpty());
        f.settle();
        faults->disarm();
        QVERIFY(model.isLoaded());
        QVERIFY(model.summary() == good);
        // The passes so far are the failed first read, the whole read after "b" and the failed
        // read of "c".
        QCOMPARE(model.readCount(), 3);

        // The kept figures lack "c" now: the next save reads the period whole.
        const int wholeReads = model.wholeReadCount();
        f.add(sessionAt(u"d"_qs, kWeek.addSecs(15 * 3600), 30));
        // Four sessions include "c", which no successful pass had seen. An update from the row of
        // "d" alone would stop at three.
        QTRY_VERIFY(loaded(model, 4));
        QVERIFY(model.loadError().isEmpty());
        QCOMPARE(model.wholeReadCount(), wholeReads + 1);
        QVERIFY(model.summary() == f.expected(model));
    }
};

KAIRU_ANALYTICS_TEST_MAIN(TestAnalyticsPeriodViewModels)

#include "test_analyticsperiodviewmodels.moc"
