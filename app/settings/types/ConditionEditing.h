#pragma once

#include "app/settings/types/Condition.h"

#include <QStringList>
#include <functional>
#include <optional>

// The edits of a rule tree. Each takes a list of nodes (a group's children, or the root wrapped as one node)
// and gives a new list; the input stays as it was. New nodes get fresh upper-case UUID ids.

namespace kairu {

using StringConditionEdit = std::function<void(StringConditionPayload&)>;
using LogicalConditionEdit = std::function<void(LogicalConditionPayload&)>;

// A new rule (intention contains "", case-insensitive) or a new `and` group holding one such rule.
Condition makeNewCondition(bool logic);

// Appends a new group (`logic`) or rule to every group whose id is `id`; rules never take children.
QList<Condition> recursiveAdd(const QString& id, bool logic, const QList<Condition>& conditions);
// Leaves out every node whose id is `id`, a group with everything below it.
QList<Condition> recursiveDelete(const QString& id, const QList<Condition>& conditions);
// Applies `edit` to every rule whose id is `id`; groups are never changed themselves.
QList<Condition> updateStringConditionsRecursively(const QList<Condition>& conditions, const QString& id,
                                                   const StringConditionEdit& edit);
// Applies `edit` to every group whose id is `id`, then walks every group's (new) children.
QList<Condition> updateLogicalConditionsRecursively(const QList<Condition>& conditions, const QString& id,
                                                    const LogicalConditionEdit& edit);
// The first node in pre-order whose id is `id`.
std::optional<Condition> findById(const QString& id, const QList<Condition>& conditions);

// Sets one field of every rule with the id: `updateStringConditionPropertyRecursively(nodes, id,
// &StringConditionPayload::query, QString("deep"))`.
template <typename V>
QList<Condition> updateStringConditionPropertyRecursively(const QList<Condition>& conditions,
                                                          const QString& id,
                                                          V StringConditionPayload::*keyPath, V value)
{
    return updateStringConditionsRecursively(conditions, id,
                                             [&](StringConditionPayload& rule) { rule.*keyPath = value; });
}

template <typename V>
QList<Condition> updateLogicalConditionPropertyRecursively(const QList<Condition>& conditions,
                                                           const QString& id,
                                                           V LogicalConditionPayload::*keyPath, V value)
{
    return updateLogicalConditionsRecursively(
        conditions, id, [&](LogicalConditionPayload& group) { group.*keyPath = value; });
}

// Moves a rule between the intention and the category, carrying its match type and query along so the two
// always agree: a category rule tests `in` and starts with no category chosen, an intention rule starts as
// `contains` "". Choosing the property the rule already has changes nothing.
QList<Condition> updateStringConditionQueryProperty(const QList<Condition>& conditions, const QString& id,
                                                    SessionQueryProperty property);

// The query of a category rule: the chosen ids joined by ",", the default category's empty id written as
// `Project::DEFAULT_PROJECT_KEY()`; and back, split at commas with white space trimmed.
QString projectIdsQuery(const QStringList& projectIds);
QStringList projectIdsFromQuery(const QString& query);

} // namespace kairu
