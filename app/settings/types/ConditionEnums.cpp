/*
 * Gives the localisation keys for the condition enums; match types reuse their `toString` text, so
 * changing that text changes their key as well.
 */
#include "app/settings/types/ConditionEnums.h"

namespace kairu {

QString displayKey(MatchType matchType)
{
    return toString(matchType);
}

QString displayKey(LogicalOperator logicalOperator)
{
    switch (logicalOperator) {
    case LogicalOperator::and_:
        return QStringLiteral("And");
    case LogicalOperator::or_:
        return QStringLiteral("Or");
    case LogicalOperator::not_:
        return QStringLiteral("Not");
    }
    // Reached only by a value outside the enumerators, which gets an empty key.
    return {};
}

QString displayKey(SessionQueryProperty property)
{
    switch (property) {
    case SessionQueryProperty::intention:
        return QStringLiteral("$intention");
    case SessionQueryProperty::project:
        return QStringLiteral("$category");
    }
    return {};
}

} // namespace kairu
