/*
 * Fills the slots of ViewBuilders with functions that make the session forms, pickers and menus on
 * demand. Registration itself builds no widget: each lambda runs when its view is asked for, takes
 * the services from the ViewContext handed to it then, and returns a new widget under the parent
 * it was given. No lambda captures anything from registerMainViews(), so they hold no reference to
 * `builders` or to a context.
 */
#include "gui/main/MainViews.h"
#include "app/analytics/AnalyticsMenu.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/types/Instrumentable.h"
#include "app/preferences/types/SessionExportable.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskManager.h"
#include "app/sync/EventControllerRepository.h"
#include "gui/main/AddSessionForm.h"
#include "gui/main/DurationModal.h"
#include "gui/main/EditSessionForm.h"
#include "gui/main/ExportDataMenu.h"
#include "gui/main/FloatingAddContext.h"
#include "gui/main/StartDatePicker.h"
#include "gui/main/WorkingViewQuickSetting.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"

namespace kairu {

void registerMainViews(ViewBuilders& builders)
{
    builders.addSessionForm.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const SheetType::AddSessionManually& request) {
            // The active project is read when the form is built, so a form opened after a project
            // switch starts with the new project.
            return new AddSessionForm(context, QString(), AddSessionFormType::add, request.initialData,
                                      request.formSource, context.services().projectService.activeProject(),
                                      parent);
        });
    builders.editSessionForm.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const SheetType::EditSession& request) {
            // Only the task's id goes to the form, not the task held by the request.
            return new EditSessionForm(context, request.task.id, parent);
        });
    builders.workingViewQuickSetting.registerBuilder(
        [](const ViewContext& context, QWidget* parent, std::function<void()> onSubmit) {
            // The callback arrives by value, so it can be moved into the widget without touching
            // the caller's copy.
            return new WorkingViewQuickSetting(context, std::move(onSubmit), parent);
        });
    builders.startDatePicker.registerBuilder([](const ViewContext& context, QWidget* parent,
                                                const ShowStartDatePickerParams& params,
                                                MainModalBinding modalType) {
        return new StartDatePicker(context, params, std::move(modalType), true, parent);
    });
    builders.durationPicker.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const EditDurationiOSParams& params) {
            return new DurationModal(context, params, {}, parent);
        });
    builders.datePicker.registerBuilder(
        [](const ViewContext&, QWidget* parent, const EditDateiOSParams& params) {
            // The one builder here that leaves the context unused: the modal works from its
            // parameters and parent alone.
            return new DatePickerModal(params, parent);
        });
    builders.floatingAddContext.registerBuilder([](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        // Refers to the service's own AppState, not to a local copy. The getter and setter below
        // capture it and are called after this builder has returned, so they must reach an object
        // that outlives the call.
        AppState& appState = services.appState;
        // The menu gets its visibility as a getter and setter pair over AppState, so the flag is
        // kept in one place. The session task manager is created anew for each menu and handed
        // over in a shared_ptr, with no copy kept here.
        return new FloatingAddContext(
            context,
            {services.calendarManager, services.sessionMachine, services.projectService,
             services.analyticsMenu.DaySlideShow(), context.clock()},
            {[&appState] { return appState.showFloatingContext(); },
             [&appState](const bool& value) { appState.setShowFloatingContext(value); }},
            std::make_shared<SessionTaskManager>(services.eventControllerRepository, appState, services.instr,
                                                 services.projectService, appState),
            parent);
    });
    builders.exportDataMenu.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const ExportDataParameter& params) {
            const ViewServices& services = context.services();
            return new ExportDataMenu(context, params,
                                      {services.instr, services.sessionExporter, services.appState}, parent);
        });
}

} // namespace kairu
