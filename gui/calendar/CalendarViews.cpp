/*
 * Fills the calendar's slots in ViewBuilders with functions that construct the views: the add and
 * edit forms, the day view in its two registrations, the calendar settings, the picker row and the
 * two block menus. Registering builds nothing; a view is made when its slot's function is called
 * with a ViewContext and a parent widget. The functions capture nothing and take what they need
 * from the context and the request they are handed, so they keep no state between calls. Each
 * returns a new widget created with the given parent.
 */
#include "gui/calendar/CalendarViews.h"
#include "app/design/AppTheme.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/ActivityMenu.h"
#include "app/preferences/CalendarSettingsModel.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskManager.h"
#include "app/sync/EventControllerRepository.h"
#include "gui/calendar/AddOrEditCalendar.h"
#include "gui/calendar/NewCalendarContextMenu.h"
#include "gui/calendar/NewSessionContextMenu.h"
#include "gui/calendar/PickerItem.h"
#include "gui/calendar/SettingCalendarView.h"
#include "gui/calendar/TempCalDay.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"

namespace kairu {

namespace {

// The block menus, each with a session manager of its own over the app's services.
std::shared_ptr<SessionTaskManager> menuSessionTaskManager(const ViewContext& context)
{
    // Services are looked up when a menu is built, not at registration, so the manager works on
    // those of the context the menu was opened in.
    const ViewServices& services = context.services();
    // The same app state fills two of the constructor's parameters, the second and the last.
    return std::make_shared<SessionTaskManager>(services.eventControllerRepository, services.appState,
                                                services.instr, services.projectService, services.appState);
}

} // namespace

void registerCalendarViews(ViewBuilders& builders)
{
    builders.addCalendarEvent.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const SheetType::AddCalendar& request) {
            // A new event has nothing to edit, so the form gets no event; what is already known
            // about it travels inside the Add variant as initial data.
            return new AddOrEditCalendar(context, AddOrEditCalendarModel::Variant::Add(request.initialData),
                                         std::nullopt, parent);
        });
    builders.editCalendarEvent.registerBuilder([](const ViewContext& context, QWidget* parent,
                                                  const SheetType::EditCalendar& request) {
        // Here it is the other way round: the Edit variant carries no data and the form starts
        // from the request's event.
        return new AddOrEditCalendar(context, AddOrEditCalendarModel::Variant::Edit(), request.event, parent);
    });
    // The calendar page, and the calendar beside the timer screens and in the scratchpad: projected blocks
    // on today.
    builders.calendarDay.registerBuilder([](const ViewContext& context, QWidget* parent) {
        // This slot's signature has no pane argument, so the flag is fixed to single pane;
        // tempCalDay below builds the same view but lets its caller choose.
        return new TempCalDay(context, context.services().activityMenu,
                              {.flags = {.isDoublePaneMode = false}}, parent);
    });
    builders.tempCalDay.registerBuilder(
        [](const ViewContext& context, QWidget* parent, bool isDoublePaneMode) {
            return new TempCalDay(context, context.services().activityMenu,
                                  {.flags = {.isDoublePaneMode = isDoublePaneMode}}, parent);
        });
    builders.settingCalendar.registerBuilder([](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        return new SettingCalendarView(context.animator(), services.appTheme, services.calendarSettingsModel,
                                       parent);
    });
    builders.pickerItem.registerBuilder([](const ViewContext&, QWidget* parent, const PickerItemArgs& args) {
        return new PickerItem(args, parent);
    });
    builders.calendarContextMenu.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const CalendarContextMenuModel& model) {
            // A fresh manager is made on each call, so two menus never share one, and the menu
            // receives it as a shared pointer.
            return new NewCalendarContextMenu(context, model, menuSessionTaskManager(context), parent);
        });
    builders.sessionContextMenu.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const SessionContextMenuModel& model) {
            return new NewSessionContextMenu(context, model, menuSessionTaskManager(context), parent);
        });
}

} // namespace kairu
