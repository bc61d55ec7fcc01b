#pragma once

#include "app/growth/types/TutorialItemKey.h"

#include <QByteArray>
#include <QMap>
#include <optional>

namespace kairu {

// The stored form of the tutorial tips seen: a JSON array alternating a tip's name and its flag,
// ["setIntention", true, "miniPlayer", false], tips in their declaration order.
QByteArray tutorialItemsToData(const QMap<TutorialItemKey, bool>& items);
// Empty when there is no data, it is not such an array, or it names an unknown tip.
QMap<TutorialItemKey, bool> tutorialItemsFromData(const std::optional<QByteArray>& data);

} // namespace kairu
