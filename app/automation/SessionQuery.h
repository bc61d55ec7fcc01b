#pragma once

#include "app/automation/SessionTaskEntity.h"
#include "app/model/project/Project.h"
#include "platform/defaults/Repository.h"
#include "platform/objectstore/FetchRequest.h"

#include <QFuture>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class Clock;
class Context;

// The stored sessions that callers outside the app resolve, are offered and find. Every read runs on the
// store's worker (never in a wait on the GUI thread) with a category service of its own over the app
// group's mirrored list, read once per call; nothing is written. Results keep the store's order.
class SessionQuery
{
public:
    // One test of a find: (property, comparator, value) as callers send it, checked and turned into SQL with
    // the value bound. Texts ("title", "type", "notes") take "equalTo", "notEqualTo" and "contains" (case
    // counts; "%" and "_" are plain characters); dates ("startDate", "endDate", ISO-8601 text) take
    // "lessThan" and "greaterThan"; "project" takes "equalTo" and "notEqualTo" with a category id.
    struct Comparator
    {
        Predicate predicate;

        static tl::expected<Comparator, QString> fromTriple(const QString& property,
                                                            const QString& comparator, const QVariant& value);
    };
    enum class Mode { and_, or_ };

    // `worker` is the store's background context. Over the app group's category list when no repository is
    // given.
    SessionQuery(Context& worker, const Clock& clock,
                 std::shared_ptr<Repository<QList<Project>>> categories = nullptr);

    // The records with these ids, each once, in the store's order; unknown ids are left out.
    QFuture<QList<SessionTaskEntity>> entities(const QStringList& identifiers) const;
    // The first ten records.
    QFuture<QList<SessionTaskEntity>> suggestedEntities() const;
    // Every comparator holds (`and_`; none: every record) or one does (`or_`; none: no record), at most
    // `limit` when one is given; no sort is applied.
    QFuture<QList<SessionTaskEntity>> entities(const QList<Comparator>& comparators, Mode mode,
                                               std::optional<int> limit) const;

    // How many identifiers one statement binds, well within SQLite's limit on bound values.
    static constexpr int identifierChunk = 500;

private:
    QFuture<QList<SessionTaskEntity>> fetch(QList<FetchRequest> requests) const;

    Context& m_worker;
    const Clock& m_clock;
    std::shared_ptr<Repository<QList<Project>>> m_categories;
};

} // namespace kairu
