#pragma once

#include "platform/codable/EnumText.h"

#include <QString>

namespace kairu {

// The test a rule applies; `in` is the category test, the others test the intention text.
enum class MatchType { startsWith, endsWith, contains, equal, in };

KAIRU_ENUM_TEXT(MatchType, {MatchType::startsWith, "startsWith"}, {MatchType::endsWith, "endsWith"},
                {MatchType::contains, "contains"}, {MatchType::equal, "equal"}, {MatchType::in, "in"})

// How a group combines its children.
enum class LogicalOperator { and_, or_, not_ };

KAIRU_ENUM_TEXT(LogicalOperator, {LogicalOperator::and_, "and"}, {LogicalOperator::or_, "or"},
                {LogicalOperator::not_, "not"})

// What a rule is about.
enum class SessionQueryProperty { intention, project };

KAIRU_ENUM_TEXT(SessionQueryProperty, {SessionQueryProperty::intention, "intention"},
                {SessionQueryProperty::project, "project"})

// The localisation keys under which views show the values.
QString displayKey(MatchType matchType);
QString displayKey(LogicalOperator logicalOperator);
QString displayKey(SessionQueryProperty property);

} // namespace kairu
