#include "gui/shell/WindowFrames.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace kairu {

namespace {

qint64 overlap(const QRect& a, const QRect& b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

double distance(const QPoint& point, const QRect& area)
{
    const double dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
    const double dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
    return std::hypot(dx, dy);
}

// The area the frame overlaps most; the nearest to its centre when it overlaps none.
const QRect& targetArea(const QRect& frame, const QList<QRect>& areas)
{
    const QRect* best = &areas.first();
    qint64 bestOverlap = -1;
    for (const QRect& area : areas) {
        if (const qint64 o = overlap(frame, area); o > bestOverlap) {
            best = &area;
            bestOverlap = o;
        }
    }
    if (bestOverlap > 0)
        return *best;
    for (const QRect& area : areas) {
        if (distance(frame.center(), area) < distance(frame.center(), *best))
            best = &area;
    }
    return *best;
}

} // namespace

QRect frameOnScreens(const QRect& frame, const QList<QRect>& availableAreas)
{
    if (availableAreas.isEmpty())
        return frame;
    QRegion covered;
    for (const QRect& area : availableAreas)
        covered += area;
    if (QRegion(frame).subtracted(covered).isEmpty())
        return frame;
    const QRect& area = targetArea(frame, availableAreas);
    QRect placed(frame.topLeft(), frame.size().boundedTo(area.size()));
    placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() + 1 - placed.height()));
    return placed;
}

std::optional<QRect> storedWindowFrame(const CodableFrame& frame)
{
    const QRect rect = frame.toRect().toRect();
    if (rect.width() <= 0 || rect.height() <= 0)
        return std::nullopt;
    return rect;
}

QList<QRect> availableScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

void applyWindowFrame(QWidget& window, const QRect& frame)
{
    window.setGeometry(frameOnScreens(frame, availableScreenAreas()));
}

void setWindowFlagsKeepingPlacement(QWidget& window, Qt::WindowFlags flags)
{
    if (window.windowFlags() == flags)
        return;
    // A shown window takes the new flags in place. Going through QWidget::setWindowFlags would hide it on the
    // way, and hiding the active window makes the application forget it is active; when the window system
    // hands the keyboard straight back, nothing tells the application again, and no shortcut answers until
    // another window has had the keyboard.
    QWindow* handle = window.windowHandle();
    const auto type = [](Qt::WindowFlags f) { return f & Qt::WindowType_Mask; };
    if (handle && window.isVisible() && type(window.windowFlags()) == type(flags)) {
        window.overrideWindowFlags(flags);
        handle->setFlags(flags);
        return;
    }
    const QRect frame = window.geometry();
    const Qt::WindowStates states = window.windowState();
    const bool visible = window.isVisible();
    window.setWindowFlags(flags);
    window.setGeometry(frame);
    window.setWindowState(states);
    if (visible)
        window.show();
}

} // namespace kairu
