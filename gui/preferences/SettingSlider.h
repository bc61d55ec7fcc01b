#pragma once

#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SliderSteps.h"
#include "platform/ui/Binding.h"

class QSlider;

namespace kairu {

// A settings row with a slider at its trailing side: the value moves in whole steps from the lower bound and
// never leaves the range, by mouse, wheel and keys alike, and every move is written through the binding at
// once. The row shows no number; the slider's own label is kept for accessibility only.
class SettingSlider : public SettingAnyItem
{
    Q_OBJECT

public:
    SettingSlider(ui::Animator& animator, const DisplayText& title, ui::Binding<double> value, double lower,
                  double upper, double step, QWidget* parent = nullptr);

    QSlider* slider() const { return m_slider; }
    const SliderSteps& steps() const { return m_steps; }
    // Shows the bound value now.
    void sync();

private:
    ui::Binding<double> m_value;
    SliderSteps m_steps;
    QSlider* m_slider;
};

} // namespace kairu
