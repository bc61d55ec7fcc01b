/*
 * Paints the minimap from geometry that is worked out anew on each call, out of the model it was
 * given and the live scroll offset, calendar height and clock. Nothing derived is stored, so a
 * change in any of the sources it listens to only asks for a repaint. The model is the one input
 * that has to be pushed in, through setModel().
 */
#include "gui/calendar/CalendarMinimapView.h"

#include "app/calendar/CalendarStateManager.h"
#include "app/calendar/ScrollOffsetCalendarViewModel.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "platform/time/Clock.h"
#include "platform/ui/EveryChange.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QPainter>

namespace kairu {

namespace {

// The desktop's standard red of each appearance.
const ui::NamedColor systemRed{QColor(255, 59, 48), QColor(255, 69, 58)};

// Scales the alpha the colour already has instead of replacing it.
QColor faded(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

CalendarMinimapView::CalendarMinimapView(CalendarStateManager& calendarStateManager, Model model,
                                         ScrollOffsetCalendarViewModel& scrollOffsetModel, const Clock& clock,
                                         QWidget* parent)
    : QWidget(parent), m_calendarStateManager(calendarStateManager), m_model(std::move(model)),
      m_scrollOffsetModel(scrollOffsetModel), m_clock(clock)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&m_scrollOffsetModel, &ScrollOffsetCalendarViewModel::scrollOffsetChanged, this,
            qOverload<>(&QWidget::update));
    // The calendar's full height comes from this manager and decides both the place and the width
    // of the window box.
    ui::onEveryChange(m_calendarStateManager, this, [this] { update(); });
}

void CalendarMinimapView::setModel(Model model)
{
    m_model = std::move(model);
    update();
}

CalendarMinimapGeometry CalendarMinimapView::minimapGeometry() const
{
    // The time is read here, so the now line stands where it belonged at the latest paint.
    return calendarMinimapGeometry(m_model, width(), m_scrollOffsetModel.scrollOffset(),
                                   m_calendarStateManager.totalCalendarHeight(), m_clock.now());
}

QSize CalendarMinimapView::sizeHint() const
{
    return QSize(0, int(CalendarMinimapGeometry::height));
}

QSize CalendarMinimapView::minimumSizeHint() const
{
    return sizeHint();
}

void CalendarMinimapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const CalendarMinimapGeometry g = minimapGeometry();
    const QColor black = ui::color(DSBlack(), this);
    // Bars and the window can reach past the strip, for example a block that runs on after
    // midnight; this clip cuts them at its rounded ends.
    painter.setClipPath(ui::continuousRoundedRect(g.strip, CONSTANT::CORNER_RADIUS::CAL));
    ui::fillRoundedRect(painter, g.strip, CONSTANT::CORNER_RADIUS::CAL,
                        faded(black, CalendarMinimapGeometry::trackOpacity));
    // The order matters: bars cover the track, the now line covers the bars, and the window goes
    // last, faint enough to leave them all visible.
    for (const CalendarMinimapGeometry::Bar& bar : g.bars)
        ui::fillRoundedRect(painter, bar.rect, CONSTANT::CORNER_RADIUS::SM, ui::color(bar.color, this));
    if (g.nowLine)
        painter.fillRect(*g.nowLine, ui::color(systemRed, this));
    ui::fillRoundedRect(painter, g.window, CONSTANT::CORNER_RADIUS::CAL,
                        faded(black, CalendarMinimapGeometry::windowOpacity));
}

} // namespace kairu
