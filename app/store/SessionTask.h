#pragma once

#include "app/model/session/SessionMeta.h"
#include "app/model/session/SessionTaskStruct.h"
#include "app/model/session/SessionTaskType.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/NativeStatement.h"
#include "platform/time/Clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class QSqlQuery;

namespace kairu {

// One stored row of the entity "SessionTask": a finished focus session, pause record or break. Every
// attribute may be absent; the accessors supply the fallbacks. A missing date reads as the clock's now.
struct SessionTask
{
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> notes;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QString> type;
    std::optional<QString> version;
    std::optional<QString> projectId;
    std::optional<QByteArray> meta;

    static QString entityName() { return QStringLiteral("SessionTask"); }
    static FetchRequest fetchRequest() { return FetchRequest{entityName(), {}, {}, {}}; }
    // The columns `fromRow` reads, in its order.
    static QStringList fetchColumns();
    static SessionTask fromRow(const QSqlQuery& row);
    // The same read through SQLite itself, for reads of many rows.
    static SessionTask fromStatement(const NativeStatement& row);

    QString wrappedName() const { return name.value_or(QString()); }
    QString wrappedNotes() const { return notes.value_or(QString()); }
    SessionTaskType wrappedType() const;
    // The clock is read only when the date is missing: reading it looks the time zone up.
    QDateTime unwrappedStartDate(const Clock& clock) const { return startDate ? *startDate : clock.now(); }
    QDateTime unwrappedEndDate(const Clock& clock) const { return endDate ? *endDate : clock.now(); }
    // The pause entries of `meta`; none when it is absent or does not decode.
    QList<SessionMeta> metaPauses() const;
    double totalPausesSecond() const;
    double totalDurationSecond(const Clock& clock) const;
    // What the row keeps in "pauseSecond": see storedPauseSecond.
    double storedPauseSecond() const;

    SessionTaskStruct toSessionTaskStruct(const Clock& clock) const;

    friend bool operator==(const SessionTask&, const SessionTask&) = default;
};

QList<SessionTaskStruct> toSessionTaskStructs(const QList<SessionTask>& tasks, const Clock& clock);

// The seconds of the pause entries of `meta` that lie within [start, end], each pause by its overlap as the
// day totals count it; 0 when a date is missing. Period totals read it instead of decoding the pause list.
double storedPauseSecond(const QList<SessionMeta>& meta, const QDateTime& start, const QDateTime& end);

// The stored form of a pause list: JSON with snake-case keys and ISO-8601 dates. Empty bytes when a date
// cannot be written.
QByteArray encodeSessionMeta(const QList<SessionMeta>& meta);

// What `storedPauseSecond` finds for a row whose pauses are `encodeSessionMeta(meta)`, without writing and
// parsing the text: dates to the whole second, and no pauses at all when one date would not read back.
double encodedPauseSecond(const QList<SessionMeta>& meta, const QDateTime& start, const QDateTime& end);

} // namespace kairu
