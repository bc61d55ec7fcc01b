/*
 * Paints progress as rings and pies in fixed-size widgets and in one ring that adapts to its
 * space. The setters store the value as given and ask for a repaint; the drawn fraction is worked
 * out only while painting, by dialgeometry. Both ring views share paintRing(), and the bordered
 * pie paints just its border and leaves the disc to a child PieProgressView. Colours are resolved
 * for the light or dark appearance at each paint.
 */
#include "gui/main/ProgressViews.h"

#include "app/design/Palette.h"
#include "gui/design/Boxes.h"
#include "gui/main/DialGeometry.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

// A full track under an arc from 12 o'clock; a progress of 0 leaves the track alone.
void paintRing(QPainter& painter, const QRectF& circle, qreal width, const QColor& track, const QColor& arc,
               double progress)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(track, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(circle);
    const double drawn = dialgeometry::drawnProgress(progress);
    if (drawn <= 0)
        return;
    painter.setPen(QPen(arc, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (drawn >= 1)
        painter.drawEllipse(circle); // closed: no caps meeting at 12
    else
        painter.drawPath(dialgeometry::progressArc(circle, drawn));
}

bool isDark(const QWidget* widget)
{
    return ui::Theme::appearanceOf(widget) == ui::Appearance::dark;
}

} // namespace

RadialProgressView::RadialProgressView(Props props, QWidget* parent)
    : QWidget(parent), m_props(std::move(props))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RadialProgressView::setProgress(double progress)
{
    m_props.progress = progress;
    update();
}

QRectF RadialProgressView::circle() const
{
    return centredSquare(rect(), m_props.diameter);
}

QSize RadialProgressView::sizeHint() const
{
    // Half the stroke lies outside the circle on each side: 32 plus a stroke of 4 gives a side of
    // 36. A fractional sum is rounded up so that the edge is not cut off.
    const int side = int(std::ceil(m_props.diameter + m_props.strokeWidth));
    return {side, side};
}

void RadialProgressView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool dark = isDark(this);
    paintRing(painter, circle(), m_props.strokeWidth, m_props.backgroundColor.resolved(dark),
              m_props.filledColor.resolved(dark), m_props.progress);
}

PieProgressView::PieProgressView(Props props, QWidget* parent) : QWidget(parent), m_props(std::move(props))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PieProgressView::setProgress(double progress)
{
    m_props.progress = progress;
    update();
}

QSize PieProgressView::sizeHint() const
{
    const int side = int(std::ceil(m_props.diameter));
    return {side, side};
}

void PieProgressView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool dark = isDark(this);
    const QRectF square = centredSquare(rect(), m_props.diameter);
    painter.setBrush(m_props.backgroundColor.resolved(dark));
    painter.drawEllipse(square);
    // PieShape starts at 3 o'clock; turned back a quarter it starts at 12.
    painter.translate(square.center());
    // The translations around this turn make the centre of the disc the pivot; without them the
    // sector would swing about the widget's top left corner.
    painter.rotate(-90);
    painter.translate(-square.center());
    painter.setBrush(m_props.filledColor.resolved(dark));
    painter.drawPath(dialgeometry::pieShape(square, dialgeometry::drawnProgress(m_props.progress)));
}

// The border is centred on its circle, so with the defaults its inner edge has a diameter of 20 -
// 2 = 18. The pie gets 20 - 2 - 3 = 15, which leaves a gap of 1.5 all round: innerPadding is the
// sum of both sides.
BorderedPieProgressView::BorderedPieProgressView(Props props, QWidget* parent)
    : QWidget(parent), m_props(std::move(props)),
      m_pie(new PieProgressView({m_props.diameter - m_props.borderWidth - m_props.innerPadding,
                                 m_props.progress, m_props.backgroundColor, m_props.filledColor},
                                this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The pie widget covers the whole 22 by 22 view and centres its smaller disc itself, which
    // keeps disc and border concentric. The geometry is set once and relies on the view having the
    // size of its hint.
    const QSize side = sizeHint();
    m_pie->setGeometry(QRect(QPoint(0, 0), side));
}

QSize BorderedPieProgressView::sizeHint() const
{
    const int side = int(std::ceil(m_props.diameter + m_props.borderWidth));
    return {side, side};
}

void BorderedPieProgressView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_props.borderColor.resolved(isDark(this)), m_props.borderWidth));
    painter.drawEllipse(centredSquare(rect(), m_props.diameter));
}

ProgressCircle::ProgressCircle(ui::Binding<float> progress, ui::NamedColor color, QWidget* parent)
    : QWidget(parent), m_progress(std::move(progress)), m_color(std::move(color))
{
}

QRectF ProgressCircle::circle() const
{
    // The stroke is centred on the circle and must not be cut off at the widget's edge.
    const qreal side = std::min(width(), height()) - lineWidth;
    // A widget narrower than the stroke would give a negative side; it gets an empty circle
    // instead.
    return centredSquare(rect(), std::max<qreal>(side, 0));
}

void ProgressCircle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool dark = isDark(this);
    // The progress is read from the binding here, so a new value shows at the next repaint, which
    // this class does not request itself.
    paintRing(painter, circle(), lineWidth, DSLightGray().withOpacity(0.3).resolved(dark),
              m_color.resolved(dark), double(m_progress.get()));
}

} // namespace kairu
