#pragma once

#include "platform/windowlist/X11Window.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <memory>
#include <optional>
#include <xcb/xcb_ewmh.h>

namespace kairu {

// The desktop's top-level windows as an EWMH window manager lists them, on an X11 connection of its own that
// is read only when the server sends something: the window in front and its title are followed through
// property changes, never polled. On a Wayland desktop it sees XWayland's windows only; a native Wayland
// window in front reads as none. GUI thread.
class X11WindowList final : public QObject
{
    Q_OBJECT

public:
    // Connects to `display` (empty: $DISPLAY).
    explicit X11WindowList(const QByteArray& display = {}, QObject* parent = nullptr);
    ~X11WindowList() override;

    bool isAvailable() const { return m_unavailableReason.isEmpty(); }
    // Why the windows cannot be seen, for the pages to show; empty while they can.
    const QString& unavailableReason() const { return m_unavailableReason; }

    // The window in front, as read when it came to the front (its title kept current).
    const std::optional<X11Window>& activeWindow() const { return m_active; }
    // The managed windows, oldest first.
    QList<quint32> clientWindows() const;
    // Reads a window's properties now.
    X11Window describe(quint32 window) const;
    // Asks the window manager to minimise the window (ICCCM iconify); it is never closed.
    void iconify(quint32 window);

Q_SIGNALS:
    // Another window came to the front, or none is in front any more.
    void activeWindowChanged();
    // The title of the window in front changed.
    void activeTitleChanged();
    // The window manager came or went, or the connection closed.
    void availabilityChanged();

private:
    void readEvents();
    void handle(const xcb_generic_event_t& event);
    void checkWindowManager();
    void readActiveWindow();
    QString readTitle(quint32 window) const;
    QString readUtf8(quint32 window, xcb_atom_t property) const;
    void setUnavailable(const QString& reason);

    xcb_connection_t* m_connection = nullptr;
    xcb_ewmh_connection_t m_ewmh{};
    bool m_ewmhReady = false;
    xcb_window_t m_root = 0;
    xcb_atom_t m_gtkApplicationId = 0;
    xcb_atom_t m_kdeDesktopFile = 0;
    xcb_atom_t m_wmChangeState = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::optional<X11Window> m_active;
    QString m_unavailableReason;
};

} // namespace kairu
