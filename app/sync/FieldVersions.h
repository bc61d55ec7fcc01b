#pragma once

#include "app/model/diff/ChangeDictionary.h"
#include "app/sync/types/EventSource.h"
#include "platform/objectstore/StoreError.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class Context;

// Last writer wins, field by field: for each record and changed key (a nested record's keys as
// "outer.inner"), the origin id of the edit last applied to it, local edits included. An edit changes a key
// only when its id sorts at or after the one recorded (equal: the same edit applied again), so two devices
// that receive concurrent edits in different orders end with the same values. Rows live in the store's
// "EventFieldVersion" table and are written inside the caller's transaction.
class FieldVersions
{
public:
    static QString entityName() { return QStringLiteral("EventFieldVersion"); }
    // Record kinds, as the event's object kinds name them.
    static QString session() { return QStringLiteral("SESSION"); }
    static QString category() { return QStringLiteral("PROJECT"); }
    static QString profile() { return QStringLiteral("PROFILE"); }
    static QString accountSetting() { return QStringLiteral("ACCOUNT_SETTING"); }

    explicit FieldVersions(Context& context) : m_context(context) {}

    struct Claim
    {
        QSet<QString> won;  // recorded at or before the id (equal: this edit applied before)
        bool fresh = false; // some key was recorded before the id, or not at all: the edit is new there
    };
    // The keys of `keys` that `originEventId` wins: those recorded at or before it, or never recorded when
    // `since` (the id the record was made with, if known) sorts at or before it. Each is recorded with it.
    tl::expected<Claim, StoreError> claim(const QString& kind, const QString& recordId,
                                          const QStringList& keys, const QString& originEventId,
                                          const QString& since = {});
    // `changes` with only the keys `originEventId` wins (a nested record member by member; one that keeps no
    // member goes); "id" always stays.
    tl::expected<ChangeDictionary, StoreError> claimChanges(const QString& kind, const QString& recordId,
                                                            const ChangeDictionary& changes,
                                                            const QString& originEventId);
    // The keys of the record recorded after `originEventId`, with the origin id of each.
    tl::expected<QHash<QString, QString>, StoreError> keysAfter(const QString& kind, const QString& recordId,
                                                                const QString& originEventId);
    // Forgets the field versions of a deleted record.
    tl::expected<void, StoreError> forget(const QString& kind, const QString& recordId);

    // A record's deletion and its adds, by their origin ids. An add older than a recorded deletion (one that
    // reached this device after it) does not bring the record back. A session filed in a deleted category
    // before its deletion goes with it; one filed there later (on a device that had not heard of the
    // deletion yet) is kept under the default category.
    tl::expected<void, StoreError> recordDeleted(const QString& kind, const QString& recordId,
                                                 const QString& originEventId);
    tl::expected<void, StoreError> recordAdded(const QString& kind, const QString& recordId,
                                               const QString& originEventId);
    // Deleted by an event later than its last recorded add.
    tl::expected<bool, StoreError> isDeleted(const QString& kind, const QString& recordId);
    // The origin id of the deletion in force (the latest, when no later add undid it); none otherwise.
    tl::expected<std::optional<QString>, StoreError> deletedBy(const QString& kind, const QString& recordId);
    // The stored sessions of the category that were filed there before `originEventId`: by the add that made
    // them, or by the last edit that moved them there. Sessions from before the event log count as earlier.
    tl::expected<QStringList, StoreError> sessionsFiledBefore(const QString& categoryId,
                                                              const QString& originEventId);
    // The stored sessions of the category filed there at or after `originEventId`.
    tl::expected<QStringList, StoreError> sessionsFiledSince(const QString& categoryId,
                                                             const QString& originEventId);

private:
    tl::expected<QStringList, StoreError> sessionsFiled(const QString& categoryId,
                                                        const QString& originEventId, bool before);

    Context& m_context;
};

// The category, profile or account-setting event with the changes it loses to later edits left out, its
// winning keys recorded; a delete forgets its records' keys and records the deletion; an add keeps only the
// records no later deletion undid (a category add undone so becomes an edit of no category). Other events
// come back as they are.
tl::expected<EventSource, StoreError> claimListEvent(Context& context, const EventSource& event);
// A category, profile or account-setting edit claimed earlier, as it stands now: the keys a later edit has
// taken since are left out. Writes nothing unless the versions were emptied meanwhile. Other events come
// back as they are.
tl::expected<EventSource, StoreError> reclaimListEdit(Context& context, const EventSource& event);

} // namespace kairu
