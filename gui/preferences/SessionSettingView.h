#pragma once

#include "app/preferences/ProfileDetailViewParams.h"

#include <QWidget>

namespace kairu {

class AppTheme;
class Instrumentable;
class SettingButton;
class SettingCustomizable;
class ToastQueue;

namespace ui {
class Animator;
}

// The profile editor's Session page: the session and break lengths, the long-break threshold and the breath
// count as overridable rows, and a reset of all five to the built-in values. It writes only the editor's
// working overrides, through the parameters' binding.
class SessionSettingView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int groupSpacing = 16;

    // `toastQueue`, `instr` and `appTheme` outlive the page.
    SessionSettingView(ui::Animator& animator, const AppTheme& appTheme,
                       const ProfileDetailViewParams& params, ToastQueue& toastQueue, Instrumentable& instr,
                       QWidget* parent = nullptr);

    // The four minute rows, then the breath picker.
    const QList<SettingCustomizable*>& rows() const { return m_rows; }
    SettingButton* resetButton() const { return m_reset; }
    // Shows the working overrides as they are now.
    void sync();

private:
    ProfileDetailViewParams m_params;
    QList<SettingCustomizable*> m_rows;
    SettingButton* m_reset = nullptr;
};

} // namespace kairu
