#pragma once

#include <QDateTime>
#include <QStringList>

namespace kairu {

// One x label under a bar of an overview's daily chart: its lines, top first, whether they show, and whether
// the bar's day is today (a dot sits under the label then, shown or not).
struct OverviewXLabel
{
    QStringList lines;
    bool shown = true;
    bool today = false;

    friend bool operator==(const OverviewXLabel&, const OverviewXLabel&) = default;
};

// A week's label: the two-digit day of the month over the upper-case abbreviated weekday.
OverviewXLabel weeklyXLabel(const QDateTime& week, const QDateTime& now);
// A month's or a custom run's label: the two-digit day of the month, shown under every third bar from the
// first (`idx` 0, 3, 6 …). A hidden label keeps its place, so today's dot stands level with the others.
OverviewXLabel monthlyXLabel(int idx, const QDateTime& day, const QDateTime& now);

} // namespace kairu
