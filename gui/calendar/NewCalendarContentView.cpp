/*
 * Paints the day's hour marks and labels at the hour height the calendar state gives, asked for
 * anew at each measurement and paint. The marks come from a kept picture of one row, repeated down
 * the grid, or are stroked whole when no picture can be used. The labels go on top, except where
 * the current time's label lies. The picture is remade when height, width or colour changes, while
 * the labels are laid out at the first paint and then kept.
 */
#include "gui/calendar/NewCalendarContentView.h"

#include "app/analytics/types/DayOfTime.h"
#include "app/calendar/CalendarStateManager.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "gui/calendar/CalendarMarks.h"
#include "gui/calendar/NewCalendarGridGeometry.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

// Goes into the kept picture when it is made and onto the painter when stroking directly, so both
// ways look alike.
constexpr double hourLineOpacity = 0.4;

ui::TextStyle labelStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::XS;
    style.weight = ui::FontWeight::bold;
    style.lineLimit = 1;
    return style;
}

} // namespace

NewCalendarContentView::NewCalendarContentView(CalendarStateManager& calendarStateManager, QWidget* parent)
    : QWidget(parent), m_calendarStateManager(calendarStateManager)
{
}

QSize NewCalendarContentView::sizeHint() const
{
    return QSize(0, heightForWidth(width()));
}

QSize NewCalendarContentView::minimumSizeHint() const
{
    return sizeHint();
}

// Rounded up so that a fractional height is not cut off: 1500.2 becomes 1501.
int NewCalendarContentView::heightForWidth(int width) const
{
    return int(
        std::ceil(newCalendarGridGeometry(width, m_calendarStateManager.CALENDAR_HEIGHT()).content.height()));
}

void NewCalendarContentView::setCurrentTimeLabel(const QRectF& area)
{
    if (area == m_currentTimeLabel)
        return;
    // The hour labels it met and those it meets now, beside the label's line.
    const QRectF before = m_currentTimeLabel;
    m_currentTimeLabel = area;
    for (const QRectF& at : {before, area}) {
        // A band from one label height above to one below, across the full width: a label at 100
        // and 12 high repaints 88 to 124. An empty area, as before the first label is set, needs
        // none.
        if (!at.isEmpty())
            update(QRectF(0, at.top() - at.height(), width(), 3 * at.height()).toAlignedRect());
    }
}

void NewCalendarContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Q_EMIT resized();
}

void NewCalendarContentView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double hourHeight = m_calendarStateManager.CALENDAR_HEIGHT();
    const NewCalendarGridGeometry g = newCalendarGridGeometry(width(), hourHeight);

    painter.save();
    painter.translate(g.grid.topLeft());
    const CalendarMarks marks(int(hourHeight), width());
    const QPen pen(ui::color(DSLightGray(), this), 1);
    const ui::PathPicture* kept =
        ui::PathPicture::fits(painter) ? keptMarks(marks.height, marks.maxWidth, pen) : nullptr;
    if (kept) {
        // The painter has been moved to the grid's corner, so the exposed area is moved the same
        // way.
        const QRect exposed = event->rect().translated(-g.grid.topLeft().toPoint());
        for (int i = 0; i < CalendarMarks::rows; ++i)
            kept->draw(painter, QPoint(0, i * marks.height), exposed);
    } else {
        // Set between save and restore, so the labels below are drawn at full opacity.
        painter.setOpacity(hourLineOpacity);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(marks.path());
    }
    painter.restore();

    if (m_labels.empty()) {
        const bool twelveHour = usesTwelveHourClock();
        for (int i = 0; i < NewCalendarGridGeometry::rows; ++i)
            m_labels.emplace_back(idxToHourFormat(i, twelveHour), labelStyle());
    }
    const QColor gray = ui::color(DSGray(), this);
    for (int i = 0; i < g.labels.size(); ++i) {
        const ui::TextLayout& label = m_labels.at(size_t(i));
        const QRectF box(g.labels.at(i), label.size());
        // With no current time label set, its null rectangle intersects nothing and no hour label
        // is left out.
        if (box.intersects(event->rect()) && !box.intersects(m_currentTimeLabel))
            label.draw(painter, box.topLeft(), gray);
    }
}

const ui::PathPicture* NewCalendarContentView::keptMarks(int height, qreal width, const QPen& pen)
{
    // The pen's width is not compared, which holds as long as the caller always passes the same
    // one.
    if (!m_marks || m_marks->height != height || m_marks->width != width || m_marks->color != pen.color()) {
        CalendarMarks marks(height, width);
        m_marks = KeptMarks{height, width, pen.color(),
                            ui::PathPicture::stroked(marks.row(0), pen, hourLineOpacity)};
    }
    // Rows laid down one by one must not meet, or their shared pixels would be blended twice.
    const ui::PathPicture& picture = m_marks->picture;
    // A picture 61 high for rows of 60 is refused and the caller strokes the grid. It stays kept
    // all the same, so the next paint refuses it without drawing it again.
    if (picture.isNull() || picture.bounds().height() > height)
        return nullptr;
    return &picture;
}

} // namespace kairu
