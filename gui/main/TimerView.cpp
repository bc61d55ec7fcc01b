/*
 * Draws a round countdown dial and turns a mouse drag on its hand into callbacks. A frame goes
 * through paintFace, which works out the colours and then lays down the pie over its track, a
 * cached layer of marks and hub, the hand with its glow, and the knob, each over the one before.
 * setFace swaps the face in the props and asks for as small a repaint as the change allows.
 * Painting and the press test read that same face, so the hand is grabbed where it is drawn.
 * Press, move and release share m_pressedAt and m_dragStarted.
 */
#include "gui/main/TimerView.h"

#include "app/design/AppTheme.h"
#include "app/design/Palette.h"
#include "gui/main/DialGeometry.h"
#include "gui/main/DialMarks.h"
#include "platform/ui/Blur.h"
#include "platform/ui/FreedMemory.h"
#include "platform/ui/KeptPictures.h"
#include "platform/ui/Paint.h"
#include "platform/ui/PixelPaint.h"
#include "platform/ui/Theme.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <utility>

namespace kairu {

using namespace dialgeometry;

namespace {

// The hand's glow; a tick repaints as far as it reaches.
constexpr qreal HAND_GLOW_RADIUS = 8;

// Scales the alpha the colour already has instead of replacing it, so fades multiply: white faded
// by 0.4 and then by 0.2 ends at 0.08.
QColor faded(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// Hue 1.0 of the designs is red, the same as 0.
QColor hsb(double saturation, double brightness)
{
    return QColor::fromHsvF(0, float(saturation), float(brightness));
}

void paintDisc(QPainter& painter, const QPointF& centre, qreal side, const QColor& fill,
               const ui::Shadow& shadow)
{
    const QRectF disc(centre.x() - side / 2, centre.y() - side / 2, side, side);
    ui::drawShadow(painter, disc, side / 2, shadow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(disc);
}

// A layer drawn once for its key and kept with the process's other kept pictures.
QPixmap cachedLayer(const QString& key, const QSizeF& size, qreal ratio,
                    const std::function<void(QPainter&)>& draw)
{
    // The key must name everything `draw` depends on, since a hit returns the stored picture
    // without calling `draw`.
    QPixmap layer;
    if (ui::findKeptPicture(key, &layer))
        return layer;
    // The pixmap holds device pixels while `draw` works in logical ones: 300 by 300 at ratio 2
    // gives 600 by 600. The fill is needed because a new pixmap's content is undefined.
    layer = QPixmap((size * ratio).toSize());
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    ui::keepPicture(key, layer);
    return layer;
}

// Draws `draw` into a transparent image over `area` (logical, clipped to `bounds`) in whole device pixels
// and lays it on the painter untransformed, which Qt blends on this thread. `draw` gets the image and the
// device pixel of the image's top-left corner.
void paintThroughImage(QPainter& painter, const QRectF& area, const QRectF& bounds, qreal ratio,
                       const std::function<void(QImage&, const QPoint&)>& draw)
{
    // Rounds outwards to whole device pixels, then cuts to the bounds: a span starting at 10.3 and
    // 10 wide, at ratio 1.5, runs from 15.45 to 30.45 and becomes 15 to 31.
    const QRect pixels =
        QRectF(area.topLeft() * ratio, area.size() * ratio)
            .toAlignedRect()
            .intersected(QRectF(bounds.topLeft() * ratio, bounds.size() * ratio).toAlignedRect());
    if (pixels.isEmpty())
        return;
    QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    draw(image, pixels.topLeft());
    // Set only after `draw`, which works in raw device pixels. Dividing the origin by the same
    // ratio puts the image back on the pixels it was cut from.
    image.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(pixels.topLeft()) / ratio, image);
}

} // namespace

struct TimerView::Colors
{
    ui::Appearance appearance;
    QColor accent;
    QColor pieBackground;
    QList<QColor> pie;
    QColor hub;
    ui::Shadow hubShadow;
    ui::Shadow hubInnerShadow;
    QColor hand;

    // Covers what the marks layer is drawn from, with the alpha of both colours. Progress and face
    // type are left out, so nothing that depends on them may go into that layer, and a new input
    // to it has to be added here.
    QString key(const QSizeF& size, qreal ratio, bool isWhite) const
    {
        return QStringLiteral("kairu.timerview.%1x%2@%3.%4.%5.%6.%7")
            .arg(size.width())
            .arg(size.height())
            .arg(ratio)
            .arg(int(appearance))
            .arg(isWhite)
            .arg(accent.name(QColor::HexArgb), pieBackground.name(QColor::HexArgb));
    }
};

QList<QColor> TimerView::lightColorsRest()
{
    static const QList<QColor> colors{hsb(0.26, 0.95), hsb(0.81, 0.93)};
    return colors;
}

QList<QColor> TimerView::darkColorsRest()
{
    static const QList<QColor> colors{hsb(0.52, 0.84), hsb(0.84, 0.74)};
    return colors;
}

QColor TimerView::ratherDark()
{
    static const QColor color = hsb(0.04, 0.82);
    return color;
}

TimerView::TimerView(const AppTheme& theme, Props props, QWidget* parent)
    : QWidget(parent), m_theme(theme), m_props(std::move(props))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A new accent also changes the layer key, so this repaint gets fresh marks without the cache
    // being cleared.
    connect(&theme, &AppTheme::activeColorChanged, this, [this] { update(); });
}

void TimerView::setFace(const dial::DialFace& face)
{
    if (face == m_props.face)
        return;
    // The old face is kept because its hand has to be wiped: the repaint covers where the hand was
    // and where it goes.
    const dial::DialFace before = std::exchange(m_props.face, face);
    // A tick of the countdown moves the pie and the hand only: the rest of the face stays on screen instead
    // of being sent to the display again every second. One rectangle, as Qt's raster engine hands blends
    // clipped to several to its thread pool.
    if (face.type == before.type)
        update(progressArea(before.progress).united(progressArea(face.progress)));
    else
        update();
}

QRect TimerView::progressArea(double progress) const
{
    const QRectF face = faceRect(size());
    // A point more on each side: antialiased edges and the device pixels the images are aligned to.
    const qreal glow = ui::blurExtent(HAND_GLOW_RADIUS) + 1;
    // The glow margin is added in the hand's own coordinates and turned with it; mapRect then
    // gives the upright box around the result, so the area holds at any angle.
    const QRectF hand =
        handTransform(face.center(), progress).mapRect(handBar().adjusted(-glow, -glow, glow, glow));
    return pieSquare(face).adjusted(-1, -1, 1, 1).united(hand).toAlignedRect();
}

QPointF TimerView::faceCentre() const
{
    return faceRect(size()).center();
}

QSize TimerView::sizeHint() const
{
    return QSize(int(FACE_SIDE), int(FACE_SIDE + FACE_BOTTOM_PADDING));
}

TimerView::Colors TimerView::colors(ui::Appearance appearance) const
{
    const bool dark = appearance == ui::Appearance::dark;
    const bool isWhite = m_props.isWhite;
    Colors colors;
    colors.appearance = appearance;
    colors.accent = m_theme.activeColor().resolved(dark);
    colors.pieBackground = isWhite ? faded(Qt::white, 0.4) : colors.accent;
    // A session runs from the track colour to 0.6 of its alpha: on a white face, 0.4 to 0.24.
    // Other types take the fixed pairs, whatever the accent or isWhite.
    if (m_props.face.type == BaseType::session)
        colors.pie = {colors.pieBackground, faded(colors.pieBackground, 0.6)};
    else
        colors.pie = dark ? darkColorsRest() : lightColorsRest();
    colors.hub = isWhite ? QColor(Qt::white) : dark ? ratherDark() : DSWhite().light;
    colors.hubShadow = {dark ? faded(Qt::black, 0) : faded(colors.accent, 0.5), 2, {0, 6}};
    colors.hubInnerShadow = {faded(colors.accent, 0.7), 6, {0, 6}};
    colors.hand = isWhite ? QColor(Qt::white) : colors.accent;
    return colors;
}

void TimerView::paintFace(QPainter& painter, const QSizeF& size) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = faceRect(size);
    const Colors colors = this->colors(ui::Theme::appearanceOf(this));
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QString key = colors.key(size, ratio, m_props.isWhite);

    const QRectF bounds(QPointF(0, 0), size);
    paintTrackAndPie(painter, face, colors, bounds, ratio);
    // The layer includes the hub, which covers the pie's middle, so it goes after the pie and
    // before the hand.
    painter.drawPixmap(QPointF(0, 0), cachedLayer(key + u".marks", size, ratio, [&](QPainter& layer) {
                           const QRectF minutes(face.center().x() - MINUTE_MARKS_SIDE / 2,
                                                face.center().y() - MINUTE_MARKS_SIDE / 2, MINUTE_MARKS_SIDE,
                                                MINUTE_MARKS_SIDE);
                           paintMinuteMarks(layer, minutes, m_props.isWhite, colors.appearance);
                           paintHourMarks(layer, face, m_props.isWhite, HOUR_MARK_COUNT, colors.appearance);
                           paintDisc(layer, face.center(), HUB_OUTER_SIDE, colors.hub, colors.hubShadow);
                           paintDisc(layer, face.center(), HUB_INNER_SIDE, colors.hub, colors.hubInnerShadow);
                       }));
    paintHand(painter, face, colors, bounds, ratio);
    paintDisc(painter, face.center(), KNOB_SIDE, colors.hub, {faded(Qt::black, 0.15), 2, {0, 2}});
}

void TimerView::paintTrackAndPie(QPainter& painter, const QRectF& face, const Colors& colors,
                                 const QRectF& bounds, qreal ratio) const
{
    const double progress = m_props.face.pieProgress();
    const BaseType type = m_props.face.type;
    const double sweep = pieSweep(progress, type);
    const QRectF square = pieSquare(face);
    QGradientStops stops;
    // Spreads the colours evenly from 0 to 1: two land on 0 and 1, three would land on 0, 0.5 and
    // 1. The lower limit of 1 keeps a single colour from dividing by zero.
    for (qsizetype index = 0; index < colors.pie.size(); ++index)
        stops.append(
            {double(index) / double(std::max<qsizetype>(colors.pie.size() - 1, 1)), colors.pie[index]});
    // Drawn by our own loop with the track under it: Qt would split the gradient's spans across its thread
    // pool at every tick.
    paintThroughImage(painter, square, bounds, ratio, [&](QImage& image, const QPoint& origin) {
        const QPointF centre = square.center() * ratio - QPointF(origin);
        const double radius = square.width() / 2 * ratio;
        // Rebuilt only when the image size, centre or radius differs; the member is mutable
        // because painting is const.
        if (!m_piePixels || !m_piePixels->isFor(image.size(), centre, radius))
            m_piePixels.emplace(image.size(), centre, radius);
        m_piePixels->fillConicalSector(image, faded(colors.pieBackground, 0.2), sweep, faded(Qt::white, 0.5),
                                       stops, pieGradientTurn(progress, type));
    });
}

void TimerView::paintHand(QPainter& painter, const QRectF& face, const Colors& colors, const QRectF& bounds,
                          qreal ratio) const
{
    // The hand follows the face's plain progress, whereas the pie takes pieProgress(), so the two
    // can differ.
    const QTransform hand = handTransform(face.center(), m_props.face.progress);
    const QRectF bar = handBar();
    const ui::Shadow shadow{faded(colors.hand, 0.8), HAND_GLOW_RADIUS, {0, 0}};
    // The blurred bar turned with the hand, by our own loop for the same reason as the pie.
    const QImage blurred =
        ui::shadowPixmap(bar.size(), HAND_CORNER_RADIUS, shadow.color, shadow.radius, ratio).toImage();
    const qreal extent = ui::blurExtent(shadow.radius);
    // Qt applies the factors from left to right: picture pixels shrink to logical units, move to
    // the bar's corner less the blur margin, then turn with the hand.
    const QTransform shadowToFace = QTransform::fromScale(1 / ratio, 1 / ratio) *
                                    QTransform::fromTranslate(bar.x() - extent + shadow.offset.x(),
                                                              bar.y() - extent + shadow.offset.y()) *
                                    hand;
    paintThroughImage(painter, shadowToFace.mapRect(QRectF(blurred.rect())), bounds, ratio,
                      [&](QImage& image, const QPoint& origin) {
                          ui::drawTransformedImage(image, blurred,
                                                   shadowToFace * QTransform::fromScale(ratio, ratio) *
                                                       QTransform::fromTranslate(-origin.x(), -origin.y()));
                      });
    // The hand's transform is combined with the painter's own; the restore keeps the knob, drawn
    // next, from being turned too.
    painter.save();
    painter.setTransform(hand, true);
    ui::fillRoundedRect(painter, bar, HAND_CORNER_RADIUS, ui::multiplyingSaturation(colors.hand, 1.2));
    painter.restore();
}

void TimerView::clearStaticLayers()
{
    ui::releaseKeptPictureCache();
}

void TimerView::paintEvent(QPaintEvent*)
{
    // The full face is painted each time; Qt clips the painter to the region that update() asked
    // for, which keeps a tick's repaint small.
    QPainter painter(this);
    paintFace(painter, size());
}

void TimerView::mousePressEvent(QMouseEvent* event)
{
    // An ignored press goes on to the parent widget, so the dial takes clicks on its hand only.
    if (event->button() != Qt::LeftButton ||
        !hitsHand(event->position(), faceCentre(), m_props.face.progress)) {
        event->ignore();
        return;
    }
    m_pressedAt = event->position();
    m_dragStarted = false;
}

void TimerView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressedAt)
        return event->ignore();
    const QPointF travel = event->position() - *m_pressedAt;
    // With a minimum of 10, a move of (6, 7), about 9.2, is held back, while (6, 8), exactly 10,
    // starts the drag. Once started, distance no longer matters, even back at the press point.
    if (!m_dragStarted && std::hypot(travel.x(), travel.y()) < m_props.gesture.minimumDistance)
        return;
    m_dragStarted = true;
    if (m_props.gesture.onChanged)
        m_props.gesture.onChanged(event->position());
}

void TimerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressedAt)
        return event->ignore();
    // The state is cleared before the callback, so onEnded sees isDragging() false. A press that
    // never became a drag ends without a call.
    const bool started = m_dragStarted;
    m_pressedAt.reset();
    m_dragStarted = false;
    if (started && m_props.gesture.onEnded)
        m_props.gesture.onEnded(event->position());
}

} // namespace kairu
