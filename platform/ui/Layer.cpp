#include "platform/ui/Layer.h"

#include "platform/ui/Blur.h"
#include "platform/ui/Paint.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>

Q_LOGGING_CATEGORY(lcLayer, "kairu.ui.layer")

namespace kairu::ui {

Layer::Layer(QObject* parent) : QGraphicsEffect(parent) {}

void Layer::setState(const LayerState& state)
{
    if (state == m_state)
        return;
    m_state = state;
    updateBoundingRect();
    update();
}

namespace {

// The layer's state with one change made, set as a whole so bounds and repaint follow.
void change(Layer& layer, const std::function<void(LayerState&)>& edit)
{
    LayerState state = layer.state();
    edit(state);
    layer.setState(state);
}

} // namespace

void Layer::setOpacity(double opacity)
{
    change(*this, [&](LayerState& s) { s.opacity = opacity; });
}

void Layer::setSaturation(double saturation)
{
    change(*this, [&](LayerState& s) { s.saturation = saturation; });
}

void Layer::setScale(double scale)
{
    change(*this, [&](LayerState& s) { s.scale = scale; });
}

void Layer::setBlurRadius(double radius)
{
    change(*this, [&](LayerState& s) { s.blurRadius = std::max(0.0, radius); });
}

void Layer::setOffset(const QPointF& offset)
{
    change(*this, [&](LayerState& s) { s.offset = offset; });
}

void Layer::setMask(const LayerMask& mask)
{
    change(*this, [&](LayerState& s) { s.mask = mask; });
}

void Layer::setUnderlay(LayerUnderlay underlay)
{
    m_underlay = std::move(underlay);
    updateBoundingRect();
    update();
}

void Layer::paintUnderlay(QPainter& painter, const QRectF& widgetRect) const
{
    if (!m_underlay.paint)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(widgetRect.topLeft());
    m_underlay.paint(painter);
    painter.restore();
}

QTransform layerTransform(const QRectF& sourceRect, double scale, const QPointF& offset)
{
    const QPointF centre = sourceRect.center();
    QTransform transform;
    transform.translate(centre.x() + offset.x(), centre.y() + offset.y());
    transform.scale(scale, scale);
    transform.translate(-centre.x(), -centre.y());
    return transform;
}

QRectF Layer::boundingRectFor(const QRectF& sourceRect) const
{
    const double extent = blurExtent(m_state.blurRadius);
    const QRectF painted = sourceRect.adjusted(-extent, -extent, extent, extent)
                               .united(sourceRect.marginsAdded(m_underlay.outset));
    const QRectF moved = layerTransform(sourceRect, m_state.scale, m_state.offset).mapRect(painted);
    // The picture is drawn from the padded pixmap, so the padding must cover the blur before the move too.
    return painted.united(moved);
}

QWidget* Layer::widget() const
{
    auto* owner = qobject_cast<QWidget*>(parent());
    return owner && owner->graphicsEffect() == this ? owner : nullptr;
}

namespace {

constexpr auto ownFillName = "kairu-layer-own-fill";

// Fills a widget's background in its own paint event, as the toolkit's automatic fill would.
class LayerOwnFill final : public QObject
{
public:
    explicit LayerOwnFill(QWidget* widget) : QObject(widget)
    {
        setObjectName(QLatin1String(ownFillName));
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            QPainter painter(widget);
            const QBrush brush = widget->palette().brush(widget->backgroundRole());
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                painter.fillRect(rect, brush);
        }
        return false;
    }
};

// Takes over the fills of the widgets inside `widget` in its window, depth first; a window inside paints on
// its own, with what it holds. Walked here rather than through the toolkit's search, which lists every widget
// first and then has each look up its window: a page of a few thousand widgets is walked on every repaint.
bool takeOverFillsInside(QWidget& widget)
{
    bool changed = false;
    const QObjectList children = widget.children();
    for (QObject* child : children) {
        if (!child->isWidgetType())
            continue;
        auto& inside = *static_cast<QWidget*>(child);
        if (inside.isWindow())
            continue;
        if (inside.testAttribute(Qt::WA_OpaquePaintEvent)) {
            inside.setAttribute(Qt::WA_OpaquePaintEvent, false);
            changed = true;
        }
        if (inside.autoFillBackground()) {
            inside.setAutoFillBackground(false);
            if (!inside.findChild<QObject*>(QLatin1String(ownFillName), Qt::FindDirectChildrenOnly))
                new LayerOwnFill(&inside);
            changed = true;
        }
        changed = takeOverFillsInside(inside) || changed;
    }
    return changed;
}

} // namespace

// The toolkit takes a widget that fills its background, or that promises to paint every pixel of its place,
// for opaque and leaves its place out of the repaints of the widgets around it, the layer's own included,
// counting on its pixels staying in the window's buffer. Inside a layer those pixels are the layer's, so such
// a widget (a scroll area's page, a calendar's card) would stay blank or faint through and after a fade. A
// widget that fills its background does so in its own paint event instead, the same brush; one that paints
// every pixel goes on painting them without the promise. Neither counts as opaque any more.
bool Layer::takeOverOpaqueFills(QWidget& owner)
{
    return takeOverFillsInside(owner);
}

namespace {

// Paints `widget` and everything in it through `painter` with its top left at `at`, in the device's
// coordinates: `painter` becomes the one painter of the whole pass, and the layers inside draw with it too.
// Left to the toolkit, a layer inside another one begins a second painter on the device the outer one
// already paints, which fails and leaves the inner widget blank. The painter must not be moved itself: the
// toolkit clips the layers inside in the device's coordinates and does not move their clips with it.
void renderThrough(QWidget& widget, QPainter& painter, const QPoint& at, const QRegion& part = QRegion())
{
    QWidget::RenderFlags flags = QWidget::DrawChildren;
    if (widget.isWindow())
        flags |= QWidget::DrawWindowBackground;
    // The toolkit puts the top left of the part rendered, not of the widget, at the offset given.
    widget.render(&painter, at + part.boundingRect().topLeft(), part, flags);
}

// What the toolkit repaints of a widget whose top left the painter puts at `at` (in the device's
// coordinates), in the widget's own coordinates: the paint engine's clip holds it in device pixels. A clock
// ticking inside repaints its own place, not every widget of the layer. Nothing (everything) when no clip is
// set.
QRegion repaintedPart(const QPainter& painter, const QPoint& at)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QRegion clip = engine ? engine->systemClip() : QRegion();
    if (clip.isEmpty())
        return {};
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    QRegion part;
    for (const QRect& rect : clip)
        part += QRectF(rect.x() / ratio, rect.y() / ratio, rect.width() / ratio, rect.height() / ratio)
                    .toAlignedRect();
    return part.translated(-at);
}

bool hasLayersInside(const QWidget& owner)
{
    const QList<QWidget*> inside = owner.findChildren<QWidget*>();
    return std::any_of(inside.cbegin(), inside.cend(),
                       [](const QWidget* widget) { return qobject_cast<Layer*>(widget->graphicsEffect()); });
}

// Where the painter puts the widget's top left, when it only moves it by whole pixels.
std::optional<QPoint> wholeMove(const QPainter& painter)
{
    const QTransform& transform = painter.worldTransform();
    const QPointF move(transform.dx(), transform.dy());
    if (transform.type() > QTransform::TxTranslate || move != QPointF(move.toPoint()))
        return std::nullopt;
    return move.toPoint();
}

} // namespace

void Layer::draw(QPainter* painter)
{
    QWidget* owner = widget();
    if (!owner) {
        drawSource(painter);
        return;
    }
    // A fill turned up since the last picture: this one misses its place, the next one has it.
    if (takeOverOpaqueFills(*owner))
        QMetaObject::invokeMethod(owner, qOverload<>(&QWidget::update), Qt::QueuedConnection);
    // At identity the widget paints straight through this painter, unless the painter is not fully opaque
    // (the toolkit would then render by a second pass of its own, without this painter) or turns, scales or
    // moves by a part of a pixel (the clips inside would not follow): those get a picture made as below.
    // With no layer inside, the toolkit's own pass is right at identity, also when the widget itself is what
    // QWidget::render() was asked for (a render of it from here would then draw nothing).
    if (m_state.isIdentity() && !hasLayersInside(*owner)) {
        paintUnderlay(*painter, sourceBoundingRect(Qt::LogicalCoordinates));
        // The widget paints itself at its own place on the device: the painter's move to that place is not
        // applied to it on screen, but QWidget::render() would apply it a second time.
        painter->save();
        painter->setWorldTransform(QTransform());
        drawSource(painter);
        painter->restore();
        return;
    }
    if (const std::optional<QPoint> at = wholeMove(*painter);
        at && m_state.isIdentity() && painter->opacity() >= 1) {
        paintUnderlay(*painter, QRectF(owner->rect()));
        painter->save();
        painter->resetTransform();
        renderThrough(*owner, *painter, *at, repaintedPart(*painter, *at));
        painter->restore();
        return;
    }
    if (m_state.opacity <= 0 || m_state.scale <= 0)
        return;
    const QRectF widgetRect(owner->rect());
    const double extent = blurExtent(m_state.blurRadius);
    QRect padded = widgetRect.adjusted(-extent, -extent, extent, extent).toAlignedRect();
    QRegion part;
    const QPaintDevice* device = painter->device();
    const qreal ratio = device ? device->devicePixelRatio() : owner->devicePixelRatio();
    // A picture laid 1:1 on whole pixels needs only what the toolkit repaints: a row ticked in a long masked
    // card makes a picture of that row, not of the whole card.
    if (extent == 0 && m_state.scale == 1 && m_state.offset.isNull()) {
        if (const std::optional<QPoint> at = wholeMove(*painter)) {
            part = repaintedPart(*painter, *at) & padded;
            if (!part.isEmpty())
                padded = part.boundingRect();
            if (drawMaskedAroundKeptRows(*painter, *owner, *at, part.isEmpty() ? QRegion(padded) : part,
                                         ratio))
                return;
        }
    }
    drawPicture(*painter, *owner, padded, part, ratio, true);
}

bool Layer::drawMaskedAroundKeptRows(QPainter& painter, QWidget& owner, const QPoint& at, const QRegion& part,
                                     qreal ratio)
{
    // Only a mask between the widget and the painter, on whole pixels: the rows it keeps whole show exactly
    // what the widget draws there, straight on the device, and only the rows it cuts need a picture. A
    // scroll view's faded edges would otherwise make a picture of the whole view at each repaint.
    const int wholeRatio = int(ratio);
    if (m_state.mask.isNone() || m_state.saturation != 1 || m_state.opacity < 1 || painter.opacity() < 1 ||
        wholeRatio != ratio || wholeRatio < 1)
        return false;
    const QRect widgetRect = owner.rect();
    const auto [top, bottom] = m_state.mask.keptRows(widgetRect, wholeRatio);
    if (bottom <= top)
        return false;
    const QRect kept(widgetRect.left(), top, widgetRect.width(), bottom - top);
    paintUnderlay(painter, QRectF(widgetRect));
    if (const QRegion straight = part & kept; !straight.isEmpty()) {
        painter.save();
        painter.resetTransform();
        renderThrough(owner, painter, at, straight);
        painter.restore();
    }
    // The cut rows above and below, each a picture of its own.
    const QRect above(widgetRect.left(), widgetRect.top(), widgetRect.width(), top - widgetRect.top());
    const QRect below(widgetRect.left(), bottom, widgetRect.width(), widgetRect.bottom() + 1 - bottom);
    for (const QRect& band : {above, below})
        if (const QRegion piece = part & band; !piece.isEmpty())
            drawPicture(painter, owner, piece.boundingRect(), piece, ratio, false);
    return true;
}

void Layer::drawPicture(QPainter& painter, QWidget& owner, const QRect& padded, const QRegion& part,
                        qreal ratio, bool withUnderlay)
{
    const QRectF widgetRect(owner.rect());
    QImage image(padded.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter picture(&image);
        renderThrough(owner, picture, -padded.topLeft(), part);
    }
    multiplySaturation(image, m_state.saturation);
    m_state.mask.apply(image, padded.topLeft(), widgetRect);
    gaussianBlur(image, blurSigma(m_state.blurRadius) * ratio);

    painter.save();
    painter.setOpacity(painter.opacity() * std::min(1.0, m_state.opacity));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(layerTransform(widgetRect, m_state.scale, m_state.offset), true);
    if (withUnderlay)
        paintUnderlay(painter, widgetRect);
    drawImageOnThisThread(painter, QPointF(padded.topLeft()), image);
    painter.restore();
}

Layer* layer(QWidget* widget)
{
    if (auto* existing = qobject_cast<Layer*>(widget->graphicsEffect()))
        return existing;
    if (widget->graphicsEffect())
        qCWarning(lcLayer) << "replacing a foreign graphics effect on" << widget;
    auto* made = new Layer(widget);
    Layer::takeOverOpaqueFills(*widget);
    widget->setGraphicsEffect(made);
    return made;
}

} // namespace kairu::ui
