/*
 * Builds the refusals the server sends and turns them into bytes. Each factory pairs a status with
 * fixed or caller-supplied text; body() makes the JSON object and bodyBytes() serialises it
 * compactly. refusalResponse() goes one step further and wraps those bytes in a raw HTTP response,
 * taking the status line from reasonPhrase().
 */
#include "server/ApiError.h"

#include <QJsonDocument>

namespace kairu::server {

QJsonObject ApiError::body() const
{
    QJsonObject object{{QStringLiteral("message"), message}};
    // An empty detail leaves the key out instead of sending "", so badRequest("x") becomes
    // {"message":"x"}.
    if (!detail.isEmpty())
        object.insert(QStringLiteral("detail"), detail);
    return object;
}

QByteArray ApiError::bodyBytes() const
{
    return QJsonDocument(body()).toJson(QJsonDocument::Compact);
}

ApiError ApiError::badRequest(QString message, QString detail)
{
    return {400, std::move(message), std::move(detail)};
}

ApiError ApiError::unauthorized(QString message)
{
    return {401, std::move(message), {}};
}

ApiError ApiError::tokenExpired()
{
    return {403, QStringLiteral("Access token expired"),
            QStringLiteral("Refresh the access token and try again")};
}

ApiError ApiError::notFound(QString message)
{
    return {404, std::move(message), {}};
}

ApiError ApiError::methodNotAllowed()
{
    return {405, QStringLiteral("Method not allowed"), {}};
}

ApiError ApiError::accountDeleted()
{
    return {410, QStringLiteral("Account deleted"), QStringLiteral("This account no longer exists")};
}

ApiError ApiError::lengthRequired()
{
    return {411, QStringLiteral("Content-Length required"),
            QStringLiteral("Bodies are accepted only with a Content-Length header")};
}

ApiError ApiError::tooLarge(qint64 limit)
{
    return {413, QStringLiteral("Body too large"), QStringLiteral("At most %1 bytes").arg(limit)};
}

ApiError ApiError::tooManyAttempts(QString detail)
{
    return {429, QStringLiteral("Too many wrong codes"), std::move(detail)};
}

ApiError ApiError::headTooLarge()
{
    return {431, QStringLiteral("Request header too large"), {}};
}

ApiError ApiError::internal()
{
    return {500, QStringLiteral("Internal server error"), {}};
}

// Covers 200 and the statuses of the factories above; 500 is served by the default. A factory with
// a new status needs its own case here, or its status line would read "Internal Server Error".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 410:
        return "Gone";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Internal Server Error";
    }
}

QByteArray refusalResponse(const ApiError& error)
{
    // Serialised once and kept, because Content-Length must count exactly the bytes that follow
    // the blank line: size() is in UTF-8 bytes, not characters.
    const QByteArray body = error.bodyBytes();
    return "HTTP/1.1 " + QByteArray::number(error.status) + ' ' + reasonPhrase(error.status) +
           "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace kairu::server
