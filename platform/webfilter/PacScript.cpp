/*
 * Builds the text of a PAC script from the host rules. The entries become two JavaScript arrays,
 * exact hosts and domains with their sub-domains, which listed() in the script searches;
 * FindProxyForURL then picks proxy or direct by the mode. The script repeats the matching of
 * HostRules in JavaScript, so a change to the matching there has to be made here as well.
 */
#include "platform/webfilter/PacScript.h"

#include "platform/webfilter/HostRules.h"

#include <QStringList>

namespace kairu {

namespace {

// Hosts are letters, digits, "-" and "." only (HostRules keeps no other), so they go into the text unquoted.
QString arrayOf(const HostRules& rules, bool withSubdomains)
{
    QStringList hosts;
    for (const HostRules::Entry& entry : rules.entries())
        if (entry.withSubdomains == withSubdomains)
            hosts << u'"' + entry.host + u'"';
    // Without matching entries this gives "[]", which the script's searches handle as no match.
    return u'[' + hosts.join(QStringLiteral(", ")) + u']';
}

} // namespace

QString makePacScript(const HostRules& rules, quint16 port)
{
    const QString proxy = QStringLiteral("PROXY 127.0.0.1:%1; DIRECT").arg(port);
    const bool deny = rules.mode() == HostRules::Mode::deny;
    QString text;
    text += QStringLiteral("// Written by Kairu for a blocking phase; removed when it ends.\n");
    text += QStringLiteral("var hosts = %1;\n").arg(arrayOf(rules, false));
    text += QStringLiteral("var domains = %1;\n").arg(arrayOf(rules, true));
    text += QStringLiteral("function listed(host) {\n"
                           "    if (hosts.indexOf(host) >= 0)\n"
                           "        return true;\n"
                           "    for (var i = 0; i < domains.length; i++)\n"
                           "        if (host === domains[i] || dnsDomainIs(host, \".\" + domains[i]))\n"
                           "            return true;\n"
                           "    return false;\n"
                           "}\n");
    // Lower-casing and dropping a trailing dot bring the browser's host into the form of the
    // entries; "Example.com." would otherwise miss "example.com".
    text += QStringLiteral("function FindProxyForURL(url, host) {\n"
                           "    host = host.toLowerCase();\n"
                           "    if (host.charAt(host.length - 1) === \".\")\n"
                           "        host = host.substring(0, host.length - 1);\n");
    if (deny) {
        text += QStringLiteral("    return listed(host) ? \"%1\" : \"DIRECT\";\n").arg(proxy);
    } else {
        // An allow list must name this machine's own addresses explicitly, or local pages would go
        // to the proxy. The IPv6 address is compared with and without brackets to cover both
        // spellings.
        text += QStringLiteral(
                    "    if (listed(host) || host === \"localhost\" || dnsDomainIs(host, \".localhost\") ||\n"
                    "        host === \"::1\" || host === \"[::1]\" || shExpMatch(host, \"127.*\"))\n"
                    "        return \"DIRECT\";\n"
                    "    return \"%1\";\n")
                    .arg(proxy);
    }
    text += QStringLiteral("}\n");
    return text;
}

} // namespace kairu
