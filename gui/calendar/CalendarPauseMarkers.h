#pragma once

#include "gui/calendar/NewCalendarBlocksGeometry.h"
#include "platform/ui/PathPicture.h"
#include "platform/ui/TextLayout.h"

#include <QList>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>
#include <optional>
#include <vector>

namespace kairu {

// The pause markers of one session block of the day calendar: for each pause a bar in the pause grey just
// inside the block's right edge, the pause icon and the pause's length beyond it. Placed by its owner over
// the markers' bounds, right above its block; takes no pointer events, so the block and the calendar get
// them.
class CalendarPauseMarkers : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarPauseMarkers(QWidget* parent = nullptr);

    // The markers in the owner's coordinates; the widget moves over their bounds.
    void setMarkers(QList<NewCalendarBlocksGeometry::PauseMarker> markers);
    const QList<NewCalendarBlocksGeometry::PauseMarker>& markers() const { return m_markers; }
    // Where they are, in the owner's coordinates.
    static QRectF bounds(const QList<NewCalendarBlocksGeometry::PauseMarker>& markers);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<NewCalendarBlocksGeometry::PauseMarker> m_markers;
    QPointF m_origin;
    // The labels laid out, one per marker: a drag over a busy day repaints the markers on every frame.
    std::vector<ui::TextLayout> m_labels;
    // The bars' outlines, made once per set of markers rather than on every paint, and each bar's pixels
    // kept from its second paint in a tint on (a drag repaints the same bars on every frame, a zoom or a new
    // day paints new ones once): laying them down again costs far less than filling the outline.
    struct Bar
    {
        QPainterPath outline;
        std::optional<QColor> tint;
        bool painted = false;
        std::optional<ui::PathPicture> picture;
    };
    std::vector<Bar> m_bars;
    // Their icons as last drawn, in a tint and at a pixel ratio: looking one up costs more than drawing it.
    struct KeptIcon
    {
        QColor tint;
        qreal ratio;
        QPixmap picture;
    };
    std::vector<std::optional<KeptIcon>> m_icons;
};

} // namespace kairu
