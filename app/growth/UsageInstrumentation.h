#pragma once

#include "app/growth/types/Instrumentable.h"

#include <chrono>
#include <memory>

namespace kairu {

class UsageAnalyticsClient;

namespace UsageInstrumentation {

// How often the analytics client sends what it queued.
inline constexpr std::chrono::seconds flushInterval{60};

// The property values the analytics client takes: text, 64-bit integers, doubles, Booleans and lists of
// these. No dictionary, or one value of another kind, gives nothing.
std::optional<QVariantMap> convertPropertiesToUsage(const std::optional<QVariantMap>& properties);

// The usage-event sink of the app: each event under its text with its checked properties, through the
// analytics client, which it initialises when it is made. Problems go to the kairu.usage debug lines; the
// caller never sees one.
class Sink final : public Instrumentable
{
public:
    Sink(std::shared_ptr<UsageAnalyticsClient> client, const QString& token);

    using Instrumentable::reset;
    using Instrumentable::track;
    void track(EventName name, std::optional<QVariantMap> properties) override;
    void identify(const QString& userId) override;
    void reset(std::function<void()> completion) override;
    void setUserIdentity(std::optional<QVariantMap> properties) override;
    void setUserProperty(const UserProperty& properties) override;
    void increment(EventName name) override;

private:
    std::shared_ptr<UsageAnalyticsClient> m_client;
};

} // namespace UsageInstrumentation

} // namespace kairu
