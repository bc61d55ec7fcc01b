#pragma once

#include "app/growth/types/TutorialItemKey.h"

#include <QString>

namespace kairu {

// The tutorial tip as the modal presenter sees it: one item per tip.
struct TutorialTipItem
{
    TutorialItemKey key;
    QString id() const { return enumToString(key); }
};

} // namespace kairu
