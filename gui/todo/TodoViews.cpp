#include "gui/todo/TodoViews.h"
#include "app/design/TodoSortableList.h"
#include "app/growth/DebugFlagManager.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "gui/todo/MoodEmojiPicker.h"
#include "gui/todo/ReflectionView.h"
#include "gui/todo/ScratchpadMiniViewContainer.h"
#include "gui/todo/ScratchpadView.h"
#include "gui/todo/TodoActiveSessionView.h"
#include "gui/todo/TodoListView.h"

namespace kairu {

void registerTodoViews(ViewBuilders& builders, TodoViewDeps deps)
{
    // The todo page over a new repository on the app's todo memory, each time it is shown.
    builders.todoList.registerBuilder([deps](const ViewContext& context, QWidget* parent) {
        // The function keeps its own copy of deps, but the copy still refers to the one sortable
        // list, which must outlive the builders. makeRepository runs again for each page.
        return new TodoListView(context, deps.sortableList, deps.makeRepository(), parent);
    });
    builders.reflection.registerBuilder(
        [](const ViewContext& context, QWidget* parent, ReflectionViewModel& model) {
            return new ReflectionView(context, model, parent);
        });
    builders.moodEmojiPicker.registerBuilder(
        [](const ViewContext& context, QWidget* parent, ui::Binding<SessionTaskType> selectedType) {
            // The binding arrives by value, so it can be moved on into the picker.
            return new MoodEmojiPicker(context.animator(), std::move(selectedType), parent);
        });
    builders.scratchpad.registerBuilder([](const ViewContext& context, QWidget* parent,
                                           ActivityMenu& workingMenu, bool isDoublePaneMode) {
        return new ScratchpadView(context, workingMenu, isDoublePaneMode, DebugFlagManager::shared(), parent);
    });
    builders.scratchpadMini.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const ScratchpadMiniArgs& args) {
            return new ScratchpadMiniViewContainer(context, args, parent);
        });
    builders.todoActiveSessionView.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const TodoActiveSessionArgs& args) {
            return new TodoActiveSessionView(context, args.todo, args.onCheckboxClick, args.onClick,
                                             TodoItemVariant::idle(), parent);
        });
}

} // namespace kairu
