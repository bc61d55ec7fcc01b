/*
 * Turns the stored profiles into what the list page shows and opens the editor sheet on one of
 * them. The rows, the examples switch and the summary are not cached: they read the container at
 * each call, and its profilesChanged is passed on as `changed`, the cue to read them again. Adding
 * goes through the event dispatcher, and the editor opens only after the commit. The description
 * functions turn a rule tree into a single line of text.
 */
#include "app/preferences/ProfileListModel.h"

#include "app/design/ErrorReporting.h"
#include "app/main/types/SheetNavigatable.h"
#include "app/main/types/SheetType.h"
#include "app/model/Localization.h"
#include "app/model/StringHelpers.h"
#include "app/model/project/SettingColorTheme.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/store/StringArraySerializer.h"

#include <algorithm>

namespace kairu {

namespace {

// The sheet gets its own shared copy, so a reference into the store, such as the one
// defaultProfile returns, need not stay valid after this call.
void openEditor(SheetNavigatable& sheets, const Profile& profile)
{
    sheets.navigateToSheet(SheetType::profileDetail(std::make_shared<const Profile>(profile), std::nullopt));
}

QString describeNode(const Condition& node, const QString& condition)
{
    if (const StringConditionPayload* rule = node.stringCondition()) {
        // A category rule's query is a serialized array, so its entries are counted instead of
        // shown: three of them read as "3" and the property's label.
        if (rule->property == SessionQueryProperty::project)
            return QStringLiteral("%1 %2")
                .arg(StringArraySerializer::deserialize(rule->query).size())
                .arg(localizedString(displayKey(SessionQueryProperty::project)));
        return toRawString(displayKey(SessionQueryProperty::intention)) + u' ' + toString(rule->matchType) +
               u' ' + rule->query;
    }
    // A node without a string rule is taken to be a group, which this dereference relies on. Its
    // children are only counted, so nothing recurses and deep trees still give a short text.
    const LogicalConditionPayload& group = *node.logicalCondition();
    return toRawString(displayKey(group.logicalOperator)) + u" (" + QString::number(group.conditions.size()) +
           u' ' + condition + u')';
}

} // namespace

ProfileListModel::ProfileListModel(const Services& services, QObject* parent)
    : QObject(parent), m_services(services)
{
    connect(&m_services.settingModelContainer, &SettingModelContainer::profilesChanged, this,
            &ProfileListModel::changed);
}

QList<ProfileListModel::Row> ProfileListModel::items() const
{
    QList<Row> rows;
    // The position is the number of rows collected so far, so skipping the default profile leaves
    // no gap: a stored order of A, default, B gives A position 0 and B position 1.
    for (const Profile& profile : m_services.settingModelContainer.profiles())
        if (!profile.isDefault())
            rows.append(Row{profile, int(rows.size())});
    return rows;
}

bool ProfileListModel::showsExamples() const
{
    // The default profile and one other make 2, so the examples show; a second one makes 3 and
    // they disappear.
    return m_services.settingModelContainer.profiles().size() < examplesBelowCount;
}

const Profile& ProfileListModel::defaultProfile() const
{
    return m_services.settingModelContainer.defaultProfile();
}

QString ProfileListModel::defaultProfileSummary() const
{
    const std::pair<const char*, UserSettingKeyPath<qint64>> parts[] = {
        {"$session_duration_min", &UserSettingOptional::sessionDuration},
        {"$short_break_min", &UserSettingOptional::shortRestDuration},
        {"$long_break_min", &UserSettingOptional::longRestDuration},
        {"$long_break_after_focus_min", &UserSettingOptional::longRestIfFocusDurationMoreThan}};
    QStringList texts;
    for (const auto& [label, keyPath] : parts) {
        // Read afresh each time: the store may have changed the default profile meanwhile.
        const UserSettingOptional& setting = defaultProfile().setting;
        texts << localizedString(QString::fromLatin1(label)) + u": " +
                     QString::number(setting.fallbackToSystemDefaultValueIfNotExist(keyPath));
    }
    return texts.join(u", ") + u", ...";
}

QString ProfileListModel::tintName(int position)
{
    // The weight stays between 5 and 7: position 1 gives 6 and so "blue600", position 4 gives 9,
    // cut to 7, and a negative position ends at 5.
    const int weight = std::max(5, std::min(position + 5, 7));
    return u"blue" + QString::number(weight) + u"00";
}

std::optional<ui::NamedColor> ProfileListModel::tintColor(int position)
{
    return settingColorTheme(tintName(position));
}

void ProfileListModel::openProfile(const Profile& profile)
{
    openEditor(m_services.appState, profile);
}

void ProfileListModel::openDefaultProfile()
{
    openEditor(m_services.appState, defaultProfile());
}

Profile ProfileListModel::newProfile()
{
    const QString name = localizedString(QStringLiteral("$new_profile"));
    Profile profile;
    // The profile, its root group and its rule each get a separate id, so two profiles made this
    // way share none although their names are equal.
    profile.id = uuidString();
    LogicalConditionPayload root{.id = uuidString(),
                                 .type = LOGICAL_CONDITION_TYPE,
                                 .logicalOperator = LogicalOperator::and_,
                                 .conditions = {}};
    root.conditions.append(StringConditionPayload{.id = uuidString(),
                                                  .type = STRING_CONDITION_TYPE,
                                                  .property = SessionQueryProperty::intention,
                                                  .matchType = MatchType::contains,
                                                  .query = name,
                                                  .caseSensitive = false});
    profile.name = name;
    profile.condition = std::move(root);
    return profile;
}

EventDispatchable::CommitResult ProfileListModel::addProfile()
{
    // The same object is committed and then opened. Calling newProfile a second time would give
    // other ids, and the editor would work on a profile that was not stored.
    const Profile profile = newProfile();
    auto committed = m_services.eventControllerRepository.dispatchWithResult(
        EventObject::Profile(ProfileType::AddProfile{{profile}}));
    // The editor only opens on a profile that is stored: its save edits the stored profile.
    if (!committed) {
        handleErrorToToast(committed.error(), m_services.toastQueue);
        return committed;
    }
    openEditor(m_services.appState, profile);
    return committed;
}

QString toRawString(const QString& key)
{
    return localizedString(key);
}

QString generateProfileDescription(const Profile& profile)
{
    const QString condition = localizedString(QStringLiteral("$condition"));
    // Having no tree and having an empty one differ: a root without conditions still gives its
    // operator followed by "()".
    if (!profile.condition)
        return {};
    const LogicalConditionPayload& root = *profile.condition;
    QStringList parts;
    // For a profile fresh from newProfile there is one part, made of the intention label, the
    // match type and the profile's name, so the line reads as the "and" label with that part in
    // parentheses.
    for (const Condition& node : root.conditions)
        parts << describeNode(node, condition);
    return toRawString(displayKey(root.logicalOperator)) + u" (" + parts.join(u", ") + u')';
}

} // namespace kairu
