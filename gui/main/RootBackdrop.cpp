/*
 * Paints the main window's backdrop as a stack of full-size fills in list order, so a later layer
 * covers an earlier one. Setting the layers stores the stack and hands the opacities of two fills
 * to animated values. Painting reads those running values, not the numbers in the list, so a new
 * opacity can be reached gradually. Each animation step and each accent change asks for a repaint.
 */
#include "gui/main/RootBackdrop.h"

#include "app/design/AppTheme.h"
#include "app/design/Palette.h"
#include "gui/design/Animations.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Anim.h"
#include "platform/ui/Theme.h"

#include <QPainter>

namespace kairu {

RootBackdrop::RootBackdrop(const ViewContext& context, QWidget* parent)
    : QWidget(parent), m_theme(context.services().appTheme),
      m_activeOpacity(context.animator(), 0, [this] { update(); }),
      m_veil(context.animator(), 0.2, [this] { update(); })
{
    // It covers its whole area, so without this it would take clicks itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    newAnimation(m_activeOpacity, context.animator().settings(), ui::Anim::easeInOut(1));
    newAnimation(m_veil, context.animator().settings(), ui::Anim::easeInOut(1));
    connect(&m_theme, &AppTheme::activeColorChanged, this, qOverload<>(&QWidget::update));
}

void RootBackdrop::setLayers(QList<BackdropLayer> layers)
{
    // Only these two fills have a running opacity. A list without one of them leaves its value
    // where it was, and the next list that has it starts from there.
    for (const BackdropLayer& layer : layers) {
        if (layer.fill == BackdropFill::activeColor)
            m_activeOpacity.set(layer.opacity);
        if (layer.fill == BackdropFill::darkGrey)
            m_veil.set(layer.opacity);
    }
    m_layers = std::move(layers);
    update();
}

void RootBackdrop::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const BackdropLayer& layer : std::as_const(m_layers)) {
        switch (layer.fill) {
        case BackdropFill::card:
            painter.fillRect(rect(), ui::color(DSCard(), this));
            break;
        case BackdropFill::background:
            painter.fillRect(rect(), ui::color(DSBackground(), this));
            break;
        case BackdropFill::activeColor:
            painter.setOpacity(m_activeOpacity.value());
            painter.fillRect(rect(), ui::color(m_theme.activeColor(), this));
            // Painter opacity lasts until changed; without the reset the layers after this one
            // would be faded too.
            painter.setOpacity(1);
            break;
        case BackdropFill::darkGrey: {
            // The light appearance's dark grey, whatever the desktop's.
            painter.fillRect(rect(), DSDarkGray().light);
            // Drawn over the grey above: at 0.2 the grey keeps 80 percent of its brightness.
            QColor veil(Qt::black);
            veil.setAlphaF(float(m_veil.value()));
            painter.fillRect(rect(), veil);
            break;
        }
        }
    }
}

} // namespace kairu
