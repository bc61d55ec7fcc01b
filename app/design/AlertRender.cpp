/*
 * Turns each kind of alert into the title, message and buttons to show, and ties the buttons to
 * the app's services. Rendering only builds the alert: the calls that delete, log out, ask for
 * permission or navigate sit in lambdas that run on a click. Some of these lambdas refer to
 * `services` itself and others to a single service taken out of it, so whatever they refer to must
 * still exist when the button is clicked.
 */
#include "app/design/AlertRender.h"

#include "app/account/types/AuthMachineCommand.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/design/ErrorReporting.h"
#include "app/design/types/AlertType.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/model/LinkOpener.h"
#include "app/notify/types/NotificationProvider.h"
#include "app/settings/appstate/AppState.h"
#include "platform/defaults/Repository.h"
#include "platform/time/Clock.h"

namespace kairu {

namespace {

using K = AlertType::Kind;

const DisplayText OK = QStringLiteral("$OK");

Alert messageAlert(DisplayText title, std::optional<DisplayText> message, QList<AlertButton> buttons = {})
{
    return Alert{std::move(title), std::move(message), std::move(buttons)};
}

void deleteCalendarEvent(const AlertType& alert, const AlertServices& services)
{
    services.instr.track(UsageInstrumentation::EventName::DeleteCalendar);
    ToastManagable& toasts = services.toasts;
    // The alert goes at once; a refusal of the removal arrives later, as a toast.
    services.calendarManager.deleteUserCalendarEvent(*alert.event(), CalendarSpan::thisEvent)
        .then(&services.appState, [&toasts](const tl::expected<void, CalendarStoreError>& deleted) {
            if (!deleted)
                handleErrorToToast(deleted.error(), toasts);
        });
    // The alert's dismiss callback may be missing. The first pair of parentheses fetches it, the
    // second runs it.
    if (alert.dismiss())
        alert.dismiss()();
}

void askForNotifications(const AlertServices& services)
{
    // Taken out first so that the continuation refers to the provider itself; `services` need not
    // exist any more when the user's answer arrives.
    NotificationProvider& notifications = services.notificationManager;
    notifications.requestNotificationAuthorization().then(&services.appState, [&notifications](bool granted) {
        // A refusal ends here: nothing is registered and nothing is shown.
        if (granted)
            notifications.registerForRemoteNotification();
    });
}

} // namespace

// Which of the alert's fields are read depends on its kind, so an alert must be made with the
// fields its case uses. `itemsToSync` counts for the logout alert alone.
Alert render(const AlertType& alert, const AlertServices& services, int itemsToSync)
{
    switch (alert.kind()) {
    case K::genericMessage:
        return messageAlert(alert.title(), std::nullopt, {AlertButton::cancel(OK)});
    case K::genericMessageWithAction:
        return messageAlert(alert.title(), alert.subtitle(),
                            {AlertButton::default_(alert.confirmLabel(), alert.confirmAction())});
    case K::genericMessageWithActionAndCancel:
        return messageAlert(alert.title(), std::nullopt,
                            {AlertButton::default_(alert.confirmLabel(), alert.confirmAction()),
                             AlertButton::cancel(alert.cancelLabel(), alert.cancelAction())});
    case K::genericError:
        // With a description the alert brings its own OK button; without one it is a bare title
        // with no button passed.
        if (alert.description())
            return messageAlert(alert.title(), alert.description(), {AlertButton::cancel(OK)});
        return messageAlert(alert.title(), std::nullopt);
    case K::genericDestructiveErrorWithAction:
        // A missing description becomes a default-made text, so a message is always passed here,
        // while genericError passes none.
        return messageAlert(alert.title(), alert.description().value_or(DisplayText()),
                            {AlertButton::destructive(QStringLiteral("$remove"), alert.confirmAction()),
                             AlertButton::cancel()});
    case K::confirmCancelChanges:
        // The first callback does nothing; the only effect comes from the destructive action the
        // alert was made with.
        return AlertType::generateConfirmCancelChange([] {}, alert.destructiveAction());
    case K::deleteItem: {
        AppState& appState = services.appState;
        // The first callback hands displayAlert() no alert, and the removal is the action the
        // alert came with, so nothing here depends on what sort of item goes.
        return AlertType::generateDeleteItem(
            alert.itemName(), [&appState] { appState.displayAlert(std::nullopt); }, alert.action());
    }
    case K::deleteCalendarEvent:
        // `event()` is read without a check, so this kind must carry an event. The button keeps a
        // copy of the alert, because the click comes after render() has returned and its parameter
        // may be gone.
        return messageAlert(
            AlertType::deleteTitle(alert.event()->title), std::nullopt,
            {AlertButton::destructive(QStringLiteral("$yes_delete_it"),
                                      [alert, &services] { deleteCalendarEvent(alert, services); }),
             AlertButton::cancel(std::nullopt, alert.dismiss())});
    case K::logout: {
        AuthMachineSendable& account = services.authMachineService;
        // The count is fixed at rendering, as text: 3 unsynced items pass "3" to the key. A newer
        // count needs another render().
        return messageAlert(
            LocalizedKey{QStringLiteral("$items_are_unsynced %lld"), {QString::number(itemsToSync)}},
            DisplayText(QStringLiteral("$are_you_sure_logout_details")),
            {AlertButton::destructive(
                 QStringLiteral("$yes_logout"),
                 [&account] { account.send(AuthMachineCommand::input(AuthMachineCommand::Input::LOGOUT)); }),
             AlertButton::cancel(DisplayText(QStringLiteral("$cancel_logout")))});
    }
    case K::newUpdate:
        // Only the later button stores the time, in seconds with the fraction kept: 1500 ms is
        // saved as 1.5. Dividing by 1000 as an integer would lose that part.
        return messageAlert(
            QStringLiteral("$new_update_is_available"),
            DisplayText(QStringLiteral("$new_update_is_available_details")),
            {AlertButton::default_(QStringLiteral("$update"), services.onUpdateAvailableClick),
             AlertButton::cancel(DisplayText(QStringLiteral("$later")), [&services] {
                 // A preference that cannot be stored only means the prompt comes back sooner.
                 (void)services.lastCheckedUpdateTime.save(double(services.clock.now().toMSecsSinceEpoch()) /
                                                           1000.0);
             })});
    case K::showNotificationInitialAlert: {
        // Made apart from the list because `bold` is set on it afterwards. It is the alert's only
        // button, and permission is requested when it is clicked, not when the alert appears.
        AlertButton next =
            AlertButton::default_(QStringLiteral("$next"), [&services] { askForNotifications(services); });
        next.bold = true;
        return messageAlert(QStringLiteral("$let_kairu_notify_you"),
                            DisplayText(QStringLiteral("$let_kairu_notify_you_details")), {next});
    }
    case K::appleCalendarPromptToDelete:
        return messageAlert(QStringLiteral("$apple_calendar_prompt_to_delete"),
                            DisplayText(QStringLiteral("$apple_calendar_prompt_to_delete_details")));
    case K::appleCalendarNeedAtLeastOneICloud:
        // OK does more than close the alert here: it opens the help page.
        return messageAlert(QStringLiteral("$apple_calendar_icloud_not_found"),
                            DisplayText(QStringLiteral("$apple_calendar_icloud_not_found_details")),
                            {AlertButton::default_(OK, [] { openURL(cloudCalendarHelpURL); })});
    case K::appleCalendarSyncing:
        return messageAlert(QStringLiteral("$apple_calendar_syncing"),
                            DisplayText(QStringLiteral("$apple_calendar_syncing_details")),
                            {AlertButton::default_(OK)});
    case K::appleCalendarSyncSuccess:
        return messageAlert(QStringLiteral("$apple_one_way_calendar_succeed"),
                            DisplayText(QStringLiteral("$apple_one_way_calendar_succeed_details")));
    case K::giveKairuPermissionToAccessCalendar: {
        AppState& appState = services.appState;
        return messageAlert(
            QStringLiteral("$give_kairu_permission_to_access_calendar"),
            DisplayText(QStringLiteral("$you_can_change_the_permission_on_settings_page")),
            {AlertButton::default_(QStringLiteral("$open_preference"),
                                   [&appState] {
                                       // One turn later, after the alert has closed.
                                       QMetaObject::invokeMethod(
                                           &appState,
                                           [&appState] {
                                               // Runs from the app state's event queue; Qt drops
                                               // the queued call if that object is destroyed first.
                                               appState.navigateToActiveMenu(
                                                   MainMenuSelector::Settings(PreferenceMenu::Calendar));
                                           },
                                           Qt::QueuedConnection);
                                   }),
             AlertButton::cancel(OK)});
    }
    case K::giveFullAccessToCalendar: {
        // Same title as the kind above, but this button goes to the calendar manager, where the
        // user chooses the calendars' place, and not to the app's settings page.
        CalendarManager& calendar = services.calendarManager;
        return messageAlert(QStringLiteral("$give_kairu_permission_to_access_calendar"), std::nullopt,
                            {AlertButton::default_(QStringLiteral("OK"),
                                                   [&calendar] { calendar.openOSSettingCalendarPage(); }),
                             AlertButton::cancel()});
    }
    }
    // Every case above returns, so this is reached only by a kind that none of them names, which
    // then shows its title alone.
    return messageAlert(alert.title(), std::nullopt);
}

} // namespace kairu
