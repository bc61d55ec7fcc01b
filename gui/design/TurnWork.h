#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

namespace kairu {

// Work a list spreads over the turns of the event loop (rows built a batch at a time, released widgets
// deleted a few at a time), given a few milliseconds per turn in all: a day filling in while another
// leaves share the turn instead of adding up. What a scroll builds or releases at once, between turns, comes
// out of the next turn's time.
class TurnWork : public QObject
{
    Q_OBJECT

public:
    enum class Kind {
        building, // what the user waits to see: first
        cleaning, // deleting what left: with the time that is left
    };

    explicit TurnWork(qint64 budgetNs, QObject* parent = nullptr);

    // Calls `step` on each coming turn with time left, until it returns false or `owner` is gone. A step
    // does at least one unit of its work, then more while `hasTime()`.
    void add(QObject* owner, Kind kind, std::function<bool()> step);
    // Whether the turn running now has time left.
    bool hasTime() const;
    // Time spent on the list's work outside the turns.
    void spend(qint64 ns);
    qint64 budgetNs() const { return m_budgetNs; }
    bool isIdle() const { return m_jobs.isEmpty(); }

private:
    struct Job
    {
        QPointer<QObject> owner;
        Kind kind;
        std::function<bool()> step;
    };

    void insert(Job job);
    void queueTurn();
    void runTurn();

    qint64 m_budgetNs;
    qint64 m_spentNs = 0; // outside the turns, since the last one
    qint64 m_turnNs = 0;  // the time the running turn may take
    QElapsedTimer m_turn;
    bool m_running = false;
    bool m_queued = false;
    QList<Job> m_jobs;
    QList<Job> m_added; // while a turn runs
};

} // namespace kairu
