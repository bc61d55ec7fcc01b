#pragma once

#include <QString>
#include <QUrl>

namespace kairu {

// Whether the host is this machine ("localhost" or a loopback address).
bool isLoopbackHost(const QString& host);

// Whether a request may go to `url`: https anywhere, plain http only to this machine, where nobody between
// could read or change it.
bool isSecureOrLoopback(const QUrl& url);

} // namespace kairu
