#pragma once

#include "app/model/record/RecordFields.h"

#include <QString>

namespace kairu {

// A day's summary row of the analytics day view; `rowHighlight` holds 24 hourly slots joined by "|",
// "0" marking an empty hour. JSON keys are the field names.
struct CachedDayRow
{
    QString id;
    QString rowHighlight;
    QString tasksName;
    int totalDistracted = 0;
    int totalNeutral = 0;
    int totalFocused = 0;
    double totalFocusSecond = 0;

    static constexpr auto jsonFields()
    {
        using S = CachedDayRow;
        return std::tuple{field("id", &S::id),
                          field("rowHighlight", &S::rowHighlight),
                          field("tasksName", &S::tasksName),
                          field("totalDistracted", &S::totalDistracted),
                          field("totalNeutral", &S::totalNeutral),
                          field("totalFocused", &S::totalFocused),
                          field("totalFocusSecond", &S::totalFocusSecond)};
    }
    friend bool operator==(const CachedDayRow&, const CachedDayRow&) = default;
};

} // namespace kairu
