/*
 * Converts the map of tutorial tips to a flat JSON array and back, accepting stored data as a
 * whole or not at all.
 */
#include "app/settings/appstate/TutorialItemsCoding.h"

#include "platform/codable/Json.h"

#include <QJsonArray>

namespace kairu {

QByteArray tutorialItemsToData(const QMap<TutorialItemKey, bool>& items)
{
    QJsonArray array;
    // QMap iterates in key order, so equal maps give the same array.
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        array.append(toString(it.key()));
        array.append(it.value());
    }
    // A failed encoding yields empty bytes.
    return encoder().encode(QJsonValue(array)).value_or(QByteArray());
}

QMap<TutorialItemKey, bool> tutorialItemsFromData(const std::optional<QByteArray>& data)
{
    if (!data)
        return {};
    const auto decoded = decoder().decode<QJsonValue>(*data);
    if (!decoded || !decoded->isArray())
        return {};
    const QJsonArray array = decoded->toArray();
    // An even size also keeps the i + 1 reads below in range.
    if (array.size() % 2 != 0)
        return {};
    QMap<TutorialItemKey, bool> items;
    for (qsizetype i = 0; i < array.size(); i += 2) {
        const auto key =
            array.at(i).isString() ? TutorialItemKeyFromString(array.at(i).toString()) : std::nullopt;
        // One bad pair discards the pairs already read; a repeated tip keeps its last flag.
        if (!key || !array.at(i + 1).isBool())
            return {};
        items.insert(*key, array.at(i + 1).toBool());
    }
    return items;
}

} // namespace kairu
