#pragma once

#include "app/account/types/ServerErrorPayload.h"
#include "platform/codable/CodingError.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace kairu {

// Why a server call failed. Descriptions are our own texts: the network library's texts quote the request's
// address, and some paths hold tokens.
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
        // The server was not reached, or stopped answering (the network library's error number in `code`).
        transport,
        // A reply that does not have the expected shape.
        decoding,
        // An address the client does not send to: not a URL, or plain http to another computer.
        refusedURL,
    };

    static const RequestError unauthorized;
    static const RequestError duplicateRequest;
    static const RequestError networkRequestAvoided;
    static const RequestError unknown;
    static RequestError not200(int code, std::optional<ServerErrorPayload> serverErrorPayload = std::nullopt,
                               std::optional<QByteArray> data = std::nullopt);
    static RequestError transport(int networkError);
    static RequestError decoding(CodingError error);
    static const RequestError refusedURL;

    Kind kind() const { return m_kind; }
    // The HTTP status of `not200`, the network library's error of `transport`; 0 for the other cases.
    int code() const { return m_code; }
    const std::optional<ServerErrorPayload>& serverErrorPayload() const { return m_serverErrorPayload; }
    const std::optional<QByteArray>& data() const { return m_data; }
    const std::optional<CodingError>& codingError() const { return m_codingError; }

    // The server's own message when it sent one; otherwise the case's text.
    QString localizedDescription() const;
    // For log lines: the kind and number only, never text from the server (it may quote an address).
    QString logDescription() const;

    friend bool operator==(const RequestError&, const RequestError&) = default;

private:
    explicit RequestError(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    int m_code = 0;
    std::optional<ServerErrorPayload> m_serverErrorPayload;
    std::optional<QByteArray> m_data;
    std::optional<CodingError> m_codingError;
};

inline const RequestError RequestError::unauthorized{Kind::unauthorized};
inline const RequestError RequestError::duplicateRequest{Kind::duplicateRequest};
inline const RequestError RequestError::networkRequestAvoided{Kind::networkRequestAvoided};
inline const RequestError RequestError::unknown{Kind::unknown};
inline const RequestError RequestError::refusedURL{Kind::refusedURL};

} // namespace kairu
