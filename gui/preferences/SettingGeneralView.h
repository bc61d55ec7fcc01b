#pragma once

#include <QWidget>

namespace kairu {

class AppState;
class AppTheme;
class DSPicker;
class Instrumentable;
class LoginItem;
class SessionMachineService;
class SettingButton;
class SettingTextFieldInteger;
class SettingToggle;
class ToastQueue;

namespace ui {
class Animator;
}

// The General settings page: the daily streak target, intention suggestions, the dial's snapping, automatic
// breaks, the reflection, what a sleeping computer does to a session, starting at login and the export of
// every recorded session. Each control writes its setting at once.
class SettingGeneralView final : public QWidget
{
    Q_OBJECT

public:
    struct Services
    {
        ui::Animator& animator;
        const AppTheme& appTheme;
        AppState& appState;
        SessionMachineService& sessionMachine;
        Instrumentable& instr;
        // Where a snap interval out of range and a failed login-item change are told.
        ToastQueue& toastQueue;
        LoginItem& loginItem;
    };

    // Everything given outlives the page.
    explicit SettingGeneralView(const Services& services, QWidget* parent = nullptr);

    DSPicker* streakTarget() const { return m_streakTarget; }
    DSPicker* suggestions() const { return m_suggestions; }
    SettingToggle* focusIntentionOnCategory() const { return m_focusIntention; }
    SettingTextFieldInteger* snapInterval() const { return m_snapInterval; }
    SettingToggle* autoStartFocusOnDragEnd() const { return m_autoStartFocus; }
    SettingToggle* breakAutoStart() const { return m_breakAutoStart; }
    DSPicker* defaultMood() const { return m_defaultMood; }
    SettingToggle* reflectionPrompt() const { return m_reflection; }
    DSPicker* whenComputerSleeps() const { return m_sleep; }
    SettingToggle* launchAtLogin() const { return m_launchAtLogin; }
    SettingButton* exportButton() const { return m_export; }

private:
    DSPicker* m_streakTarget = nullptr;
    DSPicker* m_suggestions = nullptr;
    SettingToggle* m_focusIntention = nullptr;
    SettingTextFieldInteger* m_snapInterval = nullptr;
    SettingToggle* m_autoStartFocus = nullptr;
    SettingToggle* m_breakAutoStart = nullptr;
    DSPicker* m_defaultMood = nullptr;
    SettingToggle* m_reflection = nullptr;
    DSPicker* m_sleep = nullptr;
    SettingToggle* m_launchAtLogin = nullptr;
    SettingButton* m_export = nullptr;
    // The snap field's text while the page shows; it opens with the stored interval.
    QString m_timerScrubbing;
};

} // namespace kairu
