/*
 * Translates store failures into session errors and words each kind for display.
 */
#include "app/store/SessionTaskError.h"

namespace kairu {

SessionTaskError SessionTaskError::fromStore(const StoreError& error)
{
    // Any constraint failure counts as a duplicate id and so as semantic; all other store errors
    // stay retryable.
    SessionTaskError result(error.kind == StoreError::Kind::constraint ? duplicateId : storeFailed);
    result.m_detail = error.localizedDescription();
    return result;
}

QString SessionTaskError::localizedDescription() const
{
    switch (m_kind) {
    case notFound:
        return QStringLiteral("Session not found");
    case staleVersion:
        return QStringLiteral("Can't update Session as the current version is earlier than specified");
    case duplicateId:
        return QStringLiteral("A session with this id is already stored");
    // Leaves the switch because this text alone needs the stored detail appended.
    case storeFailed:
        break;
    }
    return QStringLiteral("The session could not be stored: ") + m_detail;
}

} // namespace kairu
