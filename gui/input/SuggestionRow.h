#pragma once

#include "gui/design/SuggestionItemStyle.h"
#include "platform/ui/Animated.h"

#include <functional>

namespace kairu {

namespace ui {
class Animator;
class Hover;
} // namespace ui

// What the rows of a suggestion list share: the suggestion row look around their content; one click anywhere
// on the row runs `onClick` once; every change of the pointer's hover over the row, entering and leaving
// alike, calls `onHover` inside a 0.15 s ease-in-out change, so the highlight it moves glides there (at once
// with animation off). The row never changes its own highlight: the list tells it.
class SuggestionRow : public SuggestionItemStyle
{
    Q_OBJECT

public:
    static constexpr double hoverAnimationSeconds = 0.15;

    SuggestionRow(ui::Animator& animator, QWidget* content, bool isActive, std::function<void()> onHover,
                  std::function<void()> onClick, QWidget* parent = nullptr);
    ~SuggestionRow() override;

    // The highlight the row moves to; it moves with the animation of the change that sets it.
    bool isRowActive() const { return m_level.target() > 0; }
    void setRowActive(bool active);
    // Stops reporting the pointer and clicks: the row is leaving its list.
    void retire();

private:
    void hoverChanged();
    void click();

    ui::Animator& m_animator;
    std::function<void()> m_onHover;
    std::function<void()> m_onClick;
    ui::Animated<double> m_level;
    ui::Hover* m_hover;
};

} // namespace kairu
