#pragma once

#include "platform/codable/Json.h"

#include <QString>
#include <QVariantMap>
#include <tl/expected.hpp>

namespace kairu {

// What the usage analytics keep about the user: the edition the user runs ("AppStore", "Direct", "Tradora"
// or "Unknown"). Its JSON form is an object with the one required key "source".
struct UserProperty
{
    QString source;

    static constexpr auto jsonFields() { return std::tuple{kairu::field("source", &UserProperty::source)}; }
    friend bool operator==(const UserProperty&, const UserProperty&) = default;
};

// The record as a dictionary by way of its JSON form (snake-case keys, ISO-8601 dates), or why it cannot be.
tl::expected<QVariantMap, QString> toDictionary(const UserProperty& properties);

} // namespace kairu
