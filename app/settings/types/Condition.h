#pragma once

#include "app/model/record/RecordFields.h"
#include "app/settings/types/ConditionEnums.h"
#include "platform/codable/Json.h"

#include <QList>
#include <QString>
#include <concepts>
#include <variant>

namespace kairu {

struct Project;
class Condition;

inline const QString STRING_CONDITION_TYPE = QStringLiteral("STRING_CONDITION");
inline const QString LOGICAL_CONDITION_TYPE = QStringLiteral("LOGICAL_CONDITION");

// A node payload: identified within its tree by `id`, tagged by `type`.
template <typename T>
concept ConditionalPayload = requires(const T& t)
{
    {
        t.id
        } -> std::convertible_to<QString>;
    {
        t.type
        } -> std::convertible_to<QString>;
};

// Something that says whether a session with this intention and category is meant.
template <typename T>
concept Matches = JsonRecord<T> && requires(const T& t, const QString& intention, const Project& project)
{
    {
        t.matches(intention, project)
        } -> std::same_as<bool>;
};

// A rule: a leaf that tests the intention text or the category.
struct StringConditionPayload
{
    QString id{};
    QString type = STRING_CONDITION_TYPE;
    SessionQueryProperty property = SessionQueryProperty::intention;
    MatchType matchType = MatchType::contains;
    // For `in`: the category ids joined by ",".
    QString query{};
    bool caseSensitive = false;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("id", &StringConditionPayload::id),
                          field("type", &StringConditionPayload::type),
                          field("property", &StringConditionPayload::property),
                          field("matchType", &StringConditionPayload::matchType),
                          field("query", &StringConditionPayload::query),
                          field("caseSensitive", &StringConditionPayload::caseSensitive)};
    }
    KAIRU_RECORD_EQUALITY(StringConditionPayload)

    // The test is chosen by `matchType` alone; `property` follows it in every tree the editor makes.
    bool matches(const QString& intention, const Project& project) const;
};

// A group: combines its children with and, or or not.
struct LogicalConditionPayload
{
    QString id{};
    QString type = LOGICAL_CONDITION_TYPE;
    LogicalOperator logicalOperator = LogicalOperator::and_;
    QList<Condition> conditions{};

    static constexpr auto jsonFields()
    {
        return std::tuple{field("id", &LogicalConditionPayload::id),
                          field("type", &LogicalConditionPayload::type),
                          field("logicalOperator", &LogicalConditionPayload::logicalOperator),
                          field("conditions", &LogicalConditionPayload::conditions)};
    }
    friend bool operator==(const LogicalConditionPayload& a, const LogicalConditionPayload& b);

    // An empty group matches nothing, whatever its operator.
    bool matches(const QString& intention, const Project& project) const;
};

// One node of a profile's rule tree.
class Condition
{
public:
    Condition(StringConditionPayload payload) : m_payload(std::move(payload)) {}
    Condition(LogicalConditionPayload payload) : m_payload(std::move(payload)) {}

    const QString& id() const;
    // The tag text of the node's case.
    QString tag() const;

    bool isStringCondition() const { return m_payload.index() == 0; }
    bool isLogicalCondition() const { return m_payload.index() == 1; }
    // The payload of that case, or null.
    const StringConditionPayload* stringCondition() const { return std::get_if<0>(&m_payload); }
    StringConditionPayload* stringCondition() { return std::get_if<0>(&m_payload); }
    const LogicalConditionPayload* logicalCondition() const { return std::get_if<1>(&m_payload); }
    LogicalConditionPayload* logicalCondition() { return std::get_if<1>(&m_payload); }

    bool matches(const QString& intention, const Project& project) const;

    friend bool operator==(const Condition& a, const Condition& b) { return a.m_payload == b.m_payload; }

private:
    std::variant<StringConditionPayload, LogicalConditionPayload> m_payload;
};

// A node is one object: its tag under "type" beside the payload's own fields.
template <> struct JsonCoder<Condition>
{
    static JsonResult<QJsonValue> encode(const Condition& condition, const CodingContext& context);
    static JsonResult<Condition> decode(const QJsonValue& json, const CodingContext& context);
};

static_assert(ConditionalPayload<StringConditionPayload> && ConditionalPayload<LogicalConditionPayload>);

} // namespace kairu
