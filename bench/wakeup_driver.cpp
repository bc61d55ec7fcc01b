// The program as a user runs it, put into one state for scripts/bench-wakeups.sh, which counts the process's
// wake-ups from outside:
//   closed  the window closed, no session
//   idle    the window shown with the idle screen
//   walk    the window shown, each page of the rail looked at in turn (`pageLook` each), back on the idle
//           screen (for the memory figures)
//   tray    a focus session running, the window closed, its clock in the tray's title
//   dial    a focus session running, the window shown with the dial
//   mini    a focus session running, the window shown on the calendar with the mini player
//   after   a focus session run and ended, its reflection submitted, back at idle with the window shown; the
//           window closed `closeAfter` later (for the memory figures)
//   sync    the window closed, the settings sidebar's sync row shown alone in a window of its own
//   unsync  the same, the row's window closed and the row gone `syncRemovedAfter` after it was shown
// Prints "ready <pid>" once in that state, and "closed" when the window of `after` closes. From `settle`
// seconds after that until the quit (SIGTERM) it counts the paint events of every widget, of the windows,
// of the dial, of the mini player's widgets and of its clock and bar, and prints them per second as it ends.
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/MainButton.h"
#include "gui/kairu/App.h"
#include "gui/kairu/AppDelegate.h"
#include "gui/kairu/KairuProgram.h"
#include "gui/main/MiniPlayer.h"
#include "gui/preferences/SettingSyncStatus.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/ViewContext.h"
#include "gui/timeline/ProgressBar.h"
#include "gui/todo/ReflectionView.h"
#include "platform/time/Scheduler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

// Before the script's first count, 3 seconds after "ready": the timer that starts the paint count wakes the
// program itself, and must not fall inside the counted span.
constexpr auto settle = 2s;
// Long enough for the script's figure with the window shown, 5 seconds after "ready".
constexpr auto closeAfter = 8s;
constexpr auto syncRemovedAfter = 2s;
// Long enough for a page's transition to end and its first paint to be done.
constexpr auto pageLook = 1500ms;

class PaintCounter final : public QObject
{
public:
    void start()
    {
        m_counting = true;
        m_clock.start();
    }
    void print() const
    {
        const double seconds = m_counting ? double(m_clock.elapsed()) / 1000.0 : 0.0;
        if (seconds <= 0)
            return;
        std::printf("paints/s %.2f window-paints/s %.2f dial-paints/s %.2f mini-player-paints/s %.2f "
                    "(clock %.2f, bar %.2f)\n",
                    double(m_all) / seconds, double(m_windows) / seconds, double(m_dial) / seconds,
                    double(m_mini) / seconds, double(m_miniClock) / seconds, double(m_miniBar) / seconds);
        // The widgets painted most, to find what paints when nothing should.
        QList<std::pair<qint64, QByteArray>> ranked;
        for (auto it = m_byClass.cbegin(); it != m_byClass.cend(); ++it)
            ranked.append({it.value(), it.key()});
        std::sort(ranked.begin(), ranked.end(), std::greater<>());
        for (qsizetype i = 0; i < std::min<qsizetype>(ranked.size(), 8); ++i)
            std::printf("  %-40s %8.2f paints/s\n", ranked[i].second.constData(),
                        double(ranked[i].first) / seconds);
        std::fflush(stdout);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_counting && event->type() == QEvent::Paint) {
            ++m_all;
            ++m_byClass[QByteArray(watched->metaObject()->className()) + ' ' +
                        watched->objectName().toUtf8()];
            if (watched->inherits("kairu::TimerView"))
                ++m_dial;
            // A window's paint is one pass of drawing and one upload to the display: the other widgets'
            // paints are the parts of that pass under or over what changed.
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                ++m_windows;
            for (const QObject* up = watched; up; up = up->parent())
                if (const auto* player = qobject_cast<const MiniPlayer*>(up)) {
                    ++m_mini;
                    m_miniClock += watched == player->clock();
                    m_miniBar += watched == player->progressBar();
                    break;
                }
        }
        return false;
    }

private:
    bool m_counting = false;
    QElapsedTimer m_clock;
    qint64 m_all = 0;
    qint64 m_dial = 0;
    qint64 m_mini = 0;
    qint64 m_windows = 0;
    qint64 m_miniClock = 0;
    qint64 m_miniBar = 0;
    QHash<QByteArray, qint64> m_byClass;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    prepareApplication(application);
    const QString scenario = application.arguments().value(1);
    if (!QStringList{u"closed"_qs, u"idle"_qs, u"walk"_qs, u"tray"_qs, u"dial"_qs, u"mini"_qs, u"after"_qs,
                     u"sync"_qs, u"unsync"_qs}
             .contains(scenario)) {
        std::fputs("usage: kairu-wakeup-driver closed|idle|walk|tray|dial|mini|after|sync|unsync\n", stderr);
        return 2;
    }
    DefaultsRepositories::onboardingRepository()->save(true);
    PaintCounter paints;
    application.installEventFilter(&paints);
    QtScheduler scheduler;
    Cancellable breathing;
    Cancellable ending;
    Cancellable reflecting;
    Cancellable closing;
    Cancellable puttingAway;
    Cancellable counting;
    Cancellable removingSyncRow;
    Cancellable walking;
    std::function<void(qsizetype)> lookAt;
    std::unique_ptr<QWidget> syncWindow;
    // Gone before the services it watches.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&] { syncWindow.reset(); });
    const auto ready = [&] {
        std::printf("ready %lld\n", static_cast<long long>(getpid()));
        std::fflush(stdout);
        counting = scheduler.after(settle, [&] { paints.start(); });
    };
    const int code = runKairu(application, [&](AppDelegate& delegate) {
        App& app = App::shared();
        if (scenario == u"sync" || scenario == u"unsync") {
            delegate.window()->close();
            const ViewContext& context = app.viewContext();
            syncWindow = std::make_unique<QWidget>();
            auto* column = new QVBoxLayout(syncWindow.get());
            column->addWidget(new SettingSyncStatus(
                {app.reachable(), app.websocketManager(), context.scheduler(), context.animator()}));
            column->addStretch();
            syncWindow->resize(280, 90);
            syncWindow->show();
            if (scenario == u"sync")
                ready();
            else
                removingSyncRow = scheduler.after(syncRemovedAfter, [&] {
                    syncWindow.reset();
                    ready();
                });
            return;
        }
        if (scenario == u"walk") {
            // Every destination of the rail once, then back home, as a person looks around a new app.
            QList<MainMenuSelector> pages = MainMenuSelector::allCases();
            pages.removeAll(MainMenuSelector::More());
            pages.append(MainMenuSelector::Main());
            lookAt = [&, pages](qsizetype index) {
                if (index == pages.size()) {
                    ready();
                    return;
                }
                App::shared().appState()->navigateToActiveMenu(pages.at(index));
                walking = scheduler.after(pageLook, [&lookAt, index] { lookAt(index + 1); });
            };
            lookAt(0);
            return;
        }
        const bool session = scenario != u"closed" && scenario != u"idle";
        const bool shown = scenario == u"idle" || scenario == u"dial" || scenario == u"mini";
        if (scenario == u"tray")
            app.appState()->setShowDurationOnMenuBar(true);
        if (!session) {
            if (!shown)
                delegate.window()->close();
            ready();
            return;
        }
        delegate.startSession();
        // Past the breathing before the session proper.
        breathing = scheduler.after(1s, [&, shown] {
            if (!app.sessionTimerService().skipBreathe().has_value() ||
                app.sessionMachine().state() != SessionState::session) {
                std::fputs("the session did not start\n", stderr);
                QCoreApplication::exit(1);
                return;
            }
            if (scenario == u"after") {
                // A minute of focus ended as a person ends it, the reflection shown and submitted; back at
                // idle, the window stays and then goes.
                ending = scheduler.after(60s, [&] {
                    delegate.stopWorking();
                    delegate.showFocusTimer();
                    reflecting = scheduler.after(2s, [&] {
                        if (app.sessionMachine().state() != SessionState::session_reflect) {
                            std::fputs("the reflection did not show\n", stderr);
                            QCoreApplication::exit(1);
                            return;
                        }
                        // Submitted as a person does, by the form's button.
                        auto* reflection = delegate.window()->findChild<ReflectionView*>();
                        auto* submit = reflection ? reflection->findChild<MainButton*>() : nullptr;
                        if (!submit) {
                            std::fputs("no reflection form to submit\n", stderr);
                            QCoreApplication::exit(1);
                            return;
                        }
                        submit->trigger();
                        closing = scheduler.after(2s, [&] {
                            if (app.sessionMachine().state() != SessionState::idle) {
                                std::fputs("the session did not end at idle\n", stderr);
                                QCoreApplication::exit(1);
                                return;
                            }
                            ready();
                            puttingAway = scheduler.after(closeAfter, [&] {
                                delegate.window()->close();
                                std::puts("closed");
                                std::fflush(stdout);
                            });
                        });
                    });
                });
                return;
            }
            if (scenario == u"mini")
                app.appState()->navigateToActiveMenu(MainMenuSelector::Calendar());
            if (!shown)
                delegate.window()->close();
            ready();
        });
    });
    paints.print();
    return code;
}
