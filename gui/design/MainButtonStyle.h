#pragma once

#include "platform/ui/Paint.h"
#include "platform/ui/TextStyle.h"

#include <QRectF>
#include <optional>

class QPainter;

namespace kairu {

// The caption of the large design-system buttons: upper case, 11 points bold, 0.2 points of tracking, and
// for a primary caption a black shadow at half opacity, softer in the dark appearance.
struct MainButtonStyle
{
    ui::TextStyle text;
    std::optional<ui::Shadow> shadow;

    friend bool operator==(const MainButtonStyle&, const MainButtonStyle&) = default;
};

MainButtonStyle mainButtonStyle(bool isPrimary, bool isDark);

// Paints `caption` in `style` centred in `frame`: its shadow first, where the style has one, then the text in
// `color`.
void paintMainButtonCaption(QPainter& painter, const QRectF& frame, const QString& caption,
                            const MainButtonStyle& style, const QColor& color);

} // namespace kairu
