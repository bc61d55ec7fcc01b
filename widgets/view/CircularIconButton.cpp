/*
 * A round icon that runs an intent when clicked. The icon ignores the mouse, so presses land on
 * the button, where a `Pressable` turns them into `clicked()`.
 */
#include "widgets/view/CircularIconButton.h"

#include "platform/ui/Pressable.h"
#include "platform/widgetkit/AppChannel.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace kairu {

CircularIconButton::CircularIconButton(CircularIcon::Payload payload, WidgetIntent intent,
                                       AppChannel& channel, QWidget* parent)
    : QWidget(parent), m_payload(payload), m_intent(std::move(intent)), m_channel(channel)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new CircularIcon(m_payload);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(icon);
    setFixedSize(sizeHint());
    new ui::Pressable(this, [this] { clicked(); });
}

QSize CircularIconButton::sizeHint() const
{
    // The payload's radius is used as the full side, not doubled, and fractions are dropped: 36.5
    // gives 36.
    const int side = int(m_payload.radius);
    return {side, side};
}

void CircularIconButton::clicked()
{
    // A click during a pending one is dropped, so neither step below runs twice for it.
    if (isPending())
        return;
    m_intent.perform();
    // The result is kept because later clicks are checked against it.
    m_pending = m_channel.performIntent(m_intent.typeName);
}

// Whatever the press feedback leaves, the press stays with the button and never opens the widget's link.
void CircularIconButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void CircularIconButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

} // namespace kairu
