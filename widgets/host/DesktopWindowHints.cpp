/*
 * Talks to the X11 window manager over XCB to keep windows below others, on every workspace and
 * out of the taskbar and pager. The functions that need X11 first ask for Qt's connection and give
 * up quietly when there is none. The same state names serve twice: written as properties before
 * the window is mapped, then sent as messages to the root window once it shows.
 */
#include "widgets/host/DesktopWindowHints.h"

#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace kairu::desktop {

namespace {

xcb_connection_t* xcbConnection()
{
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Costs a round trip to the X server per call. An atom that does not exist yet is created (the 0
// argument); a failed request yields XCB_ATOM_NONE.
xcb_atom_t internedAtom(xcb_connection_t* connection, const char* name)
{
    // XCB allocates replies with malloc, hence std::free as the deleter.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// remindWindowManager sends these in pairs, so their number must stay even: four names make two
// messages.
constexpr std::array stateNames{"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                                "_NET_WM_STATE_SKIP_PAGER"};
constexpr uint32_t allDesktops = 0xFFFFFFFF;

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

void sendToRoot(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                std::array<uint32_t, 5> data)
{
    // xcb_send_event reads a fixed 32 bytes, the size of this struct; zeroing it first keeps stray
    // stack bytes out of the fields not set below.
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::memcpy(event.data.data32, data.data(), sizeof event.data.data32);
    xcb_send_event(connection, 0, rootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
}

} // namespace

bool canPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

bool isComposited()
{
    xcb_connection_t* connection = xcbConnection();
    if (!connection)
        return false;
    // A compositing manager announces itself by owning this selection; the suffix is the screen
    // number, so only screen 0 is asked about.
    const xcb_atom_t manager = internedAtom(connection, "_NET_WM_CM_S0");
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, manager), nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

void markAsDesktopWidget(QWidget& window)
{
    xcb_connection_t* connection = xcbConnection();
    if (!connection)
        return;
    // winId() creates the native window if there is none yet, so the properties can be in place
    // before the first map.
    const auto id = xcb_window_t(window.winId());
    // Read at map by the window manager (Qt adds its own states to this list rather than replacing it).
    std::array<xcb_atom_t, stateNames.size()> states{};
    for (size_t i = 0; i < stateNames.size(); ++i)
        states[i] = internedAtom(connection, stateNames[i]);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, internedAtom(connection, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, uint32_t(states.size()), states.data());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, internedAtom(connection, "_NET_WM_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    xcb_flush(connection);
}

// Once a window is mapped its manager keeps these properties, so changes are requested through the
// root window rather than written directly.
void remindWindowManager(QWidget& window)
{
    xcb_connection_t* connection = xcbConnection();
    if (!connection)
        return;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t state = internedAtom(connection, "_NET_WM_STATE");
    // EWMH: add two states per message, from a normal application.
    for (size_t i = 0; i < stateNames.size(); i += 2)
        sendToRoot(
            connection, id, state,
            {1, internedAtom(connection, stateNames[i]), internedAtom(connection, stateNames[i + 1]), 1, 0});
    sendToRoot(connection, id, internedAtom(connection, "_NET_WM_DESKTOP"), {allDesktops, 1, 0, 0, 0});
    xcb_flush(connection);
}

} // namespace kairu::desktop
