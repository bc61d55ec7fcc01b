/*
 * Derives the text that identifies a sheet request, which is also what equality compares.
 * Callbacks, prefilled data and other payload parts left out of the id do not make two requests
 * differ.
 */
#include "app/main/types/SheetType.h"

namespace kairu {

QString SheetType::id() const
{
    switch (kind()) {
    case Kind::addSessionManually:
        return QStringLiteral("addSessionManually");
    case Kind::addCalendar:
        return QStringLiteral("addCalendar");
    case Kind::editCalendar: {
        // One id per identifier and one for every event not saved yet: only the latter has no colon.
        const QString& identifier = payload<EditCalendar>()->event.eventIdentifier;
        return QStringLiteral("editCalendar") + (identifier.isEmpty() ? QString() : u':' + identifier);
    }
    case Kind::editSession:
        // The payload pointer is non-null because kind() is the variant's index. Edits of tasks
        // with different ids are different sheets.
        return QStringLiteral("editSession") + payload<EditSession>()->task.id;
    case Kind::temporaryPopUp:
        // Borrows the modal's id, so two pop-ups of the same modal kind are equal even with
        // different callbacks.
        return payload<TemporaryPopUp>()->type.id();
    case Kind::projectList:
        return QStringLiteral("projectList");
    case Kind::profileDetail:
        return QStringLiteral("profileDetail");
    case Kind::whatsNew:
        return QStringLiteral("whatsNew");
    case Kind::analyticsDatePicker:
        break;
    }
    return QStringLiteral("analyticsDatePicker");
}

} // namespace kairu
