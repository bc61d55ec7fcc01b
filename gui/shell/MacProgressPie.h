#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <optional>

namespace kairu {

// The tray's pie: a wedge over what is left of the countdown, clockwise from twelve, inside a ring; in a
// break a dimmed disc instead of the ring. Drawn in one grey, since tray hosts here show images as they are.
class MacProgressPie
{
public:
    static constexpr int size = 22;
    static constexpr double radius = 7;

    // The wedge's colour and the ring's.
    static QColor blackColor();
    // The dimmed disc of a break.
    static QColor backgroundColor();

    // The degrees the wedge covers, clockwise from twelve, for `progress` from 0 (just started) to 1 (time is
    // up); none at 0 or below (or no number), 0 from 1 on.
    static std::optional<double> wedgeSweep(double progress);

    // 22 by 22 points at pixel ratios 1 and 2.
    QIcon drawProgressMenuBarButton(double progress, bool dimmedBackground) const;
    // One of its images.
    static QImage image(double progress, bool dimmedBackground, qreal devicePixelRatio);
};

} // namespace kairu
