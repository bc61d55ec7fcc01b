#pragma once

#include "app/model/project/Project.h"

#include <QString>

namespace kairu {

// The focus of one intention within one category over a period.
struct IntentionData
{
    QString id; // the intention in lower case, "_", the category id
    QString title;
    double totalSecond = 0;
    int sessionCount = 0; // day pieces: a session across midnight counts once per day
    Project project;
    double ratio = 0; // of the list's summed seconds, 0 to 1
};

} // namespace kairu
