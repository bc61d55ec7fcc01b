/*
 * Draws the imitated prompt and turns clicks on its two button areas into the host's callbacks;
 * only the arrow is a child widget. One geometry function, fed by nothing but texts and constants,
 * supplies the rectangles, so sizing, painting and hit testing agree. A click counts when the left
 * button goes down and comes up within the same button: the press stores that button's rectangle,
 * and the release checks it and then looks up the callback.
 */
#include "gui/notify/IosNotificationDialogView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/AnimatedArrowView.h"
#include "gui/notify/PromptTexts.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

constexpr qreal cardRadius = 12;
constexpr qreal titlePadding = 24;
constexpr qreal buttonRowHeight = 42;
constexpr qreal dividerWidth = 1;

// Localized once, at the first call; measuring and painting share this string.
const QString& titleText()
{
    static const QString text =
        localizedString(QStringLiteral("\"Kairu\" would like to send you a Notification"));
    return text;
}

ui::TextStyle titleStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::XL;
    style.weight = ui::FontWeight::bold;
    style.lineSpacing = 1.5;
    style.alignment = ui::TextAlignment::center;
    return style;
}

ui::TextStyle buttonStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::XL;
    style.weight = ui::FontWeight::bold;
    return style;
}

// The layout draws from its top-left corner, so half its measured size is taken off the box's
// centre.
void drawCentred(QPainter& painter, const QString& text, const QRectF& box, const QColor& color)
{
    const ui::TextLayout layout(text, buttonStyle());
    layout.draw(painter, box.center() - QPointF(layout.size().width() / 2, layout.size().height() / 2),
                color);
}

} // namespace

// Works downwards from the title, whose wrapped height moves everything below it. A title 50 high
// puts the divider at 24 + 50 + 24 = 98, the buttons at 99 and the card's bottom at 141.
IosNotificationDialogGeometry iosNotificationDialogGeometry()
{
    IosNotificationDialogGeometry g;
    const qreal width = IosNotificationDialogView::cardWidth;
    const qreal textWidth = width - 2 * titlePadding;
    const QSizeF title = ui::TextLayout(titleText(), titleStyle(), textWidth).size();
    // Rounding the height up keeps the divider and the button row on whole points.
    g.title = QRectF(titlePadding, titlePadding, textWidth, std::ceil(title.height()));
    g.divider = QRectF(0, g.title.bottom() + titlePadding, width, dividerWidth);
    const qreal rowTop = g.divider.bottom();
    // The divider's width comes off first: (300 - 1) / 2 = 149.5 for each button, so "Allow"
    // starts at 150.5.
    const qreal buttonWidth = (width - dividerWidth) / 2;
    g.dontAllow = QRectF(0, rowTop, buttonWidth, buttonRowHeight);
    g.verticalDivider = QRectF(buttonWidth, rowTop, dividerWidth, buttonRowHeight);
    g.allow = QRectF(g.verticalDivider.right(), rowTop, buttonWidth, buttonRowHeight);
    g.card = QRectF(0, 0, width, g.allow.bottom());
    // The arrow's frame sits on the button's bottom, centred; it is drawn its offset further down.
    const QSizeF arrow = AnimatedArrowView::naturalSize();
    g.arrow =
        QRectF(QPointF(g.allow.center().x() - arrow.width() / 2, g.allow.bottom() - arrow.height()), arrow);
    g.size = QSizeF(width, std::ceil(g.arrow.bottom() + AnimatedArrowView::farOffset));
    return g;
}

IosNotificationDialogView::IosNotificationDialogView(ui::Animator& animator,
                                                     std::function<void()> onAllowClick,
                                                     std::function<void()> onDontAllowClick, QWidget* parent)
    : QWidget(parent), m_onAllowClick(std::move(onAllowClick)),
      m_onDontAllowClick(std::move(onDontAllowClick)), m_arrow(new AnimatedArrowView(animator, this))
{
    // The arrow's frame covers part of the "Allow" button, which would otherwise lose the clicks
    // made there.
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    const IosNotificationDialogGeometry g = iosNotificationDialogGeometry();
    setFixedSize(g.size.toSize());
    m_arrow->setGeometry(g.arrow.toAlignedRect());
}

QSize IosNotificationDialogView::sizeHint() const
{
    return iosNotificationDialogGeometry().size.toSize();
}

// Returns a copy of the callback, or an empty function off both buttons; a callback the host left
// empty looks the same to the caller.
std::function<void()> IosNotificationDialogView::buttonAt(const QPointF& point) const
{
    const IosNotificationDialogGeometry g = iosNotificationDialogGeometry();
    if (g.allow.contains(point))
        return m_onAllowClick;
    if (g.dontAllow.contains(point))
        return m_onDontAllowClick;
    return {};
}

void IosNotificationDialogView::mousePressEvent(QMouseEvent* event)
{
    const IosNotificationDialogGeometry g = iosNotificationDialogGeometry();
    // Clearing first means that pressing another mouse button during a left press cancels the
    // click.
    m_pressed.reset();
    if (event->button() == Qt::LeftButton) {
        if (g.allow.contains(event->position()))
            m_pressed = g.allow;
        else if (g.dontAllow.contains(event->position()))
            m_pressed = g.dontAllow;
    }
    // Keeps the press from travelling on to the parent widget.
    event->accept();
}

void IosNotificationDialogView::mouseReleaseEvent(QMouseEvent* event)
{
    // The stored press is used up whatever the outcome, so one press can lead to one action at
    // most. Letting go outside the pressed button does nothing.
    const std::optional<QRectF> pressed = std::exchange(m_pressed, std::nullopt);
    if (!pressed || event->button() != Qt::LeftButton || !pressed->contains(event->position()))
        return;
    if (const std::function<void()> action = buttonAt(event->position()))
        action();
}

void IosNotificationDialogView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const IosNotificationDialogGeometry g = iosNotificationDialogGeometry();
    ui::fillRoundedRect(painter, g.card, cardRadius, ui::color(DSPureWhite(), this));
    // Must use the style and width the geometry measured with, or the lines could break
    // differently and leave their rectangle.
    ui::TextLayout(titleText(), titleStyle(), g.title.width())
        .draw(painter, g.title.topLeft(), ui::color(DSBlack(), this));
    const QColor divider = ui::color(DSHighlight(), this);
    painter.fillRect(g.divider, divider);
    painter.fillRect(g.verticalDivider, divider);
    drawCentred(painter, dontAllowText(), g.dontAllow, ui::color(DSGray(), this));
    drawCentred(painter, allowText(), g.allow, ui::color(DSBlack(), this));
}

} // namespace kairu
