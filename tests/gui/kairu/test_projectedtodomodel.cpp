#include "AppFixture.h"
#include "app/calendar/ProjectedTodoModel.h"
#include "app/design/TodoSortableList.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/SessionState.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/model/project/NamedColors.h"
#include "app/settings/Defaults.h"
#include "app/store/ProjectService.h"
#include "platform/color/HexColor.h"

#include <QLocale>
#include <QSignalSpy>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// A todo as (goal, spent) in seconds.
using Goal = QPair<int, int>;

// Ids count from t1, and order grows by 4096 per item, so sorting by it keeps the given sequence.
// (1500, 0) and (3000, 600) become t1 at 0 and t2 at 4096, with 1500 and 2400 seconds left.
QList<TodoStruct> todos(const QList<Goal>& goals)
{
    QList<TodoStruct> items;
    for (const Goal& goal : goals) {
        TodoStruct item;
        item.id = u"t%1"_qs.arg(items.size() + 1);
        item.title = item.id;
        item.goalDuration = goal.first;
        item.durationSpent = goal.second;
        item.order = 4096.0 * items.size();
        items << item;
    }
    return items;
}

} // namespace

// The projected end of the todo list over the real engine on virtual time: the running session or break
// first, then each todo after a five-minute gap, the first todo never ending before now.
class TestProjectedTodoModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void spans_data();
    void spans();
    void blocks_data();
    void blocks();
    void pausedSessionGrowsOnEachRefresh();
    void refreshesOnChangesAndEveryFifteenSeconds();
    void refreshesRideOnTheTicks();
    void idleRefreshesFallOnTheQuarterMinutes();
    void refreshSleepsWhileNobodyWatches();
    void oddTodosGiveBlocks();

private:
    App& app() { return *m_fixture->app; }
    std::unique_ptr<AppFixture> m_fixture;
    // As a view showing the blocks holds it.
    Cancellable m_watching;
};

void TestProjectedTodoModel::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    // Without this watch the idle tests would read blocks that date from before the advance,
    // because the periodic refresh sleeps.
    m_watching = app().projectedTodoModel().watch();
}

void TestProjectedTodoModel::cleanup()
{
    m_watching.cancel();
    m_fixture.reset();
}

void TestProjectedTodoModel::spans_data()
{
    QTest::addColumn<QString>("timer");
    QTest::addColumn<int>("minutes"); // after the start
    QTest::addColumn<QList<Goal>>("goals");
    QTest::addColumn<QStringList>("expected"); // "id start end", seconds from the start
    const QList<Goal> two{{1500, 0}, {3000, 600}};
    QTest::newRow("idle with two todos: from now, 5 minutes apart")
        << u"idle"_qs << 10 << two << QStringList{u"t1 600 2100"_qs, u"t2 2400 4800"_qs};
    QTest::newRow("a running free session, then the todos")
        << u"session"_qs << 10 << two
        << QStringList{u"free_session 0 1500"_qs, u"t1 1800 3300"_qs, u"t2 3600 6000"_qs};
    QTest::newRow("a paused free session ends now")
        << u"paused"_qs << 10 << two
        << QStringList{u"free_session 0 600"_qs, u"t1 900 2400"_qs, u"t2 2700 5100"_qs};
    QTest::newRow("a break, then the todos")
        << u"break"_qs << 10 << two << QStringList{u"rest 0 900"_qs, u"t1 1200 2700"_qs, u"t2 3000 5400"_qs};
    QTest::newRow("a todo session: no session block, the todo from the start")
        << u"todo"_qs << 10 << two << QStringList{u"t1 0 1500"_qs, u"t2 1800 4200"_qs};
    // At 3600 seconds the goal of 1500 is long past, so the end is held at now and t2 starts 300
    // later, at 3900.
    QTest::newRow("a todo session past its todo's time: the first todo ends now")
        << u"todo"_qs << 60 << two << QStringList{u"t1 0 3600"_qs, u"t2 3900 6300"_qs};
    // 1500 - 1500 = 0 and 600 - 900 = -300 both count as nothing left, so the blocks get 1500 and
    // 600 seconds.
    QTest::newRow("time used up: the whole goal again")
        << u"idle"_qs << 0 << QList<Goal>{{1500, 1500}, {600, 900}}
        << QStringList{u"t1 0 1500"_qs, u"t2 1800 2400"_qs};
    QTest::newRow("an empty list: nothing, the end is now")
        << u"idle"_qs << 10 << QList<Goal>{} << QStringList{};
}

void TestProjectedTodoModel::spans()
{
    QFETCH(QString, timer);
    QFETCH(int, minutes);
    QFETCH(QList<Goal>, goals);
    const QDateTime start = m_fixture->clock->now();
    // Sessions bound to a todo need the todo feature.
    FeatureFlagManager::featureFlagRepository(Defaults::standard())
        ->save({{FeatureFlagManager::SHOW_INTENTION_LIST, u"true"_qs}});
    app().todoSortableList().setItems(todos(goals));
    SessionTimerServicable& service = app().sessionTimerService();
    if (timer == u"session" || timer == u"paused" || timer == u"todo") {
        StartSessionParams params;
        params.title = u"Write"_qs;
        params.skipBreathe = true;
        params.durationSecond = timer == u"todo" ? 7200 : 1500;
        if (timer == u"todo")
            params.variant = StartSessionParams::Variant::todo;
        QVERIFY(service.startSession(params));
    } else if (timer == u"break") {
        TakeRestParams params;
        params.totalSecond = 900;
        QVERIFY(service.startBreak(params));
    }
    // The pause comes at 5 minutes and the rest of the row's minutes follow, so a paused row needs
    // at least 5; with 10, the reading still falls at 600 seconds.
    if (timer == u"paused") {
        m_fixture->scheduler->advance(5min);
        QVERIFY(service.togglePause());
        m_fixture->scheduler->advance(std::chrono::minutes(minutes) - 5min);
    } else {
        m_fixture->scheduler->advance(std::chrono::minutes(minutes));
    }
    // While the clock ticks, the refresh due now comes on its next tick, within a second.
    m_fixture->scheduler->advance(999ms);
    const ProjectedTodoModel& model = app().projectedTodoModel();
    QStringList spans;
    // secsTo() drops the fraction, so the 999 ms added above do not change the numbers: an end at
    // 600.9 seconds reads as 600.
    for (const NewCalendarItemModel& block : model.calculatedTodoCalendars())
        spans << u"%1 %2 %3"_qs.arg(block.id)
                     .arg(start.secsTo(block.startDate))
                     .arg(start.secsTo(block.endDate));
    QTEST(spans, "expected");
    const QList<NewCalendarItemModel>& blocks = model.calculatedTodoCalendars();
    // With no blocks, the end must equal the clock at the moment of asking, not at the last
    // refresh.
    const QDateTime end = blocks.isEmpty() ? m_fixture->clock->now() : blocks.constLast().endDate;
    QCOMPARE(model.projectedEndDate(), end);
    QCOMPARE(model.projectedDisplayedEndDate(),
             QLocale().toString(end.toLocalTime().time(), QLocale::ShortFormat));
}

// What each block shows: the free session its intention in its category's colour, the break nothing in the
// pauses' grey, a todo its title verbatim and its category; no hour height yet.
void TestProjectedTodoModel::blocks_data()
{
    QTest::addColumn<QString>("timer");
    QTest::addColumn<bool>("withCategory");
    QTest::addColumn<QStringList>("expected"); // "id|title|category" per block
    QTest::addColumn<QString>("firstColor");   // "category", "gray", "pause" or "todo"
    const QString todo = u"t1|  <b>Ship</b> & %1 \n|"_qs;
    QTest::newRow("a free session in a category")
        << u"session"_qs << true << QStringList{u"free_session|Write|"_qs, todo} << u"category"_qs;
    QTest::newRow("a free session in the break category is grey")
        << u"session"_qs << false << QStringList{u"free_session|Write|"_qs, todo} << u"gray"_qs;
    QTest::newRow("a break shows nothing, in the pauses' grey")
        << u"break"_qs << true << QStringList{u"rest||"_qs, todo} << u"pause"_qs;
    QTest::newRow("idle: the todo alone") << u"idle"_qs << true << QStringList{todo} << u"todo"_qs;
}

void TestProjectedTodoModel::blocks()
{
    QFETCH(QString, timer);
    QFETCH(bool, withCategory);
    QFETCH(QStringList, expected);
    QFETCH(QString, firstColor);
    Project category = Project::create(u"Deep work"_qs, ColorHash::two);
    Project breakCategory = Project::create(u"Rest"_qs, ColorHash::three);
    // The id is replaced before the project is handed over, so that a session started with
    // REST_KEY finds it as its category.
    breakCategory.id = REST_KEY;
    app().projectService().setProjects(app().projectService().projects() << category << breakCategory);
    app().projectService().invalidateNow();
    QList<TodoStruct> items = todos({{1500, 0}});
    items[0].title = u"  <b>Ship</b> & %1 \n"_qs;
    items[0].project = category;
    app().todoSortableList().setItems(items);
    if (timer == u"session") {
        StartSessionParams params;
        params.title = u"Write"_qs;
        params.skipBreathe = true;
        // A free session takes the colour of its project, except that the break category gives
        // grey and not that project's own colour.
        params.projectId = withCategory ? category.id : REST_KEY;
        QVERIFY(app().sessionTimerService().startSession(params));
    } else if (timer == u"break") {
        QVERIFY(app().sessionTimerService().startBreak());
    }
    m_fixture->scheduler->advance(1min);
    QStringList shown;
    for (const NewCalendarItemModel& block : app().projectedTodoModel().calculatedTodoCalendars()) {
        shown << u"%1|%2|%3"_qs.arg(block.id, block.title(),
                                    block.id == u"t1" ? QString() : block.projectOrCalendarTitle());
        QCOMPARE(block.calendarHeight, 0.0);
    }
    QCOMPARE(shown, expected);
    const QList<NewCalendarItemModel>& blocks = app().projectedTodoModel().calculatedTodoCalendars();
    QCOMPARE(blocks.constLast().projectOrCalendarTitle(), u"Deep work"_qs);
    QCOMPARE(blocks.constLast().background(), category.color());
    const ui::NamedColor expectedColor =
        firstColor == u"gray"    ? DSGray()
        : firstColor == u"pause" ? ui::NamedColor::fixed(ui::colorFromHex(NewCalendarItemModel::pauseColor))
                                 : category.color();
    QCOMPARE(blocks.constFirst().background(), expectedColor);
}

// With an empty list the paused session is the single block. Had its end stayed at the pause, it
// would lie 1 + 15 = 16 seconds back in the first round and fail the 15-second bound; the further
// rounds show that the growth goes on.
void TestProjectedTodoModel::pausedSessionGrowsOnEachRefresh()
{
    StartSessionParams params;
    params.title = u"Write"_qs;
    params.skipBreathe = true;
    QVERIFY(app().sessionTimerService().startSession(params));
    m_fixture->scheduler->advance(2min);
    QVERIFY(app().sessionTimerService().togglePause());
    m_fixture->scheduler->advance(1s);
    const ProjectedTodoModel& model = app().projectedTodoModel();
    for (int tick = 0; tick < 3; ++tick) {
        m_fixture->scheduler->advance(15s);
        QCOMPARE(model.calculatedTodoCalendars().size(), 1);
        // Ends at the refresh that computed it, never later than now.
        const QDateTime end = model.calculatedTodoCalendars().constFirst().endDate;
        QVERIFY(m_fixture->clock->now().msecsTo(end) <= 0);
        QVERIFY(m_fixture->clock->now().msecsTo(end) > -15'000);
    }
}

// Goals of nothing or of weeks, and spent times beyond them, still give one block each in order.
void TestProjectedTodoModel::oddTodosGiveBlocks()
{
    const QDateTime now = m_fixture->clock->now();
    app().todoSortableList().setItems(todos({{0, 0}, {0, 50}, {14 * 86400, 0}, {600, 100000}}));
    QStringList spans;
    for (const NewCalendarItemModel& block : app().projectedTodoModel().calculatedTodoCalendars())
        spans << u"%1 %2 %3"_qs.arg(block.id).arg(now.secsTo(block.startDate)).arg(now.secsTo(block.endDate));
    // Blocks of no length keep their place and their gap: t1 is 0 to 0, t2 is 300 to 300. t3 lasts
    // 14 * 86400 = 1209600 seconds from 600 on. t4 is overspent, gets its whole 600 again and ends
    // at 1211100.
    QCOMPARE(spans,
             (QStringList{u"t1 0 0"_qs, u"t2 300 300"_qs, u"t3 600 1210200"_qs, u"t4 1210500 1211100"_qs}));
}

// The spy is read or cleared after each cause, so a count can be traced to it. List and project
// changes refresh before the call returns; the engine's changes get 200 ms of virtual time to come
// through.
void TestProjectedTodoModel::refreshesOnChangesAndEveryFifteenSeconds()
{
    ProjectedTodoModel& model = app().projectedTodoModel();
    QSignalSpy changed(&model, &ProjectedTodoModel::changed);
    app().todoSortableList().setItems(todos({{1500, 0}}));
    QCOMPARE(changed.count(), 1);
    app().projectService().setActiveProjects(app().projectService().activeProjects());
    QCOMPARE(changed.count(), 2);
    StartSessionParams params;
    params.skipBreathe = true;
    QVERIFY(app().sessionTimerService().startSession(params));
    m_fixture->scheduler->advance(200ms);
    // A start may bring more than one change from the engine, so just a lower bound is checked.
    QVERIFY(changed.count() >= 3);
    changed.clear();
    // Idle, the first todo's block moves with the clock.
    QVERIFY(app().sessionTimerService().abandonSession());
    m_fixture->scheduler->advance(200ms);
    changed.clear();
    const QDateTime before = model.projectedEndDate();
    m_fixture->scheduler->advance(15s);
    QCOMPARE(changed.count(), 1);
    // Moved to the tick's time, somewhere in those 15 seconds.
    const qint64 moved = before.msecsTo(model.projectedEndDate());
    QVERIFY2(moved > 0 && moved <= 15'000, qPrintable(QString::number(moved)));
}

// While a session runs, each refresh happens on one of the countdown's ticks (no wake-up of its own),
// still once every 15 seconds; once the clock stops, the model's own timer takes over again.
void TestProjectedTodoModel::refreshesRideOnTheTicks()
{
    ProjectedTodoModel& model = app().projectedTodoModel();
    CountdownTimer& countdown = app().sessionMachine().countdownTimer();
    // Out of step with the model's own cadence.
    m_fixture->scheduler->advance(4300ms);
    StartSessionParams params;
    params.skipBreathe = true;
    QVERIFY(app().sessionTimerService().startSession(params));
    m_fixture->scheduler->advance(200ms);
    QVERIFY(countdown.isTicking());

    QList<QDateTime> ticks;
    QList<QDateTime> refreshes;
    connect(&countdown, &CountdownTimer::changed, &model,
            [&] { ticks << m_fixture->clock->now(); });
    connect(&model, &ProjectedTodoModel::changed, &model,
            [&] { refreshes << m_fixture->clock->now(); });
    // Four periods of 15 seconds; the second on top gives the fourth refresh room, since once due
    // it waits for the next tick.
    m_fixture->scheduler->advance(61s);
    QCOMPARE(refreshes.size(), 4);
    // The session began out of step with the quarter minutes, so a refresh from the model's own
    // timer would not be among the recorded ticks.
    for (qsizetype i = 0; i < refreshes.size(); ++i) {
        QVERIFY2(ticks.contains(refreshes.at(i)), qPrintable(refreshes.at(i).toString(Qt::ISODateWithMs)));
        if (i > 0)
            QCOMPARE(refreshes.at(i - 1).msecsTo(refreshes.at(i)), 15'000);
    }

    QVERIFY(app().sessionTimerService().abandonSession());
    m_fixture->scheduler->advance(200ms);
    QVERIFY(!countdown.isTicking());
    // The countdown has stopped and leaves no ticks to ride on, so the two refreshes that follow
    // must come from the model's own timer.
    refreshes.clear();
    m_fixture->scheduler->advance(30s);
    QCOMPARE(refreshes.size(), 2);
    QCOMPARE(refreshes.at(0).msecsTo(refreshes.at(1)), 15'000);
}

// Idle, the refreshes come on the clock's quarter minutes, when the calendar views refresh too.
void TestProjectedTodoModel::idleRefreshesFallOnTheQuarterMinutes()
{
    // Made between two quarter minutes.
    m_fixture->scheduler->advance(7300ms);
    // The app's model was made at startup; with a separate one, the 7.3 seconds above set the
    // moment of creation. A timer that counted its 15 seconds from there would miss the quarter
    // minutes.
    ProjectedTodoModel model(app().todoSortableList(), app().sessionMachine(), app().projectService(),
                             *m_fixture->clock, *m_fixture->scheduler);
    const Cancellable watching = model.watch();
    QList<qint64> refreshes;
    // Connected after watch(), whose immediate refresh would otherwise be recorded between two
    // quarter minutes and break both checks.
    connect(&model, &ProjectedTodoModel::changed, &model,
            [&] { refreshes << m_fixture->clock->now().toMSecsSinceEpoch(); });
    m_fixture->scheduler->advance(45s);
    QCOMPARE(refreshes.size(), 3);
    // Minutes start at multiples of 60,000 ms since the epoch, so a remainder of 0 by 15,000 means
    // :00, :15, :30 or :45.
    for (const qint64 at : refreshes)
        QCOMPARE(at % 15'000, 0);
}

// With no countdown ticking and nothing watching, the 15-second refresh sleeps (a closed window leaves the
// app asleep); the first watcher finds the blocks up to date at once, the last to go puts it back to sleep.
void TestProjectedTodoModel::refreshSleepsWhileNobodyWatches()
{
    app().todoSortableList().setItems(todos({{1500, 0}}));
    // init() already watches the app's model, so a separate one is needed to have no watcher.
    ProjectedTodoModel model(app().todoSortableList(), app().sessionMachine(), app().projectService(),
                             *m_fixture->clock, *m_fixture->scheduler);
    QList<QDateTime> refreshes;
    connect(&model, &ProjectedTodoModel::changed, &model, [&] { refreshes << m_fixture->clock->now(); });
    m_fixture->scheduler->advance(40s);
    QVERIFY(refreshes.isEmpty());

    Cancellable first = model.watch();
    QCOMPARE(refreshes, QList<QDateTime>{m_fixture->clock->now()});
    QCOMPARE(model.calculatedTodoCalendars().constFirst().startDate, m_fixture->clock->now());
    Cancellable second = model.watch();
    QCOMPARE(refreshes.size(), 1);
    // One of the two watches remains, so the cadence goes on: 30 seconds bring two refreshes.
    first.cancel();
    refreshes.clear();
    m_fixture->scheduler->advance(30s);
    QCOMPARE(refreshes.size(), 2);

    second.cancel();
    refreshes.clear();
    m_fixture->scheduler->advance(60s);
    QVERIFY(refreshes.isEmpty());
    // Changes still reach it unwatched.
    app().todoSortableList().setItems(todos({{600, 0}}));
    QCOMPARE(refreshes.size(), 1);

    // A watch may end after its model.
    auto shortLived = std::make_unique<ProjectedTodoModel>(app().todoSortableList(), app().sessionMachine(),
                                                           app().projectService(), *m_fixture->clock,
                                                           *m_fixture->scheduler);
    // The handle must not reach into the model once that is gone, so cancel() after reset() has to
    // pass without effect.
    Cancellable outliving = shortLived->watch();
    shortLived.reset();
    outliving.cancel();
}

int main(int argc, char** argv)
{
    keptApplication(argc, argv);
    TestProjectedTodoModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_projectedtodomodel.moc"
