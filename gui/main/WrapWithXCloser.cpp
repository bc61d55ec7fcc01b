/*
 * Stretches a content widget over the whole area and keeps a round close button on top of it in
 * the upper right corner. The wrapper built on this bar paints an opaque background request behind
 * the content and adds Escape as a second way to run the same dismiss callback.
 */
#include "gui/main/WrapWithXCloser.h"

#include "app/design/Palette.h"
#include "gui/design/FormSheetNavigationWrapper.h"
#include "gui/design/XButton.h"
#include "platform/ui/ShortcutRouter.h"
#include "platform/ui/Theme.h"

#include <QPaintEvent>
#include <QPainter>

namespace kairu {

XCloseBar::XCloseBar(ui::Animator& animator, std::function<void()> onDismiss, QWidget* content,
                     QWidget* parent)
    : QWidget(parent), m_content(content)
{
    if (m_content)
        m_content->setParent(this);
    m_close = new XButton(animator, {.radius = 32, .action = std::move(onDismiss)}, this);
    // The content covers the full widget, so the button must stay above it in the stacking order
    // to be seen and clicked.
    m_close->raise();
}

QSize XCloseBar::sizeHint() const
{
    if (!m_content)
        return QWidget::sizeHint();
    // Room beside the content for the button, so a title at the content's top stays readable.
    const QSize content = m_content->sizeHint();
    // A content 400 wide with a button 32 wide asks for 400 + 32 + 24 = 456; the height stays the
    // content's own.
    return QSize(content.width() + m_close->sizeHint().width() + inset, content.height());
}

void XCloseBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
    const QSize size = m_close->sizeHint();
    // In a bar 500 wide, a button 32 wide starts at x = 500 - 24 - 32 = 444.
    m_close->setGeometry(width() - inset - size.width(), inset, size.width(), size.height());
}

WrapWithXCloser::WrapWithXCloser(ui::Animator& animator, const AppState& appState,
                                 std::optional<KSDisableList> disableKSWhen, std::function<void()> onDismiss,
                                 QWidget* content, QWidget* parent)
    : XCloseBar(animator, onDismiss, content, parent)
{
    const KSDisableList when = disableKSWhen.value_or(
        KSDisableList{KSDisableVariant::inputIsFocused(), KSDisableVariant::overlayViewIsShown()});
    // The base class received its own copy of the callback, so moving this one away leaves the
    // button working.
    addEscapeButton(this, appState, std::move(onDismiss), when);
    if (content)
        ui::markPresentedContent(content);
}

void WrapWithXCloser::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), ui::color(DSBackground(), this));
}

} // namespace kairu
