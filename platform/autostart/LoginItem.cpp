/*
 * Answers for a login item that cannot be switched on: disabling succeeds, enabling returns an
 * error.
 */
#include "platform/autostart/LoginItem.h"

namespace kairu {

tl::expected<void, QString> NullLoginItem::setEnabled(bool enabled)
{
    if (!enabled)
        return {};
    return tl::unexpected(QStringLiteral("Starting at login is not available on this system."));
}

} // namespace kairu
