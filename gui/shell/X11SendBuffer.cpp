#include "gui/shell/X11SendBuffer.h"

#include <QGuiApplication>
#include <sys/socket.h>
#include <xcb/xcb.h>

namespace kairu::x11 {

namespace {

// Two whole dial frames with the clock beside them, a quarter of which stays under the kernel's mark.
constexpr int displaySendBuffer = 1024 * 1024;

} // namespace

void widenSendBuffer(int socket, int bytes)
{
    int current = 0;
    socklen_t length = sizeof current;
    if (getsockopt(socket, SOL_SOCKET, SO_SNDBUF, &current, &length) != 0 || current >= bytes)
        return;
    // The kernel doubles what is asked for its own bookkeeping and caps it; a refusal leaves it as it was.
    setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
}

void widenDisplaySendBuffer()
{
    if (QGuiApplication::platformName() != u"xcb")
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection))
        return;
    widenSendBuffer(xcb_get_file_descriptor(connection), displaySendBuffer);
}

} // namespace kairu::x11
