/*
 * Lays out a suggestion row as a text followed by a category chip, leaving hover, click and
 * selection to the base row.
 */
#include "gui/input/SuggestionItem.h"

#include "app/design/Palette.h"
#include "gui/design/ProjectTagItem.h"
#include "gui/input/SuggestionRowContent.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>

namespace kairu {

SuggestionItem::SuggestionItem(ui::Animator& animator, const QString& suggestion, const Project& project,
                               bool isActive, std::function<void()> onHover, std::function<void()> action,
                               QWidget* parent)
    : SuggestionRow(animator, new QWidget, isActive, std::move(onHover), std::move(action), parent)
{
    QHBoxLayout* row = suggestionRowLayout(content());
    m_text = suggestionRowText(suggestion, fontSize);
    // The stretch of 1 against the chip's 0 gives all spare width to the text, so the chip keeps
    // its own size at the end of the row.
    row->addWidget(m_text, 1);
    row->addWidget(new ProjectTagItem({.withCaret = false, .project = project, .color = DSCardForeground()}),
                   0);
}

} // namespace kairu
