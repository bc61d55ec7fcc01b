#include "gui/design/KSRoot.h"

#include "app/growth/DebugFlagManager.h"
#include "app/settings/appstate/AppState.h"

#include <QWidget>
#include <algorithm>

namespace kairu {

KSRoot::KSRoot(const AppState& appState, QWidget* content, ui::KeyChord keyboardShortcut,
               bool showOnViewHierarchy, KSDisableList disableKSWhen, std::function<void()> action)
    : QObject(content), m_appState(appState), m_UIDebug(DebugFlagManager::shared()), m_content(content),
      m_keyboardShortcut(keyboardShortcut), m_disableVariant(std::move(disableKSWhen)),
      m_showOnViewHierarchy(showOnViewHierarchy), m_router(&ui::ShortcutRouter::shared())
{
    if (!action)
        action = [content] { ui::activate(content); };
    m_binding = m_router->add(
        {content, keyboardShortcut, std::move(action),
         [this] { return !m_UIDebug.isOn(DebugFlagManager::Variant::showKeyboardShortcuts) || isDisabled(); },
         showOnViewHierarchy});

    connect(&m_UIDebug, &DebugFlagManager::stateChanged, this, &KSRoot::followDebugFlag);
    connect(&appState, &AppState::temporarilyDisableKeyboardShortcutChanged, this,
            &KSRoot::followDisabledLook);
    connect(&appState, &AppState::anyOverlayViewisShownChanged, this, &KSRoot::followDisabledLook);
    followDebugFlag();
    followDisabledLook();
}

KSRoot::~KSRoot()
{
    if (m_router)
        m_router->remove(m_binding);
}

bool KSRoot::isDisabled(const KSDisableVariant& variant) const
{
    switch (variant.kind) {
    case KSDisableVariant::Kind::override_:
        return variant.value;
    case KSDisableVariant::Kind::inputIsFocused:
        return m_appState.temporarilyDisableKeyboardShortcut();
    case KSDisableVariant::Kind::overlayViewIsShown:
        return m_appState.anyOverlayViewisShown();
    }
    return false;
}

bool KSRoot::isDisabled() const
{
    return std::ranges::any_of(m_disableVariant, [this](const auto& variant) { return isDisabled(variant); });
}

// With the flag off the root shows nothing at all, so the widget gives up its place as well.
void KSRoot::followDebugFlag()
{
    const bool show = m_UIDebug.isOn(DebugFlagManager::Variant::showKeyboardShortcuts);
    // A child not yet shown counts as hidden, yet appears with its parent unless hidden on purpose.
    const bool hiddenOnPurpose =
        m_content->testAttribute(Qt::WA_WState_ExplicitShowHide) && m_content->isHidden();
    if (!show && !hiddenOnPurpose) {
        m_content->hide();
        m_hiddenByFlag = true;
    } else if (show && m_hiddenByFlag) {
        m_content->show();
        m_hiddenByFlag = false;
    }
}

// A visible widget whose shortcut is off looks disabled. The root re-enables only what it disabled itself, so
// a screen's own disabling stays.
void KSRoot::followDisabledLook()
{
    if (!m_showOnViewHierarchy)
        return;
    const bool off = isDisabled();
    if (off && m_content->isEnabled()) {
        m_content->setEnabled(false);
        m_disabledByRoot = true;
    } else if (!off && m_disabledByRoot) {
        m_content->setEnabled(true);
        m_disabledByRoot = false;
    }
}

} // namespace kairu
