/*
 * Gives each sheet the id that equality compares, so two pop-ups match when their modals' ids do.
 */
#include "app/main/SheetType.h"

namespace kairu {

QString SheetType::id() const
{
    switch (m_kind) {
    case Kind::temporaryPopUp:
        return m_modal->id();
    case Kind::whatsNew:
        return QStringLiteral("whatsNew");
    case Kind::analyticsDatePicker:
        break;
    }
    return QStringLiteral("analyticsDatePicker");
}

} // namespace kairu
