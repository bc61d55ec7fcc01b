/*
 * Turns button descriptions into widgets and arranges them as the chrome of a form sheet. view()
 * chooses by what the variant holds, and labelled buttons go on to the virtual createButton(). The
 * public constructor builds the parts, then delegates to the private one, which hands them to the
 * base class and keeps pointers for the setters. Escape has a button of its own with the same
 * action as the X, so it can be turned off separately. The setters alter widgets already built,
 * except that a change to Escape replaces its button.
 */
#include "gui/design/FormSheetNavigationWrapper.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/ColorFill.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/SmallButton.h"
#include "gui/design/XButton.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ShortcutRouter.h"
#include "platform/ui/Text.h"

#include <QPushButton>

namespace kairu {

QWidget* EnumButtonVariant::view(const ChromeEnvironment& environment) const
{
    if (const auto* button = std::get_if<ChromeButton>(&m_value))
        return createButton(environment, *button);
    if (const auto* x = std::get_if<XButtonCase>(&m_value))
        return new XButton(environment.animator, {.action = x->action});
    // The ready widget is the case that remains. It is the caller's own pointer, so a second call
    // returns the same widget, whereas the other cases build a new one each time.
    return std::get<QWidget*>(m_value);
}

// SecondaryButtonVariant keeps this look; the primary and close variants override it.
QWidget* EnumButtonVariant::createButton(const ChromeEnvironment&, const ChromeButton& button) const
{
    return plainButton(button);
}

QWidget* plainButton(const ChromeButton& button)
{
    auto* push = new QPushButton(localizedString(button.label));
    // The lambda holds its own copy of the action, so `button` may be gone by the time of a click.
    // The check makes a click without an action do nothing, where calling an empty std::function
    // would throw.
    QObject::connect(push, &QPushButton::clicked, push, [action = button.action] {
        if (action)
            action();
    });
    push->setEnabled(!button.disabled);
    return push;
}

namespace {

// A base-size small button of `type` for `button`, taking no clicks while disabled.
SmallButton* smallButton(const ChromeEnvironment& environment, SmallButtonType type,
                         const ChromeButton& button)
{
    auto* small = new SmallButton(environment.animator, environment.theme,
                                  {type, SmallButton::SizeVariant::base, button.label, button.action});
    small->setEnabled(!button.disabled);
    return small;
}

} // namespace

QWidget* PrimaryButtonVariant::createButton(const ChromeEnvironment& environment,
                                            const ChromeButton& button) const
{
    SmallButton* small = smallButton(environment, SmallButtonType::Primary, button);
    // setPrimaryDisabled() uses the same two opacities, so a button disabled later looks like one
    // built disabled.
    ui::layer(small)->setOpacity(button.disabled ? disabledOpacity : 1.0);
    return small;
}

QWidget* CloseNavigationButtonVariant::createButton(const ChromeEnvironment& environment,
                                                    const ChromeButton& button) const
{
    // Unlike the primary button, no opacity is set here; the disabled state is passed on through
    // setEnabled() alone.
    return smallButton(environment, SmallButtonType::Secondary, button);
}

QWidget* addEscapeButton(QWidget* owner, const AppState& appState, std::function<void()> action,
                         const KSDisableList& disableKSWhen)
{
    auto* escape = new QPushButton(localizedString(QStringLiteral("$close_modal")), owner);
    escape->setObjectName(QStringLiteral("closeModal"));
    // Keeps the button out of the Tab order, and a click on it leaves the focus where it was.
    escape->setFocusPolicy(Qt::NoFocus);
    QObject::connect(escape, &QPushButton::clicked, escape, [action] { action(); });
    applyKS(KSModifier::KSEscape, escape, appState, disableKSWhen);
    // At the bottom of the owner's stack, the button is drawn under siblings that overlap it, and
    // they take the pointer there.
    escape->lower();
    return escape;
}

namespace {

ui::Text* pageTitle(const QString& key)
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::XXXL;
    style.weight = ui::FontWeight::regular;
    style.color = DSBlack();
    style.lineLimit = 1;
    return new ui::Text(localizedString(key), style);
}

} // namespace

// Static because it runs before the wrapper's base class is constructed, when no member may be
// used yet.
FormSheetNavigationWrapper::Parts FormSheetNavigationWrapper::buildParts(const ChromeEnvironment& environment,
                                                                         const Props& props)
{
    return {pageTitle(props.pageTitle),
            // The X stays clickable whatever `disabled` says.
            CloseNavigationButtonVariant::xButton(props.closeButton.action).view(environment),
            props.primaryButton.view(environment),
            props.secondaryButton ? props.secondaryButton->view(environment) : nullptr};
}

FormSheetNavigationWrapper::FormSheetNavigationWrapper(const ChromeEnvironment& environment, Props props,
                                                       QWidget* parent)
    : FormSheetNavigationWrapper(environment, props, buildParts(environment, props), parent)
{
}

// Each part is needed twice, in the base class's bars and in the member pointers, so it arrives
// ready built; calling view() in both places could make two widgets. A null part leaves its place
// empty, as at the bottom left without a secondary button.
FormSheetNavigationWrapper::FormSheetNavigationWrapper(const ChromeEnvironment& environment,
                                                       const Props& props, const Parts& parts,
                                                       QWidget* parent)
    : BaseNavigationWrapper({props.topBarVariant,
                             props.bottomBarVariant,
                             {parts.title, nullptr, parts.close},
                             {parts.secondary, nullptr, parts.primary},
                             props.background ? props.background : new ColorFill(DSWhite()),
                             props.content},
                            parent),
      m_appState(environment.appState), m_closeAction(props.closeButton.action), m_pageTitle(parts.title),
      m_closeDisabled(props.closeButton.disabled), m_close(parts.close), m_primary(parts.primary),
      m_secondary(parts.secondary)
{
    // Reads m_closeAction and m_closeDisabled, which the initialiser list has set by now. The flag
    // is the key's one condition here: true turns Escape off.
    m_escape =
        addEscapeButton(this, m_appState, m_closeAction, {KSDisableVariant::override_(m_closeDisabled)});
    if (props.content)
        ui::markPresentedContent(props.content);
}

void FormSheetNavigationWrapper::setPageTitle(const QString& key)
{
    if (auto* text = qobject_cast<ui::Text*>(m_pageTitle))
        text->setText(localizedString(key));
}

void FormSheetNavigationWrapper::setPrimaryDisabled(bool disabled)
{
    // A ready widget of another class fails the cast and is left as it is; one that is a
    // SmallButton is treated like a labelled button.
    auto* small = qobject_cast<SmallButton*>(m_primary);
    if (!small)
        return;
    small->setEnabled(!disabled);
    ui::layer(small)->setOpacity(disabled ? PrimaryButtonVariant::disabledOpacity : 1.0);
}

void FormSheetNavigationWrapper::setCloseDisabled(bool disabled)
{
    if (disabled == m_closeDisabled)
        return;
    m_closeDisabled = disabled;
    // The key's conditions are fixed when it is bound, so the key is bound anew. The old one may be running
    // the Escape that led here: hidden, its binding no longer counts, and it goes later.
    m_escape->hide();
    m_escape->deleteLater();
    // A pointer taken earlier from escapeButton() no longer names the current button after this.
    m_escape = addEscapeButton(this, m_appState, m_closeAction, {KSDisableVariant::override_(disabled)});
}

} // namespace kairu
