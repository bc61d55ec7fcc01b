#pragma once

#include "app/account/types/ServerErrorPayload.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace kairu {

// Why a server call failed. The account issue decodes the server's answers into it.
class RequestError
{
public:
    enum class Kind {
        // An HTTP status other than 200, with the server's explanation when its body held one.
        not200,
        unauthorized,
        duplicateRequest,
        // The call was not made at all: this build has no server to call.
        networkRequestAvoided,
        unknown,
    };

    static const RequestError unauthorized;
    static const RequestError duplicateRequest;
    static const RequestError networkRequestAvoided;
    static const RequestError unknown;
    static RequestError not200(int code, std::optional<ServerErrorPayload> serverErrorPayload = std::nullopt,
                               std::optional<QByteArray> data = std::nullopt);

    Kind kind() const { return m_kind; }
    // The HTTP status of `not200`; 0 for the other cases.
    int code() const { return m_code; }
    const std::optional<ServerErrorPayload>& serverErrorPayload() const { return m_serverErrorPayload; }
    const std::optional<QByteArray>& data() const { return m_data; }

    // The server's own message when it sent one; otherwise the case's text.
    QString localizedDescription() const;

    friend bool operator==(const RequestError&, const RequestError&) = default;

private:
    explicit RequestError(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    int m_code = 0;
    std::optional<ServerErrorPayload> m_serverErrorPayload;
    std::optional<QByteArray> m_data;
};

inline const RequestError RequestError::unauthorized{Kind::unauthorized};
inline const RequestError RequestError::duplicateRequest{Kind::duplicateRequest};
inline const RequestError RequestError::networkRequestAvoided{Kind::networkRequestAvoided};
inline const RequestError RequestError::unknown{Kind::unknown};

} // namespace kairu
