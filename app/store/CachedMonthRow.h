/*
 * Carries one month's totals as a plain value that can be compared and listed field by field for
 * JSON.
 */
#pragma once

#include "app/model/record/RecordFields.h"

#include <QString>

namespace kairu {

// A month's summary row of the analytics month view. JSON keys are the field names.
struct CachedMonthRow
{
    QString id;
    // The numbers start at zero, so a default row stands for an empty month.
    int totalDistracted = 0;
    int totalNeutral = 0;
    int totalFocused = 0;
    double totalFocusSecond = 0;
    QString totalSessionSecondDaily;

    static constexpr auto jsonFields()
    {
        using S = CachedMonthRow;
        // A new member must be listed here too, or the JSON leaves it out.
        return std::tuple{field("id", &S::id),
                          field("totalDistracted", &S::totalDistracted),
                          field("totalNeutral", &S::totalNeutral),
                          field("totalFocused", &S::totalFocused),
                          field("totalFocusSecond", &S::totalFocusSecond),
                          field("totalSessionSecondDaily", &S::totalSessionSecondDaily)};
    }
    friend bool operator==(const CachedMonthRow&, const CachedMonthRow&) = default;
};

} // namespace kairu
