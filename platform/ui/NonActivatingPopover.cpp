/*
 * Keeps a tooltip-type child window beside its anchor by filtering the events of the anchor and of
 * the anchor's window. present() settles which window to watch, and place() works out the
 * geometry. While the popover is visible, moves and resizes of either watched widget and layout
 * requests of its own run place() again; a hide or close of either dismisses it. The filter only
 * observes, so the watched widgets still handle their events.
 */
#include "platform/ui/NonActivatingPopover.h"

#include "platform/ui/Focus.h"
#include "platform/ui/Paint.h"
#include "platform/ui/PopoverWindow.h"
#include "platform/ui/Theme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace kairu::ui {

NonActivatingPopover::NonActivatingPopover(QWidget* anchor, QWidget* content, NamedColor background,
                                           int width)
    // A tooltip-type window: the window system never activates it, and it lies above the anchor.
    : QWidget(anchor, Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint |
                          Qt::WindowDoesNotAcceptFocus),
      m_anchor(anchor), m_content(content), m_background(std::move(background))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    // The window's size comes from the layout's hint: a content width of 200 gives 208 with the
    // padding of 4 on both sides.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    content->setFixedWidth(width);
    layout->addWidget(content);
    newFocusable(this, false);
    m_anchor->installEventFilter(this);
}

void NonActivatingPopover::present()
{
    if (!m_anchor->isVisible())
        return;
    // The anchor may have moved to another window since the last call. The pointer turns null when
    // the old window is destroyed, so there is then no filter to remove.
    if (m_window != m_anchor->window()) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = m_anchor->window();
        m_window->installEventFilter(this);
    }
    // Content made since the last time must not take the keyboard either.
    newFocusable(m_content, false);
    place();
    if (!isVisible())
        show();
}

void NonActivatingPopover::dismiss()
{
    hide();
}

void NonActivatingPopover::place()
{
    // Applies pending content changes first, or the size hint could still be the old one.
    if (QLayout* box = layout())
        box->activate();
    const QSize wanted = sizeHint();
    const QRect anchor(m_anchor->mapToGlobal(QPoint()), m_anchor->size());
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = m_anchor->screen();
    // Without any screen, an area four times the wanted size stands in: 800 by 400 for a popover
    // of 200 by 100.
    const QRect area = screen ? screen->availableGeometry() : QRect(anchor.topLeft(), wanted * 4);
    setGeometry(PopoverWindow::placement(anchor, wanted, area));
}

bool NonActivatingPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_anchor && watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Hide:
    case QEvent::Close:
        dismiss();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (isVisible())
            place();
        break;
    default:
        break;
    }
    return false;
}

bool NonActivatingPopover::event(QEvent* event)
{
    // The content asked for another size.
    if (event->type() == QEvent::LayoutRequest && isVisible()) {
        // The base class lays the content out first; place() then fits the window to the result.
        const bool handled = QWidget::event(event);
        place();
        return handled;
    }
    return QWidget::event(event);
}

void NonActivatingPopover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRoundedRect(painter, QRectF(rect()), PopoverWindow::cornerRadius, color(m_background, this));
}

} // namespace kairu::ui
