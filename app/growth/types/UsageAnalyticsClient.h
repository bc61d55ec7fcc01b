#pragma once

#include <QString>
#include <QVariantMap>
#include <chrono>

namespace kairu {

// The usage-event analytics service the app reports to, as the usage instrumentation drives it. No such
// service is part of this build: the null client sends nothing.
class UsageAnalyticsClient
{
public:
    virtual ~UsageAnalyticsClient() = default;
    // Called once, before anything is tracked: the project's token and how often queued events go out.
    virtual void initialize(const QString& token, std::chrono::seconds flushInterval) = 0;
    virtual void track(const QString& event, const QVariantMap& properties) = 0;
    // Forgets the identified user.
    virtual void reset() = 0;
    // Later events belong to this user; a client that keeps no identity ignores it.
    virtual void identify(const QString& userId) { Q_UNUSED(userId) }
    // Properties kept with the user and sent with every later event.
    virtual void registerSuperProperties(const QVariantMap& properties) { Q_UNUSED(properties) }
};

class NullUsageAnalyticsClient final : public UsageAnalyticsClient
{
public:
    void initialize(const QString&, std::chrono::seconds) override {}
    void track(const QString&, const QVariantMap&) override {}
    void reset() override {}
};

} // namespace kairu
