#include "gui/analytics/StackedBarChart.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "app/model/date/ConvertSecondToHHMM.h"
#include "gui/design/DottedLine.h"
#include "platform/ui/Anim.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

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

// A dotted line across `width` in a 2-point frame whose top edge is at `top`.
void drawDottedLine(QPainter& painter, double left, double top, double width, const QColor& color)
{
    if (color.alpha() == 0)
        return;
    painter.save();
    painter.translate(left, top);
    painter.setPen(dottedPen(color));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(DottedLine{}.path(QRectF(0, 0, width, lineFrameHeight)));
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
    painter.setPen(color);
    for (const QStaticText& line : lines) {
        painter.drawStaticText(QPointF(x, y), line);
        y += line.size().height();
    }
}

// `under` seen through a layer of `over`, both straight (not premultiplied) colours.
QColor composite(const QColor& over, const QColor& under)
{
    const double a = over.alphaF();
    const double b = under.alphaF() * (1 - a);
    const double alpha = a + b;
    if (alpha <= 0)
        return QColor(0, 0, 0, 0);
    const auto channel = [&](double o, double u) { return (o * a + u * b) / alpha; };
    return QColor::fromRgbF(float(channel(over.redF(), under.redF())), float(channel(over.greenF(), under.greenF())),
                            float(channel(over.blueF(), under.blueF())), float(alpha));
}

void drawBar(QPainter& painter, const QRectF& bar, double radius, const BarData& data, bool dark)
{
    QColor sheenTop(Qt::white);
    sheenTop.setAlphaF(dark ? 0.2f : 0.1f);
    const QColor sheenBottom = DSWhite().withOpacity(dark ? 0.4 : 0.2).resolved(dark);
    const auto sheenAt = [&](double location) {
        return QColor::fromRgbF(float(sheenTop.redF() + (sheenBottom.redF() - sheenTop.redF()) * location),
                                float(sheenTop.greenF() + (sheenBottom.greenF() - sheenTop.greenF()) * location),
                                float(sheenTop.blueF() + (sheenBottom.blueF() - sheenTop.blueF()) * location),
                                float(sheenTop.alphaF() + (sheenBottom.alphaF() - sheenTop.alphaF()) * location));
    };
    // The sheen is linear from top to bottom and every band is solid, so the sheen over the bands is itself
    // linear between the bands' stops: one gradient paints both, half the filling of two layers.
    QGradientStops stops;
    for (const GradientStop& stop : data.grad) {
        const double location = std::clamp(stop.location, 0.0, 1.0);
        stops.append({location, composite(sheenAt(location), stop.color.resolved(dark))});
    }
    if (stops.isEmpty()) {
        stops = {{0, sheenTop}, {1, sheenBottom}};
    } else {
        // A gradient carries its end colours on to the edges; the sheen over them still changes.
        const GradientStop& first = data.grad.first();
        const GradientStop& last = data.grad.last();
        if (stops.first().first > 0)
            stops.prepend({0, composite(sheenTop, first.color.resolved(dark))});
        if (stops.last().first < 1)
            stops.append({1, composite(sheenBottom, last.color.resolved(dark))});
    }
    QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
    fill.setStops(stops);
    painter.fillPath(ui::continuousRoundedRect(bar, radius), fill);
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
    const QRectF content = bounds.adjusted(leadingPadding, topPadding, -(renderYLabel ? axisPadding : leadingPadding), 0);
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

void paintStackedBarChart(QPainter& painter, const QRectF& bounds, const StackedBarChartData& data,
                          const StackedBarChartTexts& texts, const StackedBarChartFrame& frame)
{
    const bool hasXLabels = !frame.xLabels.isEmpty() && frame.xLabelPainter;
    const QRectF plot = stackedBarChartPlot(bounds, data.renderYLabel(), hasXLabels);
    const QList<BarData>& bars = data.normalizedData();
    const int count = int(bars.size());
    const double radius = data.cornerRadius(plot.width());
    const StackedBarChartStyle& style = data.style();
    const bool dark = frame.dark;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const QColor background = style.barBackgroundColor.resolved(dark);
    for (int i = 0; i < count; ++i)
        ui::fillRoundedRect(painter, stackedBarChartSlot(plot, i, count, frame.spacing), radius, background);

    if (data.renderYLabel()) {
        const QList<StackedBarChartData::Guide> guides = data.guides();
        for (int g = 0; g < guides.size(); ++g) {
            const StackedBarChartData::Guide& guide = guides.at(g);
            const double frameTop = plot.bottom() - lineFrameHeight - guide.n * 0.25 * plot.height();
            drawDottedLine(painter, plot.left(), frameTop, plot.width(),
                           style.backgroundDottedLineColor.withOpacity(guide.lineOpacity).resolved(dark));
            if (g < texts.guideLabels.size())
                drawAxisLabel(painter, plot.right(), frameTop + lineFrameHeight / 2, {texts.guideLabels.at(g)},
                              style.secondaryTextColor.resolved(dark));
        }
    }

    const auto drawBars = [&] {
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < count; ++i) {
            const double scale = i < frame.barScales.size() ? frame.barScales.at(i) : bars.at(i).scale;
            const double height = std::max(0.0, plot.height() * scale);
            if (!(height > 0))
                continue;
            const QRectF slot = stackedBarChartSlot(plot, i, count, frame.spacing);
            const QRectF bar(slot.left(), plot.bottom() - height, slot.width(), height);
            drawBar(painter, bar, radius, bars.at(i), dark);
            if (data.showsBarTexts() && i < texts.barTitles.size()) {
                const QStaticText& title = texts.barTitles.at(i);
                painter.setPen(DSForeground().resolved(dark));
                painter.drawStaticText(QPointF(bar.center().x() - title.size().width() / 2, bar.top() - barTextRise),
                                       title);
                painter.setPen(Qt::NoPen);
            }
        }
    };
    if (frame.barsHook)
        frame.barsHook(painter, drawBars);
    else
        drawBars();

    if (data.fractionalHeight() > 0) {
        const double frameTop = plot.bottom() - lineFrameHeight - plot.height() * frame.averageFraction;
        drawDottedLine(painter, plot.left(), frameTop, plot.width(), DSMutedForeground().resolved(dark));
        if (data.renderYLabel())
            drawAxisLabel(painter, plot.right(), frameTop + lineFrameHeight / 2,
                          {texts.averageValue, texts.averageCaption}, DSBlack().resolved(dark));
    }

    if (hasXLabels) {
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
    painter.restore();
}

StackedBarChart::StackedBarChart(ui::Animator& animator, StackedBarChartData data, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_data(std::move(data))
{
    m_average = std::make_unique<ui::Animated<double>>(m_animator, m_data.fractionalHeight(), [this] { update(); });
    m_texts = StackedBarChartTexts::layOut(m_data);
    follow();
}

StackedBarChart::~StackedBarChart() = default;

void StackedBarChart::setData(StackedBarChartData data)
{
    m_data = std::move(data);
    m_texts = StackedBarChartTexts::layOut(m_data);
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
            m_bars.push_back(std::make_unique<ui::Animated<double>>(m_animator, target, [this] { update(); }));
    }
    m_average->set(m_data.fractionalHeight(), chartSpring());
}

void StackedBarChart::setSpacing(double spacing)
{
    m_spacing = spacing;
    update();
}

void StackedBarChart::setXLabels(QVariantList labels, XLabelPainter painter)
{
    m_xLabels = std::move(labels);
    m_xLabelPainter = std::move(painter);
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
    paintStackedBarChart(painter, rect(), m_data, m_texts, frame);
}

} // namespace kairu
