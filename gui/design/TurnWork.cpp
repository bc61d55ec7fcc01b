#include "gui/design/TurnWork.h"

#include <algorithm>

namespace kairu {

namespace {

// However much was spent between turns, a turn still moves the work on a little.
constexpr qint64 leastTurnNs = 500'000;

} // namespace

TurnWork::TurnWork(qint64 budgetNs, QObject* parent) : QObject(parent), m_budgetNs(budgetNs) {}

void TurnWork::add(QObject* owner, Kind kind, std::function<bool()> step)
{
    Job job{owner, kind, std::move(step)};
    if (m_running) {
        m_added.append(std::move(job));
        return;
    }
    insert(std::move(job));
    queueTurn();
}

void TurnWork::insert(Job job)
{
    // Building goes before cleaning; within a kind, first come first served.
    const auto at = job.kind == Kind::building
                        ? std::find_if(m_jobs.begin(), m_jobs.end(),
                                       [](const Job& j) { return j.kind == Kind::cleaning; })
                        : m_jobs.end();
    m_jobs.insert(at, std::move(job));
}

bool TurnWork::hasTime() const
{
    return m_running && m_turn.nsecsElapsed() < m_turnNs;
}

void TurnWork::spend(qint64 ns)
{
    // Only a turn to come can give time back.
    if (m_queued && !m_running)
        m_spentNs += ns;
}

void TurnWork::queueTurn()
{
    if (m_queued || m_jobs.isEmpty())
        return;
    m_queued = true;
    QMetaObject::invokeMethod(this, &TurnWork::runTurn, Qt::QueuedConnection);
}

void TurnWork::runTurn()
{
    m_queued = false;
    m_turnNs = std::max(leastTurnNs, m_budgetNs - m_spentNs);
    m_spentNs = 0;
    m_running = true;
    m_turn.start();
    // A step may delete another job's owner: those are dropped after the turn, and jobs added meanwhile
    // join then.
    for (Job& job : m_jobs) {
        if (!hasTime())
            break;
        if (job.owner && !job.step())
            job.owner = nullptr;
    }
    m_running = false;
    m_jobs.removeIf([](const Job& job) { return !job.owner; });
    for (Job& job : m_added)
        insert(std::move(job));
    m_added.clear();
    queueTurn();
}

} // namespace kairu
