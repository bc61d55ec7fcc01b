#pragma once

#include "platform/color/NamedColor.h"

#include <QList>
#include <QString>

namespace kairu {

// One colour stop of a bar's fill: 0 is the bar's top edge, 1 its bottom edge.
struct GradientStop
{
    ui::NamedColor color;
    double location = 0;

    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

// One ready-to-draw bar of a stacked bar chart: its x index, its bands as one multi-stop gradient, its total
// as duration text and its height as a fraction of the plot.
struct BarData
{
    int id = 0;
    QList<GradientStop> grad;
    QString title;
    double scale = 0;

    friend bool operator==(const BarData&, const BarData&) = default;
};

} // namespace kairu
