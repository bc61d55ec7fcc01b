#pragma once

#include "app/settings/profile/SettingModelContainable.h"

#include <QHash>
#include <QVariant>

namespace kairu {

// A stand-in for previews and tests: answers what was set with `setMockValue`, else 0, "" or false, and
// counts every read per setting.
class MockSettingContainer final : public SettingModelContainable
{
public:
    template <typename T> void setMockValue(const T& value, UserSettingKeyPath<T> keyPath)
    {
        m_mockValues.insert(fieldName(keyPath), QVariant::fromValue(value));
    }
    template <typename T> int getAccessCount(UserSettingKeyPath<T> keyPath) const
    {
        return m_accessCounts.value(fieldName(keyPath));
    }
    const QHash<QString, QVariant>& mockValues() const { return m_mockValues; }
    const QHash<QString, int>& accessCounts() const { return m_accessCounts; }
    void reset();

    qint64 value(UserSettingKeyPath<qint64> keyPath) const override;
    bool value(UserSettingKeyPath<bool> keyPath) const override;
    QString value(UserSettingKeyPath<QString> keyPath) const override;
    // Settings of these types have no neutral answer: reading one that was not set is a programming error.
    QStringList value(UserSettingKeyPath<QStringList> keyPath) const override;
    WebsiteBlockerType value(UserSettingKeyPath<WebsiteBlockerType> keyPath) const override;
    QJsonObject value(UserSettingKeyPath<QJsonObject> keyPath) const override;

private:
    template <typename T>
    T answer(UserSettingKeyPath<T> keyPath, std::optional<T> neutral, const char* typeName) const;

    QHash<QString, QVariant> m_mockValues;
    mutable QHash<QString, int> m_accessCounts;
};

} // namespace kairu
