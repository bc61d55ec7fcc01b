/*
 * Shows the block being edited with a draggable-looking strip and knob at its start and its end.
 * Setting a model stores it with its day and makes the block view the first time; after that, and
 * on each resize, everything is placed again from the model, the day and the shell's width. The
 * shell's own height plays no part.
 */
#include "gui/calendar/NewCalendarEditingShell.h"

#include "gui/calendar/EditingShellGeometry.h"
#include "gui/calendar/NewCalendarItemView.h"
#include "platform/ui/Theme.h"

#include <QPainter>

namespace kairu {

namespace {

// A clear strip over one edge of the block with its knob: white, ringed inside with the block's colour.
class ShellHandle final : public QWidget
{
public:
    explicit ShellHandle(QWidget* parent) : QWidget(parent) {}

    // The knob in the handle's own coordinates, and the block's colour.
    void setKnob(const QRectF& knob, ui::NamedColor color)
    {
        m_knob = knob;
        m_color = std::move(color);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(EditingShellGeometry::knobOpacity);
        const qreal stroke = EditingShellGeometry::knobStroke;
        const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color.resolved(dark));
        // The full ellipse in the block's colour goes first and the smaller white one over it,
        // leaving a ring as wide as the stroke inside the knob's edge.
        painter.drawEllipse(m_knob);
        painter.setBrush(Qt::white);
        painter.drawEllipse(m_knob.adjusted(stroke, stroke, -stroke, -stroke));
    }

private:
    QRectF m_knob;
    ui::NamedColor m_color;
};

} // namespace

NewCalendarEditingShell::NewCalendarEditingShell(ui::Animator& animator, CursorStack& cursors,
                                                 QWidget* parent)
    : QWidget(parent), m_animator(animator), m_cursors(cursors), m_startHandle(new ShellHandle(this)),
      m_endHandle(new ShellHandle(this))
{
    m_startHandle->setObjectName(QStringLiteral("startHandle"));
    m_endHandle->setObjectName(QStringLiteral("endHandle"));
    // Clicks between the block and the handles reach the layer beneath.
    setAttribute(Qt::WA_NoSystemBackground);
}

void NewCalendarEditingShell::setModel(NewCalendarItemModel model, const QDateTime& day)
{
    m_model = std::move(model);
    m_day = day;
    if (!m_block) {
        m_block = new NewCalendarItemView(false, *m_model, m_animator, m_cursors, this);
        m_block->setObjectName(QStringLiteral("shellBlock"));
        m_block->show();
    } else {
        m_block->setModel(*m_model);
    }
    place();
}

void NewCalendarEditingShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void NewCalendarEditingShell::place()
{
    // A resize can come before the first model, when there is no block view to place yet.
    if (!m_model)
        return;
    const EditingShellGeometry g = editingShellGeometry(*m_model, width(), m_day);
    m_block->setGeometry(g.block.toAlignedRect());
    const QRect start = g.startHandle.toAlignedRect();
    const QRect end = g.endHandle.toAlignedRect();
    m_startHandle->setGeometry(start);
    m_endHandle->setGeometry(end);
    // The cast holds because the constructor makes both handles as ShellHandle. The knob is
    // shifted by the handle's rounded corner, not its exact one, so it keeps its place: with the
    // strip at 10.4 the widget starts at 10, and a knob at 14.4 is drawn at 4.4.
    static_cast<ShellHandle*>(m_startHandle)
        ->setKnob(g.startKnob.translated(-start.topLeft()), m_model->background());
    static_cast<ShellHandle*>(m_endHandle)
        ->setKnob(g.endKnob.translated(-end.topLeft()), m_model->background());
    // The block view is made after the handles and would otherwise cover them where they overlap
    // its edges.
    m_startHandle->raise();
    m_endHandle->raise();
}

} // namespace kairu
