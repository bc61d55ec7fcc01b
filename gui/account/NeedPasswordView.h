#pragma once

#include "app/account/types/LoginViewState.h"
#include "platform/ui/Binding.h"

#include <QWidget>
#include <functional>

namespace kairu {

class AppTheme;
class DSButton;
class PillShell;
class TextFieldPill;

namespace ui {
class Animator;
class Text;
} // namespace ui

// The app's icon stretched to a square of `side` points.
class AppIconView : public QWidget
{
    Q_OBJECT

public:
    explicit AppIconView(int side, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The sign-in form: the icon with a welcome or the expiry note, the address with the button that asks for a
// one-time password and, once one was sent, the password with "Login". Dimmed and inert while a request
// runs. Keeps nothing: the texts live in the bindings, the state comes from its creator.
class NeedPasswordView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int padding = 24;
    static constexpr int groupSpacing = 40;
    static constexpr int headerSpacing = 24;
    static constexpr int fieldSpacing = 8;
    static constexpr int iconSide = 100;

    struct Props
    {
        NeedPasswordViewState state{};
        ui::Binding<QString> email{};
        ui::Binding<QString> password{};
        std::function<void()> onRequestOTP{};
        std::function<void()> onLoginWithOTP{};
    };

    NeedPasswordView(ui::Animator& animator, const AppTheme& theme, Props props, QWidget* parent = nullptr);

    // Shows `state`, and the bound texts as they are now.
    void apply(const NeedPasswordViewState& state);
    const NeedPasswordViewState& state() const { return m_props.state; }

    QWidget* form() const { return m_form; }
    ui::Text* expiredText() const { return m_expired; }
    ui::Text* welcomeTitle() const { return m_welcome; }
    TextFieldPill* emailField() const { return m_email; }
    DSButton* otpButton() const { return m_otpButton; }
    // Absent until a password was sent.
    TextFieldPill* passwordField() const { return m_password; }
    DSButton* loginButton() const { return m_loginButton; }

private:
    void refresh();
    void buildPasswordGroup();

    ui::Animator& m_animator;
    const AppTheme& m_theme;
    Props m_props;
    QWidget* m_form;
    PillShell* m_card;
    ui::Text* m_expired = nullptr;
    ui::Text* m_welcome = nullptr;
    TextFieldPill* m_email;
    DSButton* m_otpButton;
    QWidget* m_passwordGroup = nullptr;
    TextFieldPill* m_password = nullptr;
    DSButton* m_loginButton = nullptr;
};

} // namespace kairu
