#pragma once

#include "app/timeline/DottedRangeShape.h"

#include <QRectF>
#include <QWidget>

namespace kairu {

// Where the parts of a day-range connector go in a frame `width` wide (unbounded: its natural 200).
struct DottedTimelineRangeGeometry
{
    QRectF topRing;   // empty without
    QRectF lineFrame; // the 200-point frame the line, the label and the fade share
    QRectF line;      // the 2-point frame of the dashed line
    QRectF labelText;
    QRectF labelBorder;
    QRectF bottomRing; // empty without
    qreal height = 0;
    bool fadesAtTop = false;
    bool fadesAtBottom = false;
};

// A run of days without sessions: a dashed line with a bordered label of the number of days, opened or closed
// by a ring, its open ends fading out.
class DottedTimelineRange : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal space = 24; // one day's height
    static constexpr qreal minimumLine = 72;
    static constexpr qreal frameWidth = 200;
    static constexpr qreal topRingSide = 16;
    static constexpr qreal bottomRingSide = 15;
    static constexpr qreal stackSpacing = 8;
    static constexpr qreal labelOffset = 30;
    static constexpr qreal dash = 8;

    explicit DottedTimelineRange(DottedRangeShape shape, QWidget* parent = nullptr);

    const DottedRangeShape& shape() const { return m_shape; }
    // The greatest height of the line: 72 narrow, 600 large.
    static qreal spaceMax(DottedRangeShape::Spacing spacing);
    // min(spaceMax, max(72, count × 24)).
    static qreal lineHeight(const DottedRangeShape& shape);
    static DottedTimelineRangeGeometry geometry(const DottedRangeShape& shape, qreal width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DottedRangeShape m_shape;
};

} // namespace kairu
