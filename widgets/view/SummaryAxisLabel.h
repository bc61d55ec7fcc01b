#pragma once

#include "platform/color/NamedColor.h"
#include "platform/widgetkit/WidgetRenderContext.h"

#include <QList>
#include <QRectF>
#include <QStringList>
#include <optional>

class QPainter;

namespace kairu {

// The dot under today's label: a circle `size` across whose bottom meets the label's bottom at its centre,
// then moved down by `offset`. Drawn in the widget's accent group.
struct SummaryTodayDot
{
    qreal size = 0;
    qreal offset = 0;
    ui::NamedColor color;

    friend bool operator==(const SummaryTodayDot&, const SummaryTodayDot&) = default;
};

// Where a label's parts go in its bar's slot.
struct SummaryAxisLabelGeometry
{
    // One box per line, top first, each centred on the slot at its natural width.
    QList<QRectF> lines;
    // All lines together: what the dot is placed against.
    QRectF label;
    // Empty when the label has no dot.
    QRectF dot;
};

// One label under a bar of the summary chart, at its natural size (never cut or wrapped, so it may overhang
// its slot) and centred in the slot; its lines stacked from the slot's top.
struct SummaryAxisLabel
{
    // Lines between two lines of a week's label.
    static constexpr qreal lineSpacing = 1;

    // Top first, shown verbatim. An empty line keeps its row and draws nothing: a monthly bar between two
    // numbered ones keeps one row, so today's dot stands level with the others.
    QStringList lines;
    qreal textSize = 6;
    std::optional<SummaryTodayDot> dot;

    // The lines that draw something.
    QStringList shownTexts() const;
    SummaryAxisLabelGeometry geometry(const QRectF& slot) const;
    // The texts bold in DSBlack and the dot in its colour, resolved for `dark` and drawn in `render`'s mode.
    void paint(QPainter& painter, const QRectF& slot, const WidgetRenderContext& render, bool dark) const;

    friend bool operator==(const SummaryAxisLabel&, const SummaryAxisLabel&) = default;
};

} // namespace kairu
