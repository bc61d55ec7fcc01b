#pragma once

#include <QString>

namespace kairu {

class HostRules;

// The proxy auto-config script of a blocking phase: the hosts the rules refuse go to the filtering proxy on
// 127.0.0.1:`port`, every other host goes direct. A deny list sends only its hosts to the proxy; an allow list
// sends everything but its hosts and this machine's. Each proxy line ends in "DIRECT", so a browser whose
// proxy is gone (Kairu killed) goes direct instead of failing: the network is never cut.
QString makePacScript(const HostRules& rules, quint16 port);

} // namespace kairu
