/*
 * Runs the app-wide maintenance operations (reset, logout, full rebuild, category rebuild) and the
 * reads of the event log against a whole App started by AppFixture. A test starts and settles the
 * fixture, puts something other than the defaults in place, waits for the operation, and then
 * looks at the services and the store. Sessions are seeded through their repository, while log
 * rows go straight into the EventSourceDB table on the store's worker. Failed log reads are
 * produced by renaming that table for the life of a BrokenEventLog, which therefore has to go
 * before the fixture does.
 */
#include "AppFixture.h"

#include "app/account/AuthMachineService.h"
#include "app/account/KairuNetworkManager.h"
#include "app/design/AppTheme.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/ProjectService.h"
#include "app/sync/EventController.h"
#include "app/sync/EventSourceDBStruct.h"
#include "app/sync/Reachable.h"
#include "app/sync/types/EventControllerRepositable.h"
#include "app/sync/types/EventSource.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

using Step = std::function<void(AppFixture&)>;

// Seeds one 25-minute session: 1500 seconds from 09:00 give an end of 09:25 UTC. A failing QVERIFY
// returns from this helper only, so the test is marked as failed but its caller carries on.
void addSession(App& app, const QString& id)
{
    SessionTaskStruct task;
    task.id = id;
    task.name = u"Write"_qs;
    task.startDate = QDateTime::fromString(u"2024-03-01T09:00:00Z"_qs, Qt::ISODate);
    task.endDate = task.startDate.addSecs(1500);
    QVERIFY(app.mainActorSessionTaskRepository().add(task, u"v1"_qs));
    QVERIFY(app.dataController().saveContext());
}

// Reads through the same repository that addSession writes to, so a 0 after a reset or rebuild
// means the seeded session is gone.
int sessionCount(App& app)
{
    return int(app.mainActorSessionTaskRepository().getAll(std::nullopt).size());
}

// What these tests look at in a row of the event log.
struct LogRow
{
    // The key the log is ordered by and read from. An empty one is stored as a null column.
    QString localEventId;
    // May differ from the local id, as in the row whose origin is "x@other".
    QString originEventId;
    // The kind of record, "PROJECT" or "SESSION" in these tests, not the id of a single object.
    QString objectId;
    // Lets QCOMPARE compare whole lists of rows, order included.
    friend bool operator==(const LogRow&, const LogRow&) = default;
};

// A record of the row's kind: a deleted session or category.
EventSource logEvent(const LogRow& row)
{
    // Both kinds carry the same deleted id, since the tests compare the event ids and the kind but
    // never this content.
    const DeleteSessionPayload deleted{u"gone"_qs};
    // Anything other than "PROJECT" becomes a session record. read() takes the kind from the
    // payload and not from the column, so a row with a third kind would come back as a session.
    return EventSource(row.localEventId, row.originEventId,
                       row.objectId == u"PROJECT"
                           ? EventObject::Project(ProjectType::DeleteProject{deleted})
                           : EventObject::Session(SessionType::DeleteSession{deleted}));
}

// Writes rows of the event log as the log's commit would, in one save on the store's worker. A row without a
// local id keeps that column empty.
void addLogRows(App& app, const QList<LogRow>& rows)
{
    Context& background = app.dataController().backgroundContext();
    // The rows are copied into the task and the context is taken by reference, which holds because
    // the helper waits below for the task to end.
    auto written = app.dataController().worker().run([&background, rows] {
        for (const LogRow& row : rows) {
            auto stored = toEventSourceDBStruct(logEvent(row));
            // A record that cannot be converted or inserted ends the task with false before the
            // save is reached.
            if (!stored ||
                !background.change(u"EventSourceDB"_qs,
                                   u"INSERT INTO EventSourceDB (localEventId, objectId, originEventId, "
                                   "rawData) VALUES (?, ?, ?, ?)"_qs,
                                   {row.localEventId.isEmpty() ? QVariant() : QVariant(row.localEventId),
                                    row.objectId, row.originEventId, stored->rawData}))
                return false;
        }
        // One save for the whole batch, after the last insert.
        return background.save().has_value();
    });
    // Blocks until the worker is done, so a test can read the log as soon as this helper returns.
    written.waitForFinished();
    QVERIFY(written.result());
}

// Moves the log's table out of the way while it lives, so every read of the log fails.
class BrokenEventLog
{
public:
    // Keeps a reference to the app, so the app has to outlive this object. Tests declare it after
    // the fixture, and reverse destruction order then does the rest.
    explicit BrokenEventLog(App& app) : m_app(app)
    {
        // Remembers whether the rename took effect, since the destructor may undo only a rename
        // that happened.
        m_broken = rename(u"EventSourceDB"_qs, u"EventSourceDBAside"_qs);
    }
    ~BrokenEventLog()
    {
        // Without this check a failed first rename would be followed by an attempt to rename a
        // table that was never created.
        if (m_broken)
            rename(u"EventSourceDBAside"_qs, u"EventSourceDB"_qs);
    }
    // A copy would rename the table back a second time when it is destroyed.
    BrokenEventLog(const BrokenEventLog&) = delete;
    BrokenEventLog& operator=(const BrokenEventLog&) = delete;

private:
    // Runs on the store's worker and blocks until it ends. The result is true only if both the
    // statement and the save succeeded.
    bool rename(const QString& from, const QString& to)
    {
        Context& background = m_app.dataController().backgroundContext();
        auto renamed = m_app.dataController().worker().run([&background, from, to] {
            // SQL cannot bind a table name as a parameter, so both names are put into the text.
            // They come from the two fixed names used in this class.
            return background.change(from, u"ALTER TABLE %1 RENAME TO %2"_qs.arg(from, to), {}).has_value() &&
                   background.save().has_value();
        });
        renamed.waitForFinished();
        return renamed.result();
    }

    App& m_app;
    bool m_broken = false;
};

// A category that stands in for the user's own list. Tests set it as the sole category, so an id
// list still holding "W" shows that the defaults were not put back.
Project workCategory()
{
    return Project{u"W"_qs, u"Work"_qs, 1.0, ProjectStatus::active, ColorHash::two};
}

// Reduces categories to their ids in list order, so comparisons cover which categories there are
// and their order, but not titles or colours.
QStringList projectIds(const QList<Project>& projects)
{
    QStringList ids;
    for (const Project& project : projects)
        ids << project.id;
    return ids;
}

// Waits for a log read and reduces its events to the compared columns, keeping the order of the
// read. A failed read becomes a single marker row, so it cannot pass for an empty log.
QList<LogRow> read(QFuture<EventControllerRepositable::EventLogRead> future)
{
    future.waitForFinished();
    const EventControllerRepositable::EventLogRead read = future.result();
    if (!read)
        return {{u"read failed"_qs, {}, {}}};
    QList<LogRow> rows;
    for (const EventSource& event : *read)
        rows.append({event.localEventId, event.originEventId, event.payload.objectId()});
    return rows;
}

} // namespace

// Test data columns are stored by meta type, so addColumn and QFETCH need this for the
// std::function. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Step)

class TestMaintenance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row changes what one step of the reset puts back, runs the reset and looks at that step's result.
    void resetAppData_data()
    {
        // Runs after the app has settled and before the reset; "check" runs once the reset has
        // finished.
        QTest::addColumn<Step>("change");
        QTest::addColumn<Step>("check");

        // Seeds both a session and a log record, because the reset has to empty the two tables
        // alike.
        QTest::newRow("store emptied") << Step([](AppFixture& f) {
            addSession(*f.app, u"s1"_qs);
            addLogRows(*f.app, {{u"1"_qs, u"1"_qs, u"SESSION"_qs}});
        }) << Step([](AppFixture& f) {
            QCOMPARE(sessionCount(*f.app), 0);
            QCOMPARE(read(f.app->eventControllerRepository()->getEventSources(QString())), {});
        });
        // Compares the complete trace in order, so a missing, repeated or reordered call fails.
        // Nothing is changed beforehand; the calls come from the reset itself.
        QTest::newRow("account reset, first install once")
            << Step([](AppFixture&) {}) << Step([](AppFixture& f) {
                   // The machine leaves idle for the onboarding, so a window-tracker suggestion goes too.
                   QCOMPARE(f.trace.calls, (QStringList{u"usage:LogOut"_qs, u"usage:reset"_qs,
                                                        u"usage:FirstInstall"_qs, u"notification:clear"_qs}));
               });
        // Moves each preference away from what the check expects: the dock icon is turned off and
        // must come back on, and a stored user must disappear.
        QTest::newRow("preferences") << Step([](AppFixture&) {
            Defaults::standard()->setBool(u"showIconOnDock"_qs, false);
            Defaults::standard()->setData(u"user"_qs, R"({"id":"u1"})");
            Defaults::standard()->setBool(u"askTwiceBeforeClosingApp"_qs, true);
        }) << Step([](AppFixture&) {
            const auto domain = Defaults::standard();
            QVERIFY(domain->boolForKey(u"showIconOnDock"_qs));
            QVERIFY(!domain->object(u"user"_qs).isValid());
            QVERIFY(domain->boolForKey(u"initialized"_qs));
            QVERIFY(domain->boolForKey(u"askTwiceBeforeClosingApp"_qs)); // not on the first-run list
        });
        // Checks the selection as well as the list, since the active category has to be the first
        // default one again.
        QTest::newRow("categories") << Step([](AppFixture& f) {
            f.app->projectService().setProjects({workCategory()});
        }) << Step([](AppFixture& f) {
            QCOMPARE(projectIds(f.app->projectService().projects()), projectIds(DEFAULT_PROJECT()));
            QCOMPARE(f.app->projectService().activeProject().id, DEFAULT_PROJECT().first().id);
        });
        // Makes sure an id exists first, then keeps it under a separate preference key. The two
        // steps share no variables, so this is how the old id reaches the check.
        QTest::newRow("device identity") << Step([](AppFixture& f) {
            f.app->eventController().generateId();
            QVERIFY(!f.app->eventController().actorId().isEmpty());
            Defaults::standard()->setString(u"previousActor"_qs, f.app->eventController().actorId());
        }) << Step([](AppFixture& f) {
            const QString actor = f.app->eventController().actorId();
            QVERIFY(!actor.isEmpty());
            QVERIFY(actor != Defaults::standard()->stringForKey(u"previousActor"_qs));
            QCOMPARE(actorIdRepository()->get(), actor); // stored after the preferences blanked it
        });
        // Adds a second profile and makes it the current one, so both the list and the selection
        // have something to go back from.
        QTest::newRow("profiles") << Step([](AppFixture& f) {
            Profile evening{u"p1"_qs, u"Evening"_qs, {}, {}};
            f.app->settingModelContainer().setProfiles({SettingModelContainer::DEFAULT_PROFILE(), evening});
            f.app->settingModelContainer().setCurrentProfileId(u"p1"_qs);
        }) << Step([](AppFixture& f) {
            QCOMPARE(f.app->settingModelContainer().profiles().size(), 1);
            QVERIFY(f.app->settingModelContainer().isDefault());
        });
        // This suite is separate from the standard preferences and has to end up with no keys at
        // all, not with first-run values.
        QTest::newRow("app-group suite") << Step([](AppFixture&) {
            AppGroup::groupUserDefault()->setBool(u"hasShortcutEnabled"_qs, true);
        }) << Step([](AppFixture&) {
            QVERIFY(AppGroup::groupUserDefault()->dictionaryRepresentation().isEmpty());
        });
        QTest::newRow("sync count") << Step([](AppFixture& f) {
            f.app->reachable().setItemsToSync(3);
        }) << Step([](AppFixture& f) { QCOMPARE(f.app->reachable().itemsToSync(), 0); });
        QTest::newRow("theme") << Step([](AppFixture& f) {
            f.app->appTheme().setCurrentTheme(KairuTheme::dark);
        }) << Step([](AppFixture& f) { QVERIFY(f.app->appTheme().currentTheme() == KairuTheme::system); });
        QTest::newRow("main page") << Step([](AppFixture& f) {
            f.app->appState()->navigateToActiveMenu(MainMenuSelector::Calendar());
        }) << Step([](AppFixture& f) {
            QVERIFY(f.app->appState()->activeMenu() == MainMenuSelector::Main());
        });
        // Confirms that the machine is idle beforehand; otherwise finding it in onboarding
        // afterwards would not prove a transition.
        QTest::newRow("onboarding") << Step([](AppFixture& f) {
            QVERIFY(f.app->sessionMachine().state() == SessionState::idle);
        }) << Step([](AppFixture& f) {
            QVERIFY(f.app->sessionMachine().state() == SessionState::onboarding);
        });
    }

    // Every row gets its own started app, so the change made by one row cannot reach the next
    // through the App object.
    void resetAppData()
    {
        QFETCH(Step, change);
        QFETCH(Step, check);
        AppFixture f;
        f.start();
        f.settle();
        change(f);
        // Drops the calls made by the start and by the change, which leaves the trace with those
        // of the reset.
        f.trace.calls.clear();
        AppFixture::await(f.app->resetAppData());
        check(f);
    }

    void logoutRunsTheReset()
    {
        AppFixture f;
        App& app = f.start();
        f.settle();
        addSession(app, u"s1"_qs);
        // Sets the signed-in state directly, without a real login, so that logout() has something
        // to leave.
        app.authMachineService().setState(accountIn(AuthState::loggedIn));
        f.trace.calls.clear();
        AppFixture::await(app.authMachineService().logout());
        QVERIFY(app.authMachineService().authState() == AuthState::loggedOut);
        QVERIFY(!app.networkManager().isLoggedIn());
        QCOMPARE(sessionCount(app), 0);
        // The reset by itself already reports LogOut, so a count of 1 shows that the logout path
        // does not report it again.
        QCOMPARE(f.trace.count(u"usage:LogOut"_qs), 1);
        QVERIFY(app.sessionMachine().state() == SessionState::onboarding);
    }

    // The flag both decides whether the log's table is moved away and gives the expected success
    // of the rebuild.
    void rebuildAllData_data()
    {
        QTest::addColumn<bool>("logReads");
        QTest::newRow("empty log") << true;
        QTest::newRow("log that cannot be read") << false;
    }

    // The rebuild starts from empty sessions and default categories and profiles, and always ends.
    void rebuildAllData()
    {
        QFETCH(bool, logReads);
        AppFixture f;
        App& app = f.start();
        f.settle();
        addSession(app, u"s1"_qs);
        app.projectService().setProjects({workCategory()});
        app.settingModelContainer().setProfiles(
            {SettingModelContainer::DEFAULT_PROFILE(), Profile{u"p1"_qs, u"Evening"_qs, {}, {}}});
        // Optional, so that just one row breaks the log. It is declared after the fixture and so
        // is destroyed first, while the app can still rename the table back.
        std::optional<BrokenEventLog> broken;
        if (!logReads)
            broken.emplace(app);
        // Attached after the setup, so it records the rebuild's own changes: one to true and one
        // to false, in the failing row as well.
        QSignalSpy rebuilding(app.appState(), &AppState::rebuildingDataChanged);

        const QFuture<MaintenanceOutcome> rebuilt = app.rebuildAllData();
        AppFixture::await(rebuilt);
        // A log that cannot be read is a failed rebuild, told to the caller.
        QCOMPARE(rebuilt.result().has_value(), logReads);
        QCOMPARE(rebuilding.count(), 2);
        QCOMPARE(rebuilding.first().first().toBool(), true);
        QCOMPARE(rebuilding.last().first().toBool(), false);
        QVERIFY(!app.appState()->rebuildingData());
        // Holds in both rows: the session and the custom category are gone even when the log could
        // not be read.
        QCOMPARE(sessionCount(app), 0);
        QCOMPARE(projectIds(app.projectService().projects()), projectIds(DEFAULT_PROJECT()));
        QCOMPARE(app.settingModelContainer().profiles().size(), 1);
    }

    void rebuildProject_data()
    {
        QTest::addColumn<bool>("logReads");
        QTest::newRow("log without categories") << true;
        QTest::newRow("log that cannot be read") << false;
    }

    void rebuildProject()
    {
        QFETCH(bool, logReads);
        AppFixture f;
        App& app = f.start();
        f.settle();
        // The log holds a session record but none of a category, so there is nothing to rebuild
        // categories from and the defaults are expected.
        addLogRows(app, {{u"1"_qs, u"1"_qs, u"SESSION"_qs}});
        app.projectService().setProjects({workCategory()});
        std::optional<BrokenEventLog> broken;
        if (!logReads)
            broken.emplace(app);
        // The outcome is not looked at here; both rows are judged by the categories they leave
        // behind.
        AppFixture::await(app.rebuildProject());
        QCOMPARE(projectIds(app.projectService().projects()), projectIds(DEFAULT_PROJECT()));
        QCOMPARE(app.projectService().activeProject().id, DEFAULT_PROJECT().first().id);
    }

    // The log is read in local-id order, from a position or by object kind; rows without a local id are never
    // read.
    void eventLogReads()
    {
        AppFixture f;
        App& app = f.start();
        f.settle();
        // Inserted as b, a, no id, c, so a read in insertion order would not match the expected a,
        // b, c.
        addLogRows(app, {{u"20240301.b"_qs, u"20240301.b"_qs, u"PROJECT"_qs},
                         {u"20240301.a"_qs, u"x@other"_qs, u"SESSION"_qs},
                         {QString(), u"lost"_qs, u"PROJECT"_qs},
                         {u"20240301.c"_qs, u"20240301.c"_qs, u"PROJECT"_qs}});
        EventControllerRepositable& log = *app.eventControllerRepository();
        const QList<LogRow> all{{u"20240301.a"_qs, u"x@other"_qs, u"SESSION"_qs},
                                {u"20240301.b"_qs, u"20240301.b"_qs, u"PROJECT"_qs},
                                {u"20240301.c"_qs, u"20240301.c"_qs, u"PROJECT"_qs}};
        QCOMPARE(read(log.getEventSources(QString())), all);
        // The position is exclusive: reading from a gives b and c, which is the expected list
        // without its first row.
        QCOMPARE(read(log.getEventSources(u"20240301.a"_qs)), all.mid(1));
        QCOMPARE(read(log.getEventSourcesOfObject(u"PROJECT"_qs)).size(),
                 3); // the one without a local id too
        // The row without a local id comes ahead of the others, so dropping one row leaves b and c
        // in order.
        QCOMPARE(read(log.getEventSourcesOfObject(u"PROJECT"_qs)).mid(1), all.mid(1));
        {
            // The inner scope brings the table back before the fixture is destroyed. The future is
            // checked directly, because read() would turn the failure into a marker row.
            const BrokenEventLog broken(app);
            auto failed = log.getEventSources(QString());
            failed.waitForFinished();
            QVERIFY(!failed.result().has_value());
        }
    }
};

// qExec returns the number of failed tests, so the process exits with 0 when all of them pass.
int main(int argc, char** argv)
{
    keptApplication(argc, argv);
    TestMaintenance test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_maintenance.moc"
