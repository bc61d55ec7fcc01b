/*
 * Evaluates a rule tree against an intention and a category, and turns its nodes into JSON and
 * back. `Condition::matches` hands over to the payload the node holds, and a group calls it again
 * for its children, so the walk goes down until rules or empty groups answer. Encoding and
 * decoding split on the same two cases.
 */
#include "app/settings/types/Condition.h"

#include "app/model/project/Project.h"

namespace kairu {

namespace {

// Compared and searched in composed form, so canonically equivalent texts match.
QString composed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

} // namespace

bool StringConditionPayload::matches(const QString& intention, const Project& project) const
{
    // An empty id has to be refused because `contains` is true for an empty needle: every query
    // would then match it.
    if (matchType == MatchType::in) {
        // Ids are matched exactly as stored, whatever `caseSensitive` says.
        if (query.isEmpty() || project.id.isEmpty())
            return false;
        return composed(query).contains(composed(project.id));
    }
    const QString text = composed(caseSensitive ? intention : intention.toLower());
    const QString part = composed(caseSensitive ? query : query.toLower());
    // An empty query passes startsWith and endsWith, fails contains, and equals only an empty
    // intention. A fresh `contains` rule therefore matches nothing until it gets a text.
    switch (matchType) {
    case MatchType::startsWith:
        return part.isEmpty() || text.startsWith(part);
    case MatchType::endsWith:
        return part.isEmpty() || text.endsWith(part);
    case MatchType::contains:
        return !part.isEmpty() && text.contains(part);
    case MatchType::equal:
        return text == part;
    case MatchType::in:
        break;
    }
    return false;
}

bool operator==(const LogicalConditionPayload& a, const LogicalConditionPayload& b)
{
    return recordEqual(a, b);
}

bool LogicalConditionPayload::matches(const QString& intention, const Project& project) const
{
    // `all_of` and `none_of` are true for no children, so without this an empty `and` or `not`
    // group would match every session.
    if (conditions.isEmpty())
        return false;
    const auto matching = [&](const Condition& child) { return child.matches(intention, project); };
    // `not` means that no child matches: with one child true and one false, `or` gives true while
    // `and` and `not` give false.
    switch (logicalOperator) {
    case LogicalOperator::and_:
        return std::all_of(conditions.begin(), conditions.end(), matching);
    case LogicalOperator::or_:
        return std::any_of(conditions.begin(), conditions.end(), matching);
    case LogicalOperator::not_:
        return std::none_of(conditions.begin(), conditions.end(), matching);
    }
    return false;
}

// The reference points into this node's payload, so it must not be kept once the node is destroyed
// or assigned.
const QString& Condition::id() const
{
    return std::visit([](const auto& payload) -> const QString& { return payload.id; }, m_payload);
}

QString Condition::tag() const
{
    // Taken from the case held, not from the payload's `type` text, which is an ordinary field and
    // can differ.
    return isStringCondition() ? STRING_CONDITION_TYPE : LOGICAL_CONDITION_TYPE;
}

bool Condition::matches(const QString& intention, const Project& project) const
{
    return std::visit([&](const auto& payload) { return payload.matches(intention, project); }, m_payload);
}

JsonResult<QJsonValue> JsonCoder<Condition>::encode(const Condition& condition, const CodingContext& context)
{
    auto payload = condition.isStringCondition() ? encodeJson(*condition.stringCondition(), context)
                                                 : encodeJson(*condition.logicalCondition(), context);
    if (!payload)
        return payload;
    // The tag goes first; the payload's own `type` is written over it, as the payload sees itself.
    QJsonObject object{{QStringLiteral("type"), condition.tag()}};
    const QJsonObject fields = payload->toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

JsonResult<Condition> JsonCoder<Condition>::decode(const QJsonValue& json, const CodingContext& context)
{
    // `toObject` gives an empty object for other values, so without this check an array would be
    // reported as lacking a type.
    if (!json.isObject())
        return tl::unexpected(json::detail::typeMismatch("an object", json));
    const QJsonValue type = json.toObject().value(QStringLiteral("type"));
    if (type.isUndefined() || type.isNull())
        return tl::unexpected(CodingError{CodingError::Kind::dataCorrupted, QStringLiteral("DKODW"), {}});
    if (!type.isString())
        return tl::unexpected(json::detail::typeMismatch("a string", type).at(QStringLiteral("type")));
    const QString tag = type.toString();
    // The whole object goes on to the payload decoder, since the payload reads `type` as a field
    // of its own.
    if (tag == STRING_CONDITION_TYPE)
        return decodeJson<StringConditionPayload>(json, context).map([](auto&& p) {
            return Condition(std::move(p));
        });
    if (tag == LOGICAL_CONDITION_TYPE)
        return decodeJson<LogicalConditionPayload>(json, context).map([](auto&& p) {
            return Condition(std::move(p));
        });
    return tl::unexpected(CodingError{CodingError::Kind::dataCorrupted,
                                      QStringLiteral("Invalid condition type: ") + tag,
                                      QStringLiteral("type")});
}

} // namespace kairu
