/*
 * Tests a profile's rule tree and edits it in place. Each edit handler wraps the root group as a
 * list of one node, runs a list edit on it and stores the first node of the result as the new
 * root.
 */
#include "app/settings/types/Profile.h"

#include "app/model/project/Project.h"

namespace kairu {

bool operator==(const Profile& a, const Profile& b)
{
    return recordEqual(a, b);
}

bool Profile::matches(const QString& intention, const Project& project) const
{
    if (!condition)
        return false;
    if (!project.id.isEmpty())
        return condition->matches(intention, project);
    // `in` rules refuse an empty id, so a copy carries the key that `projectIdsQuery` writes for
    // the default category; the caller's project stays unchanged.
    Project keyed = project;
    keyed.id = Project::DEFAULT_PROJECT_KEY();
    return condition->matches(intention, keyed);
}

void Profile::handleAdd(const QString& nodeId, bool logic)
{
    mutateProfileCondition(recursiveAdd(nodeId, logic, profileLogicalCondition()));
}

void Profile::handleDelete(const QString& nodeId)
{
    mutateProfileCondition(recursiveDelete(nodeId, profileLogicalCondition()));
}

void Profile::handleUpdateString(const QString& nodeId, const StringConditionEdit& edit)
{
    mutateProfileCondition(updateStringConditionsRecursively(profileLogicalCondition(), nodeId, edit));
}

void Profile::handleUpdateConditional(const QString& nodeId, const LogicalConditionEdit& edit)
{
    mutateProfileCondition(updateLogicalConditionsRecursively(profileLogicalCondition(), nodeId, edit));
}

QList<Condition> Profile::profileLogicalCondition() const
{
    if (!condition)
        return {};
    return {Condition(*condition)};
}

void Profile::mutateProfileCondition(const QList<Condition>& conditions)
{
    // Deleting the root itself gives an empty list, so the old tree is kept. A profile without a
    // tree also ends here.
    if (conditions.isEmpty())
        return;
    if (const LogicalConditionPayload* root = conditions.first().logicalCondition())
        condition = *root;
}

} // namespace kairu
