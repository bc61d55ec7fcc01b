#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace kairu::server {

// A refused request: the HTTP status (or the websocket close code it maps to) and the error payload the app
// reads, {"message"} plus "detail" when there is one.
struct ApiError
{
    int status = 500;
    QString message;
    QString detail;

    QJsonObject body() const;
    QByteArray bodyBytes() const;

    static ApiError badRequest(QString message, QString detail = {});
    static ApiError unauthorized(QString message = QStringLiteral("Unauthorized"));
    static ApiError tokenExpired();
    static ApiError notFound(QString message = QStringLiteral("Not found"));
    static ApiError methodNotAllowed();
    static ApiError accountDeleted();
    static ApiError lengthRequired();
    static ApiError tooLarge(qint64 limit);
    static ApiError tooManyAttempts(QString detail);
    static ApiError headTooLarge();
    static ApiError internal();

    friend bool operator==(const ApiError&, const ApiError&) = default;
};

// The standard reason phrase of an HTTP status ("Payload Too Large").
QByteArray reasonPhrase(int status);

// A complete HTTP/1.1 response that refuses a request and closes the connection, for the places that answer
// before any HTTP machinery has seen the request.
QByteArray refusalResponse(const ApiError& error);

} // namespace kairu::server
