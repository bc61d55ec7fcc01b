#include "gui/preferences/SettingGroup.h"

#include "app/design/Palette.h"
#include "gui/design/CardStyle.h"
#include "gui/design/Divided.h"
#include "gui/preferences/LeadingWithin.h"
#include "platform/ui/Text.h"

#include <QVBoxLayout>

namespace kairu {

SettingGroup::SettingGroup(const std::optional<DisplayText>& title,
                           const std::optional<DisplayText>& subtitle, const QList<QWidget*>& rows,
                           QWidget* parent)
    : QWidget(parent), m_card(nullptr)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    if (title && !title->isEmpty()) {
        ui::TextStyle style;
        style.size = titleSize;
        style.weight = ui::FontWeight::medium;
        style.color = DSMutedForeground();
        column->addWidget(new ui::Text(title->text(), style, this));
    }
    auto* card = new QWidget;
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    cardColumn->setSpacing(0);
    QList<DividedChild> children;
    for (QWidget* row : rows)
        children << DividedChild{row};
    divided(*cardColumn, children);
    m_card = cardStyle(card);
    column->addWidget(m_card);
    if (subtitle && !subtitle->isEmpty()) {
        ui::TextStyle style;
        style.size = subtitleSize;
        style.color = DSMutedForeground();
        auto* text = new ui::Text(subtitle->text(), style, this);
        column->addSpacing(spacing);
        // Wrapped within its width, leading, however wide the card.
        column->addLayout(leadingWithin(text, subtitleWidth));
    }
}

} // namespace kairu
