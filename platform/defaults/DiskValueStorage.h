#pragma once

#include "platform/codable/EnumText.h"
#include "platform/codable/Json.h"
#include "platform/defaults/DiskValueFile.h"
#include "platform/defaults/Repository.h"

#include <QString>
#include <memory>

namespace kairu {

enum class StorageKey { Projects };
KAIRU_ENUM_TEXT(StorageKey, {StorageKey::Projects, "Projects"})

namespace diskstorage {

// The folder of the on-disk value cache: "<application data>/<bundle identifier>/Default".
QString defaultFolder(const QString& bundleIdentifier);

// The file of the key in `folder`.
QString filePath(const QString& folder, StorageKey key);

// Prints the line "storage failed" to standard output.
void printStorageFailed();

} // namespace diskstorage

// One JSON value in a file of its own ("<folder>/<key>.json", written atomically, mode 0600), behind the
// repository interface. The file is written in the background (DiskValueFile): a saved value is read back at
// once, and the disk follows.
template <typename T> class DiskValueStorage final : public Repository<T>
{
public:
    DiskValueStorage(StorageKey key, T defaultValue, QString folder)
        : m_key(key), m_defaultValue(std::move(defaultValue)),
          m_file(DiskValueFile::at(diskstorage::filePath(folder, key)))
    {
    }

    // The stored value; the default when there is no file or it does not decode.
    T get() const override
    {
        auto bytes = m_file->load();
        if (!bytes)
            return m_defaultValue;
        auto decoded = decoder().decode<T>(*bytes);
        return decoded ? std::move(*decoded) : m_defaultValue;
    }

    // Refused, with the error, when the value does not encode; otherwise taken, and the file follows.
    // Bytes in the file that do not decode are first renamed aside, so data written by another version is
    // never replaced by a save.
    SaveResult save(const T& value) override
    {
        auto encoded = encode(value);
        if (!encoded)
            return tl::unexpected(encoded.error());
        (void)m_file->store(std::move(*encoded), readable);
        return {};
    }
    // The same; the future ends once the value is on the disk, or with the error of the write that failed.
    QFuture<SaveResult> saveAndWrite(const T& value) override
    {
        auto encoded = encode(value);
        if (!encoded)
            return QtFuture::makeReadyFuture(SaveResult(tl::unexpected(encoded.error())));
        return m_file->store(std::move(*encoded), readable);
    }

    // Writes what was saved and waits for it; false when the write failed.
    bool flush() { return m_file->flush(); }

    T defaultValue() const override { return m_defaultValue; }
    void setDefaultValue(T value) { m_defaultValue = std::move(value); }
    StorageKey key() const { return m_key; }
    DiskValueFile& file() const { return *m_file; }

private:
    static tl::expected<QByteArray, StorageError> encode(const T& value)
    {
        auto encoded = encoder().encode(value);
        if (!encoded)
            return tl::unexpected(StorageError{encoded.error().localizedDescription()});
        return std::move(*encoded);
    }
    static bool readable(const QByteArray& bytes) { return decoder().decode<T>(bytes).has_value(); }

    StorageKey m_key;
    T m_defaultValue;
    std::shared_ptr<DiskValueFile> m_file;
};

} // namespace kairu
