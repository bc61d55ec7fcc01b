#pragma once

#include "app/account/RequestPayloads.h"
#include "app/account/types/RequestError.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <tl/expected.hpp>

namespace kairu {

// The server's calls for the tokens through which it reaches the user's devices. Every failure of the
// client reaches the caller unchanged; the replies other than the device list are not read.
class KairuTokenServicable
{
public:
    template <typename T> using Result = QFuture<tl::expected<T, RequestError>>;

    virtual ~KairuTokenServicable() = default;
    virtual Result<QByteArray> registeriOSToken(const RegisterTokenPayload& tokenPayload) = 0;
    virtual Result<QByteArray> registerUpdateLiveActivitiesToken(const QString& token) = 0;
    virtual Result<QByteArray> deleteUpdateLiveActivitiesToken(const QString& token) = 0;
    virtual Result<QByteArray> registerStartLiveActivitiesToken(const QString& token) = 0;
    // The push tokens of all the user's devices; a list of another shape is a decoding error.
    virtual Result<QList<UserDeviceToken>> getUserDeviceTokens() = 0;
    // Switches one device's notifications on or off.
    virtual Result<QByteArray> updateDeviceToken(const UpdateTokenPayload& payload) = 0;
};

} // namespace kairu
