#include "gui/calendar/CalendarPauseMarkers.h"

#include "app/design/AssetCatalogue.h"
#include "app/design/Constant.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>

namespace kairu {

CalendarPauseMarkers::CalendarPauseMarkers(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRectF CalendarPauseMarkers::bounds(const QList<NewCalendarBlocksGeometry::PauseMarker>& markers)
{
    QRectF all;
    for (const auto& marker : markers)
        all = all.united(marker.bar).united(marker.icon).united(marker.label);
    return all;
}

void CalendarPauseMarkers::setMarkers(QList<NewCalendarBlocksGeometry::PauseMarker> markers)
{
    m_markers = std::move(markers);
    const QRect box = bounds(m_markers).toAlignedRect();
    m_origin = box.topLeft();
    m_picture = QImage();
    setGeometry(box);
    update();
}

void CalendarPauseMarkers::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ui::Appearance appearance = ui::Theme::appearanceOf(this);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (pixels.isEmpty())
        return;
    if (m_picture.size() != pixels || m_picture.devicePixelRatioF() != ratio ||
        m_pictureAppearance != appearance) {
        m_picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        m_pictureAppearance = appearance;
        QPainter picture(&m_picture);
        paintMarkers(picture, appearance == ui::Appearance::dark);
    }
    painter.drawImage(QPointF(0, 0), m_picture);
}

void CalendarPauseMarkers::paintMarkers(QPainter& painter, bool dark) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-m_origin);
    const QString icon = imageFile(ImageResource::pause());
    for (const auto& marker : m_markers) {
        const QColor color = marker.color.resolved(dark);
        painter.fillPath(ui::continuousRoundedRect(marker.bar, CONSTANT::CORNER_RADIUS::MD), color);
        ui::Icons::paint(painter, marker.icon, icon, color);
        ui::TextLayout(marker.text, NewCalendarBlocksGeometry::markerLabelStyle())
            .draw(painter, marker.label.topLeft(), color);
    }
}

} // namespace kairu
