#include "ProjectFixture.h"
#include "SessionStoreFixture.h"

#include "app/design/types/AlertSummonable.h"
#include "app/design/types/AlertType.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/types/SheetNavigatable.h"
#include "app/main/types/SheetType.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskCommandService.h"
#include "app/store/SessionTaskManager.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/sync/types/EventDispatchable.h"
#include "app/sync/types/IdGeneretable.h"
#include "platform/time/Scheduler.h"

#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Keeps the sheets in call order, so a test can match the nth sheet to its nth call. Dismissals
// leave no trace here.
struct RecordingSheets final : SheetNavigatable
{
    void navigateToSheet(const SheetType& sheet) override { sheets.append(sheet); }
    void dismissSheet() override {}
    QList<SheetType> sheets;
};

// Stores the optional as passed, so a call with nullopt also counts as an entry; check the size
// and the content before reading an alert.
struct RecordingAlerts final : AlertSummonable
{
    void displayAlert(const std::optional<AlertType>& alert) override { alerts.append(alert); }
    QList<std::optional<AlertType>> alerts;
};

// Dereferences session() unchecked, so it is only for events that hold a session change. The tests
// compare the object id or the event type before they call it.
const SessionType::Value& sessionChange(const EventObject& event)
{
    return event.session()->value();
}

} // namespace

class TestSessionServices : public QObject
{
    Q_OBJECT

private:
    // Declared in build order: the scheduler takes the clock, the project service takes the
    // scheduler and defaults, and the query service takes the repository, the projects and the
    // context. A new member that uses another belongs after it.
    std::unique_ptr<SessionStoreFixture> m_store;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<TemporaryDefaults> m_defaults;
    std::unique_ptr<ProjectService> m_projects;
    std::unique_ptr<MainActorSessionTaskCoreDataRepository> m_repo;
    std::unique_ptr<SessionTaskQueryService> m_query;

    // Builds the three services over the current store, clock and defaults. A test may call it
    // again for another category list; that replaces all three, so pointers into the earlier set
    // must not be kept.
    void makeServices(const QList<Project>& categories, const QString& selected = u"S"_qs)
    {
        m_projects = generateMockProjectService(*m_scheduler, m_defaults->domain, categories);
        // Selects the category only if the list has it. With a list holding just the archived "A",
        // the default "S" is not there and the service keeps its own choice.
        if (auto chosen = m_projects->getProjectFromProjectId(selected))
            m_projects->setActiveProject(*chosen);
        m_repo = std::make_unique<MainActorSessionTaskCoreDataRepository>(*m_store->context, *m_clock);
        m_query = std::make_unique<SessionTaskQueryService>(*m_repo, *m_projects, *m_store->context);
    }

    // Adds one session and commits it. A failed QVERIFY here leaves only this helper: the test is
    // marked as failed, but the caller runs on.
    void store(const SessionTaskStruct& task)
    {
        QVERIFY(m_repo->add(task, u"v1"_qs));
        // The save belongs to each call: newDataAvailable() counts one signal per add and save, so
        // two sessions stored this way give two.
        QVERIFY(m_store->context->save());
    }

private Q_SLOTS:
    void init()
    {
        m_store = std::make_unique<SessionStoreFixture>();
        // Noon on 3 January, two days after the sessions the tests store, so none of them falls on
        // the clock's today.
        m_clock = std::make_unique<ManualClock>(at("2024-01-03T12:00:00Z"));
        m_scheduler = std::make_unique<ManualScheduler>(*m_clock);
        m_defaults = std::make_unique<TemporaryDefaults>();
        // "S" is selected by default, which makes Sport the category that sessions with an unknown
        // category id fall back to.
        makeServices({Project::makeDefault(), project(u"W"_qs, u"Work"_qs), project(u"S"_qs, u"Sport"_qs)});
    }

    void cleanup()
    {
        // The query service was built from the repository, the projects and the context, so it
        // goes first, and the store goes last, after everything that was handed its context.
        m_query.reset();
        m_repo.reset();
        m_projects.reset();
        m_store.reset();
    }

    void queriesResolveCategories()
    {
        store(sessionTask(u"a"_qs, "2024-01-01T09:00:00Z", "2024-01-01T09:25:00Z", SessionTaskType::fullFocus,
                          {}, u"Write"_qs, u"W"_qs));
        // "deleted" is no special value, just an id missing from the category list. The session is
        // stored all the same; the category is looked up on reading.
        store(sessionTask(u"b"_qs, "2024-01-01T10:00:00Z", "2024-01-01T10:25:00Z", SessionTaskType::fullFocus,
                          {}, u"Run"_qs, u"deleted"_qs));
        QCOMPARE(m_query->get(u"missing"_qs), std::nullopt);
        QCOMPARE(m_query->get(u"a"_qs)->project.title, u"Work"_qs);
        QCOMPARE(m_query->get(u"b"_qs)->project, m_projects->activeProject()); // the selected category
        // The shown name joins the resolved category's title and the session's name, so the
        // fallback category shows up here too: Sport and "Run" give "Sport: Run".
        QCOMPARE(m_query->get(u"b"_qs)->displayedName(), u"Sport: Run"_qs);

        const QList<SessionTaskViewStruct> all = m_query->getAll();
        QCOMPARE(all.size(), 2);
        const QList<SessionTaskStruct> stored = m_repo->getAll(std::nullopt);
        for (qsizetype i = 0; i < all.size(); ++i)
            QCOMPARE(all[i].toSessionTaskStruct().id, stored[i].id); // the repository's order, unchanged
        QCOMPARE(m_query->getLastSession()->id, m_repo->getLastSession()->id);
        // Both sessions are on 1 January and the clock says 3 January, so today's total is zero
        // although the store holds focus time.
        QCOMPARE(m_query->getTodayTotalFocusSecond(), 0.0);
        // The window covers both sessions of 1500 seconds. The check is that the service reports
        // the same figure as the repository for the same bounds, not what that figure is.
        QCOMPARE(
            m_query->getTotalFocusSecondTimeBetween(at("2024-01-01T00:00:00Z"), at("2024-01-02T00:00:00Z")),
            m_repo->getTotalFocusSecondTimeBetween(at("2024-01-01T00:00:00Z"), at("2024-01-02T00:00:00Z")));
    }

    void newDataAvailable_data()
    {
        QTest::addColumn<bool>("anyActiveCategory");
        QTest::newRow("active categories") << true;
        QTest::newRow("no active category") << false;
    }

    void newDataAvailable()
    {
        QFETCH(bool, anyActiveCategory);
        // Rebuilds the services before the publisher is made, so the publisher comes from the
        // query service that sees only an archived category. Signals must arrive in both rows.
        if (!anyActiveCategory)
            makeServices({project(u"A"_qs, u"Old"_qs, std::nullopt, ProjectStatus::archived)});
        // Guards the set-up: if the archived category counted as active, the second row would
        // silently repeat the first.
        QCOMPARE(m_projects->activeProjects().isEmpty(), !anyActiveCategory);

        // The publisher is held in a local for the whole test because the spy watches that object;
        // the spy counts only what is emitted after it is attached.
        auto publisher = m_query->newDataAvailable();
        QSignalSpy spy(publisher.get(), &NewDataPublisher::newDataAvailable);
        QCOMPARE(spy.count(), 0);
        store(sessionTask(u"a"_qs, "2024-01-01T09:00:00Z", "2024-01-01T09:25:00Z"));
        // Compared directly, without running the event loop: a save on the main context has to
        // signal before save() returns.
        QCOMPARE(spy.count(), 1);
        store(sessionTask(u"b"_qs, "2024-01-01T10:00:00Z", "2024-01-01T10:25:00Z"));
        QCOMPARE(spy.count(), 2);

        // A save on another connection reaches the main context through its queue.
        Context other(m_store->store);
        BaseSessionTaskCoreDataRepository otherRepo(other, *m_clock);
        QVERIFY(
            otherRepo.add(sessionTask(u"c"_qs, "2024-01-01T11:00:00Z", "2024-01-01T11:25:00Z"), u"v1"_qs));
        QVERIFY(other.save());
        // Runs the event loop until the third signal arrives or the wait times out. A plain
        // QCOMPARE would look before the queued notice had been delivered.
        QTRY_COMPARE(spy.count(), 3);
    }

    void commandServiceBuildsEvents()
    {
        RecordingEventDispatcher dispatcher;
        SequentialIdGenerator ids;
        SessionTaskCommandService commands(dispatcher, ids);

        // Needs tidying in two ways: the name has spaces around it, and the end (09:00) lies
        // before the start (10:00).
        AddSessionTaskPayload inverted{u"  Write  "_qs,
                                       u"n"_qs,
                                       at("2024-01-01T10:00:00Z"),
                                       at("2024-01-01T09:00:00Z"),
                                       SessionTaskType::fullFocus,
                                       u"W"_qs,
                                       {}};
        commands.addSession(inverted);
        // The same payload again, to show that the id is made per call and not derived from the
        // content.
        commands.addSession(inverted);
        // An overlay with only the id and the name set; the fields left unset stand for no change.
        SessionTaskStructOptional rename{u"a"_qs};
        rename.name = u"  Read \n"_qs;
        commands.updateSession(rename);
        commands.deleteSession(u"a"_qs);

        QCOMPARE(dispatcher.events.size(), 4);
        QStringList types;
        for (const EventObject& event : dispatcher.events) {
            QCOMPARE(event.objectId(), u"SESSION"_qs);
            types << event.type();
        }
        QCOMPARE(types, (QStringList{u"ADD_SESSION"_qs, u"ADD_SESSION"_qs, u"EDIT_SESSION"_qs,
                                     u"DELETE_SESSION"_qs}));

        // These references point into the dispatcher's list, so no further command may be sent
        // while they are in use. std::get throws if the event holds another kind of change, which
        // the type list above rules out.
        const auto& first = std::get<SessionType::AddSession>(sessionChange(dispatcher.events[0])).task;
        const auto& second = std::get<SessionType::AddSession>(sessionChange(dispatcher.events[1])).task;
        QVERIFY(first.id != second.id);
        // Borrows the generated id from the result, so the comparison covers the other fields.
        // normalize() is then applied to the raw values to get what the service should have sent.
        SessionTaskStruct expected{first.id,         u"  Write  "_qs,
                                   u"n"_qs,          inverted.startDate,
                                   inverted.endDate, SessionTaskType::fullFocus,
                                   u"W"_qs,          {}};
        QCOMPARE(first, expected.normalize());
        // The comparison above relies on normalize() itself, so this line and the next pin its
        // effect in plain terms: the dates are in order and the name is trimmed.
        QVERIFY(first.endDate > first.startDate);
        QCOMPARE(first.name, u"Write"_qs);

        // Holds nothing but the id and the trimmed name, so an edit event that filled in further
        // fields would not match.
        SessionTaskStructOptional trimmed{u"a"_qs};
        trimmed.name = u"Read"_qs;
        QCOMPARE(std::get<SessionType::EditSession>(sessionChange(dispatcher.events[2])).overlay, trimmed);
        QCOMPARE(std::get<SessionType::DeleteSession>(sessionChange(dispatcher.events[3])).payload.id,
                 u"a"_qs);
    }

    void managerOpensSheets()
    {
        RecordingEventDispatcher dispatcher;
        RecordingSheets sheets;
        RecordingAlerts alerts;
        RecordingInstrumentation instr;
        SessionTaskManager manager(dispatcher, sheets, instr, *m_projects, alerts);
        // This session exists only in memory. The manager gets it as an argument, so nothing has
        // to be stored first.
        const SessionTaskStruct task = sessionTask(u"a"_qs, "2024-01-01T09:00:00Z", "2024-01-01T09:25:00Z");

        manager.addSessionManually(std::nullopt, AddSessionFormSource::button);
        manager.addSessionManually(task, AddSessionFormSource::calendar);
        manager.editSession(task);
        QCOMPARE(sheets.sheets.size(), 3);
        QCOMPARE(sheets.sheets[0].kind(), SheetType::Kind::addSessionManually);
        const auto* first = sheets.sheets[0].payload<SheetType::AddSessionManually>();
        const auto* second = sheets.sheets[1].payload<SheetType::AddSessionManually>();
        // The payload pointers are checked before use, since the lines below dereference them.
        QVERIFY(first && second);
        QCOMPARE(first->initialData, std::nullopt);
        QVERIFY(first->formSource == AddSessionFormSource::button);
        QCOMPARE(second->initialData, std::optional(task));
        QVERIFY(second->formSource == AddSessionFormSource::calendar);
        QVERIFY(sheets.sheets[0] == sheets.sheets[1]); // one add sheet, whatever it carries
        // The edit sheet's id is "editSession" followed by the session's id, here "a", so sheets
        // for different sessions have different ids.
        QCOMPARE(sheets.sheets[2].id(), u"editSessiona"_qs);
        // Opening a form changes nothing yet, so no event may have been sent by any of the three
        // calls.
        QVERIFY(dispatcher.events.isEmpty());
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("projectId");
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<bool>("confirm");
        // The name is trimmed before it is joined to the category: " Write \n" under Work is shown
        // as "Work: Write".
        QTest::newRow("named, confirmed") << u" Write \n"_qs << u"W"_qs << u"Work: Write"_qs << true;
        QTest::newRow("no name, cancelled") << QString() << u"W"_qs << u"Work"_qs << false;
        // A lone dash counts as no name, so the alert shows the category title alone, as it does
        // for an empty name.
        QTest::newRow("placeholder name") << u"\u2014"_qs << u"W"_qs << u"Work"_qs << true;
        QTest::newRow("unknown category: selected one")
            << u"Run"_qs << u"gone"_qs << u"Sport: Run"_qs << true;
    }

    void deleteAsksFirst()
    {
        QFETCH(QString, name);
        QFETCH(QString, projectId);
        QFETCH(QString, itemName);
        QFETCH(bool, confirm);
        RecordingEventDispatcher dispatcher;
        RecordingSheets sheets;
        RecordingAlerts alerts;
        RecordingInstrumentation instr;
        SessionTaskManager manager(dispatcher, sheets, instr, *m_projects, alerts);

        manager.deleteSession(sessionTask(u"a"_qs, "2024-01-01T09:00:00Z", "2024-01-01T09:25:00Z",
                                          SessionTaskType::fullFocus, {}, name, projectId));
        QCOMPARE(alerts.alerts.size(), 1);
        // Dereferenced only after the size check; an alert call with nullopt would also have been
        // counted as one.
        const AlertType alert = *alerts.alerts[0];
        QCOMPARE(alert.kind(), AlertType::Kind::deleteItem);
        QCOMPARE(alert.itemName(), itemName);
        // Until the alert's action runs, neither the event nor the usage note may exist.
        QVERIFY(dispatcher.events.isEmpty());
        QVERIFY(instr.events.isEmpty());
        if (!confirm)
            return; // cancelling never runs the action
        // action() returns the callable and the second pair of parentheses runs it. The manager
        // and its recorders are locals of this test, so they are still alive at this point.
        alert.action()();
        QCOMPARE(instr.events.size(), 1);
        QVERIFY(instr.events[0].first == UsageInstrumentation::EventName::DeleteSession);
        QVERIFY(instr.events[0].second.isEmpty());
        QCOMPARE(dispatcher.events.size(), 1);
        QCOMPARE(dispatcher.events[0].type(), u"DELETE_SESSION"_qs);
        QCOMPARE(std::get<SessionType::DeleteSession>(sessionChange(dispatcher.events[0])).payload.id,
                 u"a"_qs);
    }
};

// Starts a core application without a GUI, which supplies the event loop that QTRY_COMPARE needs.
// The moc include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSessionServices)
#include "test_session_services.moc"
