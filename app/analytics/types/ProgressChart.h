#pragma once

#include <QColor>
#include <QString>

namespace kairu {

// One category's row of a period's distribution chart, with last period's seconds beside it.
struct ProgressChart
{
    QString id;
    QString title;
    double totalSecond = 0;
    QColor color;
    double ratio = 0;
    double lastTotalSecond = 0;

    friend bool operator==(const ProgressChart&, const ProgressChart&) = default;
};

} // namespace kairu
