#pragma once

#include "RecordingCursorStack.h"
#include "RecordingUndo.h"
#include "app/calendar/CalendarStateManager.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/design/AppTheme.h"
#include "app/design/types/ToastManagable.h"
#include "app/engine/FakeSessionMachine.h"
#include "app/growth/types/Instrumentable.h"
#include "app/settings/AppStateFixture.h"
#include "app/settings/profile/SettingModelContainable.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskManager.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/store/StoreSchema.h"
#include "app/sync/types/EventDispatchable.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/ObjectStore.h"

#include <QTemporaryDir>
#include <memory>

namespace kairu::test {

class FixedSessionDuration final : public WithComputableSessionDuration
{
public:
    qint64 sessionDurationSecond() const override { return seconds; }
    // Read afresh on each call, so a test may change it after the manager is made. The default is
    // 25 minutes: 25 * 60 = 1500.
    qint64 seconds = 1500;
};

// The calendar's state over a real session store in a temporary folder, the real category service and app
// state, and the standard domain the test run is given.
struct CalendarStateFixture
{
    CalendarStateFixture()
    {
        // The folder is new for each fixture, so no sessions carry over from another test. A
        // failed open ends the process, before the result is dereferenced below.
        auto opened = ObjectStore::open(dir.filePath(QStringLiteral("Kairu.sqlite")), kairuStoreSchema());
        if (!opened)
            qFatal("cannot open the test store: %s", qPrintable(opened.error().localizedDescription()));
        store = *opened;
        context = std::make_unique<Context>(store);
        // The category service takes its scheduler, and the repository its clock, from the app
        // state fixture, so they share one time with the manager.
        projects = generateMockProjectService(appStateFixture.scheduler, defaults);
        repository =
            std::make_unique<MainActorSessionTaskCoreDataRepository>(*context, appStateFixture.clock);
        query = std::make_unique<SessionTaskQueryService>(*repository, *projects, *context);
        // Comes before any call of the fixture's own make(), which dereferences the app state.
        appStateFixture.make();
        theme = std::make_unique<AppTheme>(machine, *projects, defaults);
    }

    // A new manager, as at a new launch.
    CalendarStateManager& make()
    {
        // Drops the old manager before the new one is built; assignment alone would construct the
        // new one while the old still existed. References returned by earlier calls are invalid
        // from here on.
        manager.reset();
        // The collaborators are given by position, so their order must match the struct's fields.
        // The gateway is chosen here: setting `calendarManager` later has no effect until the next
        // make(), and the object it points to is not owned by the fixture.
        manager = std::make_unique<CalendarStateManager>(CalendarStateManager::Collaborators{
            *projects, *theme, *appStateFixture.appState, duration,
            std::make_unique<SessionTaskManager>(events, *appStateFixture.appState, instr, *projects,
                                                 *appStateFixture.appState),
            calendarManager ? *calendarManager : calendars, events, undo, *query, defaults, cursors,
            appStateFixture.clock, appStateFixture.scheduler, toasts});
        return *manager;
    }

    // Stores a session from `start` to `end`, local dates.
    void addSession(const QString& id, const QDateTime& start, const QDateTime& end)
    {
        SessionTaskStruct task;
        task.id = id;
        task.name = id;
        task.startDate = start;
        task.endDate = end;
        // The save is attempted only if the add succeeded, and a failure of either ends the
        // process.
        if (!repository->add(task, QStringLiteral("v1")) || !context->save())
            qFatal("cannot store a session");
    }

    // Declared first, so the folder is removed only after the members that use files in it are
    // gone.
    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));
    AppStateFixture appStateFixture;
    std::shared_ptr<ObjectStore> store;
    std::unique_ptr<Context> context;
    std::unique_ptr<ProjectService> projects;
    std::unique_ptr<MainActorSessionTaskCoreDataRepository> repository;
    std::unique_ptr<SessionTaskQueryService> query;
    FakeSessionMachine machine{appStateFixture.clock, appStateFixture.scheduler};
    std::unique_ptr<AppTheme> theme;
    NullCalendarManager calendars;
    // The gateway the manager is made with; `calendars` when none is set.
    CalendarManager* calendarManager = nullptr;
    NullInstrumentation instr;
    RecordingEventDispatcher events;
    RecordingUndo undo;
    FixedSessionDuration duration;
    RecordingCursorStack cursors;
    RecordingToastManager toasts;
    // Declared last and so destroyed first, while the collaborators it was built with still exist.
    std::unique_ptr<CalendarStateManager> manager;
};

} // namespace kairu::test
