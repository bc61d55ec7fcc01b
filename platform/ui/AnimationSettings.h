#pragma once

namespace kairu::ui {

// The user's switch that turns animation off for the whole interface. Read at the moment of each change,
// never cached, so flipping it takes effect on the next one.
class AnimationSettings
{
public:
    virtual ~AnimationSettings() = default;
    virtual bool disableAnimation() const = 0;
};

// A switch held in the object itself: for tools and tests that have no app state.
class FixedAnimationSettings final : public AnimationSettings
{
public:
    explicit FixedAnimationSettings(bool disabled = false) : m_disabled(disabled) {}
    bool disableAnimation() const override { return m_disabled; }
    void setDisableAnimation(bool disabled) { m_disabled = disabled; }

private:
    bool m_disabled;
};

} // namespace kairu::ui
