#include "server/LegacyUpload.h"

#include "server/StrictJson.h"

#include <QJsonArray>

namespace kairu::server {

tl::expected<QList<QJsonObject>, ApiError> legacyEntriesFromBody(const QByteArray& body)
{
    auto json = parseJson(body, QStringLiteral("The legacy upload"));
    if (!json)
        return tl::unexpected(json.error());
    if (!json->isArray())
        return tl::unexpected(ApiError::badRequest(QStringLiteral("The legacy upload must be a JSON array")));
    const QJsonArray array = json->toArray();
    QList<QJsonObject> entries;
    entries.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString where = QStringLiteral("[%1]").arg(i);
        if (!array[i].isObject())
            return tl::unexpected(ApiError::badRequest(QStringLiteral("%1 must be an object").arg(where)));
        const QJsonObject entry = array[i].toObject();
        if (auto checked = checkMembers(entry,
                                        {{"local_event_id", JsonKind::stringOrNull},
                                         {"origin_event_id", JsonKind::stringOrNull},
                                         {"object_id", JsonKind::stringOrNull},
                                         {"type", JsonKind::stringOrNull},
                                         {"payload", JsonKind::stringOrNull}},
                                        where);
            !checked)
            return tl::unexpected(checked.error());
        entries.append(entry);
    }
    return entries;
}

} // namespace kairu::server
