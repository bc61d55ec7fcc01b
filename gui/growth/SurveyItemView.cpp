/*
 * Builds one answer tile from a survey item. The public constructor creates the text widgets and
 * hands them to the private one, which passes them to the shell as the card's content, title and
 * subtitle stacked in a column, and also keeps pointers to them for the accessors.
 */
#include "gui/growth/SurveyItemView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/design/SharedSpace.h"
#include "gui/design/TextStyles.h"
#include "platform/ui/EmojiFont.h"
#include "platform/ui/Text.h"

#include <QVBoxLayout>

namespace kairu {

namespace {

// The toolkit's default spacing between the lines of a stack.
constexpr int textSpacing = int(SHARED_SPACE::s2);

ui::Text* makeEmoji(const SurveyItem& item)
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::XXXL;
    style.family = ui::EmojiFont::family();
    return new ui::Text(item.emoji.value_or(SurveyItemView::fallbackEmoji), style);
}

// The layout makes both texts children of the new column, which itself has no parent yet. A null
// subtitle adds no row, so no gap is left under the title.
QWidget* textColumn(ui::Text* title, ui::Text* subtitle)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(textSpacing);
    layout->addWidget(title, 0, Qt::AlignLeft);
    if (subtitle) {
        subtitle->setMaximumWidth(SurveyItemView::subtitleMaxWidth);
        layout->addWidget(subtitle, 0, Qt::AlignLeft);
    }
    return column;
}

} // namespace

// The item is copied for the private constructor, not moved, because the other arguments read it
// too and their order of evaluation isn't fixed.
SurveyItemView::SurveyItemView(ui::Animator& animator, const SurveyItem& item, bool isActive,
                               const ui::NamedColor& color, BaseCheckmarkView::Variant variant,
                               std::function<void()> action, QWidget* parent)
    : SurveyItemView(animator, item, isActive, color, variant, std::move(action), makeEmoji(item),
                     new ui::Text(item.title, textStyle(CONSTANT::FONT_SIZE::LG, DSBlack())),
                     item.subtitle
                         ? new ui::Text(*item.subtitle, textStyle(CONSTANT::FONT_SIZE::SM, DSGray()))
                         : nullptr,
                     parent)
{
}

// The base class is built before the members, so the column has to be made from the parameters:
// m_title and m_subtitle aren't set yet at that point.
SurveyItemView::SurveyItemView(ui::Animator& animator, SurveyItem item, bool isActive,
                               const ui::NamedColor& color, BaseCheckmarkView::Variant variant,
                               std::function<void()> action, ui::Text* emoji, ui::Text* title,
                               ui::Text* subtitle, QWidget* parent)
    : SurveyItemShell(animator, isActive, color, variant, std::move(action),
                      {emoji, textColumn(title, subtitle)}, parent),
      m_item(std::move(item)), m_emoji(emoji), m_title(title), m_subtitle(subtitle)
{
}

} // namespace kairu
