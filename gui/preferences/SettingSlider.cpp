/*
 * Ties a slider that counts in whole steps to a bound value of type double. SliderSteps converts
 * both ways: sync turns the value into an index, and a move turns the index back into a value for
 * the binding.
 */
#include "gui/preferences/SettingSlider.h"

#include "platform/ui/Sync.h"

#include <QSignalBlocker>
#include <QSlider>

namespace kairu {

namespace {

constexpr int sliderWidth = 200;

QSlider* stepSlider(const SliderSteps& steps, const QString& label)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, steps.lastIndex());
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setTracking(true);
    slider->setAccessibleName(label);
    slider->setMinimumWidth(sliderWidth);
    return slider;
}

} // namespace

// The base class is built first with the new slider as its content, so content() already returns
// it when m_slider is set.
SettingSlider::SettingSlider(ui::Animator& animator, const DisplayText& title, ui::Binding<double> value,
                             double lower, double upper, double step, QWidget* parent)
    : SettingAnyItem(animator, {.title = title, .content = stepSlider({lower, upper, step}, title.text())},
                     parent),
      m_value(std::move(value)), m_steps{lower, upper, step}, m_slider(static_cast<QSlider*>(content()))
{
    sync();
    // Every position the slider takes, however it got there, is a whole step inside the range.
    connect(m_slider, &QSlider::valueChanged, this, [this](int index) {
        if (m_value.set)
            m_value.set(m_steps.value(index));
    });
    ui::onSync(this, [this] { sync(); });
}

void SettingSlider::sync()
{
    if (!m_value.get)
        return;
    // Without the blocker, showing the bound value would emit valueChanged and write a value back
    // through the binding.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(m_steps.index(m_value.get()));
}

} // namespace kairu
