/*
 * Draws a settings button's caption or its spinner over a background that the base class is given
 * as parameters. The loading flag links the parts: it shows the spinner, suppresses the caption
 * and stops presses from reaching the callback. A change of the theme's active colour replaces the
 * background through `restyle`.
 */
#include "gui/preferences/SettingButton.h"

#include "app/design/AppTheme.h"
#include "app/design/Palette.h"
#include "gui/design/ActivityIndicator.h"
#include "gui/design/Boxes.h"
#include "gui/design/MainButtonStyle.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

ui::NamedColor buttonBackground(SettingButton::Variant variant, const AppTheme& theme)
{
    return variant == SettingButton::Variant::Primary ? theme.activeColor() : DSGray();
}

} // namespace

SettingButton::SettingButton(ui::Animator& animator, const AppTheme& theme, const DisplayText& title,
                             Variant variant, bool isLoading, std::function<void()> onPress, QWidget* parent)
    : Actionable(animator, {}, BackgroundShapeParams(buttonBackground(variant, theme), cornerRadius),
                 Actionable::Variant::Button, nullptr, parent),
      m_theme(theme), m_title(title), m_variant(variant), m_isLoading(isLoading),
      m_onPress(std::move(onPress)),
      m_spinner(new ActivityIndicator(animator, {ActivityIndicatorSize::small, ActivityIndicatorColor::white},
                                      this))
{
    // The base was given an empty action; this one goes through `handleOnPress`, so loading is
    // checked at the time of each press.
    setAction([this] { handleOnPress(); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(buttonHeight);
    setAccessibleName(m_title.text());
    m_spinner->setVisible(m_isLoading);
    // The background holds the colour read at construction, so it has to be set again when the
    // theme's colour changes.
    connect(&theme, &AppTheme::activeColorChanged, this, [this] { restyle(); });
}

void SettingButton::setIsLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    m_spinner->setVisible(loading);
    // The caption is painted by the button itself, so it needs a repaint to vanish or return; the
    // spinner is a separate widget.
    update();
}

void SettingButton::handleOnPress()
{
    // Calling an empty `std::function` would throw, so a button without a callback ignores the
    // press.
    if (m_isLoading || !m_onPress)
        return;
    m_onPress();
}

QSize SettingButton::sizeHint() const
{
    // The width is rounded up so that a fraction of a point is not lost: a caption 60.2 wide gives
    // 61 + 16 = 77.
    const QSizeF caption = ui::TextLayout(m_title.text(), mainButtonStyle(true, false).text).size();
    return QSize(int(std::ceil(caption.width())) + 2 * padding, buttonHeight);
}

QSize SettingButton::minimumSizeHint() const
{
    return QSize(2 * padding, buttonHeight);
}

void SettingButton::paintContent(QPainter& painter)
{
    if (m_isLoading)
        return; // the spinner paints itself
    const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
    // Both looks draw white; only the background tells them apart.
    paintMainButtonCaption(painter, QRectF(rect()).adjusted(padding, padding, -padding, -padding),
                           m_title.text(), mainButtonStyle(m_variant == Variant::Primary, dark), Qt::white);
}

void SettingButton::resizeEvent(QResizeEvent* event)
{
    Actionable::resizeEvent(event);
    // No layout manages the spinner, so it is centred by hand on each resize, hidden or not.
    m_spinner->setGeometry(centredIn(QRectF(rect()), m_spinner->sizeHint()).toRect());
}

void SettingButton::restyle()
{
    // Starts from the current parameters so that the corner radius and the rest survive the change
    // of colour.
    BackgroundShapeParams background = params();
    background.backgroundColor = buttonBackground(m_variant, m_theme);
    setParams(background);
}

} // namespace kairu
