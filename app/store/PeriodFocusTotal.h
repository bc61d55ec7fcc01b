#pragma once

#include <QDateTime>

namespace kairu {

class BaseSessionTaskCoreDataRepository;

// Focus seconds of the whole local days from the day of `startDate` up to, not including, the day of
// `endDate`, equal to the day-piece total over the window's records, without decoding every pause list:
// sessions within one local day are summed by SQL from their dates and stored pause seconds; only those that
// cross a local midnight, or whose row has no stored pause seconds yet, are read and cut into day pieces.
// A window that ends before it starts totals 0. Falls back to reading every record when the store refuses
// the sums.
double periodFocusTotal(const BaseSessionTaskCoreDataRepository& repository, const QDateTime& startDate,
                        const QDateTime& endDate);

} // namespace kairu
