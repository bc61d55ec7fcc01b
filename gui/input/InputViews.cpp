/*
 * Fills the builder table so that other views can create the input widgets from a context, a
 * parent and arguments without including their classes.
 */
#include "gui/input/InputViews.h"
#include "gui/input/ActivityTaskProvider.h"
#include "gui/input/MiniPlayerProjectTypeahead.h"
#include "gui/input/TaskSuggestionInputView.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"

namespace kairu {

void registerInputViews(ViewBuilders& builders)
{
    // The lambdas capture nothing, so they stay usable after this call returns. Each makes a new
    // widget on every build and gives it the parent it was passed.
    builders.taskSuggestionInput.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const TaskSuggestionInputArgs& args) {
            return new TaskSuggestionInputView(context, args, parent);
        });
    builders.activityTaskProvider.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new ActivityTaskProvider(context, parent);
    });
    builders.miniPlayerProjectTypeahead.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const MiniPlayerProjectTypeaheadArgs& args) {
            return new MiniPlayerProjectTypeahead(context, args, parent);
        });
}

} // namespace kairu
