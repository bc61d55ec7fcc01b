/*
 * Paints the warning mark at a fixed size worked out from its font. sizeHint() and paintEvent()
 * use the same font and mark, so the measured box fits what is drawn.
 */
#include "gui/preferences/SettingMenuBadge.h"

#include "gui/design/WarningMessage.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

const QString mark = QStringLiteral("!");

QFont badgeFont()
{
    ui::TextStyle style;
    style.size = SettingMenuBadge::fontSize;
    style.weight = ui::FontWeight::bold;
    return style.font();
}

} // namespace

SettingMenuBadge::SettingMenuBadge(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settingMenuBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

QSize SettingMenuBadge::sizeHint() const
{
    const QFontMetricsF metrics(badgeFont());
    // Rounded up so the glyph is not cut off. A mark 4.3 wide and 14.2 high gives 5 + 12 = 17 by
    // 15 + 12 = 27.
    return QSize(int(std::ceil(metrics.horizontalAdvance(mark))) + 2 * padding,
                 int(std::ceil(metrics.height())) + 2 * padding);
}

QRectF SettingMenuBadge::disc() const
{
    // In a 17 by 27 box the side is 17 and the disc starts at (0, 5).
    const qreal side = qMin(width(), height());
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

void SettingMenuBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::color(warningYellow(), this));
    painter.drawEllipse(disc());
    painter.setFont(badgeFont());
    painter.setPen(Qt::white);
    painter.drawText(QRectF(rect()), Qt::AlignCenter, mark);
}

} // namespace kairu
