/*
 * Builds the intention field for tests over real storage and services, with the clock, event
 * dispatcher, instrumentation and cursor replaced. Data lives in a temporary folder, and the
 * constructor fills it with categories before the category service is created. A test may then
 * store sessions, call make() to show a field and type() to edit it, and afterwards inspect the
 * field or the lines in `calls`. The app group is set through static functions, so a new fixture
 * replaces the previous one's setup for the whole process.
 */
#pragma once

#include "FakeCursorManager.h"
#include "app/settings/AppStateFixture.h"
#include "app/store/SessionStoreFixture.h"

#include "app/growth/types/Instrumentable.h"
#include "app/input/TaskSuggestionInput.h"
#include "app/settings/Defaults.h"
#include "app/store/ActiveProjectIdRepository.h"
#include "app/store/AppGroup.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/ProjectCommandService.h"
#include "app/store/ProjectListDiskStorage.h"
#include "app/store/ProjectListSuiteRepository.h"
#include "app/store/ProjectRepository.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/sync/types/EventDispatchable.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace kairu::test {

inline Project category(const QString& id, const QString& title, double order,
                        ProjectStatus status = ProjectStatus::active)
{
    return Project{id, title, order, status, ColorHash::two};
}

// The categories of every test: the default one, three active ones and an archived one.
inline QList<Project> categories()
{
    // The orders rise from 0 to 4, giving General, Work, Read, Sport and Attic. Tests expect this
    // order in the suggested rows, with the archived Attic left out.
    Project general = Project::makeDefault();
    general.order = 0;
    return {general, category(u"W"_qs, u"Work"_qs, 1), category(u"R"_qs, u"Read"_qs, 2),
            category(u"S"_qs, u"Sport"_qs, 3), category(u"A"_qs, u"Attic"_qs, 4, ProjectStatus::archived)};
}

// The intention field over the real store in a temporary folder, the real category service over a temporary
// app group, the real query service and category command service, on virtual time. Callbacks write one line
// each to `calls`.
struct InputFixture
{
    // The order of steps matters. The group's defaults are set before the projects repository,
    // which is built from them, and the categories are saved before the service that works on that
    // storage. Category "W" can be selected only once the service exists, so tests start with Work
    // active unless they choose another.
    InputFixture()
    {
        AppStateFixture::clearDefaults();
        app.make();
        AppGroup::setGroupURL(group.path());
        AppGroup::setGroupUserDefault(std::make_shared<UserDefaults>(group.filePath(u"group.json"_qs)));
        AppGroup::setProjectsRepository(
            std::make_shared<ProjectListSuiteRepository>(u"KairuProjects"_qs, AppGroup::groupUserDefault()));
        auto storage = std::make_shared<ProjectListDiskStorage>(group.filePath(u"Categories"_qs));
        (void)storage->save(categories());
        projects = std::make_unique<ProjectService>(
            std::make_shared<ProjectRepository>(storage), AppGroup::projectsRepository(),
            activeProjectIdRepository(), app.scheduler, Defaults::standard());
        selectCategory(u"W"_qs);
        repo = std::make_unique<MainActorSessionTaskCoreDataRepository>(*store.context, app.clock);
        query = std::make_unique<SessionTaskQueryService>(*repo, *projects, *store.context);
    }

    // Users go before what they use: the field refers to the query service and the categories, the
    // query service to the repository and the categories. Spelling it out keeps this order even if
    // the members below are rearranged.
    ~InputFixture()
    {
        field.reset();
        query.reset();
        repo.reset();
        projects.reset();
    }

    AppState& appState() { return *app.appState; }

    // The id has to be one of those in categories(), because the lookup's result is dereferenced
    // without a check.
    void selectCategory(const QString& id)
    {
        projects->setActiveProject(*projects->getProjectFromProjectId(id));
    }

    // A stored focus session `minutesAgo` before the fixed now, 25 minutes long.
    void storeSession(const QString& name, const QString& projectId, int minutesAgo,
                      SessionTaskType type = SessionTaskType::fullFocus)
    {
        // Ids count up as "s1", "s2" and so on within a fixture. With minutesAgo = 10 the session
        // starts 10 minutes before the fixed now and ends 15 minutes after it; use 25 or more for
        // one that has ended.
        SessionTaskStruct task;
        task.id = u"s%1"_qs.arg(++stored);
        task.name = name;
        task.projectId = projectId;
        task.type = type;
        task.startDate = app.clock.now().addSecs(-60LL * minutesAgo);
        task.endDate = task.startDate.addSecs(25 * 60);
        // In a helper, a failing QVERIFY normally returns from the helper alone. The test is
        // marked as failed, but its remaining lines still run.
        QVERIFY(repo->add(task, u"v1"_qs));
        QVERIFY(store.context->save());
    }

    // A field shown with every callback given; `adjust` takes some away or changes the options.
    TaskSuggestionInput& make(const std::function<void(TaskSuggestionInput::Options&)>& adjust = {},
                              const QString& text = {}, bool isActive = false)
    {
        TaskSuggestionInput::Options options;
        options.onSuggestionClick = [this](const TaskSuggestionInput::SessionSuggestion& item) {
            calls << u"suggestion %1 @%2"_qs.arg(item.suggestion, item.project.id);
        };
        options.onSetTypingDuration = [this](const DurationSuggestionBoxVariant& duration) {
            calls << u"duration "_qs + duration.displayedString();
        };
        options.onEnter = [this](const QString& text) { calls << u"enter "_qs + text; };
        options.onBlur = [this](const QString& text) { calls << u"blur "_qs + text; };
        options.onProjectSuggestionClick = [this](const Project& project) {
            calls << u"category "_qs + project.title;
        };
        // Runs after the defaults are filled in, so a test can remove a callback by setting it to
        // nullptr or wrap an existing one.
        if (adjust)
            adjust(options);
        // The old field is destroyed before the new one is built, so two fields never share the
        // services. A reference returned by an earlier make() is invalid from here on.
        field.reset();
        field = std::make_unique<TaskSuggestionInput>(
            TaskSuggestionInput::Services{*projects, appState(), commands, instr, *query, cursor},
            std::move(options), text, isActive);
        field->onAppear();
        return *field;
    }

    // The user edits the text: the edit handler first, then the text takes the new value.
    void type(const QString& newText)
    {
        const QString oldText = field->text();
        field->handleTextEdit(oldText, newText);
        field->setText(newText);
    }

    // The history box's rows as "name @category".
    QStringList historyRows() const
    {
        QStringList rows;
        for (const auto& item : field->itemSuggestionBox().items())
            rows << u"%1 @%2"_qs.arg(item.suggestion, item.project.id);
        return rows;
    }

    AppStateFixture app;
    SessionStoreFixture store;
    QTemporaryDir group;
    std::unique_ptr<ProjectService> projects;
    std::unique_ptr<MainActorSessionTaskCoreDataRepository> repo;
    std::unique_ptr<SessionTaskQueryService> query;
    // Must stay above the command service, which takes a reference to it while the members are
    // being initialised.
    RecordingEventDispatcher dispatcher;
    ProjectCommandService commands{dispatcher};
    RecordingInstrumentation instr;
    std::shared_ptr<FakeCursorManager> cursor = std::make_shared<FakeCursorManager>();
    QStringList calls;
    std::unique_ptr<TaskSuggestionInput> field;
    int stored = 0;
};

} // namespace kairu::test
