/*
 * Follows the front window of an X11 desktop and answers questions about its windows. The
 * constructor opens the connection, looks up the atoms and subscribes to property changes on the
 * root window; from then on the socket notifier drives readEvents(), which passes events to
 * handle(). A root change leads to a new check of the window manager or a new read of the front
 * window, and a title change on the front window updates the stored copy. The unavailability
 * reason doubles as the state flag: while it is set, no front window is reported and the client
 * list is empty. Reads wait for the server's reply.
 */
#include "platform/windowlist/X11WindowList.h"

#include <QLoggingCategory>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb_icccm.h>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcWindowList, "kairu.windowlist")

// Longest property read, in 32-bit units: ids and titles are far shorter, a hostile window's are cut here.
constexpr uint32_t propertyLimit = 1024;

// Waits for the server's answer. The 0 asks the server to create the atom if it does not exist
// yet, so XCB_ATOM_NONE comes back when the request itself fails; readUtf8() treats that as a
// property with no text.
xcb_atom_t intern(xcb_connection_t* connection, const char* name)
{
    auto* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Sets this connection's event mask on the window, replacing the one it had there; other clients'
// masks are untouched. The request is unchecked, so an error for a vanished window arrives in the
// event queue, where handle() ignores it.
void selectProperties(xcb_connection_t* connection, xcb_window_t window, uint32_t mask)
{
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
}

} // namespace

X11WindowList::X11WindowList(const QByteArray& display, QObject* parent) : QObject(parent)
{
    // xcb_connect returns an object even when it fails, so success is tested through the error
    // state, and the destructor disconnects in both cases.
    m_connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(m_connection)) {
        const QByteArray name = display.isEmpty() ? qgetenv("DISPLAY") : display;
        setUnavailable(name.isEmpty()
                           ? QStringLiteral("No X11 display: the desktop runs neither X11 nor XWayland.")
                           : QStringLiteral("The X11 display %1 cannot be opened.").arg(QString::fromUtf8(name)));
        return;
    }
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(m_connection, &m_ewmh);
    m_ewmhReady = cookies && xcb_ewmh_init_atoms_replies(&m_ewmh, cookies, nullptr);
    if (!m_ewmhReady) {
        setUnavailable(QStringLiteral("The X11 display does not answer."));
        return;
    }
    m_root = m_ewmh.screens[0]->root;
    m_gtkApplicationId = intern(m_connection, "_GTK_APPLICATION_ID");
    m_kdeDesktopFile = intern(m_connection, "_KDE_NET_WM_DESKTOP_FILE");
    m_wmChangeState = intern(m_connection, "WM_CHANGE_STATE");
    // Subscribed before the first reads, so a change that happens between a read and the event
    // loop still arrives as an event.
    selectProperties(m_connection, m_root, XCB_EVENT_MASK_PROPERTY_CHANGE);
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11WindowList::readEvents);
    // No reason is set yet, so isAvailable() already holds and a successful check counts as no
    // change. It therefore does not read the front window itself, and the next call has to.
    checkWindowManager();
    readActiveWindow();
    xcb_flush(m_connection);
    readEvents(); // replies may have brought events along, which the socket will not announce again
}

X11WindowList::~X11WindowList()
{
    // The notifier watches the connection's descriptor, so it goes before xcb_disconnect closes
    // that descriptor.
    m_notifier.reset();
    if (m_ewmhReady)
        xcb_ewmh_connection_wipe(&m_ewmh);
    if (m_connection)
        xcb_disconnect(m_connection);
}

// Repeating the current reason is silent, while moving from one reason to another is announced.
// The reason is stored before the signals go out, so a listener that asks isAvailable() gets the
// new answer, and activeWindowChanged precedes availabilityChanged.
void X11WindowList::setUnavailable(const QString& reason)
{
    if (m_unavailableReason == reason)
        return;
    m_unavailableReason = reason;
    qCInfo(lcWindowList).noquote() << "window list unavailable:" << reason;
    if (m_active) {
        m_active.reset();
        Q_EMIT activeWindowChanged();
    }
    Q_EMIT availabilityChanged();
}

void X11WindowList::checkWindowManager()
{
    // An EWMH window manager names a window of its own on the root, and that window names itself.
    xcb_window_t check = XCB_WINDOW_NONE;
    xcb_window_t self = XCB_WINDOW_NONE;
    const bool named = xcb_ewmh_get_supporting_wm_check_reply(
        &m_ewmh, xcb_ewmh_get_supporting_wm_check(&m_ewmh, m_root), &check, nullptr);
    // The root's property can outlive the window manager that set it, so the named window must
    // still exist and point to itself. The second question is skipped when the first gave no
    // window.
    const bool confirmed = named && check != XCB_WINDOW_NONE &&
                           xcb_ewmh_get_supporting_wm_check_reply(
                               &m_ewmh, xcb_ewmh_get_supporting_wm_check(&m_ewmh, check), &self, nullptr) &&
                           self == check;
    // Taken before the reason is cleared, since clearing it is what makes isAvailable() true.
    const bool wasAvailable = isAvailable();
    if (!confirmed) {
        setUnavailable(QStringLiteral("The desktop's window manager does not list its windows (EWMH)."));
        return;
    }
    // Must come before readActiveWindow(), which reports no window while a reason is set.
    m_unavailableReason.clear();
    if (!wasAvailable) {
        Q_EMIT availabilityChanged();
        readActiveWindow();
    }
}

// Drains the queue without blocking. handle() may wait for replies, and events that arrive during
// that wait are queued inside xcb, so the loop runs until the queue is empty.
void X11WindowList::readEvents()
{
    if (!m_connection)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        handle(*event);
        std::free(event);
    }
    // A null event means either an empty queue or a lost connection; the error state tells them
    // apart.
    if (xcb_connection_has_error(m_connection)) {
        m_notifier.reset();
        setUnavailable(QStringLiteral("The X11 display closed."));
        return;
    }
    // Sends requests that handle() queued without waiting for a reply, such as a changed event
    // mask.
    xcb_flush(m_connection);
}

void X11WindowList::handle(const xcb_generic_event_t& event)
{
    // The top bit marks events sent by another client through SendEvent; masking it lets those
    // match too.
    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return; // errors of requests on windows that went away meanwhile are expected
    const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    if (change.window == m_root) {
        if (change.atom == m_ewmh._NET_SUPPORTING_WM_CHECK)
            checkWindowManager();
        else if (change.atom == m_ewmh._NET_ACTIVE_WINDOW && isAvailable())
            readActiveWindow();
        return;
    }
    // A window that has just left the front may still have events queued, so the id is compared
    // with the current one.
    if (m_active && change.window == m_active->id &&
        (change.atom == m_ewmh._NET_WM_NAME || change.atom == XCB_ATOM_WM_NAME)) {
        // Reads the title as it is now, not as it was at the event, so several queued changes can
        // end in one signal.
        const QString title = readTitle(change.window);
        if (title != m_active->title) {
            m_active->title = title;
            Q_EMIT activeTitleChanged();
        }
    }
}

void X11WindowList::readActiveWindow()
{
    xcb_window_t active = XCB_WINDOW_NONE;
    if (!isAvailable() ||
        !xcb_ewmh_get_active_window_reply(&m_ewmh, xcb_ewmh_get_active_window(&m_ewmh, 0), &active, nullptr))
        active = XCB_WINDOW_NONE;
    // XCB_WINDOW_NONE stands for no front window on both sides, so going from none to none returns
    // early as well. The root is spared below when the old mask is dropped, because clearing it
    // there would end the watch on the window manager.
    const quint32 previous = m_active ? m_active->id : quint32(XCB_WINDOW_NONE);
    if (active == previous)
        return;
    // Only the front window's title is followed.
    if (previous != XCB_WINDOW_NONE && previous != m_root)
        selectProperties(m_connection, previous, XCB_EVENT_MASK_NO_EVENT);
    if (active == XCB_WINDOW_NONE) {
        m_active.reset();
    } else {
        // Selected before the properties are read: a title that changes during the read still
        // brings an event, and handle() reads it again.
        selectProperties(m_connection, active, XCB_EVENT_MASK_PROPERTY_CHANGE);
        m_active = describe(active);
    }
    Q_EMIT activeWindowChanged();
}

QList<quint32> X11WindowList::clientWindows() const
{
    QList<quint32> windows;
    if (!isAvailable())
        return windows;
    xcb_ewmh_get_windows_reply_t list;
    // The casts are needed because the library takes a non-const connection. The reply is filled
    // in on success alone, so the list is read and wiped inside this branch.
    if (xcb_ewmh_get_client_list_reply(const_cast<xcb_ewmh_connection_t*>(&m_ewmh),
                                       xcb_ewmh_get_client_list(const_cast<xcb_ewmh_connection_t*>(&m_ewmh), 0),
                                       &list, nullptr)) {
        for (uint32_t i = 0; i < list.windows_len; ++i)
            windows.append(list.windows[i]);
        xcb_ewmh_get_windows_reply_wipe(&list);
    }
    return windows;
}

QString X11WindowList::readUtf8(quint32 window, xcb_atom_t property) const
{
    if (property == XCB_ATOM_NONE)
        return {};
    // Reads at most 1024 units of 4 bytes, that is 4096 bytes, from the start of the property and
    // accepts whatever type it has.
    auto* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, propertyLimit),
        nullptr);
    QString text;
    // Text properties hold 8-bit items; other formats are numbers and give an empty string. The
    // text ends at the first NUL, so the bytes of "ab", NUL, "cd" read as "ab".
    if (reply && reply->format == 8) {
        const int length = xcb_get_property_value_length(reply);
        const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply));
        text = QString::fromUtf8(bytes, qstrnlen(bytes, size_t(length)));
    }
    std::free(reply);
    return text;
}

QString X11WindowList::readTitle(quint32 window) const
{
    QString title = readUtf8(window, m_ewmh._NET_WM_NAME);
    if (!title.isEmpty())
        return title;
    xcb_icccm_get_text_property_reply_t name;
    if (xcb_icccm_get_wm_name_reply(m_connection, xcb_icccm_get_wm_name(m_connection, window), &name, nullptr)) {
        // ICCCM defines STRING as Latin-1; other encodings are read as UTF-8.
        title = name.encoding == XCB_ATOM_STRING ? QString::fromLatin1(name.name, name.name_len)
                                                 : QString::fromUtf8(name.name, name.name_len);
        xcb_icccm_get_text_property_reply_wipe(&name);
    }
    return title;
}

// Makes several round trips to the server. The reads are independent, so a property that is
// absent, or a window that closes midway, leaves the defaults in those fields while the id stays
// set.
X11Window X11WindowList::describe(quint32 window) const
{
    X11Window result;
    result.id = window;
    if (!m_ewmhReady)
        return result;
    auto* ewmh = const_cast<xcb_ewmh_connection_t*>(&m_ewmh);
    uint32_t pid = 0;
    if (xcb_ewmh_get_wm_pid_reply(ewmh, xcb_ewmh_get_wm_pid(ewmh, window), &pid, nullptr))
        result.processId = pid;
    xcb_icccm_get_wm_class_reply_t wmClass;
    if (xcb_icccm_get_wm_class_reply(m_connection, xcb_icccm_get_wm_class(m_connection, window), &wmClass,
                                     nullptr)) {
        result.instanceName = QString::fromUtf8(wmClass.instance_name);
        result.className = QString::fromUtf8(wmClass.class_name);
        xcb_icccm_get_wm_class_reply_wipe(&wmClass);
    }
    result.gtkApplicationId = readUtf8(window, m_gtkApplicationId);
    result.kdeDesktopFile = readUtf8(window, m_kdeDesktopFile);
    result.title = readTitle(window);
    return result;
}

void X11WindowList::iconify(quint32 window)
{
    if (!isAvailable())
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    // The message names the window to iconify but is sent to the root, where the window manager
    // listens through its substructure redirect.
    message.window = window;
    message.type = m_wmChangeState;
    message.data.data32[0] = XCB_ICCCM_WM_STATE_ICONIC;
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // No reply is awaited here, so without the flush the request could stay in the output buffer.
    xcb_flush(m_connection);
}

} // namespace kairu
