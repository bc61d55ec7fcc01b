#include "gui/calendar/ProjectedTodoCalendar.h"

#include "app/calendar/CalendarStateManager.h"
#include "app/calendar/ProjectedTodoModel.h"
#include "app/design/Constant.h"
#include "gui/calendar/ProjectedBlockGeometry.h"
#include "gui/design/Stripes.h"
#include "platform/ui/Fonts.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kairu {

namespace {

// Font size and opacity of one text line in a block.
struct Line
{
    qreal size;
    double opacity;
};

// The order is shared with `texts` in paintEvent(): start time, title, category. An entry added or
// moved here must be matched there, as must the loop's count of 3.
const Line lines[] = {
    {CONSTANT::FONT_SIZE::XXS, 0.9}, {CONSTANT::FONT_SIZE::BASE, 1}, {CONSTANT::FONT_SIZE::XS, 0.8}};

// Used both to measure and to draw, so that the line rectangles suit the text put in them.
QFont lineFont(const Line& line)
{
    return ui::Fonts::font(line.size, ui::FontWeight::bold);
}

} // namespace

ProjectedTodoCalendar::ProjectedTodoCalendar(ProjectedTodoModel& model,
                                             CalendarStateManager& calendarStateManager, QWidget* parent)
    : QWidget(parent), m_model(model), m_calendarStateManager(calendarStateManager)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // QWidget::update has several overloads, so the one without arguments has to be picked by
    // name.
    connect(&m_model, &ProjectedTodoModel::changed, this, qOverload<>(&QWidget::update));
    connect(&m_calendarStateManager, &CalendarStateManager::calendarMagnificationChanged, this,
            qOverload<>(&QWidget::update));
}

void ProjectedTodoCalendar::showEvent(QShowEvent* event)
{
    m_watching = m_model.watch();
    QWidget::showEvent(event);
}

void ProjectedTodoCalendar::hideEvent(QHideEvent* event)
{
    // Every hide ends the watch, including one that comes from the window system; the next show
    // event takes a new one.
    m_watching.cancel();
    QWidget::hideEvent(event);
}

// Changes a copy: the model's own blocks keep their height, and the same model can serve views at
// another zoom.
QList<NewCalendarItemModel> ProjectedTodoCalendar::calculatedTodoCalendars() const
{
    QList<NewCalendarItemModel> blocks = m_model.calculatedTodoCalendars();
    const double height = m_calendarStateManager.CALENDAR_HEIGHT();
    for (NewCalendarItemModel& block : blocks)
        block.calendarHeight = height;
    return blocks;
}

QSize ProjectedTodoCalendar::sizeHint() const
{
    return QSize(0, int(std::ceil(m_calendarStateManager.totalCalendarHeight())));
}

void ProjectedTodoCalendar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QList<qreal> heights;
    for (const Line& line : lines)
        heights.append(QFontMetricsF(lineFont(line)).height());
    for (const NewCalendarItemModel& block : calculatedTodoCalendars()) {
        const ProjectedBlockGeometry g = projectedBlockGeometry(block, width(), heights);
        // Skips blocks outside the area to repaint, and also those without width or height, as an
        // empty rectangle intersects nothing.
        if (!g.block.intersects(event->rect()))
            continue;
        // Paired with restore() below, so that the clip, font and pen of one block do not carry
        // over to the next.
        painter.save();
        QPainterPath shape;
        shape.addRoundedRect(g.block, CONSTANT::CORNER_RADIUS::CAL, CONSTANT::CORNER_RADIUS::CAL);
        painter.setClipPath(shape);
        paintStripes(painter, g.block,
                     {block.background(), ui::NamedColor::fixed(QColor(255, 255, 255, 26)), 45, 4, 5}, this);
        // Titles are the user's own text: drawn as they are, on one line, cut at the block's edges.
        const QString texts[] = {block.startDateString(), block.title(), block.projectOrCalendarTitle()};
        for (int i = 0; i < 3; ++i) {
            painter.setFont(lineFont(lines[i]));
            QColor white(Qt::white);
            white.setAlphaF(float(lines[i].opacity));
            painter.setPen(white);
            painter.drawText(g.lines.at(i), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texts[i]);
        }
        painter.restore();
    }
}

} // namespace kairu
