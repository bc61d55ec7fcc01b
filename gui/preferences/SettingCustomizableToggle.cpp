/*
 * Supplies an overridable setting's row with a switch bound to its effective value, and passes
 * each sync of the row on to that switch.
 */
#include "gui/preferences/SettingCustomizableToggle.h"

#include "gui/design/DSToggle.h"

namespace kairu {

namespace {

DSToggle* customizableSwitch(ui::Animator& animator, const AppTheme& appTheme,
                             const SettingCustomizableParams<bool>& params)
{
    // Both callbacks capture `params` by value, so they stay valid after the caller's reference is
    // gone.
    return new DSToggle(
        animator, appTheme, params.title,
        {[params] { return params.effectiveValue(); }, [params](const bool& on) { params.change(on); }});
}

} // namespace

// The base keeps the switch as a plain widget; the cast back holds because `customizableSwitch`
// made it.
SettingCustomizableToggle::SettingCustomizableToggle(ui::Animator& animator, const AppTheme& appTheme,
                                                     const SettingCustomizableParams<bool>& params,
                                                     QWidget* parent)
    : SettingCustomizable(animator, appTheme, params, customizableSwitch(animator, appTheme, params), parent),
      m_toggle(static_cast<DSToggle*>(trailingView()))
{
}

void SettingCustomizableToggle::syncControl()
{
    m_toggle->sync();
}

} // namespace kairu
