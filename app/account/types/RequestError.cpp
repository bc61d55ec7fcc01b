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

QString RequestError::localizedDescription() const
{
    switch (m_kind) {
    case Kind::not200:
        if (m_serverErrorPayload)
            return m_serverErrorPayload->message;
        break;
    case Kind::unauthorized:
        return QStringLiteral("Unauthorized error");
    case Kind::duplicateRequest:
        return QStringLiteral("Duplicate request");
    case Kind::networkRequestAvoided:
        return QStringLiteral("Network request avoided");
    case Kind::unknown:
        break;
    }
    return localizedString(QStringLiteral("$unknown_error_occurred"));
}

} // namespace kairu
