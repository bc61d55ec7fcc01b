#pragma once

namespace kairu::x11 {

// Room in the display connection's socket for a whole repaint of the running dial. Without shared-memory
// images (see makeApplication) a repaint goes to the X server through the socket, and the program waits
// for the server to drain it before its next request once a quarter of the socket's buffer is in flight:
// the default buffer holds the dial's 100 KB frame only with that wait, an extra wake-up every second. The
// system caps what is granted (net.core.wmem_max). Nothing on other window systems.
void widenDisplaySendBuffer();

// The same for any socket: asks for `bytes` of send buffer when it has less.
void widenSendBuffer(int socket, int bytes);

} // namespace kairu::x11
