/*
 * Plays a minimal EWMH window manager over its own xcb connection, by writing properties on the
 * root window and on the client windows it creates. The constructor only connects and finds the
 * root; start() announces the manager. The client list lives in m_clients, and adding or removing
 * a window rewrites the whole root property from it. Public calls that change the display end in a
 * round trip, so another connection can read the new state as soon as they return.
 */
#include "FakeEwmhWindowManager.h"

#include <cstdlib>
#include <cstring>

namespace kairu::test {

FakeEwmhWindowManager::FakeEwmhWindowManager(const QByteArray& display)
    : m_connection(xcb_connect(display.constData(), nullptr))
{
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

FakeEwmhWindowManager::~FakeEwmhWindowManager()
{
    xcb_disconnect(m_connection);
}

xcb_atom_t FakeEwmhWindowManager::atom(const char* name)
{
    // The 0 (only_if_exists) makes the server create a name it does not know yet. Nothing is
    // cached, so each call costs a round trip.
    auto* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

void FakeEwmhWindowManager::setWindows(xcb_window_t window, xcb_atom_t property, const QList<xcb_window_t>& windows)
{
    // Format 32 makes the length a count of windows, not bytes. An empty list leaves the property
    // present with no elements.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_WINDOW, 32,
                        uint32_t(windows.size()), windows.constData());
}

void FakeEwmhWindowManager::setText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const QByteArray& text)
{
    // The length is passed explicitly, so NUL bytes inside the text survive, which WM_CLASS relies
    // on.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, type, 8, uint32_t(text.size()),
                        text.constData());
}

void FakeEwmhWindowManager::start()
{
    // This mask also brings in client messages sent to the root for its manager, which
    // iconifyRequests() reads. X lets only one client at a time select it on a window.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    m_check = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_check, m_root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
    // The check window names itself and the root names it too, so a client can tell a live manager
    // from a stale root property.
    setWindows(m_check, check, {m_check});
    setText(m_check, atom("_NET_WM_NAME"), atom("UTF8_STRING"), "test manager");
    const QList<xcb_atom_t> supported{atom("_NET_ACTIVE_WINDOW"), atom("_NET_CLIENT_LIST"), atom("_NET_WM_PID"),
                                      atom("_NET_WM_NAME")};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32,
                        uint32_t(supported.size()), supported.constData());
    publishClients();
    activate(XCB_WINDOW_NONE);
    // Written last, so a client that finds the manager through the root finds the other properties
    // already set.
    setWindows(m_root, check, {m_check});
    sync();
}

void FakeEwmhWindowManager::sync()
{
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void FakeEwmhWindowManager::publishClients()
{
    setWindows(m_root, atom("_NET_CLIENT_LIST"), m_clients);
}

xcb_window_t FakeEwmhWindowManager::addWindow(const Client& client)
{
    const xcb_window_t window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    if (client.processId != 0)
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL,
                            32, 1, &client.processId);
    // WM_CLASS is two NUL-ended strings, instance then class: "term" and "Term" give 10 bytes. An
    // empty one still keeps its NUL.
    if (!client.instanceName.isEmpty() || !client.className.isEmpty())
        setText(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                client.instanceName + '\0' + client.className + '\0');
    if (!client.gtkApplicationId.isEmpty())
        setText(window, atom("_GTK_APPLICATION_ID"), atom("UTF8_STRING"), client.gtkApplicationId);
    if (!client.kdeDesktopFile.isEmpty())
        setText(window, atom("_KDE_NET_WM_DESKTOP_FILE"), atom("UTF8_STRING"), client.kdeDesktopFile);
    setTitle(window, client.title);
    // Listed only once its properties are set, so a client reacting to the new list can read them.
    m_clients.append(window);
    publishClients();
    sync();
    return window;
}

void FakeEwmhWindowManager::removeWindow(xcb_window_t window)
{
    // Delisted before it is destroyed, so the published list does not name a dead window.
    m_clients.removeAll(window);
    publishClients();
    xcb_destroy_window(m_connection, window);
    sync();
}

void FakeEwmhWindowManager::activate(xcb_window_t window)
{
    setWindows(m_root, atom("_NET_ACTIVE_WINDOW"), {window});
    sync();
}

void FakeEwmhWindowManager::setTitle(xcb_window_t window, const QString& title)
{
    setText(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), title.toUtf8());
    sync();
}

const QList<xcb_window_t>& FakeEwmhWindowManager::iconifyRequests()
{
    // The round trip in atom() also pulls in events the server sent before its reply, so the
    // non-blocking poll below finds them queued.
    const xcb_atom_t changeState = atom("WM_CHANGE_STATE");
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // The top bit marks events made with SendEvent: a sent client message arrives as 161, and
        // 161 & 0x7f is 33, XCB_CLIENT_MESSAGE.
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // IconicState, as ICCCM's minimise request carries it.
            if (message->type == changeState && message->format == 32 && message->data.data32[0] == 3)
                m_iconified.append(message->window);
        }
        std::free(event);
    }
    // The list accumulates over calls and keeps repeated requests for the same window.
    return m_iconified;
}

} // namespace kairu::test
