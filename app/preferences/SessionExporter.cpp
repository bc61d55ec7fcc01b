#include "app/preferences/SessionExporter.h"

#include "app/analytics/SessionTaskFilter.h"
#include "app/design/types/ToastManagable.h"
#include "app/model/date/DateFormatter.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskRepositable.h"
#include "platform/codable/Json.h"
#include "platform/time/BackgroundPool.h"

#include <QFuture>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cmath>
#include <memory>

namespace kairu {

namespace {

const QString csvHeader =
    QStringLiteral("Name,Project,Type,Duration (in seconds),Pauses (in seconds),"
                   "Duration (in minutes),Pauses (in minutes),Start date,End date,Notes\n");

// Appends `text` as a quoted CSV field; a quote inside is doubled so the field cannot end early.
void appendQuoted(QString& csv, const QString& text)
{
    csv += u'"';
    if (!text.contains(u'"'))
        csv += text;
    else
        for (const QChar c : text) {
            if (c == u'"')
                csv += u'"';
            csv += c;
        }
    csv += u'"';
}

// `text` with every "/" written "\/"; one pass, as the text runs to many megabytes.
QByteArray escapeSlashes(const QByteArray& text)
{
    const qsizetype slashes = text.count('/');
    if (slashes == 0)
        return text;
    QByteArray escaped;
    escaped.reserve(text.size() + slashes);
    qsizetype from = 0;
    for (qsizetype at = text.indexOf('/'); at >= 0; at = text.indexOf('/', from)) {
        escaped.append(text.constData() + from, at - from);
        escaped.append("\\/", 2);
        from = at + 1;
    }
    escaped.append(text.constData() + from, text.size() - from);
    return escaped;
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
    read.then(BackgroundPool::shared(),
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
        [self = QPointer<QObject>(m_context.get()), this, text](const SavePanelAnswer& answer) {
            if (!self)
                return;
            if (!answer) {
                reportFailure(answer.error());
                return;
            }
            if (!*answer)
                return; // cancelled
            if (auto written = m_services.writer.write(**answer, text); !written)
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

namespace {

// Sessions per piece of an export's text; long histories are encoded piece by piece on several cores, and
// the pieces joined in order.
constexpr qsizetype pieceSize = 4096;

QList<QList<SessionTaskViewStruct>> inPieces(const QList<SessionTaskViewStruct>& sessions)
{
    QList<QList<SessionTaskViewStruct>> pieces;
    for (qsizetype at = 0; at < sessions.size(); at += pieceSize)
        pieces.append(sessions.mid(at, pieceSize));
    return pieces;
}

// Maps the pieces on a pool of their own: the export itself runs as a task on a shared pool, where pieces
// could wait for the very workers that wait for them.
template <typename Function> auto mapPieces(const QList<SessionTaskViewStruct>& sessions, Function function)
{
    QThreadPool pool;
    pool.setMaxThreadCount(QThread::idealThreadCount());
    return QtConcurrent::blockingMapped(&pool, inPieces(sessions), function);
}

// One CSV line per session, in their order.
QString csvRows(const QList<SessionTaskViewStruct>& sessions)
{
    // The pieces run at once; a formatter of their own spares them waiting for each other's dates.
    const std::unique_ptr<DateFormatter> ownDates = DateFormatter::toyyyyxMMxddxHHxmmxss().copy();
    const DateFormatter& dates = *ownDates;
    QString csv;
    // Rows are about a hundred characters; growing a long text copies it each time.
    csv.reserve(sessions.size() * 128);
    for (const SessionTaskViewStruct& session : sessions) {
        const double duration = session.totalDurationSecond();
        const double pauses = session.totalPausesSecond();
        appendQuoted(csv, session.name);
        csv += u',';
        appendQuoted(csv, session.project.title);
        csv += u',' + toString(session.type) + u',' + SessionExporter::csvNumber(duration) + u',' +
               SessionExporter::csvNumber(pauses) + u',' + SessionExporter::csvNumber(duration / 60) + u',' +
               SessionExporter::csvNumber(pauses / 60) + u',' + dates.string(session.startDate) + u',' +
               dates.string(session.endDate) + u',';
        appendQuoted(csv, session.notes.trimmed());
        csv += u'\n';
    }
    return csv;
}

} // namespace

QString SessionExporter::sessionTasksToCSV(const QList<SessionTaskViewStruct>& sessions)
{
    const QList<QString> rows =
        sessions.size() <= pieceSize ? QList<QString>{csvRows(sessions)} : mapPieces(sessions, csvRows);
    qsizetype size = csvHeader.size();
    for (const QString& piece : rows)
        size += piece.size();
    QString csv;
    csv.reserve(size);
    csv += csvHeader;
    for (const QString& piece : rows)
        csv += piece;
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

namespace {

// The pretty-printed array of `sessions`, its "/" not yet escaped.
tl::expected<QByteArray, CodingError> arrayText(const QList<SessionTaskViewStruct>& sessions)
{
    JSONEncoder encoder;
    encoder.keyEncodingStrategy = KeyCoding::snakeCase;
    return encoder.encodeValue(SessionExporter::sessionTasksToJSON(sessions))
        .map([](const QJsonValue& value) {
            return QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented);
        });
}

} // namespace

tl::expected<QByteArray, CodingError> SessionExporter::jsonText(const QList<SessionTaskViewStruct>& sessions)
{
    // A "/" only ever stands inside a string; readers of the old files expect it escaped.
    if (sessions.size() <= pieceSize)
        return arrayText(sessions).map(escapeSlashes);
    // Each piece is written as its own array; an element comes out the same whatever else its array holds,
    // so the pieces' elements joined are the whole array's text.
    const QList<tl::expected<QByteArray, CodingError>> texts = mapPieces(sessions, arrayText);
    static constexpr QByteArrayView opening = "[\n";
    static constexpr QByteArrayView closing = "\n]\n";
    qsizetype size = opening.size() + closing.size();
    for (const auto& text : texts) {
        if (!text)
            return tl::unexpected(text.error());
        size += text->size() + 2;
    }
    QByteArray joined;
    joined.reserve(size);
    joined += opening;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            joined += ",\n";
        const QByteArray& text = *texts[i];
        joined += QByteArrayView(text).sliced(opening.size(), text.size() - opening.size() - closing.size());
    }
    joined += closing;
    return escapeSlashes(joined);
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
