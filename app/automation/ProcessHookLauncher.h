#pragma once

#include "app/automation/HookLauncher.h"
#include "platform/time/Scheduler.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <chrono>
#include <list>
#include <map>

class QProcess;

namespace kairu {

Q_DECLARE_LOGGING_CATEGORY(lcAutomation)

// Runs hook files as programs of their own: no shell, no arguments, the file's folder as working folder,
// output thrown away unread. A run that takes too long is terminated with its whole process group and killed
// a while later; at most a few run at once, the others wait their turn.
class ProcessHookLauncher final : public QObject, public HookLauncher
{
    Q_OBJECT

public:
    struct Limits
    {
        std::chrono::milliseconds timeout{std::chrono::seconds(60)};
        std::chrono::milliseconds killAfter{std::chrono::seconds(5)};
        int maxRunning = 8;
    };

    // `configFolder` holds the "scripts" and "shortcuts" folders.
    ProcessHookLauncher(Scheduler& scheduler, QString configFolder, Limits limits, QObject* parent = nullptr);
    ProcessHookLauncher(Scheduler& scheduler, QString configFolder, QObject* parent = nullptr)
        : ProcessHookLauncher(scheduler, std::move(configFolder), Limits(), parent)
    {
    }
    ~ProcessHookLauncher() override;

    void launch(const HookRun& run, Finished finished) override;

    int runningCount() const { return static_cast<int>(m_running.size()); }
    int waitingCount() const { return static_cast<int>(m_waiting.size()); }

private:
    struct Request
    {
        HookRun run;
        QString program;
        Finished finished;
    };
    struct Running
    {
        QProcess* process = nullptr;
        Finished finished;
        Cancellable timeout;
        bool timedOut = false;
    };

    void start(Request request);
    void onFinished(QProcess* process, HookOutcome outcome);
    void timeOut(QProcess* process);
    void startWaiting();

    Scheduler& m_scheduler;
    QString m_configFolder;
    Limits m_limits;
    std::list<Running> m_running;
    QList<Request> m_waiting;
    // Process groups terminated on time-out, killed outright when their grace ends.
    std::map<qint64, Cancellable> m_pendingKills;
};

} // namespace kairu
