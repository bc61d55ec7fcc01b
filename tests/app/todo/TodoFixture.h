#pragma once

#include "app/input/FakeCursorManager.h"
#include "app/settings/AppStateFixture.h"

#include "app/design/TodoSortableList.h"
#include "app/store/ProjectListDiskStorage.h"
#include "app/store/ProjectRepository.h"
#include "app/store/ProjectService.h"
#include "app/todo/InMemoryTodoRepository.h"
#include "app/todo/TodoMemory.h"
#include "app/todo/TodoViewModel.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/defaults/UserDefaults.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace kairu::test {

inline Todo todoWith(const QString& id, const QString& title, std::optional<double> order)
{
    return Todo{id, title, QString(), false, Todo::Status::active, 600, 60, order};
}

inline QMap<QString, Todo> todosById(const QList<Todo>& todos)
{
    QMap<QString, Todo> byId;
    for (const Todo& todo : todos)
        byId.insert(todo.id, todo);
    return byId;
}

// The todo page's model over the process memory (the built-in todos unless a test gives others), the real
// category service over a category file in a temporary folder, the real app state, and the app's one todo
// list built as the app builds it, on virtual time.
struct TodoFixture
{
    explicit TodoFixture(std::shared_ptr<TodoMemory> todoMemory = std::make_shared<TodoMemory>())
        : memory(std::move(todoMemory))
    {
        AppStateFixture::clearDefaults();
        app.make();
        auto storage = std::make_shared<ProjectListDiskStorage>(folder.filePath(u"Categories"_qs));
        Project work{u"W"_qs, u"Work"_qs, 1, ProjectStatus::active, ColorHash::two};
        Project general = Project::makeDefault();
        general.order = 0;
        (void)storage->save({general, work});
        projects = std::make_unique<ProjectService>(
            std::make_shared<ProjectRepository>(storage),
            std::make_shared<InMemoryRepository<QList<Project>>>(QList<Project>{}, QList<Project>{}),
            std::make_shared<InMemoryRepository<QString>>(QString(), QString()), app.scheduler,
            std::make_shared<UserDefaults>(folder.filePath(u"standard.json"_qs)));
        projects->setActiveProject(work);
        list = std::make_unique<TodoSortableList>(TodoSortableList::SuggestionBoxModelParams{},
                                                  [](int, int, const QList<UpdateOrder>&) {});
    }

    ~TodoFixture()
    {
        models.clear();
        list.reset();
        projects.reset();
    }

    // A todo page as it is built: a new repository over the memory, and its first load run.
    TodoViewModel& open()
    {
        repositories.append(std::make_shared<InMemoryTodoRepository>(memory));
        models.push_back(std::make_unique<TodoViewModel>(*app.appState, repositories.last(), *projects,
                                                         cursor, *list, app.scheduler));
        settle();
        return *models.back();
    }

    // Runs the queued list tasks, and those they queue, without moving the clock.
    static void settle()
    {
        for (int i = 0; i < 8; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }

    // The list as "id:order" in display order; todos added during the test show as "+".
    QString orders() const
    {
        QStringList parts;
        for (const TodoStruct& todo : list->items()) {
            const QString id = todo.id.size() == 36 ? u"+"_qs : todo.id;
            parts << id + u':' + (todo.order ? QString::number(*todo.order) : u"-"_qs);
        }
        return parts.join(u' ');
    }

    QTemporaryDir folder;
    AppStateFixture app;
    std::shared_ptr<TodoMemory> memory;
    std::unique_ptr<ProjectService> projects;
    std::unique_ptr<TodoSortableList> list;
    std::shared_ptr<FakeCursorManager> cursor = std::make_shared<FakeCursorManager>();
    QList<std::shared_ptr<InMemoryTodoRepository>> repositories;
    std::vector<std::unique_ptr<TodoViewModel>> models;
};

} // namespace kairu::test
