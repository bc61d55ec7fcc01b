// The window list and the window tracker on a desktop: an X server of the benchmark's own (Xvfb) whose EWMH
// window manager the benchmark plays, as the tests do. With the desktop unchanged for 30 s (KAIRU_WAKEUP_SECONDS),
// the wake-ups of the GUI thread they cause, idle and in a session (target: none; the session's own tick, one a
// second, is counted apart); and a change of the front window reaching the engine's handler (target: at most
// 1 ms). Without Xvfb both report an error saying so and the run goes on.
#include "ContextSwitches.h"
#include "app/engine/FakeSessionMachine.h"
#include "app/engine/MachineFixture.h"
#include "app/guards/DesktopApplicationWorkspace.h"
#include "app/guards/WindowTracker.h"
#include "app/settings/AppStateFixture.h"
#include "platform/desktopapps/DesktopApplicationCatalog.h"
#include "platform/time/Clock.h"
#include "platform/windowlist/X11WindowList.h"
#include "xdisplay/FakeEwmhWindowManager.h"
#include "xdisplay/XDisplay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// The benchmark's X server, started on first use and gone with the process; empty when none started.
const QByteArray& display()
{
    static Xvfb server;
    static const bool started = server.start(QSize(320, 240));
    static const QByteArray none;
    return started ? server.display() : none;
}

// Runs the event loop for `time`, or until `sender` emits `signal`. Its timer goes with it: a pending one
// would fire later in another benchmark's count.
template <typename Sender, typename Signal>
void runFor(std::chrono::milliseconds time, const Sender* sender, Signal signal)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (sender)
        QObject::connect(sender, signal, &loop, &QEventLoop::quit);
    timer.start(time);
    loop.exec();
}

void runFor(std::chrono::milliseconds time)
{
    runFor(time, static_cast<const QTimer*>(nullptr), &QTimer::timeout);
}

constexpr const char* noXvfb = "Xvfb did not start (scripts/install-deps.sh installs it): skipped";

// Two installed applications, read the way the app reads them, in a folder of the benchmark's own.
struct InstalledApplications
{
    InstalledApplications()
    {
        const QString apps = dir.filePath(QStringLiteral("applications"));
        QDir().mkpath(apps);
        for (const auto& [name, text] :
             {std::pair{"org.gnome.TextEditor.desktop",
                        "[Desktop Entry]\nType=Application\nName=Text Editor\nExec=gnome-text-editor\n"},
              std::pair{"org.kde.okular.desktop",
                        "[Desktop Entry]\nType=Application\nName=Okular\nExec=okular %U\n"}}) {
            QFile file(apps + u'/' + QString::fromUtf8(name));
            if (file.open(QIODevice::WriteOnly))
                file.write(text);
        }
        catalog = std::make_shared<DesktopApplicationCatalog>(QStringList{apps}, QStringList{});
        catalog->start();
        runFor(10s, catalog.get(), &DesktopApplicationCatalog::loaded);
    }

    QTemporaryDir dir;
    std::shared_ptr<DesktopApplicationCatalog> catalog;
};

// Counts what wakes the GUI thread: timers, socket notifiers and calls queued from other threads, delivered to
// any object but those the benchmark names.
class WakeupCounter final : public QObject
{
public:
    WakeupCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~WakeupCounter() override { QCoreApplication::instance()->removeEventFilter(this); }

    QList<const QObject*> ignored;
    qint64 count = 0;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Timer:
        case QEvent::SockAct:
        case QEvent::SockClose:
        case QEvent::MetaCall:
            if (!ignored.contains(receiver))
                ++count;
            break;
        default:
            break;
        }
        return false;
    }
};

// Everything runs for real on the GUI thread's event loop: the window list, the workspace, the tracker with
// rules none of which matches the window in front, and in a session the session's own one-second tick.
void BM_WakeupsWithTheDesktopUnchanged(benchmark::State& state)
{
    if (display().isEmpty())
        return state.SkipWithError(noXvfb);
    const bool inSession = state.range(0) != 0;
    const int seconds = qEnvironmentVariableIsSet("KAIRU_WAKEUP_SECONDS")
                            ? qEnvironmentVariableIntValue("KAIRU_WAKEUP_SECONDS")
                            : 30;
    InstalledApplications installed;
    FakeEwmhWindowManager wm(display());
    wm.start();
    const auto editor =
        wm.addWindow({"gnome-text-editor", "Gnome-text-editor", "org.gnome.TextEditor", {}, "notes.txt", 4242});
    wm.addWindow({"okular", "okular", {}, "org.kde.okular", "manual.pdf", 4243});
    wm.activate(editor);

    DesktopApplicationWorkspace workspace(std::make_unique<X11WindowList>(display()), installed.catalog,
                                          QStringLiteral("org.kairu.bench"));
    if (!workspace.unavailableReason().isEmpty())
        return state.SkipWithError(qPrintable(workspace.unavailableReason()));
    AppStateFixture fixture;
    AppStateFixture::clearDefaults();
    fixture.make();
    fixture.appState->setEnableWindowTracker(true);
    QList<WindowTrackerCombination> rules;
    for (int i = 0; i < 20; ++i)
        rules.append({QStringLiteral("r%1").arg(i), QStringLiteral("Keyword %1").arg(i),
                      {QStringLiteral("Intention"), QStringLiteral("P")}});
    fixture.appState->setWindowTrackers(rules);
    SystemClock clock;
    QtScheduler scheduler;
    FakeSessionMachine machine(clock, scheduler);
    RecordingAppNotification notification;
    WindowTracker tracker(machine, *fixture.appState, notification, workspace, scheduler);
    tracker.setup();
    qint64 ticks = 0;
    if (inSession) {
        machine.setState(SessionState::session);
        machine.countdown().setOnTick([&](auto...) { ++ticks; });
        machine.countdown().overrideTimer(clock.now(), std::nullopt, 60.0 * 60, 0);
    }
    // The window's arrival and the tracker's look at it (debounce and throttle) settle first.
    runFor(1500ms);

    qint64 wakeups = 0;
    qint64 switches = 0;
    for (auto _ : state) {
        ticks = 0;
        WakeupCounter counter;
        QEventLoop loop;
        QTimer end;
        end.setSingleShot(true);
        end.setTimerType(Qt::PreciseTimer);
        QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
        counter.ignored << &end;
        const qint64 before = bench::contextSwitches(true, true) - bench::contextSwitches(false, true);
        end.start(seconds * 1000);
        loop.exec();
        switches += bench::contextSwitches(true, true) - bench::contextSwitches(false, true) - before;
        // Each of the session's ticks is one timer event.
        wakeups += counter.count - ticks;
    }
    machine.countdown().stop();
    state.counters["seconds"] = seconds;
    state.counters["wakeups"] = double(wakeups);
    state.counters["session_ticks"] = double(ticks);
    state.counters["gui_thread_switches"] = double(switches);
    using Op = RecordingAppNotification::Call::Op;
    if (std::any_of(notification.calls.cbegin(), notification.calls.cend(),
                    [](const auto& call) { return call.op == Op::sendReminderToStart; }))
        state.SkipWithError("a rule matched");
}
BENCHMARK(BM_WakeupsWithTheDesktopUnchanged)
    ->ArgName("session")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// From the window manager's change of the active window to the real session machine's handler having run, in
// a focus with application blocking on (the applications brought forward are not blocked): the X server's
// notice, the window list reading the window, the workspace naming its application, the engine's check.
void BM_FrontWindowChangeToEngine(benchmark::State& state)
{
    if (display().isEmpty())
        return state.SkipWithError(noXvfb);
    InstalledApplications installed;
    FakeEwmhWindowManager wm(display());
    wm.start();
    const std::array windows{
        wm.addWindow({"gnome-text-editor", "Gnome-text-editor", "org.gnome.TextEditor", {}, "notes.txt", 4242}),
        wm.addWindow({"okular", "okular", {}, "org.kde.okular", "manual.pdf", 4243})};
    DesktopApplicationWorkspace workspace(std::make_unique<X11WindowList>(display()), installed.catalog,
                                          QStringLiteral("org.kairu.bench"));
    if (!workspace.unavailableReason().isEmpty())
        return state.SkipWithError(qPrintable(workspace.unavailableReason()));
    MachineFixture f;
    f.desktop = &workspace;
    f.make();
    Profile profile = SettingModelContainer::DEFAULT_PROFILE();
    profile.setting.enableSessionAppBlocker = true;
    profile.setting.sessionBundleIdentifiersToBlock = QStringList{QStringLiteral("chat")};
    f.container->setProfiles({profile});
    f.reach(SessionState::session);
    // Observers are called in the order they came: this one runs once the engine's handler has returned.
    int handled = 0;
    const auto observing = workspace.observeDidActivateApplication([&](const RunningApplication&) { ++handled; });

    size_t i = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        const int before = handled;
        timer.start();
        wm.activate(windows[i++ % windows.size()]);
        const QDeadlineTimer deadline(1s);
        while (handled == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (handled == before)
            return state.SkipWithError("the engine's handler was not reached");
    }
    if (f.log.side.contains(QStringLiteral("register:appBlock")))
        state.SkipWithError("an application was blocked");
}
BENCHMARK(BM_FrontWindowChangeToEngine)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
