#pragma once

#include "gui/design/BaseNavigationWrapper.h"
#include "gui/design/KSDisableVariant.h"

#include <QString>
#include <functional>
#include <optional>
#include <variant>

namespace kairu {

class AppState;
class AppTheme;

namespace ui {
class Animator;
}

// What the button enumerations of page chrome need to build their widgets.
struct ChromeEnvironment
{
    ui::Animator& animator;
    const AppTheme& theme;
    const AppState& appState;
};

// A labelled button of page chrome: a localisation key, what a click does, whether it is off.
struct ChromeButton
{
    QString label;
    std::function<void()> action;
    bool disabled = false;
};

// A plain push button with the key's text that runs the action, greyed out and unclickable while disabled.
QWidget* plainButton(const ChromeButton& button);

// A button described as a value: a labelled button drawn the enumeration's way, a ready widget shown as it
// is, or (for close controls) the round X. The widget is built by view() and handed to the caller.
class EnumButtonVariant
{
public:
    virtual ~EnumButtonVariant() = default;
    QWidget* view(const ChromeEnvironment& environment) const;

    bool isButton() const { return std::holds_alternative<ChromeButton>(m_value); }

protected:
    struct XButtonCase
    {
        std::function<void()> action;
    };
    using Value = std::variant<ChromeButton, QWidget*, XButtonCase>;
    explicit EnumButtonVariant(Value value) : m_value(std::move(value)) {}
    // A plain push button with the key's text, greyed out and unclickable while disabled.
    virtual QWidget* createButton(const ChromeEnvironment& environment, const ChromeButton& button) const;

private:
    Value m_value;
};

// The form's main action: a primary small button, at 60 % and ignoring clicks while disabled.
class PrimaryButtonVariant final : public EnumButtonVariant
{
public:
    static PrimaryButtonVariant button(QString label, std::function<void()> action, bool disabled = false)
    {
        return PrimaryButtonVariant(ChromeButton{std::move(label), std::move(action), disabled});
    }
    static PrimaryButtonVariant content(QWidget* view) { return PrimaryButtonVariant(view); }

    // How much a disabled primary button shows.
    static constexpr double disabledOpacity = 0.6;

protected:
    QWidget* createButton(const ChromeEnvironment& environment, const ChromeButton& button) const override;

private:
    explicit PrimaryButtonVariant(Value value) : EnumButtonVariant(std::move(value)) {}
};

// The form's second action, at the bottom left.
class SecondaryButtonVariant final : public EnumButtonVariant
{
public:
    static SecondaryButtonVariant button(QString label, std::function<void()> action, bool disabled = false)
    {
        return SecondaryButtonVariant(ChromeButton{std::move(label), std::move(action), disabled});
    }
    static SecondaryButtonVariant content(QWidget* view) { return SecondaryButtonVariant(view); }

private:
    explicit SecondaryButtonVariant(Value value) : EnumButtonVariant(std::move(value)) {}
};

// How a close control is drawn: the round X (32 pt, muted), a secondary small button, or a ready widget.
class CloseNavigationButtonVariant final : public EnumButtonVariant
{
public:
    static CloseNavigationButtonVariant xButton(std::function<void()> action)
    {
        return CloseNavigationButtonVariant(XButtonCase{std::move(action)});
    }
    static CloseNavigationButtonVariant button(QString label, std::function<void()> action,
                                               bool disabled = false)
    {
        return CloseNavigationButtonVariant(ChromeButton{std::move(label), std::move(action), disabled});
    }
    static CloseNavigationButtonVariant content(QWidget* view) { return CloseNavigationButtonVariant(view); }

protected:
    QWidget* createButton(const ChromeEnvironment& environment, const ChromeButton& button) const override;

private:
    explicit CloseNavigationButtonVariant(Value value) : EnumButtonVariant(std::move(value)) {}
};

// The chrome of a form in a sheet: the title at the top left, the round close button at the top right, the
// form between, a secondary action at the bottom left and the primary action at the bottom right, over a
// background (white unless given). Escape runs the close action unless `closeButton.disabled`; the X always
// does. Closing is the caller's: the wrapper only calls the actions.
class FormSheetNavigationWrapper : public BaseNavigationWrapper
{
    Q_OBJECT

public:
    struct CloseButtonParams
    {
        bool disabled = false; // turns Escape off, never the X
        std::function<void()> action;
    };

    struct Props
    {
        BarNavigationWrapperVariant topBarVariant = BarNavigationWrapperVariant::flexible;
        BarNavigationWrapperVariant bottomBarVariant = BarNavigationWrapperVariant::flexible;
        QString pageTitle;
        PrimaryButtonVariant primaryButton;
        std::optional<SecondaryButtonVariant> secondaryButton;
        CloseButtonParams closeButton;
        QWidget* background = nullptr; // white when none
        QWidget* content = nullptr;
    };

    FormSheetNavigationWrapper(const ChromeEnvironment& environment, Props props, QWidget* parent = nullptr);

    QWidget* pageTitleContent() const { return m_pageTitle; }
    QWidget* escapeButton() const { return m_escape; }

    // For forms whose state changes these while shown.
    void setPageTitle(const QString& key);
    // A labelled primary button only: greyed out and unclickable while disabled.
    void setPrimaryDisabled(bool disabled);
    // Escape leaves the close action alone while disabled; the X still runs it.
    void setCloseDisabled(bool disabled);
    QWidget* closeModalView() const { return m_close; }
    QWidget* primaryView() const { return m_primary; }
    QWidget* secondaryView() const { return m_secondary; }

private:
    struct Parts
    {
        QWidget* title;
        QWidget* close;
        QWidget* primary;
        QWidget* secondary;
    };
    static Parts buildParts(const ChromeEnvironment& environment, const Props& props);
    FormSheetNavigationWrapper(const ChromeEnvironment& environment, const Props& props, const Parts& parts,
                               QWidget* parent);

    const AppState& m_appState;
    std::function<void()> m_closeAction;
    QWidget* m_pageTitle;
    QWidget* m_escape = nullptr;
    bool m_closeDisabled = false;
    QWidget* m_close;
    QWidget* m_primary;
    QWidget* m_secondary;
};

// The hidden "$close_modal" button that gives Escape to `action` in `owner` while none of `disableKSWhen`
// holds. The sheet wrappers and the sheet renderer close this way.
QWidget* addEscapeButton(QWidget* owner, const AppState& appState, std::function<void()> action,
                         const KSDisableList& disableKSWhen);

} // namespace kairu
