#pragma once

#include "app/model/diff/ChangeDictionary.h"
#include "platform/codable/Json.h"

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// An event this version cannot read in the form its type asks for, kept as read so that nothing a newer
// device sends is lost: its kind and type texts and its payload, an object (`dictionary`) or an array of
// objects (`array`); at most one of the two is present.
struct UnknownMetadata
{
    QString objectId;
    QString type;
    std::optional<ChangeDictionary> dictionary;
    std::optional<QList<ChangeDictionary>> array;

    // Its own JSON form ("objectId", "type", "dictionary", "array"); the event record writes the payload
    // alone.
    static constexpr auto jsonFields()
    {
        return std::tuple{
            field("objectId", &UnknownMetadata::objectId), field("type", &UnknownMetadata::type),
            field("dictionary", &UnknownMetadata::dictionary), field("array", &UnknownMetadata::array)};
    }
    friend bool operator==(const UnknownMetadata&, const UnknownMetadata&) = default;
};

} // namespace kairu
