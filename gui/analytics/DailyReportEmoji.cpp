/*
 * Builds one counter of the daily report, with a check, a count and an emoji centred above a
 * caption, and switches it between active and inactive. The constructor ends in the same call that
 * later changes use, so the tick and the opacity are set in one place.
 */
#include "gui/analytics/DailyReportEmoji.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/analytics/SmallCheck.h"
#include "platform/ui/EmojiFont.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kairu {

namespace {

// Without a colour the style keeps its default one, which is how the emoji's text is made.
ui::TextStyle counterStyle(qreal size, ui::FontWeight weight,
                           std::optional<ui::NamedColor> color = std::nullopt)
{
    ui::TextStyle result;
    result.size = size;
    result.weight = weight;
    if (color)
        result.color = *color;
    result.lineLimit = 1;
    return result;
}

} // namespace

DailyReportEmoji::DailyReportEmoji(const QString& emoji, int count, const QString& description, bool isActive,
                                   QWidget* parent)
    : QWidget(parent), m_isActive(isActive), m_check(new SmallCheck(isActive)),
      // Every digit, no grouping, whatever the locale.
      m_count(new ui::Text(QString::number(count),
                           counterStyle(CONSTANT::FONT_SIZE::XL, ui::FontWeight::medium, DSBlack()))),
      m_emoji(new ui::Text(emoji, counterStyle(CONSTANT::FONT_SIZE::XXXL, ui::FontWeight::bold))),
      m_caption(new ui::Text(localizedString(description),
                             counterStyle(CONSTANT::FONT_SIZE::SM, ui::FontWeight::bold, DSGray())))
{
    // In colour on every desktop, whichever face the fallback would pick.
    ui::TextStyle emojiStyle = m_emoji->textStyle();
    // The style is read back from the text and only its family replaced, so the size and weight
    // chosen above remain.
    emojiStyle.family = ui::EmojiFont::family();
    m_emoji->setTextStyle(emojiStyle);
    // A long caption is cut rather than widening the counter.
    m_caption->setMinimumWidth(1);

    // The line has no parent yet. Its widgets become children of this counter once the line is
    // added to the column, which is installed on it.
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(rowSpacing);
    line->addWidget(m_check, 0, Qt::AlignVCenter);
    line->addWidget(m_count, 0, Qt::AlignVCenter);
    line->addWidget(m_emoji, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(lineSpacing);
    column->addLayout(line);
    // This works only after the line has been added, because the column looks the line up among
    // its own items.
    column->setAlignment(line, Qt::AlignHCenter);
    column->addWidget(m_caption, 0, Qt::AlignHCenter);
    // The flag and the check already hold this state from the initialisers; the call is needed for
    // the opacity, which nothing has set so far.
    setActive(isActive);
}

// The opacity is set outright to 1.0 or 0.6 rather than multiplied, so repeated calls with the
// same value do not dim the counter further.
void DailyReportEmoji::setActive(bool isActive)
{
    m_isActive = isActive;
    m_check->setActive(isActive);
    ui::layer(this)->setOpacity(isActive ? 1.0 : inactiveOpacity);
}

} // namespace kairu
