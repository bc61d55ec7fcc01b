#pragma once

#include <QPainterPath>
#include <QRectF>
#include <functional>
#include <utility>

namespace kairu {

// A shape chosen at run time: its outline in any rectangle, from a function set once.
class AnyShape
{
public:
    using PathFunction = std::function<QPainterPath(const QRectF& rect)>;

    explicit AnyShape(PathFunction path) : m_path(std::move(path)) {}

    QPainterPath path(const QRectF& rect) const { return m_path(rect); }

    static AnyShape circle();
    static AnyShape rectangle();
    // Continuous corners of `cornerRadius`, capped at half the shorter side.
    static AnyShape roundedRectangle(qreal cornerRadius);

private:
    PathFunction m_path;
};

} // namespace kairu
