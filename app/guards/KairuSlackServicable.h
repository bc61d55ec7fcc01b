#pragma once

#include "app/account/RequestPayloads.h"
#include "app/account/types/RequestError.h"
#include "app/guards/types/SlackSchema.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <tl/expected.hpp>

namespace kairu {

// The server's Slack calls. Every failure reaches the caller as the client gave it.
class KairuSlackServicable
{
public:
    template <typename T> using Result = QFuture<tl::expected<T, RequestError>>;

    virtual ~KairuSlackServicable() = default;
    // Hands the query of the Slack authorisation's return address to the server; the reply is not read.
    virtual Result<QByteArray> registerSlackToken(const QString& token) = 0;
    // The account's teams in the server's order; one malformed team fails the whole list.
    virtual Result<QList<SlackSchema>> getSlack() = 0;
    virtual Result<QByteArray> updateSlack(const QString& teamId, const UpdateSlackPayload& payload) = 0;
    virtual Result<QByteArray> deleteSlack(const QString& teamId) = 0;
};

} // namespace kairu
