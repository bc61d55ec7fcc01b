#pragma once

#include "FakeSessionMachine.h"
#include "app/settings/AppStateFixture.h"

#include "app/automation/types/WidgetTimelineReloadable.h"
#include "app/engine/RunningSessionModelRepository.h"
#include "app/engine/services/SessionRunningStateManager.h"
#include "app/store/ProjectService.h"
#include "platform/defaults/UserDefaults.h"

#include <QTemporaryDir>
#include <memory>

namespace kairu::test {

inline Project snapshotCategory(const QString& id, const QString& title)
{
    return Project{id, title, std::nullopt, ProjectStatus::active, ColorHash::three};
}

// A snapshot manager over a recording machine, a real app state, category service and app-group suite (in
// a temporary folder), on virtual time. Widget reloads are counted; one reload is one write.
struct RunningStateFixture
{
    RunningStateFixture()
    {
        AppStateFixture::clearDefaults();
        app.make();
        projectService = generateMockProjectService(
            app.scheduler, std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json"))),
            {snapshotCategory(QStringLiteral("p-writing"), QStringLiteral("Writing")),
             snapshotCategory(QStringLiteral("p-reading"), QStringLiteral("Reading"))});
        // The category service writes its own stores on a timer; let it settle before the manager exists.
        app.scheduler.advance(std::chrono::seconds(1));
        manager = std::make_shared<SessionRunningStateManager>(repository, *app.appState, machine,
                                                               *projectService, widgets, app.scheduler);
    }

    void advance(qint64 ms) { app.scheduler.advance(std::chrono::milliseconds(ms)); }
    RunningSessionModel stored() const { return repository->get(); }

    QTemporaryDir dir;
    AppStateFixture app;
    FakeSessionMachine machine{app.clock, app.scheduler};
    std::unique_ptr<ProjectService> projectService;
    std::shared_ptr<UserDefaults> suite =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("group.json")));
    std::shared_ptr<Repository<RunningSessionModel>> repository =
        runningSessionModelRepository(app.clock, suite);
    std::shared_ptr<RecordingWidgetTimelineReloader> widgets =
        std::make_shared<RecordingWidgetTimelineReloader>();
    std::shared_ptr<SessionRunningStateManager> manager;
};

} // namespace kairu::test
