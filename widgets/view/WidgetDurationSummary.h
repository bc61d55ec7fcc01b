#pragma once

#include "platform/widgetkit/WidgetRenderContext.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QtGlobal>
#include <limits>
#include <utility>

class QWidget;

namespace kairu {

// Where the parts of a duration figure go: the caption on its own line, then the numbers and unit letters
// side by side on one baseline, each box the size of its text at its size.
struct WidgetDurationSummaryGeometry
{
    QRectF caption;
    // The caption as drawn: upper case, cut with an ellipsis when wider than the width given.
    QString captionText;
    // One box per run of `WidgetDurationSummary::figure()`, in order.
    QList<QRectF> runs;
    // The figure row's shared baseline, from the top.
    qreal baseline = 0;
    QSizeF size;
};

// An upper-case caption over a duration as hours and minutes ("2H30M"), sized for the widget family: what the
// summary widgets show beside their chart. No background, link or margin of its own: the caller places it.
class WidgetDurationSummary
{
public:
    using HourAndMinute = std::pair<qint64, qint64>;

    // One text of the figure row: a number or a unit letter.
    struct Run
    {
        QString text;
        qreal size = 0;
        friend bool operator==(const Run&, const Run&) = default;
    };

    static constexpr qreal unbounded = std::numeric_limits<qreal>::infinity();

    WidgetDurationSummary(WidgetFamily widgetFamily, QString title, HourAndMinute durationHourAndMinute);

    WidgetFamily widgetFamily;
    QString title; // a localisation key
    HourAndMinute durationHourAndMinute;

    static qreal captionSize(WidgetFamily family);
    static qreal numberSize(WidgetFamily family);
    static qreal unitSize(WidgetFamily family);

    // The caption as the user reads it: the key's translation, upper case.
    QString captionText() const;
    // The hours part when hours are above 0, the minutes part when minutes are above 0 or hours are 0; each
    // the plain decimal number and then its unit letter. Nothing is carried between minutes and hours.
    QList<Run> figure() const;
    // The parts laid out in at most `width` (only the caption is cut to it).
    WidgetDurationSummaryGeometry geometry(qreal width = unbounded) const;

    // The figure as a painted view, drawn in `render`'s mode.
    QWidget* body(const WidgetRenderContext& render) const;
};

} // namespace kairu
