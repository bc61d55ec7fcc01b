#pragma once

#include "app/account/types/LoginViewState.h"

#include <QWidget>
#include <functional>

namespace kairu {

class AppTheme;
class SecondaryButton;
class SmallDesc;

namespace ui {
class Animator;
class Text;
} // namespace ui

// The account header: who is signed in, the log-out button, this device's id, and the hint after signing in
// or, once the sign-in has expired, the warning that logging out drops what is not yet synced. The address
// is the user's own text, drawn as it is.
class LoggedInOrExpiredView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int spacing = 40;
    static constexpr int padding = 24;

    // `onLogoutButtonTapped` only asks: the alert it raises decides.
    LoggedInOrExpiredView(ui::Animator& animator, const AppTheme& theme,
                          const LoggedInOrExpiredViewState& state, std::function<void()> onLogoutButtonTapped,
                          const QString& actorId, QWidget* parent = nullptr);

    // Absent where the state does not show them.
    ui::Text* email() const { return m_email; }
    ui::Text* warning() const { return m_warning; }
    ui::Text* hint() const { return m_hint; }
    SecondaryButton* logoutButton() const { return m_logout; }
    SmallDesc* deviceId() const { return m_deviceId; }

private:
    ui::Text* m_email = nullptr;
    ui::Text* m_warning = nullptr;
    ui::Text* m_hint = nullptr;
    SecondaryButton* m_logout;
    SmallDesc* m_deviceId;
};

} // namespace kairu
