#include "gui/analytics/StackedBarChart.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "app/model/date/ConvertSecondToHHMM.h"
#include "gui/analytics/BarCoverageRasterizer.h"
#include "gui/analytics/GradientColorTable.h"
#include "gui/analytics/GradientRows.h"
#include "gui/design/DottedLine.h"
#include "platform/ui/Anim.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeptPictures.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QThread>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace kairu {

namespace {

constexpr double leadingPadding = 8;
constexpr double axisPadding = 48;
constexpr double topPadding = 12;
constexpr double labelRowHeight = 20;
constexpr double labelRowGap = 4;
constexpr double barTextRise = 14;
constexpr double axisLabelWidth = 48;
constexpr double axisLabelShift = 56;
constexpr double lineFrameHeight = 2;

ui::Anim chartSpring()
{
    // Attached to the values themselves, so the user's animation setting does not stop it.
    return ui::Anim::spring(0.5, 1.0).ignoringSetting();
}

QFont chartFont()
{
    return ui::Fonts::font(CONSTANT::FONT_SIZE::XXXS, ui::FontWeight::bold);
}

QStaticText staticText(const QString& text)
{
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), chartFont());
    return laidOut;
}

QString duration(double seconds)
{
    return convertSecondToHHMM(seconds, true, false, true);
}

QPen dottedPen(const QColor& color)
{
    QPen pen(color, 1, Qt::CustomDashLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    // Qt counts dashes in line widths; the width is 1, so these are points.
    pen.setDashPattern({4, 4});
    pen.setDashOffset(0);
    return pen;
}

void strokeDottedLine(QPainter& painter, double width, const QColor& color)
{
    painter.setPen(dottedPen(color));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(DottedLine{}.path(QRectF(0, 0, width, lineFrameHeight)));
}

// A dotted line across `width` in a 2-point frame whose top edge is at `top`. Its round-capped dashes cost
// far more to fill than anything else in the chart, so each line is filled once into an image kept in the
// pixmap cache: the guides stand where they stood whatever the figures, and the image, placed on whole device
// pixels from the same fraction of a pixel, gives the pixels stroking the line there would.
void drawDottedLine(QPainter& painter, double left, double top, double width, const QColor& color)
{
    if (color.alpha() == 0)
        return;
    painter.save();
    const QTransform transform = painter.deviceTransform();
    const double ratio = transform.m11();
    // The pixmap cache serves the GUI thread alone; elsewhere the line is stroked each time.
    const bool cached =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    // Only unscaled but for the device's own pixel ratio, which stays once the transform is reset.
    if (!cached || !painter.device() || transform.type() > QTransform::TxScale ||
        ratio != painter.device()->devicePixelRatio() || transform.m22() != ratio) {
        painter.translate(left, top);
        strokeDottedLine(painter, width, color);
        painter.restore();
        return;
    }
    constexpr double margin = 2; // points around the frame for the caps and the edge pixels
    const QPointF origin = transform.map(QPointF(left - margin, top - margin));
    const QPoint whole(int(std::floor(origin.x())), int(std::floor(origin.y())));
    const QPointF fraction = origin - QPointF(whole);
    const QString key = QStringLiteral("kairu-dotted-line:%1:%2:%3:%4:%5")
                            .arg(width, 0, 'g', 17)
                            .arg(ratio, 0, 'g', 17)
                            .arg(fraction.x(), 0, 'g', 17)
                            .arg(fraction.y(), 0, 'g', 17)
                            .arg(color.rgba64().toArgb32(), 0, 16);
    QPixmap line;
    if (!ui::findKeptPicture(key, &line)) {
        QImage image(int(std::ceil((width + 2 * margin) * ratio + 1)),
                     int(std::ceil((lineFrameHeight + 2 * margin) * ratio + 1)),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter linePainter(&image);
        linePainter.setRenderHints(painter.renderHints());
        linePainter.translate(fraction);
        linePainter.scale(ratio, ratio);
        linePainter.translate(margin, margin);
        strokeDottedLine(linePainter, width, color);
        linePainter.end();
        image.setDevicePixelRatio(ratio);
        line = QPixmap::fromImage(std::move(image));
        ui::keepPicture(key, line);
    }
    painter.resetTransform();
    // What is left of the device transform is the device's own: its pixel ratio, and the offset of a widget
    // drawn through another's painter.
    painter.drawPixmap(painter.deviceTransform().inverted().map(QPointF(whole)), line);
    painter.restore();
}

// A leading-aligned stack of texts in the 48-point column right of the plot, centred on a line's frame.
void drawAxisLabel(QPainter& painter, double plotRight, double frameCentre, const QList<QStaticText>& lines,
                   const QColor& color)
{
    double height = 0;
    for (const QStaticText& line : lines)
        height += line.size().height();
    double y = frameCentre - height / 2;
    const double x = plotRight - axisLabelWidth + axisLabelShift;
    painter.save();
    painter.setPen(color);
    // Drawn in the font they were laid out in: in any other the painter lays them out anew, and their sizes
    // above no longer fit what it draws.
    painter.setFont(chartFont());
    for (const QStaticText& line : lines) {
        painter.drawStaticText(QPointF(x, y), line);
        y += line.size().height();
    }
    painter.restore();
}

// A colour's channels as QColor's redF() to alphaF() give them.
using ColourChannels = std::array<float, 4>;

ColourChannels channelsOf(const QColor& colour)
{
    // In RGB a colour keeps 16 bits a channel, which those getters divide by 65535 (a colour held otherwise
    // is turned into RGB by both): all four from one call.
    const QRgba64 wide = colour.rgba64();
    constexpr float full = 65535;
    return {wide.red() / full, wide.green() / full, wide.blue() / full, wide.alpha() / full};
}

// `under` seen through a layer of `over`, both straight (not premultiplied) colours.
QColor composite(const ColourChannels& over, const ColourChannels& under)
{
    const double a = over[3];
    const double b = under[3] * (1 - a);
    const double alpha = a + b;
    if (alpha <= 0)
        return QColor(0, 0, 0, 0);
    const auto channel = [&](size_t k) { return float((over[k] * a + under[k] * b) / alpha); };
    return QColor::fromRgbF(channel(0), channel(1), channel(2), float(alpha));
}

// Device pixels per point of what `painter` paints.
double pixelScale(const QPainter& painter)
{
    return std::sqrt(std::abs(painter.deviceTransform().determinant()));
}

// A bar's rounded shape; one whose rounding stays within a pixel is a plain rectangle, which the raster
// engine fills many times faster than a path and which looks the same at that size (a year of days).
void fillBar(QPainter& painter, const QRectF& bar, double radius, const QBrush& brush, double scale)
{
    const double shown = std::min({radius, bar.width() / 2, bar.height() / 2});
    if (shown * scale < 1)
        painter.fillRect(bar, brush);
    else
        painter.fillPath(ui::continuousRoundedRect(bar, radius), brush);
}

// A bar's fill from its top edge to its bottom edge.
QGradientStops barStops(const BarData& data, bool dark)
{
    QColor sheenTop(Qt::white);
    sheenTop.setAlphaF(dark ? 0.2f : 0.1f);
    const QColor sheenBottom = DSWhite().withOpacity(dark ? 0.4 : 0.2).resolved(dark);
    // Channels read once: a year of bars mixes hundreds of stops from the same two ends.
    const ColourChannels top = channelsOf(sheenTop);
    const ColourChannels bottom = channelsOf(sheenBottom);
    const auto sheenAt = [&](double location) {
        return channelsOf(QColor::fromRgbF(float(top[0] + (bottom[0] - top[0]) * location),
                                           float(top[1] + (bottom[1] - top[1]) * location),
                                           float(top[2] + (bottom[2] - top[2]) * location),
                                           float(top[3] + (bottom[3] - top[3]) * location)));
    };
    // A band's colour ends two stops in a row: converted to its channels once for both.
    QColor band;
    ColourChannels bandChannels{};
    const auto underOf = [&](const ui::NamedColor& color) -> const ColourChannels& {
        const QColor resolved = color.resolved(dark);
        if (resolved != band || !band.isValid()) {
            band = resolved;
            bandChannels = channelsOf(resolved.toRgb());
        }
        return bandChannels;
    };
    // The sheen is linear from top to bottom and every band is solid, so the sheen over the bands is itself
    // linear between the bands' stops: one gradient paints both, half the filling of two layers.
    QGradientStops stops;
    stops.reserve(data.grad.size() + 2);
    for (const GradientStop& stop : data.grad) {
        const double location = std::clamp(stop.location, 0.0, 1.0);
        stops.append({location, composite(sheenAt(location), underOf(stop.color))});
    }
    if (stops.isEmpty()) {
        stops = {{0, sheenTop}, {1, sheenBottom}};
    } else {
        // A gradient carries its end colours on to the edges; the sheen over them still changes.
        const GradientStop& first = data.grad.first();
        const GradientStop& last = data.grad.last();
        if (stops.first().first > 0)
            stops.prepend({0, composite(top, underOf(first.color))});
        if (stops.last().first < 1)
            stops.append({1, composite(bottom, underOf(last.color))});
    }
    return stops;
}

// `fill`, when given, is the bar's kept fill, whose stops are worked out here on first use: that costs more
// than filling the bar once there are hundreds of them.
void drawBar(QPainter& painter, const QRectF& bar, double radius, const BarData& data, bool dark,
             double scale, StackedBarChartLayerCache::BarFill* fill)
{
    QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
    if (fill) {
        if (fill->stops.isEmpty())
            fill->stops = barStops(data, dark);
        gradient.setStops(fill->stops);
    } else {
        gradient.setStops(barStops(data, dark));
    }
    fillBar(painter, bar, radius, gradient, scale);
}

// The raster engine looks a gradient's colour up in a table, which it keeps for a few dozen gradients only
// and builds anew for any other: most of what a frame of hundreds of moving bars costs. These are the
// engine's tables for `stops`, worked out as it works them out: bars with the same stops (days alike) share
// one table.
std::vector<std::shared_ptr<const std::vector<QRgb>>> gradientTables(const std::vector<QGradientStops>& stops)
{
    using Key = std::vector<std::pair<double, quint64>>;
    std::map<Key, std::shared_ptr<const std::vector<QRgb>>> made;
    std::vector<std::shared_ptr<const std::vector<QRgb>>> result(stops.size());
    for (size_t i = 0; i < stops.size(); ++i) {
        Key key;
        key.reserve(size_t(stops[i].size()));
        for (const QGradientStop& stop : stops[i])
            key.emplace_back(stop.first, quint64(stop.second.rgba64()));
        auto& table = made[std::move(key)];
        if (!table)
            table = std::make_shared<const std::vector<QRgb>>(gradientColorTable(stops[i]));
        result[i] = table;
    }
    return result;
}

// Paints `bars` (index and rectangle) together: each bar's device pixels take in `scratch` the colour its
// gradient gives their row, over the share of the pixel the bar covers, and the image is drawn once, pixel
// for pixel, so the engine builds no gradient table and blends one image instead of hundreds of fills.
// With `layer`, the image `painter` paints into, the bars go straight over its pixels instead: the same
// blending without an image of them to clear and draw.
void fillBarsTogether(QPainter& painter, const QList<QPair<int, QRectF>>& bars,
                      const StackedBarChartData& data, bool dark,
                      std::vector<StackedBarChartLayerCache::BarFill>& fills, QImage& scratch,
                      QImage* layer = nullptr)
{
    const QTransform device = painter.deviceTransform();
    const QTransform logical = device.inverted();
    QRect area;
    for (const auto& [index, bar] : bars)
        area |= device.mapRect(bar).toAlignedRect();
    if (layer)
        area &= layer->rect();
    if (area.isEmpty())
        return;
    if (!layer && (scratch.width() < area.width() || scratch.height() < area.height()))
        scratch = QImage(area.size().expandedTo(scratch.size()), QImage::Format_ARGB32_Premultiplied);
    BarCoverageRasterizer rasterizer(layer ? *layer : scratch, layer ? QPoint(0, 0) : area.topLeft());
    if (!layer)
        rasterizer.clear(area);
    // The tables the bars still lack, made together.
    std::vector<int> lacking;
    std::vector<QGradientStops> lackingStops;
    for (const auto& [index, bar] : bars) {
        StackedBarChartLayerCache::BarFill& fill = fills[size_t(index)];
        if (fill.table)
            continue;
        if (fill.stops.isEmpty())
            fill.stops = barStops(data.normalizedData().at(index), dark);
        lacking.push_back(index);
        lackingStops.push_back(fill.stops);
    }
    const auto made = gradientTables(lackingStops);
    for (size_t i = 0; i < lacking.size(); ++i)
        fills[size_t(lacking[i])].table = made[i];
    // The scratch is clear where the bars go and no pixel holds two bars, so blending over it gives the
    // colour over its coverage alone.
    for (const auto& [index, bar] : bars)
        rasterizer.blendBar(device.mapRect(bar), *GradientRows::of(logical, bar),
                            *fills[size_t(index)].table);
    // Drawn to the very device pixels it was laid out for.
    if (!layer)
        painter.drawImage(logical.mapRect(QRectF(area)), scratch, QRectF(QPointF(0, 0), area.size()));
}

} // namespace

StackedBarChartTexts StackedBarChartTexts::layOut(const StackedBarChartData& data)
{
    StackedBarChartTexts texts;
    for (const BarData& bar : data.normalizedData())
        texts.barTitles.append(staticText(bar.title));
    for (const StackedBarChartData::Guide& guide : data.guides())
        texts.guideLabels.append(staticText(guide.label));
    texts.averageValue = staticText(duration(data.average()));
    texts.averageCaption = staticText(localizedString(QStringLiteral("$average")).toLower());
    return texts;
}

QRectF stackedBarChartPlot(const QRectF& bounds, bool renderYLabel, bool hasXLabels)
{
    const QRectF content =
        bounds.adjusted(leadingPadding, topPadding, -(renderYLabel ? axisPadding : leadingPadding), 0);
    const double plotHeight = std::max(0.0, content.height() - labelRowHeight);
    // The plot keeps its height; without a label row the space kept for it stands above the plot.
    const double top = hasXLabels ? content.top() : content.bottom() - plotHeight;
    return QRectF(content.left(), top, std::max(0.0, content.width()), plotHeight);
}

QRectF stackedBarChartSlot(const QRectF& plot, int index, int count, double spacing)
{
    if (count <= 0)
        return {};
    // Many bars in a narrow plot (a year of days) keep at least half their share instead of vanishing.
    spacing = std::max(0.0, std::min(spacing, plot.width() / count / 2));
    const double width = std::max(0.0, (plot.width() - spacing * (count - 1)) / count);
    return QRectF(plot.left() + index * (width + spacing), plot.top(), width, plot.height());
}

namespace {

// Where the parts of one frame go.
struct ChartLayout
{
    QRectF plot;
    int count = 0;
    double radius = 0;
    bool hasXLabels = false;
};

ChartLayout chartLayout(const QRectF& bounds, const StackedBarChartData& data,
                        const StackedBarChartFrame& frame)
{
    ChartLayout layout;
    layout.hasXLabels = !frame.xLabels.isEmpty() && frame.xLabelPainter;
    layout.plot = stackedBarChartPlot(bounds, data.renderYLabel(), layout.hasXLabels);
    layout.count = int(data.normalizedData().size());
    layout.radius = data.cornerRadius(layout.plot.width());
    return layout;
}

// The parts that stay while the bars move: background bars (unless already there), guides with their labels,
// x labels. None of them overlaps what moves, so they may be painted before it.
void paintStill(QPainter& painter, const QRectF& bounds, const ChartLayout& layout,
                const StackedBarChartData& data, const StackedBarChartTexts& texts,
                const StackedBarChartFrame& frame, bool withBackground = true)
{
    const QRectF& plot = layout.plot;
    const StackedBarChartStyle& style = data.style();
    const bool dark = frame.dark;
    const double scale = pixelScale(painter);
    const QColor background = style.barBackgroundColor.resolved(dark);
    for (int i = 0; withBackground && i < layout.count; ++i)
        fillBar(painter, stackedBarChartSlot(plot, i, layout.count, frame.spacing), layout.radius, background,
                scale);

    if (data.renderYLabel()) {
        const QList<StackedBarChartData::Guide> guides = data.guides();
        for (int g = 0; g < guides.size(); ++g) {
            const StackedBarChartData::Guide& guide = guides.at(g);
            const double frameTop = plot.bottom() - lineFrameHeight - guide.n * 0.25 * plot.height();
            drawDottedLine(painter, plot.left(), frameTop, plot.width(),
                           style.backgroundDottedLineColor.withOpacity(guide.lineOpacity).resolved(dark));
            if (g < texts.guideLabels.size())
                drawAxisLabel(painter, plot.right(), frameTop + lineFrameHeight / 2,
                              {texts.guideLabels.at(g)}, style.secondaryTextColor.resolved(dark));
        }
    }

    if (layout.hasXLabels) {
        const int labels = int(frame.xLabels.size());
        const QRectF row(plot.left(), plot.bottom() + labelRowGap, plot.width(),
                         std::max(0.0, bounds.bottom() - plot.bottom() - labelRowGap));
        for (int i = 0; i < labels; ++i) {
            const QRectF cell = stackedBarChartSlot(row, i, labels, frame.spacing);
            painter.save();
            frame.xLabelPainter(painter, i, frame.xLabels.at(i), cell);
            painter.restore();
        }
    }
    painter.setPen(Qt::NoPen);
}

// Whether bars drawn through `device` are square-cornered plain rectangles and apart by a device pixel at
// least, so that no pixel holds two of them and each pixel's colour is worked out alone.
bool barsApart(const QTransform& device, const ChartLayout& layout, const StackedBarChartFrame& frame)
{
    if (layout.count < 2 || device.type() > QTransform::TxScale)
        return false;
    const QRectF first = stackedBarChartSlot(layout.plot, 0, layout.count, frame.spacing);
    const QRectF second = stackedBarChartSlot(layout.plot, 1, layout.count, frame.spacing);
    const double scale = std::sqrt(std::abs(device.determinant()));
    const double corner = std::min(layout.radius, first.width() / 2) * scale;
    return corner < 1 && (second.left() - first.right()) * std::abs(device.m11()) >= 1;
}

// Whether the bars of a frame can be filled together as one shape from one image of their colours, giving
// the pixels that filling them one by one gives: upright on the device, square-cornered at this size, no
// text over them, and apart by a device pixel at least.
bool fillsTogether(const QPainter& painter, const ChartLayout& layout, const StackedBarChartData& data,
                   const StackedBarChartFrame& frame)
{
    // Another composition would let the image's empty pixels act on what lies between the bars.
    return !data.showsBarTexts() && painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           barsApart(painter.deviceTransform(), layout, frame);
}

// The background bars written straight into `layer`, still transparent, which `device` maps the chart onto:
// each pixel takes the colour over the share of it a bar covers, as the engine fills a bar there. Hundreds of
// small antialiased fills cost far more than one pass over their pixels. False, and nothing written, where
// the bars are not plain rectangles a pixel apart.
bool writeBackgroundBars(QImage& layer, const QTransform& device, const ChartLayout& layout,
                         const StackedBarChartData& data, const StackedBarChartFrame& frame)
{
    if (!barsApart(device, layout, frame))
        return false;
    const QRgb colour =
        data.style().barBackgroundColor.resolved(frame.dark).rgba64().premultiplied().toArgb32();
    QList<QRectF> shapes;
    for (int i = 0; i < layout.count; ++i)
        shapes.append(device.mapRect(stackedBarChartSlot(layout.plot, i, layout.count, frame.spacing)));
    // Every bar spans the plot's full height, so all share their rows.
    BarCoverageRasterizer(layer).writeBarsOfOneHeight(shapes, colour);
    return true;
}

// The bars with their texts at the heights of this frame, those of `layered` alone or all the others. With a
// cache, the bars keep their fills there, and many bars are filled together.
void paintBars(QPainter& painter, const ChartLayout& layout, const StackedBarChartData& data,
               const StackedBarChartTexts& texts, const StackedBarChartFrame& frame,
               const std::vector<bool>& layered, bool inLayer, StackedBarChartLayerCache* cache = nullptr,
               QImage* layerImage = nullptr)
{
    const QRectF& plot = layout.plot;
    const QList<BarData>& bars = data.normalizedData();
    const bool dark = frame.dark;
    const double scale = pixelScale(painter);
    painter.setPen(Qt::NoPen);
    std::vector<StackedBarChartLayerCache::BarFill>* fills = nullptr;
    if (cache) {
        fills = &cache->barFills(dark);
        fills->resize(size_t(layout.count));
    }
    const bool together = fills && fillsTogether(painter, layout, data, frame);
    const QTransform logical = together ? painter.deviceTransform().inverted() : QTransform();
    QList<QPair<int, QRectF>> gathered;
    for (int i = 0; i < layout.count; ++i) {
        if (layered[size_t(i)] != inLayer)
            continue;
        const double barScale = i < frame.barScales.size() ? frame.barScales.at(i) : bars.at(i).scale;
        const double height = std::max(0.0, plot.height() * barScale);
        if (!(height > 0))
            continue;
        const QRectF slot = stackedBarChartSlot(plot, i, layout.count, frame.spacing);
        const QRectF bar(slot.left(), plot.bottom() - height, slot.width(), height);
        // A bar far past the plot (no spring overshoots this far) is left to the engine, which clips it.
        if (together && barScale <= 2 && GradientRows::of(logical, bar)) {
            gathered.append({i, bar});
            continue;
        }
        drawBar(painter, bar, layout.radius, bars.at(i), dark, scale, fills ? &(*fills)[size_t(i)] : nullptr);
        if (data.showsBarTexts() && i < texts.barTitles.size()) {
            const QStaticText& title = texts.barTitles.at(i);
            painter.save();
            painter.setPen(DSForeground().resolved(dark));
            painter.setFont(chartFont());
            painter.drawStaticText(
                QPointF(bar.center().x() - title.size().width() / 2, bar.top() - barTextRise), title);
            painter.restore();
        }
    }
    if (!gathered.isEmpty())
        fillBarsTogether(painter, gathered, data, dark, *fills, cache->scratch(), layerImage);
}

// What moves: the bars not in the layer, through the host's hook, and the average line with its label.
void paintMoving(QPainter& painter, const ChartLayout& layout, const StackedBarChartData& data,
                 const StackedBarChartTexts& texts, const StackedBarChartFrame& frame,
                 const std::vector<bool>& layered, StackedBarChartLayerCache* cache)
{
    const auto drawBars = [&] { paintBars(painter, layout, data, texts, frame, layered, false, cache); };
    if (frame.barsHook)
        frame.barsHook(painter, drawBars);
    else
        drawBars();

    const QRectF& plot = layout.plot;
    const bool dark = frame.dark;
    if (data.fractionalHeight() > 0) {
        const double frameTop = plot.bottom() - lineFrameHeight - plot.height() * frame.averageFraction;
        drawDottedLine(painter, plot.left(), frameTop, plot.width(), DSMutedForeground().resolved(dark));
        if (data.renderYLabel())
            drawAxisLabel(painter, plot.right(), frameTop + lineFrameHeight / 2,
                          {texts.averageValue, texts.averageCaption}, DSBlack().resolved(dark));
    }
}

// The bars standing at their heights, which the layer can keep: none while the host wraps the bars in its
// hook, which must see them all.
std::vector<bool> settledBars(const StackedBarChartData& data, const StackedBarChartFrame& frame)
{
    const QList<BarData>& bars = data.normalizedData();
    std::vector<bool> settled(size_t(bars.size()), false);
    if (frame.barsHook)
        return settled;
    for (qsizetype i = 0; i < bars.size(); ++i)
        settled[size_t(i)] = i >= frame.barScales.size() || frame.barScales.at(i) == bars.at(i).scale;
    return settled;
}

// Whether an image of the still parts drawn at `bounds` lands on whole device pixels unscaled, so that it
// gives the very pixels painting them there would.
bool layerFits(const QPainter& painter, const QRectF& bounds)
{
    if (!painter.device() || painter.opacity() < 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const double ratio = painter.device()->devicePixelRatio();
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != ratio || transform.m22() != ratio)
        return false;
    const QPointF origin = transform.map(bounds.topLeft());
    return origin.x() == std::round(origin.x()) && origin.y() == std::round(origin.y());
}

} // namespace

void paintStackedBarChart(QPainter& painter, const QRectF& bounds, const StackedBarChartData& data,
                          const StackedBarChartTexts& texts, const StackedBarChartFrame& frame,
                          StackedBarChartLayerCache* cache)
{
    const ChartLayout layout = chartLayout(bounds, data, frame);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    std::vector<bool> layered(size_t(layout.count), false);
    if (cache && layerFits(painter, bounds)) {
        layered = settledBars(data, frame);
        const double ratio = painter.device()->devicePixelRatio();
        const StackedBarChartLayerCache::Key key{bounds.size(), ratio,          frame.dark,
                                                 frame.spacing, painter.font(), layered};
        if (!cache->find(key)) {
            QImage image = cache->blankImage((bounds.size() * ratio).toSize());
            image.setDevicePixelRatio(ratio);
            QTransform device = QTransform::fromScale(ratio, ratio);
            device.translate(-bounds.left(), -bounds.top());
            const bool backgroundWritten = writeBackgroundBars(image, device, layout, data, frame);
            QPainter layer(&image);
            layer.setRenderHints(painter.renderHints());
            layer.setFont(painter.font());
            layer.setBrush(painter.brush());
            layer.setPen(Qt::NoPen);
            layer.translate(-bounds.topLeft());
            paintStill(layer, bounds, layout, data, texts, frame, !backgroundWritten);
            paintBars(layer, layout, data, texts, frame, layered, true, cache, &image);
            layer.end();
            cache->store(key, std::move(image));
        }
        painter.drawImage(bounds.topLeft(), *cache->find(key));
    } else {
        paintStill(painter, bounds, layout, data, texts, frame);
    }
    paintMoving(painter, layout, data, texts, frame, layered, cache);
    painter.restore();
}

StackedBarChart::StackedBarChart(ui::Animator& animator, StackedBarChartData data, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_data(std::move(data))
{
    m_average =
        std::make_unique<ui::Animated<double>>(m_animator, m_data.fractionalHeight(), [this] { update(); });
    m_texts = StackedBarChartTexts::layOut(m_data);
    follow();
}

StackedBarChart::~StackedBarChart() = default;

void StackedBarChart::setData(StackedBarChartData data)
{
    m_data = std::move(data);
    m_texts = StackedBarChartTexts::layOut(m_data);
    m_layer.invalidate();
    follow();
    update();
}

void StackedBarChart::follow()
{
    const QList<BarData>& bars = m_data.normalizedData();
    const size_t count = size_t(bars.size());
    if (m_bars.size() > count)
        m_bars.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const double target = bars.at(qsizetype(i)).scale;
        if (i < m_bars.size())
            m_bars[i]->set(target, chartSpring());
        else
            m_bars.push_back(
                std::make_unique<ui::Animated<double>>(m_animator, target, [this] { update(); }));
    }
    m_average->set(m_data.fractionalHeight(), chartSpring());
}

void StackedBarChart::setSpacing(double spacing)
{
    m_spacing = spacing;
    m_layer.invalidate();
    update();
}

void StackedBarChart::setXLabels(QVariantList labels, XLabelPainter painter)
{
    m_xLabels = std::move(labels);
    m_xLabelPainter = std::move(painter);
    m_layer.invalidate();
    update();
}

void StackedBarChart::setBarsHook(BarsHook hook)
{
    m_barsHook = std::move(hook);
    update();
}

QList<double> StackedBarChart::barScales() const
{
    QList<double> scales;
    scales.reserve(qsizetype(m_bars.size()));
    for (const auto& bar : m_bars)
        scales.append(bar->value());
    return scales;
}

double StackedBarChart::averageFraction() const
{
    return m_average->value();
}

QSize StackedBarChart::sizeHint() const
{
    return QSize(600, 240);
}

void StackedBarChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    StackedBarChartFrame frame;
    frame.barScales = barScales();
    frame.averageFraction = m_average->value();
    frame.dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
    frame.spacing = m_spacing;
    frame.xLabels = m_xLabels;
    frame.xLabelPainter = m_xLabelPainter;
    frame.barsHook = m_barsHook;
    paintStackedBarChart(painter, rect(), m_data, m_texts, frame, &m_layer);
}

} // namespace kairu
