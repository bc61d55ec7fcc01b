/*
 * Decides from a URL's scheme and host whether a request may go there; addresses are recognised by
 * parsing the text, without a name lookup.
 */
#include "platform/network/TrustedAddress.h"

#include <QHostAddress>

namespace kairu {

bool isLoopbackHost(const QString& host)
{
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

bool isSecureOrLoopback(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"https" || (scheme == u"http" && isLoopbackHost(url.host()));
}

} // namespace kairu
