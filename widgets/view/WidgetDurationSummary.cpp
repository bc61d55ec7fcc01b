/*
 * Shows a duration as large digits with small unit letters under a caption. The description holds
 * the family, title and duration and works out the layout in geometry(); the widget made by body()
 * keeps its own copy and calls that layout for its size hints and at each paint. The figure
 * doesn't depend on the width given, so it stays put when the caption is cut.
 */
#include "widgets/view/WidgetDurationSummary.h"

#include "app/design/Palette.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace kairu {

namespace {

QFont durationFont(qreal size)
{
    return ui::Fonts::font(size, ui::FontWeight::bold);
}

// Paints the figure from its geometry at its own width; the caption gives way first when squeezed.
class DurationSummaryView final : public QWidget
{
public:
    DurationSummaryView(WidgetDurationSummary summary, const WidgetRenderContext& render)
        : m_summary(std::move(summary)), m_render(render)
    {
        setObjectName(QStringLiteral("durationSummary"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return ceiled(m_summary.geometry().size); }

    QSize minimumSizeHint() const override
    {
        // Runs are laid from zero rightwards, so the last right edge is the figure's whole width.
        // The caption's width is left out, which lets a layout squeeze the view down to the
        // figure.
        const WidgetDurationSummaryGeometry natural = m_summary.geometry();
        const qreal figureWidth = natural.runs.isEmpty() ? 0 : natural.runs.last().right();
        return ceiled(QSizeF(figureWidth, natural.size.height()));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const WidgetDurationSummaryGeometry geometry = m_summary.geometry(width());
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(durationFont(WidgetDurationSummary::captionSize(m_summary.widgetFamily)));
        painter.setPen(m_render.color(ui::color(DSGray(), this)));
        const QFontMetricsF caption(painter.font());
        painter.drawText(QPointF(geometry.caption.left(), geometry.caption.top() + caption.ascent()),
                         geometry.captionText);
        painter.setPen(m_render.color(ui::color(DSBlack(), this)));
        // The same list geometry() laid out, so run i belongs to box i.
        const QList<WidgetDurationSummary::Run> runs = m_summary.figure();
        for (qsizetype i = 0; i < runs.size(); ++i) {
            painter.setFont(durationFont(runs.at(i).size));
            painter.drawText(QPointF(geometry.runs.at(i).left(), geometry.baseline), runs.at(i).text);
        }
    }

private:
    static QSize ceiled(const QSizeF& size)
    {
        return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    }

    WidgetDurationSummary m_summary;
    WidgetRenderContext m_render;
};

} // namespace

WidgetDurationSummary::WidgetDurationSummary(WidgetFamily widgetFamily, QString title,
                                             HourAndMinute durationHourAndMinute)
    : widgetFamily(widgetFamily), title(std::move(title)), durationHourAndMinute(durationHourAndMinute)
{
}

qreal WidgetDurationSummary::captionSize(WidgetFamily family)
{
    return family == WidgetFamily::systemSmall ? 6 : 8;
}

qreal WidgetDurationSummary::numberSize(WidgetFamily family)
{
    return family == WidgetFamily::systemSmall ? 12 : 16;
}

qreal WidgetDurationSummary::unitSize(WidgetFamily family)
{
    return captionSize(family);
}

QString WidgetDurationSummary::captionText() const
{
    // Looked up first, then upper-cased: the title is a translation id and has to reach qtTrId
    // unchanged.
    return qtTrId(title.toUtf8().constData()).toUpper();
}

QList<WidgetDurationSummary::Run> WidgetDurationSummary::figure() const
{
    const auto [hours, minutes] = durationHourAndMinute;
    // One hour flat gives 1 H, two and a half hours 2 H 30 M, and a zero duration 0 M. Each part
    // is two runs, the number and then its smaller unit.
    QList<Run> runs;
    const auto part = [&](qint64 number, const char* unit) {
        runs.append({QString::number(number), numberSize(widgetFamily)});
        runs.append({qtTrId(unit), unitSize(widgetFamily)});
    };
    if (hours > 0)
        part(hours, "H");
    // A zero duration still shows a figure.
    if (minutes > 0 || hours == 0)
        part(minutes, "M");
    return runs;
}

WidgetDurationSummaryGeometry WidgetDurationSummary::geometry(qreal width) const
{
    WidgetDurationSummaryGeometry geometry;
    const QFontMetricsF caption(durationFont(captionSize(widgetFamily)));
    const QString full = captionText();
    const qreal natural = caption.horizontalAdvance(full);
    // Cut with an ellipsis only when the full text is too wide; a negative width counts as zero.
    geometry.captionText =
        natural <= width ? full : caption.elidedText(full, Qt::ElideRight, qMax(0.0, width));
    // One line high even when cut to nothing.
    geometry.caption = QRectF(0, 0, caption.horizontalAdvance(geometry.captionText), caption.height());

    // The largest ascent sets the shared baseline and the largest descent the room below it.
    qreal ascent = 0;
    qreal descent = 0;
    const QList<Run> runs = figure();
    for (const Run& run : runs) {
        const QFontMetricsF metrics(durationFont(run.size));
        ascent = qMax(ascent, metrics.ascent());
        descent = qMax(descent, metrics.descent());
    }
    // On a whole pixel, so the small letters and the large digits end on the same pixel row.
    geometry.baseline =
        runs.isEmpty() ? geometry.caption.bottom() : std::ceil(geometry.caption.bottom() + ascent);
    qreal x = 0;
    for (const Run& run : runs) {
        const QFontMetricsF metrics(durationFont(run.size));
        const qreal advance = metrics.horizontalAdvance(run.text);
        // Each box hangs from the shared baseline by its own ascent. A caption bottom of 9.4 and a
        // largest ascent of 11.2 give 20.6, rounded up to 21; the digits' box then starts at 9.8,
        // and a unit with an ascent of 5.6 starts at 15.4.
        geometry.runs.append(
            QRectF(x, geometry.baseline - metrics.ascent(), advance, metrics.ascent() + metrics.descent()));
        x += advance;
    }
    geometry.size = QSizeF(qMax(geometry.caption.width(), x), geometry.baseline + descent);
    return geometry;
}

QWidget* WidgetDurationSummary::body(const WidgetRenderContext& render) const
{
    // Returned without a parent, so the caller has to give it one or delete it.
    return new DurationSummaryView(*this, render);
}

} // namespace kairu
