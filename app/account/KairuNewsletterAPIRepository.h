#pragma once

#include "app/account/KairuNewsletterRepositable.h"

namespace kairu {

class KairuNetworkManager;

// The newsletter calls over the app's HTTP client; holds nothing else.
class KairuNewsletterAPIRepository final : public KairuNewsletterRepositable
{
public:
    explicit KairuNewsletterAPIRepository(KairuNetworkManager& kairuNetworkManager)
        : m_kairuNetworkManager(&kairuNetworkManager)
    {
    }

    Result<QList<Newsletter>> getNewsletter() override;
    Result<QByteArray> unsubscribeNewsletter(const QString& token) override;
    Result<QByteArray> subscribeNewsletter(const QString& token) override;

private:
    KairuNetworkManager* m_kairuNetworkManager;
};

} // namespace kairu
