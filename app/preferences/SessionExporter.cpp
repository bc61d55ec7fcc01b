#include "app/preferences/SessionExporter.h"

#include "app/model/date/DateFormatter.h"
#include "platform/codable/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <cmath>

namespace kairu {

namespace {

const QString csvHeader =
    QStringLiteral("Name,Project,Type,Duration (in seconds),Pauses (in seconds),"
                   "Duration (in minutes),Pauses (in minutes),Start date,End date,Notes\n");

// A quoted CSV field; a quote inside is doubled so the field cannot end early.
QString quoted(const QString& text)
{
    QString field = text;
    field.replace(u'"', QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

} // namespace

QString SessionExporter::csvNumber(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

QString SessionExporter::sessionTasksToCSV(const QList<SessionTaskViewStruct>& sessions)
{
    const DateFormatter& dates = DateFormatter::toyyyyxMMxddxHHxmmxss();
    QString csv = csvHeader;
    for (const SessionTaskViewStruct& session : sessions) {
        const double duration = session.totalDurationSecond();
        const double pauses = session.totalPausesSecond();
        const QStringList fields{quoted(session.name),
                                 quoted(session.project.title),
                                 toString(session.type),
                                 csvNumber(duration),
                                 csvNumber(pauses),
                                 csvNumber(duration / 60),
                                 csvNumber(pauses / 60),
                                 dates.string(session.startDate),
                                 dates.string(session.endDate),
                                 quoted(session.notes.trimmed())};
        csv += fields.join(u',') + u'\n';
    }
    return csv;
}

QList<PartialSessionMetadataShortcutPayload>
SessionExporter::sessionTasksToJSON(const QList<SessionTaskViewStruct>& sessions)
{
    QList<PartialSessionMetadataShortcutPayload> records;
    records.reserve(sessions.size());
    for (const SessionTaskViewStruct& session : sessions)
        records.append({session.name,
                        toString(session.type),
                        {session.project.id, session.project.title, session.project.status,
                         session.project.hexColor.hex()},
                        qint64(std::trunc(session.totalDurationSecond())),
                        qint64(std::trunc(session.totalPausesSecond())),
                        session.startDate,
                        session.endDate,
                        session.notes.trimmed(),
                        pauses(session.meta)});
    return records;
}

tl::expected<QByteArray, CodingError> SessionExporter::jsonText(const QList<SessionTaskViewStruct>& sessions)
{
    JSONEncoder encoder;
    encoder.keyEncodingStrategy = KeyCoding::snakeCase;
    return encoder.encodeValue(sessionTasksToJSON(sessions)).map([](const QJsonValue& value) {
        QByteArray text = QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented);
        // A "/" only ever stands inside a string; readers of the old files expect it escaped.
        text.replace("/", "\\/");
        return text;
    });
}

QString SessionExporter::proposedFileName(const std::optional<QDateTime>& startDate,
                                          const std::optional<QDateTime>& endDate, ExportType exportType)
{
    const QString extension = fileExtension(exportType);
    if (!startDate || !endDate)
        return QStringLiteral("Kairu.") + extension;
    const DateFormatter& day = DateFormatter::toyyyy_MM_dd();
    // The range ends at midnight after its last day, which is the day the name gives.
    return QStringLiteral("Kairu_%1_%2.%3")
        .arg(day.string(*startDate), day.string(endDate->toLocalTime().addDays(-1)), extension);
}

} // namespace kairu
