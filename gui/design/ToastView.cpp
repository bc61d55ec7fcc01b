/*
 * Measures, paints and handles the mouse for a toast card, and slides that card in and out as a
 * queue changes. toastCardGeometry is the single source of the layout: size hints, painting, the
 * close button's place and the click area all come from it. Mouse events on the card and on its
 * close button meet in press, move and release, which tell a click from a drag. ToastHost listens
 * to the queue, gives the view its message and recomputes the view's place at each change of the
 * animated offset.
 */
#include "gui/design/ToastView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/design/types/ToastQueue.h"
#include "gui/design/Animations.h"
#include "gui/design/XButton.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Blur.h"
#include "platform/ui/OverlayHost.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kairu {

namespace {

constexpr qreal leadingPadding = 20;
constexpr qreal trailingPaddingWithAction = 20;
constexpr qreal trailingPaddingWithClose = 8;
constexpr qreal verticalPadding = 12;
constexpr qreal spacing = 4;

ui::TextStyle textStyle(ui::FontWeight weight)
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::LG;
    style.weight = weight;
    style.color = ui::NamedColor::fixed(Qt::white);
    style.alignment = ui::TextAlignment::center;
    style.fixedSizeVertical = true;
    return style;
}

// Measuring and painting share this one style, so the title breaks into the same lines in both.
const ui::TextStyle& toastTitleStyle()
{
    static const ui::TextStyle style = textStyle(ui::FontWeight::bold);
    return style;
}

const ui::TextStyle& messageStyle()
{
    static const ui::TextStyle style = textStyle(ui::FontWeight::medium);
    return style;
}

} // namespace

// Takes the fixed horizontal parts off the width, lays the texts out in what is left, and centres
// them and the button on one row. At width 320 without an action the fixed parts are 20 + 8 + 24 =
// 52, so the column is 268 wide and the button spans 292 to 312. With an action they are 40 and
// the column is 280.
ToastCardGeometry toastCardGeometry(const std::optional<QString>& title, const QString& message,
                                    bool hasAction, std::optional<qreal> width)
{
    const qreal trailing = hasAction ? trailingPaddingWithAction : trailingPaddingWithClose;
    // xButtonRadius is used here as the full side of the button's square, with the gap to the
    // texts added.
    const qreal closeWidth = hasAction ? 0 : ToastView::xButtonRadius + spacing;
    const qreal chrome = leadingPadding + trailing + closeWidth;

    qreal columnWidth = 0;
    if (width) {
        // A width below the fixed parts gives an empty column, and the card then comes out wider
        // than asked.
        columnWidth = std::max<qreal>(0, *width - chrome);
    } else {
        columnWidth = ui::TextLayout(message, messageStyle()).size().width();
        if (title)
            columnWidth = std::max(columnWidth, ui::TextLayout(*title, toastTitleStyle()).size().width());
        // Rounded up so that laying the text out again at this width does not break a line for
        // want of a fraction.
        columnWidth = std::ceil(columnWidth);
    }

    const QSizeF titleSize = title ? ui::TextLayout(*title, toastTitleStyle(), columnWidth).size() : QSizeF();
    const QSizeF messageSize = ui::TextLayout(message, messageStyle(), columnWidth).size();
    const qreal columnHeight = (title ? titleSize.height() + spacing : 0) + messageSize.height();
    // Without an action the row is at least as tall as the button, and a shorter column is centred
    // in it.
    const qreal rowHeight = std::max(columnHeight, hasAction ? 0 : ToastView::xButtonRadius);

    ToastCardGeometry g;
    g.size = QSizeF(chrome + columnWidth, rowHeight + 2 * verticalPadding);
    g.column =
        QRectF(leadingPadding, verticalPadding + (rowHeight - columnHeight) / 2, columnWidth, columnHeight);
    if (title)
        g.title = QRectF(g.column.topLeft(), QSizeF(columnWidth, titleSize.height()));
    // Anchored to the bottom of the column, which leaves the gap under the title. With a title 18
    // high and a message 36 high the column is 58, and the message starts at 12 + 58 - 36 = 34.
    g.message =
        QRectF(g.column.left(), g.column.bottom() - messageSize.height(), columnWidth, messageSize.height());
    if (!hasAction)
        g.xButton =
            QRectF(g.column.right() + spacing, verticalPadding + (rowHeight - ToastView::xButtonRadius) / 2,
                   ToastView::xButtonRadius, ToastView::xButtonRadius);
    return g;
}

ToastView::ToastView(ui::Animator& animator, ToastMessage item, std::function<void()> dismiss,
                     QWidget* parent)
    : QWidget(parent), m_animator(animator), m_dismiss(std::move(dismiss))
{
    setObjectName(QStringLiteral("ToastView"));
    setItem(std::move(item));
}

// Keeps the close button in step with the item: it exists exactly when the item has no action.
void ToastView::setItem(ToastMessage item)
{
    m_item = std::move(item);
    const bool wantsClose = !m_item.action;
    if (wantsClose && !m_xButton) {
        m_xButton = new XButton(m_animator,
                                {.radius = xButtonRadius,
                                 .foregroundColor = DSMutedForeground(),
                                 .backgroundColor = DSMuted(),
                                 .action = [this] { m_dismiss(); }},
                                this);
        ui::Theme::forceAppearance(m_xButton, ui::Appearance::dark);
        m_xButton->installEventFilter(this); // a swipe may start on the button
        m_xButton->show();
    } else if (!wantsClose && m_xButton) {
        // Later: its own click may be what changed the item.
        m_xButton->hide();
        m_xButton->deleteLater();
        // Cleared at once, since the old button lives until the event loop deletes it and a later
        // item must get a new one.
        m_xButton = nullptr;
    }
    // A new text can move the button even when the widget's size stays the same and no resize
    // follows.
    placeXButton();
    updateGeometry();
    update();
}

qreal ToastView::reach()
{
    return ui::blurExtent(shadowRadius);
}

QRectF ToastView::cardRect() const
{
    return QRectF(rect()).adjusted(reach(), reach(), -reach(), -reach());
}

QColor ToastView::cardColor()
{
    return ui::underWhiteLayer(Qt::black, 0.15);
}

std::optional<QString> ToastView::titleText() const
{
    return m_item.title ? std::optional<QString>(m_item.title->text()) : std::nullopt;
}

// Hides QWidget::geometry() inside this class: these are the card's parts in card coordinates, and
// callers add cardRect().topLeft() to get widget coordinates.
ToastCardGeometry ToastView::geometry() const
{
    return toastCardGeometry(titleText(), m_item.message.text(), bool(m_item.action), cardRect().width());
}

QSize ToastView::sizeHint() const
{
    const QSizeF card = toastCardGeometry(titleText(), m_item.message.text(), bool(m_item.action)).size;
    return (card + 2 * QSizeF(reach(), reach())).toSize();
}

int ToastView::heightForWidth(int width) const
{
    const qreal cardWidth = width - 2 * reach();
    return int(std::ceil(
        toastCardGeometry(titleText(), m_item.message.text(), bool(m_item.action), cardWidth).size.height() +
        2 * reach()));
}

void ToastView::placeXButton()
{
    if (!m_xButton)
        return;
    m_xButton->setGeometry(geometry().xButton.translated(cardRect().topLeft()).toAlignedRect());
}

void ToastView::resizeEvent(QResizeEvent*)
{
    placeXButton();
}

void ToastView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    QColor shadow(Qt::black);
    shadow.setAlphaF(float(shadowOpacity));
    ui::drawShadow(painter, card, cornerRadius, {shadow, shadowRadius, {}});
    ui::fillRoundedRect(painter, card, cornerRadius, cardColor());

    const ToastCardGeometry g = geometry();
    // Set after the shadow is drawn, because the shadow lies outside the card and would be clipped
    // away.
    painter.setClipPath(ui::continuousRoundedRect(card, cornerRadius));
    painter.translate(card.topLeft());
    if (const auto title = titleText())
        ui::TextLayout(*title, toastTitleStyle(), g.title.width())
            .draw(painter, g.title.topLeft(), Qt::white);
    ui::TextLayout(m_item.message.text(), messageStyle(), g.message.width())
        .draw(painter, g.message.topLeft(), Qt::white);
}

void ToastView::mousePressEvent(QMouseEvent* event)
{
    // The widget also covers the shadow around the card. Presses there are ignored, so they pass
    // on to the parent widget.
    if (event->button() != Qt::LeftButton || !cardRect().contains(event->position())) {
        event->ignore();
        return;
    }
    press(event->position());
}

void ToastView::mouseMoveEvent(QMouseEvent* event)
{
    move(event->position());
}

void ToastView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        release(event->position());
}

// Feeds the button's mouse events into the card's own drag tracking, mapped to the card widget's
// coordinates. The button still receives them, except for a release that ends a drag.
bool ToastView::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (watched != m_xButton ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF here = m_xButton->mapTo(this, mouse->position());
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
        press(here);
    else if (type == QEvent::MouseMove)
        move(here);
    else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        if (m_dragging) {
            // The drag decides; the button must not take the release as its click as well.
            release(here);
            return true;
        }
        // A plain click belongs to the button, so the card just forgets the press.
        m_pressedAt.reset();
    }
    return QWidget::eventFilter(watched, event);
}

void ToastView::press(const QPointF& at)
{
    m_pressedAt = at;
    m_dragging = false;
    m_translation = 0;
}

void ToastView::move(const QPointF& at)
{
    if (!m_pressedAt)
        return;
    const QPointF travel = at - *m_pressedAt;
    // Distance in either direction starts a drag: 6 across and 8 down is exactly 10. Once started
    // it stays a drag, even if the pointer returns to where it began.
    if (!m_dragging && std::hypot(travel.x(), travel.y()) >= dragStartDistance)
        m_dragging = true;
    if (m_dragging)
        m_translation = travel.y();
}

void ToastView::release(const QPointF& at)
{
    if (!m_pressedAt)
        return;
    // Counts the release point too, in case the pointer travelled since the last move event.
    move(at);
    const bool dragged = m_dragging;
    // The press state is cleared before any callback runs, as a callback may change the card.
    m_pressedAt.reset();
    m_dragging = false;
    if (dragged) {
        // Upward travel is negative, so -50 closes the card, as do 0 after a sideways drag and 19;
        // 20 leaves it open.
        const bool closes = gestureThreshold > m_translation;
        m_translation = 0;
        if (closes)
            m_dismiss();
        return;
    }
    const QRectF column = geometry().column.translated(cardRect().topLeft());
    if (m_item.action && column.contains(at)) {
        // Copies: the action or the dismissal may replace the item.
        const auto action = m_item.action;
        const auto dismiss = m_dismiss;
        action();
        dismiss();
    }
}

ToastHost* ToastHost::overWindow(ToastQueue& queue, ui::Animator& animator, QWidget* window)
{
    return new ToastHost(queue, animator, ui::OverlayHost::of(window)->layer(ui::OverlayHost::toastZ));
}

ToastHost* ToastHost::overForm(ToastQueue& queue, ui::Animator& animator, QWidget* form)
{
    return new ToastHost(queue, animator, form);
}

// The host and its view are both children of the container and go away with it. The queue and the
// animator are held by reference and must outlive the host.
ToastHost::ToastHost(ToastQueue& queue, ui::Animator& animator, QWidget* container)
    : QObject(container), m_queue(queue), m_container(container),
      m_view(new ToastView(
          animator, ToastMessage{}, [&queue] { queue.remove(); }, container)),
      m_offset(animator, hiddenOffset, [this] {
          relayout();
          settleIfHidden();
      })
{
    newAnimation(m_offset, animator.settings(), ui::Anim::default_());
    container->installEventFilter(this);
    m_view->show();
    m_view->raise();
    connect(&m_queue, &ToastQueue::isShowingChanged, this, &ToastHost::follow);
    connect(&m_queue, &ToastQueue::messagesChanged, this, [this] {
        // Taking the first message relies on the queue holding at least one while isShowing() is
        // true.
        if (m_queue.isShowing())
            m_view->setItem(m_queue.messages().first());
        else
            settleIfHidden();
    });
    // Picks up a toast that was already showing before the signals were connected.
    follow();
}

// The message and the layout are set before the offset starts towards 0, so the card slides in
// with its new words and size.
void ToastHost::follow()
{
    if (m_queue.isShowing()) {
        m_view->setItem(m_queue.messages().first());
        relayout();
        m_view->raise();
        m_offset.set(0);
    } else {
        m_offset.set(hiddenOffset);
        settleIfHidden();
    }
}

// Runs at each offset change but acts only at exactly -200 with nothing showing. At -120 the
// leaving card keeps its text; at -200 it takes the first waiting message or an empty one.
void ToastHost::settleIfHidden()
{
    if (m_queue.isShowing() || m_offset.value() != hiddenOffset)
        return;
    m_view->setItem(m_queue.messages().isEmpty() ? ToastMessage{} : m_queue.messages().first());
    relayout();
}

bool ToastHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_container && event->type() == QEvent::Resize)
        relayout();
    return QObject::eventFilter(watched, event);
}

void ToastHost::relayout()
{
    if (!m_container)
        return;
    const qreal reach = ToastView::reach();
    const qreal natural = m_view->sizeHint().width() - 2 * reach;
    // The narrowest of three limits wins: texts that want 400 in a container 300 wide give a card
    // of 300, and in one 500 wide a card of 320.
    const qreal width = std::max<qreal>(0, std::min({natural, maxCardWidth, qreal(m_container->width())}));
    const QSize size(int(std::ceil(width + 2 * reach)),
                     m_view->heightForWidth(int(std::ceil(width + 2 * reach))));
    // Places the card, not the widget: its top is at 12 when shown and at -188 when hidden. The
    // widget then starts `reach` further left and up, to leave room for the shadow.
    const QPointF cardTop((m_container->width() - std::ceil(width)) / 2, topPadding + m_offset.value());
    m_view->setGeometry(QRect((cardTop - QPointF(reach, reach)).toPoint(), size));
}

} // namespace kairu
