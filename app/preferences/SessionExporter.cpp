#include "app/preferences/SessionExporter.h"

#include "app/analytics/SessionTaskFilter.h"
#include "app/design/types/ToastManagable.h"
#include "app/model/date/DateFormatter.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskRepositable.h"
#include "platform/codable/Json.h"

#include <QFuture>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPointer>
#include <algorithm>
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

// The categories as the GUI thread saw them when the export started, to resolve sessions elsewhere: the
// category of the id (archived ones too), else the active one.
struct CategorySnapshot
{
    QHash<QString, Project> byId;
    Project active;

    Project resolve(const QString& id) const { return byId.value(id, active); }
};

// The exported sessions: newest start first, resolved, those the filters keep.
QList<SessionTaskViewStruct> selection(QList<SessionTaskStruct> tasks, const CategorySnapshot& categories,
                                       const AnalyticsFilter& filter)
{
    std::stable_sort(tasks.begin(), tasks.end(), [](const SessionTaskStruct& a, const SessionTaskStruct& b) {
        return a.startDate > b.startDate;
    });
    QList<SessionTaskViewStruct> kept;
    kept.reserve(tasks.size());
    for (const SessionTaskStruct& task : std::as_const(tasks)) {
        const SessionTaskViewStruct view{task.id,
                                         task.name,
                                         task.notes,
                                         task.startDate,
                                         task.endDate,
                                         task.type,
                                         categories.resolve(task.projectId),
                                         task.meta};
        if (sessionTaskFilterComparator(view, filter))
            kept.append(view);
    }
    return kept;
}

} // namespace

SessionExporter::SessionExporter(Services services) : m_services(std::move(services)) {}

SessionExporter::~SessionExporter() = default;

void SessionExporter::exportTo(const std::optional<QDateTime>& startDate,
                               const std::optional<QDateTime>& endDate, ExportType exportType)
{
    CategorySnapshot categories;
    for (const Project& project : m_services.projects.projects())
        categories.byId.insert(project.id, project);
    categories.active = m_services.projects.activeProject();
    const AnalyticsFilter filter = m_services.filter ? m_services.filter() : AnalyticsFilter{};
    const QString proposedName = proposedFileName(startDate, endDate, exportType);

    QFuture<QList<SessionTaskStruct>> read =
        startDate && endDate ? m_services.sessions.getSessionTaskIntersectingRange(*startDate, *endDate)
                             : m_services.sessions.getAll();
    read.then(QtFuture::Launch::Async,
              [categories, filter, exportType](const QList<SessionTaskStruct>& tasks) {
                  return encode(selection(tasks, categories, filter), exportType);
              })
        .then(m_context.get(),
              [this, proposedName](const tl::expected<QByteArray, QString>& text) {
                  if (!text)
                      reportFailure(text.error());
                  else
                      save(*text, proposedName);
              })
        .onFailed(m_context.get(),
                  [this] { reportFailure(QStringLiteral("The sessions could not be read.")); });
}

tl::expected<QByteArray, QString> SessionExporter::encode(const QList<SessionTaskViewStruct>& sessions,
                                                          ExportType exportType)
{
    if (exportType == ExportType::CSV)
        return sessionTasksToCSV(sessions).toUtf8();
    return jsonText(sessions).map_error(
        [](const CodingError& error) { return error.localizedDescription(); });
}

void SessionExporter::save(const QByteArray& text, const QString& proposedName)
{
    m_services.savePanel.present(
        {panelTitle, panelPrompt, proposedName},
        [self = QPointer<QObject>(m_context.get()), this, text](std::optional<QString> path) {
            if (!self || !path)
                return;
            if (auto written = m_services.writer.write(*path, text); !written)
                reportFailure(written.error());
        });
}

void SessionExporter::reportFailure(const QString& reason)
{
    // The system's words, never read as a key.
    m_services.toasts.add(
        ToastMessage{DisplayText(QStringLiteral("$export_failed")), DisplayText::verbatim(reason), {}});
}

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
