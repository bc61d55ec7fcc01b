/*
 * Turns lookups on stored sessions into SQL requests and runs them on the store's worker. The
 * public lookups only build a list of requests, by identifier, for suggestions or from
 * comparators, and hand it to fetch(), which reads the rows, turns each into an entity and answers
 * with plain values. Comparators are made beforehand by fromTriple(), which lets only fixed column
 * names and operators into the SQL text and binds what the caller sent. A statement that fails is
 * logged and answered with an empty list, the same answer as a search without matches.
 */
#include "app/automation/SessionQuery.h"

#include "app/store/AppGroupProjectService.h"
#include "app/store/SessionTask.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/StoredValue.h"

#include <QLoggingCategory>
#include <QSqlQuery>
#include <algorithm>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcSessionQuery, "kairu.automation.sessions")

enum class Kind { text, date, category };

// The name returned here goes into the SQL text unbound, so it must come from this fixed set and
// never straight from a caller. "type" and "notes" return the property itself, but only after it
// has matched one of those two words. "title" gives the column "name" and "project" gives
// "projectId".
std::optional<std::pair<QString, Kind>> column(const QString& property)
{
    if (property == u"title")
        return std::pair{QStringLiteral("name"), Kind::text};
    if (property == u"type" || property == u"notes")
        return std::pair{property, Kind::text};
    if (property == u"startDate" || property == u"endDate")
        return std::pair{property, Kind::date};
    if (property == u"project")
        return std::pair{QStringLiteral("projectId"), Kind::category};
    return std::nullopt;
}

// A name no session carries, as the suggestions have always asked: in effect the first ten records.
const QString unlikelyName = QStringLiteral("AWJDIAOJDOAID");

} // namespace

tl::expected<SessionQuery::Comparator, QString>
SessionQuery::Comparator::fromTriple(const QString& property, const QString& comparator,
                                     const QVariant& value)
{
    const auto found = column(property);
    if (!found)
        return tl::unexpected(QStringLiteral("no property \"%1\"").arg(property));
    const auto [name, kind] = *found;
    // The type is compared exactly because QVariant would otherwise convert: a number 5 would
    // quietly become the text "5". Numbers, date values and an invalid variant are all refused
    // here.
    if (value.metaType().id() != QMetaType::QString)
        return tl::unexpected(QStringLiteral("the value for \"%1\" must be text").arg(property));
    const QString text = value.toString();
    // Double quotes make the name an SQL identifier, so "title" is written as "name" with its
    // quotes and cannot be read as a keyword.
    const QString quoted = u'"' + name + u'"';
    if (kind == Kind::date) {
        const QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!date.isValid())
            return tl::unexpected(QStringLiteral("\"%1\" is not an ISO-8601 date").arg(text));
        // "+" keeps SQLite off the date index: a wide range walked through the index reads every row twice,
        // while a plain scan of all sessions stays bounded.
        if (comparator == u"lessThan")
            return Comparator{{u'+' + quoted + QStringLiteral(" < ?"), {toStoredDate(date)}}};
        // Both date tests are strict, so a record dated exactly at the bound matches neither. A
        // record without the date matches neither as well, since SQL comparisons with NULL do not
        // hold.
        if (comparator == u"greaterThan")
            return Comparator{{u'+' + quoted + QStringLiteral(" > ?"), {toStoredDate(date)}}};
    } else {
        // "=" does not hold for NULL, so a record without the field is left out even when the text
        // asked for is empty.
        if (comparator == u"equalTo")
            return Comparator{{quoted + QStringLiteral(" = ?"), {toStoredText(text)}}};
        // A record without the field has another value too.
        if (comparator == u"notEqualTo")
            return Comparator{{quoted + QStringLiteral(" IS NOT ?"), {toStoredText(text)}}};
        // instr() and not LIKE: case counts and "%" and "_" are the characters themselves.
        if (comparator == u"contains" && kind == Kind::text)
            return Comparator{
                {QStringLiteral("instr(") + quoted + QStringLiteral(", ?) > 0"), {toStoredText(text)}}};
    }
    // Also reached by a comparator that exists but not for this kind of column, such as "contains"
    // on "project" or "equalTo" on "startDate".
    return tl::unexpected(QStringLiteral("\"%1\" has no comparator \"%2\"").arg(property, comparator));
}

SessionQuery::SessionQuery(Context& worker, const Clock& clock,
                           std::shared_ptr<Repository<QList<Project>>> categories)
    : m_worker(worker), m_clock(clock), m_categories(std::move(categories))
{
}

QFuture<QList<SessionTaskEntity>> SessionQuery::entities(const QStringList& identifiers) const
{
    QStringList unique = identifiers;
    // Needed because of the chunks: an id repeated within one IN list matches its record once, but
    // the same id in two chunks would return the record twice.
    unique.removeDuplicates();
    QList<FetchRequest> requests;
    // With 1,200 different ids this makes three requests of 500, 500 and 200, as mid() stops at
    // the end of the list. An empty list makes no request, and fetch() then answers with no
    // records.
    for (qsizetype first = 0; first < unique.size(); first += identifierChunk) {
        const QStringList chunk = unique.mid(first, identifierChunk);
        QVariantList values;
        for (const QString& id : chunk)
            values << toStoredText(id);
        // One mark for each value, in the same order: three ids give "id IN (?,?,?)".
        QStringList marks(chunk.size(), QStringLiteral("?"));
        requests << FetchRequest{SessionTask::entityName(),
                                 Predicate{QStringLiteral("id IN (") + marks.join(u',') + u')', values},
                                 {},
                                 {}};
    }
    return fetch(requests);
}

QFuture<QList<SessionTaskEntity>> SessionQuery::suggestedEntities() const
{
    // IS NOT also holds for a record whose name is NULL, so unnamed sessions are offered too; "<>"
    // would drop them.
    return fetch({FetchRequest{
        SessionTask::entityName(), Predicate{QStringLiteral("name IS NOT ?"), {unlikelyName}}, {}, 10}});
}

QFuture<QList<SessionTaskEntity>> SessionQuery::entities(const QList<Comparator>& comparators, Mode mode,
                                                         std::optional<int> limit) const
{
    // An OR of nothing holds for no record.
    if (comparators.isEmpty() && mode == Mode::or_)
        return fetch({});
    std::optional<Predicate> predicate;
    // With `and_` and no comparators the predicate stays unset, which asks for every record.
    if (!comparators.isEmpty()) {
        QStringList parts;
        QVariantList arguments;
        // Marks are bound by position, so the arguments must be gathered in the order of the
        // parts. A title equal to "A" and a project equal to "x" give ("name" = ?) AND
        // ("projectId" = ?) with the values "A", "x".
        for (const Comparator& comparator : comparators) {
            parts << u'(' + comparator.predicate.format + u')';
            arguments << comparator.predicate.arguments;
        }
        predicate = Predicate{
            parts.join(mode == Mode::and_ ? QStringLiteral(" AND ") : QStringLiteral(" OR ")), arguments};
    }
    return fetch({FetchRequest{SessionTask::entityName(), predicate, {}, limit}});
}

// The work takes the requests and the category repository with it, but only bare pointers to the
// context and the clock. This query object may therefore be gone when the work runs, while the
// context and the clock must still exist.
QFuture<QList<SessionTaskEntity>> SessionQuery::fetch(QList<FetchRequest> requests) const
{
    return m_worker.perform(
        [context = &m_worker, clock = &m_clock, categories = m_categories, requests = std::move(requests)] {
            if (requests.isEmpty())
                return QList<SessionTaskEntity>();
            const AppGroupProjectService projects(categories);
            QStringList columns = SessionTask::fetchColumns();
            // Taken before "rowid" is appended, so it is the index of that extra column: after 9
            // session columns, rowid is value 9 and the session's own columns keep their places.
            const qsizetype rowidColumn = columns.size();
            columns << QStringLiteral("rowid");
            QList<std::pair<qint64, SessionTaskEntity>> found;
            for (const FetchRequest& request : requests) {
                auto done = context->fetch(request, columns, [&](const QSqlQuery& row) {
                    found.append({row.value(int(rowidColumn)).toLongLong(),
                                  toEntity(SessionTask::fromRow(row), projects, *clock)});
                });
                // One failed request drops the rows that earlier ones found, so a caller gets the
                // complete result or none of it, never a part.
                if (!done) {
                    qCWarning(lcSessionQuery).noquote() << done.error().localizedDescription();
                    return QList<SessionTaskEntity>();
                }
            }
            // Chunks of identifiers come back one after another; the store's order runs across them.
            if (requests.size() > 1)
                std::stable_sort(found.begin(), found.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
            // The row ids served only the sort and are dropped here. With a single request the
            // rows stay as the statement returned them.
            QList<SessionTaskEntity> entities;
            entities.reserve(found.size());
            for (auto& entry : found)
                entities.append(std::move(entry.second));
            return entities;
        });
}

} // namespace kairu
