#pragma once

#include "platform/objectstore/StoreError.h"

#include <QString>
#include <QStringList>
#include <tl/expected.hpp>

namespace kairu {

class Context;

// Category, profile and account-setting events whose lists may not be on the disk yet. Their lists are
// written outside the store, after the transaction that logs them, so each is marked in that transaction
// ("EventSourceDBPending"); the mark goes only once the lists are written and synced, and an event still
// marked at start is applied again (which changes nothing that was written).
namespace pendinglists {

// Marks the event, inside the caller's transaction.
tl::expected<void, StoreError> mark(Context& context, const QString& originEventId);

// Writes every pending list and settings write of the process and waits for them; when they are on the
// disk, the marks of `originEventIds` are deleted inside the caller's transaction. When a write failed,
// the marks stay (the events apply again at the next start) and this is logged. Never on the GUI thread.
tl::expected<void, StoreError> clearOnceWritten(Context& context, const QStringList& originEventIds);

} // namespace pendinglists

} // namespace kairu
