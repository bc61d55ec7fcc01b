/*
 * Adapts the general duration editor to the reflection by handing its base class the right models
 * and bindings. It adds no behaviour: values are read and written through the lambdas given here,
 * so nothing is cached in between.
 */
#include "gui/todo/ReflectionViewDurationFormEditor.h"

#include "app/settings/appstate/AppState.h"
#include "app/todo/ReflectionViewModel.h"
#include "gui/shell/ViewContext.h"

namespace kairu {

// Captures the app state by reference, so the binding must not be used after it is gone. Being
// static, it can be called while the base class is still being constructed.
MainModalBinding ReflectionViewDurationFormEditor::mainModalBinding(AppState& appState)
{
    return {[&appState] { return appState.mainModalType(); },
            [&appState](std::optional<MainModalType> modal) { appState.setMainModalType(modal); }};
}

ReflectionViewDurationFormEditor::ReflectionViewDurationFormEditor(const ViewContext& context,
                                                                   ReflectionViewModel& model,
                                                                   DatePickerModel& datePickerModel,
                                                                   QWidget* parent)
    : DurationFormEditor(
          context.animator(), context.clock(), context.scheduler(), datePickerModel,
          mainModalBinding(context.services().appState),
          {[&model] { return model.pauses(); },
           [&model](const QList<RenderPauses::PauseTuple>& pauses) { model.setPauses(pauses); }},
          parent)
{
    setObjectName(QStringLiteral("ReflectionViewDurationFormEditor"));
}

} // namespace kairu
