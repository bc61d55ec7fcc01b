/*
 * Paints the banner, its "Options" button and the menu in one widget, with two child arrows on
 * top. A geometry function derives the rectangles from the width alone, and painting, hit testing
 * and arrow placement each ask it again. Clicking "Options" sets the shown flag and starts the
 * opacity's fade; each change of the opacity cross-fades the arrows and repaints the menu. The
 * flag decides what can be clicked, the opacity only what is seen, so the entries take clicks from
 * the start of the fade.
 */
#include "gui/notify/MacosNotificationDialogView.h"

#include "app/design/ImageResource.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/AnimatedArrowView.h"
#include "gui/design/Animations.h"
#include "gui/design/AssetImages.h"
#include "gui/design/MaybeSystemImage.h"
#include "gui/notify/PromptTexts.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kairu {

namespace {

constexpr qreal padding = 16;
constexpr qreal iconSide = 52;
constexpr qreal iconRadius = 8;
constexpr qreal iconSpacing = 8; // the row's standard spacing
constexpr qreal lineSpacing = 4;
constexpr qreal buttonInset = 8;
constexpr qreal chevronSpacing = 2;
constexpr qreal buttonRadius = 4;
// Measured from the button's top, not its bottom.
constexpr qreal menuDrop = 28;
constexpr qreal menuSpacing = 8;
constexpr qreal arrowShift = 20;
constexpr qreal backgroundRadius = 8;
constexpr qreal chevronFontSize = 11;

const QString& bannerTitleText()
{
    static const QString text = localizedString(QStringLiteral("“Kairu” Notifications"));
    return text;
}
const QString& messageText()
{
    static const QString text =
        localizedString(QStringLiteral("Notifications may include alerts, sounds, and icon badges."));
    return text;
}
const QString& optionsText()
{
    static const QString text = localizedString(QStringLiteral("Options"));
    return text;
}

ui::TextStyle textStyle(qreal size, ui::FontWeight weight)
{
    ui::TextStyle s;
    s.size = size;
    s.weight = weight;
    return s;
}

// Rounds up because the banner's texts are laid out again at this measured width when painted; a
// width cut even slightly short could push a word onto another line.
QSizeF textSize(const QString& text, const ui::TextStyle& style, qreal width = ui::TextLayout::unbounded)
{
    const QSizeF size = ui::TextLayout(text, style, width).size();
    return QSizeF(std::ceil(size.width()), std::ceil(size.height()));
}

// A turned arrow's square, centred where the arrow's own frame, laid at `target`'s leading edge, has its
// centre, and moved on towards the trailing side.
QRectF arrowSquare(const QRectF& target)
{
    const QSizeF natural = AnimatedArrowView::naturalSize();
    // The longer side serves for both, so the arrow fits upright or turned by a quarter. A natural
    // size of 20 by 30 gives a square of 30 whose centre lies 10 + 20 = 30 past the target's left
    // edge.
    const qreal side = std::ceil(std::max(natural.width(), natural.height()));
    const QPointF centre(target.left() + natural.width() / 2 + arrowShift, target.center().y());
    return QRectF(centre - QPointF(side / 2, side / 2), QSizeF(side, side));
}

// The banner's and the menu's background: white, rounded, outlined in the highlight colour.
void paintBackground(QPainter& painter, const QRectF& rect, const QWidget* widget)
{
    ui::fillRoundedRect(painter, rect, backgroundRadius, ui::color(DSWhite(), widget));
    // Stroking inside keeps the outline within the rectangle, so it is not cut off at the widget's
    // edge.
    ui::strokeRoundedRect(painter, rect, backgroundRadius, QPen(ui::color(DSHighlight(), widget), 1),
                          ui::StrokeAlignment::Inside);
}

} // namespace

// Computes the banner first, then the button in its bottom trailing corner, then the menu hanging
// from the button, and last the arrows; each step reads rectangles set before it, so the order
// matters.
MacosNotificationDialogGeometry macosNotificationDialogGeometry(qreal width)
{
    MacosNotificationDialogGeometry g;
    const qreal columnLeft = padding + iconSide + iconSpacing;
    // At the preferred width this is 340 - 76 - 16 = 248. The lower bound keeps a very narrow view
    // from asking for a negative text width.
    const qreal columnWidth = std::max<qreal>(0, width - columnLeft - padding);
    const QSizeF title = textSize(bannerTitleText(), textStyle(12, ui::FontWeight::bold), columnWidth);
    const QSizeF message = textSize(messageText(), textStyle(12, ui::FontWeight::medium), columnWidth);
    const qreal columnHeight = title.height() + lineSpacing + message.height();
    // The taller of icon and text sets the row, and the other is centred in it. With 60 of text
    // the icon moves down by (60 - 52) / 2 = 4.
    const qreal rowHeight = std::max(iconSide, columnHeight);
    g.banner = QRectF(0, 0, width, padding + rowHeight + padding);
    g.icon = QRectF(padding, padding + (rowHeight - iconSide) / 2, iconSide, iconSide);
    const qreal columnTop = padding + (rowHeight - columnHeight) / 2;
    g.title = QRectF(QPointF(columnLeft, columnTop), title);
    g.message = QRectF(QPointF(columnLeft, g.title.bottom() + lineSpacing), message);

    const QSizeF options = textSize(optionsText(), textStyle(11, ui::FontWeight::medium));
    const qreal chevronSide = ui::Icons::boxSide(chevronFontSize);
    const QSizeF content(options.width() + chevronSpacing + chevronSide,
                         std::max(options.height(), chevronSide));
    // Padding of 6 at each side and 2 above and below; the text and chevron positions below repeat
    // the 6 and the 2, so change them together.
    const QSizeF button(content.width() + 12, content.height() + 4);
    g.options = QRectF(
        QPointF(width - buttonInset - button.width(), g.banner.bottom() - buttonInset - button.height()),
        button);
    g.optionsText =
        QRectF(QPointF(g.options.left() + 6, g.options.top() + 2 + (content.height() - options.height()) / 2),
               options);
    g.chevron = QRectF(g.optionsText.right() + chevronSpacing,
                       g.options.top() + 2 + (content.height() - chevronSide) / 2, chevronSide, chevronSide);

    const QSizeF allow = textSize(allowText(), textStyle(12, ui::FontWeight::medium));
    const QSizeF dontAllow = textSize(dontAllowText(), textStyle(12, ui::FontWeight::medium));
    // As wide as the longer entry plus 12 at each side, with 8 above and below. The hit areas in
    // targetAt() rely on these paddings.
    const QSizeF menu(std::max(allow.width(), dontAllow.width()) + 24,
                      8 + allow.height() + menuSpacing + dontAllow.height() + 8);
    // The menu shares the button's trailing edge and grows towards the leading side.
    g.menu = QRectF(QPointF(g.options.right() - menu.width(), g.options.top() + menuDrop), menu);
    g.allow = QRectF(QPointF(g.menu.left() + 12, g.menu.top() + 8), allow);
    g.dontAllow = QRectF(QPointF(g.menu.left() + 12, g.allow.bottom() + menuSpacing), dontAllow);

    g.optionsArrow = arrowSquare(g.options);
    g.allowArrow = arrowSquare(g.allow);
    // Counts the menu whether it is open or not, so the widget's height stays the same when it
    // opens.
    g.size = QSizeF(width, std::ceil(std::max(g.banner.bottom(), g.menu.bottom())));
    return g;
}

MacosNotificationDialogView::MacosNotificationDialogView(ui::Animator& animator,
                                                         const ui::AnimationSettings& settings,
                                                         bool dialogShown, std::function<void()> onAllowClick,
                                                         std::function<void()> onDontAllowClick,
                                                         QWidget* parent)
    : QWidget(parent), m_dialogShown(dialogShown), m_onAllowClick(std::move(onAllowClick)),
      m_onDontAllowClick(std::move(onDontAllowClick)),
      m_menuOpacity(animator, dialogShown ? 1.0 : 0.0, [this] { showMenuOpacity(); }),
      m_optionsArrow(new AnimatedArrowView(animator, this)),
      m_allowArrow(new AnimatedArrowView(animator, this))
{
    newAnimation(m_menuOpacity, settings, ui::Anim::easeInOut(fadeSeconds));
    m_optionsArrow->setTurnedClockwise(true);
    m_allowArrow->setTurnedClockwise(true);
    // The arrows only point; clicks go through them to what lies below.
    m_optionsArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_allowArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Lets a layout ask for the height that fits a given width, as the message wraps onto more
    // lines when the view is narrow.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Gives both arrows their starting opacity, since until a fade begins nothing else would.
    showMenuOpacity();
}

MacosNotificationDialogView::~MacosNotificationDialogView() = default;

QSize MacosNotificationDialogView::sizeHint() const
{
    return macosNotificationDialogGeometry(preferredWidth).size.toSize();
}

int MacosNotificationDialogView::heightForWidth(int width) const
{
    // The height was already rounded up to a whole number, so the cast cuts nothing off.
    return int(macosNotificationDialogGeometry(width).size.height());
}

// Called for changes of the animated opacity. The arrows share it out: at 0.25 the one at
// "Options" has 0.75 and the one at "Allow" 0.25. The menu is no widget of its own, hence the
// repaint.
void MacosNotificationDialogView::showMenuOpacity()
{
    const double opacity = m_menuOpacity.value();
    ui::layer(m_optionsArrow)->setOpacity(1 - opacity);
    ui::layer(m_allowArrow)->setOpacity(opacity);
    update();
}

void MacosNotificationDialogView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Arrow places depend on the width alone, so a resize is the one time they need setting.
    const MacosNotificationDialogGeometry g = macosNotificationDialogGeometry(width());
    m_optionsArrow->setGeometry(g.optionsArrow.toAlignedRect());
    m_allowArrow->setGeometry(g.allowArrow.toAlignedRect());
}

std::optional<MacosNotificationDialogView::Target>
MacosNotificationDialogView::targetAt(const QPointF& point) const
{
    const MacosNotificationDialogGeometry g = macosNotificationDialogGeometry(width());
    // The open menu lies over the button.
    if (m_dialogShown) {
        // Widens the text's rectangle by the menu's side padding and by half the gap of 8 between
        // the entries, so the two areas meet without a dead strip. On the shared edge "Allow"
        // wins, being tested first.
        if (g.allow.adjusted(-12, -4, 12, 4).contains(point))
            return Target::allow;
        if (g.dontAllow.adjusted(-12, -4, 12, 4).contains(point))
            return Target::dontAllow;
        // The rest of the menu swallows the click, which would otherwise reach a part of the
        // button lying underneath.
        if (g.menu.contains(point))
            return std::nullopt;
    }
    if (g.options.contains(point))
        return Target::options;
    return std::nullopt;
}

void MacosNotificationDialogView::mousePressEvent(QMouseEvent* event)
{
    // A press off the targets, or with another mouse button, also forgets an earlier press.
    m_pressed = event->button() == Qt::LeftButton ? targetAt(event->position()) : std::nullopt;
    event->accept();
}

void MacosNotificationDialogView::mouseReleaseEvent(QMouseEvent* event)
{
    const std::optional<Target> pressed = std::exchange(m_pressed, std::nullopt);
    // The release must hit the same target as the press, so dragging from one entry to the other
    // triggers neither.
    if (!pressed || event->button() != Qt::LeftButton || targetAt(event->position()) != pressed)
        return;
    switch (*pressed) {
    case Target::options:
        // Set at once, ahead of the fade. A further click on "Options" sets the same values again
        // and so changes nothing.
        m_dialogShown = true;
        m_menuOpacity.set(1.0);
        return;
    case Target::allow:
        if (m_onAllowClick)
            m_onAllowClick();
        return;
    case Target::dontAllow:
        if (m_onDontAllowClick)
            m_onDontAllowClick();
        return;
    }
}

void MacosNotificationDialogView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const MacosNotificationDialogGeometry g = macosNotificationDialogGeometry(width());

    paintBackground(painter, g.banner, this);
    // Saving and restoring confines the rounded clip to the icon; without it the texts that follow
    // would be clipped away.
    painter.save();
    painter.setClipPath(ui::continuousRoundedRect(g.icon, iconRadius));
    paintAsset(painter, g.icon, ImageResource::appicon(), QColor());
    painter.restore();
    ui::TextLayout(bannerTitleText(), textStyle(12, ui::FontWeight::bold), g.title.width())
        .draw(painter, g.title.topLeft(), ui::color(DSBlack(), this));
    ui::TextLayout(messageText(), textStyle(12, ui::FontWeight::medium), g.message.width())
        .draw(painter, g.message.topLeft(), ui::color(DSDarkGray(), this));

    ui::fillRoundedRect(painter, g.options, buttonRadius, ui::color(DSHighlight(), this));
    const QColor darkGray = ui::color(DSDarkGray(), this);
    ui::TextLayout(optionsText(), textStyle(11, ui::FontWeight::medium))
        .draw(painter, g.optionsText.topLeft(), darkGray);
    paintSystemImage(painter, g.chevron, QStringLiteral("chevron.down"), chevronFontSize, darkGray);

    const double opacity = m_menuOpacity.value();
    // A fully transparent menu is skipped altogether.
    if (opacity <= 0)
        return;
    // Stays in force to the end of the function, so whatever must remain opaque has to be painted
    // before this line.
    painter.setOpacity(opacity);
    paintBackground(painter, g.menu, this);
    ui::TextLayout(allowText(), textStyle(12, ui::FontWeight::medium))
        .draw(painter, g.allow.topLeft(), darkGray);
    ui::TextLayout(dontAllowText(), textStyle(12, ui::FontWeight::medium))
        .draw(painter, g.dontAllow.topLeft(), ui::color(DSLightGray(), this));
}

} // namespace kairu
