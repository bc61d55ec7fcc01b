/*
 * Swaps one child widget for another and animates both sides of the change. setContent() and
 * clear() both go through removeCurrent(), which replaces the old child by a picture with its own
 * player, while the new child is animated live on its own layer. Several pictures can be leaving
 * at once, and finishLeaving() drops each when its player is done.
 */
#include "platform/ui/TransitionSlot.h"

#include "platform/ui/Blur.h"
#include "platform/ui/SlotHooks.h"
#include "platform/ui/TransitionPlayer.h"

#include <QPainter>
#include <QResizeEvent>
#include <QRgb>

namespace kairu::ui {

namespace {

// The picture of a removed child, shown while it leaves.
class Picture final : public QWidget
{
public:
    Picture(QPixmap pixmap, QWidget* parent) : QWidget(parent), m_pixmap(std::move(pixmap))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_pixmap);
    }

private:
    QPixmap m_pixmap;
};

} // namespace

// The picture is owned by the slot as its parent, the player by this entry. The entry goes first,
// so the player never outlasts its picture.
struct TransitionSlot::Leaving
{
    QWidget* picture;
    std::unique_ptr<TransitionPlayer> player;
};

TransitionSlot::TransitionSlot(Animator& animator, QWidget* parent) : QWidget(parent), m_animator(animator) {}

// The players go before the child widgets, so no animation outlives the layer it drives.
TransitionSlot::~TransitionSlot() = default;

void TransitionSlot::setTransition(TransitionSource source)
{
    m_transition = std::move(source);
}

void TransitionSlot::attachAnimation(AnimationAttachment attachment)
{
    m_attachment = std::move(attachment);
}

Transition TransitionSlot::currentTransition() const
{
    return m_transition ? m_transition() : Transition::opacity();
}

void TransitionSlot::setContent(Content content)
{
    // The key alone does not decide: after clear() there is no child, so content is built whatever
    // its key.
    if (m_current && content.key == m_key)
        return;
    // The transition, animation and visibility are read once, before any hook runs, so both sides
    // of the change use the same answers even if a hook alters them.
    const Transition transition = currentTransition();
    const std::optional<Anim> animation = animationForChange(m_attachment);
    const bool animate = isVisible();
    removeCurrent(transition, animation, animate);

    std::unique_ptr<QWidget> widget = content.build();
    widget->setParent(this);
    widget->setGeometry(rect());
    m_current = widget.release();
    m_key = content.key;
    m_onRemove = std::move(content.onRemove);
    // The layer's present state is taken as the resting state the tracks are composed over.
    // Starting before show() means the child is first painted at its starting values, not fully
    // shown for a frame.
    if (animate && !transition.insertion().isEmpty()) {
        Layer* childLayer = layer(m_current);
        m_insertion = std::make_unique<TransitionPlayer>(m_animator, childLayer, childLayer->state(),
                                                         transition.insertion(),
                                                         TransitionPlayer::Direction::Insertion, animation);
        m_insertion->start({});
    }
    m_current->show();
    updateGeometry();
    if (auto* hooks = dynamic_cast<SlotHooks*>(m_current))
        hooks->inserted();
    if (content.onInsert)
        content.onInsert();
}

void TransitionSlot::clear()
{
    if (!m_current)
        return;
    // The key is cleared only after the removal, so the remove hooks still see the old one in
    // key().
    removeCurrent(currentTransition(), animationForChange(m_attachment), isVisible());
    m_key.clear();
    updateGeometry();
}

void TransitionSlot::removeCurrent(const Transition& transition, const std::optional<Anim>& animation,
                                   bool animate)
{
    if (!m_current)
        return;
    // Emptied before the call, so one child's hook cannot run twice.
    if (auto onRemove = std::exchange(m_onRemove, {}))
        onRemove();
    if (auto* hooks = dynamic_cast<SlotHooks*>(m_current))
        hooks->removed();
    // Stopping the insertion leaves the child's layer where it got to; the removal goes on from there.
    m_insertion.reset();
    QWidget* leaving = std::exchange(m_current, nullptr);
    if (animate && !transition.removal().isEmpty()) {
        auto* leavingLayer = qobject_cast<Layer*>(leaving->graphicsEffect());
        // A child caught at opacity 0.4 while entering leaves from there: the removal's 1 to 0 is
        // multiplied by 0.4, so it runs from 0.4 to 0 without a jump. A child without a layer
        // starts from the default state.
        const LayerState base = leavingLayer ? leavingLayer->state() : LayerState{};
        if (leavingLayer)
            leavingLayer->setEnabled(false); // the picture is taken plain; the layer state moves to it
        auto* picture = new Picture(leaving->grab(), this);
        picture->setGeometry(leaving->geometry());
        layer(picture)->setState(base);
        picture->show();
        auto player =
            std::make_unique<TransitionPlayer>(m_animator, layer(picture), base, transition.removal(),
                                               TransitionPlayer::Direction::Removal, animation);
        // The player never calls back from within start(), so the entry is in the list before
        // finishLeaving() looks for it. If nothing moves there is no callback, and the picture is
        // deleted here.
        if (player->start([this, picture] { finishLeaving(picture); }))
            m_leaving.push_back(std::make_unique<Leaving>(Leaving{picture, std::move(player)}));
        else
            delete picture;
    }
    // The widget stays a child of the slot until its deferred deletion, so it must be hidden now.
    leaving->hide();
    leaving->deleteLater();
}

void TransitionSlot::finishLeaving(QWidget* picture)
{
    std::erase_if(m_leaving, [picture](const auto& leaving) { return leaving->picture == picture; });
    delete picture;
}

QList<QWidget*> TransitionSlot::leaving() const
{
    QList<QWidget*> pictures;
    for (const auto& leaving : m_leaving)
        pictures.append(leaving->picture);
    return pictures;
}

std::size_t TransitionSlot::changePictureBytes() const
{
    const QList<TransitionTrack> removal = currentTransition().removal();
    QList<double> ends;
    // A removal ends at the active values, so these give the blur of its last frame.
    for (const TransitionTrack& track : removal)
        ends.append(track.active);
    const int extent = blurExtent(composeLayer({}, removal, ends).blurRadius);
    // Sizes are scaled to device pixels at 4 bytes each. A 100 by 50 slot at ratio 2 takes 200 ×
    // 100 × 4 = 80000 bytes; with an extent of 8 the copy is 232 × 132 × 4 = 122496, together
    // 202496.
    const auto bytes = [ratio = devicePixelRatioF()](QSize size) {
        size *= ratio;
        return std::size_t(size.width()) * std::size_t(size.height()) * sizeof(QRgb);
    };
    return bytes(size()) + bytes(size() + QSize(2 * extent, 2 * extent));
}

QSize TransitionSlot::sizeHint() const
{
    // With no child the size is invalid, which tells a layout there is no preference.
    return m_current ? m_current->sizeHint() : QSize();
}

QSize TransitionSlot::minimumSizeHint() const
{
    return m_current ? m_current->minimumSizeHint() : QSize();
}

void TransitionSlot::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_current)
        m_current->setGeometry(rect());
    // Pictures are drawn unscaled from the top left, so a smaller slot crops them and a larger one
    // leaves the rest unpainted.
    for (const auto& leaving : m_leaving)
        leaving->picture->setGeometry(rect());
}

} // namespace kairu::ui
