/*
 * Draws one calendar block and answers the pointer over it by fading on hover and showing a resize
 * cursor near its top and bottom edges. Setting a model discards the computed geometry, which is
 * rebuilt when next needed, while the shaped texts are kept and compared at the next paint. The
 * rounded outline serves both as the paint's clip and as the test for what counts as on the block.
 * The cursor stack is shared with others, so whatever this view pushes it must also pop.
 */
#include "gui/calendar/NewCalendarItemView.h"

#include "app/calendar/CursorStack.h"
#include "app/design/Constant.h"
#include "gui/calendar/CalendarItemModelTextModifier.h"
#include "gui/calendar/NewCalendarItemGeometry.h"
#include "platform/ui/Hover.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kairu {

namespace {

constexpr double hoverDuration = 0.15;

double opacityFor(bool hovered)
{
    return hovered ? NewCalendarItemGeometry::hoveredOpacity : 1.0;
}

} // namespace

NewCalendarItemView::NewCalendarItemView(bool hovered, NewCalendarItemModel model, ui::Animator& animator,
                                         CursorStack& cursors, QWidget* parent)
    : QWidget(parent), m_model(std::move(model)), m_cursors(cursors), m_hovered(hovered),
      m_opacity(animator, opacityFor(hovered), [this] { ui::layer(this)->setOpacity(m_opacity.value()); })
{
    // Without tracking, moves would arrive only with a button down and the resize cursor would not
    // show on a mere hover.
    setMouseTracking(true);
    // A view created under the pointer starts at the hovered opacity instead of fading to it.
    if (hovered)
        ui::layer(this)->setOpacity(m_opacity.value());
    m_hover = new ui::Hover(
        this, [this](bool over) { hoverChanged(over); }, hovered);
    m_hover->setHitTest([this](const QPointF& point) { return hitTest(point); });
}

NewCalendarItemView::~NewCalendarItemView()
{
    // Hiding on the way out tells the hover it was left; nothing of this view may answer by then.
    delete m_hover;
    // The view may be destroyed with the pointer on a strip, and its cursor would then stay on the
    // shared stack.
    setStrip(Strip::none);
}

void NewCalendarItemView::setModel(NewCalendarItemModel model)
{
    m_model = std::move(model);
    // A model can change the height or texts at the same width, which geometry() could not notice
    // by itself.
    m_geometry.reset();
    // This is QWidget's call, telling the parent's layout that sizeHint() may have changed; it
    // does not rebuild the block's own geometry.
    updateGeometry();
    update();
}

QSize NewCalendarItemView::sizeHint() const
{
    // The height is rounded up so the last fraction is not cut off: 42.3 asks for 43. A width of 0
    // leaves the width to the parent.
    return QSize(0, int(std::ceil(m_model.height())));
}

// The outline is kept until the width or the model's height changes, as hit tests ask for it on
// every pointer move. It uses the model's exact height, not the widget's rounded one.
const QPainterPath& NewCalendarItemView::shape() const
{
    const QRectF block(0, 0, width(), m_model.height());
    if (block != m_shapeRect) {
        m_shape = ui::continuousRoundedRect(block, CONSTANT::CORNER_RADIUS::CAL);
        m_shapeRect = block;
    }
    return m_shape;
}

bool NewCalendarItemView::hitTest(const QPointF& point) const
{
    return shape().contains(point);
}

void NewCalendarItemView::hoverChanged(bool hovered)
{
    m_hovered = hovered;
    // The animator jumps to the end when the user turned animations off.
    m_opacity.set(opacityFor(hovered), ui::Anim::easeInOut(hoverDuration));
}

// This hides QWidget::geometry() and returns the layout of the block's contents. The reference
// holds until the next model or width change.
const NewCalendarItemGeometry& NewCalendarItemView::geometry() const
{
    if (m_geometryWidth != width() || !m_geometry) {
        m_geometry = newCalendarItemGeometry(m_model, width());
        m_geometryWidth = width();
    }
    return *m_geometry;
}

NewCalendarItemView::Strip NewCalendarItemView::stripAt(const QPointF& point) const
{
    if (!hitTest(point))
        return Strip::none;
    const NewCalendarItemGeometry& g = geometry();
    // The top is tested first, so it wins where the strips of a low block overlap.
    if (g.topStrip.contains(point))
        return Strip::top;
    if (g.bottomStrip.contains(point))
        return Strip::bottom;
    return Strip::none;
}

// At most one cursor of this view is on the stack: going from top to bottom pops one and pushes
// one, and repeating the same strip does nothing.
void NewCalendarItemView::setStrip(Strip strip)
{
    if (strip == m_strip)
        return;
    if (m_strip != Strip::none)
        m_cursors.pop();
    m_strip = strip;
    // This desktop has one vertical resize shape for both edges.
    if (m_strip != Strip::none)
        m_cursors.push(Qt::SizeVerCursor);
}

void NewCalendarItemView::mouseMoveEvent(QMouseEvent* event)
{
    setStrip(stripAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void NewCalendarItemView::mousePressEvent(QMouseEvent* event)
{
    // On the block the press is the block's; outside its rounded corners it belongs to the calendar beneath.
    event->setAccepted(hitTest(event->position()));
}

void NewCalendarItemView::leaveEvent(QEvent* event)
{
    setStrip(Strip::none);
    QWidget::leaveEvent(event);
}

void NewCalendarItemView::hideEvent(QHideEvent* event)
{
    // A hidden view may get no leave event; if it gets both, the second call changes nothing.
    setStrip(Strip::none);
    QWidget::hideEvent(event);
}

void NewCalendarItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The call only brings m_geometry up to date. The member is then used directly, because
    // painting takes the measured layouts out of it and the accessor gives read-only access.
    geometry();
    NewCalendarItemGeometry& g = *m_geometry;
    const ui::Appearance appearance = ui::Theme::appearanceOf(this);
    const bool dark = appearance == ui::Appearance::dark;
    painter.setClipPath(shape());

    QColor background = m_model.background().resolved(dark);
    // The factor multiplies the colour's own alpha, so an event's opaque background is drawn at
    // 0.4.
    background.setAlphaF(float(background.alphaF() * g.backgroundOpacity));
    painter.fillRect(g.block, background);
    if (g.accentBar)
        painter.fillRect(*g.accentBar, m_model.accentBackground().resolved(dark));

    // Every text is the user's own: laid out as plain text, never as markup, and cut at the block's edges.
    const CalendarItemModelTextModifier modifier(m_model);
    // Missing texts stay in the list as null, so each text keeps its slot in m_lines and the title
    // does not pick up the time's layout when a block turns compact.
    const std::initializer_list<NewCalendarItemGeometry::Line*> lines = {
        g.time ? &*g.time : nullptr,   &g.title,    g.projectOrCalendar ? &*g.projectOrCalendar : nullptr,
        g.notes ? &*g.notes : nullptr, &g.duration, g.resizingDuration ? &*g.resizingDuration : nullptr};
    m_lines.resize(lines.size());
    std::size_t slot = 0;
    for (auto* line : lines) {
        std::optional<LaidOutLine>& laidOut = m_lines[slot++];
        // A skipped line keeps its old layout, so the duration hidden during a resize can reuse it
        // afterwards if it still fits.
        if (!line || line->opacity <= 0)
            continue;
        if (laidOut && (laidOut->text != line->text || laidOut->style != line->style ||
                        laidOut->width != line->rect.width()))
            laidOut.reset();
        // The glow is of the lines as laid out.
        if (laidOut && !laidOut->layout.setHeight(line->rect.height()))
            laidOut->glow = QImage();
        if (!laidOut) {
            // The layout the box was measured with, at its own height, is the one a fresh layout would be.
            std::shared_ptr<ui::TextLayout> measured = std::exchange(line->measured, {});
            if (measured)
                measured->setHeight(line->rect.height());
            // The measured layout is moved from, so it serves once per geometry; a later mismatch
            // shapes the text anew.
            laidOut.emplace(LaidOutLine{line->text, line->style, line->rect.width(),
                                        measured ? std::move(*measured)
                                                 : ui::TextLayout(line->text, line->style, line->rect.width(),
                                                                  line->rect.height()),
                                        QImage()});
        }
        // The glow is passed by address and stored beside its layout, so both are dropped together
        // when the text is shaped again.
        modifier.draw(painter, laidOut->layout, line->rect.topLeft(), appearance, line->opacity,
                      &laidOut->glow);
    }
}

} // namespace kairu
