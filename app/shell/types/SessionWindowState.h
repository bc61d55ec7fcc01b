#pragma once

#include "platform/codable/EnumText.h"
#include "platform/codable/Json.h"

namespace kairu {

// The form in which the main window is shown.
enum class SessionWindowState { standard, minimized };
KAIRU_ENUM_TEXT(SessionWindowState, {SessionWindowState::standard, "standard"},
                {SessionWindowState::minimized, "minimized"})

// Stored as an object with the case name as its one key and an empty object as its value:
// {"minimized":{}}. An object with no key or several keys is refused. The plain text an earlier build wrote
// ("minimized") is still read.
template <> struct JsonCoder<SessionWindowState>
{
    static JsonResult<QJsonValue> encode(SessionWindowState value, const CodingContext&)
    {
        return QJsonObject{{toString(value), QJsonObject{}}};
    }

    static JsonResult<SessionWindowState> decode(const QJsonValue& json, const CodingContext&)
    {
        QString name;
        if (json.isString()) {
            name = json.toString();
        } else if (json.isObject()) {
            const QJsonObject object = json.toObject();
            if (object.size() != 1)
                return tl::unexpected(
                    CodingError{CodingError::Kind::typeMismatch,
                                QStringLiteral("Invalid number of keys found, expected one."),
                                {}});
            if (!object.begin().value().isObject())
                return tl::unexpected(json::detail::typeMismatch("an object", object.begin().value()));
            name = object.begin().key();
        } else {
            return tl::unexpected(json::detail::typeMismatch("an object", json));
        }
        if (const auto state = SessionWindowStateFromString(name))
            return *state;
        return tl::unexpected(CodingError{
            CodingError::Kind::dataCorrupted, QStringLiteral("unknown case \"") + name + u'"', {}});
    }
};

} // namespace kairu
