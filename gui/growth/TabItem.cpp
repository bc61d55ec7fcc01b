/*
 * A tab label that runs an action when clicked. Its selected state is fixed at construction: the
 * constructor takes the font weight from it and paintEvent() the underline, so moving the
 * selection means building new items.
 */
#include "gui/growth/TabItem.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/Tappable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

TabItem::TabItem(bool isActive, QString label, std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_isActive(isActive), m_label(std::move(label)), m_action(std::move(action))
{
    // Tabs side by side stretch to share the row's width, while the height stays at what the label
    // and its padding ask for.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::LG;
    style.weight = isActive ? ui::FontWeight::bold : ui::FontWeight::regular;
    style.color = DSDarkGray();
    style.lineLimit = 1;
    style.alignment = ui::TextAlignment::center;
    m_text = new ui::Text(localizedString(m_label), style, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    column->addWidget(m_text, 0, Qt::AlignHCenter);
    // Read at the click, so an action set later is the one that runs.
    tappable(this, [this] {
        if (m_action)
            m_action();
    });
}

void TabItem::paintEvent(QPaintEvent*)
{
    if (!m_isActive)
        return;
    QPainter painter(this);
    const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
    // At a height of 40 the bar covers y = 38 to 40, within the 12 of bottom padding, so it stays
    // clear of the label.
    painter.fillRect(QRectF(0, height() - underlineHeight, width(), underlineHeight),
                     DSDarkGray().resolved(dark));
}

} // namespace kairu
