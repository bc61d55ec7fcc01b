/*
 * Asks an X11 window manager to change a window's taskbar state by sending a client message to the
 * root window. Both atoms are looked up by name on Qt's own connection first; without xcb, a
 * connection or either atom, nothing is sent. No answer is awaited, so the caller does not learn
 * whether the request was honoured.
 */
#include "gui/shell/X11WindowState.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace kairu::x11 {

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // Sends the request and waits for its reply, so each lookup costs a round trip. xcb hands the
    // reply over as malloc'ed memory, hence std::free.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

void setSkipTaskbar(QWidget& window, bool skip)
{
    // Other platforms (offscreen among them) may offer the interface without an X connection.
    if (QGuiApplication::platformName() != u"xcb")
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    // EWMH's _NET_WM_STATE message to the root window.
    xcb_client_message_event_t event;
    // The zeroed data32[2] means no second state is changed by the same message.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window.winId());
    event.type = state;
    event.data.data32[0] = skip ? 1 : 0; // add or remove
    event.data.data32[1] = skipTaskbar;
    event.data.data32[3] = 1; // a normal application asks
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    // xcb queues requests; without the flush the message could sit in the buffer until something
    // else sends it.
    xcb_flush(connection);
}

} // namespace kairu::x11
