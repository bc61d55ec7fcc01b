#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace kairu {

// The head of a request a browser sends its proxy, read strictly: a request line "METHOD target HTTP/1.x",
// then "Name: value" lines, each ending in CR LF, then an empty line. Only the two forms a proxy is asked for are
// taken: CONNECT with "host:port", and any other method with an absolute "http://" address.
struct HttpRequestHead
{
    static constexpr qsizetype maxSize = 64 * 1024;

    QByteArray method;
    QByteArray target;
    QByteArray version;
    QList<QPair<QByteArray, QByteArray>> fields; // names as sent, values trimmed
    // Where the request goes: the host (as the request names it), the port, and for a forwarded request the
    // path and query the origin server is sent.
    QString host;
    quint16 port = 0;
    QByteArray originForm;

    bool isConnect() const { return method == "CONNECT"; }

    // The length of the head at the start of `bytes`, its empty line included; -1 while it is incomplete.
    static qsizetype headLength(const QByteArray& bytes);
    // None when the head is malformed or asks for anything but the two forms above.
    static std::optional<HttpRequestHead> parse(const QByteArray& head);
    // The head sent on to the origin server: origin-form target, no proxy or hop-by-hop fields, and
    // "Connection: close", so the exchange ends with the server's answer.
    QByteArray forwarded() const;
};

} // namespace kairu
