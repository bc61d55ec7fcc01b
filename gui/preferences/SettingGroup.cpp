#include "gui/preferences/SettingGroup.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/CardStyle.h"
#include "gui/design/Divided.h"
#include "platform/ui/Text.h"

#include <QVBoxLayout>

namespace kairu {

SettingGroup::SettingGroup(const std::optional<QString>& title, const std::optional<QString>& subtitle,
                           const QList<QWidget*>& rows, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    if (title && !title->isEmpty()) {
        ui::TextStyle style;
        style.size = CONSTANT::FONT_SIZE::BASE;
        style.weight = ui::FontWeight::medium;
        style.color = DSMutedForeground();
        column->addWidget(new ui::Text(localizedString(*title), style, this));
    }
    auto* card = new QWidget;
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    cardColumn->setSpacing(0);
    QList<DividedChild> children;
    for (QWidget* row : rows)
        children << DividedChild{row};
    divided(*cardColumn, children);
    column->addWidget(cardStyle(card));
    if (subtitle && !subtitle->isEmpty()) {
        ui::TextStyle style;
        style.size = CONSTANT::FONT_SIZE::SM;
        style.color = DSMutedForeground();
        auto* text = new ui::Text(localizedString(*subtitle), style, this);
        text->setMaximumWidth(subtitleWidth);
        column->addSpacing(spacing);
        column->addWidget(text);
    }
}

} // namespace kairu
