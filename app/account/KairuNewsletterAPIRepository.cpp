/*
 * Maps the newsletter operations onto KairuEndpoint requests and returns the network client's
 * futures directly. The list is decoded into Newsletter values, while the two subscription calls
 * hand back the reply's bytes.
 */
#include "app/account/KairuNewsletterAPIRepository.h"

#include "app/account/KairuNetworkManager.h"

namespace kairu {

auto KairuNewsletterAPIRepository::getNewsletter() -> Result<QList<Newsletter>>
{
    return m_kairuNetworkManager->request<QList<Newsletter>>(KairuEndpoint::getNewsletter());
}

auto KairuNewsletterAPIRepository::unsubscribeNewsletter(const QString& token) -> Result<QByteArray>
{
    return m_kairuNetworkManager->request(KairuEndpoint::unsubscribeNewsletter(token));
}

auto KairuNewsletterAPIRepository::subscribeNewsletter(const QString& token) -> Result<QByteArray>
{
    return m_kairuNetworkManager->request(KairuEndpoint::subscribeNewsletter(token));
}

} // namespace kairu
