#pragma once

#include <QFuture>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <optional>

namespace kairu {

// The usage-event analytics service the app reports to, as the usage sink drives it. Nothing is sent unless
// a deployment names a service: the null client keeps and sends nothing.
class UsageAnalyticsClient
{
public:
    virtual ~UsageAnalyticsClient() = default;
    // Called once, before anything is tracked: the deployment's token and how often queued calls go out.
    virtual void initialize(const QString& token, std::chrono::seconds flushInterval) = 0;
    // One event, with its properties or none at all.
    virtual void track(const QString& event, const std::optional<QVariantMap>& properties) = 0;
    // Later calls belong to this user, whose profile the profile calls update.
    virtual void identify(const QString& distinctId) = 0;
    // Forgets the identified user, then runs `completion`.
    virtual void reset(std::function<void()> completion) = 0;
    // Properties of the user's profile, set in one call.
    virtual void setProfileProperties(const QVariantMap& properties) = 0;
    // Adds `by` to a numeric property of the user's profile.
    virtual void incrementProfileProperty(const QString& name, double by) = 0;
    // Sends what waits, at quit; the future ends when it is sent or the client has given up.
    virtual QFuture<void> flushAtQuit() = 0;
};

class NullUsageAnalyticsClient final : public UsageAnalyticsClient
{
public:
    void initialize(const QString&, std::chrono::seconds) override {}
    void track(const QString&, const std::optional<QVariantMap>&) override {}
    void identify(const QString&) override {}
    void reset(std::function<void()> completion) override
    {
        if (completion)
            completion();
    }
    void setProfileProperties(const QVariantMap&) override {}
    void incrementProfileProperty(const QString&, double) override {}
    QFuture<void> flushAtQuit() override { return QtFuture::makeReadyFuture(); }
};

} // namespace kairu
