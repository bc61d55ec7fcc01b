/*
 * Builds the errors that carry details and turns an error into text for two audiences. The
 * factories start from a bare kind and fill in only the fields that belong to it. The user's text
 * may be the server's own message, while the log text is limited to fixed wording and numbers.
 */
#include "app/account/types/RequestError.h"

#include "app/model/Localization.h"

namespace kairu {

RequestError RequestError::not200(int code, std::optional<ServerErrorPayload> serverErrorPayload,
                                  std::optional<QByteArray> data)
{
    RequestError error(Kind::not200);
    error.m_code = code;
    error.m_serverErrorPayload = std::move(serverErrorPayload);
    error.m_data = std::move(data);
    return error;
}

RequestError RequestError::transport(int networkError)
{
    RequestError error(Kind::transport);
    error.m_code = networkError;
    return error;
}

RequestError RequestError::decoding(CodingError codingError)
{
    RequestError error(Kind::decoding);
    error.m_codingError = std::move(codingError);
    return error;
}

// The kinds that leave the switch borrow the user's text, which for them is fixed wording. not200
// must be answered here, as localizedDescription would return the server's message; a new kind
// that carries outside text needs its own case too.
QString RequestError::logDescription() const
{
    switch (m_kind) {
    case Kind::not200:
        return QStringLiteral("status %1").arg(m_code);
    case Kind::transport:
        return QStringLiteral("network error %1").arg(m_code);
    case Kind::decoding:
        return QStringLiteral("reply not readable");
    case Kind::unauthorized:
    case Kind::duplicateRequest:
    case Kind::networkRequestAvoided:
    case Kind::unknown:
    case Kind::refusedURL:
        break;
    }
    return localizedDescription();
}

QString RequestError::localizedDescription() const
{
    switch (m_kind) {
    case Kind::not200:
        // The message is returned as it is, even when empty; without a payload the general text at
        // the end is used.
        if (m_serverErrorPayload)
            return m_serverErrorPayload->message;
        break;
    case Kind::unauthorized:
        return QStringLiteral("Unauthorized error");
    case Kind::duplicateRequest:
        return QStringLiteral("Duplicate request");
    case Kind::networkRequestAvoided:
        return QStringLiteral("Network request avoided");
    case Kind::transport:
        return QStringLiteral("The server could not be reached");
    case Kind::decoding:
        return QStringLiteral("The server's reply could not be read");
    case Kind::refusedURL:
        return QStringLiteral("The server address is not a secure address");
    case Kind::unknown:
        break;
    }
    return localizedString(QStringLiteral("$unknown_error_occurred"));
}

} // namespace kairu
