#pragma once

#include "app/calendar/types/CalendarEvent.h"
#include "app/design/types/Alert.h"
#include "app/design/types/DisplayText.h"

#include <QString>
#include <functional>
#include <optional>

namespace kairu {

// Every modal alert the app raises through the app state, with what the caller supplies. The main window
// presents the one stored in `AppState.alert`, rendered with the services its buttons call.
class AlertType
{
public:
    using Action = std::function<void()>;

    enum class Kind {
        genericMessage,
        genericMessageWithAction,
        genericMessageWithActionAndCancel,
        genericError,
        genericDestructiveErrorWithAction,
        confirmCancelChanges,
        deleteItem,
        deleteCalendarEvent,
        logout,
        newUpdate,
        showNotificationInitialAlert,
        appleCalendarPromptToDelete,
        appleCalendarNeedAtLeastOneICloud,
        appleCalendarSyncing,
        appleCalendarSyncSuccess,
        giveKairuPermissionToAccessCalendar,
        giveFullAccessToCalendar,
    };

    static AlertType genericMessage(DisplayText title);
    static AlertType genericMessageWithAction(DisplayText title, std::optional<DisplayText> subtitle,
                                              DisplayText confirmLabel, Action confirmAction);
    static AlertType genericMessageWithActionAndCancel(DisplayText title, DisplayText confirmLabel,
                                                       Action confirmAction, DisplayText cancelLabel,
                                                       Action cancelAction);
    static AlertType genericError(DisplayText title, std::optional<DisplayText> description = std::nullopt);
    static AlertType genericDestructiveErrorWithAction(DisplayText title,
                                                       std::optional<DisplayText> description,
                                                       Action confirmAction);
    static AlertType confirmCancelChanges(Action destructiveAction);
    // "Are you sure you want to delete" the item named as written; the destructive button runs `action`.
    static AlertType deleteItem(QString itemName, Action action);
    // The same for an event of the user's calendar; both buttons end with `dismiss`.
    static AlertType deleteCalendarEvent(CalendarEvent event, Action dismiss);
    // One of the cases that carry nothing (logout … giveFullAccessToCalendar).
    static AlertType plain(Kind kind);
    static AlertType logout() { return plain(Kind::logout); }
    static AlertType newUpdate() { return plain(Kind::newUpdate); }
    static AlertType showNotificationInitialAlert() { return plain(Kind::showNotificationInitialAlert); }
    static AlertType appleCalendarPromptToDelete() { return plain(Kind::appleCalendarPromptToDelete); }
    static AlertType appleCalendarNeedAtLeastOneICloud()
    {
        return plain(Kind::appleCalendarNeedAtLeastOneICloud);
    }
    static AlertType appleCalendarSyncing() { return plain(Kind::appleCalendarSyncing); }
    static AlertType appleCalendarSyncSuccess() { return plain(Kind::appleCalendarSyncSuccess); }
    static AlertType giveKairuPermissionToAccessCalendar()
    {
        return plain(Kind::giveKairuPermissionToAccessCalendar);
    }
    static AlertType giveFullAccessToCalendar() { return plain(Kind::giveFullAccessToCalendar); }

    // The two confirmations that forms also present on their own.
    static Alert generateConfirmCancelChange(Action onCancel, Action action);
    static Alert generateDeleteItem(const QString& itemName, Action onCancel, Action action);
    // The deletion question about `name`, which is filled into the text as written.
    static DisplayText deleteTitle(const QString& name);

    Kind kind() const { return m_kind; }
    // What tells two alerts apart: the case and the texts that identify it, never an action.
    QString id() const;

    // The payload; each is empty for a case that does not carry it.
    const DisplayText& title() const { return m_title; }
    // The subtitle of `genericMessageWithAction`, the description of the two errors.
    const std::optional<DisplayText>& description() const { return m_description; }
    const std::optional<DisplayText>& subtitle() const { return m_description; }
    const DisplayText& confirmLabel() const { return m_confirmLabel; }
    const DisplayText& cancelLabel() const { return m_cancelLabel; }
    const QString& itemName() const { return m_itemName; }
    const std::optional<CalendarEvent>& event() const { return m_event; }
    // The confirm, destructive or delete action, or the calendar alert's `dismiss`.
    const Action& action() const { return m_action; }
    const Action& confirmAction() const { return m_action; }
    const Action& destructiveAction() const { return m_action; }
    const Action& dismiss() const { return m_action; }
    const Action& cancelAction() const { return m_cancelAction; }

    friend bool operator==(const AlertType& a, const AlertType& b) { return a.id() == b.id(); }

private:
    explicit AlertType(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    DisplayText m_title;
    std::optional<DisplayText> m_description;
    DisplayText m_confirmLabel;
    DisplayText m_cancelLabel;
    QString m_itemName;
    std::optional<CalendarEvent> m_event;
    Action m_action;
    Action m_cancelAction;
};

} // namespace kairu
