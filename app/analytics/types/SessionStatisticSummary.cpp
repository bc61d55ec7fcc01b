/*
 * Compares two period summaries, either as one yes or no through operator== or field by field
 * through SessionStatisticChanges::between, where true marks a field that differs. Both rest on
 * the same overloads, which descend through nested values and lists down to single doubles. Shared
 * lists are recognised first, which spares walking them.
 */
#include "app/analytics/types/SessionStatisticSummary.h"

#include "app/model/session/SessionMeta.h"

#include <algorithm>
#include <cmath>

namespace kairu {

namespace {

// NaN is unequal to itself under ==, so a ratio of NaN on both sides would otherwise count as a
// change on every comparison. Here NaN matches NaN, but NaN against 0 still differs.
bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool same(const IntentionData& a, const IntentionData& b)
{
    return a.id == b.id && a.title == b.title && same(a.totalSecond, b.totalSecond) &&
           a.sessionCount == b.sessionCount && a.project == b.project && same(a.ratio, b.ratio);
}

bool same(const ProgressChart& a, const ProgressChart& b)
{
    return a.id == b.id && a.title == b.title && same(a.totalSecond, b.totalSecond) && a.color == b.color &&
           same(a.ratio, b.ratio) && same(a.lastTotalSecond, b.lastTotalSecond);
}

bool same(const OverviewCellData& a, const OverviewCellData& b)
{
    return a.current == b.current && a.prev == b.prev && same(a.changeRatio, b.changeRatio);
}

bool same(const AnalyticsSummary& a, const AnalyticsSummary& b)
{
    return a.totalFocusedNeutralDistracted == b.totalFocusedNeutralDistracted &&
           same(a.totalFocus, b.totalFocus) && same(a.totalBreak, b.totalBreak) &&
           same(a.focusBreakRatio, b.focusBreakRatio) && same(a.averagePerDay, b.averagePerDay) &&
           same(a.mostFocusedDOT, b.mostFocusedDOT) && same(a.mostDistractedDOT, b.mostDistractedDOT);
}

bool same(const SessionMeta& a, const SessionMeta& b)
{
    return a.type == b.type && a.startDate == b.startDate && a.endDate == b.endDate;
}

// Declared ahead because the session overload below compares its meta lists with it, while the
// definition has to follow the overloads it calls.
template <typename T> bool sameLists(const QList<T>& a, const QList<T>& b);

bool same(const SessionTaskStruct& a, const SessionTaskStruct& b)
{
    return a.id == b.id && a.name == b.name && a.notes == b.notes && a.startDate == b.startDate &&
           a.endDate == b.endDate && a.type == b.type && a.projectId == b.projectId &&
           sameLists(a.meta, b.meta);
}

// An overload of same for a new element type must stand above this definition: argument-dependent
// lookup at instantiation does not search the unnamed namespace, so a later one would not be
// found.
template <typename T> bool sameLists(const QList<T>& a, const QList<T>& b)
{
    // A list handed on unchanged shares its elements: a year's sessions need no walk.
    if (a.size() == b.size() && a.constData() == b.constData())
        return true;
    // Given both ends, std::equal returns false for lists of different length instead of reading
    // past the shorter one. Order counts: the same rows rearranged are a difference.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const T& x, const T& y) { return same(x, y); });
}

bool sameSessions(const SessionTaskSelection& a, const SessionTaskSelection& b)
{
    // Picks of one shared list compare by their places in it, not session by session.
    if (a.sharesSelection(b))
        return true;
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const SessionTaskStruct& x, const SessionTaskStruct& y) { return same(x, y); });
}

} // namespace

SessionStatisticChanges SessionStatisticChanges::between(const SessionStatisticSummary& a,
                                                         const SessionStatisticSummary& b)
{
    // Each field is compared even after a difference is found, since the caller gets a separate
    // flag for each.
    SessionStatisticChanges changes;
    changes.stackedSeriesData = !(a.stackedSeriesData == b.stackedSeriesData);
    changes.byIntention = !sameLists(a.byIntention, b.byIntention);
    changes.progressChart = !sameLists(a.progressChart, b.progressChart);
    changes.analyticsSummary = !same(a.analyticsSummary, b.analyticsSummary);
    changes.filteredSt = !sameSessions(a.filteredSt, b.filteredSt);
    return changes;
}

bool operator==(const SessionStatisticSummary& a, const SessionStatisticSummary& b)
{
    // Stops at the first difference, with the sessions last. A field added to the summary has to
    // be added both here and in between(), or the two will disagree.
    return a.stackedSeriesData == b.stackedSeriesData && sameLists(a.byIntention, b.byIntention) &&
           sameLists(a.progressChart, b.progressChart) && same(a.analyticsSummary, b.analyticsSummary) &&
           sameSessions(a.filteredSt, b.filteredSt);
}

} // namespace kairu
