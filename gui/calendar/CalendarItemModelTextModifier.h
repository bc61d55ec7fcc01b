#pragma once

#include "platform/ui/Appearance.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextStyle.h"

#include <QColor>
#include <QPointF>
#include <optional>

class QImage;
class QPainter;

namespace kairu {

struct NewCalendarItemModel;

namespace ui {
class TextLayout;
}

// How every text of a calendar block looks. Events (stored or being drawn) take their block colour, darker
// in light appearance and lighter in dark, over their pale fill; every other block has white text with a
// soft black shadow over its solid fill. Worked out when painted, so a change of appearance shows at once.
class CalendarItemModelTextModifier
{
public:
    static constexpr double lightBrightness = -0.4;
    static constexpr double darkBrightness = 0.3;
    static constexpr double shadowOpacity = 0.5;
    static constexpr double shadowRadius = 2;

    // `model` outlives the modifier.
    explicit CalendarItemModelTextModifier(const NewCalendarItemModel& model) : m_model(model) {}

    QColor color(ui::Appearance appearance) const;
    // None for events.
    std::optional<ui::Shadow> shadow() const;
    // `style` in the block's text colour of both appearances.
    ui::TextStyle apply(ui::TextStyle style) const;
    // `layout` at `topLeft`, its shadow first, the whole at `opacity`. The blurred shadow is taken from
    // `glowCache` when it holds one at the painter's ratio, and left there when made.
    void draw(QPainter& painter, const ui::TextLayout& layout, const QPointF& topLeft,
              ui::Appearance appearance, double opacity = 1, QImage* glowCache = nullptr) const;

private:
    const NewCalendarItemModel& m_model;
};

} // namespace kairu
