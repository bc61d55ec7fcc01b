#pragma once

#include "app/model/project/Project.h"
#include "gui/input/SuggestionRow.h"

namespace kairu {

namespace ui {
class Text;
}

// The row of an existing category: an 8-point dot in its colour, lightened by white at 15 %, then its title.
// The break category's dot is grey whatever colour it stores.
class SuggestionProjectItem final : public SuggestionRow
{
    Q_OBJECT

public:
    static constexpr qreal dotSide = 8;
    static constexpr double dotLightening = 0.15;

    SuggestionProjectItem(ui::Animator& animator, const Project& project, std::function<void()> onHover,
                          std::function<void()> onClick, bool isActive, QWidget* parent = nullptr);

    // The colour the dot is filled with, before the white over it.
    static ui::NamedColor dotColor(const Project& project);
    ui::Text* titleText() const { return m_text; }
    QWidget* dot() const { return m_dot; }

private:
    ui::Text* m_text;
    QWidget* m_dot;
};

} // namespace kairu
