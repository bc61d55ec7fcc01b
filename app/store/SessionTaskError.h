#pragma once

#include "platform/objectstore/StoreError.h"

#include <QString>

namespace kairu {

// Why a write of a session record did not happen. `notFound`, `staleVersion` and `duplicateId` are answers
// about the record itself: retrying the same write gives the same answer, so the event log skips it.
// `storeFailed` is the store failing (disk, lock); the same write may succeed later.
class SessionTaskError
{
public:
    enum Kind { notFound, staleVersion, duplicateId, storeFailed };

    SessionTaskError(Kind kind)
        : m_kind(kind) {} // NOLINT(google-explicit-constructor): errors read as their kind
    static SessionTaskError fromStore(const StoreError& error);

    Kind kind() const { return m_kind; }
    bool isSemantic() const { return m_kind != storeFailed; }
    QString localizedDescription() const;
    QString detail() const { return m_detail; }

    friend bool operator==(const SessionTaskError& a, const SessionTaskError& b)
    {
        return a.m_kind == b.m_kind;
    }

private:
    Kind m_kind;
    QString m_detail;
};

} // namespace kairu
