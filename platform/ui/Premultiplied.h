#pragma once

#include <QColor>
#include <algorithm>

// A colour with its channels premultiplied by its alpha, as floats from 0 to 255, for pixel loops that
// blend in between 8-bit pixels.
namespace kairu::ui {

struct Premultiplied
{
    float r = 0, g = 0, b = 0, a = 0; // 0…255

    static Premultiplied of(const QColor& color)
    {
        const QColor rgb = color.toRgb();
        const float alpha = rgb.alphaF();
        return {rgb.redF() * alpha * 255, rgb.greenF() * alpha * 255, rgb.blueF() * alpha * 255, alpha * 255};
    }
    Premultiplied scaled(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
};

inline QRgb packed(const Premultiplied& colour)
{
    const auto channel = [](float value) { return std::clamp(int(value + 0.5f), 0, 255); };
    const int a = channel(colour.a);
    return qRgba(std::min(channel(colour.r), a), std::min(channel(colour.g), a),
                 std::min(channel(colour.b), a), a);
}

// `source` over the pixel, rounded back to 8 bits; a channel never exceeds the alpha.
inline void blendOver(QRgb& pixel, const Premultiplied& source)
{
    if (pixel == 0) {
        pixel = packed(source);
        return;
    }
    const float keep = 1 - source.a / 255;
    pixel = packed({source.r + float(qRed(pixel)) * keep, source.g + float(qGreen(pixel)) * keep,
                    source.b + float(qBlue(pixel)) * keep, source.a + float(qAlpha(pixel)) * keep});
}

// `top` laid over `bottom`, both premultiplied.
inline Premultiplied over(const Premultiplied& top, const Premultiplied& bottom)
{
    const float through = 1 - top.a / 255;
    return {top.r + bottom.r * through, top.g + bottom.g * through, top.b + bottom.b * through,
            top.a + bottom.a * through};
}

} // namespace kairu::ui
