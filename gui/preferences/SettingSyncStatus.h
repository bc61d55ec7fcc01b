#pragma once

#include "platform/time/Scheduler.h"

#include <QString>
#include <QWidget>
#include <chrono>

namespace kairu {

class Hoverable;
class Reachable;
class SettingAnyItem;
class WebsocketManager;

namespace ui {
class Animator;
}

// The sidebar's sync row: how many local changes still wait for the server, in which state syncing is, and a
// round button that syncs at once. While it is on screen its texts are rebuilt every second, so relative
// times ("a minute ago") stay true; off screen nothing ticks.
class SettingSyncStatus : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds refreshInterval{1};

    struct Environment
    {
        Reachable& reachable;
        WebsocketManager& websocketManager;
        Scheduler& scheduler;
        ui::Animator& animator;
    };

    explicit SettingSyncStatus(const Environment& environment, QWidget* parent = nullptr);

    // The texts the row shows now.
    const QString& title() const { return m_title; }
    const QString& subtitle() const { return m_subtitle; }
    SettingAnyItem* row() const { return m_row; }
    // The clickable disc, dimmed under the pointer.
    Hoverable* syncButton() const { return m_button; }
    bool isRefreshing() const { return m_refresh.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Builds the row anew when its texts changed, keeping the button.
    void rebuild();

    Environment m_environment;
    QWidget* m_holder;
    SettingAnyItem* m_row = nullptr;
    Hoverable* m_button;
    QString m_title;
    QString m_subtitle;
    Cancellable m_refresh;
};

} // namespace kairu
