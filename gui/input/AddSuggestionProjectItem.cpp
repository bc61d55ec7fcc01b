/*
 * Fills a suggestion row with a single text, the localized offer to create a category, and leaves
 * hover, click and selection to the base row.
 */
#include "gui/input/AddSuggestionProjectItem.h"

#include "app/model/Localization.h"
#include "gui/input/SuggestionRowContent.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>

namespace kairu {

AddSuggestionProjectItem::AddSuggestionProjectItem(ui::Animator& animator, const QString& text,
                                                   std::function<void()> onHover,
                                                   std::function<void()> onClick, bool isActive,
                                                   QWidget* parent)
    : SuggestionRow(animator, new QWidget, isActive, std::move(onHover), std::move(onClick), parent)
{
    // The base constructor has already taken the new widget as its content, so content() can be
    // laid out here.
    m_text = suggestionRowText(localized(QStringLiteral("$create_category %@"), text));
    suggestionRowLayout(content())->addWidget(m_text, 1);
}

} // namespace kairu
