/*
 * Loads the profile list from the defaults store, keeps it in memory with an index by id, and
 * writes it back on each `setProfiles`. Reads of a setting go through `resolve`, which looks up
 * the active profile in the index, then the default profile, and clamps durations on the way out.
 * Stored data that does not decode is copied to the backup key during loading, because the next
 * save overwrites the storage key. The list and the index are replaced together, while the active
 * id is separate and may name a profile that is in neither.
 */
#include "app/settings/profile/SettingModelContainer.h"

#include "app/design/types/ToastManagable.h"
#include "app/model/Localization.h"
#include "app/model/project/StringId.h"
#include "app/settings/Defaults.h"
#include "app/settings/profile/ProfileList.h"
#include "platform/defaults/DefaultsFileFormat.h"
#include "platform/defaults/UserDefaults.h"

#include <QLoggingCategory>

namespace kairu {

Q_LOGGING_CATEGORY(lcProfiles, "kairu.profiles")

namespace {

// Where a container made without a queue (tools and tests) posts its toasts.
ToastManagable& noToasts()
{
    // Static because the container holds its toast queue by reference, so this object has to
    // outlive every container that uses it.
    static NullToastManager none;
    return none;
}

// The settings held in minutes, which `clampedSettingValue` limits; a duration field left out of
// this array is returned as stored.
constexpr UserSettingKeyPath<qint64> durationFields[] = {
    &UserSettingOptional::sessionDuration,
    &UserSettingOptional::shortRestDuration,
    &UserSettingOptional::longRestDuration,
    &UserSettingOptional::longRestIfFocusDurationMoreThan,
    &UserSettingOptional::endingSoonDuration,
    &UserSettingOptional::sessionPresenceDuration,
    &UserSettingOptional::sessionEndOverflowDuration,
    &UserSettingOptional::sessionPauseOverflowDuration,
    &UserSettingOptional::breakEndOverflowDuration,
};

// The entries kept earlier. The first form of the backup, one JSON array of unreadable profiles, gives its
// elements; any other value that stands there is one entry.
QVariantList earlierEntries(const QVariant& earlier)
{
    if (!earlier.isValid())
        return {};
    if (earlier.typeId() == QMetaType::QVariantList)
        return earlier.toList();
    // Bytes holding `[{"a":1},2]` become two entries, one per element. Bytes that are no JSON
    // array fall through and stay one entry, so nothing kept earlier is dropped.
    if (earlier.typeId() == QMetaType::QByteArray) {
        if (const auto parsed = JSONDecoder::parse(earlier.toByteArray()); parsed && parsed->isArray()) {
            QVariantList entries;
            for (const QJsonValue& element : parsed->toArray())
                entries.append(JSONEncoder::serialize(element));
            return entries;
        }
    }
    return {earlier};
}

// Measures the serialized form of a file holding only the backup key, so the format's own overhead
// counts towards the limit and other keys do not.
qsizetype storedSize(const QVariantList& entries)
{
    return defaultsfile::serialize({{SettingModelContainer::BACKUP_KEY, entries}}).size();
}

// Adds `found` after the entries kept earlier, skipping what is kept already. An entry that would take the
// backup past its limit is left out and logged. `why` names the damage for the log.
void keepAside(UserDefaults& defaults, const QVariantList& found, const QString& why)
{
    const QString key = SettingModelContainer::BACKUP_KEY;
    QVariantList kept = earlierEntries(defaults.object(key));
    qsizetype added = 0;
    for (const QVariant& entry : found) {
        // Loading does not rewrite the stored list, so the same damaged data turns up on every
        // start until a save; this check stops it from being added each time.
        if (kept.contains(entry))
            continue;
        kept.append(entry);
        // The size is known only with the entry in place, so it is appended, measured and taken
        // out again if too large. The loop goes on, since a smaller entry after it may still fit.
        if (storedSize(kept) > SettingModelContainer::BACKUP_SIZE_LIMIT) {
            kept.removeLast();
            qCWarning(lcProfiles).noquote()
                << QStringLiteral(
                       "%1 and an entry of %2 bytes cannot be kept: %3 would pass its limit of %4 bytes; "
                       "the next save of the profiles replaces them")
                       .arg(why)
                       .arg(storedSize({entry}))
                       .arg(key)
                       .arg(SettingModelContainer::BACKUP_SIZE_LIMIT);
            continue;
        }
        ++added;
    }
    // With nothing new to keep, the stored backup is not rewritten.
    if (added == 0)
        return;
    if (!defaults.set(key, kept)) {
        qCWarning(lcProfiles).noquote() << QStringLiteral("%1 and cannot be kept under %2").arg(why, key);
        return;
    }
    if (added > 0)
        qCWarning(lcProfiles).noquote() << QStringLiteral("%1; kept under %2").arg(why, key);
}

} // namespace

// For a duration, -5 gives 0 and 20000 gives 10080; a qint64 setting outside `durationFields`
// passes unchanged.
qint64 clampedSettingValue(UserSettingKeyPath<qint64> keyPath, qint64 value)
{
    for (const auto duration : durationFields)
        if (duration == keyPath)
            return std::clamp<qint64>(value, 0, SettingModelContainer::MAX_DURATION_MINUTES);
    return value;
}

const Profile& SettingModelContainer::DEFAULT_PROFILE()
{
    static const Profile profile{.id = Profile::DEFAULT_KEY,
                                 .name = QStringLiteral("Default"),
                                 .condition = std::nullopt,
                                 .setting = userDefaultSettingOptional()};
    return profile;
}

SettingModelContainer::SettingModelContainer(std::shared_ptr<UserDefaults> defaults,
                                             ToastManagable* toastQueue, QObject* parent)
    : QObject(parent), m_defaults(defaults ? std::move(defaults) : Defaults::standard()),
      m_toastQueue(toastQueue ? *toastQueue : noToasts())
{
    load();
}

void SettingModelContainer::load()
{
    // Starting from the built-in profile means that a missing or corrupt stored value still leaves
    // a usable list with a default in it.
    m_profiles = {DEFAULT_PROFILE()};
    const QVariant stored = m_defaults->object(STORAGE_KEY);
    if (stored.isValid()) {
        const std::optional<QByteArray> data = m_defaults->dataForKey(STORAGE_KEY);
        // A value that is present but cannot be had as bytes is treated like bytes that are no
        // list, so it is kept aside too.
        ProfileListDecoding decoded = data ? decodeProfileList(*data) : ProfileListDecoding{{}, {}, true};
        if (decoded.corrupt) {
            // Not a list at all: keep the stored value aside whole before it is ever overwritten.
            keepAside(*m_defaults, {stored}, QStringLiteral("The stored profiles do not read"));
        } else {
            if (!decoded.unreadable.isEmpty()) {
                QVariantList unreadable;
                for (const QJsonValue& element : std::as_const(decoded.unreadable))
                    unreadable.append(JSONEncoder::serialize(element));
                keepAside(*m_defaults, unreadable, QStringLiteral("Some stored profiles do not read"));
            }
            const bool hasDefault = std::any_of(decoded.profiles.begin(), decoded.profiles.end(),
                                                [](const Profile& p) { return p.isDefault(); });
            // Covers an empty array and a default profile that did not decode. The addition is in
            // memory only until the next save.
            if (!hasDefault)
                decoded.profiles.prepend(DEFAULT_PROFILE());
            m_profiles = std::move(decoded.profiles);
        }
    }
    m_byProfileId = keyById(m_profiles);
}

// If encoding fails, the value already stored is left as it was.
void SettingModelContainer::save()
{
    const auto data = encoder().encode(m_profiles);
    if (!data) {
        qCWarning(lcProfiles).noquote() << "Profiles not saved:" << data.error().localizedDescription();
        return;
    }
    m_defaults->setData(STORAGE_KEY, *data);
}

void SettingModelContainer::setProfiles(const QList<Profile>& profiles)
{
    m_profiles = profiles;
    // The index is rebuilt before the signal, so a directly connected slot that looks up a profile
    // by id sees the new list. Rebuilding also drops profiles added through `registerNewProfile`
    // unless they are in `profiles`.
    m_byProfileId = keyById(m_profiles);
    Q_EMIT profilesChanged(m_profiles);
    save();
}

void SettingModelContainer::setCurrentProfileId(const QString& id)
{
    const bool changed = id != m_currentProfileId;
    m_currentProfileId = id;
    // Emitted even when the same id is set again; only the toast depends on a change. The toast
    // takes its name after the assignment, and for an unknown id that is the default profile's
    // name.
    Q_EMIT currentProfileIdChanged(m_currentProfileId);
    if (changed)
        m_toastQueue.add(ToastMessage{
            .title = std::nullopt,
            .message = localized(QStringLiteral("Profile changed to %1"), selectedProfile().name),
            .action = {}});
}

// The reference may point into the index, so do not hold it across `setProfiles`,
// `registerNewProfile` or `reset`.
const Profile& SettingModelContainer::defaultProfile() const
{
    const auto it = m_byProfileId.constFind(Profile::DEFAULT_KEY);
    return it != m_byProfileId.constEnd() ? *it : DEFAULT_PROFILE();
}

// An id without an entry, such as that of a profile just removed from the list, reads as the
// default profile while `currentProfileId` keeps the old id.
const Profile& SettingModelContainer::selectedProfile() const
{
    const auto it = m_byProfileId.constFind(m_currentProfileId);
    return it != m_byProfileId.constEnd() ? *it : defaultProfile();
}

qint64 SettingModelContainer::sessionDurationSecond() const
{
    // The value is already clamped to at most 10080 minutes, so the product is at most 604800; 25
    // minutes give 1500.
    return value(&UserSettingOptional::sessionDuration) * 60;
}

qint64 SettingModelContainer::endingSoonDurationSecond() const
{
    return value(&UserSettingOptional::endingSoonDuration) * 60;
}

// Virtual functions cannot be templates, so each value type has its own overload that forwards to
// the `resolve` template.
qint64 SettingModelContainer::value(UserSettingKeyPath<qint64> keyPath) const
{
    return resolve(keyPath);
}
bool SettingModelContainer::value(UserSettingKeyPath<bool> keyPath) const
{
    return resolve(keyPath);
}
QString SettingModelContainer::value(UserSettingKeyPath<QString> keyPath) const
{
    return resolve(keyPath);
}
QStringList SettingModelContainer::value(UserSettingKeyPath<QStringList> keyPath) const
{
    return resolve(keyPath);
}
WebsiteBlockerType SettingModelContainer::value(UserSettingKeyPath<WebsiteBlockerType> keyPath) const
{
    return resolve(keyPath);
}
QJsonObject SettingModelContainer::value(UserSettingKeyPath<QJsonObject> keyPath) const
{
    return resolve(keyPath);
}

// Searches the list and not the index, so a profile known only through `registerNewProfile` is
// never chosen. Profiles without a condition are skipped.
Profile SettingModelContainer::getProfileByIntention(const QString& intention, const Project& project) const
{
    for (const Profile& profile : m_profiles)
        if (profile.condition && profile.matches(intention, project))
            return profile;
    return defaultProfile();
}

void SettingModelContainer::reset()
{
    m_defaults->removeObject(STORAGE_KEY);
    // This stores the built-in list again under the key just removed. It runs before the id
    // changes, so whoever hears of the new id already finds the new list. The backup key is left
    // alone.
    setProfiles({DEFAULT_PROFILE()});
    m_byProfileId = {{Profile::DEFAULT_KEY, DEFAULT_PROFILE()}};
    setCurrentProfileId(Profile::DEFAULT_KEY);
}

std::optional<Profile>
UpdateSettingModelHandler::updateAndReturnNextProfileIfChanged(const QString& intention,
                                                               const Project& project)
{
    Profile next = m_settingModelContainer.getProfileByIntention(intention, project);
    // Compares ids only, so edits to the active profile's contents do not count as a change.
    // `next` is a copy and stays valid whatever the signal's slots do to the list.
    if (m_settingModelContainer.isSameWithActiveProfile(next))
        return std::nullopt;
    m_settingModelContainer.updateProfile(next);
    return next;
}

} // namespace kairu
