#include "gui/shell/TaskbarDockPresence.h"

#include "gui/shell/X11WindowState.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWidget>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcDock, "kairu.dock")
}

TaskbarDockPresence::TaskbarDockPresence(QObject* parent) : QObject(parent) {}

bool TaskbarDockPresence::isDockRunning() const
{
    const QString platform = QGuiApplication::platformName();
    return platform == u"xcb" || platform.startsWith(u"wayland");
}

void TaskbarDockPresence::setActivationPolicy(ActivationPolicy policy)
{
    m_wanted = policy;
    if (policy == ActivationPolicy::accessory && !m_hasTray && !m_saidRefused) {
        m_saidRefused = true;
        qCInfo(lcDock) << "Kairu keeps its taskbar entry: there is no tray to reach it from";
    }
    apply();
}

void TaskbarDockPresence::watch(QWidget& window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = &window;
    window.installEventFilter(this);
    apply();
}

void TaskbarDockPresence::setHasTray(bool hasTray)
{
    m_hasTray = hasTray;
    apply();
}

DockPresence::ActivationPolicy TaskbarDockPresence::activationPolicy() const
{
    return m_hasTray ? m_wanted : ActivationPolicy::regular;
}

bool TaskbarDockPresence::eventFilter(QObject* watched, QEvent* event)
{
    // Each showing maps a window that starts with a taskbar entry (a changed window flag even brings a new
    // one); the window manager is asked once the map request has gone out.
    if (watched == m_window && event->type() == QEvent::Show)
        QMetaObject::invokeMethod(this, &TaskbarDockPresence::apply, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void TaskbarDockPresence::apply()
{
    if (m_window && m_window->isVisible())
        x11::setSkipTaskbar(*m_window, activationPolicy() == ActivationPolicy::accessory);
}

} // namespace kairu
