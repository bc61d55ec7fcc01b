/*
 * Turns stored session rows into SessionTask values, turns those into the SessionTaskStruct
 * records used elsewhere, and computes pause seconds. The pause list stays raw JSON bytes until
 * metaPauses decodes it, and each pause figure of a row starts from that call. The free
 * storedPauseSecond does the clipped sum both for a row already read and, through
 * encodedPauseSecond, for a list still in memory, so the two agree.
 */
#include "app/store/SessionTask.h"

#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "platform/codable/Json.h"
#include "platform/objectstore/StoredValue.h"

#include <QSqlQuery>

namespace kairu {

QStringList SessionTask::fetchColumns()
{
    // Both fromRow and fromStatement read by these positions, 0 for the id up to 8 for the meta,
    // so adding or moving a column means changing both readers too.
    return {QStringLiteral("id"),        QStringLiteral("name"),      QStringLiteral("notes"),
            QStringLiteral("startDate"), QStringLiteral("endDate"),   QStringLiteral("type"),
            QStringLiteral("version"),   QStringLiteral("projectId"), QStringLiteral("meta")};
}

SessionTask SessionTask::fromRow(const QSqlQuery& row)
{
    SessionTask task;
    task.id = storedText(row.value(0));
    task.name = storedText(row.value(1));
    task.notes = storedText(row.value(2));
    task.startDate = storedDate(row.value(3));
    task.endDate = storedDate(row.value(4));
    task.type = storedText(row.value(5));
    task.version = storedText(row.value(6));
    task.projectId = storedText(row.value(7));
    // A NULL column must leave `meta` unset: converted, it would become an empty array that counts
    // as present and goes to the decoder.
    const QVariant meta = row.value(8);
    if (!meta.isNull())
        task.meta = meta.toByteArray();
    return task;
}

SessionTask SessionTask::fromStatement(const NativeStatement& row)
{
    SessionTask task;
    task.id = row.optionalText(0);
    task.name = row.optionalText(1);
    task.notes = row.optionalText(2);
    task.startDate = row.date(3);
    task.endDate = row.date(4);
    task.type = row.optionalText(5);
    task.version = row.optionalText(6);
    task.projectId = row.optionalText(7);
    if (!row.isNull(8))
        task.meta = row.blob(8);
    return task;
}

SessionTaskType SessionTask::wrappedType() const
{
    if (!type)
        return SessionTaskType::fullFocus;
    // Type text that is not recognised is treated like an absent type, so such a row still loads.
    return SessionTaskTypeFromString(*type).value_or(SessionTaskType::fullFocus);
}

QList<SessionMeta> SessionTask::metaPauses() const
{
    if (!meta)
        return {};
    auto decoded = decoder().decode<QList<SessionMeta>>(*meta);
    if (!decoded)
        return {};
    return pauses(*decoded);
}

double SessionTask::totalPausesSecond() const
{
    // The session's dates are not passed on, so pauses are not clipped to them here; this sum can
    // differ from storedPauseSecond. The qualifier is needed because the member hides the free
    // function of the same name.
    return kairu::totalPausesSecond(metaPauses());
}

double SessionTask::totalDurationSecond(const Clock& clock) const
{
    return secondsBetween(unwrappedStartDate(clock), unwrappedEndDate(clock)) - totalPausesSecond();
}

double SessionTask::storedPauseSecond() const
{
    // A missing date becomes an invalid one, which gives 0. No clock is involved, so the result
    // depends on the row alone.
    return kairu::storedPauseSecond(metaPauses(), startDate.value_or(QDateTime()),
                                    endDate.value_or(QDateTime()));
}

double storedPauseSecond(const QList<SessionMeta>& meta, const QDateTime& start, const QDateTime& end)
{
    if (!start.isValid() || !end.isValid())
        return 0;
    double total = 0;
    // The type check matters for encodedPauseSecond, which passes its list unfiltered. In a
    // session from 10:00 to 11:00, a pause from 10:50 to 11:10 adds 600 seconds. Pauses that
    // overlap each other are each counted in full.
    for (const SessionMeta& m : meta)
        if (m.type == SessionMetaType::PAUSE)
            total += breakdown::detail::overlapSeconds(m.startDate, m.endDate, start, end);
    return total;
}

SessionTaskStruct SessionTask::toSessionTaskStruct(const Clock& clock) const
{
    SessionTaskStruct record;
    record.id = id.value_or(QString());
    record.name = wrappedName();
    record.notes = wrappedNotes();
    record.startDate = unwrappedStartDate(clock);
    record.endDate = unwrappedEndDate(clock);
    record.type = wrappedType();
    record.projectId = projectId.value_or(QString());
    // Only the pause entries reach the record; entries of other types in the stored list are left
    // behind.
    record.meta = metaPauses();
    return record;
}

QList<SessionTaskStruct> toSessionTaskStructs(const QList<SessionTask>& tasks, const Clock& clock)
{
    QList<SessionTaskStruct> records;
    records.reserve(tasks.size());
    for (const SessionTask& task : tasks)
        records.append(task.toSessionTaskStruct(clock));
    return records;
}

double encodedPauseSecond(const QList<SessionMeta>& meta, const QDateTime& start, const QDateTime& end)
{
    QList<SessionMeta> stored;
    stored.reserve(meta.size());
    for (const SessionMeta& entry : meta) {
        const std::optional<QDateTime> from = json::encodedDate(entry.startDate);
        const std::optional<QDateTime> to = json::encodedDate(entry.endDate);
        // One such date, even on an entry that is no pause, zeroes the whole result, because
        // encodeSessionMeta then gives empty bytes for the entire list.
        if (!from || !to)
            return 0;
        stored.append(SessionMeta{entry.type, *from, *to});
    }
    return storedPauseSecond(stored, start, end);
}

QByteArray encodeSessionMeta(const QList<SessionMeta>& meta)
{
    // Written directly, byte for byte what the JSON coder writes (Qt's compact form, keys sorted), since
    // every stored session goes through here and a document per session costs more than the insert.
    QByteArray out;
    out.reserve(2 + meta.size() * 84);
    out += '[';
    for (const SessionMeta& entry : meta) {
        // The whole list is given up rather than this entry skipped. An empty list still gives
        // "[]", so empty bytes mean failure.
        if (!entry.startDate.isValid() || !entry.endDate.isValid())
            return QByteArray();
        // Beyond the opening bracket, any content means an earlier entry needs a separator.
        if (out.size() > 1)
            out += ',';
        out += R"({"end_date":")";
        out += json::encodeDate(entry.endDate).toUtf8();
        out += R"(","start_date":")";
        out += json::encodeDate(entry.startDate).toUtf8();
        out += R"(","type":")";
        // Nothing is escaped here, so the type names must stay free of quotes and backslashes.
        out += toString(entry.type).toUtf8();
        out += R"("})";
    }
    out += ']';
    return out;
}

} // namespace kairu
