#pragma once

#include "app/design/Palette.h"
#include "gui/design/AnyShape.h"
#include "platform/ui/Animated.h"

#include <QWidget>

namespace kairu {

namespace ui {
class Animator;
}

// Where the parts of a check box `radius` points on a side go.
struct CheckmarkGeometry
{
    QRectF box;  // radius × radius
    QRectF mark; // half the side, centred
};
CheckmarkGeometry checkmarkGeometry(qreal radius);

// The app's one check box and radio box: a filled square with 4-point corners or a filled circle, `radius`
// points on a side, with a white check mark that fades in over 0.15 s while active (at once when the user
// turned animation off). The fill changes with the change that set the state, at once outside an animated
// one. Both fills are named colours, resolved when painted.
class BaseCheckmarkView : public QWidget
{
    Q_OBJECT

public:
    enum class Variant { checkbox, radiobox };

    static constexpr qreal defaultRadius = 24;
    static constexpr qreal checkboxCornerRadius = 4;

    BaseCheckmarkView(ui::Animator& animator, Variant variant, bool isActive,
                      const ui::NamedColor& activeBackgroundColor, qreal radius = defaultRadius,
                      const ui::NamedColor& inactiveBackgroundColor = DSInput(), QWidget* parent = nullptr);

    Variant variant() const { return m_variant; }
    qreal radius() const { return m_radius; }
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // A new active fill shows at once.
    void setActiveBackgroundColor(const ui::NamedColor& color);

    // The outline: a circle for a radio box, a rounded square for a check box.
    AnyShape shape() const;
    // How much of the check mark shows, 0 to 1; the mark keeps its place while hidden.
    double markOpacity() const { return m_mark.value(); }
    // The fill as it looks here and now.
    QColor fillColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Variant m_variant;
    bool m_active;
    qreal m_radius;
    ui::NamedColor m_activeColor;
    ui::NamedColor m_inactiveColor;
    ui::Animated<double> m_fill; // 0 the inactive fill, 1 the active one
    ui::Animated<double> m_mark;
};

} // namespace kairu
