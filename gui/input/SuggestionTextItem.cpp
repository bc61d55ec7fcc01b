/*
 * Fills a suggestion row with a single title that takes the whole content width; the row base does
 * the rest, from hover and click to the highlight.
 */
#include "gui/input/SuggestionTextItem.h"

#include "gui/input/SuggestionRowContent.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>

namespace kairu {

SuggestionTextItem::SuggestionTextItem(ui::Animator& animator, const QString& title,
                                       std::function<void()> onHover, std::function<void()> onClick,
                                       bool isActive, QWidget* parent)
    : SuggestionRow(animator, new QWidget, isActive, std::move(onHover), std::move(onClick), parent)
{
    m_text = suggestionRowText(title);
    suggestionRowLayout(content())->addWidget(m_text, 1);
}

} // namespace kairu
