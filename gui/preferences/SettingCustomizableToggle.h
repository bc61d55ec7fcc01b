#pragma once

#include "gui/preferences/SettingCustomizable.h"

namespace kairu {

class DSToggle;

// An overridable on/off setting, edited with the design system's switch.
class SettingCustomizableToggle : public SettingCustomizable
{
    Q_OBJECT

public:
    SettingCustomizableToggle(ui::Animator& animator, const AppTheme& appTheme,
                              const SettingCustomizableParams<bool>& params, QWidget* parent = nullptr);

    DSToggle* toggle() const { return m_toggle; }

protected:
    void syncControl() override;

private:
    DSToggle* m_toggle;
};

} // namespace kairu
