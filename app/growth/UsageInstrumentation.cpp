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

} // namespace kairu::UsageInstrumentation
