/*
 * Turns a failed version check into display text: two kinds have fixed wording, while the other
 * two use the detail stored when the error was made.
 */
#include "app/shell/types/VersionError.h"

namespace kairu {

QString VersionError::localizedDescription() const
{
    switch (m_kind) {
    case Kind::invalidResponse:
        return QStringLiteral("Invalid response for ") + m_detail;
    case Kind::invalidBundleInfo:
        return QStringLiteral("Invalid bundle identifier. Make sure it exists");
    case Kind::parsingFailed:
        return QStringLiteral("parsing failed");
    case Kind::requestFailed:
        return m_detail;
    }
    return {};
}

} // namespace kairu
