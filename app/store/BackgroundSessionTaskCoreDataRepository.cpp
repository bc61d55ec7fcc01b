/*
 * Forwards session queries and writes to a shared BaseSessionTaskCoreDataRepository, running each
 * on the context's thread. The public methods share one path: copy the arguments into a block,
 * pass it to perform(), and return the future that carries the block's result. No query logic
 * lives here, so a change in what is selected or stored belongs in the base class. Since blocks
 * run in call order, a read requested after a write also runs after it.
 */
#include "app/store/BackgroundSessionTaskCoreDataRepository.h"

#include "platform/objectstore/Context.h"

namespace kairu {

// One base repository is made here and reused by every block; it should be touched only from
// blocks running on the context.
BackgroundSessionTaskCoreDataRepository::BackgroundSessionTaskCoreDataRepository(Context& context,
                                                                                 const Clock& clock)
    : m_repo(std::make_shared<BaseSessionTaskCoreDataRepository>(context, clock))
{
}

// Each queued block holds its own shared pointer to the base repository and never captures this
// wrapper. The stored block is called through a const closure, so a mutable lambda would not
// compile. The return type is deduced, which is why this definition has to stand before its first
// use.
template <class F> auto BackgroundSessionTaskCoreDataRepository::perform(F&& block)
{
    return m_repo->context().perform(
        [repo = m_repo, block = std::forward<F>(block)] { return block(*repo); });
}

QFuture<std::optional<SessionTaskStruct>> BackgroundSessionTaskCoreDataRepository::get(const QString& id)
{
    // The id is captured by value because the block may run after the caller's string is gone; a
    // reference capture would dangle. The other methods copy their arguments for the same reason.
    return perform([id](BaseSessionTaskCoreDataRepository& repo) { return repo.get(id); });
}

QFuture<std::optional<SessionTaskStruct>> BackgroundSessionTaskCoreDataRepository::getLastSession()
{
    return perform([](BaseSessionTaskCoreDataRepository& repo) { return repo.getLastSession(); });
}

QFuture<QList<SessionTaskStruct>> BackgroundSessionTaskCoreDataRepository::getAll()
{
    return perform([](BaseSessionTaskCoreDataRepository& repo) { return repo.getAll(std::nullopt); });
}

QFuture<QList<SessionTaskStruct>>
BackgroundSessionTaskCoreDataRepository::getAllByProject(const QString& projectId)
{
    return perform(
        [projectId](BaseSessionTaskCoreDataRepository& repo) { return repo.getAllByProject(projectId); });
}

QFuture<QList<SessionTaskStruct>>
BackgroundSessionTaskCoreDataRepository::getSessionTaskIntersectingRange(const QDateTime& startDate,
                                                                         const QDateTime& endDate)
{
    return perform([startDate, endDate](BaseSessionTaskCoreDataRepository& repo) {
        return repo.getSessionTaskIntersectingRange(startDate, endDate);
    });
}

QFuture<std::optional<SessionTaskStruct>>
BackgroundSessionTaskCoreDataRepository::getNearestStartSessionFromDate(const QDateTime& date)
{
    return perform([date](BaseSessionTaskCoreDataRepository& repo) {
        return repo.getNearestStartSessionFromDate(date);
    });
}

QFuture<std::optional<SessionTaskStruct>>
BackgroundSessionTaskCoreDataRepository::getNearestEndSessionFromDate(
    const QDateTime& date, const std::optional<QDateTime>& stopQueryUntil)
{
    // The optional bound is copied with its empty state intact, so the base query still sees
    // whether a limit was given.
    return perform([date, stopQueryUntil](BaseSessionTaskCoreDataRepository& repo) {
        return repo.getNearestEndSessionFromDate(date, stopQueryUntil);
    });
}

QFuture<double>
BackgroundSessionTaskCoreDataRepository::getTotalFocusSecondTimeBetween(const QDateTime& startDate,
                                                                        const QDateTime& endDate)
{
    return perform([startDate, endDate](BaseSessionTaskCoreDataRepository& repo) {
        return repo.getTotalFocusSecondTimeBetween(startDate, endDate);
    });
}

QFuture<SessionTaskRepositable::Result>
BackgroundSessionTaskCoreDataRepository::add(const SessionTaskStruct& task, const QString& version)
{
    // The block works on the task as it was at the call, so later edits to the caller's object do
    // not reach the queued write.
    return perform(
        [task, version](BaseSessionTaskCoreDataRepository& repo) { return repo.add(task, version); });
}

QFuture<SessionTaskRepositable::Result>
BackgroundSessionTaskCoreDataRepository::update(const TemporarySessionTaskStructOptional& task,
                                                const QString& version)
{
    return perform(
        [task, version](BaseSessionTaskCoreDataRepository& repo) { return repo.update(task, version); });
}

QFuture<SessionTaskRepositable::Result>
BackgroundSessionTaskCoreDataRepository::updateFields(const TemporarySessionTaskStructOptional& task,
                                                      const QString& version)
{
    // Differs from update() only in the base method it calls, so the distinction between the two
    // is made there.
    return perform([task, version](BaseSessionTaskCoreDataRepository& repo) {
        return repo.updateFields(task, version);
    });
}

QFuture<SessionTaskRepositable::Result> BackgroundSessionTaskCoreDataRepository::delete_(const QString& id)
{
    // The trailing underscore is needed because delete is a reserved word.
    return perform([id](BaseSessionTaskCoreDataRepository& repo) { return repo.delete_(id); });
}

QFuture<tl::expected<int, SessionTaskError>>
BackgroundSessionTaskCoreDataRepository::deleteAllByProject(const QString& projectId)
{
    // A failure travels as a value inside the finished future, so callers must inspect the
    // expected result rather than rely on an exception.
    return perform(
        [projectId](BaseSessionTaskCoreDataRepository& repo) { return repo.deleteAllByProject(projectId); });
}

} // namespace kairu
