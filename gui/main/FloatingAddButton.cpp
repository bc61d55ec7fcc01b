/*
 * Draws a white plus on a round, clickable shape filled with the theme's active colour. The shape
 * and the click handling come from Actionable; PlusIcon adds only the picture, and the constructor
 * ties the fill to the theme.
 */
#include "gui/main/FloatingAddButton.h"
#include "app/design/AppTheme.h"
#include "gui/design/AssetImages.h"

#include <QPainter>

namespace kairu {

namespace {

// The plus, centred in the button's square.
class PlusIcon : public QWidget
{
public:
    explicit PlusIcon(QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedSize(qRound(FloatingAddButton::radius), qRound(FloatingAddButton::radius));
        // The icon covers the whole button, so presses have to fall through it to the button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(FloatingAddButton::iconOpacity);
        // radius serves as the full side here, so the margin is (48 - 32) / 2 = 8 on each side.
        const qreal inset = (FloatingAddButton::radius - FloatingAddButton::iconSize) / 2;
        paintTemplateAsset(painter,
                           QRectF(inset, inset, FloatingAddButton::iconSize, FloatingAddButton::iconSize),
                           QStringLiteral("plus"), Qt::white);
    }
};

} // namespace

FloatingAddButton::FloatingAddButton(ui::Animator& animator, AppTheme& appTheme, std::function<void()> action,
                                     QWidget* parent)
    : Actionable(animator, std::move(action), BackgroundShapeParams(appTheme.activeColor(), radius),
                 Variant::Button, new PlusIcon, parent)
{
    setFixedSize(qRound(radius), qRound(radius));
    // The shape's parameters hold the colour they were built with, so a theme change needs new
    // ones.
    connect(&appTheme, &AppTheme::activeColorChanged, this,
            [this](const ui::NamedColor& color) { setParams(BackgroundShapeParams(color, radius)); });
}

} // namespace kairu
