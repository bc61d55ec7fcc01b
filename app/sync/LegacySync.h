#pragma once

#include "platform/objectstore/StoreError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class Context;

// One entry of the log an older version of the app kept; every attribute may be missing.
struct EventStoreEntry
{
    std::optional<QString> localEventId;
    std::optional<QString> originEventId;
    std::optional<QString> objectId;
    std::optional<QString> type;
    std::optional<QString> payload;

    friend bool operator==(const EventStoreEntry&, const EventStoreEntry&) = default;
};

// This device's own old entries after `after` (all of them when empty), by ascending local id. Run it on
// the store's worker with the background context.
tl::expected<QList<EventStoreEntry>, StoreError> fetchOwnLegacyEntries(Context& context,
                                                                       const QString& after);

// The upload body: a JSON array of five-member objects, missing attributes as null, the payload as text.
QByteArray legacyUploadBody(const QList<EventStoreEntry>& entries);

} // namespace kairu
