#pragma once

#include <QList>
#include <QWidget>

namespace kairu {

class AppTheme;
class GlobalShortcutSettings;
class ShortcutRecorder;

namespace ui {
class Animator;
}

// The keyboard-shortcuts settings page: one recorder row for each system-wide shortcut, in the order they
// are bound, then the reference of the app's own shortcuts. It keeps nothing itself: every combination
// lives with the shortcut backend.
class SettingKeyboardShortcutView final : public QWidget
{
    Q_OBJECT

public:
    // Everything given outlives the page.
    SettingKeyboardShortcutView(ui::Animator& animator, const AppTheme& theme,
                                GlobalShortcutSettings& shortcuts, QWidget* parent = nullptr);

    // In the order of the names.
    const QList<ShortcutRecorder*>& recorders() const { return m_recorders; }

private:
    QList<ShortcutRecorder*> m_recorders;
};

} // namespace kairu
