#include "platform/defaults/UserDefaultsRepository.h"

namespace kairu::defaults {

SaveResult storeEncoded(UserDefaults& userDefaults, const QString& key, const JsonResult<QByteArray>& encoded,
                        const BeforeReplace& beforeReplace)
{
    // Removing the key instead would read back as the default after a restart: the user's value lost.
    if (!encoded)
        return tl::unexpected(StorageError{
            QStringLiteral("%1 not saved: %2").arg(key, encoded.error().localizedDescription())});
    if (beforeReplace) {
        if (auto ready = beforeReplace(); !ready)
            return ready;
    }
    if (!userDefaults.setData(key, *encoded))
        return tl::unexpected(
            StorageError{QStringLiteral("%1 not saved: the defaults file cannot be written").arg(key)});
    return {};
}

} // namespace kairu::defaults
