/*
 * Hands the callback's query to the Slack service and, when told the teams changed, yields to the
 * stream that makes an open page load again.
 */
#include "app/guards/SlackAuthCompletion.h"

#include "app/guards/KairuSlackServicable.h"
#include "app/guards/types/StreamAndYieldable.h"

namespace kairu {

QFuture<tl::expected<void, QString>> SlackAuthCompletion::registerSlackToken(const QString& query)
{
    return m_slackService.registerSlackToken(query).then(
        [](const tl::expected<QByteArray, RequestError>& reply) -> tl::expected<void, QString> {
            // Only the error's text is passed on; a success drops the reply's bytes.
            if (!reply)
                return tl::unexpected(reply.error().localizedDescription());
            return {};
        });
}

void SlackAuthCompletion::teamsChanged()
{
    m_loadListener.yield();
}

} // namespace kairu
