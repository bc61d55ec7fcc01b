/*
 * Reads the id from a change dictionary and lays such dictionaries over JSON objects. merge works
 * on a copy of the base and calls itself where both sides hold an object, so members the change
 * does not name survive at each depth.
 */
#include "app/model/diff/ChangeDictionary.h"

namespace kairu {

std::optional<QString> id(const ChangeDictionary& changes)
{
    const auto it = changes.constFind(QStringLiteral("id"));
    // The order matters: each test makes the next one's access valid. A removal mark or a
    // non-string id counts as no id.
    if (it == changes.constEnd() || !it->has_value() || !(*it)->isString())
        return std::nullopt;
    return (*it)->toString();
}

QString trimmingPrefix(const QString& text, const QString& prefix)
{
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

QJsonObject merge(const QJsonObject& base, const ChangeDictionary& changes)
{
    QJsonObject out = base;
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (!it->has_value()) {
            out.remove(it.key());
            continue;
        }
        const QJsonValue& change = **it;
        const auto existing = out.constFind(it.key());
        if (existing != out.constEnd() && existing->isObject() && change.isObject()) {
            // Inside a nested change every member is a value: null there sets null, it never removes.
            ChangeDictionary nested;
            // For example, {"x": 1, "y": 2} changed by {"x": null} becomes {"x": null, "y": 2}.
            const QJsonObject members = change.toObject();
            for (auto m = members.begin(); m != members.end(); ++m)
                nested.insert(m.key(), m.value());
            out.insert(it.key(), merge(existing->toObject(), nested));
        } else {
            // Without an object on both sides the new value replaces the old one whole; arrays are
            // not merged by element.
            out.insert(it.key(), change);
        }
    }
    return out;
}

} // namespace kairu
