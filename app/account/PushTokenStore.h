#pragma once

#include <QFuture>
#include <QString>

namespace kairu {

// This device's push token, which the sync request carries to the server. Keeping it in the secret store
// and uploading it come with the account issue; until then the token is held in memory only.
class PushTokenStore
{
public:
    const QString& token() const { return m_token; }
    // Takes the new token; it goes to the server with the account issue, and only while signed in.
    QFuture<void> uploadPushToken(const QString& newToken, bool isLoggedIn);

private:
    QString m_token;
};

} // namespace kairu
