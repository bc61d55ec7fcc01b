#pragma once

#include "app/settings/types/Condition.h"
#include "app/settings/types/ConditionEditing.h"
#include "app/settings/types/UserSettingOptional.h"

#include <optional>

namespace kairu {

struct Project;

// A named set of setting overrides with the rule tree that says when it applies.
struct Profile
{
    inline static const QString DEFAULT_KEY = QStringLiteral("__DEFAULT__");

    QString id{};
    QString name{};
    // The root group; a profile without one never matches.
    std::optional<LogicalConditionPayload> condition{};
    UserSettingOptional setting{};

    static constexpr bool isDiffable = true;
    static constexpr auto jsonFields()
    {
        return std::tuple{field("id", &Profile::id), field("name", &Profile::name),
                          field("condition", &Profile::condition), field("setting", &Profile::setting)};
    }
    friend bool operator==(const Profile& a, const Profile& b);

    bool isDefault() const { return id == DEFAULT_KEY; }

    // The default category's empty id is asked for as `Project::DEFAULT_PROJECT_KEY()`.
    bool matches(const QString& intention, const Project& project) const;

    // Tree edits in place. A profile without a tree stays as it is.
    void handleAdd(const QString& nodeId, bool logic);
    void handleDelete(const QString& nodeId);
    void handleUpdateString(const QString& nodeId, const StringConditionEdit& edit);
    void handleUpdateConditional(const QString& nodeId, const LogicalConditionEdit& edit);

    template <typename V>
    void handleUpdateStringRecursively(const QString& nodeId, V StringConditionPayload::*keyPath, V value)
    {
        handleUpdateString(nodeId, [&](StringConditionPayload& rule) { rule.*keyPath = value; });
    }
    template <typename V>
    void handleUpdateConditionalRecursively(const QString& nodeId, V LogicalConditionPayload::*keyPath,
                                            V value)
    {
        handleUpdateConditional(nodeId, [&](LogicalConditionPayload& group) { group.*keyPath = value; });
    }

    // The root wrapped as one node, as the list edits take it; empty without a tree.
    QList<Condition> profileLogicalCondition() const;
    // The first node becomes the root when it is a group; otherwise nothing changes.
    void mutateProfileCondition(const QList<Condition>& conditions);
};

} // namespace kairu
