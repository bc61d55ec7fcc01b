/*
 * A capsule button whose colours, opacity and width follow its flags, the theme's accent colour
 * and the appearance. look() derives the colours afresh at each call; restyle() pushes the
 * background, opacity and maximum width to the widget and must run after any change that affects
 * them. paintContent draws the caption and outline inside the widget, while paintUnderlay adds the
 * glow and the outline's outer part, within the room underlayOutset reserves. While loading, a
 * child spinner takes the caption's place.
 */
#include "gui/design/DSButton.h"

#include "app/design/AppTheme.h"
#include "app/design/Constant.h"
#include "app/model/Localization.h"
#include "gui/design/ActivityIndicator.h"
#include "gui/design/Boxes.h"
#include "gui/design/Silhouette.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

const ActivityIndicator::Props spinnerProps{ActivityIndicatorSize::small, ActivityIndicatorColor::white};

BackgroundShapeParams capsule(const ui::NamedColor& color)
{
    return {color, CONSTANT::BUTTON::CORNER_RADIUS, std::nullopt};
}

} // namespace

qreal dsButtonMaxWidth(bool extended)
{
    return extended ? CONSTANT::BUTTON::WIDTH_EXTENDED : CONSTANT::BUTTON::WIDTH;
}

// The label wins over the maximum. With a maximum of 240, an offer of 300 and a label of 100 give
// 240; an offer of 100 gives 124, the label and its padding.
qreal dsButtonWidth(qreal offered, qreal labelWidth, bool extended)
{
    return std::max(std::min(offered, dsButtonMaxWidth(extended)), labelWidth + 2 * DSButton::labelPadding);
}

QString dsButtonCaption(const QString& key, const std::optional<QString>& rawText)
{
    return rawText ? *rawText : localizedString(key);
}

// The base is constructed before the members, so its callback captures `this` and touches them
// only when a click arrives.
DSButton::DSButton(ui::Animator& animator, const AppTheme& theme, Props props, QWidget* parent)
    : Actionable(
          animator, [this] { handleAction(); }, capsule(theme.activeColor()), Variant::Button, nullptr,
          parent),
      m_theme(theme), m_props(std::move(props)), m_caption(dsButtonCaption(m_props.text, m_props.rawText))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(int(CONSTANT::BUTTON::HEIGHT));
    m_spinner = new ActivityIndicator(animator, spinnerProps, this);
    // The spinner lies over the middle of the button; without this it would take the pointer there
    // away from the button.
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->setVisible(m_props.isLoading);
    // Naming this button as the context ends the connection when the button is destroyed.
    connect(&theme, &AppTheme::activeColorChanged, this, [this] { restyle(); });
    restyle();
    refreshUnderlay();
}

// Clicks are dropped here and the widget itself is not disabled, so it keeps receiving pointer
// events.
void DSButton::handleAction()
{
    if (m_props.isLoading || m_props.isDisabled)
        return;
    if (m_props.action)
        m_props.action();
}

DSButtonFlags DSButton::flags() const
{
    // The values are matched by position with the fields of DSButtonFlags. Several neighbours are
    // bools, so a swapped pair would still compile.
    return {m_props.type,       m_props.isWhite,          m_props.isSecondaryWhite, m_props.renderShadow,
            m_props.isDisabled, m_props.customBackground, m_props.textColor};
}

DSButtonLook DSButton::look() const
{
    return dsButtonLook(flags(), m_theme.activeColor(), ui::Theme::appearanceOf(this));
}

void DSButton::restyle()
{
    const DSButtonLook current = look();
    setParams(capsule(current.background));
    // No layer is requested while the button is opaque and has no effect. Once an effect exists it
    // has to be set even for 1, or a button enabled again would stay faded.
    if (current.opacity != 1 || graphicsEffect())
        ui::layer(this)->setOpacity(current.opacity);
    // The limit is not constant: a caption wider than the usual maximum raises it, and switching
    // between caption and spinner can change it.
    setMaximumWidth(sizeHint().width());
    updateGeometry();
    update();
}

void DSButton::setIsLoading(bool loading)
{
    if (loading == m_props.isLoading)
        return;
    m_props.isLoading = loading;
    m_spinner->setVisible(loading);
    restyle();
}

void DSButton::setIsDisabled(bool disabled)
{
    if (disabled == m_props.isDisabled)
        return;
    m_props.isDisabled = disabled;
    restyle();
}

// The outline also reaches outside the widget, so the underlay is refreshed as well as the
// button's own painting.
void DSButton::setOutline(std::optional<BorderStroke> outline)
{
    m_outline = std::move(outline);
    refreshUnderlay();
    update();
}

qreal DSButton::labelWidth() const
{
    if (m_props.isLoading)
        return ActivityIndicator::side(spinnerProps.size);
    return ui::measureText(m_caption, look().captionStyle.text).width();
}

// Offers the button its own maximum, so the hint is that maximum, or the padded label where that
// is wider.
QSize DSButton::sizeHint() const
{
    const qreal width = dsButtonWidth(dsButtonMaxWidth(m_props.extended), labelWidth(), m_props.extended);
    return QSize(int(std::ceil(width)), int(CONSTANT::BUTTON::HEIGHT));
}

// A label 80 wide gives 104, which keeps a layout from squeezing the button below its caption.
QSize DSButton::minimumSizeHint() const
{
    return QSize(int(std::ceil(labelWidth() + 2 * labelPadding)), int(CONSTANT::BUTTON::HEIGHT));
}

void DSButton::resizeEvent(QResizeEvent* event)
{
    Actionable::resizeEvent(event);
    m_spinner->setGeometry(centredIn(rect(), m_spinner->sizeHint()).toRect());
}

// Draws the label as the source of the glow; the visible caption comes from paintContent and the
// visible spinner from the child widget.
void DSButton::paintLabel(QPainter& painter, const QRectF& box, const QColor& color) const
{
    if (m_props.isLoading) {
        paintSpinner(painter, box, 0, color);
        return;
    }
    ui::TextLayout(m_caption, look().captionStyle.text).draw(painter, box.topLeft(), color);
}

void DSButton::paintContent(QPainter& painter)
{
    const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
    const DSButtonLook current = look();
    // The pen is centred on the capsule's edge, so the half beyond the widget is clipped here and
    // left to paintUnderlay.
    if (m_outline) {
        painter.strokePath(shape(), QPen(m_outline->color.resolved(dark), m_outline->lineWidth));
    }
    if (m_props.isLoading)
        return; // the spinner paints itself
    paintMainButtonCaption(painter, QRectF(rect()), m_caption, current.captionStyle,
                           current.caption.resolved(dark));
}

// Takes the largest reach on each side, not the sum, since the parts overlap. An outline 2 wide
// needs 2 / 2 + 1 = 2 points.
QMarginsF DSButton::underlayOutset() const
{
    QMarginsF outset = Actionable::underlayOutset();
    const auto widen = [&outset](qreal reach) {
        outset = QMarginsF(std::max(outset.left(), reach), std::max(outset.top(), reach),
                           std::max(outset.right(), reach), std::max(outset.bottom(), reach));
    };
    if (m_outline)
        widen(m_outline->lineWidth / 2 + 1);
    // The appearance is not asked here, so the room for the glow is reserved in the light
    // appearance too.
    if (m_props.type == ButtonType::main && m_props.renderShadow)
        widen(silhouetteReach(dsButtonGlowRadius));
    return outset;
}

void DSButton::paintUnderlay(QPainter& painter)
{
    Actionable::paintUnderlay(painter);
    const DSButtonLook current = look();
    if (current.glow.alpha() > 0) {
        const QSizeF labelSize = m_props.isLoading
                                     ? QSizeF(labelWidth(), labelWidth())
                                     : ui::TextLayout(m_caption, current.captionStyle.text).size();
        const QRectF box = centredIn(rect(), labelSize);
        // The blur is made at the pixel ratio of the device being painted on, falling back to the
        // widget's own. The glow's colour is passed separately from the white the label is drawn
        // in.
        paintSilhouette(
            painter,
            blurredSilhouette(box, dsButtonGlowRadius,
                              painter.device() ? painter.device()->devicePixelRatioF() : devicePixelRatioF(),
                              current.glow, [&](QPainter& p) { paintLabel(p, box, Qt::white); }));
    }
    if (m_outline) {
        const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
        strokeOutside(painter, shape(), QPen(m_outline->color.resolved(dark), m_outline->lineWidth), rect());
    }
}

} // namespace kairu
