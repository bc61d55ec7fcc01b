#pragma once

#include "app/design/types/ToastQueue.h"
#include "app/model/project/Project.h"
#include "app/store/ProjectService.h"
#include "gui/timeline/TimelineRowServices.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace kairu::test {

// What a timeline row is given: the real category service holding the default category and `categories`,
// a toast queue on the test clock, and a link opener that notes the links it is asked to open.
struct TimelineRowFixture
{
    explicit TimelineRowFixture(const QList<Project>& categories)
    {
        projects = generateMockProjectService(scheduler, defaults,
                                              QList<Project>{Project::makeDefault()} + categories);
    }

    // An active category of that id, name and colour.
    static Project category(const QString& id, const QString& title, ColorHash color)
    {
        return Project{id, title, std::nullopt, ProjectStatus::active, color};
    }

    TimelineRowServices services()
    {
        return {*projects, toasts, [this](const QString& url) { opened.append(url); }};
    }

    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));
    ManualClock clock;
    ManualScheduler scheduler{clock};
    std::unique_ptr<ProjectService> projects;
    ToastQueue toasts{scheduler};
    QStringList opened;
};

} // namespace kairu::test
