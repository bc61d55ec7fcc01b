/*
 * Lays out one day of a list and paints the tick and caret at its two ends. The constructor puts a
 * fixed column of name and dots beside a body that stacks the hour axis, the bars and the texts.
 * The dots and the bars are small widgets that paint straight from the row's own copy of the day's
 * data, both walking the categories in the same order. Category colours are looked up at each
 * paint.
 */
#include "gui/analytics/AnalyticsDay.h"

#include "app/analytics/HourIndicator.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/analytics/ListRowPainting.h"
#include "gui/design/Gradients.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr qreal dotFrameWidth = 6;
constexpr qreal dotDiameter = 5;

ui::TextStyle monoStyle(qreal size)
{
    ui::TextStyle style;
    style.size = size;
    style.weight = ui::FontWeight::bold;
    style.design = ui::FontDesign::monospaced;
    style.color = DSDarkGray();
    style.lineLimit = 1;
    return style;
}

// The day's categories as a row of dots, in the order of the hour layers.
class DayDots final : public QWidget
{
public:
    // Keeps a reference, so it has to be given the row's m_data member and not the constructor's
    // parameter, which has been moved from by then.
    DayDots(const AnalyticsDayData& data, QWidget* parent) : QWidget(parent), m_data(data)
    {
        const int n = int(data.highlightedArrByProjectId.size());
        // Three categories need 3 * 6 + 2 = 20 points, with a gap of 1 between frames. Without the
        // case for zero, an empty day would ask for a width of -1.
        setFixedSize(n == 0 ? 0 : int(n * dotFrameWidth + (n - 1)), int(dotDiameter));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        qreal x = 0;
        for (const auto& [project, hours] : m_data.highlightedArrByProjectId) {
            listrow::drawDot(p, QRectF(x, 0, dotFrameWidth, dotDiameter), dotDiameter,
                             listrow::categoryColor(project, this));
            x += dotFrameWidth + 1;
        }
    }

private:
    const AnalyticsDayData& m_data;
};

// The grey base of all hours with each category's lit hours laid over it.
class HourStrip final : public QWidget
{
public:
    HourStrip(const AnalyticsDayData& data, QWidget* parent) : QWidget(parent), m_data(data)
    {
        setFixedSize(int(HourIndicator::width()), int(HourIndicator::barHeight));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF box = rect();
        p.fillPath(listrow::hourIndicatorPath(HourIndicator{}), resolved(grayGradient(), box, this));
        const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
        // Each category is painted over the ones before it. The fills are translucent, so an hour
        // shared by two categories shows a mix of both.
        for (const auto& [project, hours] : m_data.highlightedArrByProjectId) {
            const HourIndicator indicator{hours};
            const QPainterPath path = listrow::hourIndicatorPath(indicator);
            // White goes under the colour: an even 0.3 in light appearance, and 0.8 falling to 0.2
            // in dark.
            p.fillPath(path, gradient(Qt::white, dark ? 0.8 : 0.3, dark ? 0.2 : 0.3));
            const QColor color = listrow::categoryColor(project, this);
            if (dark) {
                QColor glow = color;
                glow.setAlphaF(0.6f);
                // The glow is drawn before the colour fill, so it stays behind this category's own
                // bars.
                for (const QRectF& bar : indicator.bars())
                    ui::drawShadow(p, bar, HourIndicator::cornerSize, ui::Shadow{glow, 6, {}});
            }
            p.fillPath(path, gradient(color, dark ? 0.6 : 0.9, dark ? 0.4 : 0.8));
        }
    }

private:
    // Scales the colour's own alpha, so a colour at 0.5 with a top of 0.8 starts at 0.4. The ramp
    // runs over the bar height in the strip's coordinates, which gives all bars of a fill the same
    // shading.
    QLinearGradient gradient(QColor color, qreal top, qreal bottom) const
    {
        QLinearGradient g(0, 0, 0, HourIndicator::barHeight);
        QColor c = color;
        c.setAlphaF(float(color.alphaF() * top));
        g.setColorAt(0, c);
        c.setAlphaF(float(color.alphaF() * bottom));
        g.setColorAt(1, c);
        return g;
    }

    const AnalyticsDayData& m_data;
};

} // namespace

// m_data is declared before m_name and so is filled first; the name has to be read from the
// member, as the parameter is already emptied.
AnalyticsDay::AnalyticsDay(AnalyticsDayData data, QWidget* parent)
    : QWidget(parent), m_data(std::move(data)), m_name(new ui::Text(m_data.name.toUpper(), monoStyle(10)))
{
    m_dots = new DayDots(m_data, this);
    m_strip = new HourStrip(m_data, this);
    ui::TextStyle descriptionStyle = monoStyle(10);
    m_description = new ui::Text(m_data.description.toUpper(), descriptionStyle);
    // An explicit minimum replaces the text's own minimum size hint in the layout, so a long line
    // cannot force the row wider.
    m_description->setMinimumWidth(1);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(columnLeading, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_name, 0, Qt::AlignLeft);
    column->addWidget(m_dots, 0, Qt::AlignLeft);
    auto* columnBox = new QWidget;
    columnBox->setLayout(column);
    // The box includes its left margin: 12 + 40 = 52, which leaves 40 for the name and dots.
    columnBox->setFixedWidth(columnLeading + columnWidth);

    ui::TextStyle axisStyle = monoStyle(8);
    axisStyle.tracking = -0.17;
    auto* axis =
        new ui::Text(localizedString(QStringLiteral("00   03   06   09   12   15   18   21")), axisStyle);

    // The key sits 3 points left of the bars so its digits centre over them.
    auto* body = new QVBoxLayout;
    // The margin here is 16 - 3 = 13, and the inner layout adds the 3 back, so the bars and the
    // texts start at 16.
    body->setContentsMargins(bodyLeading - 3, 0, 0, 0);
    body->setSpacing(6);
    body->addWidget(axis, 0, Qt::AlignLeft);
    auto* below = new QVBoxLayout;
    below->setContentsMargins(3, 0, 0, 0);
    below->setSpacing(6);
    below->addWidget(m_strip, 0, Qt::AlignLeft);
    below->addWidget(m_description);
    if (!m_data.tasksName.isEmpty()) {
        ui::TextStyle tasksStyle;
        tasksStyle.size = 10;
        tasksStyle.weight = ui::FontWeight::bold;
        tasksStyle.color = DSGray();
        tasksStyle.lineLimit = 2;
        m_tasks = new ui::Text(m_data.tasksName, tasksStyle);
        m_tasks->setMinimumWidth(1);
        below->addWidget(m_tasks);
    }
    body->addLayout(below);
    auto* bodyBox = new QWidget;
    bodyBox->setLayout(body);
    bodyBox->setMaximumWidth(bodyLeading + bodyMaxWidth);
    bodyBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Keeps room free for the tick, which paintEvent() draws and the layout knows nothing of; the
    // last spacing does the same for the caret.
    row->addSpacing(int(tickSize.width()));
    row->addWidget(columnBox, 0, Qt::AlignVCenter);
    row->addWidget(bodyBox, 1, Qt::AlignVCenter);
    // Takes the width left over once the body is at its maximum. In a row 600 wide the parts use
    // 12 + 52 + 416 + 29 = 509, and 91 goes here.
    row->addStretch(0);
    row->addSpacing(int(caretSize.width()) + caretTrailing);
}

void AnalyticsDay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const qreal midY = height() / 2.0;
    // Tick and caret are centred on the row's height. In a row 500 wide the caret starts at 500 -
    // 24 - 5 = 471, inside the space reserved at the end.
    listrow::drawTick(p, QRectF(QPointF(0, midY - tickSize.height() / 2), tickSize), this);
    listrow::drawCaret(
        p,
        QRectF(QPointF(width() - caretTrailing - caretSize.width(), midY - caretSize.height() / 2),
               caretSize),
        this);
}

} // namespace kairu
