/*
 * Checks the list of recently noted sessions against a real store in a temporary folder, with a
 * manual clock and scheduler in place of real time. Sessions are written through the repository
 * and saved, and the view model's live fetch has to bring them up in order. Two settings of the
 * app state and the active category shape that fetch, and changing one of them builds a new fetch
 * with a new idea of "now". The tests also cover saves from a worker, a panel that leaves the
 * screen and comes back, a store that refuses to read, and how values are handed to SQL.
 */
#include "app/settings/AppStateFixture.h"

#include "app/settings/appstate/AppState.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/ProjectService.h"
#include "app/store/StoreSchema.h"
#include "app/timeline/TimerTimelineItemViewModel.h"
#include "app/todo/RecentNotesViewModel.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/FaultInjector.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/objectstore/StoreWorker.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// The moment at which the manual clock starts. It is given in UTC, and session times are counted
// back from it.
const QDateTime kNow = QDateTime::fromString(u"2024-05-10T12:00:00Z"_qs, Qt::ISODate);

// The id is overwritten after creation so that sessions can refer to a category by a fixed letter.
Project category(const QString& id)
{
    Project project = Project::create(id);
    project.id = id;
    return project;
}

// The session starts the given number of hours before kNow and lasts 25 minutes: 1 gives 11:00 to
// 11:25. With 0 it starts at kNow and so ends in the future, which matters because the list leaves
// such sessions out.
SessionTaskStruct noted(const QString& id, int hoursAgo, const QString& projectId = u"A"_qs,
                        SessionTaskType type = SessionTaskType::fullFocus,
                        const QString& notes = u"a note"_qs)
{
    SessionTaskStruct task;
    task.id = id;
    task.name = u"Write "_qs + id;
    task.notes = notes;
    task.startDate = kNow.addSecs(-3600 * hoursAgo);
    task.endDate = task.startDate.addSecs(1500);
    task.type = type;
    task.projectId = projectId;
    return task;
}

// Keeps the order of the list, so comparing ids checks the sorting as well as the content.
QStringList ids(const QList<SessionTaskStruct>& tasks)
{
    QStringList out;
    for (const SessionTaskStruct& task : tasks)
        out << task.id;
    return out;
}

// A store in a temporary folder with its main context here and its worker, the app state's two settings
// and a category service whose active category is "A".
struct Fixture
{
    // Members are built in the order they are declared and destroyed in reverse. The folder comes
    // first so that it outlives the store in it, and the context, defaults and category service
    // follow what they are built from.
    QTemporaryDir dir;
    AppStateFixture app{kNow};
    std::shared_ptr<ObjectStore> store =
        *ObjectStore::open(dir.filePath(u"Kairu.sqlite"_qs), kairuStoreSchema());
    Context context{store};
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(u"standard.json"_qs));
    std::unique_ptr<ProjectService> projects =
        generateMockProjectService(app.scheduler, defaults, {category(u"A"_qs), category(u"B"_qs)});
    AppState& appState = app.make();

    // The body runs once all members exist, so the category service is ready to take its active
    // category.
    Fixture() { projects->setActiveProject(category(u"A"_qs)); }

    // Adds the sessions and then saves them together. It has to return void, because QVERIFY
    // leaves the function with a plain return when a check fails.
    void save(const QList<SessionTaskStruct>& tasks)
    {
        BaseSessionTaskCoreDataRepository repo(context, app.clock);
        for (const SessionTaskStruct& task : tasks)
            QVERIFY(repo.add(task, u"1"_qs));
        QVERIFY(context.save());
    }

    // The caller owns the model, which works on the fixture's app state, categories, context and
    // clock. The tests declare it after the fixture, so it is destroyed first.
    std::unique_ptr<RecentNotesViewModel> model()
    {
        return std::make_unique<RecentNotesViewModel>(
            appState, *projects, std::make_unique<TimerTimelineItemViewModel>(app.clock, app.scheduler),
            context, app.clock);
    }
};

} // namespace

class TestRecentNotesViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so settings left by one do
    // not decide what the next one shows.
    void init() { AppStateFixture::clearDefaults(); }

    // The ten latest starts of the noted sessions, newest first; an empty note never shows, a single space
    // does.
    void tenNewestNotedSessions()
    {
        Fixture f;
        QList<SessionTaskStruct> tasks;
        // Eleven sessions for a list of ten: n11, the oldest of them, is the one that drops out.
        for (int i = 1; i <= 11; ++i)
            tasks << noted(u"n%1"_qs.arg(i), i);
        tasks << noted(u"empty"_qs, 0, u"A"_qs, SessionTaskType::fullFocus, QString())
              << noted(u"space"_qs, 12, u"A"_qs, SessionTaskType::fullFocus, u" "_qs);
        f.save(tasks);
        const auto model = f.model();
        QCOMPARE(ids(model->tasks()), (QStringList{u"n1"_qs, u"n2"_qs, u"n3"_qs, u"n4"_qs, u"n5"_qs, u"n6"_qs,
                                                   u"n7"_qs, u"n8"_qs, u"n9"_qs, u"n10"_qs}));
        f.save({noted(u"late"_qs, 13)}); // the live fetch follows the store, within its ten
        QCOMPARE(model->tasks().size(), 10);
        QVERIFY(!ids(model->tasks()).contains(u"late"_qs));

        // The pattern takes out n1 to n11. The two noted sessions left, 12 and 13 hours old, move
        // up into the ten, while the one with the empty note is still in the store and still
        // hidden.
        f.context.change(SessionTask::entityName(), u"DELETE FROM SessionTask WHERE id LIKE 'n%'"_qs, {});
        QVERIFY(f.context.save());
        QCOMPARE(ids(model->tasks()), (QStringList{u"space"_qs, u"late"_qs}));
    }

    // A session that ends after the fetch was built stays out until a new fetch is built.
    void futureEndWaitsForTheNextFetch()
    {
        Fixture f;
        SessionTaskStruct running = noted(u"running"_qs, 0);
        // The session runs from 12:00 to 12:10, while the fetch is built at 12:00.
        running.endDate = kNow.addSecs(600);
        f.save({running, noted(u"done"_qs, 2)});
        const auto model = f.model();
        QCOMPARE(ids(model->tasks()), QStringList{u"done"_qs});
        // One hour in milliseconds. At 13:00 the session is long over, but the fetch still
        // compares with the time it was built at.
        f.app.clock.advance(3600 * 1000);
        QCOMPARE(ids(model->tasks()), QStringList{u"done"_qs});
        // Changing the setting builds a new fetch, now with 13:00 as the limit. The session is no
        // break, so the filter itself does not touch it.
        f.appState.setFilterRecentNotesFromBreak(true);
        QCOMPARE(ids(model->tasks()), (QStringList{u"running"_qs, u"done"_qs}));
    }

    // The two settings over focus sessions and breaks of the active and another category.
    void filters_data()
    {
        // Despite its name, true means that breaks are left out and false that they are let in.
        QTest::addColumn<bool>("fromBreak");
        QTest::addColumn<bool>("byActiveCategory");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("everything") << false << false
                                    << QStringList{u"aFocus"_qs, u"bFocus"_qs, u"aBreak"_qs, u"bBreak"_qs};
        QTest::newRow("no breaks") << true << false << QStringList{u"aFocus"_qs, u"bFocus"_qs};
        // The category filter applies to focus sessions but not to breaks: bBreak stays although
        // category B is not active.
        QTest::newRow("active category, breaks of any")
            << false << true << QStringList{u"aFocus"_qs, u"aBreak"_qs, u"bBreak"_qs};
        QTest::newRow("active category, no breaks") << true << true << QStringList{u"aFocus"_qs};
    }
    void filters()
    {
        QFETCH(bool, fromBreak);
        QFETCH(bool, byActiveCategory);
        QFETCH(QStringList, shown);
        Fixture f;
        // The starts lie one hour apart, which fixes the order that the expected lists use.
        f.save({noted(u"aFocus"_qs, 1, u"A"_qs), noted(u"bFocus"_qs, 2, u"B"_qs),
                noted(u"aBreak"_qs, 3, u"A"_qs, SessionTaskType::rest),
                noted(u"bBreak"_qs, 4, u"B"_qs, SessionTaskType::rest)});
        const auto model = f.model();
        model->setFilterRecentNotesFromBreak(fromBreak);
        model->setFilterRecentNotesByActiveCategory(byActiveCategory);
        // The setters of the model have to write through to the app state, since a second panel
        // gets its settings from there.
        QCOMPARE(f.appState.filterRecentNotesFromBreak(), fromBreak);
        QCOMPARE(f.appState.filterRecentNotesByActiveCategory(), byActiveCategory);
        QCOMPARE(ids(model->tasks()), shown);
        // A second panel starts from the same settings.
        QCOMPARE(ids(f.model()->tasks()), shown);
    }

    // Another active category gives its notes while the category filter is on, and the same list when off.
    void activeCategorySwitch()
    {
        Fixture f;
        f.save({noted(u"a"_qs, 1, u"A"_qs), noted(u"b"_qs, 2, u"B"_qs)});
        const auto model = f.model();
        f.appState.setFilterRecentNotesByActiveCategory(true);
        QCOMPARE(ids(model->tasks()), QStringList{u"a"_qs});
        f.projects->setActiveProject(category(u"B"_qs));
        QCOMPARE(ids(model->tasks()), QStringList{u"b"_qs});
        // The filter goes off before the category changes back, so the last check shows that the
        // switch alone no longer narrows the list.
        f.appState.setFilterRecentNotesByActiveCategory(false);
        f.projects->setActiveProject(category(u"A"_qs));
        QCOMPARE(ids(model->tasks()), (QStringList{u"a"_qs, u"b"_qs}));
    }

    // A session the event log saves on the worker shows without anything else happening here.
    void savedOnTheWorkerShows()
    {
        Fixture f;
        const auto model = f.model();
        QVERIFY(model->tasks().isEmpty());
        // The worker has a context of its own on the same store. Nothing is saved through the
        // fixture's context, so the session can reach the model just through the store.
        StoreWorker worker(f.store);
        const SessionTaskStruct task = noted(u"remote"_qs, 1);
        // The lambda holds the session and the fixture by reference, so both have to live until it
        // has finished; the wait below sees to that. It reports true if the adding and the saving
        // both worked.
        auto saved = worker.run([&] {
            BaseSessionTaskCoreDataRepository repo(worker.context(), f.app.clock);
            return repo.add(task, u"1"_qs).has_value() && worker.context().save().has_value();
        });
        QTRY_VERIFY(saved.isFinished());
        QVERIFY(saved.result());
        // The news of the save does not arrive at once, so the check keeps the event loop running
        // and tries again until the list has the session.
        QTRY_COMPARE(ids(model->tasks()), QStringList{u"remote"_qs});
    }

    // A click opens the session's menu from the global page and leaves the list as it is.
    void clickSetsTheContextModel()
    {
        Fixture f;
        f.save({noted(u"a"_qs, 1), noted(u"b"_qs, 2)});
        const auto model = f.model();
        // The spy starts after the model has loaded its list, so the count of 0 below speaks for
        // the click alone.
        QSignalSpy changed(model.get(), &RecentNotesViewModel::tasksChanged);
        // The newest comes first, so index 1 is session b.
        model->onTimelineItemClick(model->tasks().at(1));
        QVERIFY(f.appState.sessionContextModel());
        QCOMPARE(f.appState.sessionContextModel()->id(), u"b"_qs);
        QVERIFY(f.appState.sessionContextModel()->componentPosition == ComponentPosition::GlobalPage);
        QVERIFY(f.appState.sessionContextModel()->source == UsageInstrumentation::Source::RecentNotes);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(ids(model->tasks()), (QStringList{u"a"_qs, u"b"_qs}));
    }

    // After the panel goes: the clock and the filters no longer move the model, the store still does.
    void onDisappearStopsClockAndFilters()
    {
        Fixture f;
        f.save({noted(u"a"_qs, 1, u"A"_qs), noted(u"b"_qs, 2, u"B"_qs)});
        const auto model = f.model();
        QSignalSpy ticks(model.get(), &RecentNotesViewModel::timerVMChanged);
        f.app.scheduler.advance(std::chrono::seconds(60));
        QCOMPARE(ticks.count(), 1);
        model->onDisappear();
        // Five minutes would bring five more ticks if the clock were still running.
        f.app.scheduler.advance(std::chrono::minutes(5));
        QCOMPARE(ticks.count(), 1);
        // The setting is stored but the hidden model does not react: b stays in the list although
        // its category is not active.
        f.appState.setFilterRecentNotesByActiveCategory(true);
        QCOMPARE(ids(model->tasks()), (QStringList{u"a"_qs, u"b"_qs}));
        // The start and end are moved to 11:30 and 11:55. With the default times the session would
        // end after kNow and be left out; this way it is over in time and newer than a, so it
        // comes first.
        SessionTaskStruct later = noted(u"c"_qs, 0, u"B"_qs);
        later.startDate = kNow.addSecs(-1800);
        later.endDate = kNow.addSecs(-300);
        f.save({later});
        QCOMPARE(ids(model->tasks()), (QStringList{u"c"_qs, u"a"_qs, u"b"_qs}));

        // Back on screen: the filter set meanwhile applies at once, the clock and the filters move it again.
        model->onAppear();
        // Coming back signals once by itself, before a minute has passed.
        QCOMPARE(ticks.count(), 2);
        // Sessions b and c belong to category B, so the filter set while the panel was away now
        // removes both.
        QCOMPARE(ids(model->tasks()), QStringList{u"a"_qs});
        f.appState.setFilterRecentNotesByActiveCategory(false);
        QCOMPARE(ids(model->tasks()), (QStringList{u"c"_qs, u"a"_qs, u"b"_qs}));
        f.app.scheduler.advance(std::chrono::seconds(60));
        QCOMPARE(ticks.count(), 3);
    }

    // A fetch the store refuses leaves the list empty and says so; the next one works again.
    void failedFetchLeavesTheListEmpty()
    {
        // The shared fixture opens its store without an injector, so this test builds the same
        // parts by hand.
        auto faults = std::make_shared<FaultInjector>();
        QTemporaryDir dir;
        AppStateFixture app{kNow};
        auto store = *ObjectStore::open(dir.filePath(u"Kairu.sqlite"_qs), kairuStoreSchema(),
                                        {std::chrono::milliseconds(5000), faults});
        Context context(store);
        BaseSessionTaskCoreDataRepository repo(context, app.clock);
        QVERIFY(repo.add(noted(u"a"_qs, 1), u"1"_qs));
        QVERIFY(context.save());
        auto defaults = std::make_shared<UserDefaults>(dir.filePath(u"standard.json"_qs));
        auto projects = generateMockProjectService(app.scheduler, defaults, {category(u"A"_qs)});
        AppState& appState = app.make();

        // Armed after the session is saved and before the model is built, so that the model's
        // first fetch is what fails. The mode keeps the failure up until disarm().
        faults->failAt(1, {StoreError{StoreError::Kind::failed, u"disk I/O error"_qs}},
                       FaultInjector::Mode::fromThenOn);
        // Has to come before the model is built, since the warning appears during construction. Qt
        // Test also fails the test if the announced message does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Failed to fetch data: "_qs));
        RecentNotesViewModel model(appState, *projects,
                                   std::make_unique<TimerTimelineItemViewModel>(app.clock, app.scheduler),
                                   context, app.clock);
        QVERIFY(model.tasks().isEmpty());
        faults->disarm();
        // Changing a setting makes the model fetch again. Session a is no break, so the filter
        // lets it through.
        appState.setFilterRecentNotesFromBreak(true);
        QCOMPARE(ids(model.tasks()), QStringList{u"a"_qs});
    }

    // Names, notes and the category id only ever reach SQL as bound values.
    void valuesAreBound()
    {
        // The quotes would change the meaning of a statement if the id were pasted into its text.
        const QString hostile = u"A' OR '1'='1"_qs;
        // Breaks are let in and the category filter is on, which gives three predicates with the
        // one on the category last.
        const auto predicates = RecentNotesViewModel::getConditionalPredicate(false, true, hostile, kNow);
        QCOMPARE(predicates.size(), 3);
        for (const Predicate& predicate : predicates)
            QVERIFY(!predicate.format.contains(hostile));
        // The id must arrive unchanged, with its quotes, as the first argument of the category
        // predicate.
        QCOMPARE(predicates.last().arguments.first().toString(), hostile);
    }
};

// The QCoreApplication made here gives the tests the event loop they need while waiting for the
// worker.
QTEST_GUILESS_MAIN(TestRecentNotesViewModel)
#include "test_recentnotesviewmodel.moc"
