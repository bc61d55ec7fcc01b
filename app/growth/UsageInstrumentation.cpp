/*
 * Passes usage events and user properties to the analytics client after checking the type of each
 * value. A bad value has different effects: an event is still sent, but without its properties,
 * while a profile update is dropped whole. Events chosen by trackIncrement also raise a profile
 * counter of the same name.
 */
#include "app/growth/UsageInstrumentation.h"

#include "app/growth/UsageLog.h"
#include "app/growth/types/UsageAnalyticsClient.h"
#include "app/growth/types/UsageError.h"

#include <QDebug>
#include <algorithm>

namespace kairu::UsageInstrumentation {

namespace {

// Judges the stored type without converting it. Variant lists are checked recursively, so nested
// lists pass if their elements do, and an empty list passes.
bool isUsageValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::QStringList:
        return true;
    case QMetaType::QVariantList:
        return std::ranges::all_of(value.toList(), isUsageValue);
    default:
        return false;
    }
}

} // namespace

std::optional<QVariantMap> convertPropertiesToUsage(const std::optional<QVariantMap>& properties)
{
    // Iterating the map visits its values, not its keys. An empty map passes and stays distinct
    // from no map; one number beside one nested map gives nothing, not just the number.
    if (properties && std::ranges::all_of(*properties, isUsageValue))
        return properties;
    qCDebug(lcUsage).noquote() << "Failed to track. Cannot convert"
                               << (properties ? describeProperties(*properties) : u"nil"_qs)
                               << "to usage property values";
    return std::nullopt;
}

Sink::Sink(std::shared_ptr<UsageAnalyticsClient> client, const QString& token) : m_client(std::move(client))
{
    // The client is used at once, so it must not be null.
    m_client->initialize(token, flushInterval);
}

void Sink::track(EventName name, std::optional<QVariantMap> properties)
{
    m_client->track(toString(name), convertPropertiesToUsage(properties));
    if (trackIncrement(name))
        increment(name);
}

void Sink::identify(const QString& userId)
{
    m_client->identify(userId);
}

void Sink::reset(std::function<void()> completion)
{
    m_client->reset(std::move(completion));
}

void Sink::setUserIdentity(std::optional<QVariantMap> properties)
{
    // Passing no properties also ends here: it logs the debug line and leaves the profile
    // unchanged.
    if (const auto converted = convertPropertiesToUsage(properties))
        m_client->setProfileProperties(*converted);
}

void Sink::setUserProperty(const UserProperty& properties)
{
    // The type check runs only if toDictionary succeeded; either failure arrives as text in the
    // one error branch below.
    const auto dictionary =
        toDictionary(properties)
            .and_then([](const QVariantMap& values) -> tl::expected<QVariantMap, QString> {
                if (std::ranges::all_of(values, isUsageValue))
                    return values;
                return tl::unexpected(localizedDescription(UsageError::failedPropertyCast));
            });
    if (!dictionary) {
        qCDebug(lcUsage).noquote() << "Set user property error: " + dictionary.error();
        return;
    }
    m_client->setProfileProperties(*dictionary);
}

void Sink::increment(EventName name)
{
    m_client->incrementProfileProperty(toString(name), 1.0);
}

} // namespace kairu::UsageInstrumentation
