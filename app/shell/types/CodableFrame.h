#pragma once

#include "platform/codable/Json.h"

#include <QRectF>

namespace kairu {

// A window frame as it is stored: origin and size in logical pixels.
struct CodableFrame
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    QRectF toRect() const { return QRectF(x, y, width, height); }
    static CodableFrame fromRect(const QRectF& rect)
    {
        return {rect.x(), rect.y(), rect.width(), rect.height()};
    }

    friend bool operator==(const CodableFrame&, const CodableFrame&) = default;
    static constexpr auto jsonFields()
    {
        return std::tuple{field("x", &CodableFrame::x), field("y", &CodableFrame::y),
                          field("width", &CodableFrame::width), field("height", &CodableFrame::height)};
    }
};

} // namespace kairu
