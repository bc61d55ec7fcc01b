#pragma once

#include "gui/input/SuggestionRow.h"

namespace kairu {

namespace ui {
class Text;
}

// The row of a plain text (the intention field's lengths): the title alone, in the default size.
class SuggestionTextItem final : public SuggestionRow
{
    Q_OBJECT

public:
    SuggestionTextItem(ui::Animator& animator, const QString& title, std::function<void()> onHover,
                       std::function<void()> onClick, bool isActive, QWidget* parent = nullptr);

    ui::Text* titleText() const { return m_text; }

private:
    ui::Text* m_text;
};

} // namespace kairu
