/*
 * Answers session queries from public fields that the caller sets beforehand, so it needs no
 * store. Single lookups return one of the two optionals, list queries return the array, and the
 * calls that would change one session return the plain record. Arguments are ignored throughout:
 * no id, range, title or limit filters anything. No call changes a field either, so a later query
 * does not reflect an earlier add or delete.
 */
#pragma once

#include "app/store/MainActorSessionTaskRepositable.h"

namespace kairu {

class Clock;

// Stands in for the main-thread repository where no store exists (previews): every answer is one of the
// four settable values; nothing is stored.
class MockMainActorSessionTaskCoreDataRepository final : public MainActorSessionTaskRepositable
{
public:
    explicit MockMainActorSessionTaskCoreDataRepository(const Clock& clock);

    // Answers `get` and both nearest-session lookups alike, so these three cannot be given
    // different results; while it is unset, they all find nothing.
    std::optional<SessionTaskStruct> sessionTaskStructOptional;
    std::optional<SessionTaskStruct> lastSessionStruct;
    // The constructor fills this one because the calls that return it have no empty case: they
    // report success and never a SessionTaskError.
    SessionTaskStruct sessionTaskStruct;
    QList<SessionTaskStruct> sessionTaskStructArray;

    std::optional<SessionTaskStruct> get(const QString&) override { return sessionTaskStructOptional; }
    std::optional<SessionTaskStruct> getLastSession() override { return lastSessionStruct; }
    QList<SessionTaskStruct> getAll(std::optional<int>) override { return sessionTaskStructArray; }
    QList<SessionTaskStruct> getAllByProject(const QString&) override { return sessionTaskStructArray; }
    QList<SessionTaskStruct> getSessionTaskIntersectingRange(const QDateTime&, const QDateTime&) override
    {
        return sessionTaskStructArray;
    }
    std::optional<SessionTaskStruct> getNearestStartSessionFromDate(const QDateTime&) override
    {
        return sessionTaskStructOptional;
    }
    std::optional<SessionTaskStruct> getNearestEndSessionFromDate(const QDateTime&,
                                                                  const std::optional<QDateTime>&) override
    {
        return sessionTaskStructOptional;
    }
    QList<SessionTaskStruct> getActiveSessionWith(const QString&, const QStringList&,
                                                  std::optional<int>) override
    {
        return sessionTaskStructArray;
    }
    QList<SessionTaskStruct> getActiveSessionWithAnyTitle(const QStringList&, std::optional<int>) override
    {
        return sessionTaskStructArray;
    }
    // The totals stay 0 whatever `sessionTaskStructArray` holds; they are not derived from it.
    double getTodayTotalFocusSecond() override { return 0; }
    double getTotalFocusSecondTimeBetween(const QDateTime&, const QDateTime&) override { return 0; }
    tl::expected<SessionTaskStruct, SessionTaskError> add(const SessionTaskStruct&, const QString&) override
    {
        return sessionTaskStruct;
    }
    tl::expected<SessionTaskStruct, SessionTaskError> update(const TemporarySessionTaskStructOptional&,
                                                             const QString&) override
    {
        return sessionTaskStruct;
    }
    tl::expected<SessionTaskStruct, SessionTaskError> updateFields(const TemporarySessionTaskStructOptional&,
                                                                   const QString&) override
    {
        return sessionTaskStruct;
    }
    tl::expected<SessionTaskStruct, SessionTaskError> delete_(const QString&) override
    {
        return sessionTaskStruct;
    }
    tl::expected<int, SessionTaskError> deleteAllByProject(const QString&) override
    {
        // The count is the array's size and the array is kept: with three records set, each call
        // answers 3.
        return int(sessionTaskStructArray.size());
    }
};

} // namespace kairu
