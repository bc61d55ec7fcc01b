/*
 * Puts a switch into a settings row and leaves the bound value to the switch, which takes over the
 * binding.
 */
#include "gui/preferences/SettingToggle.h"

#include "gui/design/DSToggle.h"

namespace kairu {

SettingToggle::SettingToggle(ui::Animator& animator, const AppTheme& appTheme, const DisplayText& title,
                             const std::optional<QString>& subtitle, ui::Binding<bool> isOn, QWidget* parent)
    : SettingAnyItem(animator,
                     {.title = title,
                      .subtitle = subtitle,
                      .content = new DSToggle(animator, appTheme, title.source(), std::move(isOn))},
                     parent),
      m_toggle(static_cast<DSToggle*>(content()))
{
    // The switch is built from the title's source, so the text the row shows is set here for
    // screen readers.
    m_toggle->setAccessibleName(title.text());
}

} // namespace kairu
