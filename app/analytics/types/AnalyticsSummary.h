#pragma once

#include <QString>
#include <array>

namespace kairu {

// One overview cell: this period's text, the previous period's and the change between them.
struct OverviewCellData
{
    QString current;
    QString prev;
    double changeRatio = 0;

    friend bool operator==(const OverviewCellData&, const OverviewCellData&) = default;
};

// The headline of a period: how many sessions ended focused, neutral and distracted, and six overview cells.
struct AnalyticsSummary
{
    std::array<int, 3> totalFocusedNeutralDistracted{};
    OverviewCellData totalFocus;
    OverviewCellData totalBreak;
    OverviewCellData focusBreakRatio;
    OverviewCellData averagePerDay;
    OverviewCellData mostFocusedDOT;
    OverviewCellData mostDistractedDOT;

    friend bool operator==(const AnalyticsSummary&, const AnalyticsSummary&) = default;
};

} // namespace kairu
