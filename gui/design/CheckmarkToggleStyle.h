#pragma once

#include "platform/ui/Animated.h"
#include "platform/ui/Binding.h"

#include <QRectF>
#include <QWidget>

namespace kairu {

class AppTheme;

// Where the parts of the check-box toggle go: a `width`-point box and its 12-point mark, centred in the
// 48-point square that takes the clicks.
struct CheckmarkToggleGeometry
{
    static constexpr qreal width = 16;
    static constexpr qreal tapTarget = 48;
    static constexpr qreal markSide = 12;
    static constexpr qreal cornerRadius = 3;
    static constexpr qreal outlineWidth = 2;

    QRectF target;
    QRectF box;
    QRectF mark;
};
CheckmarkToggleGeometry checkmarkToggleGeometry();

// A small square check box for an on/off setting (the profile editor's override switches): a grey outline
// when off, a solid square in the theme's colour with a white check mark when on. A click anywhere in the
// 48-point square around it flips the binding, over 0.15 s unless the user turned animation off.
class CheckmarkToggleStyle : public QWidget
{
    Q_OBJECT

public:
    CheckmarkToggleStyle(ui::Animator& animator, const AppTheme& appTheme, ui::Binding<bool> isOn,
                         QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    // How much the fill and the mark show now, 0 to 1.
    double fillLevel() const { return m_fill.value(); }
    double markOpacity() const { return m_mark.value(); }
    // Shows the bound value now.
    void sync();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void toggle();

    ui::Animator& m_animator;
    const AppTheme& m_theme;
    ui::Binding<bool> m_isOn;
    bool m_on = false;
    ui::Animated<double> m_fill;
    ui::Animated<double> m_mark;
};

} // namespace kairu
