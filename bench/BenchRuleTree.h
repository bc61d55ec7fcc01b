#pragma once

#include "app/settings/types/Condition.h"
#include "app/settings/types/Profile.h"

#include <QList>
#include <QString>

namespace kairu::bench {

// A profile whose rule tree is a root holding 30 groups of 9 intention rules: 301 nodes, the size the profile
// editor's benchmarks measure against.
inline Profile bigRuleTreeProfile(const QString& id)
{
    QList<Condition> groups;
    for (int g = 0; g < 30; ++g) {
        QList<Condition> rules;
        for (int r = 0; r < 9; ++r)
            rules << StringConditionPayload{u"r%1-%2"_qs.arg(g).arg(r),      STRING_CONDITION_TYPE,
                                            SessionQueryProperty::intention, MatchType::contains,
                                            u"focus %1"_qs.arg(r),           false};
        groups << LogicalConditionPayload{u"g%1"_qs.arg(g), LOGICAL_CONDITION_TYPE, LogicalOperator::or_,
                                          rules};
    }
    Profile profile;
    profile.id = id;
    profile.name = u"Big"_qs;
    profile.condition =
        LogicalConditionPayload{u"root"_qs, LOGICAL_CONDITION_TYPE, LogicalOperator::and_, groups};
    return profile;
}

} // namespace kairu::bench
