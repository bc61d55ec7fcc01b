/*
 * Passes the binding to the base switch, which gets a default style, and gives screen readers the
 * localised title.
 */
#include "gui/design/DSToggle.h"

#include "app/model/Localization.h"

namespace kairu {

DSToggle::DSToggle(ui::Animator& animator, const AppTheme& appTheme, const QString& title,
                   ui::Binding<bool> isOn, QWidget* parent)
    : MyToggleStyleView(animator, appTheme, std::move(isOn), MyToggleStyle{}, parent), m_title(title)
{
    setAccessibleName(localizedString(title));
}

} // namespace kairu
