#pragma once

#include "platform/ui/Animated.h"
#include "platform/ui/Binding.h"

#include <QRectF>
#include <QWidget>

namespace kairu {

class AppTheme;

// The sizes of the design system's switch: the track's width, its height (also its corner radius) and
// the knob's diameter.
struct MyToggleStyle
{
    qreal width = 40;
    qreal radius = 20;
    qreal innerRadius = 16;

    // Room around the knob: it takes innerRadius + 2 × knobPadding and overhangs the track above and below.
    static constexpr qreal knobPadding = 4;
};

// Where the track and the knob go at `progress` (0 off, 1 on): the knob's circle 4 points in from the
// leading end when off and from the trailing end when on, the track centred on the knob's frame.
struct ToggleSwitchGeometry
{
    QRectF frame;
    QRectF track;
    QRectF knob;
};
ToggleSwitchGeometry toggleSwitchGeometry(const MyToggleStyle& style, double progress);

// A sliding switch: a rounded track in the theme's colour when on (DSInput when off) with a white knob at
// the trailing end when on and the leading end when off. A click flips the binding; the knob slides and the
// track changes colour over 0.15 s unless the user turned animation off.
class MyToggleStyleView : public QWidget
{
    Q_OBJECT

public:
    MyToggleStyleView(ui::Animator& animator, const AppTheme& appTheme, ui::Binding<bool> isOn,
                      MyToggleStyle style = {}, QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    // 0 off, 1 on; between while the knob slides.
    double progress() const { return m_progress.value(); }
    ToggleSwitchGeometry switchGeometry() const { return toggleSwitchGeometry(m_style, m_progress.value()); }
    // Shows the bound value now.
    void sync();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const AppTheme& m_theme;
    ui::Binding<bool> m_isOn;
    MyToggleStyle m_style;
    bool m_on = false;
    ui::Animated<double> m_progress;
};

} // namespace kairu
