#include "app/calendar/SessionEdgeLookup.h"

#include "app/store/SessionTaskQueryServiceable.h"

namespace kairu {

namespace {

// A long drag back and forth over a busy day passes many edges; the oldest answers go first.
constexpr std::size_t maxKnown = 64;

} // namespace

SessionEdgeLookup::SessionEdgeLookup(SessionTaskQueryServiceable& sessions)
    : m_sessions(sessions), m_storeChanges(sessions.newDataAvailable())
{
    if (m_storeChanges)
        QObject::connect(m_storeChanges.get(), &NewDataPublisher::newDataAvailable, m_storeChanges.get(),
                         [this] { clear(); });
}

SessionEdgeLookup::~SessionEdgeLookup() = default;

bool SessionEdgeLookup::Known::holdsFor(const QDateTime& date) const
{
    return (!from || *from <= date) && (!until || date <= *until);
}

const SessionEdgeLookup::Known* SessionEdgeLookup::find(const std::vector<Known>& known,
                                                        const QDateTime& date)
{
    for (const Known& answer : known)
        if (answer.holdsFor(date))
            return &answer;
    return nullptr;
}

void SessionEdgeLookup::keep(std::vector<Known>& known, Known answer)
{
    if (known.size() >= maxKnown)
        known.erase(known.begin());
    known.push_back(std::move(answer));
}

std::optional<SessionTaskViewStruct> SessionEdgeLookup::nearestEnd(const QDateTime& date)
{
    if (const Known* known = find(m_ends, date))
        return known->session;
    // Nothing ends after the answer's end up to `date`: every moment between has the same answer.
    auto session = m_sessions.getNearestEndSessionFromDate(date, std::nullopt);
    if (session && !session->endDate.isValid())
        return session;
    keep(m_ends, Known{session ? std::optional(session->endDate) : std::nullopt, date, session});
    return session;
}

std::optional<SessionTaskViewStruct> SessionEdgeLookup::nearestStart(const QDateTime& date)
{
    if (const Known* known = find(m_starts, date))
        return known->session;
    // Nothing starts from `date` until the answer's start.
    auto session = m_sessions.getNearestStartSessionFromDate(date);
    if (session && !session->startDate.isValid())
        return session;
    keep(m_starts, Known{date, session ? std::optional(session->startDate) : std::nullopt, session});
    return session;
}

void SessionEdgeLookup::clear()
{
    m_ends.clear();
    m_starts.clear();
}

} // namespace kairu
