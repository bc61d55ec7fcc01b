/*
 * Carries a month picker entry as a plain value whose hash covers the same three fields its
 * equality compares, so equal entries hash alike.
 */
#pragma once

#include <QHashFunctions>
#include <QString>

namespace kairu {

// One entry of a month picker.
struct MonthPickerMetadata
{
    QString dateId;
    QString title;
    double totalFocusSecond = 0;

    friend bool operator==(const MonthPickerMetadata&, const MonthPickerMetadata&) = default;
};

inline size_t qHash(const MonthPickerMetadata& m, size_t seed = 0)
{
    return qHashMulti(seed, m.dateId, m.title, m.totalFocusSecond);
}

} // namespace kairu
