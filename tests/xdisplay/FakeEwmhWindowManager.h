#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <xcb/xcb.h>

namespace kairu::test {

// A window manager played by the test on its own connection: it names itself on the root as EWMH asks,
// keeps the client list and the active window there, makes client windows with the hints applications set,
// and takes the minimise requests (ICCCM WM_CHANGE_STATE) that a real one would act on.
class FakeEwmhWindowManager
{
public:
    struct Client
    {
        QByteArray instanceName;
        QByteArray className;
        QByteArray gtkApplicationId;
        QByteArray kdeDesktopFile;
        QString title;
        quint32 processId = 0;
    };

    explicit FakeEwmhWindowManager(const QByteArray& display);
    FakeEwmhWindowManager(const FakeEwmhWindowManager&) = delete;
    FakeEwmhWindowManager& operator=(const FakeEwmhWindowManager&) = delete;
    ~FakeEwmhWindowManager();

    // Names the manager's window on the root and takes the root's redirects, as a manager starting does.
    void start();
    bool isStarted() const { return m_check != XCB_WINDOW_NONE; }
    // A new managed window with `client`'s properties, last in the client list.
    xcb_window_t addWindow(const Client& client);
    void removeWindow(xcb_window_t window);
    // Puts `window` in front (XCB_WINDOW_NONE: nothing, as when a native Wayland window is).
    void activate(xcb_window_t window);
    void setTitle(xcb_window_t window, const QString& title);
    // The windows asked so far to be minimised, in order (reads what the server sent).
    const QList<xcb_window_t>& iconifyRequests();

private:
    xcb_atom_t atom(const char* name);
    void setWindows(xcb_window_t window, xcb_atom_t property, const QList<xcb_window_t>& windows);
    void setText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const QByteArray& text);
    void publishClients();
    // A round trip: everything sent before has been handled by the server.
    void sync();

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_window_t m_check = XCB_WINDOW_NONE;
    QList<xcb_window_t> m_clients;
    QList<xcb_window_t> m_iconified;
};

} // namespace kairu::test
