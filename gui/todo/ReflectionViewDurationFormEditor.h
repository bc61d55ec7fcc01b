#pragma once

#include "gui/main/DurationFormEditor.h"

namespace kairu {

class AppState;
class ReflectionViewModel;
class ViewContext;

// The reflection's start, length and pauses: the session forms' editor over the form's date model, the main
// window's small-modal route and the reflection model's pauses, so each correction lands where the submit
// reads it and postpones the automatic submission like any other edit.
class ReflectionViewDurationFormEditor final : public DurationFormEditor
{
    Q_OBJECT

public:
    // The context, the model and the date model outlive the editor.
    ReflectionViewDurationFormEditor(const ViewContext& context, ReflectionViewModel& model,
                                     DatePickerModel& datePickerModel, QWidget* parent = nullptr);

    // The route of the main window's small modal, read and written through the app state.
    static MainModalBinding mainModalBinding(AppState& appState);
};

} // namespace kairu
