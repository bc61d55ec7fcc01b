#pragma once

#include "app/growth/types/UsageCatalogue.h"
#include "app/growth/types/UserProperty.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace kairu {

// Receives usage events and what is known about the user. Callers never wait and never see a failure; a
// property value is text, a 64-bit integer, a double, a Boolean or a list of these.
class Instrumentable
{
public:
    virtual ~Instrumentable() = default;
    // Records one event. No properties at all is not the same as an empty dictionary.
    virtual void track(UsageInstrumentation::EventName name, std::optional<QVariantMap> properties) = 0;
    // Attaches later events to this user id (passed on as given, even when empty).
    virtual void identify(const QString& userId) { Q_UNUSED(userId) }
    // Forgets the identified user; `completion` runs once the sink has. A sink that keeps no identity has
    // nothing to forget and runs it at once.
    virtual void reset(std::function<void()> completion)
    {
        if (completion)
            completion();
    }
    // User-level properties.
    virtual void setUserIdentity(std::optional<QVariantMap> properties) { Q_UNUSED(properties) }
    // The user-level "source" property.
    virtual void setUserProperty(const UserProperty& properties) { Q_UNUSED(properties) }
    // Adds 1 to the user-level counter named after the event.
    virtual void increment(UsageInstrumentation::EventName name) { Q_UNUSED(name) }

    // The event without properties.
    void track(UsageInstrumentation::EventName name) { track(name, std::nullopt); }
    void track(UsageInstrumentation::EventName name, const QVariantMap& properties)
    {
        track(name, std::optional<QVariantMap>(properties));
    }
    void reset()
    {
        reset([] {});
    }
};

// Sends nothing.
class NullInstrumentation final : public Instrumentable
{
public:
    using Instrumentable::track;
    void track(UsageInstrumentation::EventName, std::optional<QVariantMap>) override {}
};

// Keeps every call in order, for tests of the callers. Events without properties are kept with an empty
// dictionary: callers' tests look at what was sent, the sink's own tests at whether it was.
class RecordingInstrumentation final : public Instrumentable
{
public:
    using Instrumentable::reset;
    using Instrumentable::track;
    void track(UsageInstrumentation::EventName name, std::optional<QVariantMap> properties) override
    {
        events.append({name, properties.value_or(QVariantMap())});
    }
    void reset(std::function<void()> completion) override
    {
        ++resets;
        Instrumentable::reset(std::move(completion));
    }
    void identify(const QString& userId) override { identities.append(userId); }
    void setUserProperty(const UserProperty& properties) override { userProperties.append(properties); }
    void increment(UsageInstrumentation::EventName name) override { increments.append(name); }
    QList<QPair<UsageInstrumentation::EventName, QVariantMap>> events;
    QStringList identities;
    QList<UserProperty> userProperties;
    QList<UsageInstrumentation::EventName> increments;
    int resets = 0;
};

} // namespace kairu
