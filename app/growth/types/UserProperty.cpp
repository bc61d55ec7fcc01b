/*
 * Turns the user record into a variant map through its JSON value, passing on the encoder's error
 * text or reporting a value that is not an object.
 */
#include "app/growth/types/UserProperty.h"

#include "app/growth/types/UsageError.h"

namespace kairu {

tl::expected<QVariantMap, QString> toDictionary(const UserProperty& properties)
{
    const auto json = encoder().encodeValue(properties);
    if (!json)
        return tl::unexpected(json.error().localizedDescription());
    if (!json->isObject())
        return tl::unexpected(localizedDescription(UsageInstrumentation::UsageError::failedPropertyCast));
    return json->toObject().toVariantMap();
}

} // namespace kairu
