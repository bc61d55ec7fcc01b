/*
 * Checks and takes apart the head of a proxy request, and writes the head that goes on to the
 * origin server. A caller collects bytes until headLength() gives a length, passes exactly that
 * many to parse(), and for a request other than CONNECT sends the result of forwarded(). parse()
 * gives up at the first irregularity instead of repairing it, so the later steps can rely on the
 * fields it fills. forwarded() needs originForm, which stays empty for a CONNECT.
 */
#include "platform/webfilter/HttpRequestHead.h"

#include <QUrl>

namespace kairu {

namespace {

// The characters HTTP allows in a method or field name; an empty name is no token.
bool isToken(const QByteArray& text)
{
    static constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && extra.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

bool isFieldValue(const QByteArray& text)
{
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Tab is the one control character let through. The cast keeps bytes from 0x80 up from
        // counting as negative, and so as control characters, where char is signed.
        if ((u < 0x20 && c != '\t') || u == 0x7f)
            return false;
    }
    return true;
}

bool isHopByHop(const QByteArray& name)
{
    const QByteArray n = name.toLower();
    // Fields that concern the link between browser and proxy. Transfer-Encoding is not among them:
    // the body is passed on as it came, so the field describing its framing must stay.
    return n == "connection" || n == "proxy-connection" || n == "keep-alive" || n == "proxy-authorization" ||
           n == "proxy-authenticate" || n == "te" || n == "trailer" || n == "upgrade";
}

// "host:port" of a CONNECT request, IPv6 addresses in brackets.
bool parseAuthority(const QByteArray& authority, QString& host, quint16& port)
{
    // The last colon separates the port, since an IPv6 address holds colons of its own:
    // "[::1]:443" splits at index 5.
    const qsizetype colon = authority.lastIndexOf(':');
    if (colon <= 0 || colon == authority.size() - 1)
        return false;
    bool ok = false;
    const uint number = authority.mid(colon + 1).toUInt(&ok);
    if (!ok || number == 0 || number > 65535)
        return false;
    const QUrl url(QStringLiteral("http://") + QString::fromLatin1(authority.left(colon)), QUrl::StrictMode);
    // The part before the port must be a bare host. In "a:1:2" the remaining "a:1" still has a
    // port and is refused, as are a path or user name.
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() || url.port() != -1 ||
        !url.userInfo().isEmpty())
        return false;
    host = url.host(QUrl::FullyEncoded);
    port = quint16(number);
    return true;
}

} // namespace

qsizetype HttpRequestHead::headLength(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    return end < 0 ? -1 : end + 4;
}

std::optional<HttpRequestHead> HttpRequestHead::parse(const QByteArray& head)
{
    if (head.size() > maxSize || !head.endsWith("\r\n\r\n"))
        return std::nullopt;
    // The final CR LF CR LF is cut off first, so the last line has no CR left to remove.
    const QList<QByteArray> lines = head.first(head.size() - 4).split('\n');
    HttpRequestHead result;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        // Every line but the last one kept its CR; a bare LF is refused.
        if (i + 1 < lines.size()) {
            if (!line.endsWith('\r'))
                return std::nullopt;
            line.chop(1);
        }
        if (line.contains('\r'))
            return std::nullopt;
        if (i == 0) {
            const QList<QByteArray> parts = line.split(' ');
            // Splitting at single spaces makes a doubled space yield a fourth, empty part, which
            // refuses the line.
            if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty() ||
                (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0"))
                return std::nullopt;
            result.method = parts[0];
            result.target = parts[1];
            result.version = parts[2];
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return std::nullopt;
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        // A continuation line starting with a space is refused too: it has no colon, or its name
        // contains that space and is no token.
        if (!isToken(name) || !isFieldValue(value))
            return std::nullopt;
        result.fields.append({name, value});
    }
    for (const char c : result.target) {
        const auto u = static_cast<unsigned char>(c);
        // Printable ASCII only, so the Latin-1 conversions of the target below lose nothing.
        if (u <= 0x20 || u >= 0x7f)
            return std::nullopt;
    }
    if (result.isConnect()) {
        if (!parseAuthority(result.target, result.host, result.port))
            return std::nullopt;
        return result;
    }
    const QUrl url(QString::fromLatin1(result.target), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"http" || url.host().isEmpty() || !url.userInfo().isEmpty() ||
        !result.target.toLower().startsWith("http://"))
        return std::nullopt;
    // 80 stands in when the address names no port; an explicit port 0 is refused.
    const int port = url.port(80);
    if (port <= 0 || port > 65535)
        return std::nullopt;
    result.host = url.host(QUrl::FullyEncoded);
    result.port = quint16(port);
    result.originForm = url.path(QUrl::FullyEncoded).toLatin1();
    if (result.originForm.isEmpty())
        result.originForm = "/";
    if (url.hasQuery())
        result.originForm += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    return result;
}

QByteArray HttpRequestHead::forwarded() const
{
    QByteArray out = method + ' ' + originForm + ' ' + version + "\r\n";
    for (const auto& [name, value] : fields)
        if (!isHopByHop(name))
            out += name + ": " + value + "\r\n";
    out += "Connection: close\r\n\r\n";
    return out;
}

} // namespace kairu
