#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// One stacked-bar series of a period: seconds per day from its first day, titled with the category (or
// "REST_KEY_SESSION" for breaks, which the charts tell apart by that title alone).
struct Series
{
    QList<double> data;
    QString title;
    std::optional<QColor> color;

    friend bool operator==(const Series&, const Series&) = default;
};

} // namespace kairu
