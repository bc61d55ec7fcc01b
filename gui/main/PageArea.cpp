/*
 * Stacks a page slot and a toast that slides in from above the top edge. Both queue signals lead
 * to `followQueue`, which sets the toast's content and target offset; `placeToast` turns the
 * current offset into geometry and visibility, and also runs on resize.
 */
#include "gui/main/PageArea.h"

#include "app/design/types/ToastQueue.h"
#include "gui/design/Animations.h"
#include "gui/design/ToastView.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/TransitionSlot.h"

#include <algorithm>
#include <optional>

namespace kairu {

namespace {

constexpr qreal toastHiddenOffset = -200;

} // namespace

PageArea::PageArea(const ViewContext& context, QWidget* parent)
    : QWidget(parent), m_queue(context.services().toastQueue),
      m_offset(context.animator(), toastHiddenOffset, [this] { placeToast(); })
{
    newAnimation(m_offset, context.animator().settings(), quickSpring());
    m_page = new ui::TransitionSlot(context.animator(), this);
    m_toast = new ToastView(
        context.animator(), ToastMessage{}, [this] { m_queue.remove(); }, this);
    m_toast->raise();
    connect(&m_queue, &ToastQueue::messagesChanged, this, &PageArea::followQueue);
    connect(&m_queue, &ToastQueue::isShowingChanged, this, &PageArea::followQueue);
    // Picks up a toast that was queued before the signals were connected.
    followQueue();
}

void PageArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_page->setGeometry(rect());
    placeToast();
}

void PageArea::followQueue()
{
    m_toast->setItem(m_queue.messages().isEmpty() ? ToastMessage{} : m_queue.messages().first());
    const double offset = m_queue.isShowing() ? 0 : toastHiddenOffset;
    // In a closed window a toast comes and goes at once: its frames would wake the app for nobody, as the
    // undo toast of a session abandoned from the tray does.
    if (isVisible())
        m_offset.set(offset);
    else
        m_offset.set(offset, std::nullopt);
    // Needed even when the offset stays the same, because a new message can change the toast's
    // size.
    placeToast();
}

void PageArea::placeToast()
{
    // A toast 300 wide in a 500-wide area sits at x = 100; in a 200-wide area it shrinks to 200
    // and takes the height for that width.
    const int w = std::min(width(), m_toast->sizeHint().width());
    const int h = m_toast->heightForWidth(w);
    m_toast->setGeometry((width() - w) / 2, int(m_offset.value()), w, h);
    // The toast stays visible after the queue stops showing it until the slide out has ended.
    m_toast->setVisible(m_queue.isShowing() || m_offset.isAnimating());
}

} // namespace kairu
