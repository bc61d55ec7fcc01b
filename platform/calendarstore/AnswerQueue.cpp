#include "platform/calendarstore/AnswerQueue.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <iterator>
#include <utility>

namespace kairu {

AnswerQueue::AnswerQueue(qint64 budgetNs, QObject* parent) : QObject(parent), m_budgetNs(budgetNs) {}

void AnswerQueue::push(std::function<void()> answer)
{
    QMutexLocker lock(&m_mutex);
    m_pushed.push_back(std::move(answer));
    if (!std::exchange(m_turnQueued, true))
        QMetaObject::invokeMethod(this, &AnswerQueue::runTurn, Qt::QueuedConnection);
}

void AnswerQueue::clear()
{
    std::deque<std::function<void()>> dropped;
    {
        QMutexLocker lock(&m_mutex);
        dropped = std::exchange(m_pushed, {});
    }
    // Dropped outside the lock: what they hold may answer its own waiters as it goes.
    dropped.clear();
    std::exchange(m_ready, {}).clear();
}

void AnswerQueue::runTurn()
{
    {
        QMutexLocker lock(&m_mutex);
        m_turnQueued = false;
        if (m_ready.empty())
            std::swap(m_ready, m_pushed);
        else
            std::move(m_pushed.begin(), m_pushed.end(), std::back_inserter(m_ready));
        m_pushed.clear();
    }
    QElapsedTimer turn;
    turn.start();
    const QPointer<AnswerQueue> alive(this);
    // At least one answer per turn, so the queue moves on however slow an answer is.
    do {
        if (m_ready.empty())
            return;
        const std::function<void()> answer = std::move(m_ready.front());
        m_ready.pop_front();
        answer();
        // An answer may let go of the store, and this queue with it.
        if (!alive)
            return;
    } while (turn.nsecsElapsed() < m_budgetNs);
    if (!m_ready.empty())
        queueTurn();
}

void AnswerQueue::queueTurn()
{
    // The rest on a later turn, after whatever else the thread has to do.
    QMutexLocker lock(&m_mutex);
    if (!std::exchange(m_turnQueued, true))
        QMetaObject::invokeMethod(this, &AnswerQueue::runTurn, Qt::QueuedConnection);
}

} // namespace kairu
