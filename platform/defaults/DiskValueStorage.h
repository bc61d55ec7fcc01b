#pragma once

#include "platform/codable/EnumText.h"
#include "platform/codable/Json.h"
#include "platform/defaults/Repository.h"

#include <QString>
#include <functional>
#include <tl/expected.hpp>

namespace kairu {

enum class StorageKey { Projects };
KAIRU_ENUM_TEXT(StorageKey, {StorageKey::Projects, "Projects"})

namespace diskstorage {

// The folder of the on-disk value cache: "<application data>/<bundle identifier>/Default".
QString defaultFolder(const QString& bundleIdentifier);

// The bytes stored under the key, or why there are none.
tl::expected<QByteArray, QString> load(const QString& folder, StorageKey key);

// Replaces the file of the key. When the present file holds bytes that `decodes` rejects, they are first
// renamed aside, so data written by another version is never replaced by a save.
tl::expected<void, QString> store(const QString& folder, StorageKey key, const QByteArray& bytes,
                                  const std::function<bool(const QByteArray&)>& decodes);

// Prints the line "storage failed" to standard output.
void printStorageFailed();

} // namespace diskstorage

// One JSON value in a file of its own ("<folder>/<key>.json", written atomically, mode 0600), behind the
// repository interface.
template <typename T> class DiskValueStorage final : public Repository<T>
{
public:
    DiskValueStorage(StorageKey key, T defaultValue, QString folder)
        : m_folder(std::move(folder)), m_key(key), m_defaultValue(std::move(defaultValue))
    {
    }

    // The stored value; the default when there is no file or it does not decode.
    T get() const override
    {
        auto bytes = diskstorage::load(m_folder, m_key);
        if (!bytes)
            return m_defaultValue;
        auto decoded = decoder().decode<T>(*bytes);
        return decoded ? std::move(*decoded) : m_defaultValue;
    }

    // A failure prints "storage failed" and is not passed on: the caller keeps working with its value.
    SaveResult save(const T& value) override
    {
        auto encoded = encoder().encode(value);
        const auto decodes = [](const QByteArray& bytes) { return decoder().decode<T>(bytes).has_value(); };
        if (!encoded || !diskstorage::store(m_folder, m_key, *encoded, decodes))
            diskstorage::printStorageFailed();
        return {};
    }

    T defaultValue() const override { return m_defaultValue; }
    void setDefaultValue(T value) { m_defaultValue = std::move(value); }
    StorageKey key() const { return m_key; }

private:
    QString m_folder;
    StorageKey m_key;
    T m_defaultValue;
};

} // namespace kairu
