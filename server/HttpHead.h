#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>
#include <utility>

namespace kairu::server {

// The request line and header fields of an HTTP/1.x request, read before anything else touches the request:
// the websocket listener checks the token with it, the HTTP front checks the body's declared size.
struct HttpHead
{
    QByteArray method;
    QByteArray target;
    QByteArray version;
    QList<std::pair<QByteArray, QByteArray>> fields; // names in lower case, values trimmed

    // The first value of a field, or nothing.
    std::optional<QByteArray> field(QByteArrayView lowerCaseName) const;
    qsizetype count(QByteArrayView lowerCaseName) const;
};

// Where the body starts: just past the blank line that ends the head. -1 while the head is incomplete.
qsizetype headLength(QByteArrayView bytes);
// Reads a complete head (as delimited by headLength); nothing when it is not HTTP/1.x.
std::optional<HttpHead> parseHttpHead(QByteArrayView head);

} // namespace kairu::server
