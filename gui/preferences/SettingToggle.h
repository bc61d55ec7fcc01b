#pragma once

#include "gui/preferences/SettingAnyItem.h"
#include "platform/ui/Binding.h"

namespace kairu {

class AppTheme;
class DSToggle;

// A settings row with a switch at its trailing end, bound to its owner's value.
class SettingToggle : public SettingAnyItem
{
    Q_OBJECT

public:
    // `title` is a key, or text shown as written (a device's name).
    SettingToggle(ui::Animator& animator, const AppTheme& appTheme, const DisplayText& title,
                  const std::optional<QString>& subtitle, ui::Binding<bool> isOn, QWidget* parent = nullptr);

    DSToggle* toggle() const { return m_toggle; }

private:
    DSToggle* m_toggle;
};

} // namespace kairu
