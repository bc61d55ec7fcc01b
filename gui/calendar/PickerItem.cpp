/*
 * Lays out and paints one menu row. The texts are child widgets placed by a layout, while the
 * highlight and the icon are painted by the row itself, so the layout must leave them space. The
 * hover callback only stores a flag and asks for a repaint; paintEvent() reads that flag and the
 * current geometry.
 */
#include "gui/calendar/PickerItem.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/AssetImages.h"
#include "gui/design/Tappable.h"
#include "platform/ui/Hover.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

// m_hovered is read from m_args, since `args` has been moved from; a row can thus start
// highlighted before the pointer has entered it.
PickerItem::PickerItem(PickerItemArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_title(new ui::Text({}, {}, this)), m_hovered(m_args.hovered)
{
    ui::TextStyle titleStyle;
    titleStyle.size = CONSTANT::FONT_SIZE::LG;
    titleStyle.color = rowColor();
    m_title->setTextStyle(titleStyle);
    m_title->setText(localizedString(m_args.title));

    auto* row = new QHBoxLayout(this);
    const bool described = m_args.description.has_value();
    const int vertical = described ? describedVerticalInset : 0;
    // Room on the right for the icon, which is painted.
    row->setContentsMargins(horizontalInset, vertical, horizontalInset + int(ICON_SIZE) + 8, vertical);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_title);
    if (described) {
        ui::TextStyle descriptionStyle;
        descriptionStyle.size = CONSTANT::FONT_SIZE::SM;
        descriptionStyle.color = DSGray();
        texts->addWidget(new ui::Text(localizedString(*m_args.description), descriptionStyle, this));
        // Only a minimum, so a description that needs more height can stretch the row.
        setMinimumHeight(rowHeight);
    } else {
        setFixedHeight(rowHeight);
    }
    row->addLayout(texts, 1);

    new ui::Hover(this, [this](bool hovered) {
        m_hovered = hovered;
        update();
    });
    tappable(this, [this] {
        if (m_args.action)
            m_args.action();
    });
}

ui::NamedColor PickerItem::rowColor() const
{
    return m_args.variant == Variant::Danger ? DSRed() : DSBlack();
}

void PickerItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovered)
        ui::fillRoundedRect(painter, QRectF(rect()), CONSTANT::CORNER_RADIUS::MD,
                            ui::color(DSHighlight(), this));
    paintTemplateAsset(painter, iconRect(), m_args.systemImage, ui::color(rowColor(), this));
}

// Worked out afresh at each call, so the icon follows a resize. In a plain row 200 wide and 44
// high it lands at x = 200 - 12 - 16 = 172, y = (44 - 16) / 2 = 14. In a described row whose title
// starts at 8 with an ascent of 15, the baseline is 23 and the icon's top 7.
QRectF PickerItem::iconRect() const
{
    const qreal x = width() - horizontalInset - ICON_SIZE;
    if (!m_args.description)
        return {x, (height() - ICON_SIZE) / 2, ICON_SIZE, ICON_SIZE};
    // On the first baseline, as the line aligns its items when there is a second line.
    const qreal baseline = m_title->geometry().top() + QFontMetricsF(m_title->textStyle().font()).ascent();
    return {x, baseline - ICON_SIZE, ICON_SIZE, ICON_SIZE};
}

} // namespace kairu
