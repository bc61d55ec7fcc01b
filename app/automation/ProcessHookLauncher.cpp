/*
 * Starts checked hook files as child processes and gives one outcome back through the caller's
 * callback. A run goes from launch() either straight to start() or into m_waiting, and leaves
 * through onFinished(), which frees its slot for the next waiting run. m_running ties a process to
 * its callback and its time-out. timeOut() only sends signals and marks the entry; the outcome
 * still comes from the process ending.
 */
#include "app/automation/ProcessHookLauncher.h"

#include "app/automation/HookFiles.h"

#include <QDir>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace kairu {

Q_LOGGING_CATEGORY(lcAutomation, "kairu.automation")

namespace {

void signalGroup(qint64 group, int signal)
{
    // A negative pid makes kill() address a whole group. QProcess reports 0 for a process that is
    // not running, and kill(0) would hit the app's own group.
    if (group > 0)
        ::kill(static_cast<pid_t>(-group), signal);
}

} // namespace

ProcessHookLauncher::ProcessHookLauncher(Scheduler& scheduler, QString configFolder, Limits limits,
                                         QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_configFolder(std::move(configFolder)), m_limits(limits)
{
}

ProcessHookLauncher::~ProcessHookLauncher()
{
    for (auto& [group, kill] : m_pendingKills) {
        kill.cancel();
        signalGroup(group, SIGKILL);
    }
    // Nothing the user ran outlives the app's hold on it half-way: the groups still running go now.
    for (Running& running : m_running) {
        // Disconnected before the wait, because waitForFinished() can emit finished, and
        // onFinished() would then erase from m_running inside this loop.
        running.process->disconnect(this);
        signalGroup(running.process->processId(), SIGKILL);
        running.process->waitForFinished(1000);
        delete running.process;
    }
}

void ProcessHookLauncher::launch(const HookRun& run, Finished finished)
{
    const QString program =
        QDir(hookFolder(m_configFolder, run.variant)).filePath(AppleScriptHook::fileName(run.intent));
    const HookFileCheck check = checkHookFile(program);
    if (check.state != HookFileState::runnable) {
        if (check.state == HookFileState::unsafe)
            qCWarning(lcAutomation).noquote() << "skipped" << program + ":" << check.reason;
        finished(HookOutcome::skipped);
        return;
    }
    Request request{run, program, std::move(finished)};
    // Counted before the new run is added: with maxRunning 8, the eighth run starts at once and
    // the ninth waits.
    if (runningCount() >= m_limits.maxRunning)
        m_waiting.append(std::move(request));
    else
        start(std::move(request));
}

void ProcessHookLauncher::start(Request request)
{
    auto* process = new QProcess(this);
    process->setProgram(request.program);
    process->setArguments({});
    process->setWorkingDirectory(QFileInfo(request.program).absolutePath());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Without input the program reads end-of-file at once instead of waiting on a pipe nobody
    // fills.
    if (!request.run.input)
        process->setStandardInputFile(QProcess::nullDevice());
    // Its own process group, so a time-out reaches whatever the program started too.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    // Entered before the process starts, since the handlers below find the run through this entry.
    // The time-out counts from here, so time spent in m_waiting is free.
    m_running.push_back({process, std::move(request.finished), {}, false});
    m_running.back().timeout = m_scheduler.after(m_limits.timeout, [this, process] { timeOut(process); });

    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        const auto it = std::find_if(m_running.begin(), m_running.end(),
                                     [process](const Running& r) { return r.process == process; });
        // A program that catches SIGTERM and exits with 0 after its time-out still counts as
        // failed.
        const bool succeeded =
            status == QProcess::NormalExit && exitCode == 0 && it != m_running.end() && !it->timedOut;
        onFinished(process, succeeded ? HookOutcome::succeeded : HookOutcome::failed);
    });
    // QProcess emits no finished signal when the start itself fails. Other errors are left alone
    // here, as a crash also arrives through finished.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            onFinished(process, HookOutcome::failed);
    });
    if (request.run.input) {
        const QByteArray input = *request.run.input;
        connect(process, &QProcess::started, process, [process, input] {
            process->write(input);
            process->closeWriteChannel();
        });
    }
    process->start(QIODevice::ReadWrite);
}

void ProcessHookLauncher::timeOut(QProcess* process)
{
    const auto it = std::find_if(m_running.begin(), m_running.end(),
                                 [process](const Running& r) { return r.process == process; });
    if (it == m_running.end())
        return;
    // The entry stays in m_running, so the slot is held until the process has really ended.
    it->timedOut = true;
    const qint64 group = process->processId();
    qCWarning(lcAutomation).noquote() << process->program() << "took too long and is ended";
    signalGroup(group, SIGTERM);
    // The group id is captured because processId() turns 0 once the program exits, while its
    // children may live on. With the default limits SIGTERM goes out at 60 s and SIGKILL at 65 s.
    m_pendingKills[group] = m_scheduler.after(m_limits.killAfter, [this, group] {
        signalGroup(group, SIGKILL);
        m_pendingKills.erase(group);
    });
}

void ProcessHookLauncher::onFinished(QProcess* process, HookOutcome outcome)
{
    const auto it = std::find_if(m_running.begin(), m_running.end(),
                                 [process](const Running& r) { return r.process == process; });
    if (it == m_running.end())
        return;
    // Moved out first, as erasing the entry destroys the callback. The process is deleted later
    // because this runs inside one of its own signals.
    Finished finished = std::move(it->finished);
    m_running.erase(it);
    process->disconnect(this);
    process->deleteLater();
    // Waiting runs take the free slot before the callback is called, so a launch made from the
    // callback cannot overtake them.
    startWaiting();
    finished(outcome);
}

void ProcessHookLauncher::startWaiting()
{
    while (!m_waiting.isEmpty() && runningCount() < m_limits.maxRunning)
        start(m_waiting.takeFirst());
}

} // namespace kairu
