/*
 * Decides which parts of an event still count when events arrive out of order, by storing for a
 * record's field the id of the latest event that set it. An event claims its keys and wins those
 * whose stored id is not greater than its own; the payload is then cut down to the winners. Adds
 * and deletions are marks in the same table, and the later of the two decides whether a record is
 * gone. `claimListEvent` applies these steps by payload type, reading and writing through the
 * context.
 */
#include "app/sync/FieldVersions.h"

#include "platform/objectstore/Context.h"
#include "platform/objectstore/StoredValue.h"

#include <QJsonObject>
#include <QSqlQuery>

namespace kairu {

namespace {

const QString idKey = QStringLiteral("id");
// The leading "#" keeps the two marks apart from field keys in the same table. `forget` and
// `keysAfter` filter on it, so a new mark needs the prefix too.
const QString deletedKey = QStringLiteral("#deleted");
const QString addedKey = QStringLiteral("#added");

// A nested record's change: every member a value.
ChangeDictionary nestedChanges(const QJsonObject& members)
{
    ChangeDictionary nested;
    for (auto m = members.begin(); m != members.end(); ++m)
        nested.insert(m.key(), m.value());
    return nested;
}

// The leaf keys of a change: a nested record's members as "outer.inner".
void leafKeys(const QString& prefix, const ChangeDictionary& changes, QStringList& out)
{
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (prefix.isEmpty() && it.key() == idKey)
            continue;
        const QString key = prefix.isEmpty() ? it.key() : prefix + u'.' + it.key();
        // An object is descended into instead of being listed itself. A change of id, title and
        // goal {hours, unit} gives title, goal.hours and goal.unit; an empty object gives no key.
        if (it->has_value() && (*it)->isObject()) {
            const ChangeDictionary nested = nestedChanges((*it)->toObject());
            leafKeys(key, nested, out);
        } else {
            out << key;
        }
    }
}

// `changes` with only the leaf keys in `won`.
ChangeDictionary keepWon(const QString& prefix, const ChangeDictionary& changes, const QSet<QString>& won)
{
    ChangeDictionary kept;
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        // The id is kept without a claim, so a change that lost all its fields still names its
        // record.
        if (prefix.isEmpty() && it.key() == idKey) {
            kept.insert(it.key(), *it);
            continue;
        }
        // This has to build the key exactly as `leafKeys` does, or a won key would not be found in
        // `won`.
        const QString key = prefix.isEmpty() ? it.key() : prefix + u'.' + it.key();
        if (it->has_value() && (*it)->isObject()) {
            const ChangeDictionary nested = nestedChanges((*it)->toObject());
            const ChangeDictionary keptNested = keepWon(key, nested, won);
            // A nested record with no winning member is dropped whole. If goal.hours lost and
            // goal.unit won, goal is kept with unit alone.
            if (keptNested.isEmpty())
                continue;
            QJsonObject object;
            for (auto n = keptNested.begin(); n != keptNested.end(); ++n)
                object.insert(n.key(), n->value_or(QJsonValue(QJsonValue::Null)));
            kept.insert(it.key(), QJsonValue(object));
        } else if (won.contains(key)) {
            kept.insert(it.key(), *it);
        }
    }
    return kept;
}

QString text(const std::optional<QJsonValue>& value)
{
    // A missing or non-string id gives the empty text, and the versions are then kept under that.
    return value && value->isString() ? value->toString() : QString();
}

// Records the add; whether a later deletion already undid it.
tl::expected<bool, StoreError> recordAddAndCheck(FieldVersions& versions, const QString& kind,
                                                 const QString& recordId, const QString& originEventId)
{
    // The add goes in first, so that the check weighs it against the stored deletion. With a
    // deletion by "5", an add by "7" gives false and one by "3" gives true.
    return versions.recordAdded(kind, recordId, originEventId).and_then([&] {
        return versions.isDeleted(kind, recordId);
    });
}

} // namespace

// Reads the record's stored versions in one query, then settles each key by comparing event ids as
// text. A key without a stored version counts as last set by `since`. `won` holds the keys this
// event may apply; `fresh` says whether at least one of them was newly written, which tells a
// first claim from a repeated one.
tl::expected<FieldVersions::Claim, StoreError>
FieldVersions::claim(const QString& kind, const QString& recordId, const QStringList& keys,
                     const QString& originEventId, const QString& since)
{
    Claim claimed;
    if (keys.isEmpty())
        return claimed;
    QHash<QString, QString> recorded;
    auto read = m_context.selectBound(
        QStringLiteral(
            "SELECT key, originEventId FROM EventFieldVersion WHERE objectId = ? AND recordId = ?"),
        [&](NativeStatement& query) {
            query.bindText(0, kind);
            query.bindText(1, recordId);
        },
        [&recorded](const NativeStatement& row) { recorded.insert(row.text(0), row.text(1)); });
    if (!read)
        return tl::unexpected(read.error());
    for (const QString& key : keys) {
        const QString last = recorded.value(key, since);
        // With "5" stored for a key, event "3" loses it, "5" wins it again without a write, and
        // "7" wins it and is stored. The tie has to win, or handling the same event twice would
        // drop its own changes.
        if (originEventId < last)
            continue;
        claimed.won.insert(key);
        if (originEventId == last)
            continue;
        claimed.fresh = true;
        auto written = m_context.changeBound(
            entityName(),
            QStringLiteral(
                "INSERT OR REPLACE INTO EventFieldVersion (objectId, recordId, key, originEventId) "
                "VALUES (?, ?, ?, ?)"),
            [&](NativeStatement& row) {
                row.bindText(0, kind);
                row.bindText(1, recordId);
                row.bindText(2, key);
                row.bindText(3, originEventId);
            });
        if (!written)
            return tl::unexpected(written.error());
    }
    return claimed;
}

// Claims the change by its leaf keys, so two events that set different members of one nested
// record can both keep their part. The call writes the versions it wins; it is not a mere test of
// what would win.
tl::expected<ChangeDictionary, StoreError> FieldVersions::claimChanges(const QString& kind,
                                                                       const QString& recordId,
                                                                       const ChangeDictionary& changes,
                                                                       const QString& originEventId)
{
    QStringList keys;
    leafKeys(QString(), changes, keys);
    auto won = claim(kind, recordId, keys, originEventId);
    if (!won)
        return tl::unexpected(won.error());
    return keepWon(QString(), changes, won->won);
}

// Takes strictly later versions only, so keys held by `originEventId` itself are left out. The
// result maps a key to the event that holds it.
tl::expected<QHash<QString, QString>, StoreError>
FieldVersions::keysAfter(const QString& kind, const QString& recordId, const QString& originEventId)
{
    QHash<QString, QString> keys;
    // Asked for every session a replay or another device's history adds: bound straight through SQLite.
    auto read = m_context.selectBound(
        QStringLiteral("SELECT key, originEventId FROM EventFieldVersion WHERE objectId = ? AND recordId = ? "
                       "AND originEventId > ? AND key NOT LIKE '#%'"),
        [&](NativeStatement& query) {
            query.bindText(0, kind);
            query.bindText(1, recordId);
            query.bindText(2, originEventId);
        },
        [&keys](const NativeStatement& row) { keys.insert(row.text(0), row.text(1)); });
    if (!read)
        return tl::unexpected(read.error());
    return keys;
}

// Removes the field versions only, so `deletedBy` answers as before. The next claim on a removed
// key starts from its `since` again.
tl::expected<void, StoreError> FieldVersions::forget(const QString& kind, const QString& recordId)
{
    // The category's deletion and adds ("#" keys) stay.
    auto deleted = m_context.change(
        entityName(),
        QStringLiteral(
            "DELETE FROM EventFieldVersion WHERE objectId = ? AND recordId = ? AND key NOT LIKE '#%'"),
        {toStoredText(kind), toStoredText(recordId)});
    if (!deleted)
        return tl::unexpected(deleted.error());
    return {};
}

// Goes through `claim`, so an older deletion that arrives late leaves a newer mark in place.
// Whether it won is not reported.
tl::expected<void, StoreError> FieldVersions::recordDeleted(const QString& kind, const QString& recordId,
                                                            const QString& originEventId)
{
    return claim(kind, recordId, {deletedKey}, originEventId).map([](const Claim&) {});
}

tl::expected<void, StoreError> FieldVersions::recordAdded(const QString& kind, const QString& recordId,
                                                          const QString& originEventId)
{
    return claim(kind, recordId, {addedKey}, originEventId).map([](const Claim&) {});
}

tl::expected<std::optional<QString>, StoreError> FieldVersions::deletedBy(const QString& kind,
                                                                          const QString& recordId)
{
    QString deletedBy;
    QString addedBy;
    // Asked for every session a reply adds. The record's few keys are read and picked here: with the two
    // keys in the query, SQLite built a temporary index of them on every call, which cost more than the read.
    auto read = m_context.selectBound(
        QStringLiteral(
            "SELECT key, originEventId FROM EventFieldVersion WHERE objectId = ? AND recordId = ?"),
        [&](NativeStatement& query) {
            query.bindText(0, kind);
            query.bindText(1, recordId);
        },
        [&](const NativeStatement& row) {
            const QString key = row.text(0);
            if (key == deletedKey)
                deletedBy = row.text(1);
            else if (key == addedKey)
                addedBy = row.text(1);
        });
    if (!read)
        return tl::unexpected(read.error());
    // The deletion stands unless a strictly later add exists. Deletion "5" with add "7" gives
    // none; with add "3", add "5" or no add it gives "5".
    if (deletedBy.isEmpty() || addedBy > deletedBy)
        return std::optional<QString>();
    return std::optional<QString>(deletedBy);
}

tl::expected<bool, StoreError> FieldVersions::isDeleted(const QString& kind, const QString& recordId)
{
    return deletedBy(kind, recordId).map([](const std::optional<QString>& id) { return id.has_value(); });
}

// Lists the sessions now in the category by the event that put them there: with `before` those
// below `originEventId`, otherwise those at or above it.
tl::expected<QStringList, StoreError> FieldVersions::sessionsFiled(const QString& categoryId,
                                                                   const QString& originEventId, bool before)
{
    // A session is stored under the id of the add that made it; an id of another form predates the log.
    QStringList ids;
    // The left join keeps sessions without a stored project_id version. For those the session's
    // own id stands in when it starts with fourteen digits and a dot; otherwise the empty text
    // does, which sorts below any non-empty event id and so puts the session on the before side.
    // The values are bound in the order of the question marks, and only the operator is put in as
    // text.
    auto read = m_context.select(
        QStringLiteral(
            "SELECT s.id FROM SessionTask s LEFT JOIN EventFieldVersion v ON v.objectId = ? AND "
            "v.recordId = s.id AND v.key = 'project_id' WHERE s.projectId = ? AND COALESCE(v.originEventId, "
            "CASE WHEN s.id GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9].*' "
            "THEN s.id ELSE '' END) %1 ?")
            .arg(before ? u"<" : u">="),
        {toStoredText(session()), toStoredText(categoryId), toStoredText(originEventId)},
        [&ids](const QSqlQuery& row) { ids << row.value(0).toString(); });
    if (!read)
        return tl::unexpected(read.error());
    return ids;
}

tl::expected<QStringList, StoreError> FieldVersions::sessionsFiledBefore(const QString& categoryId,
                                                                         const QString& originEventId)
{
    return sessionsFiled(categoryId, originEventId, true);
}

// Includes a session filed by `originEventId` itself, which `sessionsFiledBefore` leaves out.
tl::expected<QStringList, StoreError> FieldVersions::sessionsFiledSince(const QString& categoryId,
                                                                        const QString& originEventId)
{
    return sessionsFiled(categoryId, originEventId, false);
}

// Copies the event and replaces only its payload, so the ids stay as they were. Edits keep just
// the fields they win, adds are checked against stored deletions, and deletions come back
// unchanged once the versions are updated. On a store error it returns at once and does not itself
// undo claims already written.
tl::expected<EventSource, StoreError> claimListEvent(Context& context, const EventSource& event)
{
    FieldVersions versions(context);
    const QString& id = event.originEventId;
    EventSource claimed = event;
    if (const ProjectType* project = event.payload.project()) {
        if (const auto* added = project->get<ProjectType::AddProject>()) {
            auto undone = recordAddAndCheck(versions, FieldVersions::category(), added->project.id, id);
            if (!undone)
                return tl::unexpected(undone.error());
            // An add that a later deletion undid becomes an edit of no projects, so the caller
            // still gets an event, with nothing in it to apply.
            if (*undone)
                claimed.payload = EventObject::Project(ProjectType::EditProjects{{}});
        } else if (const auto* edited = project->get<ProjectType::EditProject>()) {
            auto kept = versions.claimChanges(FieldVersions::category(), text(edited->changes.value(idKey)),
                                              edited->changes, id);
            if (!kept)
                return tl::unexpected(kept.error());
            claimed.payload = EventObject::Project(ProjectType::EditProject{*kept});
        } else if (const auto* list = project->get<ProjectType::EditProjects>()) {
            QList<OptionalProject> kept;
            for (const OptionalProject& partial : list->projects) {
                // Only fields present in the partial are claimed. These key texts are stored with
                // the versions, so renaming one would lose touch with the rows already written
                // under it.
                QStringList keys;
                if (partial.title)
                    keys << QStringLiteral("title");
                if (partial.order)
                    keys << QStringLiteral("order");
                if (partial.status)
                    keys << QStringLiteral("status");
                if (partial.hexColor)
                    keys << QStringLiteral("hex_color");
                auto won = versions.claim(FieldVersions::category(), partial.id, keys, id);
                if (!won)
                    return tl::unexpected(won.error());
                // Starts with the id alone and takes back the fields that won, so a partial that
                // lost them all stays in the list but sets nothing.
                OptionalProject winning{partial.id};
                if (won->won.contains(QStringLiteral("title")))
                    winning.title = partial.title;
                if (won->won.contains(QStringLiteral("order")))
                    winning.order = partial.order;
                if (won->won.contains(QStringLiteral("status")))
                    winning.status = partial.status;
                if (won->won.contains(QStringLiteral("hex_color")))
                    winning.hexColor = partial.hexColor;
                kept << winning;
            }
            claimed.payload = EventObject::Project(ProjectType::EditProjects{kept});
        } else if (const auto* deleted = project->get<ProjectType::DeleteProject>()) {
            // Its deletion itself is recorded with the sessions it takes along.
            if (auto forgotten = versions.forget(FieldVersions::category(), deleted->payload.id); !forgotten)
                return tl::unexpected(forgotten.error());
        }
    } else if (const ProfileType* profile = event.payload.profile()) {
        if (const auto* added = profile->get<ProfileType::AddProfile>()) {
            QList<Profile> kept;
            for (const Profile& one : added->profiles) {
                // Profiles are weighed one by one, so one that was deleted later is dropped while
                // the others of the same event stay.
                auto undone = recordAddAndCheck(versions, FieldVersions::profile(), one.id, id);
                if (!undone)
                    return tl::unexpected(undone.error());
                if (!*undone)
                    kept << one;
            }
            if (kept.size() != added->profiles.size())
                claimed.payload = EventObject::Profile(ProfileType::AddProfile{kept});
        } else if (const auto* edited = profile->get<ProfileType::EditProfile>()) {
            QList<ChangeDictionary> kept;
            for (const ChangeDictionary& changes : edited->changes) {
                // An entry names its own record by its id. One that lost its fields still stays in
                // the list, so the number and order of entries don't change.
                auto won =
                    versions.claimChanges(FieldVersions::profile(), text(changes.value(idKey)), changes, id);
                if (!won)
                    return tl::unexpected(won.error());
                kept << *won;
            }
            claimed.payload = EventObject::Profile(ProfileType::EditProfile{kept});
        } else if (const auto* deleted = profile->get<ProfileType::DeleteProfile>()) {
            for (const QString& profileId : deleted->payload.ids) {
                if (profileId == Profile::DEFAULT_KEY)
                    continue; // never deleted, so its edits keep their versions
                if (auto forgotten = versions.forget(FieldVersions::profile(), profileId); !forgotten)
                    return tl::unexpected(forgotten.error());
                // The mark outlives the field versions: an older add of this profile that arrives
                // afterwards meets it and is undone.
                if (auto recorded = versions.recordDeleted(FieldVersions::profile(), profileId, id);
                    !recorded)
                    return tl::unexpected(recorded.error());
            }
        }
    } else if (const SettingType* setting = event.payload.accountSetting()) {
        if (const auto* edited = setting->get<SettingType::EditSetting>()) {
            // The account settings share one set of versions under an empty record id.
            auto kept =
                versions.claimChanges(FieldVersions::accountSetting(), QString(), edited->changes, id);
            if (!kept)
                return tl::unexpected(kept.error());
            claimed.payload = EventObject::AccountSetting(SettingType::EditSetting{*kept});
        }
    }
    return claimed;
}

// Relies on the tie winning in `claim`: an edit gets back the keys it still holds and loses those
// a later event took. If "5" set title and order and "7" then took title, reclaiming "5" leaves
// order alone.
tl::expected<EventSource, StoreError> reclaimListEdit(Context& context, const EventSource& event)
{
    const ProjectType* project = event.payload.project();
    const ProfileType* profile = event.payload.profile();
    const bool edit = (project && (project->get<ProjectType::EditProject>() ||
                                   project->get<ProjectType::EditProjects>())) ||
                      (profile && profile->get<ProfileType::EditProfile>()) || event.payload.accountSetting();
    // Adds and deletes carry no versioned keys; claiming a delete again would forget what came after it.
    if (!edit)
        return event;
    return claimListEvent(context, event);
}

} // namespace kairu
