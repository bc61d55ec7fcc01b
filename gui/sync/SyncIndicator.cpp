/*
 * Shows a small spinner whenever renderIndicator() says the connection's state calls for one. Each
 * stateChanged signal runs follow(), which sets the spinner's opacity and turning together; the
 * constructor runs it once for the state already reached. Resizing only centres the spinner again.
 */
#include "gui/sync/SyncIndicator.h"

#include "app/sync/SyncIndicatorRules.h"
#include "gui/design/ActivityIndicator.h"
#include "platform/ui/Layer.h"

#include <QtMath>

namespace kairu {

SyncIndicatorGeometry syncIndicatorGeometry(const QSizeF& box)
{
    // With a side of 16, a 40 × 20 box puts the spinner at (12, 2). In a box smaller than the side
    // the offsets turn negative and it overhangs evenly.
    const qreal side = ActivityIndicator::side(ActivityIndicatorSize::small);
    return {QRectF((box.width() - side) / 2, (box.height() - side) / 2, side, side)};
}

SyncIndicator::SyncIndicator(ui::Animator& animator, Reachable& reachable, QWidget* parent)
    : QWidget(parent), m_reachable(reachable),
      m_spinner(new ActivityIndicator(animator,
                                      {ActivityIndicatorSize::small, ActivityIndicatorColor::default_}, this))
{
    setObjectName(QStringLiteral("SyncIndicator"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui::layer(m_spinner)->setScale(SyncIndicatorGeometry::scale);
    connect(&reachable, &Reachable::stateChanged, this, &SyncIndicator::follow);
    follow();
}

QSize SyncIndicator::sizeHint() const
{
    const int side = qCeil(ActivityIndicator::side(ActivityIndicatorSize::small));
    return {side, side};
}

void SyncIndicator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // toAlignedRect rounds outwards to whole pixels, so a half-pixel offset does not cut the
    // spinner.
    m_spinner->setGeometry(syncIndicatorGeometry(size()).spinner.toAlignedRect());
}

void SyncIndicator::follow()
{
    // The change shows at once: no animation of its own.
    m_rendered = renderIndicator(m_reachable.state());
    ui::layer(m_spinner)->setOpacity(m_rendered ? 1 : 0);
    m_spinner->setTurning(m_rendered);
}

} // namespace kairu
