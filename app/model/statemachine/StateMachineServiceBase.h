#pragma once

#include <QFuture>
#include <QList>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QObject>
#include <functional>

namespace kairu {

Q_DECLARE_LOGGING_CATEGORY(lcStateMachine)

// The part of every machine runner that does not depend on the machine's type: the state-change
// announcement, the effect tasks and the runner's own subscriptions. Lives on the main thread.
class StateMachineServiceBase : public QObject
{
    Q_OBJECT

public:
    ~StateMachineServiceBase() override;

    // Effect tasks started and not finished yet, in start order.
    const QList<QFuture<void>>& tasks() const { return m_tasks; }

    // Cancels every effect task and every subscription; the state stays as it is.
    void reset();
    // Screens call this when they go away.
    void onDisappear() { reset(); }

Q_SIGNALS:
    // Emitted on every write of the state, also when a command was refused and nothing changed.
    void stateChanged();

protected:
    explicit StateMachineServiceBase(QObject* parent = nullptr);

    // Subscriptions a concrete runner keeps for its lifetime; `reset()` and destruction disconnect them.
    QList<QMetaObject::Connection>& cancellables() { return m_cancellables; }

    // Tells subscribers and writes the diagnostic line with the case name only.
    void announceState(const QString& caseName);

    // Queues `handler` as a task on this object's thread. The future `handler` returns is the effect's
    // work; the task ends when it ends.
    void startEffect(std::function<QFuture<void>()> handler);

private:
    void cancelAll();
    void pruneFinishedTasks();

    QList<QMetaObject::Connection> m_cancellables;
    QList<QFuture<void>> m_tasks;
    // What running handlers returned, so that cancelling a task also reaches work already under way.
    QList<QFuture<void>> m_work;
};

} // namespace kairu
