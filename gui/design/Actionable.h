#pragma once

#include "gui/design/ItemWrapper.h"
#include "platform/ui/Animated.h"

#include <functional>

namespace kairu {

namespace ui {
class Animator;
class Hover;
class Pressable;
} // namespace ui

// The clickable row every control builds on: content on a rounded, optionally bordered background that
// darkens under the pointer and runs an action on click; disabled, it neither darkens nor clicks. The rounded
// rectangle is the hit shape, transparent parts of the content included; the corners outside it belong to
// whatever lies below.
class Actionable : public ItemWrapper
{
    Q_OBJECT

public:
    enum class Variant {
        Button,     // a plain button: the whole row shrinks to 98 % while pressed, a release inside clicks
        TapGesture, // a single tap runs the action, nothing moves
    };

    Actionable(ui::Animator& animator, std::function<void()> action, const BackgroundShapeParams& background,
               Variant variant = Variant::Button, QWidget* content = nullptr, QWidget* parent = nullptr);
    ~Actionable() override;

    Variant variant() const { return m_variant; }
    bool isHovered() const;
    bool isPressed() const;
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // Runs the action as a click would (a key equivalent).
    void trigger();

protected:
    ui::Animator& animator() const { return m_animator; }
    void changeEvent(QEvent* event) override;

private:
    void hoverChanged(bool hovered);

    ui::Animator& m_animator;
    std::function<void()> m_action;
    Variant m_variant;
    ui::Animated<double> m_hover;
    ui::Hover* m_hoverTracker;
    ui::Pressable* m_pressable;
};

} // namespace kairu
