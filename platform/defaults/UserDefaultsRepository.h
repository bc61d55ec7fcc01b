#pragma once

#include "platform/codable/Json.h"
#include "platform/defaults/Repository.h"
#include "platform/defaults/UserDefaults.h"

#include <QMap>

#include <cmath>
#include <functional>
#include <memory>

namespace kairu {

namespace defaults::detail {

// A value written directly with a typed setter, taken as T when it already is one: a Bool for bool, a text
// for QString, a number for a numeric T (a whole number only for an integer T; a Double read as float is
// narrowed), a date, data, a dictionary whose values are all texts for a map of texts (as a settings file
// written by hand or by another edition holds one). Records, lists and enumerations have no such plain form.
template <typename T> std::optional<T> plainValue(const QVariant& stored)
{
    const int type = stored.typeId();
    if constexpr (std::is_same_v<T, bool>) {
        if (type == QMetaType::Bool)
            return stored.toBool();
    } else if constexpr (std::is_same_v<T, QString>) {
        if (type == QMetaType::QString)
            return stored.toString();
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        if (type == QMetaType::QByteArray)
            return stored.toByteArray();
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        if (type == QMetaType::QDateTime)
            return stored.toDateTime();
    } else if constexpr (std::is_integral_v<T>) {
        if (type == QMetaType::LongLong) {
            const qint64 i = stored.toLongLong();
            if (i >= qint64(std::numeric_limits<T>::min()) && i <= qint64(std::numeric_limits<T>::max()))
                return T(i);
        } else if (type == QMetaType::Double) {
            const double d = stored.toDouble();
            // The upper bound is exclusive: double(max) may round up past the range.
            if (std::trunc(d) == d && d >= double(std::numeric_limits<T>::min()) &&
                d < double(std::numeric_limits<T>::max()) + 1.0)
                return T(d);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (type == QMetaType::LongLong || type == QMetaType::Double)
            return T(stored.toDouble());
    } else if constexpr (std::is_same_v<T, QMap<QString, QString>>) {
        if (type != QMetaType::QVariantMap)
            return std::nullopt;
        const QVariantMap dictionary = stored.toMap();
        T texts;
        for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
            if (it.value().typeId() != QMetaType::QString)
                return std::nullopt;
            texts.insert(it.key(), it.value().toString());
        }
        return texts;
    }
    return std::nullopt;
}

} // namespace defaults::detail

namespace defaults {

// A step a repository runs after the value encoded and before it replaces what is stored (keeping the
// present value aside, say); an error stops the save with nothing replaced.
using BeforeReplace = std::function<SaveResult()>;

// The one way a repository stores its value as JSON data under `key`: a value the shared coder refuses, a
// failing `beforeReplace` or a write the domain refuses leaves what is stored as it was and gives why.
SaveResult storeEncoded(UserDefaults& userDefaults, const QString& key, const JsonResult<QByteArray>& encoded,
                        const BeforeReplace& beforeReplace = {});

template <typename T>
SaveResult storeJson(UserDefaults& userDefaults, const QString& key, const T& value,
                     const BeforeReplace& beforeReplace = {})
{
    return storeEncoded(userDefaults, key, encoder().encode(value), beforeReplace);
}

} // namespace defaults

// A value stored under `key` as JSON data (snake-case keys, ISO-8601 dates); nothing when the key is absent,
// holds no data, or the data does not decode as T. A plain value stored directly is not taken.
template <typename T> std::optional<T> parseDefaultsData(const UserDefaults& userDefaults, const QString& key)
{
    const QVariant stored = userDefaults.object(key);
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    auto decoded = decoder().decode<T>(stored.toByteArray());
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

// One JSON value under one key of a defaults domain. Reads every time, so a value written by another process
// sharing the domain is seen at once.
template <typename T> class UserDefaultsRepository final : public Repository<T>
{
public:
    UserDefaultsRepository(QString key, T defaultValue, std::shared_ptr<UserDefaults> userDefaults)
        : m_userDefaults(std::move(userDefaults)), m_key(std::move(key)),
          m_defaultValue(std::move(defaultValue))
    {
    }

    // Decoded JSON data; else a plain value of type T written directly; else the default.
    T get() const override
    {
        if (auto decoded = parseDefaultsData<T>(*m_userDefaults, m_key))
            return std::move(*decoded);
        if (auto plain = defaults::detail::plainValue<T>(m_userDefaults->object(m_key)))
            return std::move(*plain);
        return m_defaultValue;
    }

    // A value that cannot be encoded, or a write that fails, keeps the stored value and gives why.
    SaveResult save(const T& value) override { return defaults::storeJson(*m_userDefaults, m_key, value); }

    T defaultValue() const override { return m_defaultValue; }
    const std::shared_ptr<UserDefaults>& userDefaults() const { return m_userDefaults; }
    const QString& key() const { return m_key; }

private:
    std::shared_ptr<UserDefaults> m_userDefaults;
    QString m_key;
    T m_defaultValue;
};

} // namespace kairu
