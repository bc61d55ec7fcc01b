#pragma once

#include "gui/design/KSDisableVariant.h"
#include "platform/ui/KeyChord.h"
#include "platform/ui/ShortcutRouter.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace kairu {

class AppState;
class DebugFlagManager;

// Gives a widget (normally a button whose action does the work) a key equivalent, keeps it visible or present
// but invisible, and switches the key off while any of its disable conditions holds; the conditions are read
// at key time, so the key follows the app state's two flags without rebuilding the owner. While the debug
// flag `showKeyboardShortcuts` is off the widget is hidden and the key does nothing. Lives as long as the
// widget (it is its child); an owner changes an `override_` value by replacing the root.
class KSRoot final : public QObject
{
    Q_OBJECT

public:
    // `action` is what the key runs; by default it clicks the widget (see ui::activate).
    KSRoot(const AppState& appState, QWidget* content, ui::KeyChord keyboardShortcut,
           bool showOnViewHierarchy, KSDisableList disableKSWhen = {KSDisableVariant::inputIsFocused()},
           std::function<void()> action = {});
    ~KSRoot() override;

    QWidget* content() const { return m_content; }
    const ui::KeyChord& keyboardShortcut() const { return m_keyboardShortcut; }
    bool showOnViewHierarchy() const { return m_showOnViewHierarchy; }
    const KSDisableList& disableVariant() const { return m_disableVariant; }

    // Whether `variant` holds now.
    bool isDisabled(const KSDisableVariant& variant) const;
    // Whether the shortcut is off now: the first condition of the list that holds decides.
    bool isDisabled() const;

private:
    void followDebugFlag();
    void followDisabledLook();

    const AppState& m_appState;
    DebugFlagManager& m_UIDebug;
    QWidget* m_content;
    ui::KeyChord m_keyboardShortcut;
    KSDisableList m_disableVariant;
    bool m_showOnViewHierarchy;
    QPointer<ui::ShortcutRouter> m_router;
    ui::ShortcutRouter::Id m_binding = 0;
    bool m_hiddenByFlag = false;
    bool m_disabledByRoot = false;
};

} // namespace kairu
