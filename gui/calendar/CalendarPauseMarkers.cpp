/*
 * Draws all pause markers in one widget that is sized to cover just them. setMarkers() places the
 * widget and prepares outlines and labels; painting then fills in icons and bar pictures as needed
 * and keeps them for later paints. Labels, bars and icons run parallel to the markers by index, so
 * they are rebuilt together.
 */
#include "gui/calendar/CalendarPauseMarkers.h"

#include "app/design/AssetCatalogue.h"
#include "app/design/Constant.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPaintEvent>
#include <QPainter>

namespace kairu {

CalendarPauseMarkers::CalendarPauseMarkers(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// An empty list gives a null rectangle, since uniting with a null one returns the other unchanged.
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
    // Rounded outwards to whole pixels, so no edge of a marker is cut: a span from 10.4 to 20.2
    // becomes 10 to 21.
    const QRect box = bounds(m_markers).toAlignedRect();
    m_origin = box.topLeft();
    m_labels.clear();
    m_bars.clear();
    for (const auto& marker : m_markers) {
        m_labels.emplace_back(marker.text, NewCalendarBlocksGeometry::markerLabelStyle());
        m_bars.push_back(
            Bar{ui::continuousRoundedRect(marker.bar, CONSTANT::CORNER_RADIUS::MD), {}, false, {}});
    }
    // Icons depend on colour and pixel ratio, which are known only when painting, so they start
    // out empty.
    m_icons.assign(m_markers.size(), std::nullopt);
    setGeometry(box);
    update();
}

void CalendarPauseMarkers::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Markers are in the parent's coordinates: with the origin at 90, a bar at 100 is painted at
    // 10 in the widget.
    painter.translate(-m_origin);
    const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
    const qreal ratio = painter.device()->devicePixelRatioF();
    const bool keepBars = ui::PathPicture::fits(painter);
    const QRect exposed = event->rect().translated(m_origin.toPoint());
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        const auto& marker = m_markers[qsizetype(i)];
        const QColor color = marker.color.resolved(dark);
        Bar& bar = m_bars[i];
        // A picture has its colour painted in, so a change of tint or appearance drops it and the
        // count of paints starts again.
        if (bar.tint != color) {
            bar.tint = color;
            bar.painted = false;
            bar.picture.reset();
        }
        // Made only at the second paint in the same colour; markers replaced after a single paint
        // never pay for a picture.
        if (keepBars && bar.painted && !bar.picture)
            bar.picture = ui::PathPicture::filled(bar.outline, color, 1);
        bar.painted = true;
        // Without a usable picture the outline is filled directly.
        if (keepBars && bar.picture && !bar.picture->isNull())
            bar.picture->draw(painter, QPoint(), exposed);
        else
            painter.fillPath(bar.outline, color);
        std::optional<KeptIcon>& icon = m_icons[i];
        if (!icon || icon->tint != color || icon->ratio != ratio)
            icon = KeptIcon{
                color, ratio,
                ui::Icons::pixmap(imageFile(ImageResource::pause()), marker.icon.size(), ratio, color)};
        if (!icon->picture.isNull())
            painter.drawPixmap(marker.icon.topLeft(), icon->picture);
        m_labels[i].draw(painter, marker.label.topLeft(), color);
    }
}

} // namespace kairu
