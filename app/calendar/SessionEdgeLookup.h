#pragma once

#include "app/model/session/SessionTaskViewStruct.h"

#include <QDateTime>
#include <memory>
#include <optional>
#include <vector>

namespace kairu {

class NewDataPublisher;
class SessionTaskQueryServiceable;

// The stored sessions a dragged edge snaps to, as the store answers: the one ending last at or before a
// moment, and the one starting first at or after it. An answer holds for every moment between the session's
// edge and the moment asked, where no other session ends or starts, so a drag moving a few points at a time
// asks the store again only when it passes an edge. Everything is forgotten on `clear()` (the calendar does
// at the start and end of each edit) and whenever the store's sessions change. GUI thread only.
class SessionEdgeLookup
{
public:
    // The service outlives the lookup.
    explicit SessionEdgeLookup(SessionTaskQueryServiceable& sessions);
    ~SessionEdgeLookup();

    // As `getNearestEndSessionFromDate(date, std::nullopt)`.
    std::optional<SessionTaskViewStruct> nearestEnd(const QDateTime& date);
    // As `getNearestStartSessionFromDate(date)`.
    std::optional<SessionTaskViewStruct> nearestStart(const QDateTime& date);
    void clear();

private:
    // One answer and the moments it holds for, both ends included; no bound where nothing lies beyond.
    struct Known
    {
        std::optional<QDateTime> from;
        std::optional<QDateTime> until;
        std::optional<SessionTaskViewStruct> session;

        bool holdsFor(const QDateTime& date) const;
    };
    static const Known* find(const std::vector<Known>& known, const QDateTime& date);
    static void keep(std::vector<Known>& known, Known answer);

    SessionTaskQueryServiceable& m_sessions;
    std::unique_ptr<NewDataPublisher> m_storeChanges;
    std::vector<Known> m_ends;
    std::vector<Known> m_starts;
};

} // namespace kairu
