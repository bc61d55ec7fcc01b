#pragma once

#include "platform/codable/EnumText.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace kairu {

enum class HTTPMethod { get, post, delete_, patch, put };
KAIRU_ENUM_TEXT(HTTPMethod, {HTTPMethod::get, "GET"}, {HTTPMethod::post, "POST"},
                {HTTPMethod::delete_, "DELETE"}, {HTTPMethod::patch, "PATCH"}, {HTTPMethod::put, "PUT"})

using HeaderFields = QList<QPair<QByteArray, QByteArray>>;

// One call of a server's HTTP API, as the client builds it.
class Endpoint
{
public:
    virtual ~Endpoint() = default;
    virtual std::unique_ptr<Endpoint> clone() const = 0;

    // Appended to the client's base address as it stands; it may carry a query.
    virtual QString path() const = 0;
    // Computed when asked, so a request carries the token stored at the moment it is built.
    virtual std::optional<HeaderFields> header() const = 0;
    virtual HTTPMethod method() const = 0;
    // The body as JSON bytes already encoded with the shared coder; sent only with POST and PUT.
    virtual std::optional<QByteArray> postData() const { return std::nullopt; }
    // A body given as an object, used when there is no `postData`; sent only with POST and PUT.
    virtual std::optional<QJsonObject> body() const { return std::nullopt; }
    // Query items for GET, DELETE and PATCH.
    virtual std::optional<QList<QPair<QString, QString>>> urlParams() const { return std::nullopt; }
    // The token refresh itself: a 403 to it is a failed refresh, never a reason for another one.
    virtual bool isTokenRefresh() const { return false; }

    // `baseURL` immediately followed by `path()`: nothing inserted, no slash added or removed. Nothing when
    // the joined text is not a URL.
    std::optional<QUrl> url(const QString& baseURL) const;
};

// An endpoint that says whether it is sent while nobody is signed in.
class AvoidExecuteNetworkRequestAvoidable
{
public:
    virtual ~AvoidExecuteNetworkRequestAvoidable() = default;
    virtual bool executeNetworkRequest() const = 0;
};

} // namespace kairu
