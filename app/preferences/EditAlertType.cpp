/*
 * Builds the text id of an alert, where a deletion's total takes part: totals 3 and 4 give
 * different ids.
 */
#include "app/preferences/EditAlertType.h"

namespace kairu {

QString EditAlertType::id() const
{
    switch (m_kind) {
    case Kind::confirmDelete:
        return QStringLiteral("confirmDelete") + QString::number(m_total);
    case Kind::showErrorDeleteNoCategory:
        break;
    }
    return QStringLiteral("showErrorDeleteNoCategory");
}

} // namespace kairu
