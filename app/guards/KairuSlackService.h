#pragma once

#include "app/guards/KairuSlackServicable.h"

namespace kairu {

class KairuNetworkManager;

// The Slack calls over the app's HTTP client, which adds the account's token; holds nothing else. No Slack
// token is kept on this computer: the authorisation's query goes straight into its one request.
class KairuSlackService final : public KairuSlackServicable
{
public:
    // The longest authorisation query sent on.
    static constexpr qsizetype maxTokenLength = 4096;

    explicit KairuSlackService(KairuNetworkManager& kairuNetworkManager)
        : m_kairuNetworkManager(&kairuNetworkManager)
    {
    }

    // A query that would not keep the address one well-formed URL (a "#", blanks, control characters, a
    // broken escape, more than 4 KiB) fails with `refusedURL` and is never sent.
    Result<QByteArray> registerSlackToken(const QString& token) override;
    Result<QList<SlackSchema>> getSlack() override;
    Result<QByteArray> updateSlack(const QString& teamId, const UpdateSlackPayload& payload) override;
    Result<QByteArray> deleteSlack(const QString& teamId) override;

    static bool isWellFormedQuery(const QString& query);

private:
    KairuNetworkManager* m_kairuNetworkManager;
};

} // namespace kairu
