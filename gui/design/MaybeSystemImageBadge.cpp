/*
 * Paints a fixed-size badge in layers: tint, then a translucent vertical shade, then a white
 * symbol, all inside one rounded clip.
 */
#include "gui/design/MaybeSystemImageBadge.h"

#include "app/design/Constant.h"
#include "app/design/SettingConfig.h"
#include "gui/design/MaybeSystemImage.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QLinearGradient>
#include <QPainter>

namespace kairu {

MaybeSystemImageBadge::MaybeSystemImageBadge(QString systemName, ui::NamedColor tintColor, QWidget* parent)
    : QWidget(parent), m_systemName(std::move(systemName)), m_tintColor(std::move(tintColor))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize MaybeSystemImageBadge::sizeHint() const
{
    const int side = int(SettingConfig::ICON_RADIUS);
    return QSize(side, side);
}

void MaybeSystemImageBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = SettingConfig::ICON_RADIUS;
    // Centred in the widget's rectangle rather than filling it, so the badge keeps its size if the
    // widget is given more room.
    const QRectF square(QRectF(rect()).center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    // Set before the fills, because a clip affects only what is painted after it.
    painter.setClipPath(ui::continuousRoundedRect(square, CONSTANT::CORNER_RADIUS::MD));
    painter.fillRect(square, ui::color(m_tintColor, this));
    QLinearGradient shade(square.topLeft(), square.bottomLeft());
    shade.setColorAt(0, QColor(255, 255, 255, 77)); // white at 0.3
    shade.setColorAt(1, QColor(0, 0, 0, 26));       // black at 0.1
    // The shade is mostly transparent and must follow the tint, which it lightens at the top and
    // darkens at the bottom.
    painter.fillRect(square, shade);
    paintSystemImage(painter, square, m_systemName, symbolSize, Qt::white);
}

} // namespace kairu
