#pragma once

#include "app/growth/types/Instrumentable.h"

#include <chrono>
#include <memory>

namespace kairu {

class UsageAnalyticsClient;

namespace UsageInstrumentation {

// How often the analytics client sends what it queued.
inline constexpr std::chrono::seconds flushInterval{60};

// The usage-event sink of the app: each event by its name, with its properties, through the analytics
// client, which it initialises when it is made.
class Sink final : public Instrumentable
{
public:
    explicit Sink(std::shared_ptr<UsageAnalyticsClient> client);

    using Instrumentable::track;
    void track(EventName name, const QVariantMap& properties) override;
    void reset() override;
    void identify(const QString& userId) override;
    void setUserProperty(const UserProperty& properties) override;

    // The project token the client is initialised with. No analytics service is configured in this build,
    // so there is no token to build in.
    static QString projectToken() { return {}; }

private:
    std::shared_ptr<UsageAnalyticsClient> m_client;
};

} // namespace UsageInstrumentation

} // namespace kairu
