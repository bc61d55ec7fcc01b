/*
 * Passes the Slack calls on to the network manager, each as one endpoint whose future goes back to
 * the caller. Registration alone checks its argument first: a query that is too long or holds
 * unfit characters is answered at once with refusedURL, and no request is made.
 */
#include "app/guards/KairuSlackService.h"

#include "app/account/KairuNetworkManager.h"

namespace kairu {
namespace {

// Compares with the ASCII ranges because QChar::isDigit also accepts the digits of other scripts.
bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

bool KairuSlackService::isWellFormedQuery(const QString& query)
{
    if (query.size() > maxTokenLength)
        return false;
    for (qsizetype i = 0; i < query.size(); ++i) {
        const QChar c = query.at(i);
        // Leaves printable ASCII without the space; a # would begin the URL's fragment and cut the
        // query short.
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || c == u'#')
            return false;
        // An escape is "%" and two hex digits; anything else would be read differently by the server.
        if (c == u'%') {
            // The length test comes first so that at() stays in range: in "a%2" the escape starts
            // at 1, and 1 + 2 reaches the size 3, so the query is refused.
            if (i + 2 >= query.size() || !isHexDigit(query.at(i + 1)) || !isHexDigit(query.at(i + 2)))
                return false;
            i += 2;
        }
    }
    return true;
}

auto KairuSlackService::registerSlackToken(const QString& token) -> Result<QByteArray>
{
    if (!isWellFormedQuery(token))
        return QtFuture::makeReadyFuture(
            tl::expected<QByteArray, RequestError>(tl::unexpected(RequestError::refusedURL)));
    return m_kairuNetworkManager->request(KairuEndpoint::registerSlackToken(token));
}

auto KairuSlackService::getSlack() -> Result<QList<SlackSchema>>
{
    return m_kairuNetworkManager->request<QList<SlackSchema>>(KairuEndpoint::getAllSlack());
}

auto KairuSlackService::updateSlack(const QString& teamId, const UpdateSlackPayload& payload)
    -> Result<QByteArray>
{
    return m_kairuNetworkManager->request(KairuEndpoint::updateSlack(teamId, payload));
}

auto KairuSlackService::deleteSlack(const QString& teamId) -> Result<QByteArray>
{
    return m_kairuNetworkManager->request(KairuEndpoint::deleteSlackTeam(teamId));
}

} // namespace kairu
