#pragma once

#include "gui/input/SuggestionRow.h"

namespace kairu {

namespace ui {
class Text;
}

// The row that offers to create a category titled `text`: "$create_category %@" with the text filled in once.
class AddSuggestionProjectItem final : public SuggestionRow
{
    Q_OBJECT

public:
    AddSuggestionProjectItem(ui::Animator& animator, const QString& text, std::function<void()> onHover,
                             std::function<void()> onClick, bool isActive, QWidget* parent = nullptr);

    ui::Text* titleText() const { return m_text; }

private:
    ui::Text* m_text;
};

} // namespace kairu
