#pragma once

#include "platform/codable/Json.h"
#include "platform/defaults/Repository.h"

#include <QMetaType>
#include <QString>
#include <memory>

namespace kairu {

class UserDefaults;

// This device's place in the server's log: the token of the last applied sync reply and the id up to which
// the server holds this device's events. Both empty before the first reply; the empty id sorts below every
// event id, so a fresh device sends all of its events.
struct SyncMetadata
{
    QString syncToken;
    QString lastSyncId;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("syncToken", &SyncMetadata::syncToken),
                          field("lastSyncId", &SyncMetadata::lastSyncId)};
    }
    friend bool operator==(const SyncMetadata&, const SyncMetadata&) = default;
};

// The sync position under "syncMetadata" of `userDefaults` (the standard domain by default), as JSON data;
// two empty texts when nothing readable is stored.
std::shared_ptr<Repository<SyncMetadata>>
syncMetadataRepository(std::shared_ptr<UserDefaults> userDefaults = nullptr);

} // namespace kairu

Q_DECLARE_METATYPE(kairu::SyncMetadata)
