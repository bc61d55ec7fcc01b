/*
 * Keeps the latest token in memory; the returned future is already finished.
 */
#include "app/account/PushTokenStore.h"

namespace kairu {

QFuture<void> PushTokenStore::uploadPushToken(const QString& newToken, bool)
{
    m_token = newToken;
    return QtFuture::makeReadyFuture();
}

} // namespace kairu
