/*
 * Creates alert descriptions, derives a text id from them and builds the ready-made contents of
 * two confirmation dialogs. Each factory sets the kind and fills just the members that kind needs,
 * and `id()` later switches on the kind to decide which of them to read. A new kind with payload
 * therefore needs a factory and a matching branch in `id()`.
 */
#include "app/design/types/AlertType.h"

namespace kairu {

namespace {

// Shared by the message kinds and the plain error, so the prefix alone does not tell an error from
// a message.
const QString genericErrorPrefix = QStringLiteral("genericError_");

// An optional as its own description reads: the value wrapped when present, "nil" when not.
QString describe(const std::optional<QString>& value)
{
    // The text abc becomes Optional("abc"), quotes included, so a present text "nil" stays
    // distinct from an absent one.
    return value ? QStringLiteral("Optional(\"%1\")").arg(*value) : QStringLiteral("nil");
}

std::optional<QString> sourceOf(const std::optional<DisplayText>& text)
{
    return text ? std::optional<QString>(text->source()) : std::nullopt;
}

// The case name, as the cases without payload use it for their id.
QString caseName(AlertType::Kind kind)
{
    using K = AlertType::Kind;
    // Has no default branch, so the compiler can warn when a new kind is not listed here.
    switch (kind) {
    case K::genericMessage:
        return QStringLiteral("genericMessage");
    case K::genericMessageWithAction:
        return QStringLiteral("genericMessageWithAction");
    case K::genericMessageWithActionAndCancel:
        return QStringLiteral("genericMessageWithActionAndCancel");
    case K::genericError:
        return QStringLiteral("genericError");
    case K::genericDestructiveErrorWithAction:
        return QStringLiteral("genericDestructiveErrorWithAction");
    case K::confirmCancelChanges:
        return QStringLiteral("confirmCancelChanges");
    case K::deleteItem:
        return QStringLiteral("deleteItem");
    case K::deleteCalendarEvent:
        return QStringLiteral("deleteCalendarEvent");
    case K::logout:
        return QStringLiteral("logout");
    case K::newUpdate:
        return QStringLiteral("newUpdate");
    case K::showNotificationInitialAlert:
        return QStringLiteral("showNotificationInitialAlert");
    case K::appleCalendarPromptToDelete:
        return QStringLiteral("appleCalendarPromptToDelete");
    case K::appleCalendarNeedAtLeastOneICloud:
        return QStringLiteral("appleCalendarNeedAtLeastOneICloud");
    case K::appleCalendarSyncing:
        return QStringLiteral("appleCalendarSyncing");
    case K::appleCalendarSyncSuccess:
        return QStringLiteral("appleCalendarSyncSuccess");
    case K::giveKairuPermissionToAccessCalendar:
        return QStringLiteral("giveKairuPermissionToAccessCalendar");
    case K::giveFullAccessToCalendar:
        return QStringLiteral("giveFullAccessToCalendar");
    }
    return {};
}

} // namespace

AlertType AlertType::genericMessage(DisplayText title)
{
    AlertType alert(Kind::genericMessage);
    alert.m_title = std::move(title);
    return alert;
}

// The subtitle shares `m_description` with the error kinds, but `id()` leaves it out: two alerts
// that differ only in subtitle have the same id.
AlertType AlertType::genericMessageWithAction(DisplayText title, std::optional<DisplayText> subtitle,
                                              DisplayText confirmLabel, Action confirmAction)
{
    AlertType alert(Kind::genericMessageWithAction);
    alert.m_title = std::move(title);
    alert.m_description = std::move(subtitle);
    alert.m_confirmLabel = std::move(confirmLabel);
    alert.m_action = std::move(confirmAction);
    return alert;
}

// Keeps the confirm and cancel callbacks in separate members. The cancel label is not part of the
// id.
AlertType AlertType::genericMessageWithActionAndCancel(DisplayText title, DisplayText confirmLabel,
                                                       Action confirmAction, DisplayText cancelLabel,
                                                       Action cancelAction)
{
    AlertType alert(Kind::genericMessageWithActionAndCancel);
    alert.m_title = std::move(title);
    alert.m_confirmLabel = std::move(confirmLabel);
    alert.m_action = std::move(confirmAction);
    alert.m_cancelLabel = std::move(cancelLabel);
    alert.m_cancelAction = std::move(cancelAction);
    return alert;
}

AlertType AlertType::genericError(DisplayText title, std::optional<DisplayText> description)
{
    AlertType alert(Kind::genericError);
    alert.m_title = std::move(title);
    alert.m_description = std::move(description);
    return alert;
}

// The error kind that carries a callback; its confirm label is not set here.
AlertType AlertType::genericDestructiveErrorWithAction(DisplayText title,
                                                       std::optional<DisplayText> description,
                                                       Action confirmAction)
{
    AlertType alert(Kind::genericDestructiveErrorWithAction);
    alert.m_title = std::move(title);
    alert.m_description = std::move(description);
    alert.m_action = std::move(confirmAction);
    return alert;
}

AlertType AlertType::confirmCancelChanges(Action destructiveAction)
{
    AlertType alert(Kind::confirmCancelChanges);
    alert.m_action = std::move(destructiveAction);
    return alert;
}

// The item name is kept for the alert but does not enter the id, which is the same for every item.
AlertType AlertType::deleteItem(QString itemName, Action action)
{
    AlertType alert(Kind::deleteItem);
    alert.m_itemName = std::move(itemName);
    alert.m_action = std::move(action);
    return alert;
}

// `m_action` holds the dismiss callback here, not the deletion. `id()` dereferences `m_event`
// without a check, so this kind must be created through this factory.
AlertType AlertType::deleteCalendarEvent(CalendarEvent event, Action dismiss)
{
    AlertType alert(Kind::deleteCalendarEvent);
    alert.m_event = std::move(event);
    alert.m_action = std::move(dismiss);
    return alert;
}

AlertType AlertType::plain(Kind kind)
{
    // Relies on the declaration order of the kinds: those with payload must come before `logout`,
    // or they could be created here without their data. The check runs only in builds with
    // assertions enabled.
    Q_ASSERT(kind >= Kind::logout);
    return AlertType(kind);
}

// Callbacks never enter the id, so alerts that differ only in what their buttons do compare as
// equal by it.
QString AlertType::id() const
{
    switch (m_kind) {
    case Kind::genericMessage:
        return genericErrorPrefix + m_title.source();
    case Kind::genericMessageWithAction:
    case Kind::genericMessageWithActionAndCancel:
        return genericErrorPrefix + m_title.source() + u'_' + m_confirmLabel.source();
    // The underscore stays even without a description: title "Oops" gives "genericError_Oops_",
    // while a plain message with that title gives "genericError_Oops".
    case Kind::genericError:
        return genericErrorPrefix + m_title.source() + u'_' +
               (m_description ? m_description->source() : QString());
    // No separator follows the kind here, and an absent description is spelled out: title "Oops"
    // gives "genericDestructiveErrorWithActionOops_nil".
    case Kind::genericDestructiveErrorWithAction:
        return QStringLiteral("genericDestructiveErrorWithAction") + m_title.source() + u'_' +
               describe(sourceOf(m_description));
    case Kind::confirmCancelChanges:
        return QStringLiteral("confirmCancelChanges");
    // Differs from the case name, so code comparing ids has to use this text.
    case Kind::deleteItem:
        return QStringLiteral("deleteSession");
    // An event identifier abc gives deleteCalEventOptional("abc"); an empty one gives
    // "deleteCalEventnil".
    case Kind::deleteCalendarEvent:
        // A new event has no identifier yet.
        return QStringLiteral("deleteCalEvent") +
               describe(m_event->eventIdentifier.isEmpty()
                            ? std::nullopt
                            : std::optional<QString>(m_event->eventIdentifier));
    // Covers the kinds without payload. A new kind with payload also lands here without a compiler
    // warning, and its id then ignores the payload.
    default:
        return caseName(m_kind);
    }
}

// The name travels as an argument beside the key, so the key stays the same for every item.
DisplayText AlertType::deleteTitle(const QString& name)
{
    return LocalizedKey{QStringLiteral("$are_you_sure_you_want_to_delete %@"), {name}};
}

// Cancel comes first and is thus the primary button, so leaving without saving takes a deliberate
// choice. Both callbacks have the same type, so swapping them still compiles.
Alert AlertType::generateConfirmCancelChange(Action onCancel, Action action)
{
    return Alert{
        QStringLiteral("$change_leave_title"),
        DisplayText(QStringLiteral("$change_leave_subtitle")),
        {AlertButton::cancel(DisplayText(QStringLiteral("$cancel")), std::move(onCancel)),
         AlertButton::destructive(QStringLiteral("$change_leave_primary_action"), std::move(action))}};
}

// Here the destructive button comes first, although `onCancel` still precedes `action` in the
// parameters.
Alert AlertType::generateDeleteItem(const QString& itemName, Action onCancel, Action action)
{
    return Alert{deleteTitle(itemName),
                 std::nullopt,
                 {AlertButton::destructive(QStringLiteral("$yes_delete_it"), std::move(action)),
                  AlertButton::cancel(std::nullopt, std::move(onCancel))}};
}

} // namespace kairu
