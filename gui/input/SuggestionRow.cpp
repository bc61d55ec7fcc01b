#include "gui/input/SuggestionRow.h"

#include "gui/design/Animations.h"
#include "gui/design/Tappable.h"
#include "platform/ui/Hover.h"

namespace kairu {

SuggestionRow::SuggestionRow(ui::Animator& animator, QWidget* content, bool isActive,
                             std::function<void()> onHover, std::function<void()> onClick, QWidget* parent)
    : SuggestionItemStyle(content, isActive, parent), m_animator(animator), m_onHover(std::move(onHover)),
      m_onClick(std::move(onClick)),
      m_level(animator, isActive ? 1.0 : 0.0, [this] { setFillLevel(m_level.value()); })
{
    // The whole row takes the pointer, also where its content draws nothing.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hover = new ui::Hover(this, [this](bool) { hoverChanged(); });
    sheetTappable(this, [this] { click(); });
}

SuggestionRow::~SuggestionRow()
{
    // A row going away under the pointer is left by it; nobody is to hear of that any more.
    delete m_hover;
}

void SuggestionRow::setRowActive(bool active)
{
    m_level.set(active ? 1.0 : 0.0);
}

void SuggestionRow::retire()
{
    m_onHover = {};
    m_onClick = {};
}

void SuggestionRow::hoverChanged()
{
    if (m_onHover)
        newWithAnimation(m_animator.settings(), ui::Anim::easeInOut(hoverAnimationSeconds), m_onHover);
}

void SuggestionRow::click()
{
    // The action may replace the list, and this row with it: it runs from a copy.
    if (const std::function<void()> action = m_onClick)
        action();
}

} // namespace kairu
