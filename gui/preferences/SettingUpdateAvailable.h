#pragma once

#include <QWidget>
#include <functional>

namespace kairu {

class Actionable;
class AppState;

namespace ui {
class Animator;
}

// The settings screen's row that tells of a newer release: nothing while the app state knows of none, else
// "$new_update_is_available" over its details. A click, or Return or Space while it has the focus, calls
// `onClick` (the app's onUpdateAvailableClick).
class SettingUpdateAvailable final : public QWidget
{
    Q_OBJECT

public:
    SettingUpdateAvailable(AppState& appState, ui::Animator& animator, std::function<void()> onClick,
                           QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Actionable* m_item;
};

} // namespace kairu
