/*
 * Answers typed reads from a map keyed by field name, so a value set through a key path is found
 * again by the same path. Each public overload passes its neutral value and a type name to
 * `answer`, which does the counting and lookup.
 */
#include "app/settings/profile/MockSettingContainer.h"

namespace kairu {

template <typename T>
T MockSettingContainer::answer(UserSettingKeyPath<T> keyPath, std::optional<T> neutral,
                               const char* typeName) const
{
    const QString name = fieldName(keyPath);
    // Counted before the lookup, so reads that fall back to the neutral value count as well.
    ++m_accessCounts[name];
    const auto it = m_mockValues.constFind(name);
    if (it != m_mockValues.constEnd())
        return it->template value<T>();
    // An empty `neutral` marks a type with no fallback; `qFatal` ends the process, so the
    // dereference below is reached only with a value.
    if (!neutral)
        qFatal("Unsupported type: %s", typeName);
    return *neutral;
}

void MockSettingContainer::reset()
{
    m_mockValues.clear();
    m_accessCounts.clear();
}

qint64 MockSettingContainer::value(UserSettingKeyPath<qint64> keyPath) const
{
    return answer<qint64>(keyPath, 0, "Int");
}

bool MockSettingContainer::value(UserSettingKeyPath<bool> keyPath) const
{
    return answer<bool>(keyPath, false, "Bool");
}

QString MockSettingContainer::value(UserSettingKeyPath<QString> keyPath) const
{
    return answer<QString>(keyPath, QString(), "String");
}

QStringList MockSettingContainer::value(UserSettingKeyPath<QStringList> keyPath) const
{
    return answer<QStringList>(keyPath, std::nullopt, "Array<String>");
}

WebsiteBlockerType MockSettingContainer::value(UserSettingKeyPath<WebsiteBlockerType> keyPath) const
{
    return answer<WebsiteBlockerType>(keyPath, std::nullopt, "WebsiteBlockerType");
}

QJsonObject MockSettingContainer::value(UserSettingKeyPath<QJsonObject> keyPath) const
{
    return answer<QJsonObject>(keyPath, std::nullopt, "Dictionary<String, JSON>");
}

} // namespace kairu
