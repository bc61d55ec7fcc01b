#pragma once

#include "app/shell/types/DockPresence.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace kairu {

// The app's dock here is the taskbar and the tray. The regular presence has a taskbar entry; the accessory
// one leaves the taskbar (where the window system honours it: on X11) and is reached from the tray only, so
// it is refused while there is no tray, and given up when the tray goes.
class TaskbarDockPresence final : public QObject, public DockPresence
{
    Q_OBJECT

public:
    explicit TaskbarDockPresence(QObject* parent = nullptr);

    // A desktop session with windows has a taskbar; a platform without one (offscreen) has none.
    bool isDockRunning() const override;
    void activateDock() override {}
    void setActivationPolicy(ActivationPolicy policy) override;

    // The window whose taskbar entry follows the presence; it outlives this object.
    void watch(QWidget& window);
    void setHasTray(bool hasTray);
    // The presence in effect: the accessory one only with a tray.
    ActivationPolicy activationPolicy() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    QPointer<QWidget> m_window;
    ActivationPolicy m_wanted = ActivationPolicy::regular;
    bool m_hasTray = false;
    bool m_saidRefused = false;
};

} // namespace kairu
