/*
 * Holds one observed fetch over a window fixed at construction and turns its rows into values on
 * request. A change reaches listeners as `sessionsChanged`, which carries no rows, so they call
 * `sessions` again.
 */
#include "app/analytics/SessionTaskFetchRequestProvider.h"

#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/SessionTask.h"
#include "platform/objectstore/ObservableFetchRequest.h"

namespace kairu {

SessionTaskFetchRequestProvider::SessionTaskFetchRequestProvider(Context& context, const Clock& clock,
                                                                 const QDateTime& startDate,
                                                                 const QDateTime& endDate, QObject* parent)
    : QObject(parent), m_clock(clock), m_startDate(startDate), m_endDate(endDate),
      m_fetch(std::make_unique<ObservableFetchRequest<SessionTask>>(
          context, SessionTask::entityName(),
          // Equal starts by id, so the order never depends on how the rows were written.
          QList<SortDescriptor>{{QStringLiteral("startDate"), true}, {QStringLiteral("id"), true}},
          BaseSessionTaskCoreDataRepository::intersectingRangePredicate(startDate, endDate)))
{
    connect(m_fetch.get(), &FetchObserver::fetchedResultsChanged, this,
            &SessionTaskFetchRequestProvider::sessionsChanged);
}

// Defined here because the header only declares `ObservableFetchRequest`, and the `unique_ptr`
// needs the complete type to delete it.
SessionTaskFetchRequestProvider::~SessionTaskFetchRequestProvider() = default;

QList<SessionTaskStruct> SessionTaskFetchRequestProvider::sessions() const
{
    // The whole list is converted anew on each call, so a caller that loops should keep the
    // result.
    return toSessionTaskStructs(m_fetch->fetchedResults(), m_clock);
}

} // namespace kairu
