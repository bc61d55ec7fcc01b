#include "app/growth/UsageInstrumentation.h"

#include "app/growth/types/UsageAnalyticsClient.h"

namespace kairu::UsageInstrumentation {

Sink::Sink(std::shared_ptr<UsageAnalyticsClient> client) : m_client(std::move(client))
{
    m_client->initialize(projectToken(), flushInterval);
}

void Sink::track(EventName name, const QVariantMap& properties)
{
    m_client->track(toString(name), properties);
}

void Sink::reset()
{
    m_client->reset();
}

void Sink::identify(const QString& userId)
{
    m_client->identify(userId);
}

void Sink::setUserProperty(const UserProperty& properties)
{
    m_client->registerSuperProperties({{QStringLiteral("source"), properties.source}});
}

} // namespace kairu::UsageInstrumentation
