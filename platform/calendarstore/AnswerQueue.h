#pragma once

#include <QMutex>
#include <QObject>
#include <deque>
#include <functional>

namespace kairu {

// What the store's worker hands back to the GUI thread (write answers, new snapshots), run there in the order
// the worker gave it, at most `budgetNs` of it per turn of the event loop. A re-sync's commit answers
// thousands of writes at once: one turn running all their continuations held the GUI thread for 10-30 ms.
class AnswerQueue : public QObject
{
    Q_OBJECT

public:
    explicit AnswerQueue(qint64 budgetNs, QObject* parent = nullptr);

    // Any thread. Runs on this object's thread, after everything pushed before it.
    void push(std::function<void()> answer);
    // Drops what has not run yet, without running it. Only once nothing pushes any more.
    void clear();

private:
    void runTurn();
    void queueTurn();

    const qint64 m_budgetNs;
    QMutex m_mutex;
    std::deque<std::function<void()>> m_pushed; // by m_mutex
    bool m_turnQueued = false;                  // by m_mutex
    std::deque<std::function<void()>> m_ready;  // this object's thread only
};

} // namespace kairu
