#pragma once

#include <QColor>
#include <QHashFunctions>
#include <QList>

namespace kairu {

struct ProgressChart;

// One value of a pie and the colour its slice is filled with.
struct PieChartPair
{
    QColor color;
    double value = 0;

    friend bool operator==(const PieChartPair&, const PieChartPair&) = default;
};

// One slice of a pie: angles in radians from 3 o'clock, growing clockwise on screen.
struct PieSlice
{
    double start = 0;
    double end = 0;
    QColor color;

    friend bool operator==(const PieSlice&, const PieSlice&) = default;
};

size_t qHash(const PieSlice& slice, size_t seed = 0);

// Degrees to the radians of a slice's angles.
inline constexpr double pieRadiansPerDegree = 0.017453292519943295;

// The slices of `pairs` in their order, each sweeping its share of the whole turn; the first starts at 0.
// Nothing without a positive, finite total. A negative value among positive ones counts as 0: its slice
// starts where it ends.
QList<PieSlice> calculateSlices(const QList<PieChartPair>& pairs);

// One pair per category row, in order: the row's colour and its ratio.
QList<PieChartPair> pieChartPairs(const QList<ProgressChart>& rows);

} // namespace kairu
