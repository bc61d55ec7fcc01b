/*
 * Starts the base check box in the theme's active colour and repaints it in each new one the theme
 * signals.
 */
#include "gui/design/KairuCheckmarkView.h"

#include "app/design/AppTheme.h"

namespace kairu {

KairuCheckmarkView::KairuCheckmarkView(ui::Animator& animator, const AppTheme& appTheme, bool isActive,
                                       QWidget* parent)
    : BaseCheckmarkView(animator, Variant::checkbox, isActive, appTheme.activeColor(), defaultRadius,
                        DSInput(), parent)
{
    // With `this` as context, the connection ends when the view is deleted.
    connect(&appTheme, &AppTheme::activeColorChanged, this,
            [this](const ui::NamedColor& color) { setActiveBackgroundColor(color); });
}

} // namespace kairu
