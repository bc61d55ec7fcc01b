#pragma once

#include <QFuture>
#include <QString>
#include <tl/expected.hpp>

namespace kairu {

// Why a value could not be stored.
struct StorageError
{
    QString message;
    QString localizedDescription() const { return message; }
    friend bool operator==(const StorageError&, const StorageError&) = default;
};

using SaveResult = tl::expected<void, StorageError>;

// One stored value of one type, with the value to use when nothing usable is stored.
template <typename T> class Repository
{
public:
    using Value = T;
    virtual ~Repository() = default;
    // The stored value, or the default when nothing usable is stored; never fails.
    virtual T get() const = 0;
    // Replaces the stored value.
    virtual SaveResult save(const T& value) = 0;
    // The same, for callers that want to hear how the write went: the future ends once the value is written,
    // or with why it was not. A store that writes in the background overrides it; the default is save()'s
    // own result.
    virtual QFuture<SaveResult> saveAndWrite(const T& value)
    {
        return QtFuture::makeReadyFuture(save(value));
    }
    virtual T defaultValue() const = 0;
};

} // namespace kairu
