/*
 * Turns weekly notification requests into a versioned JSON document and back, and keeps that
 * document on disk. Saving encodes on the calling thread and hands the finished bytes to a
 * one-thread pool, so the worker shares no request data with the caller. Loading runs on the
 * calling thread and takes everything or nothing: one bad entry fails the whole decode, and the
 * file is then moved out of the way. Neither direction waits for the other, so a load during a
 * pending save may read the earlier content.
 */
#include "platform/notifications/NotificationScheduleFile.h"

#include "platform/files/PrivateFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcSchedule, "kairu.notifications")

constexpr int kVersion = 1;

// Every field must be there with its type, so a file from elsewhere is refused rather than half read.
tl::expected<NotificationRequest, QString> requestFromJson(const QJsonValue& value)
{
    // A value that is not an object becomes an empty one here and fails at the first key below.
    const QJsonObject o = value.toObject();
    for (const char* key : {"identifier", "title", "body", "sound", "category"})
        if (!o.value(QLatin1StringView(key)).isString())
            return tl::unexpected(QStringLiteral("\"%1\" is not a text").arg(QLatin1StringView(key)));
    for (const char* key : {"weekday", "hour", "minute"})
        if (!o.value(QLatin1StringView(key)).isDouble())
            return tl::unexpected(QStringLiteral("\"%1\" is not a number").arg(QLatin1StringView(key)));
    if (!o.value(u"userInfo").isObject())
        return tl::unexpected(QStringLiteral("\"userInfo\" is not an object"));
    // Optional: files written before the bound existed have none. Written in UTC, read in any offset, and
    // kept to years that text writes back as it reads.
    QDateTime notBefore;
    // Only a missing key counts as no bound. A null is present, reads as an empty text and is
    // refused as a date.
    if (const QJsonValue bound = o.value(u"notBefore"); !bound.isUndefined()) {
        notBefore = QDateTime::fromString(bound.toString(), Qt::ISODateWithMs).toUTC();
        // The year is checked after the conversion to UTC: 9999-12-31T23:30:00-01:00 becomes half
        // past midnight in year 10000 and is refused.
        if (!notBefore.isValid() || notBefore.date().year() < 1970 || notBefore.date().year() > 9999)
            return tl::unexpected(QStringLiteral("\"notBefore\" is not a date"));
    }
    // `toInt` gives its default for a number that is not whole, so an hour of 9.5 becomes -1 and
    // `isValid` refuses it instead of rounding it.
    const WeeklyTrigger trigger{o.value(u"weekday").toInt(-1), o.value(u"hour").toInt(-1),
                                o.value(u"minute").toInt(-1), notBefore};
    const QString identifier = o.value(u"identifier").toString();
    if (!trigger.isValid() || identifier.isEmpty())
        return tl::unexpected(QStringLiteral("a request has no identifier or an impossible time"));
    return NotificationRequest{identifier,
                               {o.value(u"title").toString(), o.value(u"body").toString(),
                                o.value(u"sound").toString(), o.value(u"category").toString(),
                                o.value(u"userInfo").toObject().toVariantMap()},
                               trigger};
}

} // namespace

NotificationScheduleFile::NotificationScheduleFile(QString path) : m_path(std::move(path))
{
    // With a single thread the writes run in the order of the `save` calls, so the last list saved
    // is the one left on disk.
    m_writer.setMaxThreadCount(1);
}

NotificationScheduleFile::~NotificationScheduleFile()
{
    m_writer.waitForDone();
}

QByteArray NotificationScheduleFile::encode(const QList<NotificationRequest>& requests)
{
    QJsonArray list;
    for (const NotificationRequest& request : requests) {
        const auto* weekly = std::get_if<WeeklyTrigger>(&request.trigger);
        // Requests shown at once or after an interval are left out without an error, so a decoded
        // list can be shorter than the encoded one.
        if (!weekly)
            continue;
        // `userInfo` goes through JSON, which has fewer types than QVariant: a date put in comes
        // back as text.
        QJsonObject entry{{u"identifier"_qs, request.identifier},
                          {u"title"_qs, request.content.title},
                          {u"body"_qs, request.content.body},
                          {u"sound"_qs, request.content.sound},
                          {u"category"_qs, request.content.categoryIdentifier},
                          {u"userInfo"_qs, QJsonObject::fromVariantMap(request.content.userInfo)},
                          {u"weekday"_qs, weekly->weekday},
                          {u"hour"_qs, weekly->hour},
                          {u"minute"_qs, weekly->minute}};
        if (weekly->notBefore.isValid())
            entry.insert(u"notBefore"_qs, weekly->notBefore.toUTC().toString(Qt::ISODateWithMs));
        list.append(entry);
    }
    return QJsonDocument(QJsonObject{{u"version"_qs, kVersion}, {u"requests"_qs, list}})
        .toJson(QJsonDocument::Compact);
}

tl::expected<QList<NotificationRequest>, QString> NotificationScheduleFile::decode(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        return tl::unexpected(error.errorString());
    const QJsonObject root = document.object();
    // A missing or non-numeric version reads as 0, which never equals `kVersion`.
    if (root.value(u"version").toInt() != kVersion || !root.value(u"requests").isArray())
        return tl::unexpected(QStringLiteral("not a schedule of version %1").arg(kVersion));
    QList<NotificationRequest> requests;
    for (const QJsonValue& value : root.value(u"requests").toArray()) {
        auto request = requestFromJson(value);
        if (!request)
            return tl::unexpected(request.error());
        requests.append(*request);
    }
    return requests;
}

tl::expected<QList<NotificationRequest>, QString> NotificationScheduleFile::load()
{
    QFile file(m_path);
    // No file is the normal state before the first save, so it gives an empty list, not an error.
    if (!file.exists())
        return QList<NotificationRequest>{};
    // A file that cannot be opened stays where it is; only content that fails to decode is moved.
    if (!file.open(QIODevice::ReadOnly))
        return tl::unexpected(QStringLiteral("%1 cannot be read: %2").arg(m_path, file.errorString()));
    auto requests = decode(file.readAll());
    if (requests)
        return requests;
    // Moving the damaged file keeps its content from being overwritten by the next `save`.
    const auto aside = privatefile::moveAside(m_path);
    return tl::unexpected(QStringLiteral("%1 is damaged (%2); %3")
                              .arg(m_path, requests.error(),
                                   aside ? QStringLiteral("moved to ") + *aside
                                         : QStringLiteral("it could not be moved aside")));
}

QFuture<void> NotificationScheduleFile::save(const QList<NotificationRequest>& requests)
{
    // `encode` runs in the capture, before the job is queued, so later edits to the caller's list
    // don't reach this write. A failed write is only logged: the future finishes either way and
    // carries no result.
    return QtConcurrent::run(&m_writer, [path = m_path, data = encode(requests)] {
        if (const auto written = privatefile::write(path, data); !written)
            qCWarning(lcSchedule) << "The notification schedule was not saved:" << written.error();
    });
}

} // namespace kairu
