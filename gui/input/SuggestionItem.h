#pragma once

#include "app/model/project/Project.h"
#include "gui/input/SuggestionRow.h"

namespace kairu {

namespace ui {
class Text;
}

// The row of a past intention: its text at 14 points on one line, cut short when too long, and the chip of
// its category at the trailing end.
class SuggestionItem final : public SuggestionRow
{
    Q_OBJECT

public:
    static constexpr qreal fontSize = 14;

    SuggestionItem(ui::Animator& animator, const QString& suggestion, const Project& project, bool isActive,
                   std::function<void()> onHover, std::function<void()> action, QWidget* parent = nullptr);

    ui::Text* suggestionText() const { return m_text; }

private:
    ui::Text* m_text;
};

} // namespace kairu
