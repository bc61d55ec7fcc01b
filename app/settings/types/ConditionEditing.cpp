/*
 * Builds and edits rule trees as values. Each edit goes through a list of nodes, calls itself on
 * the children of groups and puts the edited list back into its own copy of the group. Nodes are
 * found by id alone, and the pointer getters tell rules from groups by giving null for the other
 * case. The last two functions convert between category ids and the query text of an `in` rule.
 */
#include "app/settings/types/ConditionEditing.h"

#include "app/model/project/Project.h"

#include <QUuid>

namespace kairu {

namespace {

// Ids are compared as exact text, so an id written in lower case would not find its node.
QString freshId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

StringConditionPayload newRule()
{
    return StringConditionPayload{.id = freshId(),
                                  .type = STRING_CONDITION_TYPE,
                                  .property = SessionQueryProperty::intention,
                                  .matchType = MatchType::contains,
                                  .query = QString(),
                                  .caseSensitive = false};
}

// The node is tested before its children, and returning true ends the search at every level, so
// later nodes with the same id are not looked at.
bool findInto(const QString& id, const QList<Condition>& conditions, std::optional<Condition>& found)
{
    for (const Condition& node : conditions) {
        if (node.id() == id) {
            found = node;
            return true;
        }
        if (const auto* group = node.logicalCondition(); group && findInto(id, group->conditions, found))
            return true;
    }
    return false;
}

} // namespace

// A fresh rule has an empty `contains` query and matches nothing, so a new group matches nothing
// either until its rule is filled in.
Condition makeNewCondition(bool logic)
{
    if (!logic)
        return newRule();
    return LogicalConditionPayload{.id = freshId(),
                                   .type = LOGICAL_CONDITION_TYPE,
                                   .logicalOperator = LogicalOperator::and_,
                                   .conditions = {newRule()}};
}

QList<Condition> recursiveAdd(const QString& id, bool logic, const QList<Condition>& conditions)
{
    QList<Condition> result = conditions;
    for (Condition& node : result) {
        LogicalConditionPayload* group = node.logicalCondition();
        if (!group)
            continue;
        // A matching group takes the new node at its end and is not searched below. Adding a fresh
        // rule to an `and` group stops that group from matching until the rule has a query.
        if (group->id == id)
            group->conditions.append(makeNewCondition(logic));
        else
            group->conditions = recursiveAdd(id, logic, group->conditions);
    }
    return result;
}

QList<Condition> recursiveDelete(const QString& id, const QList<Condition>& conditions)
{
    QList<Condition> result;
    result.reserve(conditions.size());
    for (const Condition& node : conditions) {
        if (node.id() == id)
            continue;
        // The copy is appended first and then edited inside `result`, which leaves the input's
        // children alone. Deleting b from a group of b and c leaves c; deleting c as well leaves
        // an empty group, which matches nothing.
        result.append(node);
        if (LogicalConditionPayload* group = result.last().logicalCondition())
            group->conditions = recursiveDelete(id, group->conditions);
    }
    return result;
}

QList<Condition> updateStringConditionsRecursively(const QList<Condition>& conditions, const QString& id,
                                                   const StringConditionEdit& edit)
{
    QList<Condition> result = conditions;
    for (Condition& node : result) {
        if (StringConditionPayload* rule = node.stringCondition()) {
            if (rule->id == id)
                edit(*rule);
        } else if (LogicalConditionPayload* group = node.logicalCondition()) {
            group->conditions = updateStringConditionsRecursively(group->conditions, id, edit);
        }
    }
    return result;
}

QList<Condition> updateLogicalConditionsRecursively(const QList<Condition>& conditions, const QString& id,
                                                    const LogicalConditionEdit& edit)
{
    QList<Condition> result = conditions;
    for (Condition& node : result) {
        LogicalConditionPayload* group = node.logicalCondition();
        if (!group)
            continue;
        if (group->id == id)
            edit(*group);
        // Walked after the edit and also below a group that matched, so children the edit has just
        // put in are visited too.
        group->conditions = updateLogicalConditionsRecursively(group->conditions, id, edit);
    }
    return result;
}

std::optional<Condition> findById(const QString& id, const QList<Condition>& conditions)
{
    std::optional<Condition> found;
    findInto(id, conditions, found);
    return found;
}

QList<Condition> updateStringConditionQueryProperty(const QList<Condition>& conditions, const QString& id,
                                                    SessionQueryProperty property)
{
    return updateStringConditionsRecursively(conditions, id, [&](StringConditionPayload& rule) {
        // Without this return, choosing the same property again would wipe the query and reset the
        // match type.
        if (rule.property == property)
            return;
        rule.property = property;
        // `matches` looks only at the match type, so it has to change with the property. A rule
        // `contains` "deep" moved to the category becomes `in` "".
        rule.matchType = property == SessionQueryProperty::project ? MatchType::in : MatchType::contains;
        rule.query.clear();
    });
}

QString projectIdsQuery(const QStringList& projectIds)
{
    QStringList ids;
    ids.reserve(projectIds.size());
    // A lone empty id would join to an empty query, which reads back as no category chosen. Ids
    // must not contain a comma, as nothing escapes it.
    for (const QString& id : projectIds)
        ids << (id.isEmpty() ? Project::DEFAULT_PROJECT_KEY() : id);
    return ids.join(u',');
}

QStringList projectIdsFromQuery(const QString& query)
{
    // Splitting an empty text gives one empty part, not an empty list.
    if (query.isEmpty())
        return {};
    QStringList ids = query.split(u',');
    // " a1, b2" gives "a1" and "b2". The default category comes back as its key, not as an empty
    // id.
    for (QString& id : ids)
        id = id.trimmed();
    return ids;
}

} // namespace kairu
