/*
 * Keeps a list of recent noted sessions in step with the store and with two filter settings. The
 * settings and the active project become predicates, the predicates are joined into one fetch, and
 * the fetch's results become the published list. A change in a followed input replaces the whole
 * fetch, whose signal must then be connected again. The filter connections are dropped while the
 * view is hidden, whereas the connection to the fetch stays.
 */
#include "app/todo/RecentNotesViewModel.h"

#include "app/calendar/types/SessionContextMenuModel.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/timeline/TimerTimelineItemViewModel.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/StoredValue.h"
#include "platform/time/Clock.h"

#include <QStringList>

namespace kairu {

RecentNotesViewModel::RecentNotesViewModel(AppState& appState, ProjectService& projectService,
                                           std::unique_ptr<TimerTimelineItemViewModel> timerVM,
                                           Context& context, const Clock& clock, QObject* parent)
    : QObject(parent), m_timerVM(std::move(timerVM)), m_appState(appState), m_projectService(projectService),
      m_context(context), m_clock(clock)
{
    // Goes through the member, because the parameter is empty after the move. The new time is
    // dropped on the way: the relayed signal carries no argument.
    connect(m_timerVM.get(), &TimerTimelineItemViewModel::nowChanged, this,
            &RecentNotesViewModel::timerVMChanged);
    m_fetchRequest =
        initObservableFetchRequest(m_context, m_clock, filterRecentNotesFromBreak(),
                                   filterRecentNotesByActiveCategory(), m_projectService.activeProject().id);
    // Needs the fetch built above, because it reads the results at once.
    subscribeToSessionTaskChange();
    followFilters();
}

void RecentNotesViewModel::followFilters()
{
    // Each later change of a filter or of the active category builds a new fetch over the new values.
    m_cancellables << connect(&m_appState, &AppState::filterRecentNotesFromBreakChanged, this,
                              &RecentNotesViewModel::rebuildFetch)
                   << connect(&m_appState, &AppState::filterRecentNotesByActiveCategoryChanged, this,
                              &RecentNotesViewModel::rebuildFetch)
                   << connect(&m_projectService, &ProjectService::activeProjectChanged, this,
                              &RecentNotesViewModel::rebuildFetch);
}

// Defined here, where the row clock's type is complete; the header only declares it, and
// unique_ptr needs the full type to delete it.
RecentNotesViewModel::~RecentNotesViewModel() = default;

bool RecentNotesViewModel::filterRecentNotesFromBreak() const
{
    return m_appState.filterRecentNotesFromBreak();
}

void RecentNotesViewModel::setFilterRecentNotesFromBreak(bool value)
{
    // Nothing is refetched here. The app state's change signal leads to rebuildFetch() while the
    // filters are followed, so a change made by another panel takes the same path.
    m_appState.setFilterRecentNotesFromBreak(value);
}

bool RecentNotesViewModel::filterRecentNotesByActiveCategory() const
{
    return m_appState.filterRecentNotesByActiveCategory();
}

void RecentNotesViewModel::setFilterRecentNotesByActiveCategory(bool value)
{
    m_appState.setFilterRecentNotesByActiveCategory(value);
}

// The first two conditions apply in every case, and the filters add at most one more. With only
// the category filter on, breaks of other categories stay in: for active project A, a "rest"
// session of project B passes and any other session of B does not. With both filters on, breaks
// are excluded whatever their category, so that exception is not needed.
QList<Predicate> RecentNotesViewModel::getConditionalPredicate(bool filterRecentNotesFromBreak,
                                                               bool filterRecentNotesByActiveCategory,
                                                               const QString& activeProjectId,
                                                               const QDateTime& now)
{
    // The notes condition stays literal: it is what lets SQLite walk the index of noted sessions.
    QList<Predicate> predicates{Predicate{QStringLiteral("notes != ''"), {}},
                                Predicate{QStringLiteral("endDate <= ?"), {toStoredDate(now)}}};
    const QVariant category = toStoredText(activeProjectId);
    const QString rest = QStringLiteral("rest");
    // The unary plus keeps SQLite off the category index, which would read and sort all of a category.
    if (filterRecentNotesFromBreak && filterRecentNotesByActiveCategory)
        predicates << Predicate{QStringLiteral("type != ? AND +projectId = ?"), {rest, category}};
    else if (filterRecentNotesFromBreak)
        predicates << Predicate{QStringLiteral("type != ?"), {rest}};
    else if (filterRecentNotesByActiveCategory)
        predicates << Predicate{QStringLiteral("projectId = ? OR (projectId != ? AND type = ?)"),
                                {category, category, rest}};
    return predicates;
}

std::unique_ptr<RecentNotesViewModel::Fetch> RecentNotesViewModel::initObservableFetchRequest(
    Context& context, const Clock& clock, bool filterRecentNotesFromBreak,
    bool filterRecentNotesByActiveCategory, const QString& activeProjectId)
{
    Predicate compound;
    QStringList parts;
    for (const Predicate& predicate : getConditionalPredicate(
             filterRecentNotesFromBreak, filterRecentNotesByActiveCategory, activeProjectId, clock.now())) {
        // The brackets keep the OR of the category condition from splitting the whole filter,
        // since AND binds tighter. Arguments are appended in the order of the parts because the
        // placeholders are positional: with only the category filter on, they are now, category,
        // category, rest.
        parts << u'(' + predicate.format + u')';
        compound.arguments << predicate.arguments;
    }
    compound.format = parts.join(QLatin1StringView(" AND "));
    return std::make_unique<Fetch>(context, SessionTask::entityName(),
                                   QList<SortDescriptor>{{QStringLiteral("startDate"), false}}, compound,
                                   fetchLimit);
}

void RecentNotesViewModel::rebuildFetch()
{
    // The new fetch is complete before the assignment destroys the old one, and the old connection
    // goes with its sender. Without the subscription that follows, the list would keep the old
    // results and miss later changes.
    m_fetchRequest =
        initObservableFetchRequest(m_context, m_clock, filterRecentNotesFromBreak(),
                                   filterRecentNotesByActiveCategory(), m_projectService.activeProject().id);
    subscribeToSessionTaskChange();
}

void RecentNotesViewModel::subscribeToSessionTaskChange()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_fetchRequestCancellables))
        disconnect(connection);
    m_fetchRequestCancellables.clear();
    // Looks up the member at each call, so it reads whichever fetch is current.
    const auto publish = [this] {
        setTasks(toSessionTaskStructs(m_fetchRequest->fetchedResults(), m_clock));
    };
    m_fetchRequestCancellables << connect(m_fetchRequest.get(), &FetchObserver::fetchedResultsChanged, this,
                                          publish);
    // The fetch holds its current results at once.
    publish();
}

void RecentNotesViewModel::setTasks(QList<SessionTaskStruct> tasks)
{
    m_tasks = std::move(tasks);
    Q_EMIT tasksChanged();
}

void RecentNotesViewModel::onDisappear()
{
    m_timerVM->onDisappear();
    for (const QMetaObject::Connection& connection : std::as_const(m_cancellables))
        disconnect(connection);
    // onAppear() takes an empty list as the sign that the filters are not followed; left filled,
    // it would return early and never reconnect them.
    m_cancellables.clear();
}

void RecentNotesViewModel::onAppear()
{
    m_timerVM->onAppear();
    if (!m_cancellables.isEmpty())
        return;
    followFilters();
    // The filters may have changed while nothing followed them.
    rebuildFetch();
}

void RecentNotesViewModel::onTimelineItemClick(const SessionTaskStruct& sesisonTask)
{
    m_appState.setSessionContextModel(SessionContextMenuModel{ComponentPosition::GlobalPage, sesisonTask,
                                                              UsageInstrumentation::Source::RecentNotes});
}

} // namespace kairu
